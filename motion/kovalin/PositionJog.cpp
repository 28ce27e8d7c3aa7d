/*
 * Runs a servo drive's jog and positioning by register writes and holds the values and enable
 * flags that a page shows. OnInitDialog reads scale and limits first, since the checks and
 * conversions need them; Enable then sends the jog settings and starts the monitor, after which
 * limits can be applied and runs started. MonitorCycle only reads the drive and posts messages;
 * OnJogPosition, OnJogRunDone and OnJogAlarm turn these into state. Disable, an alarm and
 * OnDestroy all go through DisableServo.
 */
#include "motion/kovalin/PositionJog.h"

#include "link/kovalin/InterfaceModbusRtu.h"
#include "motion/kovalin/ServoReady.h"
#include "params/kovalin/DBParameter.h"
#include "params/kovalin/ParamByCode.h"
#include "platform/Log.h"
#include "platform/UserPrompt.h"
#include "platform/kovalin/LangText.h"

#include <chrono>
#include <cmath>
#include <thread>

namespace kovalin {

namespace {
constexpr std::int64_t kMaxDistance = 1073741824; // 2^30
} // namespace

void CPositionJog::Say(UINT id, const QStringList& args) const
{
    const QString text = MotionText(m_env, id);
    platform::MessageBox(m_env.owner, args.isEmpty() ? text : FormatText(text, args));
}

// The monitor takes sleep from m_env, as env has been moved from by then; this needs m_env to be
// declared ahead of m_monitor.
CPositionJog::CPositionJog(MotionEnv env) : m_env(std::move(env)), m_monitor(m_env.sleep)
{
    m_run.m_bLinearMotor = m_env.linearMotor;
    for (int id : {IDC_ENABLE, IDC_STOP, IDC_JOG_FWD, IDC_JOG_REV, IDC_START_POS, IDC_START_NEG,
                   IDC_APPLY_POS, IDC_APPLY_NEG, IDC_JOG_SPEED, IDC_JOG_ACC, IDC_FILTER, IDC_DIST_USER,
                   IDC_DIST_ENC, IDC_RUN_SPEED, IDC_RUN_ACC, IDC_WAIT, IDC_MODE})
        m_ctrl[id] = true;
}

CPositionJog::~CPositionJog()
{
    // The monitor's function captures this, so it has to stop before the members go.
    m_monitor.Stop();
}

// An id without an entry counts as enabled.
bool CPositionJog::IsCtrlEnabled(int id) const
{
    auto it = m_ctrl.find(id);
    return it == m_ctrl.end() || it->second;
}

// The two groups are opposites: commands work while the servo is enabled, whereas speed,
// acceleration time and filter are locked, because only Enable sends them to the drive.
void CPositionJog::EnableJogControls(bool e)
{
    for (int id :
         {IDC_STOP, IDC_JOG_REV, IDC_JOG_FWD, IDC_START_POS, IDC_START_NEG, IDC_APPLY_POS, IDC_APPLY_NEG})
        m_ctrl[id] = e;
    for (int id : {IDC_JOG_SPEED, IDC_JOG_ACC, IDC_FILTER})
        m_ctrl[id] = !e;
}

// Locks the entries during a run and shows the lamps for that time. The start buttons are not in
// the list, so callers set them separately. Some ids are shared with EnableJogControls; for those
// the later call wins.
void CPositionJog::EnableRunControls(bool e)
{
    for (int id : {IDC_DIST_ENC, IDC_DIST_USER, IDC_RUN_SPEED, IDC_RUN_ACC, IDC_WAIT, IDC_JOG_FWD,
                   IDC_JOG_REV, IDC_APPLY_POS, IDC_APPLY_NEG, IDC_MODE})
        m_ctrl[id] = e;
    m_bLampsShown = !e;
}

void CPositionJog::ReadScale()
{
    CInterfaceModbusRtu* link = m_env.link;
    if (m_env.linearMotor) {
        bool fromResolution = false;
        bool ok = false;
        const UINT code = m_env.accessCode.trimmed().toUInt(&ok, 0);
        if (!ok || m_env.accessCode.trimmed().isEmpty()) {
            platform::LogWarning(QStringLiteral("position jog: no factory access code configured; "
                                                "the scale comes from P0030"));
        } else {
            // Written before 0x0031 is read. If that read fails or gives 0, which could not be
            // divided by, the scale comes from P0030 instead: a reading of 1000 and a P0030 of 1
            // both give 0.001.
            link->WriteReg16(0x0500, code & 0xFFFF, 10);
            UINT v = 0;
            if (link->ReadReg16(0x0031, &v, 10) && v != 0) {
                m_run.m_dScale = 1.0 / v;
                fromResolution = true;
            }
        }
        double p0030 = 0;
        if (!fromResolution && ReadParamByCode(m_env.codes, QStringLiteral("P0030"), link, &p0030, 10))
            m_run.m_dScale = p0030 / 1000.0;
        m_run.m_nFactor1 = 1;
        m_run.m_nFactor2 = 1;
        return;
    }
    ReadRotaryScale();
    m_run.m_nFactor1 = 1000000;
    m_run.m_nFactor2 = static_cast<int>(std::trunc(m_run.m_dScale));
}

// The scale and the position register are chosen together, since positions are converted with that
// scale: source 0 pairs 0x0105 with 0x0924, another source 0x2203 with 0x2212. What cannot be read
// keeps its former value. Linear motors do not come here, so their position register stays at its
// initial value.
void CPositionJog::ReadRotaryScale()
{
    CInterfaceModbusRtu* link = m_env.link;
    UINT source = 0;
    if (link->ReadReg16(0x2200, &source, 10)) {
        UINT scale = 0;
        if (source == 0) {
            if (link->ReadReg32(0x0105, &scale, m_env.lowWordFirst, 10))
                m_run.m_dScale = static_cast<double>(scale);
            m_nPosReg = 0x0924;
        } else {
            if (link->ReadReg32(0x2203, &scale, m_env.lowWordFirst, 10))
                m_run.m_dScale = static_cast<double>(scale);
            m_nPosReg = 0x2212;
        }
    }
}

// The order matters: the default distance needs the scale, the run speed needs the speed limit,
// and both acceleration limits need the speeds.
void CPositionJog::OnInitDialog()
{
    m_bLampsShown = false;
    m_run.m_nMode = 1;
    EnableJogControls(false);
    ReadScale();
    if (m_env.ddrMotor && !m_env.linearMotor)
        m_nJogSpeed = 20;
    UINT limit = 0;
    // If the drive does not answer, 1000 serves as the speed limit.
    m_nSpeedLimit = m_env.link->ReadReg16(0x0011, &limit, 10) ? static_cast<int>(limit) : 1000;
    std::int64_t defaultDistance = 0;
    if (m_env.linearMotor) {
        m_strSpeedRange = QStringLiteral("mm/s [1, %1]").arg(m_nSpeedLimit);
        m_strSpeedUnit = QStringLiteral("mm/s");
        m_strUserUnitRadio = MotionText(m_env, 6297);
        double p0029 = 0;
        // The parameter divided by the scale gives encoder units: 20 at a scale of 0.001 makes
        // 20000. With a scale of 0 the distance stays 0.
        if (ReadParamByCode(m_env.codes, QStringLiteral("P0029"), m_env.link, &p0029, 10) &&
            m_run.m_dScale != 0)
            defaultDistance = static_cast<std::int64_t>(std::trunc(p0029 / m_run.m_dScale));
    } else {
        m_strSpeedRange = QStringLiteral("rpm [1, %1]").arg(m_nSpeedLimit);
        m_strSpeedUnit = QStringLiteral("rpm");
        m_strUserUnitRadio = MotionText(m_env, 6298);
        defaultDistance = static_cast<std::int64_t>(std::trunc(m_run.m_dScale));
    }
    double filter = 0;
    if (ReadParamByCode(m_env.codes, QStringLiteral("P0701"), m_env.link, &filter, 10))
        m_dFilter = filter;
    m_run.m_nRunSpeed = m_nSpeedLimit / 2;
    m_run.m_strEncDistance = QString::number(defaultDistance);
    // State 0 says that the encoder text is the valid one, so the switch below derives the user
    // text from it.
    m_nUnitState = 0;
    OnUnitSwitch(true);
    UpdateRunAccLimit();
    UpdateJogAccLimit();
}

QString CPositionJog::Shown(std::int64_t encoder) const
{
    return m_run.m_bUserUnits ? m_run.EncoderToUserText(static_cast<double>(encoder))
                              : QString::number(encoder);
}

// The distance is converted only when the unit really changes, so choosing the same unit again
// does not overwrite a typed text. The limits are rebuilt from their stored encoder texts each
// time, so switching back and forth adds no rounding error.
void CPositionJog::OnUnitSwitch(bool userUnits)
{
    m_run.m_bUserUnits = userUnits;
    if (userUnits) {
        m_strUnitLabel = m_env.linearMotor ? QStringLiteral("mm") : QStringLiteral("rev");
        if (!m_strPosLimitEnc.isEmpty())
            m_strPosLimitShown = m_run.EncoderToUserText(m_strPosLimitEnc.toDouble());
        if (!m_strNegLimitEnc.isEmpty())
            m_strNegLimitShown = m_run.EncoderToUserText(m_strNegLimitEnc.toDouble());
        if (m_nUnitState == 0)
            m_run.m_strUserDistance = m_run.EncoderToUserText(m_run.m_strEncDistance.trimmed().toDouble());
    } else {
        m_strUnitLabel = MotionText(m_env, 6308);
        if (!m_strPosLimitEnc.isEmpty())
            m_strPosLimitShown = m_strPosLimitEnc;
        if (!m_strNegLimitEnc.isEmpty())
            m_strNegLimitShown = m_strNegLimitEnc;
        if (m_nUnitState == 1)
            m_run.m_strEncDistance = m_run.UserToEncoderText(m_run.m_strUserDistance.trimmed().toDouble());
    }
    m_nUnitState = userUnits ? 1 : 0;
}

// Falls back to 5000 when the parameter is unknown or the register holding its bound cannot be
// read.
int CPositionJog::RampMax(const char* code)
{
    CDBPARAMETER record;
    if (!LookupParam(m_env, QString::fromLatin1(code), record))
        return 5000;
    if (record.m_nUpperLmtFlag == 1) {
        // the upper bound is the value of another register: ask the drive
        UINT v = 0;
        if (!m_env.link->ReadReg16(static_cast<UINT>(record.m_nMaxRef), &v, 10))
            return 5000;
        return static_cast<int>(v);
    }
    return static_cast<int>(record.m_nMax);
}

// The limit grows with the speed and is capped at m: with m = 5000, speed 200 allows 1000 ms and
// speed 2000 allows 5000. This keeps the ramp computed in WriteJogSettings within m, as 1000 *
// 1000 / 200 is 5000 again. It must run again after a change of the jog speed. A time above the
// limit is lowered, but never raised back.
void CPositionJog::UpdateJogAccLimit()
{
    const int m = RampMax("P3010");
    m_nJogAccLimit = static_cast<int>(std::min<long long>(static_cast<long long>(m_nJogSpeed) * m / 1000, m));
    m_strJogAccRange = QStringLiteral("ms[0, %1]").arg(m_nJogAccLimit);
    if (m_nJogAcc > m_nJogAccLimit)
        m_nJogAcc = m_nJogAccLimit;
}

// Same rule as for the jog, with P3031 and the run speed: m = 5000 and speed 500 give 2500 ms.
void CPositionJog::UpdateRunAccLimit()
{
    const int m = RampMax("P3031");
    m_nRunAccLimit = static_cast<int>(std::min<long long>(m_run.m_nRunSpeed * m / 1000, m));
    m_strRunAccRange = QStringLiteral("[0, %1]").arg(m_nRunAccLimit);
    if (m_run.m_nRunAcc > m_nRunAccLimit)
        m_run.m_nRunAcc = m_nRunAccLimit;
}

BOOL CPositionJog::ValidateJogParams()
{
    // The lower bound also protects WriteJogSettings, which divides by the jog speed.
    if (m_nJogSpeed < 1 || m_nJogSpeed > m_nSpeedLimit) {
        Say(6303, {QString::number(m_nSpeedLimit)});
        return FALSE;
    }
    if (m_nJogAcc < 1 || m_nJogAcc > m_nJogAccLimit) {
        Say(6304, {QString::number(m_nJogAccLimit)});
        return FALSE;
    }
    return TRUE;
}

// Stops at the first value out of range, so one message appears at a time. The acceleration is
// compared with the limit last computed, so UpdateRunAccLimit has to follow each change of the run
// speed. Unlike the jog, a run accepts 0 ms.
BOOL CPositionJog::ValidateRunParams()
{
    const std::int64_t d = m_run.GetRunDistance();
    if (d < 0 || d > kMaxDistance) {
        Say(6299);
        return FALSE;
    }
    if (m_run.m_nRunSpeed < 1 || m_run.m_nRunSpeed > m_nSpeedLimit) {
        Say(6300, {QString::number(m_nSpeedLimit)});
        return FALSE;
    }
    if (m_run.m_nRunAcc < 0 || m_run.m_nRunAcc > m_nRunAccLimit) {
        Say(6301, {QString::number(m_nRunAccLimit)});
        return FALSE;
    }
    if (m_run.m_nWait < 0 || m_run.m_nWait > 10000) {
        Say(6302);
        return FALSE;
    }
    return TRUE;
}

// The texts are passed along with the numbers because ClearLimitTexts empties only the texts;
// after a new enable the numbers still hold the old limits.
BOOL CPositionJog::CheckLimitPositions()
{
    return CheckLimitPair(m_env, m_strPosLimitShown, m_strNegLimitShown, m_nPosLimit, m_nNegLimit);
}

void CPositionJog::OnEnableButton()
{
    if (m_bEnabled)
        Disable();
    else
        Enable();
}

// All checks come before the first write to the drive. The servo flag, the monitor and the
// controls change only after the last write has succeeded.
BOOL CPositionJog::Enable()
{
    if (!ValidateJogParams())
        return FALSE;
    if (m_run.m_dScale == 0) {
        // the conversions would divide by it
        Say(6277);
        return FALSE;
    }
    if (!RunMotionPrechecks(m_env))
        return FALSE;
    CInterfaceModbusRtu* link = m_env.link;
    UINT pos = 0;
    // Handled directly, not posted, so that the current position is known before the limit and
    // start buttons open. A failed read does not stop the enabling.
    if (link->ReadReg32(m_nPosReg, &pos, m_env.lowWordFirst, 1))
        OnJogPosition(pos);
    // The chain ends at the first write that fails, so the later registers, and 0x3008 after the
    // pause, are then not written.
    bool ok = WriteJogSettings() && link->WriteReg16(0x300B, 0, 10) && link->WriteReg16(0x300C, 0, 10) &&
              link->WriteReg16(0x301D, 1, 10) && link->WriteReg16(0x3001, 1, 10) &&
              link->WriteReg16(0x3000, 60, 10);
    if (ok) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ok = link->WriteReg16(0x3008, 1, 10);
    }
    if (!ok) {
        Say(6277);
        return FALSE;
    }
    // Limits belong to one enabled period and must be applied again after each enable.
    ClearLimitTexts();
    m_bEnabled = true;
    m_monitor.Start([this] { return MonitorCycle(); });
    EnableRunControls(true);
    JogServoOn(m_env).store(TRUE);
    EnableJogControls(true);
    return TRUE;
}

BOOL CPositionJog::WriteJogSettings()
{
    CInterfaceModbusRtu* link = m_env.link;
    // Converts the time for reaching the jog speed into the time for 1000 speed units: 100 ms at
    // speed 200 gives 500. The speed must not be 0, which ValidateJogParams ensures beforehand.
    const UINT ramp = static_cast<UINT>(std::trunc(m_nJogAcc * 1000.0 / m_nJogSpeed));
    return WriteParamByCode(m_env.codes, QStringLiteral("P0701"), link, m_dFilter) &&
           link->WriteReg16(0x3009, m_nJogSpeed, 10) && link->WriteReg16(0x300A, ramp, 10);
}

void CPositionJog::ClearLimitTexts()
{
    m_strPosLimitEnc.clear();
    m_strNegLimitEnc.clear();
    m_strPosLimitShown.clear();
    m_strNegLimitShown.clear();
}

void CPositionJog::DisableServo()
{
    m_bEnabled = false;
    // Stopped before the writes, because MonitorCycle writes 60 to 0x3000 and would overwrite the
    // 40 set below.
    m_monitor.Stop();
    m_env.link->WriteReg16(0x301D, 1, 10);
    m_env.link->WriteReg16(0x3008, 0, 10);
    m_env.link->WriteReg16(0x3000, 40, 10);
}

void CPositionJog::Disable()
{
    DisableServo();
    ClearLimitTexts();
    JogServoOn(m_env).store(FALSE);
    EnableJogControls(false);
}

bool CPositionJog::MonitorCycle()
{
    // Checked first: on an alarm the cycle returns false without touching the position, and
    // OnJogAlarm does the shutdown.
    if (const int alarm = CheckMotionAlarm(m_env)) {
        m_env.post(WM_JOG_ALARM, static_cast<WPARAM>(alarm), 0);
        return false;
    }
    CInterfaceModbusRtu* link = m_env.link;
    link->WriteReg16(0x3000, 60, 10);
    UINT pos = 0;
    // Posted as an unsigned value; OnJogPosition restores the sign. After a failed read nothing is
    // posted and the last position stands.
    if (link->ReadReg32(m_nPosReg, &pos, m_env.lowWordFirst, 1))
        m_env.post(WM_JOG_POSITION, pos, 0);
    // Polled only while OnStart has armed the watch, which it does for mode 0.
    if (m_nRunDoneWatch.load()) {
        UINT done = 0;
        if (link->ReadReg16(0x3041, &done, 1))
            m_env.post(WM_JOG_RUN_DONE, done, 0);
    }
    return true;
}

void CPositionJog::OnJogCommand(int id, WORD notification)
{
    // A negative result means no new direction, so the last one is kept.
    const int dir = m_run.OnJogCommand(m_env.link, id, notification);
    if (dir >= 0)
        m_nJogDir = dir;
}

// Takes the current position as the limit. The drive is written first, so after a failure the
// stored limit and its texts stay unchanged. The register gets the low 32 bits in two's
// complement: -5 goes out as 4294967291, and the cast below turns it back into "-5".
void CPositionJog::OnApplyLimit(bool positive)
{
    const std::int64_t cur = m_nCurPos.load();
    if (!m_env.link->WriteReg32(positive ? 0x300E : 0x3010, static_cast<UINT>(cur & 0xFFFFFFFF),
                                m_env.lowWordFirst, 1)) {
        platform::MessageBox(m_env.owner, CommandFailedText(m_env));
        return;
    }
    const QString enc = QString::number(static_cast<std::int32_t>(cur & 0xFFFFFFFF));
    if (positive) {
        m_nPosLimit = cur;
        m_strPosLimitEnc = enc;
        m_strPosLimitShown = m_run.m_bUserUnits ? m_run.EncoderToUserText(static_cast<double>(cur)) : enc;
    } else {
        m_nNegLimit = cur;
        m_strNegLimitEnc = enc;
        m_strNegLimitShown = m_run.m_bUserUnits ? m_run.EncoderToUserText(static_cast<double>(cur)) : enc;
    }
}

BOOL CPositionJog::OnStart(bool positive)
{
    // Cleared before anything else, so a late done message from the previous run cannot unlock the
    // controls during this one.
    m_nRunDoneWatch.store(0);
    // A negative start reports limit problems before bad run values, a positive one after them;
    // both need both checks to pass.
    if (!positive && !CheckLimitPositions())
        return FALSE;
    if (!ValidateRunParams() || !CheckLimitPositions())
        return FALSE;
    const std::int64_t d = m_run.GetRunDistance();
    const std::int64_t cur = m_nCurPos.load();
    // Only the limit in the direction of travel counts, and reaching it exactly is allowed: from
    // 900 a run of 200 against a limit of 1000 ends at 1100 and asks. A yes lets the run go ahead.
    const bool beyond = positive ? cur + d > m_nPosLimit : cur - d < m_nNegLimit;
    if (beyond && platform::MessageBox(m_env.owner, MotionText(m_env, 6305), QString(),
                                       MB_YESNO | MB_ICONQUESTION) != IDYES)
        return FALSE;
    // The lamps and the track use the limits as they were at the start; applying a limit later
    // does not move them.
    m_nTrackMin = static_cast<std::int32_t>(m_nNegLimit & 0xFFFFFFFF);
    m_nTrackMax = static_cast<std::int32_t>(m_nPosLimit & 0xFFFFFFFF);
    CInterfaceModbusRtu* link = m_env.link;
    // 0x3017 is set to 0 first and gets the direction, 1 or 2, last, when the run values are in
    // the drive. If an earlier write fails the direction is not sent.
    const bool ok = link->WriteReg16(0x301D, 0, 10) && link->WriteReg16(0x3017, 0, 10) &&
                    m_run.DownloadRunParams(link, m_env.lowWordFirst) && link->WriteReg16(0x300C, 1, 10) &&
                    link->WriteReg16(0x300D, 1, 10) && link->WriteReg16(0x3016, m_run.m_nMode, 10) &&
                    link->WriteReg16(0x3017, positive ? 1 : 2, 10);
    m_ctrl[IDC_START_POS] = false;
    m_ctrl[IDC_START_NEG] = false;
    EnableRunControls(false);
    if (!ok) {
        // nothing runs: say so and offer the start again
        OnStartFailed();
        platform::MessageBox(m_env.owner, CommandFailedText(m_env));
        m_ctrl[IDC_START_POS] = true;
        m_ctrl[IDC_START_NEG] = true;
        EnableRunControls(true);
        return FALSE;
    }
    // In other modes the watch stays off, and the controls are unlocked by OnStop.
    if (m_run.m_nMode == 0)
        m_nRunDoneWatch.store(1);
    return TRUE;
}

// Ends the run only: the servo stays enabled and the monitor goes on. With the watch cleared, a
// done message still under way is ignored.
void CPositionJog::OnStop()
{
    m_env.link->WriteReg16(0x3017, 0, 10);
    m_nRunDoneWatch.store(0);
    m_ctrl[IDC_START_POS] = true;
    m_ctrl[IDC_START_NEG] = true;
    EnableRunControls(true);
}

// Needs valid run values but no enabled servo and no limits.
BOOL CPositionJog::OnCurveCheck(CSingleWaveChart* chart)
{
    if (!ValidateRunParams())
        return FALSE;
    return m_run.DrawRunProfile(chart);
}

void CPositionJog::OnJogPosition(WPARAM value)
{
    // The cast to 32 bits signed brings negative positions back: 4294967295 becomes -1.
    const std::int64_t pos = static_cast<std::int32_t>(static_cast<UINT>(value));
    m_nCurPos.store(pos);
    m_nLeftLamp = pos > m_nTrackMax ? kIconOutside : kIconInside;
    m_nRightLamp = pos < m_nTrackMin ? kIconOutside : kIconInside;
    // Mirrors the position within the track: with bounds 0 and 1000, position 200 is drawn at 800.
    // The 64-bit sum keeps large bounds from overflowing.
    m_nTrackPos = static_cast<int>(static_cast<std::int64_t>(m_nTrackMax) + m_nTrackMin - pos);
    m_strCurPosEnc = QString::number(pos);
    m_strCurPosShown = Shown(pos);
}

void CPositionJog::OnJogRunDone(WPARAM value)
{
    // A value of 0 means not finished yet. The watch is tested again here because the message may
    // arrive after OnStop has cleared it.
    if (value != 0 && m_nRunDoneWatch.load()) {
        m_ctrl[IDC_START_POS] = true;
        m_ctrl[IDC_START_NEG] = true;
        m_ctrl[IDC_MODE] = true;
        EnableRunControls(true);
        m_nRunDoneWatch.store(0);
    }
}

// Takes the same steps as Disable after showing the alarm, except that the limit texts stay.
void CPositionJog::OnJogAlarm(int code)
{
    ShowMotionAlarm(m_env, code);
    DisableServo();
    JogServoOn(m_env).store(FALSE);
    EnableJogControls(false);
}

void CPositionJog::OnDestroy()
{
    JogServoOn(m_env).store(FALSE);
    // The monitor has to end before the writes, since its cycle would put 60 back into 0x3000.
    m_monitor.Stop();
    m_env.link->WriteReg16(0x3000, 0, 10);
    m_env.link->WriteReg16(0x3008, 0, 10);
    m_env.link->WriteReg16(0x301D, 0, 10);
    DisableServo();
}

} // namespace kovalin
