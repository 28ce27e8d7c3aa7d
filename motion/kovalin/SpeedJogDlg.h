#pragma once
// Dialog 6110 "速度JOG": the window of the speed jog.
#include "motion/kovalin/SpeedJog.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class CJOGButton;

namespace kovalin {

class CSpeedJogDlg : public QDialog, public platform::MessageReceiver
{
    Q_OBJECT
public:
    static constexpr int IDD = 6110;
    static constexpr int IDC_ENABLE = 6704;
    static constexpr int IDC_SPEED = 6719;
    static constexpr int IDC_SPEED_RANGE = 6755;
    static constexpr int IDC_ACC = 6720;
    static constexpr int IDC_ACC_RANGE = 6812;

    // Without an environment: the program's drive link and settings.
    explicit CSpeedJogDlg(QWidget* parent = nullptr, std::optional<MotionEnv> env = std::nullopt);
    ~CSpeedJogDlg() override;

    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    CSpeedJog& Jog() { return *m_jog; }

protected:
    using EnvFactory = std::function<MotionEnv(QWidget* owner, platform::HWND receiver)>;
    using JogFactory = std::function<std::unique_ptr<CSpeedJog>(MotionEnv)>;
    // Another edition's window: its controller, `programEnv` when no environment is given, and
    // with `chineseOnly` the Chinese texts whatever the UI language.
    CSpeedJogDlg(QWidget* parent, std::optional<MotionEnv> env, const EnvFactory& programEnv,
                 const JogFactory& makeJog, bool chineseOnly);

    void closeEvent(QCloseEvent* event) override;

private:
    QString Tr(const char* zh, const char* en) const;
    void OnInitDialog();
    bool UpdateData(bool fromControls);
    void OnEnable();
    void ShowEnabled(bool enabled);
    void OnSpeedKillFocus();
    bool eventFilter(QObject* watched, QEvent* event) override;

    std::unique_ptr<CSpeedJog> m_jog;
    QPushButton* m_enable = nullptr;
    QLineEdit* m_speed = nullptr;
    QLineEdit* m_acc = nullptr;
    QLabel* m_speedRange = nullptr;
    QLabel* m_accRange = nullptr;
    CJOGButton* m_forward = nullptr;
    CJOGButton* m_reverse = nullptr;
    bool m_destroyed = false;
    bool m_chinese = false;
};

} // namespace kovalin
