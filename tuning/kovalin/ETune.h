#pragma once
// The easy (one-key) tuning page without its window: travel limits, test-move speed and ramp, the
// scenario and level, the start order of the drive's tuning registers, the tuning worker with its
// heartbeat, the progress the drive reports, and Done / Abort / alarms.
#include "motion/kovalin/MotionKit.h"
#include "tuning/kovalin/TuneResultTable.h"

#include <QString>

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>

namespace kovalin {

constexpr UINT WM_TUNE_PROGRESS = 1025; // wParam: value of 0x3024
constexpr UINT WM_TUNE_ALARM = 1026;    // wParam: 1 servo fault, 2 emergency stop, 3 link down
constexpr UINT WM_TUNE_POSITION = 1281; // wParam: position register value

// The heartbeat the tuning worker writes to 0x3006 (the worker alone touches it).
extern std::atomic<UINT> g_nTuneHeartbeat;

class CETune
{
public:
    enum Ctrl
    {
        IDC_LIMIT_SETTING = 1183,
        IDC_POS_LIMIT = 6721,
        IDC_NEG_LIMIT = 6722,
        IDC_CUR_POS = 6723,
        IDC_SPEED = 6711,
        IDC_SPEED_RANGE = 6756,
        IDC_ACC = 6712,
        IDC_ACC_RANGE = 6812,
        IDC_P2P = 6769,
        IDC_TRAJECTORY = 6770,
        IDC_HIGH = 6807,
        IDC_MID = 6808,
        IDC_LOW = 6809,
        IDC_START = 1182,
        IDC_PROGRESS = 6096,
        IDC_ANIMATION = 6777,
        IDC_DONE_TEXT = 6634,
        IDC_SLIDER = 6398,
        IDC_COEFFICIENT = 6745,
        IDC_MINUS = 6747,
        IDC_PLUS = 6748,
        IDC_SET = 1181,
        IDC_RESULT = 6964,
        IDC_NOTE = 6635,
    };

    explicit CETune(MotionEnv env);
    virtual ~CETune();

    virtual void OnInitDialog();
    virtual void UpdateAccLimit();
    virtual BOOL ValidateRunParams();
    // The one tuning button: start, abort or done by run state.
    void OnBnClickedStart();
    void OnTuneState(WPARAM value);
    void OnTuneAlarm(int code);
    void OnTunePosition(WPARAM value);
    void OnPlus();
    void OnMinus();
    void OnSlider(int position);
    BOOL OnBnClickedSetCoefficient();
    // FALSE (with 38210) while the position jog holds the servo.
    BOOL CanOpenLimitSetting();
    void SetLimits(std::int64_t positive, std::int64_t negative);
    void OnDestroy();

    void SetRunState(int state);
    void EnableResponseControls(bool enable);
    void EnableScenarioControls(bool enable);
    bool IsCtrlEnabled(int id) const;
    bool IsCtrlShown(int id) const;
    QString SpeedRangeText() const;
    virtual QString AccRangeText() const;
    // Null when this page keeps no result table.
    CTuneResultTable* ResultTable() { return m_result.get(); }

    int m_nCoefficient = 16;
    int m_nScenario = 0; // 0 point-to-point, 1 trajectory
    int m_nLevel = 1;    // 0 high, 1 middle, 2 low
    int m_nRunState = 0; // 0 idle, 1 running, 2 finished
    std::int64_t m_nSpeed = 500;
    std::int64_t m_nAccDec = 100;
    std::int64_t m_nPosLimit = 0;
    std::int64_t m_nNegLimit = 0;
    std::int64_t m_nCurPos = 0;
    int m_nLastState = -1;
    int m_nSpeedLimit = 1000;
    int m_nAccLimit = 0;
    int m_nProgress = 0;
    // The look of button 1182: icon and text id.
    int m_nStartIcon = 6110;
    UINT m_nStartText = 38211;
    // The drive's current fault as the status display keeps it.
    std::function<QString()> m_currentFault;

protected:
    // With `resultTable` the page reads the gains before and after a run for its result table.
    CETune(MotionEnv env, bool resultTable);
    // The run settings before the start command: 0x3020, 0x301E, 0x301F and 0x3022.
    virtual BOOL WriteRunSettings();
    // The refusal while the drive reports a fault.
    virtual QString FaultRefusalText() const;
    void Show(int id, bool shown);
    void Say(UINT id, const QStringList& args = {}) const;
    UINT ScenarioLevelWord() const;

    // How long the finish waits after its command (ms).
    int m_nFinishPauseMs = 200;

private:
    bool TuneCycle();
    bool PositionCycle();
    void StopTuneThread();

protected:
    MotionEnv m_env;
    std::unique_ptr<CTuneResultTable> m_result;
    CMotionMonitor m_positionThread;
    CMotionMonitor m_tuneThread;
    std::map<int, bool> m_ctrl;
    std::map<int, bool> m_shown;

private:
    bool m_bDestroyed = false;
};

} // namespace kovalin
