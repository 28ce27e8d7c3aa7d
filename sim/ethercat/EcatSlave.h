#pragma once
// One simulated EtherCAT slave: the register space of its ESC as datagrams see it.
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

namespace sim {

class EcatSlave
{
public:
    struct LogEntry
    {
        uint8_t cmd;
        uint16_t adp; // as the datagram arrived at this slave
        uint16_t ado;
        uint16_t length;
    };

    EcatSlave();
    virtual ~EcatSlave() = default;
    EcatSlave(const EcatSlave&) = delete;
    EcatSlave& operator=(const EcatSlave&) = delete;

    // ESC access by one datagram (the caller holds Mutex()).
    virtual void EscRead(uint16_t ado, uint8_t* out, size_t length);
    virtual void EscWrite(uint16_t ado, const uint8_t* in, size_t length);

    uint16_t ConfiguredAddress() const; // register 0x0010
    uint16_t Reg16(uint16_t ado) const;
    void SetReg16(uint16_t ado, uint16_t value);

    std::vector<LogEntry> Log() const;
    void ClearLog();
    void AppendLog(const LogEntry& e);

    std::mutex& Mutex() const { return m_mutex; }

protected:
    // True for addresses a datagram may change (read-only registers keep their value).
    virtual bool IsWritable(uint16_t ado) const;
    std::vector<uint8_t> m_mem; // 64 KiB: registers below 0x1000, process memory above

private:
    mutable std::mutex m_mutex;
    std::vector<LogEntry> m_log;
};

} // namespace sim
