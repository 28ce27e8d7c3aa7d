#pragma once
// The speed jog without its window: enable the servo for PC jogging at a speed and ramp, turn the
// motor while a button is held, and keep the drive's command word fresh every 100 ms.
#include "motion/kovalin/MotionKit.h"

#include <QString>

namespace kovalin {

class CSpeedJog
{
public:
    static constexpr int kForwardButton = 6716;
    static constexpr int kReverseButton = 6715;

    explicit CSpeedJog(MotionEnv env);
    virtual ~CSpeedJog();

    // Opening: speed limit from 0x0011 (3000 when it cannot be read), the start speed, the limit.
    virtual void Open();
    // limit = speed × 65535 / 1000 (integers), at most 65535; a larger acc-dec time comes down.
    virtual void UpdateAccLimit();
    virtual BOOL ValidateJogParams();
    // Enable while disabled, else disable. TRUE when the servo is now enabled.
    BOOL OnEnableButton();
    BOOL Enable();
    void DisableServo();
    // Press (0x0201) and every other notification of the two JOG buttons.
    void OnJogButton(int id, WORD notification);
    void OnAlarm(int code);
    // Window destroyed: the servo is disabled.
    void Destroy();

    QString SpeedRangeText() const;
    virtual QString AccRangeText() const;
    bool IsEnabled() const { return m_bEnabled; }
    const MotionEnv& Env() const { return m_env; }
    int JogState() const { return m_nJogState.load(); }

    int m_nSpeedLimit = 3000;
    int m_nJogSpeed = 60;
    int m_nAccDec = 50;
    int m_nAccLimit = 0;

protected:
    // The speed and ramps of the enable (0x1406, 0x1408, 0x1409 and what goes before them).
    virtual BOOL WriteJogSettings();
    // The speed limit from 0x0011, 3000 when it cannot be read.
    void ReadSpeedLimit();
    bool MonitorCycle();

    MotionEnv m_env;
    CMotionMonitor m_monitor;
    std::atomic<int> m_nJogState{0}; // 0 nothing, 1 disable, 2 enabled, 3 forward, 4 reverse
    bool m_bEnabled = false;
};

} // namespace kovalin
