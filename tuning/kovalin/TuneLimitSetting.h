#pragma once
// The limit position setting without its window: enable the servo for PC jogging, jog while a
// button is held, store the current position as the positive or negative limit in the drive, and
// release the drive on every way out.
#include "motion/kovalin/MotionKit.h"

#include <QString>

#include <atomic>
#include <cstdint>
#include <map>

namespace kovalin {

constexpr UINT WM_JOG_LIMIT = 1283; // wParam: 1 positive, 2 negative; lParam: limit register value

class CTuneLimitSetting
{
public:
    enum Ctrl
    {
        IDC_ENABLE = 6704,
        IDC_SPEED = 6719,
        IDC_SPEED_RANGE = 6755,
        IDC_ACC = 6720,
        IDC_ACC_RANGE = 6812,
        IDC_JOG_FWD = 6716,
        IDC_JOG_REV = 6715,
        IDC_POS_LIMIT = 6721,
        IDC_CUR_POS = 6723,
        IDC_NEG_LIMIT = 6722,
        IDC_APPLY_POS = 6779,
        IDC_APPLY_NEG = 6780,
    };

    explicit CTuneLimitSetting(MotionEnv env);
    virtual ~CTuneLimitSetting();

    virtual void OnInitDialog();
    // limit = jog speed × 5 (integers), capped at 5000; a longer acc-dec time comes down to it.
    virtual void UpdateJogAccLimit();
    virtual BOOL ValidateJogParams();
    // Enable while disabled, else disable.
    void OnEnableButton();
    BOOL Enable();
    void DisableServo();
    void OnJogCommand(int id, WORD notification);
    void OnJogPosition(WPARAM value);
    void OnJogLimit(WPARAM direction, LPARAM value);
    void OnJogAlarm(int code);
    BOOL OnApply(bool positive);
    BOOL CheckLimitPositions();
    // OK: TRUE when the dialog may close with IDOK (the jog is then ended).
    BOOL OnOK();
    // Every way out of the window.
    void OnDestroy();

    bool IsCtrlEnabled(int id) const;
    const MotionEnv& Env() const { return m_env; }
    QString SpeedRangeText() const;
    virtual QString AccRangeText() const;

    bool m_bEnabled = false;
    std::atomic<int> m_nJogDir{0};
    int m_nJogSpeed = 60;
    int m_nJogAcc = 50;
    std::int64_t m_nPosLimit = 0;
    std::int64_t m_nNegLimit = 0;
    std::int64_t m_nCurPos = 0;
    int m_nSpeedLimit = 1000;
    int m_nAccLimit = 0;
    // What edits 6721 / 6722 / 6723 show; the limits only once applied.
    QString m_strPosLimit, m_strNegLimit, m_strCurPos;

protected:
    // The jog settings of the enable, before the common 0x300B..0x3008 sequence.
    virtual BOOL WriteJogSettings();
    // The writes that give the drive back when the window goes.
    virtual void ReleaseDrive();
    void ShowEnabled(bool enabled);
    void ReadSpeedLimit();

    MotionEnv m_env;

private:
    bool MonitorCycle();

    CMotionMonitor m_monitor;
    std::map<int, bool> m_ctrl;
    bool m_bDestroyed = false;
};

} // namespace kovalin
