#include "link/tessvane/SlaveLink.h"

#include "platform/Sync.h"

namespace tessvane {

CSlaveLink::CSlaveLink(tessvane::CInterfaceModbusRtu* link, BYTE slave) : m_link(link), m_slave(slave) {}

void CSlaveLink::SetLinkLostHandler(std::function<void()> handler)
{
    std::lock_guard lock(m_handlerLock);
    m_onLost = std::move(handler);
}

BOOL CSlaveLink::Report(BOOL ok)
{
    if (!ok && !platform::CCancelScope::IsCancelled()) {
        std::function<void()> onLost;
        {
            std::lock_guard lock(m_handlerLock);
            onLost = m_onLost;
        }
        if (onLost)
            onLost();
    }
    return ok;
}

BOOL CSlaveLink::WriteReg32(UINT reg, UINT value, BOOL lowWordFirst, int retries)
{
    return Report(m_link && m_link->WriteReg32(m_slave, reg, value, lowWordFirst, retries));
}

BOOL CSlaveLink::WriteReg16(UINT reg, UINT value, int retries)
{
    return Report(m_link && m_link->WriteReg16(m_slave, reg, value, retries));
}

BOOL CSlaveLink::ReadReg32(UINT reg, UINT* value, BOOL lowWordFirst, int retries)
{
    return Report(m_link && m_link->ReadReg32(m_slave, reg, value, lowWordFirst, retries));
}

BOOL CSlaveLink::ReadReg16(UINT reg, UINT* value, int retries)
{
    return Report(m_link && m_link->ReadReg16(m_slave, reg, value, retries));
}

BOOL CSlaveLink::ReadScopeBlock(WORD block, BYTE* out)
{
    return Report(m_link && m_link->ReadScopeBlock(m_slave, block, out));
}

BOOL CSlaveLink::IsLinearMotor()
{
    return m_link ? m_link->IsLinearMotor() : FALSE;
}

BOOL CSlaveLink::CheckPoleIdentify()
{
    return m_link ? m_link->CheckPoleIdentify(m_slave) : FALSE;
}

BOOL CSlaveLink::ReadRegisters(UINT start, UINT count, BYTE* out, int* outLength)
{
    return m_link ? m_link->ReadRegisters(m_slave, start, count, out, outLength) : FALSE;
}

BOOL CSlaveLink::WriteRegisters(UINT start, int count, const WORD* words)
{
    return m_link ? m_link->WriteRegisters(m_slave, start, words, count) : FALSE;
}

BOOL CSlaveLink::WriteRegisterBytes(UINT, int, const BYTE*)
{
    // The EtherCAT master answers this slot TRUE without sending anything: no block went out.
    return FALSE;
}

} // namespace tessvane
