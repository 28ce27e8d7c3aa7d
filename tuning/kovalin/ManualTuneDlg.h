#pragma once
// Page 6135 "手动增益调整": the drive's test command on one loop while its gains are stepped on
// the gain page of the chosen control mode.
#include "shell/controls/TCard.h"
#include "tuning/kovalin/ManualTune.h"
#include "tuning/kovalin/TuneEdition.h"

#include <QTimer>

#include <map>
#include <memory>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TStackedDialog;

namespace kovalin {

class CManualTuneDlg : public TCard
{
    Q_OBJECT
public:
    static constexpr UINT IDD = 6135;

    explicit CManualTuneDlg(QWidget* parent = nullptr, std::optional<MotionEnv> env = std::nullopt,
                            const TuneEdition* edition = nullptr);
    ~CManualTuneDlg() override;

    BOOL OnInitDialog() override;
    void OnDestroy() override;
    void SelectLoopPage(int page);
    CManualTune& Tune() { return *m_tune; }
    TStackedDialog* PageHost() const { return m_host; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QString Tr(const char* zh, const char* en) const { return EditionTr(m_edition, zh, en); }
    void CreatePages();
    void FitPages();
    void UpdateData(bool fromControls);
    void ShowState();

    std::optional<MotionEnv> m_envGiven;
    const TuneEdition* m_edition = nullptr;
    std::unique_ptr<CManualTune> m_tune;
    TStackedDialog* m_host = nullptr;
    QComboBox* m_mode = nullptr;
    QComboBox* m_type = nullptr;
    QLineEdit* m_frequency = nullptr;
    QLineEdit* m_amplitude = nullptr;
    QLineEdit* m_offset = nullptr;
    QLabel* m_unit1 = nullptr;
    QLabel* m_unit2 = nullptr;
    QLabel* m_picture = nullptr;
    QPushButton* m_run = nullptr;
    QTimer m_timer;
};

} // namespace kovalin
