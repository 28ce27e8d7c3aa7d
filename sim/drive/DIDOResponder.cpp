/*
 * Composes the input and output state words from the terminals' own levels and the forcing
 * registers, at once after a write to a forcing register and through the timer after SetInputs or
 * SetOutputs.
 */
#include "sim/drive/DIDOResponder.h"

namespace sim {

namespace {
constexpr uint16_t kOutputMask = 0x001F;
} // namespace

void DIDOResponder::SetInputs(uint16_t word)
{
    m_inputs = word;
    m_dirty = true;
}

void DIDOResponder::SetOutputs(uint16_t word)
{
    m_outputs = word;
    m_dirty = true;
}

void DIDOResponder::OnWritten(Memory& m, uint16_t address, uint16_t, std::chrono::steady_clock::time_point)
{
    if (address >= kRegMode && address <= kRegOutputForce)
        Update(m);
}

std::optional<std::chrono::steady_clock::time_point> DIDOResponder::NextDeadline() const
{
    if (!m_dirty)
        return std::nullopt;
    return std::chrono::steady_clock::time_point::min();
}

void DIDOResponder::OnTimer(Memory& m, std::chrono::steady_clock::time_point)
{
    Update(m);
}

void DIDOResponder::Update(Memory& m)
{
    // Cleared before the levels are read: a SetInputs that comes in between sets it again and gets
    // its own update.
    m_dirty = false;
    auto reg = [&m](uint16_t address) {
        const auto it = m.regs.find(address);
        return it == m.regs.end() ? uint16_t(0) : it->second;
    };
    const uint16_t mode = reg(kRegMode);
    m.regs[kRegInputs] = (mode & 1) ? reg(kRegInputForce) : m_inputs.load();
    const uint16_t outputs = m_outputs;
    // A force word of 0x0003 shows as 0x001C in the five output bits; the higher bits pass through
    // unforced.
    m.regs[kRegOutputs] =
        (mode & 2) ? uint16_t((outputs & ~kOutputMask) | (~reg(kRegOutputForce) & kOutputMask)) : outputs;
}

} // namespace sim
