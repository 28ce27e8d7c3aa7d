#pragma once
// The position jog without its window: enable the servo for PC jogging, jog while a button is
// held, store the limit positions, plan and run a point-to-point move, and show the position the
// monitor reports. The window mirrors the texts and the enabled controls this object keeps.
#include "motion/kovalin/MotionKit.h"
#include "motion/kovalin/PositionRun.h"

#include <QString>
#include <QStringList>

#include <atomic>
#include <cstdint>
#include <map>

namespace kovalin {

class CPositionJog
{
public:
    // Controls whose enabled state the controller decides.
    enum Ctrl
    {
        IDC_ENABLE = 6704,
        IDC_STOP = 6662,
        IDC_JOG_FWD = 6716,
        IDC_JOG_REV = 6715,
        IDC_START_POS = 6717,
        IDC_START_NEG = 6718,
        IDC_APPLY_POS = 6779,
        IDC_APPLY_NEG = 6780,
        IDC_JOG_SPEED = 6719,
        IDC_JOG_ACC = 6720,
        IDC_FILTER = 6725,
        IDC_DIST_USER = 6714,
        IDC_DIST_ENC = 6724,
        IDC_RUN_SPEED = 6711,
        IDC_RUN_ACC = 6712,
        IDC_WAIT = 6713,
        IDC_MODE = 6357,
    };
    static constexpr int kIconOutside = 6141;
    static constexpr int kIconInside = 217;

    explicit CPositionJog(MotionEnv env);
    virtual ~CPositionJog();

    virtual void OnInitDialog();
    void OnUnitSwitch(bool userUnits);
    void UpdateJogAccLimit();
    void UpdateRunAccLimit();
    virtual BOOL ValidateJogParams();
    virtual BOOL ValidateRunParams();
    virtual BOOL CheckLimitPositions();
    // Enable while disabled, else disable.
    void OnEnableButton();
    virtual BOOL Enable();
    virtual void Disable();
    void DisableServo();
    void OnJogCommand(int id, WORD notification);
    void OnApplyLimit(bool positive);
    // TRUE when the run was started.
    virtual BOOL OnStart(bool positive);
    void OnStop();
    BOOL OnCurveCheck(CSingleWaveChart* chart);
    void OnJogPosition(WPARAM value);
    void OnJogRunDone(WPARAM value);
    virtual void OnJogAlarm(int code);
    virtual void OnDestroy();

    const MotionEnv& Env() const { return m_env; }

    virtual void EnableJogControls(bool e);
    void EnableRunControls(bool e);
    bool IsCtrlEnabled(int id) const;

    // Field values (what the window's edits hold).
    CPositionRun m_run;
    bool m_bEnabled = false;
    int m_nJogDir = 0;
    int m_nJogSpeed = 60;
    int m_nJogAcc = 50;
    double m_dFilter = 0.0;
    std::int64_t m_nPosLimit = 0;
    std::int64_t m_nNegLimit = 0;
    std::atomic<std::int64_t> m_nCurPos{0};
    int m_nSpeedLimit = 1000;
    int m_nUnitState = 0;
    UINT m_nPosReg = 0x0924;
    int m_nRunAccLimit = 0;
    int m_nJogAccLimit = 0;
    std::atomic<int> m_nRunDoneWatch{0};

    // Texts of the window.
    QString m_strPosLimitEnc, m_strNegLimitEnc;     // hidden 6721 / 6722
    QString m_strPosLimitShown, m_strNegLimitShown; // 6791 / 6793
    QString m_strCurPosEnc, m_strCurPosShown;       // 6723 / 6792
    QString m_strUnitLabel;                         // 6794
    QString m_strUserUnitRadio;                     // 6789
    QString m_strSpeedRange;                        // 6755 and 6756
    QString m_strJogAccRange, m_strRunAccRange;     // 6812 / 6811
    QString m_strSpeedUnit;                         // the chart's unit
    // Trackbar 6398 and the lamps 6748 / 6749.
    int m_nTrackMin = 0, m_nTrackMax = 0, m_nTrackPos = 0;
    int m_nLeftLamp = 218, m_nRightLamp = 218;
    bool m_bLampsShown = false;

protected:
    // The jog settings of the enable, before the common 0x300B..0x3008 sequence.
    virtual BOOL WriteJogSettings();
    // A start whose writes failed: the run inputs are back and "nothing runs" was said.
    virtual void OnStartFailed() {}
    virtual bool MonitorCycle();
    // The upper bound of a ramp: the parameter's maximum (5000 without one).
    virtual int RampMax(const char* code);
    // The position scale and factors from the drive (linear: 0x0031 behind the access code, else
    // P0030; rotary: ReadRotaryScale).
    void ReadScale();
    // Rotary motors: units per revolution from 0x2203 or 0x0105 by 0x2200, and the position
    // register; a failed read keeps the default.
    void ReadRotaryScale();
    void ClearLimitTexts();
    QString Shown(std::int64_t encoder) const;
    void Say(UINT id, const QStringList& args = {}) const;

    MotionEnv m_env;
    CMotionMonitor m_monitor;
    std::map<int, bool> m_ctrl;
};

} // namespace kovalin
