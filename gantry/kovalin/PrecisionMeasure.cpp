/*
 * Drives a precision measurement over the link's registers and keeps the state that the page
 * displays. The status worker reads the homed flag and position, the mode worker steps the homing
 * states and writes the mode word, and the sequencer carries out the run commands. The workers
 * report by posted messages, whose handlers update the fields and controls. Enable checks and
 * writes everything before it starts the mode worker and the sequencer; switching off stops both
 * before the drive gets its closing writes. The button handlers and the mode worker share the
 * atomic m_nModeState.
 */
#include "gantry/kovalin/PrecisionMeasure.h"

#include "link/kovalin/InterfaceModbusRtu.h"
#include "motion/kovalin/ServoReady.h"
#include "params/ParamScaling.h"
#include "params/kovalin/ParamByCode.h"
#include "platform/UserPrompt.h"
#include "platform/kovalin/LangText.h"

#include <chrono>
#include <cmath>
#include <thread>

namespace kovalin {

namespace {
// The cycle functions return these as the wait before their next pass.
constexpr int kStatusCycleMs = 500;
constexpr int kModeCycleMs = 50;

const int kTransmission[] = {CPrecisionMeasure::IDC_GEAR_N, CPrecisionMeasure::IDC_GEAR_M,
                             CPrecisionMeasure::IDC_PITCH, CPrecisionMeasure::IDC_LEAD,
                             CPrecisionMeasure::IDC_WRITE};
// ShowOperation shows exactly one of these two groups, chosen by m_bAuto.
const int kAutoCtrls[] = {CPrecisionMeasure::IDC_SINGLE,  CPrecisionMeasure::IDC_LOOP,
                          CPrecisionMeasure::IDC_LOOPS,   CPrecisionMeasure::IDC_AUTO_GROUP,
                          CPrecisionMeasure::IDC_TIMES,   CPrecisionMeasure::IDC_RUN,
                          CPrecisionMeasure::IDC_RUN_MODE};
const int kManualCtrls[] = {CPrecisionMeasure::IDC_MANUAL_GROUP, CPrecisionMeasure::IDC_PREVIOUS,
                            CPrecisionMeasure::IDC_NEXT, CPrecisionMeasure::IDC_BACK};
} // namespace

// Members initialise in declaration order, which matters here: m_plan reads the edition before
// m_edition moves it away, and m_env is filled before the workers take its sleep function.
CPrecisionMeasure::CPrecisionMeasure(MeasureAxis axis, MotionEnv env, MeasureEdition edition)
    : m_plan(edition.plan ? *edition.plan : DefaultMeasurePlan(axis)), m_axis(axis), m_env(std::move(env)),
      m_edition(std::move(edition)), m_status(m_env.sleep), m_mode(m_env.sleep), m_seq(m_env)
{
    m_seq.SetAlarmChecks(m_edition.runAlarmChecks);
}

CPrecisionMeasure::~CPrecisionMeasure()
{
    // The worker callbacks hold `this`, so the workers must have stopped before the members go.
    m_status.Stop();
    m_mode.Stop();
    m_seq.Stop();
}

QString CPrecisionMeasure::Text(UINT id) const
{
    // A ball screw's texts follow the string table's language; the other axes use simplified
    // Chinese, with three texts worded here.
    if (IsBallScrew())
        return LoadResString(id);
    switch (id) {
    case 38509:
        return QString::fromUtf8("测量完成！");
    case 38510:
        return QString::fromUtf8("回零完成");
    case 38511:
        return QString::fromUtf8("回零失败");
    default:
        return LoadResString(id, LANG_CHINESE_SIMPLIFIED);
    }
}

void CPrecisionMeasure::Say(UINT id) const
{
    SayText(Text(id));
}

void CPrecisionMeasure::SayText(const QString& text) const
{
    platform::MessageBox(m_env.owner, text);
}

QString CPrecisionMeasure::RangeText() const
{
    return Text(38506);
}

// Built anew from the current fields at each call, so an edited lead counts from the next command
// on.
MeasureScale CPrecisionMeasure::Scale() const
{
    switch (m_axis) {
    case MeasureAxis::Rotary:
        return MeasureScale::Rotary(m_dResolution);
    case MeasureAxis::Linear:
        return MeasureScale::Linear(m_dMmPerPulse);
    case MeasureAxis::BallScrew:
    default:
        return MeasureScale::Revolution(m_dResolution, m_dLead);
    }
}

double CPrecisionMeasure::PerRev() const
{
    return m_axis == MeasureAxis::Rotary ? 360.0 : m_dLead;
}

void CPrecisionMeasure::SetRunModeCtrl()
{
    if (IsLinear())
        SetCtrl({IDC_RUN_MODE}, m_bSingle);
}

bool CPrecisionMeasure::IsCtrlEnabled(int id) const
{
    // A control that was never set counts as enabled; IsCtrlShown treats unknown ids as shown in
    // the same way.
    auto it = m_ctrl.find(id);
    return it == m_ctrl.end() || it->second;
}

bool CPrecisionMeasure::IsCtrlShown(int id) const
{
    auto it = m_shown.find(id);
    return it == m_shown.end() || it->second;
}

void CPrecisionMeasure::SetCtrl(std::initializer_list<int> ids, bool enabled)
{
    for (int id : ids)
        m_ctrl[id] = enabled;
}

void CPrecisionMeasure::ShowOperation()
{
    for (int id : kAutoCtrls)
        m_shown[id] = m_bAuto;
    for (int id : kManualCtrls)
        m_shown[id] = !m_bAuto;
}

void CPrecisionMeasure::EnableRunControls()
{
    SetCtrl({IDC_RUN}, m_bEnabled && m_bAuto);
    SetCtrl({IDC_PREVIOUS, IDC_NEXT, IDC_BACK}, m_bEnabled && !m_bAuto);
}

void CPrecisionMeasure::EnablePlanFields(bool enabled)
{
    SetCtrl({IDC_SPEED, IDC_ACC, IDC_DWELL, IDC_START, IDC_END, IDC_INTERVAL, IDC_OVERRUN}, enabled);
}

// IDC_RUN is left out because the same button stops the run. Unlocking does not simply enable
// everything: the loop count needs back-and-forth running, homing and the jogs need the servo on,
// and the jogs also need homing to be idle.
void CPrecisionMeasure::LockForRun(bool locked)
{
    SetCtrl({IDC_MANUAL, IDC_AUTO, IDC_LOOP, IDC_SINGLE}, !locked);
    SetCtrl({IDC_LOOPS}, !locked && !m_bSingle);
    if (IsLinear())
        SetCtrl({IDC_RUN_MODE}, !locked && m_bSingle);
    SetCtrl({IDC_BACK}, !locked && m_bEnabled && !m_bAuto);
    SetCtrl({IDC_HOMING}, !locked && m_bEnabled);
    SetCtrl({IDC_JOG_FWD, IDC_JOG_REV}, !locked && m_bEnabled && !m_bHoming);
    EnablePlanFields(!locked);
}

void CPrecisionMeasure::OnInitDialog(const QString& settingsFile)
{
    m_strSettingsFile = settingsFile;
    // 1: automatic, back and forth
    m_bAuto = true;
    ShowOperation();
    m_bSingle = false;
    SetCtrl({IDC_LOOPS}, !m_bSingle);
    SetCtrl({IDC_BACK}, false);
    m_nHomingText = 38502;
    // 2: pictures
    m_nPicture = m_edition.picture                            ? m_edition.picture
                 : GetUILanguage() == LANG_CHINESE_SIMPLIFIED ? 6174
                                                              : 7000;
    // 3-5: access, scaling, lead
    CInterfaceModbusRtu* link = m_env.link;
    WriteAccessCode(m_env);
    if (IsLinear()) {
        // mm per pulse: 1 / 0x0031, else P0030 / 1000
        UINT perMm = 0;
        double p0030 = 0;
        // With 1000 in 0x0031 a pulse is 0.001 mm; a P0030 of 5 gives 0.005 mm. If nothing could
        // be read the scale stays 0, and Enable refuses to switch on.
        if (m_edition.scaleFromP0030) {
            if (ReadParamByCode(m_env.codes, QStringLiteral("P0030"), link, &p0030, 10) && p0030 > 0)
                m_dMmPerPulse = p0030 / 1000.0;
        } else if (link->ReadReg16(0x0031, &perMm, 10) && perMm != 0)
            m_dMmPerPulse = 1.0 / perMm;
        else if (ReadParamByCode(m_env.codes, QStringLiteral("P0030"), link, &p0030, 10))
            m_dMmPerPulse = p0030 / 1000.0;
        m_nPosReg = 0x0924;
        SetRunModeCtrl();
        m_nRunMode = 0;
    } else {
        // The value of 0x2200 picks the position register and its scale register as a pair: 0
        // means 0x0924 with 0x0105, anything else 0x2212 with 0x2203. If 0x2200 cannot be read,
        // the defaults 0x0924 and 1048576 stay.
        UINT source = 0;
        if (link->ReadReg16(0x2200, &source, 10)) {
            const UINT scaleReg = source == 0 ? 0x0105 : 0x2203;
            m_nPosReg = source == 0 ? 0x0924 : 0x2212;
            UINT resolution = 0;
            if (link->ReadReg32(scaleReg, &resolution, m_env.lowWordFirst, 10))
                m_dResolution = static_cast<double>(resolution);
        }
    }
    // The register holds hundredths: 1000 means a lead of 10.00. A failed read keeps the present
    // lead.
    UINT lead = 0;
    if (IsBallScrew() && link->ReadReg16(0x1A51, &lead, 10))
        m_dLead = lead / 100.0;
    // 6: speed range, the plan
    UpdateSpeedRange();
    if (!m_strSettingsFile.isEmpty())
        LoadMeasureSettings(m_plan, m_axis, m_strSettingsFile);
    // Comes after the settings are loaded, so that the point count fits the plan actually in use.
    RecalcPointCount(m_plan, false);
    // 7
    SetCtrl({IDC_BACK, IDC_RUN, IDC_PREVIOUS, IDC_NEXT, IDC_HOMING}, false);
    SetCtrl({IDC_HOMING_SETUP, IDC_HOMING_MODE}, true);
    // 8
    m_status.Start([this] { return StatusCycle(); });
    SetCtrl({IDC_JOG_FWD, IDC_JOG_REV}, false);
    // Needs the loaded speed, since it may lower the plan's acceleration time to the limit for
    // that speed.
    UpdateAccRange();
    FillHomingModes();
}

// Runs on the status worker and changes no field itself; OnHomeState and OnPosition take over the
// values. The worker starts only after OnInitDialog has chosen m_nPosReg, which it reads on each
// pass. Checking for a stop after each slow read keeps it from posting once it is told to quit.
int CPrecisionMeasure::StatusCycle()
{
    CInterfaceModbusRtu* link = m_env.link;
    UINT homed = 0;
    // A failed read counts as not homed.
    const bool isHomed = link->ReadReg16(0x3028, &homed, 10) && homed == 1;
    if (m_status.Quitting())
        return -1;
    if (m_env.post)
        m_env.post(WM_PM_HOME_STATE, isHomed ? 1 : 0, 0);
    UINT pos = 0;
    const BOOL ok = link->ReadReg32(m_nPosReg, &pos, m_env.lowWordFirst, 1);
    if (m_status.Quitting())
        return -1;
    // The register pair is reinterpreted as signed: 0xFFFFFFFF is posted as -1.
    if (m_env.post)
        m_env.post(WM_PM_POSITION, ok ? 1 : 0, static_cast<LPARAM>(static_cast<std::int32_t>(pos)));
    return kStatusCycleMs;
}

// One pass of the mode worker: alarm check, one step of the homing states, then the mode word for
// the state found. An alarm posts its code and ends the worker with -1, so the mode word is no
// longer written; OnWorkerStopped does the rest.
int CPrecisionMeasure::ModeCycle()
{
    CInterfaceModbusRtu* link = m_env.link;
    auto post = [this](UINT msg, WPARAM w) {
        if (m_env.post && !m_mode.Quitting())
            m_env.post(msg, w, 0);
    };
    if (const int alarm = CheckMotionAlarm(m_env)) {
        post(WM_PM_WORKER_STOPPED, static_cast<WPARAM>(alarm));
        return -1;
    }
    // a state the page set meanwhile wins over the worker's own step
    auto advance = [this](int from, int to) { return m_nModeState.compare_exchange_strong(from, to); };
    UINT word = 10;
    // The state is loaded once per pass, so a button press during the pass acts on the next one.
    // If the user stops homing while 0x302D is being read, the exchange from kModeHoming fails and
    // kModeHomingStop stands.
    switch (m_nModeState.load()) {
    case kModeHomingStart:
        // Homing starts with word 10, a 20 ms pause and 0x302E = 1; the edition's start word
        // follows at the end of this pass, and 70 from the next pass on.
        link->WriteReg16(0x3000, 10, 10);
        m_mode.Sleep(20);
        link->WriteReg16(0x302E, 1, 10);
        advance(kModeHomingStart, kModeHoming);
        word = m_edition.homingStartWord;
        break;
    case kModeHoming: {
        UINT result = 0;
        if (link->ReadReg16(0x302D, &result, 1)) {
            // 1 is success and 2 is failure; any other value, or a failed read, keeps waiting.
            // Failure is posted only if this worker made the transition, so a homing the user has
            // just stopped is not reported as failed.
            if (result == 1)
                advance(kModeHoming, kModeHomed);
            else if (result == 2 && advance(kModeHoming, kModeEnabled))
                post(WM_PM_HOMING_RESULT, 2);
        }
        word = 70;
        break;
    }
    case kModeHomingStop:
        link->WriteReg16(0x302E, 0, 10);
        advance(kModeHomingStop, kModeMoving);
        word = 10;
        break;
    case kModeHomed:
        // The state is left in the same pass, so success is posted once. The word drops to 10 for
        // 20 ms before 60 is written below.
        post(WM_PM_HOMING_RESULT, 0);
        link->WriteReg16(0x3000, 10, 10);
        m_mode.Sleep(20);
        advance(kModeHomed, kModeMoving);
        word = 60;
        break;
    case kModeMoving:
        word = 60;
        break;
    default:
        word = 10;
        break;
    }
    link->WriteReg16(0x3000, word, 10);
    return kModeCycleMs;
}

// Selects the drive's current homing mode in the list -5, -2, -1, 1 to 35. The register is read as
// signed 16-bit: 0xFFFF is -1, at index 2, and 1 is at index 3. A mode outside the list, such as
// 0, gives index -1, and Enable then leaves 0x132D alone.
void CPrecisionMeasure::FillHomingModes()
{
    if (!m_edition.homingModes) {
        m_homingModes.clear();
        m_nHomingSel = -1;
        return;
    }
    UINT value = 1;
    if (!m_env.link->ReadReg16(0x132D, &value, 10))
        value = 1;
    const int mode = static_cast<std::int16_t>(value & 0xFFFF);
    m_homingModes = {-5, -2, -1};
    for (int m = 1; m <= 35; ++m)
        m_homingModes.append(m);
    m_nHomingSel = m_homingModes.indexOf(mode);
}

void CPrecisionMeasure::UpdateSpeedRange()
{
    if (IsLinear())
        return; // the linear page shows no range
    const SpeedRange r = MeasureSpeedRange(PerRev(), ReadMaxMotorSpeed(m_env.link));
    m_strSpeedRange = QStringLiteral("[%1, %2]").arg(r.min).arg(r.max);
}

void CPrecisionMeasure::UpdateAccRange()
{
    // Linear: a speed of 500 gives 500 * 5000 / 1000 = 2500. Otherwise the travel per revolution
    // divides: speed 100 with lead 10 gives 100 * 300000 / 10 / 1000 = 3000. The range never goes
    // above 5000, and the plan's time is only ever lowered to it, not raised.
    const double limit =
        IsLinear() ? m_plan.speed * 5000.0 / 1000.0 : m_plan.speed * 300000.0 / PerRev() / 1000.0;
    int max = 5000;
    if (limit < 5000)
        max = limit > 0 ? static_cast<int>(std::trunc(limit)) : 0;
    m_strAccRange = QStringLiteral("[0, %1]").arg(max);
    if (m_plan.accTime > max)
        m_plan.accTime = max;
}

bool CPrecisionMeasure::OnTransmissionChanged()
{
    // All three fields must be filled in; false leaves the lead unchanged. Text that is not a
    // whole number converts to 0.
    if (m_strPitch.trimmed().isEmpty() || m_strGearN.trimmed().isEmpty() || m_strGearM.trimmed().isEmpty())
        return false;
    const int n = m_strGearN.trimmed().toInt(), m = m_strGearM.trimmed().toInt(),
              p = m_strPitch.trimmed().toInt();
    if (n == 0)
        return false; // no ratio: the lead stays
    // Multiplying as double first keeps the fraction: pitch 5, M 1 and N 2 give 2.5.
    m_dLead = static_cast<double>(p) * m / n;
    return true;
}

void CPrecisionMeasure::OnWrite()
{
    // The register takes 16 bits of hundredths, so the largest lead is 655.35; 12.34 is sent as
    // 1234. Zero and negative leads are refused with the same text as a failed write.
    const std::int64_t raw = params::ToHundredths(m_dLead);
    if (!(m_dLead > 0) || raw > 0xFFFF) {
        Say(38513);
        return;
    }
    Say(m_env.link->WriteReg16(0x1A51, static_cast<UINT>(raw), 10) ? 38512 : 38513);
}

void CPrecisionMeasure::OnPlanFieldLeft(bool intervalEdited)
{
    RecalcPointCount(m_plan, intervalEdited);
}

void CPrecisionMeasure::OnEnableButton()
{
    if (!m_bEnabled)
        Enable();
    else
        Disable();
}

// Checks come first, then the drive's setup, the servo-on write and last the workers. A refusal
// returns before the workers start and m_bEnabled is set, so the button can simply be pressed
// again.
BOOL CPrecisionMeasure::Enable()
{
    CInterfaceModbusRtu* link = m_env.link;
    // The scale is still 0 when neither source could be read; positions and steps cannot be
    // converted with it.
    if (IsLinear() && !(m_dMmPerPulse > 0)) {
        SayText(!m_edition.noScaleText.isEmpty()
                    ? m_edition.noScaleText
                    : QString::fromUtf8("未能读取直线电机的分辨率（0x0031、P0030），无法使能！"));
        return FALSE;
    }
    if (!IsLinear() && !(m_dResolution > 0)) {
        Say(6277); // every position and step would divide by it
        return FALSE;
    }
    // The ball screw has its own readiness check; the two direct drives share the other.
    if (!(IsBallScrew() ? CheckServoReady(m_env.owner, link) : CheckDeviceReady(m_env.owner, link)))
        return FALSE;
    if (link->CheckPoleIdentify() != 0)
        return FALSE;
    if (!WriteMotionProfile(m_env, m_plan, Scale(), RangeText()))
        return FALSE;
    if (m_axis == MeasureAxis::Rotary && !link->WriteReg16(0x1A51, 36000, 10)) {
        Say(6277); // 360 degrees in hundredths
        return FALSE;
    }
    // Both leads are compared as whole hundredths, the form the register holds, so a difference
    // too small to store does not block enabling.
    UINT driveLead = 0;
    if (IsBallScrew() && link->ReadReg16(0x1A51, &driveLead, 10) &&
        static_cast<std::int64_t>(driveLead) != params::ToHundredths(m_dLead)) {
        SayText(QString::fromUtf8(
            "电机旋转一圈负载移动距离与伺服当前值不同，\n请点击“写入”按钮将设定值下载至伺服。"));
        return FALSE;
    }
    bool ok = true;
    // Masking keeps a negative mode's 16-bit pattern: -1 is sent as 0xFFFF, -5 as 0xFFFB.
    if (m_nHomingSel >= 0 && m_nHomingSel < m_homingModes.size())
        ok = link->WriteReg16(0x132D, static_cast<UINT>(m_homingModes[m_nHomingSel]) & 0xFFFF, 10);
    const std::pair<UINT, UINT> writes[] = {{0x300B, 0},  {0x300C, 0}, {0x301D, 1}, {0x3001, 1},
                                            {0x3000, 60}, {0x300D, 0}, {0x3016, 0}};
    // The first failed write skips the rest, including 0x3008 = 1, so servo-on is requested only
    // after the whole setup has been accepted.
    for (auto [reg, value] : writes)
        ok = ok && link->WriteReg16(reg, value, 10);
    if (ok) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ok = link->WriteReg16(0x3008, 1, 10);
    }
    if (!ok) {
        if (m_edition.commFailedText.isEmpty())
            Say(6277);
        else
            SayText(m_edition.commFailedText);
        return FALSE;
    }
    // Set before the worker starts; otherwise its first pass could act on a state left from the
    // last time the servo was on, such as kModeMoving.
    m_nModeState.store(kModeEnabled);
    m_mode.Start([this] { return ModeCycle(); });
    m_seq.Start();
    m_bEnabled = true;
    // Lead and homing mode have been checked against or written to the drive, so their fields stay
    // locked until the servo goes off. The run controls are not enabled here; a successful homing
    // does that in OnHomingResult.
    SetCtrl({IDC_GEAR_N, IDC_GEAR_M, IDC_PITCH, IDC_LEAD, IDC_WRITE, IDC_HOMING_SETUP, IDC_HOMING_MODE},
            false);
    SetCtrl({IDC_HOMING, IDC_JOG_FWD, IDC_JOG_REV}, true);
    return TRUE;
}

void CPrecisionMeasure::StopServoMode()
{
    // The pending command goes first, then the sequencer, then the mode worker. Once this returns,
    // ModeCycle can no longer overwrite the mode word that DisableSequence writes.
    m_seq.ClearCommand();
    m_seq.Stop();
    m_mode.Stop();
}

// Call StopServoMode first. The controls and flags are reset even if a write fails; only the
// result of the 0x3008 write is returned, for the caller to report.
BOOL CPrecisionMeasure::DisableSequence()
{
    CInterfaceModbusRtu* link = m_env.link;
    link->WriteReg16(0x301D, 1, 10);
    const BOOL off = link->WriteReg16(0x3008, 0, 10);
    link->WriteReg16(0x3000, 40, 10);

    m_bEnabled = false;
    m_strPoint = QStringLiteral("--");
    for (int id : kTransmission)
        m_ctrl[id] = true;
    SetCtrl({IDC_BACK, IDC_RUN, IDC_PREVIOUS, IDC_NEXT, IDC_JOG_FWD, IDC_JOG_REV, IDC_HOMING}, false);
    SetCtrl({IDC_HOMING_SETUP, IDC_HOMING_MODE}, true);
    m_nHomingText = 38502;
    m_bHoming = false;
    m_bRunning = false;
    m_nRunText = 38504;
    EnablePlanFields(true);
    // what Start locked comes back too, so that the operation can be chosen again
    SetCtrl({IDC_MANUAL, IDC_AUTO, IDC_LOOP, IDC_SINGLE}, true);
    SetCtrl({IDC_LOOPS}, !m_bSingle);
    SetRunModeCtrl();
    return off;
}

void CPrecisionMeasure::Disable()
{
    StopServoMode();
    if (!DisableSequence())
        Say(6277); // the drive may still hold the servo on
}

void CPrecisionMeasure::OnWorkerStopped(WPARAM reason)
{
    // A stop message that arrives after the servo went off, such as a second worker reporting the
    // same alarm, is ignored.
    if (!m_bEnabled)
        return;
    StopServoMode();
    if (m_edition.stopMoveOnAlarm)
        m_env.link->WriteReg16(0x3017, 0, 10);
    const BOOL off = DisableSequence();
    const UINT id = AlarmTextId(static_cast<int>(reason));
    if (m_env.texts && m_env.texts->alarm)
        SayText(m_env.texts->alarm(static_cast<int>(reason)));
    else
        Say(id);
    // When the alarm's own text is already 6277, it is not shown a second time.
    if (!off && id != 6277)
        Say(6277);
}

// Only sets the state; the register writes follow in the mode worker's next pass. The jogs are
// locked while homing runs, and the second press cancels it.
void CPrecisionMeasure::OnHomingButton()
{
    if (!m_bHoming) {
        m_nHomingText = 38503;
        m_bHoming = true;
        m_nModeState.store(kModeHomingStart);
        SetCtrl({IDC_JOG_FWD, IDC_JOG_REV}, false);
    } else {
        m_nHomingText = 38502;
        m_bHoming = false;
        m_nModeState.store(kModeHomingStop);
        SetCtrl({IDC_JOG_FWD, IDC_JOG_REV}, true);
    }
}

void CPrecisionMeasure::OnHomingResult(WPARAM result)
{
    // A result may still be on its way when the servo is switched off; it must not enable the run
    // controls then.
    if (!m_bEnabled)
        return;
    if (result == 0) {
        m_env.link->WriteReg16(0x302E, 0, 10);
        Say(38510);
        EnableRunControls();
    } else {
        Say(38511);
        m_env.link->WriteReg16(0x302E, 0, 10);
    }
    // Success and failure both return the button to its start text, so that the next press begins
    // a new homing.
    m_nHomingText = 38502;
    SetCtrl({IDC_JOG_FWD, IDC_JOG_REV}, true);
    m_bHoming = false;
}

void CPrecisionMeasure::OnJogCommand(int id, WORD notification)
{
    if (id != IDC_JOG_FWD && id != IDC_JOG_REV)
        return;
    CInterfaceModbusRtu* link = m_env.link;
    // Only notification 0x0201 starts a jog. Any other one from either button writes 0 to 0x300B,
    // the register that carries the jog direction: 1 forward, 2 reverse.
    if (notification != 0x0201) {
        link->WriteReg16(0x300B, 0, 10);
        return;
    }
    // Written at each jog, so the speed and acceleration now in the plan apply; a refused profile
    // means no jog.
    if (!WriteMotionProfile(m_env, m_plan, Scale(), RangeText()))
        return;
    if (id == IDC_JOG_REV) {
        link->WriteReg16(0x300C, 0, 10);
        link->WriteReg16(0x301D, 0, 10);
        link->WriteReg16(0x300B, 2, 10);
    } else {
        link->WriteReg16(0x301D, 0, 10);
        link->WriteReg16(0x300B, 1, 10);
        link->WriteReg16(0x300C, 0, 10);
    }
    // From the next pass the mode worker writes 60 instead of the idle word 10.
    m_nModeState.store(kModeMoving);
}

void CPrecisionMeasure::OnOperation(bool manual)
{
    m_bAuto = !manual;
    ShowOperation();
    EnableRunControls();
    SetCtrl({IDC_LOOPS}, !m_bSingle);
}

void CPrecisionMeasure::OnDirection(bool single)
{
    m_bSingle = single;
    SetCtrl({IDC_LOOPS}, !single);
    SetRunModeCtrl();
}

void CPrecisionMeasure::OnRunButton()
{
    // The button toggles. Starting writes the profile first, and a refusal leaves everything as it
    // was. Stopping only clears the command; the sequencer stays alive for the next one.
    if (!m_bRunning) {
        if (!WriteMotionProfile(m_env, m_plan, Scale(), RangeText()))
            return;
        // the linear page's "Ladder" runs one way with each point stepped on, back and on again
        const int single = IsLinear() && m_nRunMode != 0 ? kCmdLadder : kCmdSingle;
        // The ladder applies to one-way runs only: back and forth is kCmdLoop whatever m_nRunMode
        // holds.
        m_seq.SetCommand(m_bSingle ? single : kCmdLoop, m_plan, Scale());
        m_bRunning = true;
        m_nRunText = 38505;
        LockForRun(true);
    } else {
        m_seq.ClearCommand();
        m_bRunning = false;
        m_nRunText = 38504;
        LockForRun(false);
    }
}

// The order is end check, 0x3018 = 0, profile, command; the sequencer gets the step only if
// everything before it succeeded.
void CPrecisionMeasure::ManualStep(int command, bool atEnd, UINT refusal)
{
    if (atEnd) {
        Say(refusal);
        return;
    }
    if (!m_env.link->WriteReg16(0x3018, 0, 10)) {
        if (IsBallScrew())
            Say(6277);
        else
            SayText(QString::fromUtf8("设备离线"));
        return;
    }
    if (WriteMotionProfile(m_env, m_plan, Scale(), RangeText()))
        m_seq.SetCommand(command, m_plan, Scale());
}

void CPrecisionMeasure::OnPrevious()
{
    // Points count from 1: with 11 points, Previous is refused at 1 and Next at 11.
    ManualStep(kCmdPrevious, CurrentPoint() == 1, 38507);
}

void CPrecisionMeasure::OnNext()
{
    ManualStep(kCmdNext, CurrentPoint() == m_plan.count, 38508);
}

void CPrecisionMeasure::OnBackToStart()
{
    m_seq.SetCommand(kCmdBackToStart, m_plan, Scale());
}

void CPrecisionMeasure::OnHomeState(WPARAM homed)
{
    m_nHomeIcon = homed == 1 ? kIconHomed : kIconNotHomed;
}

void CPrecisionMeasure::OnPosition(WPARAM ok, LPARAM position)
{
    // A failed read blanks the text only; m_nPosition and the sequencer keep the last good
    // position.
    if (!ok) {
        m_strPosition = QStringLiteral("--");
        return;
    }
    m_nPosition = position;
    // The sequencer is fed its position from here, so the status worker has to keep running during
    // a measurement.
    m_seq.SetPosition(position);
    const double units = Scale().ToUnits(static_cast<double>(position));
    // A scale that yields infinity or NaN shows dashes instead of a number.
    m_strPosition = std::isfinite(units) ? QString::asprintf("%.4f", units) : QStringLiteral("--");
}

void CPrecisionMeasure::OnStepDone(WPARAM ok)
{
    if (!m_bEnabled)
        return; // a report that was on its way when the servo went off
    // Read before ClearCommand, because the finished command decides below whether a run has
    // ended.
    const int command = m_seq.Command();
    m_seq.ClearCommand();
    if (!ok) {
        if (IsBallScrew())
            Say(6277);
        else
            SayText(QString::fromUtf8("通信失败，请检查设备连接！"));
        return;
    }
    // Only these three commands lock the page through OnRunButton. Manual steps and the return to
    // start never did, so they end without a message or an unlock.
    if (command == kCmdSingle || command == kCmdLoop || command == kCmdLadder) {
        Say(38509);
        m_bRunning = false;
        m_nRunText = 38504;
        LockForRun(false);
    }
}

void CPrecisionMeasure::OnSegment(bool arrived, WPARAM segment, LPARAM direction)
{
    if (!m_bEnabled)
        return;
    // WPARAM is unsigned; going through the signed LPARAM keeps a negative segment number
    // negative.
    const int seg = static_cast<int>(static_cast<LPARAM>(segment));
    m_strPoint = SegmentText(arrived, seg, static_cast<int>(direction), m_plan.count,
                             [this](UINT id) { return Text(id); });
}

// Works once; later calls return at the flag. The workers stop before anything is written, so none
// of them can write to the drive after the release. The plan is saved next, ahead of the link
// writes.
void CPrecisionMeasure::OnDestroy()
{
    if (m_bDestroyed)
        return;
    m_bDestroyed = true;
    m_status.Stop();
    m_mode.Stop();
    m_seq.Stop();
    if (!m_strSettingsFile.isEmpty())
        SaveMeasureSettings(m_plan, m_axis, m_strSettingsFile);
    CInterfaceModbusRtu* link = m_env.link;
    // The release is written whether or not the servo was on. Unlike DisableSequence it leaves
    // 0x301D at 0, not 1; only a failed servo-off is reported.
    link->WriteReg16(0x3000, 0, 10);
    const BOOL off = link->WriteReg16(0x3008, 0, 10);
    link->WriteReg16(0x301D, 0, 10);
    link->WriteReg16(0x3000, 40, 10);
    if (!off)
        Say(6277);
}

} // namespace kovalin
