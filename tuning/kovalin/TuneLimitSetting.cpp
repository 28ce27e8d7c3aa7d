#include "tuning/kovalin/TuneLimitSetting.h"

#include "link/kovalin/InterfaceModbusRtu.h"
#include "motion/kovalin/PositionJog.h"
#include "platform/UserPrompt.h"
#include "platform/kovalin/LangText.h"

#include <chrono>
#include <cmath>
#include <thread>

namespace kovalin {

namespace {
constexpr int kAccCap = 5000;

void Say(const MotionEnv& env, UINT id, const QStringList& args = {})
{
    const QString text = MotionText(env, id);
    platform::MessageBox(env.owner, args.isEmpty() ? text : FormatText(text, args));
}

int AccLimitFor(int speed)
{
    const long long limit = static_cast<long long>(speed) * 5000 / 1000;
    return static_cast<int>(std::clamp<long long>(limit, 0, kAccCap));
}
} // namespace

CTuneLimitSetting::CTuneLimitSetting(MotionEnv env) : m_env(std::move(env)), m_monitor(m_env.sleep) {}

CTuneLimitSetting::~CTuneLimitSetting()
{
    OnDestroy();
}

bool CTuneLimitSetting::IsCtrlEnabled(int id) const
{
    auto it = m_ctrl.find(id);
    return it == m_ctrl.end() || it->second;
}

void CTuneLimitSetting::ReadSpeedLimit()
{
    UINT limit = 0;
    m_nSpeedLimit = m_env.link->ReadReg16(0x0011, &limit, 10) ? static_cast<int>(limit) : 1000;
}

void CTuneLimitSetting::OnInitDialog()
{
    ReadSpeedLimit();
    if (m_env.ddrMotor)
        m_nJogSpeed = 20;
    ShowEnabled(false);
    UpdateJogAccLimit();
    m_strCurPos = QString::number(m_nCurPos);
}

void CTuneLimitSetting::UpdateJogAccLimit()
{
    m_nAccLimit = AccLimitFor(m_nJogSpeed);
    if (m_nJogAcc > m_nAccLimit)
        m_nJogAcc = m_nAccLimit;
}

QString CTuneLimitSetting::SpeedRangeText() const
{
    return (m_env.linearMotor ? QStringLiteral("mm/s [1, %1]") : QStringLiteral("rpm [1, %1]"))
        .arg(m_nSpeedLimit);
}

QString CTuneLimitSetting::AccRangeText() const
{
    return QStringLiteral("ms[0, %1]").arg(m_nAccLimit);
}

BOOL CTuneLimitSetting::ValidateJogParams()
{
    if (m_nJogSpeed < 1 || m_nJogSpeed > m_nSpeedLimit) {
        Say(m_env, 6303, {QString::number(m_nSpeedLimit)});
        return FALSE;
    }
    // The limit of the speed now in the edit, so that the 16-bit ramp register cannot wrap.
    m_nAccLimit = AccLimitFor(m_nJogSpeed);
    if (m_nJogAcc < 0 || m_nJogAcc > m_nAccLimit) {
        Say(m_env, 6304, {QString::number(m_nAccLimit)});
        return FALSE;
    }
    return TRUE;
}

void CTuneLimitSetting::ShowEnabled(bool enabled)
{
    for (int id : {IDC_JOG_FWD, IDC_JOG_REV, IDC_APPLY_POS, IDC_APPLY_NEG})
        m_ctrl[id] = enabled;
    for (int id : {IDC_SPEED, IDC_ACC})
        m_ctrl[id] = !enabled;
}

void CTuneLimitSetting::OnEnableButton()
{
    if (m_bEnabled)
        DisableServo();
    else
        Enable();
}

BOOL CTuneLimitSetting::Enable()
{
    if (!ValidateJogParams() || !RunMotionPrechecks(m_env))
        return FALSE;
    CInterfaceModbusRtu* link = m_env.link;
    UINT value = 0;
    if (link->ReadReg32(0x0924, &value, m_env.lowWordFirst, 1))
        OnJogPosition(value);
    if (link->ReadReg32(0x300E, &value, m_env.lowWordFirst, 1))
        m_nPosLimit = static_cast<std::int32_t>(value);
    if (link->ReadReg32(0x3010, &value, m_env.lowWordFirst, 1))
        m_nNegLimit = static_cast<std::int32_t>(value);
    bool ok = WriteJogSettings() && link->WriteReg16(0x300B, 0, 10) && link->WriteReg16(0x300C, 0, 10) &&
              link->WriteReg16(0x301D, 1, 10) && link->WriteReg16(0x3001, 1, 10) &&
              link->WriteReg16(0x3000, 60, 10);
    if (ok) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ok = link->WriteReg16(0x3008, 1, 10);
    }
    if (!ok) {
        Say(m_env, 6277);
        return FALSE;
    }
    m_bEnabled = true;
    m_monitor.Start([this] { return MonitorCycle(); });
    JogServoOn(m_env).store(TRUE);
    ShowEnabled(true);
    return TRUE;
}

BOOL CTuneLimitSetting::WriteJogSettings()
{
    const UINT ramp = static_cast<UINT>(std::trunc(m_nJogAcc * 1000.0 / m_nJogSpeed));
    return m_env.link->WriteReg16(0x3009, static_cast<UINT>(m_nJogSpeed), 10) &&
           m_env.link->WriteReg16(0x300A, ramp, 10);
}

void CTuneLimitSetting::DisableServo()
{
    m_bEnabled = false;
    m_monitor.Stop();
    m_env.link->WriteReg16(0x301D, 1, 10);
    m_env.link->WriteReg16(0x3008, 0, 10);
    m_env.link->WriteReg16(0x3000, 40, 10);
    m_nJogDir.store(0);
    JogServoOn(m_env).store(FALSE);
    ShowEnabled(false);
}

bool CTuneLimitSetting::MonitorCycle()
{
    if (const int alarm = CheckMotionAlarm(m_env)) {
        if (m_env.post)
            m_env.post(WM_JOG_ALARM, static_cast<WPARAM>(alarm), 0);
        return false;
    }
    CInterfaceModbusRtu* link = m_env.link;
    link->WriteReg16(0x3000, 60, 10);
    UINT value = 0;
    if (link->ReadReg32(0x0924, &value, m_env.lowWordFirst, 1) && m_env.post)
        m_env.post(WM_JOG_POSITION, value, 0);
    const int dir = m_nJogDir.load();
    if ((dir == 1 || dir == 2) &&
        link->ReadReg32(dir == 1 ? 0x300E : 0x3010, &value, m_env.lowWordFirst, 1) && m_env.post)
        m_env.post(WM_JOG_LIMIT, static_cast<WPARAM>(dir), static_cast<LPARAM>(value));
    return true;
}

void CTuneLimitSetting::OnJogCommand(int id, WORD notification)
{
    CInterfaceModbusRtu* link = m_env.link;
    if (id == IDC_JOG_FWD && notification == 0x0201) {
        link->WriteReg16(0x301D, 0, 10);
        link->WriteReg16(0x300B, 1, 10);
        link->WriteReg16(0x300C, 0, 10);
        m_nJogDir.store(1);
    } else if (id == IDC_JOG_REV && notification == 0x0201) {
        link->WriteReg16(0x300C, 0, 10);
        link->WriteReg16(0x301D, 0, 10);
        link->WriteReg16(0x300B, 2, 10);
        m_nJogDir.store(2);
    } else if (id == IDC_JOG_FWD || id == IDC_JOG_REV) {
        link->WriteReg16(0x300B, 0, 10);
        m_nJogDir.store(0);
    }
}

void CTuneLimitSetting::OnJogPosition(WPARAM value)
{
    m_nCurPos = static_cast<std::int32_t>(static_cast<UINT>(value));
    m_strCurPos = QString::number(m_nCurPos);
}

void CTuneLimitSetting::OnJogLimit(WPARAM direction, LPARAM value)
{
    const std::int64_t v = static_cast<std::int32_t>(static_cast<UINT>(value));
    if (direction == 1)
        m_nPosLimit = v;
    else if (direction == 2)
        m_nNegLimit = v;
}

void CTuneLimitSetting::OnJogAlarm(int code)
{
    ShowMotionAlarm(m_env, code);
    DisableServo();
}

BOOL CTuneLimitSetting::OnApply(bool positive)
{
    const UINT low = static_cast<UINT>(static_cast<std::uint64_t>(m_nCurPos) & 0xFFFFFFFFu);
    if (!m_env.link->WriteReg32(positive ? 0x300E : 0x3010, low, m_env.lowWordFirst, 1)) {
        platform::MessageBox(m_env.owner, CommandFailedText(m_env));
        return FALSE;
    }
    const QString text = QString::number(static_cast<std::int32_t>(low));
    if (positive) {
        m_nPosLimit = m_nCurPos;
        m_strPosLimit = text;
    } else {
        m_nNegLimit = m_nCurPos;
        m_strNegLimit = text;
    }
    return TRUE;
}

BOOL CTuneLimitSetting::CheckLimitPositions()
{
    return CheckLimitPair(m_env, m_strPosLimit, m_strNegLimit, m_nPosLimit, m_nNegLimit);
}

BOOL CTuneLimitSetting::OnOK()
{
    if (!CheckLimitPositions())
        return FALSE;
    m_monitor.Stop();
    m_env.link->WriteReg16(0x3000, 0, 10);
    m_env.link->WriteReg16(0x3008, 0, 10);
    m_env.link->WriteReg16(0x301D, 0, 10);
    return TRUE;
}

void CTuneLimitSetting::OnDestroy()
{
    if (m_bDestroyed)
        return;
    m_bDestroyed = true;
    JogServoOn(m_env).store(FALSE);
    m_monitor.Stop();
    m_bEnabled = false;
    ReleaseDrive();
}

void CTuneLimitSetting::ReleaseDrive()
{
    m_env.link->WriteReg16(0x3000, 0, 10);
    m_env.link->WriteReg16(0x3008, 0, 10);
    m_env.link->WriteReg16(0x301D, 0, 10);
    m_env.link->WriteReg16(0x3000, 40, 10);
}

} // namespace kovalin
