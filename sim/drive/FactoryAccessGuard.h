#pragma once
// Parameters that need factory access: the drive refuses writes to their registers until the
// access code was written to 0x0500; any other value written there locks them again.
#include "sim/drive/DriveSim.h"

#include <atomic>
#include <set>

namespace sim {

class FactoryAccessGuard : public DriveBehaviour
{
public:
    static constexpr uint16_t kRegAccess = 0x0500;
    FactoryAccessGuard(std::set<uint16_t> registers, uint16_t code)
        : m_guarded(std::move(registers)), m_code(code)
    {
    }

    bool RefuseWrite(uint16_t address, uint16_t) override { return m_guarded.count(address) && !m_open; }
    void OnWritten(Memory&, uint16_t address, uint16_t value, std::chrono::steady_clock::time_point) override
    {
        if (address == kRegAccess)
            m_open = value == m_code;
    }
    bool IsOpen() const { return m_open; }

private:
    const std::set<uint16_t> m_guarded;
    const uint16_t m_code;
    std::atomic<bool> m_open{false};
};

} // namespace sim
