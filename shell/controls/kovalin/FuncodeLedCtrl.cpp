#include "shell/controls/kovalin/FuncodeLedCtrl.h"
#include "link/kovalin/InterfaceModbusRtu.h"
#include "params/kovalin/SysParam.h"
#include "platform/Log.h"
#include "platform/UserPrompt.h"
#include "platform/kovalin/LangText.h"

namespace kovalin {

namespace {
bool ConfiguredAccessCode(uint* code)
{
    bool ok = false;
    *code = GetSysParam().m_Access.m_strFactoryPassword.trimmed().toUInt(&ok);
    return ok && *code <= 0xFFFF;
}
} // namespace

CFuncodeLedCtrl::CFuncodeLedCtrl(QWidget* parent) : CFuncodeLedBase(parent) {}

CInterfaceModbusRtu& CFuncodeLedCtrl::Link() const
{
    return m_pLink ? *m_pLink : GetSysParam().m_ModbusOper;
}

void CFuncodeLedCtrl::WriteAccessCode()
{
    uint code = 0;
    if (!ConfiguredAccessCode(&code)) {
        platform::LogWarning(
            QStringLiteral("The factory access code in access.ini is not a 16-bit number; not sent."));
        return;
    }
    Link().WriteReg16(kRegAccess, code, 10);
}

void CFuncodeLedCtrl::BindFuncodeLed(const QString& code, BOOL bFactoryAccess)
{
    m_bFactoryAccess = bFactoryAccess;
    Bind(code);
}

bool CFuncodeLedCtrl::FindDefinition(const QString& code, Definition& out) const
{
    CDBPARAMETER record;
    if (!GetSysParam().m_ParamMap.Lookup(code, record))
        return false;
    out.name = record.m_strName;
    out.plainUnit = record.GetPlainUnit();
    out.address = record.m_nAddress;
    out.sign = record.m_nSign;
    out.decimals = record.m_nDecimalPlaces;
    out.min = record.m_nMin;
    out.max = record.m_nMax;
    return true;
}

BOOL CFuncodeLedCtrl::ReadRegister(UINT reg, UINT* value)
{
    return Link().ReadReg16(reg, value, 10);
}

BOOL CFuncodeLedCtrl::WriteRegister(UINT reg, UINT value)
{
    return Link().WriteReg16(reg, value, 10);
}

void CFuncodeLedCtrl::BeforeBindRead()
{
    if (m_bFactoryAccess)
        WriteAccessCode();
}

bool CFuncodeLedCtrl::MayWrite()
{
    if (!m_bFactoryAccess || m_nAddress == 0)
        return true;
    // A factory parameter without the access code would only be refused by the drive.
    if (uint code = 0; !ConfiguredAccessCode(&code)) {
        platform::MessageBox(this, LoadResString(38299));
        return false;
    }
    WriteAccessCode();
    return true;
}

void CFuncodeLedCtrl::OnWritten(int value)
{
    if (m_pNotify)
        m_pNotify->OnValueChange(m_strCode, value);
}

} // namespace kovalin
