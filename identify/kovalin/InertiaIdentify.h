#pragma once
// The offline inertia identification without its window: checks and parameters before the servo
// is enabled, the monitor that keeps the command word 0x200A fresh by the JOG state and reads the
// estimated ratio, and the download of the ratio into the inertia-ratio parameter.
#include "identify/kovalin/IdentifyKit.h"

#include <QString>

#include <atomic>

namespace kovalin {

class CInertiaIdentify
{
public:
    static constexpr UINT WM_INERTIA_VALUE = platform::WM_USER + 1; // 1025: a new ratio was read
    static constexpr UINT WM_TUNE_ALARM = platform::WM_USER + 2;    // 1026: wParam 1 fault, 2 e-stop, 3 link
    static constexpr int kForwardButton = 6716;
    static constexpr int kReverseButton = 6715;
    static constexpr int kEnableWaitMs = 300;

    explicit CInertiaIdentify(MotionEnv env);
    virtual ~CInertiaIdentify();

    // Opening: the speed limit from 0x0012 (1000 when unread, never above 1000) and the speed
    // defaults and slider range of the motor kind.
    virtual void Open();
    int SpeedLowerBound() const { return m_env.ddrMotor ? 30 : 100; }
    int SliderPosition() const { return m_env.ddrMotor ? 30 : 500; }
    QString SpeedUnit() const;
    QString SpeedGroupText() const; // 6274 with the lower bound and the speed limit

    virtual BOOL ValidateParams();
    BOOL WriteParams();
    // Enable while disabled (TRUE when now enabled), else disable.
    BOOL OnEnableButton();
    virtual BOOL Enable();
    void DisableServo();
    void OnJogButton(int id, WORD notification);
    void OnAlarm(int code);
    // 6279 or 6280; DownloadValue of the ratio goes to 0x060A.
    virtual BOOL Download();
    // The ratio in hundredths, rounded.
    virtual double DownloadValue(double ratio) const;
    const MotionEnv& Env() const { return m_env; }
    void Destroy();

    bool IsEnabled() const { return m_bEnabled != 0; }
    int JogState() const { return m_nJogState.load(); }
    double InertiaRatio() const { return m_dInertiaRatio.load(); }
    void SetInertiaRatio(double ratio) { m_dInertiaRatio.store(ratio); }

    long long m_nMaxSpeed = 500;
    long long m_nAccTime = 125;
    int m_nMode = 2; // 0..3, the mode combo
    int m_nSpeedLimit = 3000;

protected:
    // Enabled after the checks and the parameters: the monitor starts after the 300 ms.
    BOOL StartEnabled();

    MotionEnv m_env;

private:
    int MonitorCycle();

    CIdentifyWorker m_monitor;
    std::atomic<double> m_dInertiaRatio{0.0};
    int m_bEnabled = 0;
    std::atomic<int> m_nJogState{0}; // 0 none, 1 forward, 2 reverse, 3 disable
    bool m_bFirstCycle = true;
};

} // namespace kovalin
