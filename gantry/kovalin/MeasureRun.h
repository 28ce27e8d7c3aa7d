#pragma once
// The run sequencer of the precision measurement pages: the point count of a plan, the motion
// profile written before every move, the planned duration of a move, and the run worker that
// moves the axis through the plan's points (automatically, one way or back and forth, or point by
// point) while an outside instrument measures. The worker reports each move to the page.
#include "gantry/kovalin/MeasureSettings.h"
#include "motion/kovalin/MotionKit.h"

#include <QString>

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>

namespace kovalin {

// Messages of the measurement pages (the run worker posts the last three).
constexpr UINT WM_PM_HOME_STATE = 1025;      // wParam 1 homed, 0 not
constexpr UINT WM_PM_POSITION = 1026;        // wParam read result, lParam position in pulses
constexpr UINT WM_PM_STEP_DONE = 1027;       // wParam 1 success, 0 failure
constexpr UINT WM_PM_SEGMENT_START = 1028;   // wParam segment code, lParam direction flag
constexpr UINT WM_PM_SEGMENT_ARRIVED = 1029; // wParam segment code, lParam direction flag
constexpr UINT WM_PM_WORKER_STOPPED = 1285;  // wParam 1 drive fault, 2 emergency stop, 3 link lost
constexpr UINT WM_PM_HOMING_RESULT = 1286;   // wParam 0 done, 2 failed

// Segment codes of the moves; a move that leaves point k (1..N) carries k.
constexpr int kSegToStart = -3;
constexpr int kSegStartOverRun = -1;
constexpr int kSegEndOverRun = -2;

enum MeasureCommand
{
    kCmdNone = 0,
    kCmdSingle = 1,      // automatic, single direction
    kCmdLoop = 2,        // automatic, back and forth
    kCmdPrevious = 3,    // manual: one point back
    kCmdNext = 4,        // manual: one point on
    kCmdBackToStart = 5, // to the start point
    kCmdLadder = 6,      // automatic, single direction, each point stepped on, back and on again
};

// Plan units (mm or degrees) against drive pulses, and what else the axis kind changes in a run.
struct MeasureScale
{
    MeasureAxis axis = MeasureAxis::BallScrew;
    double resolution = 1048576; // pulses per motor revolution
    double unitsPerRev = 10;     // units per motor revolution: the lead, or 360 degrees
    double unitsPerPulse = 0;    // linear motor: mm per pulse

    // A ball screw of `lead` mm per revolution.
    static MeasureScale Revolution(double resolution, double lead);
    // A direct-drive rotary table: 360 degrees per revolution.
    static MeasureScale Rotary(double resolution);
    static MeasureScale Linear(double mmPerPulse);
    bool Revolving() const { return axis != MeasureAxis::Linear; }
    double ToPulses(double units) const;
    double ToUnits(double pulses) const;
};

// Derives the point count from start, end and interval and moves an end that the interval does
// not reach back onto the last point. `intervalEdited`: the interval itself lost the focus, so a
// negative one becomes positive. Nothing changes for an interval below 1 in magnitude.
void RecalcPointCount(MeasurePlan& plan, bool intervalEdited);

// The allowed running speed for a revolving axis: [trunc(units per rev / 60) but at least 1,
// trunc(max motor speed × units per rev / 60)].
struct SpeedRange
{
    int min = 1;
    int max = 0;
};
SpeedRange MeasureSpeedRange(double unitsPerRev, int maxMotorSpeed);
// Register 0x0011 (10 attempts), 3000 r/min when it cannot be read.
int ReadMaxMotorSpeed(CInterfaceModbusRtu* link);

// The planned duration in ms of a move over `distance` units at `speed` units/s with `accTimeMs`
// of acceleration (trapezoid or triangle); 0 for a speed of 0.
int EstimateMoveTime(double distance, int speed, int accTimeMs);

// The jog speed 0x3009, positioning speed 0x301E and acceleration 0x301F from the plan. A revolving
// axis turns the speed into r/min and refuses a speed outside its range, or one below 1 r/min,
// with `rangeText` ("%d" twice), stopping at the first failed write; a linear motor writes the speed
// as it is, refusing what the register cannot hold ([1, 32767]), and writes all three.
BOOL WriteMotionProfile(const MotionEnv& env, const MeasurePlan& plan, const MeasureScale& scale,
                        const QString& rangeText);

// The text of a run notification for the page's current-point field. `text` gives the texts of
// the ids 38521-38528.
QString SegmentText(bool arrived, int segment, int direction, int count,
                    const std::function<QString(UINT)>& text);

// The run worker: every 100 ms it runs the command the page set, once, on a copy of the plan taken
// when the command was set. A command cleared or replaced meanwhile ends an automatic run at its
// next point, after the move under way; a worker stop ends it after the current exchange, and
// neither posts a completion.
class CMeasureSequencer
{
public:
    explicit CMeasureSequencer(MotionEnv env);
    ~CMeasureSequencer();
    CMeasureSequencer(const CMeasureSequencer&) = delete;
    CMeasureSequencer& operator=(const CMeasureSequencer&) = delete;

    void Start();
    void Stop();
    bool IsRunning() const { return m_worker.IsRunning(); }
    // Before the worker starts. On: before each move the link, the drive's fault and the emergency
    // stop are checked, and one that trips ends the command with WM_PM_WORKER_STOPPED (its code)
    // in place of a result.
    void SetAlarmChecks(bool on) { m_bAlarmChecks = on; }

    void SetCommand(int command, const MeasurePlan& plan, const MeasureScale& scale);
    void ClearCommand();
    int Command() const;
    // 1-based point the axis stands on in manual operation.
    int CurrentPoint() const { return m_currentPoint.load(); }
    void SetCurrentPoint(int point) { m_currentPoint.store(point); }
    // The last position the page read, in pulses.
    void SetPosition(std::int64_t pulses) { m_position.store(pulses); }
    std::int64_t Position() const { return m_position.load(); }

private:
    void RunStep();
    // One relative move: TRUE once the drive reports it done, or at once on a worker stop. A linear
    // motor waits 20 ms longer before it asks.
    BOOL MoveSegment(int segment, int direction, int waitMs, std::int64_t pulses, bool linear);
    bool Take(int& command, std::uint64_t& generation, MeasurePlan& plan, MeasureScale& scale);
    bool Cleared(std::uint64_t generation) const; // the command was cleared or replaced
    void Post(UINT msg, WPARAM w, LPARAM l) const;

    MotionEnv m_env;
    CCycleWorker m_worker;
    bool m_bAlarmChecks = false;
    mutable std::mutex m_mutex;
    int m_command = kCmdNone;
    std::uint64_t m_generation = 0;
    std::uint64_t m_taken = 0; // the worker's: generation of the command run last
    MeasurePlan m_plan;
    MeasureScale m_scale;
    std::atomic<int> m_currentPoint{1};
    std::atomic<std::int64_t> m_position{0};
};

} // namespace kovalin
