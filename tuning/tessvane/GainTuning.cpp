#include "tuning/tessvane/GainTuning.h"

#include "link/kovalin/InterfaceModbusRtu.h"
#include "motion/tessvane/MotionKit.h"
#include "platform/UserPrompt.h"

namespace tessvane {

CETune::CETune(kovalin::MotionEnv env) : kovalin::CETune(std::move(env), false)
{
    m_nSpeed = m_env.linearMotor ? 400 : 1000;
    m_nFinishPauseMs = 0;
}

void CETune::OnInitDialog()
{
    const std::int64_t speed = m_nSpeed;
    kovalin::CETune::OnInitDialog();
    m_nSpeed = speed; // the maximum read limits it only when a run starts
}

void CETune::UpdateAccLimit()
{
    m_nAccLimit = 65535;
}

BOOL CETune::WriteRunSettings()
{
    kovalin::CInterfaceModbusRtu* link = m_env.link;
    return link->WriteReg16(0x3020, 0, 10) && link->WriteReg16(0x301E, static_cast<UINT>(m_nSpeed), 10) &&
           link->WriteReg16(0x301F, static_cast<UINT>(m_nAccDec), 10) &&
           link->WriteReg16(0x3022, ScenarioLevelWord(), 10);
}

CManualTune::CManualTune(kovalin::MotionEnv env) : kovalin::CManualTune(std::move(env))
{
    m_bRunNeedsSavedModes = false;
}

BOOL CManualTune::StartTestCommand()
{
    kovalin::CInterfaceModbusRtu* link = m_env.link;
    link->WriteReg16(0x0400, kModeRegisterValue[m_nModeChoice], 10);
    link->WriteReg16(0x0507, 1, 10);
    if (!link->WriteReg16(0x0532, static_cast<UINT>(m_nMode), 10)) {
        platform::MessageBox(m_env.owner, kovalin::CommandFailedText(m_env));
        return FALSE;
    }
    return TRUE;
}

CTuneLimitSetting::~CTuneLimitSetting()
{
    OnDestroy(); // with this class's release, before the base is gone
}

void CTuneLimitSetting::OnInitDialog()
{
    ReadSpeedLimit();
    ShowEnabled(false);
    UpdateJogAccLimit();
    m_strCurPos = QString::number(m_nCurPos);
}

BOOL CTuneLimitSetting::ValidateJogParams()
{
    return CheckJogSettings(m_env, m_nJogSpeed, m_nSpeedLimit, m_nJogAcc);
}

BOOL CTuneLimitSetting::WriteJogSettings()
{
    return m_env.link->WriteReg16(0x3009, static_cast<UINT>(m_nJogSpeed), 10) &&
           m_env.link->WriteReg16(0x300A, static_cast<UINT>(m_nJogAcc), 10);
}

void CTuneLimitSetting::ReleaseDrive()
{
    m_env.link->WriteReg16(0x3000, 0, 10);
    m_env.link->WriteReg16(0x3008, 0, 10);
    m_env.link->WriteReg16(0x301D, 0, 10);
}

} // namespace tessvane
