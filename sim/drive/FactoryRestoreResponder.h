#pragma once
// The drive's factory restore: 1 written to 0x0501 puts every parameter register back to its
// database default (the words given, a 32-bit parameter as two); other registers stay.
#include "sim/drive/DriveSim.h"

#include <atomic>
#include <map>

namespace sim {

class FactoryRestoreResponder : public DriveBehaviour
{
public:
    static constexpr uint16_t kRegRestore = 0x0501;
    explicit FactoryRestoreResponder(std::map<uint16_t, uint16_t> defaults) : m_defaults(std::move(defaults))
    {
    }

    void OnWritten(Memory& m, uint16_t address, uint16_t value,
                   std::chrono::steady_clock::time_point) override
    {
        if (address != kRegRestore || value != 1)
            return;
        for (const auto& [reg, word] : m_defaults)
            if (m.regs.count(reg))
                m.regs[reg] = word;
        m.regs[kRegRestore] = 0;
        ++m_restores;
    }
    int Restores() const { return m_restores; }

private:
    const std::map<uint16_t, uint16_t> m_defaults;
    std::atomic<int> m_restores{0};
};

} // namespace sim
