/*
 * Runs the drive's automatic tuning over its Modbus registers and keeps the state of the page's
 * controls. The start button checks the inputs, writes the settings, starts a polling thread and
 * sends the start word to 0x3023. That thread posts progress and alarms as messages, and the
 * handlers for them move the run state between 0 (idle), 1 (running) and 2 (done). A second thread
 * reports the position from OnInitDialog until OnDestroy.
 */
#include "tuning/kovalin/ETune.h"

#include "link/kovalin/InterfaceModbusRtu.h"
#include "motion/kovalin/PositionJog.h"
#include "motion/kovalin/ServoReady.h"
#include "params/kovalin/DBParameter.h"
#include "params/kovalin/ParamByCode.h"
#include "platform/UserPrompt.h"
#include "platform/kovalin/LangText.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

namespace kovalin {

std::atomic<UINT> g_nTuneHeartbeat{0};

namespace {
constexpr int kAccCap = 5000;
} // namespace

CETune::CETune(MotionEnv env) : CETune(std::move(env), true) {}

// Without a result table m_result stays null, and the steps that read or reset its values are
// skipped. A missing fault source is replaced by one that returns an empty text, which counts as
// no fault.
CETune::CETune(MotionEnv env, bool resultTable)
    : m_env(std::move(env)),
      m_result(resultTable ? std::make_unique<CTuneResultTable>(m_env.link, m_env.codes) : nullptr),
      m_positionThread(m_env.sleep), m_tuneThread(m_env.sleep)
{
    m_currentFault = m_env.faultText ? m_env.faultText : [] { return QString(); };
}

CETune::~CETune()
{
    OnDestroy();
}

void CETune::Say(UINT id, const QStringList& args) const
{
    const QString text = MotionText(m_env, id);
    platform::MessageBox(m_env.owner, args.isEmpty() ? text : FormatText(text, args));
}

// A control without an entry counts as enabled, and in IsCtrlShown as shown, so the maps need only
// the controls that were set explicitly.
bool CETune::IsCtrlEnabled(int id) const
{
    auto it = m_ctrl.find(id);
    return it == m_ctrl.end() || it->second;
}

bool CETune::IsCtrlShown(int id) const
{
    auto it = m_shown.find(id);
    return it == m_shown.end() || it->second;
}

void CETune::Show(int id, bool shown)
{
    m_shown[id] = shown;
}

void CETune::OnInitDialog()
{
    UINT value = 0;
    if (m_env.link->ReadReg16(0x3021, &value, 10))
        m_nCoefficient = static_cast<int>(value);
    m_nLevel = 1;
    m_nProgress = 0;
    m_nStartIcon = 6110;
    Show(IDC_ANIMATION, false);
    // If the limit cannot be read, 1000 is assumed. The speed starts at half the limit but at most
    // 600: a limit of 1000 gives 500, one of 3000 gives 600. UpdateAccLimit depends on that speed
    // and so comes last.
    m_nSpeedLimit = m_env.link->ReadReg16(0x0011, &value, 10) ? static_cast<int>(value) : 1000;
    m_nSpeed = std::min(m_nSpeedLimit / 2, 600);
    Show(IDC_DONE_TEXT, false);
    m_ctrl[IDC_RESULT] = false;
    EnableScenarioControls(true);
    m_positionThread.Start([this] { return PositionCycle(); });
    EnableResponseControls(false);
    UpdateAccLimit();
}

QString CETune::SpeedRangeText() const
{
    return (m_env.linearMotor ? QStringLiteral("mm/s [1, %1]") : QStringLiteral("rpm [1, %1]"))
        .arg(m_nSpeedLimit);
}

QString CETune::AccRangeText() const
{
    return QStringLiteral("ms[0, %1]").arg(m_nAccLimit);
}

void CETune::UpdateAccLimit()
{
    std::int64_t limit = 0;
    if (m_env.ddrMotor) {
        double p19 = 0.0, p13 = 0.0;
        // Without the access code the motor data cannot be read: no acc-dec time is accepted.
        if (WriteFactoryAccess(m_env)) {
            ReadParamByCode(m_env.codes, QStringLiteral("P0019"), m_env.link, &p19, 10);
            const BOOL read13 = ReadParamByCode(m_env.codes, QStringLiteral("P0013"), m_env.link, &p13, 10);
            // a zero or negative P0013 would divide by zero: counted as a failed read
            if (read13 && p13 > 0.0) {
                // With a speed of 100, P0019 = 50 and P0013 = 10 this is 62800 / 6000 = 10.47, cut
                // to 10. The clamp comes before the cast, as converting a double beyond the
                // integer's range is undefined.
                const double v =
                    std::trunc(static_cast<double>(m_nSpeed) * 4 * 3.14 * p19 / (p13 * 60.0 * 10.0));
                limit = std::isfinite(v) ? static_cast<std::int64_t>(std::clamp(v, -1e12, 1e12)) : 0;
            }
        }
    } else {
        // Five per unit of speed: 600 gives 3000, while 1500 gives 7500 and is cut to 5000 below.
        // An acceleration time above the new limit is lowered to it.
        limit = m_nSpeed * 5000 / 1000;
    }
    m_nAccLimit = static_cast<int>(std::clamp<std::int64_t>(limit, 0, kAccCap));
    if (m_nAccDec > m_nAccLimit)
        m_nAccDec = m_nAccLimit;
}

BOOL CETune::ValidateRunParams()
{
    if (m_nPosLimit <= m_nNegLimit) {
        Say(38207);
        return FALSE;
    }
    // The lower bound matters beyond the message: WriteRunSettings divides by the speed.
    if (m_nSpeed < 1 || m_nSpeed > m_nSpeedLimit) {
        Say(38208, {QString::number(m_nSpeedLimit)});
        return FALSE;
    }
    if (m_nAccDec < 0 || m_nAccDec > m_nAccLimit) {
        Say(38209, {QString::number(m_nAccLimit)});
        return FALSE;
    }
    return TRUE;
}

// Changes only the icon, the text and the controls. m_nRunState is separate, so callers set it
// themselves and have to keep the two in step.
void CETune::SetRunState(int state)
{
    static constexpr int kIcons[3] = {6110, 6112, 6169};
    static constexpr UINT kTexts[3] = {38211, 38212, 38213};
    const int s = std::clamp(state, 0, 2);
    m_nStartIcon = kIcons[s];
    m_nStartText = kTexts[s];
    Show(IDC_DONE_TEXT, s == 2);
    m_ctrl[IDC_RESULT] = s == 2;
    EnableResponseControls(s == 2);
}

void CETune::EnableResponseControls(bool enable)
{
    for (int id : {IDC_SLIDER, IDC_COEFFICIENT, IDC_PLUS, IDC_MINUS, IDC_SET})
        m_ctrl[id] = enable;
}

void CETune::EnableScenarioControls(bool enable)
{
    for (int id :
         {IDC_P2P, IDC_TRAJECTORY, IDC_HIGH, IDC_MID, IDC_LOW, IDC_ACC, IDC_SPEED, IDC_LIMIT_SETTING})
        m_ctrl[id] = enable;
}

// One button with three meanings: it stops a run in progress, leaves the finished state, or starts
// a new run. m_nRunState becomes 1 only after the drive has accepted the start, so every earlier
// return leaves the page idle.
void CETune::OnBnClickedStart()
{
    m_nProgress = 0;
    CInterfaceModbusRtu* link = m_env.link;
    if (m_nRunState == 1) {
        StopTuneThread();
        m_nRunState = 0;
        SetRunState(0);
        link->WriteReg16(0x3023, 0, 10);
        Show(IDC_ANIMATION, false);
        EnableScenarioControls(true);
        return;
    }
    if (m_nRunState == 2) {
        StopTuneThread();
        m_nRunState = 0;
        SetRunState(0);
        Show(IDC_ANIMATION, false);
        link->WriteReg16(0x3023, 2, 10);
        EnableScenarioControls(true);
        if (m_nFinishPauseMs > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(m_nFinishPauseMs));
        return;
    }
    if (!ValidateRunParams() || !CheckServoReady(m_env) || link->CheckPoleIdentify() != 0)
        return;
    if (m_currentFault && !m_currentFault().isEmpty()) {
        platform::MessageBox(m_env.owner, FaultRefusalText());
        return;
    }
    if (!WriteRunSettings()) {
        platform::MessageBox(m_env.owner, CommandFailedText(m_env));
        return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // No state counts as seen yet, so the first report of this run is handled even if it equals
    // the last one of the previous run.
    m_nLastState = -1;
    m_tuneThread.Start([this] { return TuneCycle(); });
    link->WriteReg16(0x3023, 1, 10);
    if (!link->WriteReg16(0x3023, 1, 10)) {
        // the drive did not take the start: back to idle rather than "running" on nothing
        StopTuneThread();
        platform::MessageBox(m_env.owner, CommandFailedText(m_env));
        return;
    }
    Show(IDC_ANIMATION, true);
    SetRunState(1);
    m_nRunState = 1;
    EnableScenarioControls(false);
}

// Scenario in the low four bits, level from bit 6 upwards: scenario 2 at level 1 gives 2 + 64 =
// 66.
UINT CETune::ScenarioLevelWord() const
{
    return (static_cast<UINT>(m_nScenario & 0xF) + (static_cast<UINT>(m_nLevel) << 6)) & 0xFFFF;
}

BOOL CETune::WriteRunSettings()
{
    CInterfaceModbusRtu* link = m_env.link;
    // Scales the time to a speed of 1000: 500 ms at speed 600 gives 833. The chain below stops at
    // the first failure, and the raw values are read before the scenario and level word is
    // written.
    const UINT ramp = static_cast<UINT>(std::trunc(static_cast<double>(m_nAccDec) * 1000.0 / m_nSpeed));
    return link->WriteReg16(0x3020, 0, 10) && link->WriteReg16(0x301E, static_cast<UINT>(m_nSpeed), 10) &&
           link->WriteReg16(0x301F, ramp, 10) && (!m_result || m_result->ReadRawValues()) &&
           link->WriteReg16(0x3022, ScenarioLevelWord(), 10);
}

QString CETune::FaultRefusalText() const
{
    return MotionText(m_env, 6283);
}

// One polling round on the tuning thread. It leaves the page's state alone and posts messages
// instead; a round that raises an alarm returns false. A failed register read raises no alarm by
// itself.
bool CETune::TuneCycle()
{
    CInterfaceModbusRtu* link = m_env.link;
    const auto alarm = [this](WPARAM code) {
        if (m_env.post)
            m_env.post(WM_TUNE_ALARM, code, 0);
        return false;
    };
    if (m_env.connected && !m_env.connected())
        return alarm(3);
    UINT value = 0;
    // Alarm 1 needs bits 12 and 13 both set: 0x3000 raises it, 0x1000 does not.
    if (link->ReadReg16(0x2028, &value, 3) && ((value >> 12) & 3) == 3)
        return alarm(1);
    value = 0;
    if (link->ReadReg16(0x2002, &value, 1) && value != 0)
        return alarm(2);
    // Keeps the counter within a 16-bit register: after 65534 has been written, the next round
    // starts again at 0.
    if (g_nTuneHeartbeat.load() >= 65535)
        g_nTuneHeartbeat.store(0);
    link->WriteReg16(0x3006, g_nTuneHeartbeat.load(), 10);
    g_nTuneHeartbeat.fetch_add(1);
    if (link->ReadReg16(0x3024, &value, 1) && m_env.post)
        m_env.post(WM_TUNE_PROGRESS, value, 0);
    return true;
}

bool CETune::PositionCycle()
{
    UINT value = 0;
    if ((!m_env.connected || m_env.connected()) &&
        m_env.link->ReadReg32(0x0924, &value, m_env.lowWordFirst, 1) && m_env.post)
        m_env.post(WM_TUNE_POSITION, value, 0);
    return true;
}

void CETune::StopTuneThread()
{
    m_tuneThread.Stop();
}

void CETune::OnTuneState(WPARAM value)
{
    // A report still queued when the run was stopped must not start the page again.
    if (m_nRunState == 0)
        return;
    const int state = static_cast<int>(value);
    // The polling thread reports the state every round, so repeats are dropped. Otherwise the
    // tuned values would be reset again and again during a run.
    if (state == m_nLastState)
        return;
    m_nLastState = state;
    // State 7 ends the run and fetches the tuned values. States 3, 4 and 5 stand for 30, 50 and 80
    // percent; others leave the progress as it is.
    if (state == 7) {
        m_nProgress = 100;
        SetRunState(2);
        m_nRunState = 2;
        Show(IDC_ANIMATION, false);
        if (m_result)
            m_result->ReadTunedValues();
        return;
    }
    if (state == 3)
        m_nProgress = 30;
    else if (state == 4)
        m_nProgress = 50;
    else if (state == 5)
        m_nProgress = 80;
    if (m_result)
        m_result->ResetTunedValues();
    SetRunState(1);
    m_nRunState = 1;
    Show(IDC_ANIMATION, true);
}

void CETune::OnTuneAlarm(int code)
{
    platform::MessageBox(m_env.owner, AlarmText(m_env, code));
    StopTuneThread();
    m_nRunState = 0;
    SetRunState(0);
    EnableScenarioControls(true);
    Show(IDC_ANIMATION, false);
}

void CETune::OnTunePosition(WPARAM value)
{
    // The register pair arrives unsigned and is read as a signed 32-bit position: 0xFFFFFFFF
    // becomes -1.
    m_nCurPos = static_cast<std::int32_t>(static_cast<UINT>(value));
}

// Together with OnMinus and OnSlider this keeps the coefficient between 50 and 100. The drive gets
// the new value only through OnBnClickedSetCoefficient.
void CETune::OnPlus()
{
    m_nCoefficient = std::min(m_nCoefficient + 1, 100);
}

void CETune::OnMinus()
{
    m_nCoefficient = std::max(m_nCoefficient - 1, 50);
}

void CETune::OnSlider(int position)
{
    m_nCoefficient = std::clamp(position, 50, 100);
}

BOOL CETune::OnBnClickedSetCoefficient()
{
    const BOOL ok = m_env.link->WriteReg16(0x3021, static_cast<UINT>(m_nCoefficient) & 0xFFFF, 10);
    Say(ok ? 38215 : 38214);
    return ok;
}

BOOL CETune::CanOpenLimitSetting()
{
    if (JogServoOn(m_env).load()) {
        Say(38210);
        return FALSE;
    }
    return TRUE;
}

// Stores the limits unchecked; ValidateRunParams refuses a start unless the positive one is
// greater.
void CETune::SetLimits(std::int64_t positive, std::int64_t negative)
{
    m_nPosLimit = positive;
    m_nNegLimit = negative;
}

// Also called by the destructor, so the flag makes a second call do nothing. Both threads are
// stopped before the final 0 is written to 0x3023.
void CETune::OnDestroy()
{
    if (m_bDestroyed)
        return;
    m_bDestroyed = true;
    m_positionThread.Stop();
    StopTuneThread();
    m_env.link->WriteReg16(0x3023, 0, 10);
}

} // namespace kovalin
