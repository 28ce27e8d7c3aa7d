#include "sim/ethercat/EcatDriveStatus.h"

#include <cmath>

namespace sim {

namespace {
constexpr uint16_t kRegAccess = 0x0500, kRegTorque = 0x0902, kRegSpeed = 0x0904, kRegPosition = 0x0922;
}

std::shared_ptr<EcatDriveStatus> EcatDriveStatus::Attach(EcatDriveHook& hook,
                                                         std::optional<uint16_t> accessCode, bool live,
                                                         std::chrono::milliseconds period)
{
    auto status = std::make_shared<EcatDriveStatus>(accessCode, live, period);
    hook.AddBehaviour(status);
    return status;
}

EcatDriveStatus::EcatDriveStatus(std::optional<uint16_t> accessCode, bool live,
                                 std::chrono::milliseconds period)
    : m_accessCode(accessCode), m_live(live), m_period(std::max(period, std::chrono::milliseconds(1)))
{
}

void EcatDriveStatus::OnWritten(Memory& m, uint16_t address, uint16_t value,
                                std::chrono::steady_clock::time_point)
{
    if (address == kRegAccess)
        m.regs[kRegAccess] = (m_accessCode ? value == *m_accessCode : value != 0) ? 1 : 0;
}

std::optional<std::chrono::steady_clock::time_point> EcatDriveStatus::NextDeadline() const
{
    if (!m_live)
        return std::nullopt;
    std::lock_guard lock(m_lock);
    return m_next;
}

void EcatDriveStatus::OnTimer(Memory& m, std::chrono::steady_clock::time_point now)
{
    std::lock_guard lock(m_lock);
    if (!m_live || now < m_next)
        return;
    // Only torque and speed: the inputs and outputs are the DI/DO responder's.
    const double t = m_tick++ * 0.1;
    const auto s16 = [](double v) { return uint16_t(int16_t(std::lround(v))); };
    m.regs[kRegTorque] = s16(300 * std::sin(t));           // 0.1 %
    m.regs[kRegSpeed] = s16(1500 + 200 * std::sin(t / 2)); // rpm
    // The position moves by the speed's counts: rpm over the period, at 10000 counts a turn.
    const auto low = m.regs.find(kRegPosition);
    if (low != m.regs.end()) {
        auto& high = m.regs[uint16_t(kRegPosition + 1)];
        const int32_t speed = int16_t(m.regs[kRegSpeed]);
        const int64_t step = int64_t(speed) * 10000 * m_period.count() / 60000;
        const auto position = uint32_t(int32_t(low->second | (uint32_t(high) << 16)) + int32_t(step));
        low->second = uint16_t(position);
        high = uint16_t(position >> 16);
    }
    m_next = now + m_period;
}

} // namespace sim
