#pragma once
// The gantry's run-direction step without its window: the run direction of each axis (and on V1
// drives the direction each counts the other axis's encoder), and a test that enables one axis
// and jogs it while a button is held, so that both axes can be seen to move the same way.
#include "gantry/kovalin/GantryWizard.h"

#include <atomic>
#include <functional>

namespace kovalin {

constexpr UINT WM_GANTRY_TEST_END = platform::WM_USER + 261; // 0x505; wParam 1 fault, 2 e-stop, 3 link

class CGantryRunDirection
{
public:
    enum Ctrl
    {
        IDC_DIR_MASTER = 6350,
        IDC_DIR_SLAVE = 6351,
        IDC_ENC_MASTER = 6352, // V1
        IDC_ENC_SLAVE = 6353,  // V1
        IDC_WRITE_MASTER = 6559,
        IDC_WRITE_SLAVE = 6560,
        IDC_READ_MASTER = 6663, // V1
        IDC_READ_SLAVE = 6664,  // V1
        IDC_ENABLE = 6704,
        IDC_JOG_REVERSE = 6715,
        IDC_JOG_FORWARD = 6716,
        IDC_SPEED = 6719,
        IDC_AXIS_MASTER = 6895,
        IDC_AXIS_SLAVE = 6896,
    };
    enum Command
    {
        CmdNone,
        CmdStop,
        CmdStand,
        CmdForward,
        CmdReverse
    };
    static constexpr int kMinSpeed = 1;
    static constexpr int kMaxSpeed = 3000;

    // `post`: the page's message sink (the worker's end report); `toIdentify`: sends the user to the
    // identification step (the frame's ChangeStep).
    CGantryRunDirection(CGantryWizard& wizard, MotionPost post, std::function<void()> toIdentify);
    ~CGantryRunDirection();

    void OnInitDialog();
    void OnWrite(bool master);
    void OnRead(bool master); // V1
    // Starts the test when none runs, else ends it. FALSE when a start was refused.
    BOOL OnEnable();
    void OnJog(bool forward, bool pressed);
    // The worker's end report.
    void OnTestEnd(WPARAM reason);
    void StopTest();
    // The stop word to the chosen axis, whether or not a test ran.
    void OnDestroy();

    bool IsEnabled() const { return m_bEnabled.load(); }
    // The texts of the family: the enable caption and the messages.
    QString EnableCaption() const;

    ZeroCombo m_dirMaster, m_dirSlave, m_encMaster, m_encSlave; // positions
    bool m_bMasterAxis = true;
    int m_nSpeed = 60;
    std::atomic<int> m_nCommand{CmdNone};

private:
    bool TestCycle();
    void Say(const QString& text) const;
    QString ReadyText(int state) const;

    CGantryWizard& m_wizard;
    MotionPost m_post;
    std::function<void()> m_toIdentify;
    std::atomic<bool> m_bEnabled{false};
    bool m_bTestAxisMaster = true; // the axis of the running test
    CMotionMonitor m_monitor;
};

} // namespace kovalin
