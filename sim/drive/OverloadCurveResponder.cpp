#include "sim/drive/OverloadCurveResponder.h"

#include <algorithm>

namespace sim {

std::shared_ptr<OverloadCurveResponder> OverloadCurveResponder::Attach(DriveSim& drive)
{
    const auto mapIfMissing = [&drive](uint16_t reg, uint16_t value) {
        if (!drive.GetRegister(reg))
            drive.SetRegister(reg, value);
    };
    for (int i = 0; i < kBlockRegisters; ++i)
        mapIfMissing(static_cast<uint16_t>(kRegBlock + i), 0);
    mapIfMissing(kRegCommand, 0);
    mapIfMissing(0x0817, 100);
    mapIfMissing(0x080E, 100);
    mapIfMissing(0x0825, 0);
    auto responder = std::make_shared<OverloadCurveResponder>();
    // the factory curve: 300 s at 115 % down to 1 s, low byte first in each field
    Memory120& m = responder->m_drive;
    m[2] = 75; // 0.75 kW
    for (int k = 0; k < 55; ++k) {
        const auto tenths = static_cast<uint16_t>(std::max(10, 3000 - 55 * k));
        m[static_cast<size_t>(10 + 2 * k)] = static_cast<uint8_t>(tenths & 0xFF);
        m[static_cast<size_t>(11 + 2 * k)] = static_cast<uint8_t>(tenths >> 8);
    }
    drive.AddBehaviour(responder);
    return responder;
}

void OverloadCurveResponder::SetTransferTime(std::chrono::milliseconds time)
{
    std::lock_guard lock(m_mutex);
    m_time = time;
}

void OverloadCurveResponder::SetOutcome(std::optional<uint16_t> outcome)
{
    std::lock_guard lock(m_mutex);
    m_outcome = outcome;
}

OverloadCurveResponder::Memory120 OverloadCurveResponder::DriveMemory() const
{
    std::lock_guard lock(m_mutex);
    return m_drive;
}

OverloadCurveResponder::Memory120 OverloadCurveResponder::MotorMemory() const
{
    std::lock_guard lock(m_mutex);
    return m_motor;
}

void OverloadCurveResponder::OnWritten(Memory&, uint16_t address, uint16_t value,
                                       std::chrono::steady_clock::time_point now)
{
    std::lock_guard lock(m_mutex);
    if (address != kRegCommand || value < 1 || value > 4)
        return;
    m_command = value;
    m_end = m_outcome ? std::optional(now + m_time) : std::nullopt;
}

std::optional<std::chrono::steady_clock::time_point> OverloadCurveResponder::NextDeadline() const
{
    std::lock_guard lock(m_mutex);
    return m_end;
}

void OverloadCurveResponder::OnTimer(Memory& m, std::chrono::steady_clock::time_point now)
{
    std::lock_guard lock(m_mutex);
    if (!m_end || now < *m_end)
        return;
    m_end.reset();
    if (*m_outcome == 0) {
        // on the wire register 0xFFC0 + n carries bytes 2n and 2n + 1 in this order
        Memory120& memory = m_command == 1 || m_command == 3 ? m_drive : m_motor;
        for (int n = 0; n < kBlockRegisters; ++n) {
            const auto reg = static_cast<uint16_t>(kRegBlock + n);
            if (m_command <= 2) {
                const uint16_t v = m.regs[reg];
                memory[static_cast<size_t>(2 * n)] = static_cast<uint8_t>(v >> 8);
                memory[static_cast<size_t>(2 * n + 1)] = static_cast<uint8_t>(v & 0xFF);
            } else {
                m.regs[reg] = static_cast<uint16_t>(memory[static_cast<size_t>(2 * n)] << 8 |
                                                    memory[static_cast<size_t>(2 * n + 1)]);
            }
        }
    }
    m.regs[kRegCommand] = *m_outcome;
}

} // namespace sim
