#pragma once
// Dialog 6807 "极限位置": jog the axis and store its positive and negative limit positions in the
// drive; run modally by the easy tuning.
#include "tuning/kovalin/TuneEdition.h"
#include "tuning/kovalin/TuneLimitSetting.h"

#include <QDialog>

#include <map>
#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace kovalin {

class CTuneLimitSettingDlg : public QDialog, public platform::MessageReceiver
{
    Q_OBJECT
public:
    static constexpr int IDD = 6807;

    explicit CTuneLimitSettingDlg(QWidget* parent = nullptr, std::optional<MotionEnv> env = std::nullopt,
                                  const TuneEdition* edition = nullptr);
    ~CTuneLimitSettingDlg() override;

    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    CTuneLimitSetting& Limits() { return *m_limits; }
    // What the caller reads after IDOK (encoder units).
    std::int64_t m_nPosLimit = 0;
    std::int64_t m_nNegLimit = 0;

public slots:
    void accept() override;
    void done(int result) override;

private:
    QString Tr(const char* zh, const char* en) const { return EditionTr(m_edition, zh, en); }
    bool UpdateData(bool fromControls);
    void ShowState();
    bool eventFilter(QObject* watched, QEvent* event) override;

    const TuneEdition* m_edition = nullptr;
    std::unique_ptr<CTuneLimitSetting> m_limits;
    std::map<int, QWidget*> m_ctrls;
    QPushButton* m_enable = nullptr;
    QLineEdit* m_speed = nullptr;
    QLineEdit* m_acc = nullptr;
    QLabel* m_speedRange = nullptr;
    QLabel* m_accRange = nullptr;
    QLineEdit* m_pos = nullptr;
    QLineEdit* m_cur = nullptr;
    QLineEdit* m_neg = nullptr;
};

} // namespace kovalin
