/*
 * Runs a measurement plan on the axis: a page hands over a command with its plan and scale, and
 * the worker turns them into relative moves over Modbus and posts each start, arrival and result
 * back. One mutex guards the command, its plan and a generation number, which marks a command as
 * new for the worker and as cleared or replaced for a run under way. Position and current point
 * cross between the two sides as atomics. The run writes neither speed nor acceleration, so the
 * motion profile has to be in the drive before a command is set.
 */
#include "gantry/kovalin/MeasureRun.h"

#include "link/kovalin/InterfaceModbusRtu.h"
#include "platform/UserPrompt.h"
#include "platform/kovalin/LangText.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace kovalin {

namespace {

// Saturates instead of casting out of range, which would be undefined. The negated comparisons
// matter for NaN: it fails the first one and comes out as INT_MIN.
int TruncToInt(double v)
{
    if (!(v > INT_MIN))
        return INT_MIN;
    if (!(v < INT_MAX))
        return INT_MAX;
    return static_cast<int>(std::trunc(v));
}

// A division by a zero scale ends here as infinity or NaN and becomes 0 pulses. The clamp at
// 9.0e18 stays below the 64-bit limit of about 9.22e18, so the cast is defined.
std::int64_t TruncPulses(double v)
{
    if (!std::isfinite(v))
        return 0;
    return static_cast<std::int64_t>(std::clamp(std::trunc(v), -9.0e18, 9.0e18));
}

} // namespace

MeasureScale MeasureScale::Revolution(double resolution, double lead)
{
    MeasureScale s;
    s.resolution = resolution;
    s.unitsPerRev = lead;
    return s;
}

MeasureScale MeasureScale::Rotary(double resolution)
{
    MeasureScale s;
    s.axis = MeasureAxis::Rotary;
    s.resolution = resolution;
    s.unitsPerRev = 360;
    return s;
}

MeasureScale MeasureScale::Linear(double mmPerPulse)
{
    MeasureScale s;
    s.axis = MeasureAxis::Linear;
    s.unitsPerPulse = mmPerPulse;
    return s;
}

double MeasureScale::ToPulses(double units) const
{
    // With a lead of 10 and 1048576 pulses per revolution, 5 mm gives 5 * 1048576 / 10 = 524288
    // pulses. ToUnits is the exact inverse, so a change to one needs the same change in the other.
    return Revolving() ? units * resolution / unitsPerRev : units / unitsPerPulse;
}

double MeasureScale::ToUnits(double pulses) const
{
    return Revolving() ? pulses * unitsPerRev / resolution : pulses * unitsPerPulse;
}

void RecalcPointCount(MeasurePlan& plan, bool intervalEdited)
{
    if (intervalEdited && plan.interval < 0)
        plan.interval = -plan.interval;
    const double step = std::fabs(plan.interval);
    // Written as a negated comparison so that a NaN interval leaves the plan alone too.
    if (!(step >= 1))
        return;
    const double span = plan.end - plan.start;
    const double q = std::fabs(span) / step;
    // The small tolerance keeps a quotient such as 9.9999999999 from losing a point to
    // floating-point error. From -100 to 100, an interval of 20 gives q = 10 and 11 points, and
    // the end stays. An interval of 30 gives q = 6.67, so n = 6, 7 points, and the end moves to
    // -100 + 180 = 80.
    const double n = std::floor(q + 1e-9);
    // Keeps n + 1 inside an int, and also turns away an infinite or NaN quotient.
    if (!(n < INT_MAX - 1))
        return;
    plan.count = static_cast<int>(n) + 1;
    if (std::fabs(q - n) > 1e-9)
        plan.end = span >= 0 ? plan.start + n * step : plan.start - n * step;
}

SpeedRange MeasureSpeedRange(double unitsPerRev, int maxMotorSpeed)
{
    SpeedRange r;
    // A lead of 10 with a 3000 r/min motor gives trunc(0.17) = 0, raised to 1, as the minimum and
    // 500 as the maximum. A rotary table at 360 degrees per revolution gives 6 to 18000.
    r.min = std::max(1, TruncToInt(unitsPerRev / 60.0));
    r.max = TruncToInt(maxMotorSpeed * unitsPerRev / 60.0);
    return r;
}

int ReadMaxMotorSpeed(CInterfaceModbusRtu* link)
{
    UINT v = 0;
    return link->ReadReg16(0x0011, &v, 10) ? static_cast<int>(v) : 3000;
}

int EstimateMoveTime(double distance, int speed, int accTimeMs)
{
    const double d = std::fabs(distance), v = speed, ta = accTimeMs / 1000.0;
    if (!(v > 0))
        return 0;
    // The first branch is a move that reaches full speed: 20 units at 20 per second with 200 ms
    // take 1 + 0.2 s = 1200 ms. A shorter move peaks below that speed; with acceleration v / ta
    // its time is sqrt(4 * d * ta / v), so 2 units take 283 ms.
    const double ms =
        v * ta < d ? std::trunc((d / v + ta) * 1000.0) : std::ceil(1000.0 * std::sqrt(4 * d * ta / v));
    return std::max(0, TruncToInt(ms));
}

BOOL WriteMotionProfile(const MotionEnv& env, const MeasurePlan& plan, const MeasureScale& scale,
                        const QString& rangeText)
{
    CInterfaceModbusRtu* link = env.link;
    if (!scale.Revolving()) {
        // the speed goes out as it is: what the 16-bit register cannot hold (and 0) is refused
        if (plan.speed < 1 || plan.speed > 32767) {
            platform::MessageBox(env.owner,
                                 FormatText(rangeText, {QStringLiteral("1"), QStringLiteral("32767")}));
            return FALSE;
        }
        const UINT speed = static_cast<UINT>(plan.speed);
        // The plan's time belongs to its own speed, while the register value is that time scaled
        // to a speed of 1000: 100 ms at 400 mm/s gives 250. The cap of 5000 takes effect at low
        // speeds.
        const int acc = std::min(TruncToInt(plan.accTime * 1000.0 / plan.speed), 5000);
        const BOOL a = link->WriteReg16(0x3009, speed, 10);
        const BOOL b = link->WriteReg16(0x301E, speed, 10);
        const BOOL c = link->WriteReg16(0x301F, static_cast<UINT>(acc), 10);
        return a && b && c;
    }
    const double perRev = scale.unitsPerRev;
    const SpeedRange range = MeasureSpeedRange(perRev, ReadMaxMotorSpeed(link));
    // With a lead of 10, 20 mm/s becomes 120 r/min, and 200 ms of acceleration becomes trunc(200 *
    // 1000 / 120) = 1666. With a lead of 100, speed 1 meets the minimum of 1 but gives trunc(0.6)
    // = 0, which the rpm test catches.
    const double rpm = std::trunc(plan.speed * 60.0 / perRev);
    // a speed that passes the range but turns into less than 1 r/min would divide by zero below
    if (plan.speed < range.min || plan.speed > range.max || !(rpm >= 1) || rpm > 65535) {
        platform::MessageBox(env.owner,
                             FormatText(rangeText, {QString::number(range.min), QString::number(range.max)}));
        return FALSE;
    }
    const int acc = std::min(TruncToInt(plan.accTime * 1000.0 / rpm), 5000);
    const UINT speed = static_cast<UINT>(rpm);
    return link->WriteReg16(0x3009, speed, 10) && link->WriteReg16(0x301E, speed, 10) &&
           link->WriteReg16(0x301F, static_cast<UINT>(acc), 10);
}

// While a move runs the text names where it goes, and on arrival the point reached. Leaving point
// 3 forward gives 3 and 4 on the way, then 4. An over-run has two halves, told apart by direction:
// at the start 0 leads away from point 1 and 1 returns to it, at the end 1 leads past the last
// point and 0 returns to it.
QString SegmentText(bool arrived, int segment, int direction, int count,
                    const std::function<QString(UINT)>& text)
{
    auto fill = [&](UINT id, std::initializer_list<int> values) {
        QStringList args;
        for (int v : values)
            args.append(QString::number(v));
        return FormatText(text(id), args);
    };
    const bool forward = direction == 1;
    if (!arrived) {
        switch (segment) {
        case kSegToStart:
            return text(38525);
        case kSegStartOverRun:
            return fill(forward ? 38523 : 38524, {1});
        case kSegEndOverRun:
            return fill(forward ? 38521 : 38522, {count});
        default:
            return fill(38526, {segment, forward ? segment + 1 : segment - 1});
        }
    }
    switch (segment) {
    case kSegToStart:
        return QStringLiteral("1");
    case kSegStartOverRun:
        return forward ? QStringLiteral("1") : text(38528);
    case kSegEndOverRun:
        return forward ? text(38527) : QString::number(count);
    default:
        return QString::number(forward ? segment + 1 : segment - 1);
    }
}

// The worker takes its sleep function from m_env because env has been moved from by then. This
// relies on m_env being declared before m_worker.
CMeasureSequencer::CMeasureSequencer(MotionEnv env) : m_env(std::move(env)), m_worker(m_env.sleep) {}

CMeasureSequencer::~CMeasureSequencer()
{
    Stop();
}

// The callback captures this, so the worker has to be stopped before the object goes, which the
// destructor does. The returned 100 is the pause in ms until the next look for a command.
void CMeasureSequencer::Start()
{
    m_worker.Start([this] {
        RunStep();
        return 100;
    });
}

void CMeasureSequencer::Stop()
{
    m_worker.Stop();
}

void CMeasureSequencer::SetCommand(int command, const MeasurePlan& plan, const MeasureScale& scale)
{
    std::lock_guard g(m_mutex);
    m_command = command;
    m_plan = plan;
    m_scale = scale;
    // Raised even when the same command is set again, so a repeated command counts as a new one
    // and runs again.
    ++m_generation;
}

void CMeasureSequencer::ClearCommand()
{
    std::lock_guard g(m_mutex);
    m_command = kCmdNone;
    // The new number is what a running pass notices through Cleared, since it works on its own
    // copies and does not look at m_command.
    ++m_generation;
}

int CMeasureSequencer::Command() const
{
    std::lock_guard g(m_mutex);
    return m_command;
}

bool CMeasureSequencer::Take(int& command, std::uint64_t& generation, MeasurePlan& plan, MeasureScale& scale)
{
    std::lock_guard g(m_mutex);
    // A command stays in m_command after it has run, so Command() keeps reporting it; the
    // generation taken last is what prevents a second run on the next cycle.
    if (m_command == kCmdNone || m_generation == m_taken)
        return false;
    m_taken = m_generation;
    command = m_command;
    generation = m_generation;
    plan = m_plan;
    scale = m_scale;
    return true;
}

bool CMeasureSequencer::Cleared(std::uint64_t generation) const
{
    std::lock_guard g(m_mutex);
    return m_generation != generation;
}

void CMeasureSequencer::Post(UINT msg, WPARAM w, LPARAM l) const
{
    // Nothing is posted once a stop has been requested, so the page gets no late notification from
    // a run that is being shut down.
    if (m_env.post && !m_worker.Quitting())
        m_env.post(msg, w, l);
}

BOOL CMeasureSequencer::MoveSegment(int segment, int direction, int waitMs, std::int64_t pulses, bool linear)
{
    CInterfaceModbusRtu* link = m_env.link;
    // The register takes a magnitude only. The direction goes separately into 0x3017 below, 1 for
    // positive pulses and 2 otherwise.
    const UINT distance =
        static_cast<UINT>(static_cast<std::uint64_t>(pulses < 0 ? -pulses : pulses) & 0xFFFFFFFF);
    // each write must land before the next: a start over a stale distance would move the axis wrongly
    if (!link->WriteReg16(0x301D, 0, 10) || !link->WriteReg16(0x3017, 0, 10) ||
        !link->WriteReg16(0x300C, 1, 10) || !link->WriteReg32(0x3014, distance, m_env.lowWordFirst, 10) ||
        !link->WriteReg16(0x3017, pulses > 0 ? 1 : 2, 10))
        return FALSE;
    // Widening through the signed LPARAM keeps the negative segment codes intact: -3 is
    // sign-extended, and a receiver that casts wParam back to int gets -3 again.
    const auto seg = static_cast<WPARAM>(static_cast<LPARAM>(segment));
    Post(WM_PM_SEGMENT_START, seg, direction);
    // Waits out the planned duration before the first poll. For automatic moves waitMs includes
    // the dwell, so the arrival is posted after the axis has had its standing time at the point.
    m_worker.Sleep(linear ? waitMs + 20 : waitMs);
    while (!m_worker.Quitting()) {
        UINT done = 0;
        // A read that fails during a stop is no move failure, so it is reported as TRUE like any
        // other stop.
        if (!link->ReadReg16(0x3041, &done, 10))
            return m_worker.Quitting() ? TRUE : FALSE;
        if (done == 1)
            break;
        m_worker.Sleep(10);
    }
    // A stop skips the arrival message but still returns TRUE; the caller has to ask Quitting()
    // itself to tell it from a finished move.
    if (m_worker.Quitting())
        return TRUE;
    Post(WM_PM_SEGMENT_ARRIVED, seg, direction);
    return TRUE;
}

namespace {

// The pulses of each point step of a pass. A rotary table's step is rarely a whole number of
// pulses: back and forth, the fraction rounding drops is carried, so that every pass ends within a
// pulse of its exact point.
class CPointSteps
{
public:
    // Without carry every step is the same truncated count, so 2.5 pulses gives 2 each time.
    CPointSteps(double exact, bool carry) : m_exact(exact), m_carry(carry) {}
    void BeginPass() { m_first = true; }
    // Trace for 2.5 pulses and three steps: the forward pass gives 2, 3, 2 = 7 and leaves m_c at
    // 0.5. The way back starts with 2.5 - 0.5 = 2, then gives 2 and 3, again 7, so the table
    // returns to the pulse it started from. BeginPass has to precede each pass for this to work.
    std::int64_t Next()
    {
        if (!m_carry)
            return TruncPulses(m_exact);
        double d = m_exact;
        if (m_first) {
            d = m_exact - m_c; // the rest of the last pass, taken back
            m_c = 0;
            m_first = false;
        }
        // Rounds toward zero by the sign of the full step, so for either direction the remainder
        // in m_c has the sign of the travel until a whole pulse is paid out below.
        std::int64_t n = TruncPulses(m_exact > 0 ? std::floor(d) : std::ceil(d));
        m_c += d - static_cast<double>(n);
        if (m_c >= 1) {
            ++n;
            m_c -= 1;
        } else if (m_c <= -1) {
            --n;
            m_c += 1;
        }
        return n;
    }

private:
    double m_exact;
    bool m_carry;
    bool m_first = true;
    double m_c = 0; // exact minus travelled pulses
};

} // namespace

// Runs a whole command within one worker cycle, so a long run blocks the next look for commands; a
// replacement is picked up only after this returns.
void CMeasureSequencer::RunStep()
{
    int command = kCmdNone;
    std::uint64_t generation = 0;
    MeasurePlan p;
    MeasureScale scale;
    if (!Take(command, generation, p, scale))
        return;
    CInterfaceModbusRtu* link = m_env.link;
    // Read once, so the distance to the start rests on the position the page stored last. A stale
    // value would shift every point of the run, because all moves are relative.
    const std::int64_t position = m_position.load();
    const bool down = p.end < p.start;
    const bool rotary = scale.axis == MeasureAxis::Rotary;
    const bool linear = scale.axis == MeasureAxis::Linear;
    // Interval and over-run carry the sign of the travel: from 100 down to -100 with an interval
    // of 20 each step is -20 units. The passes below need no case for a falling plan.
    const double exact = (down ? -1.0 : 1.0) * scale.ToPulses(p.interval);
    std::int64_t O = TruncPulses(scale.ToPulses(p.overRun));
    if (down)
        O = -O;
    const int W = p.dwell;
    const int tI = EstimateMoveTime(p.interval, p.speed, p.accTime);
    const int tO = EstimateMoveTime(p.overRun, p.speed, p.accTime);
    const int A = tO + W, B = tI + W;
    const int tS =
        EstimateMoveTime(p.start - scale.ToUnits(static_cast<double>(position)), p.speed, p.accTime);
    // The two forms can differ by a pulse when the start lies between pulses. For a start at 10.5
    // and a position of 20, the rotary form truncates -9.5 to -9, while the other gives 10 - 20 =
    // -10.
    const std::int64_t S = rotary ? TruncPulses(scale.ToPulses(p.start) - static_cast<double>(position))
                                  : TruncPulses(scale.ToPulses(p.start)) - position;
    const int N = p.count;
    CPointSteps steps(exact, rotary && command == kCmdLoop);

    auto quit = [this] { return m_worker.Quitting(); };
    bool alarmed = false;
    auto alarm = [&] {
        if (!m_bAlarmChecks)
            return false;
        const int code = CheckMotionAlarm(m_env);
        if (code != 0) {
            alarmed = true;
            Post(WM_PM_WORKER_STOPPED, static_cast<WPARAM>(code), 0);
        }
        return alarmed;
    };
    // a move that failed, or the worker stopped during it: false either way
    auto move = [&](int seg, int dir, int wait, std::int64_t pulses) {
        // The order counts: a stop is seen before the alarm check talks to the drive, and the
        // alarm check comes before the axis moves. The last test turns the TRUE that MoveSegment
        // gives on a stop into false.
        return !quit() && !alarm() && MoveSegment(seg, dir, wait, pulses, linear) && !quit();
    };
    // Asked between moves, so a cleared command lets the current move finish.
    auto stopped = [&] { return quit() || alarmed || Cleared(generation); };
    auto done = [&](bool ok) {
        // An alarm has already posted its own message with the code, and a result on top would
        // make the page handle the end of the run twice.
        if (!alarmed)
            Post(WM_PM_STEP_DONE, ok ? 1 : 0, 0);
    };
    auto failed = [&] {
        if (!quit())
            done(false);
    };
    // Backs off by the over-run and returns, so point 1 is reached in the direction of travel. At
    // the far end the axis runs past the last point and comes back, ready for a return pass. N
    // points need N - 1 steps: 11 points, 10 moves.
    auto forwardPass = [&] {
        if (!move(kSegStartOverRun, 0, A, -O) || !move(kSegStartOverRun, 1, A, O))
            return false;
        steps.BeginPass();
        for (int k = 1; k <= N - 1; ++k) {
            if (stopped())
                return false;
            const std::int64_t I = steps.Next();
            // a ladder steps on, back and on again before it stands at the next point
            if (!move(k, 1, B, I) || (command == kCmdLadder && (!move(k, 1, B, -I) || !move(k, 1, B, I))))
                return false;
        }
        return move(kSegEndOverRun, 1, A, O) && move(kSegEndOverRun, 0, A, -O);
    };

    switch (command) {
    case kCmdSingle:
    case kCmdLadder:
    case kCmdLoop: {
        if (!link->WriteReg16(0x3018, 0, 10) || !move(kSegToStart, 1, W + tS, S))
            return failed();
        const int passes = command == kCmdLoop ? p.loops : 1;
        for (int l = 0; l < passes; ++l) {
            // A run that was stopped, cleared or ended by an alarm finishes silently here; only a
            // real move failure posts a result.
            if (!forwardPass())
                return stopped() ? void() : failed();
            if (command != kCmdLoop)
                continue;
            steps.BeginPass();
            // Walks back from point N to point 1: with 11 points the segments are 11 down to 2,
            // each named by the point it leaves. Next() is negated because the steps are signed
            // for the forward way.
            for (int j = 0; j <= N - 2; ++j)
                if (stopped() || !move(N - j, 0, B, -steps.Next()))
                    return stopped() ? void() : failed();
        }
        return done(true);
    }
    case kCmdPrevious:
    case kCmdNext: {
        const int point = m_currentPoint.load();
        const bool next = command == kCmdNext;
        const std::int64_t I = steps.Next();
        const bool ok = move(point, next ? 1 : 0, tI, next ? I : -I);
        if (quit())
            return;
        // The point number changes only after a successful move and stays within 1 to N. It is
        // stored before the result is posted, so a page that reads it on that message gets the new
        // point.
        if (ok && next && point < N)
            m_currentPoint.store(point + 1);
        else if (ok && !next && point > 1)
            m_currentPoint.store(point - 1);
        return done(ok);
    }
    case kCmdBackToStart: {
        link->WriteReg16(0x3018, 0, 10);
        const bool ok = move(kSegToStart, 1, tS, S);
        if (quit())
            return;
        done(ok);
        m_currentPoint.store(1);
        return;
    }
    default:
        return;
    }
}

} // namespace kovalin
