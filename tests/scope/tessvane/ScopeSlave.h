#pragma once
// A simulated slave as the scope tests use it: the scope registers seeded, and the register
// accesses it saw as they are compared: the drive's register (CoE 0x2000 + high byte, subindex low
// byte + 1), written or read, the value written; the capture block reads 0x5000 + i stand as
// themselves.
#include "platform/WinTypes.h"
#include "sim/ethercat/EcatSlave.h"

#include <ostream>
#include <vector>

namespace tvscopetest {

struct Access
{
    UINT reg;
    bool write;
    UINT value;
    bool operator==(const Access&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const Access& a)
{
    return os << std::hex << a.reg << (a.write ? " = " : " read") << (a.write ? a.value : 0);
}

// The scope's registers 0x3107..0x311A, all 0, as 16-bit objects.
inline void SeedScopeRegisters(sim::EcatSlave& slave)
{
    for (UINT reg = 0x3107; reg <= 0x311A; ++reg)
        slave.SetObject16(uint16_t(0x2000 + (reg >> 8)), uint8_t((reg & 0xFF) + 1), 0);
}

inline std::vector<Access> Accesses(const sim::EcatSlave& slave)
{
    std::vector<Access> out;
    for (const auto& r : slave.Requests()) {
        if (r.index >= 0x5000 && r.index < 0x6000) {
            out.push_back({UINT(r.index), false, 0});
            continue;
        }
        const UINT reg = UINT((r.index - 0x2000) << 8) | UINT((r.subindex + 255) & 0xFF);
        UINT value = 0;
        for (size_t b = 0; b < r.data.size(); ++b)
            value |= UINT(r.data[b]) << (8 * b);
        out.push_back({reg, !r.upload, value});
    }
    return out;
}

} // namespace tvscopetest
