#include "sim/ethercat/EcatSlave.h"

namespace sim {

EcatSlave::EcatSlave() : m_mem(0x10000, 0)
{
    m_mem[0x0000] = 0x11; // ESC type
    m_mem[0x0001] = 0x02; // revision
    m_mem[0x0004] = 8;    // FMMUs
    m_mem[0x0005] = 8;    // SyncManagers
}

void EcatSlave::EscRead(uint16_t ado, uint8_t* out, size_t length)
{
    for (size_t i = 0; i < length; ++i)
        out[i] = m_mem[(ado + i) & 0xFFFF];
}

void EcatSlave::EscWrite(uint16_t ado, const uint8_t* in, size_t length)
{
    for (size_t i = 0; i < length; ++i) {
        const uint16_t a = uint16_t(ado + i);
        if (IsWritable(a))
            m_mem[a] = in[i];
    }
}

bool EcatSlave::IsWritable(uint16_t ado) const
{
    if (ado < 0x0010)
        return false; // information registers
    if (ado >= 0x0130 && ado < 0x0140)
        return false; // AL status
    return true;
}

uint16_t EcatSlave::ConfiguredAddress() const
{
    return Reg16(0x0010);
}

uint16_t EcatSlave::Reg16(uint16_t ado) const
{
    return uint16_t(m_mem[ado] | (m_mem[uint16_t(ado + 1)] << 8));
}

void EcatSlave::SetReg16(uint16_t ado, uint16_t value)
{
    m_mem[ado] = uint8_t(value & 0xFF);
    m_mem[uint16_t(ado + 1)] = uint8_t(value >> 8);
}

std::vector<EcatSlave::LogEntry> EcatSlave::Log() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_log;
}

void EcatSlave::ClearLog()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_log.clear();
}

void EcatSlave::AppendLog(const LogEntry& e)
{
    m_log.push_back(e);
}

} // namespace sim
