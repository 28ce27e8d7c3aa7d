#pragma once
// The soft-landing page without its window: its 14 parameters, the run sequence (readiness, pole
// identification and emergency-stop checks, the parameters, then the option, mode, enable and start
// registers with their pauses), the watch worker (link, fault, done) and the stop sequence.
#include "motion/kovalin/MotionKit.h"
#include "setup/kovalin/ParamPage.h"

#include <functional>

namespace kovalin {

class CSoftLandingModel : public CParamPageModel
{
public:
    static constexpr UINT WM_SOFT_LANDING_DONE = platform::WM_USER + 262;  // wParam: 0x1F1E
    static constexpr UINT WM_SOFT_LANDING_ALARM = platform::WM_USER + 263; // wParam: 1 fault, 3 link down
    // Runs `step` after `ms` on the user-interface thread (a timer, never a blocking sleep).
    using Scheduler = std::function<void(int ms, std::function<void()> step)>;

    CSoftLandingModel(MotionEnv env, Scheduler schedule);
    ~CSoftLandingModel() override;

    // The environment the page completes (its owner window and message sink) before any Run.
    MotionEnv& Env() { return m_env; }
    bool Running() const { return m_bRunning; }
    bool Starting() const { return m_bStarting; }
    bool DoneLamp() const { return m_bDone; }
    // The run mode list, the return box and the 14 edits take input.
    bool InputsEnabled() const { return !m_bRunning && !m_bStarting && !m_bLocked; }
    int RunMode() const { return m_nRunMode; } // 0 single, 1 circulate
    void SetRunMode(int mode) { m_nRunMode = mode; }
    bool Returns() const { return m_bReturn; }
    void SetReturns(bool on) { m_bReturn = on; }
    // Called after the state above changed.
    void SetObserver(std::function<void()> observer) { m_observer = std::move(observer); }

    // Button 6704 while stopped / while running.
    void Run();
    void Stop();
    // The worker's messages, on the user-interface thread.
    void OnDone(UINT value);
    void OnAlarm(int reason);
    // One watch cycle (the worker's body): the pause before the next, or -1 to end.
    int WatchCycle();
    // The page goes: the worker stops, nothing is written.
    void Shutdown();

private:
    void WriteStartRegisters();
    void StartDrive();
    void SetRunning(bool running);
    void Changed();
    QString LoadFailedText() const;

    MotionEnv m_env;
    Scheduler m_schedule;
    CCycleWorker m_worker;
    bool m_bRunning = false;
    bool m_bStarting = false;
    bool m_bDone = false;
    bool m_bLocked = false; // the last stop write failed: the inputs stay off
    int m_nRunMode = 0;
    bool m_bReturn = false;
    std::function<void()> m_observer;
};

const SettingPageDesc& SoftLandingPage(); // 6913

} // namespace kovalin
