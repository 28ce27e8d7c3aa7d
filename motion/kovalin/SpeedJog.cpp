#include "motion/kovalin/SpeedJog.h"

#include "link/kovalin/InterfaceModbusRtu.h"
#include "platform/UserPrompt.h"
#include "platform/kovalin/LangText.h"

#include <cmath>

namespace kovalin {

CSpeedJog::CSpeedJog(MotionEnv env) : m_env(std::move(env)), m_monitor(m_env.sleep) {}

CSpeedJog::~CSpeedJog()
{
    m_monitor.Stop();
}

void CSpeedJog::ReadSpeedLimit()
{
    UINT limit = 0;
    m_nSpeedLimit = m_env.link->ReadReg16(0x0011, &limit, 10) ? static_cast<int>(limit) : 3000;
}

void CSpeedJog::Open()
{
    ReadSpeedLimit();
    if (m_env.ddrMotor && !m_env.linearMotor)
        m_nJogSpeed = 20;
    UpdateAccLimit();
}

void CSpeedJog::UpdateAccLimit()
{
    const long long limit = static_cast<long long>(m_nJogSpeed) * 65535 / 1000;
    m_nAccLimit = static_cast<int>(std::min<long long>(std::max<long long>(limit, 0), 65535));
    if (m_nAccDec > m_nAccLimit)
        m_nAccDec = m_nAccLimit;
}

QString CSpeedJog::SpeedRangeText() const
{
    return (m_env.linearMotor ? QStringLiteral("mm/s [1, %1]") : QStringLiteral("rpm [1, %1]"))
        .arg(m_nSpeedLimit);
}

QString CSpeedJog::AccRangeText() const
{
    return QStringLiteral("ms[0, %1]").arg(m_nAccLimit);
}

BOOL CSpeedJog::ValidateJogParams()
{
    if (m_nJogSpeed < 1 || m_nJogSpeed > m_nSpeedLimit) {
        platform::MessageBox(m_env.owner, QStringLiteral("JOG速度超限[1, %1]").arg(m_nSpeedLimit));
        return FALSE;
    }
    if (m_nAccDec < 0 || m_nAccDec > m_nAccLimit) {
        platform::MessageBox(m_env.owner, QStringLiteral("加减速时间超限[0, %1]").arg(m_nAccLimit));
        return FALSE;
    }
    return TRUE;
}

BOOL CSpeedJog::OnEnableButton()
{
    if (!m_bEnabled)
        return Enable();
    m_nJogState.store(1);
    DisableServo();
    return FALSE;
}

BOOL CSpeedJog::Enable()
{
    if (!ValidateJogParams() || !RunMotionPrechecks(m_env))
        return FALSE;
    if (!WriteJogSettings()) {
        platform::MessageBox(m_env.owner, MotionText(m_env, 6277));
        return FALSE;
    }
    m_nJogState.store(2);
    m_bEnabled = true;
    m_monitor.Start([this] { return MonitorCycle(); });
    return TRUE;
}

BOOL CSpeedJog::WriteJogSettings()
{
    CInterfaceModbusRtu* link = m_env.link;
    link->WriteReg16(0x2000, 0x80, 10);
    const UINT ramp = static_cast<UINT>(std::trunc(m_nAccDec * 1000.0 / m_nJogSpeed));
    return link->WriteReg16(0x1406, static_cast<UINT>(m_nJogSpeed), 10) &&
           link->WriteReg16(0x1408, ramp, 10) && link->WriteReg16(0x1409, ramp, 10);
}

bool CSpeedJog::MonitorCycle()
{
    if (const int alarm = CheckMotionAlarm(m_env)) {
        if (m_env.post)
            m_env.post(WM_JOG_ALARM, static_cast<WPARAM>(alarm), 0);
        return false;
    }
    static constexpr UINT kWords[] = {0, 0x41, 0x01, 0x11, 0x21};
    const int state = m_nJogState.load();
    if (state >= 1 && state <= 4)
        m_env.link->WriteReg16(0x2000, kWords[state], 10);
    return true;
}

void CSpeedJog::DisableServo()
{
    m_bEnabled = false;
    m_monitor.Stop();
    m_env.link->WriteReg16(0x2000, 0x41, 10);
}

void CSpeedJog::OnJogButton(int id, WORD notification)
{
    if (id != kForwardButton && id != kReverseButton)
        return;
    if (notification == 0x0201) {
        m_env.link->WriteReg16(0x1406, static_cast<UINT>(m_nJogSpeed), 10);
        m_nJogState.store(id == kReverseButton ? 4 : 3);
    } else {
        m_env.link->WriteReg16(0x1406, 0, 10);
        m_nJogState.store(2);
    }
}

void CSpeedJog::OnAlarm(int code)
{
    ShowMotionAlarm(m_env, code);
    DisableServo();
}

void CSpeedJog::Destroy()
{
    DisableServo();
}

} // namespace kovalin
