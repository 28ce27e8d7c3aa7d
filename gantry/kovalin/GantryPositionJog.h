#pragma once
// The gantry's trial run ("龙门运行") without its window: the position jog's run operations over the
// master, which carries the slave along, with the gantry's enable (both axes' pole check) and
// disable (the slave's servo off through the relay), homing from the window through a state
// machine in the worker, offline running, and on older drives the master-slave mode the worker
// switches on.
#include "gantry/kovalin/GantryWizard.h"
#include "motion/kovalin/PositionJog.h"

#include <atomic>

namespace kovalin {

constexpr UINT WM_JOG_HOMING_RESULT = platform::WM_USER + 263; // 1287; wParam 0 done, 2 failed

class CGantryPositionJog : public CPositionJog
{
public:
    enum Ctrl
    {
        IDC_OFFLINE = 6270,
        IDC_HOMING = 6706,
        IDC_HOMING_DETAILS = 6803,
        IDC_HOMING_MODE = 6944,
        IDC_MASTER_SLAVE = 6795, // older
        IDC_DUAL_PHOTO = 6796,   // older
    };
    // The worker's homing machine: 1, 2 idle, 3 start asked, 4 homing, 5 stop asked, 6 done, 7 run.
    enum HomingState
    {
        HomingIdle = 1,
        HomingFailed = 2,
        HomingStart = 3,
        HomingRunning = 4,
        HomingStop = 5,
        HomingDone = 6,
        HomingOff = 7,
    };

    // The texts of a family (the environment's texts).
    static const MotionTexts* Texts(const GantryFamily& family);

    // `env`: the master's environment with this window's message sink; `stepChange`: where a
    // missing pole identification sends the user (may be null).
    CGantryPositionJog(const GantryFamily& family, const CGantryAxes& axes, MotionEnv env,
                       InterfaceSetpChange* stepChange);

    void OnInitDialog() override;
    BOOL Enable() override;
    void Disable() override;
    // Ends the gantry's hold: worker, master registers, then the slave's servo off.
    void DisableGantry();
    void OnJogAlarm(int code) override;
    BOOL OnStart(bool positive) override;
    // Equal limits pass.
    BOOL CheckLimitPositions() override;
    void EnableJogControls(bool e) override;
    void OnDestroy() override;

    // FALSE, after a message, when 0x2023 did not take it (the box goes back).
    BOOL OnOffline(bool on);
    void OnHomingButton();
    void OnHomingResult(WPARAM result);
    void ShowHomingMode();
    // Older drives: 6795 master-slave mode, else the dual photo switch mode (homing possible).
    void OnRunModeRadio(bool masterSlave);
    bool HomingAvailable() const { return m_family.v1 || !m_bMasterSlaveRadio; }

    const GantryFamily& Family() const { return m_family; }

    bool m_bOffline = false;
    bool m_bHomingRunning = false;
    std::atomic<int> m_nHomingState{HomingIdle};
    bool m_bMasterSlaveRadio = false;        // 6795 set (older)
    std::atomic<bool> m_bMasterSlave{false}; // the mode the enable took
    std::atomic<int> m_nMasterSlavePhase{0};
    QString m_strHomingMode; // 6944
    UINT m_nHomingButton = 38502;

protected:
    bool MonitorCycle() override;
    int RampMax(const char*) override { return 5000; }

private:
    void Pause(int ms) const;
    QString Text(UINT id) const { return MotionText(m_env, id); }
    void Say(const QString& text) const;

    const GantryFamily& m_family;
    const CGantryAxes& m_axes;
    InterfaceSetpChange* m_stepChange;
};

} // namespace kovalin
