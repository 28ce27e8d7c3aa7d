#pragma once
// Dialog 6804 "位置JOG": the window of the position jog. It mirrors the controller's texts and
// enabled controls after every action.
#include "motion/kovalin/PositionJog.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSlider;
class QVBoxLayout;
class CJOGButton;

namespace kovalin {

class CSingleWaveChart;

class CPositionJogDlg : public QDialog, public platform::MessageReceiver
{
    Q_OBJECT
public:
    static constexpr int IDD = 6804;

    // Without an environment: the program's drive link and settings.
    explicit CPositionJogDlg(QWidget* parent = nullptr, std::optional<MotionEnv> env = std::nullopt);
    ~CPositionJogDlg() override;

    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    CPositionJog& Jog() { return *m_jog; }
    CSingleWaveChart* Chart() const { return m_chart; }

protected:
    // What another edition's window shows differently.
    struct Look
    {
        bool chineseOnly = false;                             // the Chinese texts whatever the UI language
        QString step1, step2, step3;                          // group titles; empty: Kovalin's
        bool filterRow = true;                                // the position filter edit 6725
        std::function<CSingleWaveChart*(QWidget*)> makeChart; // null: Kovalin's chart
        int idd = IDD;                                        // the window's template id
        QString title;                                        // empty: Kovalin's
    };
    using EnvFactory = std::function<MotionEnv(QWidget* owner, platform::HWND receiver)>;
    using JogFactory = std::function<std::unique_ptr<CPositionJog>(MotionEnv)>;
    // `programEnv` serves when no environment is given.
    CPositionJogDlg(QWidget* parent, std::optional<MotionEnv> env, const EnvFactory& programEnv,
                    const JogFactory& makeJog, const Look& look);

    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    // The column of the three steps, for a window that adds its own groups below them.
    QVBoxLayout* LeftColumn() const { return m_left; }
    QString Tr(const char* zh, const char* en) const;
    bool UpdateData(bool fromControls);
    // The controls from the controller, then RefreshExtra.
    void Refresh();
    virtual void RefreshExtra() {}

private:
    void Destroy();
    QLineEdit* Edit(int id);
    QPushButton* Button(int id, const QString& text, int iconId);

    std::unique_ptr<CPositionJog> m_jog;
    QVBoxLayout* m_left = nullptr;
    std::map<int, QWidget*> m_ctrls;
    QRadioButton* m_encUnit = nullptr;
    QRadioButton* m_userUnit = nullptr;
    QLabel* m_speedRange = nullptr;
    QLabel* m_runSpeedRange = nullptr;
    QLabel* m_jogAccRange = nullptr;
    QLabel* m_runAccRange = nullptr;
    QLabel* m_unitLabel = nullptr;
    QLabel* m_leftLamp = nullptr;
    QLabel* m_rightLamp = nullptr;
    QSlider* m_track = nullptr;
    QComboBox* m_mode = nullptr;
    QPushButton* m_enable = nullptr;
    CSingleWaveChart* m_chart = nullptr;
    bool m_destroyed = false;
    bool m_chinese = false;
};

} // namespace kovalin
