/*
 * Runs register procedures on the drive over the Modbus link, built on one pattern. A worker
 * repeats a cycle function that reads the drive, posts messages through m_env.post and returns the
 * wait in ms until its next pass. Start checks the drive, writes its parameters and launches the
 * worker; the cycle posts an end code, and OnResult takes that code, stops the worker, shows the
 * text and enables the start again. The host monitor has only the cycle, without a start check or
 * an end code.
 */
#include "identify/kovalin/LinearIdentify.h"

#include "link/kovalin/InterfaceModbusRtu.h"
#include "motion/kovalin/ServoReady.h"
#include "params/kovalin/SysParam.h"
#include "platform/UserPrompt.h"
#include "platform/kovalin/LangText.h"

#include <cmath>

namespace kovalin {

namespace {

const QString kP0917 = QStringLiteral("P0917");
const QString kP0936 = QStringLiteral("P0936");
const QString kP1E00 = QStringLiteral("P1E00");
const QString kP1E02 = QStringLiteral("P1E02");
const QString kP1E05 = QStringLiteral("P1E05");
const QString kP0121 = QStringLiteral("P0121");

void ShowText(const MotionEnv& env, UINT id)
{
    platform::MessageBox(env.owner, MotionText(env, id));
}

} // namespace

int HallSectorAngle(int u, int v, int w)
{
    static constexpr int kAngles[8] = {0, 300, 180, 240, 60, 0, 120, 0};
    // Masking each input to its lowest bit keeps the index within 0 to 7 whatever the caller
    // passes. For example 1, 0, 0 gives index 4 and 60 degrees.
    return kAngles[((u & 1) << 2) | ((v & 1) << 1) | (w & 1)];
}

// ---- host monitor ----

CDDLAllMonitor::CDDLAllMonitor(MotionEnv env) : m_env(std::move(env)), m_worker(m_env.sleep) {}

CDDLAllMonitor::~CDDLAllMonitor()
{
    // The cycle lambda captures this, so the worker has to end before the members go.
    Stop();
}

void CDDLAllMonitor::Start()
{
    m_worker.Start([this] { return Cycle(); });
}

void CDDLAllMonitor::Stop()
{
    m_worker.Stop();
}

int CDDLAllMonitor::Cycle()
{
    double value = 0;
    // Quitting is asked again after the read because a stop may arrive while the read is under
    // way. The cast goes through long long since converting a negative double straight to an
    // unsigned type is undefined in C++; -12.7 becomes -12 first.
    if (ReadParamByCode(m_env.codes, kP0917, m_env.link, &value, 1) && !m_worker.Quitting() && m_env.post)
        m_env.post(WM_ELECTRIC_ANGLE, static_cast<WPARAM>(static_cast<long long>(std::trunc(value))), 0);
    // WM_FEEDBACK_PULSES has the same number, 1027, as CHallIdentify::WM_HALL_RESULT, so one
    // receiver cannot tell the two apart by number alone.
    if (ReadParamByCode(m_env.codes, kP0936, m_env.link, &value, 1) && !m_worker.Quitting() && m_env.post)
        m_env.post(WM_FEEDBACK_PULSES, static_cast<WPARAM>(static_cast<long long>(std::trunc(value))), 0);
    return kCycleMs;
}

void CDDLAllMonitor::RaiseEmergencyStop()
{
    m_env.link->WriteReg16(0x2002, 1, 10);
}

// ---- step 1: UVW phase sequence ----

CUVWIdentify::CUVWIdentify(MotionEnv env) : m_env(std::move(env)), m_worker(m_env.sleep) {}

CUVWIdentify::~CUVWIdentify()
{
    m_worker.Stop();
}

// When neither register can be read, adjusted stays false and text 35102 is shown. Bit 4 of 0x0115
// is the bit that Complete flips.
void CUVWIdentify::RefreshStatus()
{
    WriteAccessCode(m_env);
    UINT status = 0, setting = 0;
    bool adjusted = false;
    // The drive's own status when it gives one; else a sequence that was reversed counts.
    if (m_env.link->ReadReg16(0x0116, &status, 10))
        adjusted = status == 1;
    else if (m_env.link->ReadReg16(0x0115, &setting, 10))
        adjusted = (setting & 0x10) != 0;
    m_strStatus = MotionText(m_env, adjusted ? 35101 : 35102);
}

QString CUVWIdentify::StartFailedText() const
{
    return MotionText(m_env, 6277);
}

QString CUVWIdentify::TimedOutText() const
{
    return IdentifyEndText(m_env, 3);
}

BOOL CUVWIdentify::StartChecks()
{
    return CheckServoReady(m_env);
}

BOOL CUVWIdentify::WriteStartAccess()
{
    return WriteAccessCode(m_env);
}

BOOL CUVWIdentify::Start()
{
    m_worker.Stop();
    if (!StartChecks())
        return FALSE;
    // The chain stops at the first failure, so nothing further is written once the access code or
    // a parameter is refused. The 1 put into 0x3045 is the request that Complete looks at when the
    // run ends.
    if (!WriteStartAccess() || !WriteParamByCode(m_env.codes, kP1E02, m_env.link, 1) ||
        !m_env.link->WriteReg16(0x3045, 1, 10)) {
        platform::MessageBox(m_env.owner, StartFailedText());
        return FALSE;
    }
    // Cleared before the worker starts, because the cycle itself may set it.
    m_bTimedOut = false;
    m_bStartEnabled = false;
    m_worker.Start([this] { return WorkerCycle(); });
    return TRUE;
}

int CUVWIdentify::WorkerCycle()
{
    // Complete() answers negative when a stop cut it short: nothing is posted then.
    const auto post = [this](int code) { return code < 0 ? -1 : PostIdentifyEnd(m_worker, m_env, code); };
    if (const int alarm = CheckIdentifyAlarm(m_env, false))
        return post(alarm);
    // Starts at 1 so that a failed read counts as still running; only a 0 that was really read
    // leads to Complete.
    UINT state = 1;
    if (m_env.link->ReadReg16(0x1E02, &state, 10) && state == 0)
        return post(Complete());
    return kIdentifyCycleMs;
}

bool CUVWIdentify::KeepsSequence()
{
    CInterfaceModbusRtu* link = m_env.link;
    UINT word = 0;
    if (!link->ReadReg16(0x2028, &word, 10) || (word & 0x8000) == 0)
        return false;
    UINT motor = 0;
    // A failed read of the motor code counts as keeping the sequence, once bit 15 of 0x2028 is
    // known to be set.
    return !link->ReadReg16(0x0100, &motor, 10) || !CSysParam::NeedsPoleIdentify(&motor);
}

// Called from the worker cycle once P1E02 has dropped to 0, so its waits go through m_worker. A
// request still at 1 means nothing has to be reversed and is only cleared; otherwise the phase
// setting is flipped and the drive has to accept it before the restart is written.
int CUVWIdentify::Complete()
{
    CInterfaceModbusRtu* link = m_env.link;
    if (KeepsSequence())
        return 0;
    UINT request = 0;
    link->ReadReg16(0x3045, &request, 10);
    if (request == 1) {
        link->WriteReg16(0x3045, 0, 10); // the sequence is right as it is
        return 0;
    }
    WriteAccessCode(m_env);
    UINT setting = 0;
    // XOR changes bit 4 alone and keeps the rest of the word: 0x0003 becomes 0x0013, and a second
    // reversal would bring back 0x0003.
    if (!link->ReadReg16(0x0115, &setting, 10) || !link->WriteReg16(0x0115, setting ^ 0x10, 10))
        return 0;
    m_worker.Sleep(500);
    // The drive takes the new sequence within a bounded time, or the run counts as failed.
    switch (WaitParamsTaken(
        link, [this](int ms) { m_worker.Sleep(ms); }, [this] { return m_worker.Quitting(); })) {
    case -1:
        return -1;
    case 0:
        // Tells OnResult that this 3 comes from the wait, so that it shows TimedOutText, which a
        // derived class may replace.
        m_bTimedOut = true;
        return 3;
    default:
        break;
    }
    // Written only after the drive has taken the new setting; a restart before that could run with
    // the old sequence.
    link->WriteReg16(0x2004, 1, 10);
    return 0;
}

void CUVWIdentify::OnResult(int code)
{
    m_worker.Stop();
    platform::MessageBox(m_env.owner,
                         code == 3 && m_bTimedOut ? TimedOutText() : IdentifyEndText(m_env, code));
    // Read again here because Complete may have reversed the sequence during the run.
    RefreshStatus();
    m_bStartEnabled = true;
    WriteParamByCode(m_env.codes, kP1E02, m_env.link, 0);
}

void CUVWIdentify::Destroy()
{
    m_worker.Stop();
}

// ---- step 2: magnetic poles ----

CDDLIdentify::CDDLIdentify(MotionEnv env) : m_env(std::move(env)), m_worker(m_env.sleep) {}

CDDLIdentify::~CDDLIdentify()
{
    m_worker.Stop();
}

bool CDDLIdentify::LeavesOutUpperMethods()
{
    if (m_env.ddrMotor)
        return true;
    UINT state = 0, motor = 0;
    if (!m_env.link->ReadReg16(0x2028, &state, 10) || (state & 0x8000) == 0)
        return false;
    // A motor code that can't be read counts as needing no pole identification, so with bit 15 set
    // the methods 2 to 4 are then left out.
    return !(m_env.link->ReadReg16(0x0100, &motor, 10) && CSysParam::NeedsPoleIdentify(&motor));
}

// m_nMethod is an index into the filtered list and not the drive's value. If the record held 0, 1,
// 2 and 5 and 2 were left out, a drive value of 5 would give index 2. A value that is not in the
// list leaves -1.
void CDDLIdentify::Open()
{
    m_methods.clear();
    m_nMethod = -1;
    CDBPARAMETER record;
    if (LookupParam(m_env, kP1E00, record)) {
        for (const CSelectVal& choice : record.m_arrSelects) {
            if (choice.m_nValue >= 2 && choice.m_nValue <= 4 && LeavesOutUpperMethods())
                continue;
            m_methods.append(MethodChoice{choice.m_strText, choice.m_nValue});
        }
    }
    double current = 0;
    if (ReadParamByCode(m_env.codes, kP1E00, m_env.link, &current, 10))
        for (int i = 0; i < m_methods.size(); ++i)
            if (m_methods[i].value == static_cast<int>(current))
                m_nMethod = i;
}

BOOL CDDLIdentify::StartChecks()
{
    return CheckServoReady(m_env);
}

BOOL CDDLIdentify::WriteStartAccess()
{
    return WriteAccessCode(m_env);
}

BOOL CDDLIdentify::Start()
{
    m_worker.Stop();
    if (CurrentLoopTuning(m_env)) {
        ShowText(m_env, 35203);
        return FALSE;
    }
    if (!StartChecks())
        return FALSE;
    CInterfaceModbusRtu* link = m_env.link;
    // An index outside the list counts as fine and skips the write, so the drive keeps the method
    // it has.
    const bool methodOk = m_nMethod < 0 || m_nMethod >= m_methods.size() ||
                          WriteParamByCode(m_env.codes, kP1E00, link, m_methods[m_nMethod].value);
    // 0x200B is the start command and goes last, after the method and the access code are
    // accepted.
    if (!methodOk || !WriteStartAccess() || !link->WriteReg16(0x200B, 1, 10)) {
        platform::MessageBox(m_env.owner, CommandFailedText(m_env));
        return FALSE;
    }
    m_worker.Start([this] { return WorkerCycle(); });
    m_bStartEnabled = false;
    m_bAnimating = true;
    return TRUE;
}

int CDDLIdentify::WorkerCycle()
{
    return PollIdentifyProcedure(m_worker, m_env, 0x200B);
}

void CDDLIdentify::OnResult(int code)
{
    m_worker.Stop();
    platform::MessageBox(m_env.owner, IdentifyEndText(m_env, code));
    m_bStartEnabled = true;
    m_bAnimating = false;
}

void CDDLIdentify::Destroy()
{
    m_worker.Stop();
}

// ---- Hall sensors ----

CHallIdentify::CHallIdentify(MotionEnv env)
    : m_env(std::move(env)), m_monitor(m_env.sleep), m_worker(m_env.sleep)
{
}

CHallIdentify::~CHallIdentify()
{
    // Both workers run cycles that use this object and its m_env, so both are stopped here.
    m_worker.Stop();
    m_monitor.Stop();
}

void CHallIdentify::StartMonitor()
{
    // The flag is not cleared again, so showing the window repeatedly starts the monitor once per
    // object.
    if (m_bMonitorStarted)
        return;
    m_bMonitorStarted = true;
    m_monitor.Start([this] { return MonitorCycle(); });
}

int CHallIdentify::MonitorCycle()
{
    UINT word = 0;
    if (m_env.link->ReadReg16(0x2102, &word, 10) && !m_monitor.Quitting() && m_env.post)
        m_env.post(WM_HALL_STATE, word, 0);
    double angle = 0;
    if (ReadParamByCode(m_env.codes, kP0917, m_env.link, &angle, 10) && !m_monitor.Quitting() && m_env.post)
        m_env.post(WM_ELECTRIC_ANGLE, static_cast<WPARAM>(static_cast<long long>(std::trunc(angle))), 0);
    return kMonitorMs;
}

// Bit 14 is V in either direction. With only bit 13 set (0x2000) the result is U = 1, W = 0, and
// when reversed U = 0, W = 1.
void CHallIdentify::Signals(UINT word, int* u, int* v, int* w) const
{
    const int b13 = (word >> 13) & 1, b14 = (word >> 14) & 1, b15 = (word >> 15) & 1;
    *u = m_bReverse ? b15 : b13;
    *v = b14;
    *w = m_bReverse ? b13 : b15;
}

void CHallIdentify::OnHallState(UINT word)
{
    Signals(word, &m_nU, &m_nV, &m_nW);
    // OnElectricAngle writes the same pointer, so it shows whichever message came last: the sector
    // angle or the measured one.
    m_dPointer = HallSectorAngle(m_nU, m_nV, m_nW);
    // With three equal signals there is no sector; HallSectorAngle returns 0 then, which is also
    // the angle of 101, so only this flag tells them apart.
    m_bWarning = m_nU == m_nV && m_nV == m_nW;
}

void CHallIdentify::OnElectricAngle(WPARAM value)
{
    m_dPointer = static_cast<double>(static_cast<uint32_t>(value));
}

BOOL CHallIdentify::Start()
{
    CInterfaceModbusRtu* link = m_env.link;
    if (!CheckServoReady(m_env.owner, link))
        return FALSE;
    // The checks come before the writes, so a refusal leaves the drive's method as it was.
    double option = 0;
    if (!WriteAccessCode(m_env) || !ReadParamByCode(m_env.codes, kP0121, link, &option, 10)) {
        ShowText(m_env, 6277);
        return FALSE;
    }
    // Bit 3 of P0121 has to be set: 8 or 12 passes, 7 is refused with text 35205.
    if ((static_cast<long long>(option) & 0x8) == 0) {
        ShowText(m_env, 35205);
        return FALSE;
    }
    UINT word = 0;
    if (link->ReadReg16(0x2102, &word, 10)) {
        int u = 0, v = 0, w = 0;
        Signals(word, &u, &v, &w);
        // Uses the same test as the warning in OnHallState, so a pattern without a sector refuses
        // the start.
        if (u == v && v == w) {
            ShowText(m_env, 35204);
            return FALSE;
        }
    }
    // P1E05 is also what WorkerCycle polls: the run counts as over when it reads 0.
    if (!WriteParamByCode(m_env.codes, kP1E05, link, 1) || !WriteParamByCode(m_env.codes, kP1E00, link, 1)) {
        ShowText(m_env, 6277);
        return FALSE;
    }
    if (!link->WriteReg16(0x200B, 1, 10))
        return FALSE;
    m_worker.Stop();
    m_worker.Start([this] { return WorkerCycle(); });
    m_bStartEnabled = false;
    return TRUE;
}

int CHallIdentify::WorkerCycle()
{
    // The end code goes out as WM_HALL_RESULT instead of the message PostIdentifyEnd uses by
    // default.
    const auto post = [this](int code) { return PostIdentifyEnd(m_worker, m_env, code, WM_HALL_RESULT); };
    if (const int alarm = CheckIdentifyAlarm(m_env, true))
        return post(alarm);
    double state = 1;
    // A failed read is not an end: the cycle tries again after the usual wait.
    if (!ReadParamByCode(m_env.codes, kP1E05, m_env.link, &state, 10))
        return kIdentifyCycleMs;
    if (state != 0)
        return 500;
    // Reached only when P1E05 has read 0. The method goes to 2 before 0x2004 is written, and only
    // then is the end posted.
    m_env.link->WriteReg16(0x1E00, 2, 10);
    m_env.link->WriteReg16(0x2004, 1, 10);
    return post(0);
}

void CHallIdentify::OnResult(int code)
{
    m_worker.Stop();
    ShowText(m_env, IdentifyEndTextId(code));
    m_bStartEnabled = true;
    WriteParamByCode(m_env.codes, kP1E05, m_env.link, 0);
}

void CHallIdentify::Destroy()
{
    m_worker.Stop();
    // Takes back the P1E05 request, so closing the window in the middle of a run doesn't leave it
    // set in the drive.
    WriteParamByCode(m_env.codes, kP1E05, m_env.link, 0);
}

} // namespace kovalin
