#include "shell/controls/tessvane/FuncodeLedCtrl.h"

#include "params/tessvane/SysParam.h"

namespace tessvane {

CFuncodeLedCtrl::CFuncodeLedCtrl(QWidget* parent) : CFuncodeLedBase(parent)
{
    m_bWriteRefusedStep = true;
}

void CFuncodeLedCtrl::BindParameter(const QString& code)
{
    Bind(code);
}

bool CFuncodeLedCtrl::FindDefinition(const QString& code, Definition& out) const
{
    const CProjectModule* module = m_pModule ? m_pModule : GetSysParam().m_pCurModule;
    const CGlobalVariable* variable =
        module && module->m_pGlobal ? module->m_pGlobal->FindVariable(code) : nullptr;
    if (!variable)
        return false;
    out.name = variable->GetName();
    out.plainUnit = variable->GetPlainUnit();
    out.address = variable->m_nAddress;
    out.sign = variable->m_nSign;
    out.decimals = variable->m_nDecimalPlaces;
    out.min = variable->m_nMin;
    out.max = variable->m_nMax;
    return true;
}

CInterfaceModbusRtu* CFuncodeLedCtrl::Link(BYTE* slave) const
{
    if (m_pLink) {
        *slave = m_nSlave;
        return m_pLink;
    }
    CSysParam& settings = GetSysParam();
    *slave = settings.m_nSlaveAddr;
    return settings.m_pLink;
}

BOOL CFuncodeLedCtrl::ReadRegister(UINT reg, UINT* value)
{
    BYTE slave = 0;
    CInterfaceModbusRtu* link = Link(&slave);
    return link && link->ReadReg16(slave, reg, value, 10);
}

BOOL CFuncodeLedCtrl::WriteRegister(UINT reg, UINT value)
{
    BYTE slave = 0;
    CInterfaceModbusRtu* link = Link(&slave);
    return link && link->WriteReg16(slave, reg, value, 10);
}

} // namespace tessvane
