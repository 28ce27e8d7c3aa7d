#include "motion/tessvane/PositionJog.h"

#include "link/kovalin/InterfaceModbusRtu.h"
#include "motion/tessvane/MotionKit.h"
#include "params/kovalin/ParamByCode.h"
#include "platform/Log.h"
#include "platform/UserPrompt.h"

#include <cmath>

namespace tessvane {

namespace {
constexpr std::int64_t kMaxDistance = 1073741824; // 2^30
} // namespace

void CPositionJog::OnInitDialog()
{
    kovalin::CInterfaceModbusRtu* link = m_env.link;
    m_bLampsShown = false;
    m_run.m_nMode = 1;
    EnableJogControls(false);
    if (m_env.linearMotor) {
        if (kovalin::HasFactoryAccessCode(m_env))
            kovalin::WriteFactoryAccess(m_env);
        else
            platform::LogWarning(QStringLiteral("position jog: no factory access code configured"));
        double p0030 = 0;
        if (kovalin::ReadParamByCode(m_env.codes, QStringLiteral("P0030"), link, &p0030, 10))
            m_run.m_dScale = p0030 / 1000.0;
        m_run.m_nFactor1 = 1;
        m_run.m_nFactor2 = 1;
    } else {
        ReadRotaryScale();
    }
    UINT limit = 0;
    m_nSpeedLimit = link->ReadReg16(0x0011, &limit, 10) ? static_cast<int>(limit) : 1000;
    std::int64_t distance = 0;
    if (m_env.linearMotor) {
        m_strSpeedRange = QStringLiteral("mm/s [1, %1]").arg(m_nSpeedLimit);
        m_strSpeedUnit = QStringLiteral("mm/s");
        m_strUserUnitRadio = QStringLiteral("用户单位(mm)");
        m_run.m_nRunSpeed = 400;
        double p0029 = 0;
        if (kovalin::ReadParamByCode(m_env.codes, QStringLiteral("P0029"), link, &p0029, 10) &&
            m_run.m_dScale != 0)
            distance = static_cast<std::int64_t>(std::trunc(p0029 / m_run.m_dScale));
    } else {
        m_strSpeedRange = QStringLiteral("rpm [1, %1]").arg(m_nSpeedLimit);
        m_strSpeedUnit = QStringLiteral("rpm");
        m_strUserUnitRadio = QStringLiteral("用户单位(rev)");
        distance = static_cast<std::int64_t>(std::trunc(m_run.m_dScale));
    }
    m_run.m_strEncDistance = QString::number(distance);
    m_nJogAccLimit = kJogTimeMax;
    m_nRunAccLimit = kRunAccMax;
    m_strJogAccRange = QStringLiteral("ms  [1-5000]");
    m_strRunAccRange = QStringLiteral("[0, 65535]");
    m_nUnitState = 0;
    OnUnitSwitch(true);
}

BOOL CPositionJog::ValidateJogParams()
{
    return CheckJogSettings(m_env, m_nJogSpeed, m_nSpeedLimit, m_nJogAcc);
}

BOOL CPositionJog::ValidateRunParams()
{
    auto refuse = [this](const QString& text) {
        platform::MessageBox(m_env.owner, text);
        return FALSE;
    };
    const std::int64_t d = m_run.GetRunDistance();
    if (d < 0 || d > kMaxDistance)
        return refuse(QStringLiteral("移动距离超限[0, 2^30]"));
    const std::int64_t speed = m_run.m_nRunSpeed;
    if (speed < 1 || speed > m_nSpeedLimit)
        return refuse(QStringLiteral("最大运行速度超限[1, %1]").arg(m_nSpeedLimit));
    if (m_run.m_nRunAcc < 0 || m_run.m_nRunAcc > kRunAccMax)
        return refuse(QStringLiteral("加减速时间超限[0, 65535]"));
    // 0x301F holds 16 bits: a longer ramp would reach the drive cut
    if (RampValue(m_run.m_nRunAcc, speed) > 0xFFFF)
        return refuse(QStringLiteral("加减速时间超限[0, %1]").arg(RampTimeBound(speed)));
    if (m_run.m_nWait < 0 || m_run.m_nWait > 10000)
        return refuse(QStringLiteral("等待时间超限[0, 10000]"));
    return TRUE;
}

BOOL CPositionJog::WriteJogSettings()
{
    return m_env.link->WriteReg16(0x3009, static_cast<UINT>(m_nJogSpeed), 10) &&
           m_env.link->WriteReg16(0x300A, static_cast<UINT>(m_nJogAcc), 10);
}

void CPositionJog::OnStartFailed()
{
    m_env.link->WriteReg16(0x3017, 0, 10);
}

void CPositionJog::OnDestroy()
{
    kovalin::JogServoOn(m_env).store(FALSE);
    m_monitor.Stop();
    m_bEnabled = false;
    m_env.link->WriteReg16(0x3000, 0, 10);
    m_env.link->WriteReg16(0x3008, 0, 10);
    m_env.link->WriteReg16(0x301D, 0, 10);
}

} // namespace tessvane
