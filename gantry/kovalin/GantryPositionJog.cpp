/*
 * Runs both gantry axes as one position jog through the master drive. Enable checks the drives,
 * writes the jog set-up and starts the worker, whose MonitorCycle then refreshes register 0x3000
 * while it steps homing or the master-slave coupling. The window's side asks for work by setting
 * atomics such as m_nHomingState, and the worker answers with posted messages. Whatever ends the
 * hold has to stop the worker before it writes registers, or a late pass would put its own value
 * back into 0x3000.
 */
#include "gantry/kovalin/GantryPositionJog.h"

#include "link/kovalin/InterfaceModbusRtu.h"
#include "motion/kovalin/ServoReady.h"
#include "params/kovalin/DBParameter.h"
#include "params/kovalin/ParamByCode.h"
#include "platform/UserPrompt.h"
#include "platform/kovalin/LangText.h"

#include <cmath>

namespace kovalin {

namespace {

// V1: the string table, with the gantry's own enable captions.
QString V1Text(UINT id)
{
    switch (id) {
    case 6284:
        return LoadResString(41031);
    case 6278:
        return LoadResString(41032);
    default:
        return LoadResString(id);
    }
}

QString V1Alarm(int code)
{
    return LoadResString(code == 1 ? 6283 : 6277);
}

QString V1CommandFailed()
{
    return LoadResString(6277);
}

// Older drives: the Chinese texts, built in.
QString OldText(UINT id)
{
    switch (id) {
    case 6284:
        return QStringLiteral("龙门使能ON");
    case 6278:
        return QStringLiteral("龙门使能OFF");
    default:
        return LoadResString(id, LANG_CHINESE_SIMPLIFIED);
    }
}

QString OldAlarm(int code)
{
    return code == 1 ? QStringLiteral("设备故障") : QStringLiteral("通信已断开");
}

QString OldCommandFailed()
{
    return QStringLiteral("通信失败");
}

const MotionTexts kV1Texts{&V1Text, &V1Alarm, nullptr, &V1CommandFailed};
const MotionTexts kOldTexts{&OldText, &OldAlarm, nullptr, &OldCommandFailed};

} // namespace

const MotionTexts* CGantryPositionJog::Texts(const GantryFamily& family)
{
    return family.v1 ? &kV1Texts : &kOldTexts;
}

// The texts go into env before the base takes it over. The lambda reads the parameter, because
// m_family is not yet bound while the base is constructed. family and axes are kept as references
// and must outlive this object.
CGantryPositionJog::CGantryPositionJog(const GantryFamily& family, const CGantryAxes& axes, MotionEnv env,
                                       InterfaceSetpChange* stepChange)
    : CPositionJog([&] {
          env.texts = Texts(family);
          return std::move(env);
      }()),
      m_family(family), m_axes(axes), m_stepChange(stepChange)
{
    m_ctrl[IDC_HOMING] = true;
}

void CGantryPositionJog::Say(const QString& text) const
{
    platform::MessageBox(m_env.owner, text);
}

void CGantryPositionJog::Pause(int ms) const
{
    static const std::atomic<bool> never{false};
    if (m_env.sleep)
        m_env.sleep(ms, never);
}

void CGantryPositionJog::OnInitDialog()
{
    m_bLampsShown = false;
    m_run.m_nMode = 1;
    EnableJogControls(false);
    ReadScale();
    if (m_env.ddrMotor && !m_env.linearMotor)
        m_nJogSpeed = 20;
    CInterfaceModbusRtu* link = m_env.link;
    UINT limit = 0;
    m_nSpeedLimit = link->ReadReg16(0x0011, &limit, 10) ? static_cast<int>(limit) : 1000;
    std::int64_t distance = 0;
    if (m_env.linearMotor) {
        m_strSpeedRange = QStringLiteral("mm/s [1, %1]").arg(m_nSpeedLimit);
        m_strSpeedUnit = QStringLiteral("mm/s");
        m_strUserUnitRadio = Text(6297);
        double p0029 = 0;
        // P0029 over the scale is the starting distance: 20 at a scale of 0.5 gives 40. A failed
        // read or a zero scale leaves 0.
        if (ReadParamByCode(m_env.codes, QStringLiteral("P0029"), link, &p0029, 10) && m_run.m_dScale != 0)
            distance = static_cast<std::int64_t>(std::trunc(p0029 / m_run.m_dScale));
    } else {
        m_strSpeedRange = QStringLiteral("rpm [1, %1]").arg(m_nSpeedLimit);
        m_strSpeedUnit = QStringLiteral("rpm");
        m_strUserUnitRadio = Text(6298);
        distance = static_cast<std::int64_t>(std::trunc(m_run.m_dScale));
    }
    UINT offline = 0;
    if (link->ReadReg16(0x2023, &offline, 10))
        m_bOffline = offline == 65535;
    m_run.m_nRunSpeed = m_nSpeedLimit / 2;
    m_run.m_strEncDistance = QString::number(distance);
    m_nUnitState = 0;
    OnUnitSwitch(true);
    UpdateRunAccLimit();
    UpdateJogAccLimit();
    OnRunModeRadio(!m_family.v1);
    ShowHomingMode();
}

void CGantryPositionJog::EnableJogControls(bool e)
{
    CPositionJog::EnableJogControls(e);
    m_ctrl[IDC_HOMING] = e;
}

BOOL CGantryPositionJog::Enable()
{
    if (!ValidateJogParams())
        return FALSE;
    CInterfaceModbusRtu* link = m_env.link;
    if (!(m_family.v1 ? CheckServoReady(m_env.owner, link) : CheckDeviceReady(m_env.owner, link)))
        return FALSE;
    const auto poles = [this](bool master) {
        UINT done = 1;
        // Only a successful read with zero in the low 16 bits refuses the enable; a read that
        // fails counts as passed.
        if (!m_axes.AxisReadReg16(0x3044, &done, master) || (done & 0xFFFF) != 0)
            return true;
        platform::MessageBox(nullptr, master ? QStringLiteral("主轴未进行磁极辨识！")
                                             : QStringLiteral("从轴未进行磁极辨识！"));
        if (m_stepChange)
            m_stepChange->ChangeStep(kGantryIdentifyStep);
        return false;
    };
    if (!poles(false) || !poles(true))
        return FALSE;
    UINT pos = 0;
    if (link->ReadReg32(m_nPosReg, &pos, m_env.lowWordFirst, 1))
        OnJogPosition(pos);
    // The ramp follows from acceleration and speed: 200 and 60 give 200 * 1000 / 60 = 3333.3,
    // written as 3333. The speed must be nonzero by this point.
    const auto ramp = static_cast<UINT>(std::trunc(m_nJogAcc * 1000.0 / m_nJogSpeed));
    // The chain stops at the first failed write, so 0x3008 is set to 1 only after every register
    // before it was accepted.
    bool ok = link->WriteReg16(0x3009, static_cast<UINT>(m_nJogSpeed), 10) &&
              link->WriteReg16(0x300A, ramp, 10) && link->WriteReg16(0x300B, 0, 10) &&
              link->WriteReg16(0x300C, 0, 10) && link->WriteReg16(0x301D, 1, 10) &&
              link->WriteReg16(0x3001, 1, 10) && link->WriteReg16(0x3000, 60, 10);
    if (ok) {
        Pause(10);
        ok = link->WriteReg16(0x3008, 1, 10);
    }
    if (!ok) {
        Say(Text(6277));
        return FALSE;
    }
    // The mode is latched before the worker starts, as the worker reads it on each pass it makes.
    // The phase goes back to 0 so that the coupling runs again from its first write.
    m_bMasterSlave = !m_family.v1 && m_bMasterSlaveRadio;
    ClearLimitTexts();
    m_nMasterSlavePhase = 0;
    m_bEnabled = true;
    m_monitor.Start([this] { return MonitorCycle(); });
    EnableJogControls(true);
    EnableRunControls(true);
    return TRUE;
}

// The worker stops first, since a later pass would write its hold value over the 40. Results are
// not checked, so the remaining writes are still tried when one fails. The slave's 0x3008 is
// cleared last, 500 ms after the master's registers.
void CGantryPositionJog::DisableGantry()
{
    m_bEnabled = false;
    m_monitor.Stop();
    CInterfaceModbusRtu* link = m_env.link;
    link->WriteReg16(0x221B, 0, 10);
    if (!m_family.v1)
        link->WriteReg16(0x221A, 0, 10);
    link->WriteReg16(0x301D, 1, 10);
    link->WriteReg16(0x3008, 0, 10);
    link->WriteReg16(0x3000, 40, 10);
    Pause(500);
    m_axes.SlaveWriteReg(0x3008, 0, 10);
}

void CGantryPositionJog::Disable()
{
    DisableGantry();
    m_nMasterSlavePhase = 0;
    ClearLimitTexts();
    EnableJogControls(false);
}

// One pass of the worker; it returns false after posting an alarm, before any hold value is
// written. It reaches the window only through post and the atomics.
bool CGantryPositionJog::MonitorCycle()
{
    CInterfaceModbusRtu* link = m_env.link;
    if (m_env.connected && !m_env.connected()) {
        m_env.post(WM_JOG_ALARM, 3, 0);
        return false;
    }
    if (ReadServoState(link, 10) == 3) {
        m_env.post(WM_JOG_ALARM, 1, 0);
        return false;
    }
    UINT keep = 60;
    // One step per pass, so 0x3000 is still refreshed while waiting: phase 0 writes 0x221B, phase
    // 1 polls until 0x2231 reads 2 and then sets 0x221A, and phase 2 has nothing left to do.
    if (m_bMasterSlave.load()) {
        // The slave follows once the drive reports the master-slave line up.
        if (m_nMasterSlavePhase == 0) {
            link->WriteReg16(0x221B, 1, 10);
            m_nMasterSlavePhase = 1;
        } else if (m_nMasterSlavePhase == 1) {
            UINT state = 0;
            if (link->ReadReg16(0x2231, &state, 10) && state == 2) {
                link->WriteReg16(0x221A, 1, 10);
                m_nMasterSlavePhase = 2;
            }
        }
    } else {
        // A successful homing goes through states 3, 4, 6 and 7, and those passes end by writing
        // 70, 70, 60 and 60 to 0x3000.
        switch (m_nHomingState.load()) {
        case HomingStart:
            link->WriteReg16(0x3000, 10, 10);
            Pause(20);
            link->WriteReg16(0x302E, 1, 10);
            m_nHomingState = HomingRunning;
            keep = 70;
            break;
        case HomingRunning: {
            UINT status = 0;
            if (link->ReadReg16(0x302D, &status, 1)) {
                if (status == 1) {
                    m_nHomingState = HomingDone;
                } else if (status == 2) {
                    // Failure is posted at once, while success is posted from HomingDone one pass
                    // later. From the next pass on, HomingFailed falls to the default case and
                    // holds 10.
                    m_env.post(WM_JOG_HOMING_RESULT, 2, 0);
                    m_nHomingState = HomingFailed;
                }
            }
            keep = 70;
            break;
        }
        case HomingStop:
            link->WriteReg16(0x302E, 0, 10);
            m_nHomingState = HomingOff;
            keep = 10;
            break;
        case HomingDone:
            m_env.post(WM_JOG_HOMING_RESULT, 0, 0);
            link->WriteReg16(0x3000, 10, 10);
            Pause(20);
            m_nHomingState = HomingOff;
            keep = 60;
            break;
        case HomingOff:
            keep = 60;
            break;
        default:
            keep = 10;
            break;
        }
    }
    link->WriteReg16(0x3000, keep, 10);
    UINT pos = 0;
    if (link->ReadReg32(m_nPosReg, &pos, m_env.lowWordFirst, 1))
        m_env.post(WM_JOG_POSITION, pos, 0);
    if (m_nRunDoneWatch.load()) {
        UINT done = 0;
        if (link->ReadReg16(0x3041, &done, 1))
            m_env.post(WM_JOG_RUN_DONE, done, 0);
    }
    return true;
}

// The worker ends itself after posting an alarm, but the registers keep what Enable wrote, so the
// full disable runs here too.
void CGantryPositionJog::OnJogAlarm(int code)
{
    Say(AlarmText(m_env, code));
    DisableGantry();
    EnableJogControls(false);
}

BOOL CGantryPositionJog::OnStart(bool positive)
{
    if (!CPositionJog::OnStart(positive))
        return FALSE;
    // HomingOff makes the worker hold 60; left in HomingIdle or HomingFailed it would hold 10.
    if (m_family.v1)
        m_nHomingState = HomingOff;
    return TRUE;
}

BOOL CGantryPositionJog::CheckLimitPositions()
{
    return CheckLimitPair(m_env, m_strPosLimitShown, m_strNegLimitShown, m_nPosLimit, m_nNegLimit, true);
}

void CGantryPositionJog::OnDestroy()
{
    m_monitor.Stop();
    // With offline running the drive goes on as it is.
    if (!m_bEnabled || m_bOffline)
        return;
    CInterfaceModbusRtu* link = m_env.link;
    link->WriteReg16(0x3000, 0, 10);
    link->WriteReg16(0x3008, 0, 10);
    link->WriteReg16(0x301D, 0, 10);
    DisableGantry();
}

BOOL CGantryPositionJog::OnOffline(bool on)
{
    if (!m_env.link->WriteReg16(0x2023, on ? 65535 : 1, 10)) {
        Say(m_family.v1 ? Text(6277) : QStringLiteral("下载参数失败，请检查通信是否正常。"));
        return FALSE;
    }
    // Changed only after an accepted write, so a refused one leaves the old value for the window
    // to show.
    m_bOffline = on;
    return TRUE;
}

// Only records the request; the worker does the register writes on its next pass. The caption and
// m_bHomingRunning change at once, without waiting for the drive.
void CGantryPositionJog::OnHomingButton()
{
    if (!m_bHomingRunning) {
        m_nHomingButton = 38503;
        m_bHomingRunning = true;
        m_nHomingState = HomingStart;
    } else {
        m_nHomingButton = 38502;
        m_bHomingRunning = false;
        m_nHomingState = HomingStop;
    }
}

// Both outcomes clear 0x302E, which the worker leaves at 1 when homing ends by itself, and then
// give the button its start caption again.
void CGantryPositionJog::OnHomingResult(WPARAM result)
{
    if (result == 0) {
        m_env.link->WriteReg16(0x302E, 0, 10);
        Say(Text(38510));
        EnableRunControls(true);
    } else {
        Say(Text(38511));
        m_env.link->WriteReg16(0x302E, 0, 10);
    }
    m_nHomingButton = 38502;
    m_bHomingRunning = false;
}

void CGantryPositionJog::ShowHomingMode()
{
    UINT mode = 0;
    // The low 16 bits are taken as signed, so 65535 shows as -1. A failed read keeps the earlier
    // text.
    if (m_env.link->ReadReg16(0x132D, &mode, 10))
        m_strHomingMode = QStringLiteral("当前回原模式: %1").arg(static_cast<std::int16_t>(mode & 0xFFFF));
}

void CGantryPositionJog::OnRunModeRadio(bool masterSlave)
{
    m_bMasterSlaveRadio = masterSlave;
    m_ctrl[IDC_HOMING_DETAILS] = !masterSlave;
}

} // namespace kovalin
