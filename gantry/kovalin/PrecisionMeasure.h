#pragma once
// The precision measurement page without its window, for a ball screw, a direct-drive rotary table
// or a linear motor: the drive's scaling (and a ball screw's load travel per revolution), the servo-on mode
// of the page with its mode worker (the PC's mode word every 50 ms, homing), the status worker (homed flag
// and position every 500 ms), the jogs, the run commands of the sequencer and their reports. The window
// mirrors the fields, texts and enabled and shown controls this object keeps.
#include "gantry/kovalin/MeasureRun.h"

#include <QList>
#include <QString>

#include <atomic>
#include <cstdint>
#include <map>
#include <optional>

namespace kovalin {

// What another edition's measurement page does differently.
struct MeasureEdition
{
    // A linear axis scaled by P0030 / 1000 alone; when it cannot be read, enabling is refused with
    // `noScaleText`.
    bool scaleFromP0030 = false;
    QString noScaleText;
    bool homingModes = true;         // the homing mode list (0x132D written at enable)
    UINT homingStartWord = 70;       // the mode word of the cycle that starts homing
    bool runAlarmChecks = false;     // the run worker checks link, fault and e-stop before each move
    bool stopMoveOnAlarm = false;    // a worker's alarm stops the move (0x3017 = 0) before the servo off
    QString commFailedText;          // the enable writes failed; empty: the edition's 6277
    UINT picture = 0;                // 0: by the UI language
    std::optional<MeasurePlan> plan; // the page's plan before the settings; none: the axis's
};

class CPrecisionMeasure
{
public:
    enum Ctrl
    {
        IDC_PICTURE = 1620,
        IDC_TRANSMISSION_PICTURE = 6835,
        IDC_PITCH = 6368,
        IDC_GEAR_N = 6836,
        IDC_GEAR_M = 6837,
        IDC_LEAD = 6838,
        IDC_WRITE = 6559,
        IDC_START = 6626,
        IDC_END = 6629,
        IDC_INTERVAL = 6628,
        IDC_COUNT = 6627,
        IDC_OVERRUN = 6633,
        IDC_SPEED = 6634,
        IDC_SPEED_RANGE = 6622,
        IDC_ACC = 6712,
        IDC_ACC_RANGE = 6811,
        IDC_DWELL = 6636,
        IDC_ENABLE = 6797,
        IDC_HOMING_SETUP = 6803,
        IDC_HOMING_MODE = 6846,
        IDC_HOMING = 6802,
        IDC_HOME_STATE = 6795,
        IDC_MANUAL = 6745,
        IDC_AUTO = 6746,
        IDC_SINGLE = 1132,
        IDC_LOOP = 6804,
        IDC_LOOPS = 6640,
        IDC_TIMES = 6810,
        IDC_RUN = 6801,
        IDC_BACK = 6798,
        IDC_PREVIOUS = 6799,
        IDC_NEXT = 6800,
        IDC_AUTO_GROUP = 6808,
        IDC_MANUAL_GROUP = 6809,
        IDC_POINT = 6807,
        IDC_POSITION = 6568,
        IDC_JOG_FWD = 6716,
        IDC_JOG_REV = 6715,
        IDC_RUN_MODE = 6359, // linear: "Line" or "Ladder"
    };
    static constexpr int kIconHomed = 217;
    static constexpr int kIconNotHomed = 218;
    // Mode-worker states.
    enum ModeState
    {
        kModeEnabled = 2,
        kModeHomingStart = 3,
        kModeHoming = 4,
        kModeHomingStop = 5,
        kModeHomed = 6,
        kModeMoving = 7,
    };

    CPrecisionMeasure(MeasureAxis axis, MotionEnv env, MeasureEdition edition = {});
    ~CPrecisionMeasure();
    CPrecisionMeasure(const CPrecisionMeasure&) = delete;
    CPrecisionMeasure& operator=(const CPrecisionMeasure&) = delete;

    // Opening: the access code, the scaling and the lead from the drive, the plan from
    // `settingsFile`, the status worker.
    void OnInitDialog(const QString& settingsFile);
    void OnDestroy();

    // --- commands (the window takes the controls' values first where the step asks for it) ---
    void OnEnableButton();
    BOOL Enable();
    void Disable();
    void OnHomingButton();
    // After the homing setup dialog: the homing modes again.
    void FillHomingModes();
    void OnJogCommand(int id, WORD notification);
    void OnOperation(bool manual);
    void OnDirection(bool single);
    void OnRunButton();
    void OnPrevious();
    void OnNext();
    void OnBackToStart();
    // Focus loss of the start, end, count or interval field (`intervalEdited` for the interval).
    void OnPlanFieldLeft(bool intervalEdited);
    // Focus loss of the speed field.
    void UpdateAccRange();
    // Pitch or gear ratio edited: the lead, when all three are given and N is not 0.
    bool OnTransmissionChanged();
    // The lead edited.
    void UpdateSpeedRange();
    void OnWrite();

    // --- messages of the workers ---
    void OnHomeState(WPARAM homed);
    void OnPosition(WPARAM ok, LPARAM position);
    void OnStepDone(WPARAM ok);
    void OnSegment(bool arrived, WPARAM segment, LPARAM direction);
    void OnWorkerStopped(WPARAM reason);
    void OnHomingResult(WPARAM result);

    bool IsCtrlEnabled(int id) const;
    bool IsCtrlShown(int id) const;
    MeasureScale Scale() const;
    MeasureAxis Axis() const { return m_axis; }
    int ModeState() const { return m_nModeState.load(); }
    int CurrentPoint() const { return m_seq.CurrentPoint(); }
    int RunCommand() const { return m_seq.Command(); }
    // The ball screw's texts come from the string table; the direct drives' pages have fixed
    // Chinese ones.
    QString Text(UINT id) const;

    // Fields (what the window's edits and radios hold).
    MeasurePlan m_plan;
    double m_dLead = 10.0;
    QString m_strPitch, m_strGearN, m_strGearM;
    bool m_bAuto = true;
    bool m_bSingle = false;
    int m_nRunMode = 0; // linear: 0 "Line", else "Ladder"
    QList<int> m_homingModes;
    int m_nHomingSel = -1;

    // State.
    double m_dResolution = 1048576;
    double m_dMmPerPulse = 0; // linear: from 0x0031 or P0030; 0 when neither could be read
    UINT m_nPosReg = 0x0924;
    std::int64_t m_nPosition = 0;
    bool m_bEnabled = false;
    bool m_bHoming = false;
    bool m_bRunning = false;

    // Texts and pictures of the window.
    QString m_strPosition = QStringLiteral("--"); // 6568
    QString m_strPoint = QStringLiteral("--");    // 6807
    QString m_strSpeedRange;                      // 6622
    QString m_strAccRange;                        // 6811
    int m_nHomeIcon = kIconNotHomed;              // 6795
    UINT m_nHomingText = 38502;                   // 6802
    UINT m_nRunText = 38504;                      // 6801
    UINT m_nPicture = 0;                          // 1620

private:
    int StatusCycle();
    int ModeCycle();
    void Say(UINT id) const;
    void SayText(const QString& text) const;
    void SetCtrl(std::initializer_list<int> ids, bool enabled);
    void ShowOperation();
    void EnableRunControls();
    // Previous or next point: refused with `refusal` at the end of the plan.
    void ManualStep(int command, bool atEnd, UINT refusal);
    void LockForRun(bool locked);
    void EnablePlanFields(bool enabled);
    void StopServoMode();
    // 0x301D = 1, 0x3008 = 0, 0x3000 = 40; FALSE when the servo-off write failed.
    BOOL DisableSequence();
    QString RangeText() const;
    // The speed range's units per revolution: the lead, or 360 degrees.
    double PerRev() const;
    bool IsBallScrew() const { return m_axis == MeasureAxis::BallScrew; }
    bool IsLinear() const { return m_axis == MeasureAxis::Linear; }
    void SetRunModeCtrl();
    MeasureAxis m_axis;
    MotionEnv m_env;
    MeasureEdition m_edition;
    CCycleWorker m_status;
    CCycleWorker m_mode;
    CMeasureSequencer m_seq;
    std::atomic<int> m_nModeState{kModeEnabled};
    QString m_strSettingsFile;
    std::map<int, bool> m_ctrl;
    std::map<int, bool> m_shown;
    bool m_bDestroyed = false;
};

} // namespace kovalin
