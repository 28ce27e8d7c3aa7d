/*
 * Raises and clears a slave's fault. RaiseFault writes the slave's objects directly, while
 * OnWritten works on the register view of the same data (register 0x2028 is object 0x2020:29); the
 * flag saying whether a reset may clear the fault links the two.
 */
#include "sim/ethercat/EcatDriveCommands.h"

namespace sim {

namespace {
constexpr uint16_t kRegFaultReset = 0x2003, kRegState = 0x2028, kRegFault = 0x303F;
constexpr uint16_t kStateMask = 0x3000, kStateReady = 0x1000, kStateFault = 0x3000;
} // namespace

std::shared_ptr<EcatDriveCommands> EcatDriveCommands::Attach(EcatSlave& slave, EcatDriveHook& hook,
                                                             int restartMicroseconds)
{
    auto commands = std::make_shared<EcatDriveCommands>();
    hook.AddBehaviour(commands);
    slave.RestartOnWrite(0x2020, 0x05, restartMicroseconds);
    return commands;
}

void EcatDriveCommands::RaiseFault(EcatSlave& slave, uint32_t code, bool resettable)
{
    std::lock_guard<std::recursive_mutex> lock(slave.Mutex());
    m_resettable = resettable;
    slave.SetObject32(0x2030, 0x40, code);
    const auto state = slave.Object(0x2020, 0x29);
    const uint16_t word = state && state->size() == 2 ? uint16_t((*state)[0] | ((*state)[1] << 8)) : 0;
    slave.SetObject16(0x2020, 0x29, uint16_t((word & ~kStateMask) | kStateFault));
}

void EcatDriveCommands::OnWritten(Memory& m, uint16_t address, uint16_t value,
                                  std::chrono::steady_clock::time_point)
{
    if (address != kRegFaultReset || value != 1)
        return;
    // Goes back to 0 even when the reset is then refused.
    m.regs[kRegFaultReset] = 0;
    auto state = m.regs.find(kRegState);
    // The flag starts false, so a fault state set by other means cannot be reset until RaiseFault
    // has allowed it.
    if (!m_resettable || state == m.regs.end() || (state->second & kStateMask) != kStateFault)
        return; // a fault that no reset clears stays
    state->second = uint16_t((state->second & ~kStateMask) | kStateReady);
    m.regs[kRegFault] = 0;
    // The fault code is 32 bits wide, with its high word in the next register.
    m.regs[uint16_t(kRegFault + 1)] = 0;
}

} // namespace sim
