#include "motion/tessvane/SpeedJog.h"

#include "link/kovalin/InterfaceModbusRtu.h"
#include "platform/UserPrompt.h"

namespace tessvane {

void CSpeedJog::Open()
{
    ReadSpeedLimit();
    UpdateAccLimit();
}

BOOL CSpeedJog::ValidateJogParams()
{
    if (m_nJogSpeed < 1 || m_nJogSpeed > m_nSpeedLimit) {
        platform::MessageBox(m_env.owner, QStringLiteral("JOG速度超限[1, %1]").arg(m_nSpeedLimit));
        return FALSE;
    }
    if (m_nAccDec < 0 || m_nAccDec > kJogTimeMax) {
        platform::MessageBox(m_env.owner, QStringLiteral("JOG加减速时间超限[0, 5000]"));
        return FALSE;
    }
    return TRUE;
}

BOOL CSpeedJog::WriteJogSettings()
{
    kovalin::CInterfaceModbusRtu* link = m_env.link;
    return link->WriteReg16(0x1406, static_cast<UINT>(m_nJogSpeed), 10) &&
           link->WriteReg16(0x1408, static_cast<UINT>(m_nAccDec), 10) &&
           link->WriteReg16(0x1409, static_cast<UINT>(m_nAccDec), 10);
}

} // namespace tessvane
