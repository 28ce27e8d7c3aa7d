/*
 * Answers two setting procedures through register hooks. A zero-drift write is counted and
 * finished at once, while a soft landing advances only when its done register is polled: OnWritten
 * resets the poll count and ReadBlock raises the register when enough polls have come. The
 * counters are atomic because they can be read from another thread.
 */
#include "sim/drive/SetupResponder.h"

namespace sim {

std::shared_ptr<SetupResponder> SetupResponder::Attach(DriveSim& drive)
{
    if (!drive.GetRegister(kRegZeroDrift))
        drive.SetRegister(kRegZeroDrift, 0);
    for (uint16_t r : {kRegLandingStart, kRegLandingDone})
        if (!drive.GetRegister(r))
            drive.SetRegister(r, 0);
    for (uint16_t r = kRegMac; r < kRegMac + 4; ++r)
        if (!drive.GetRegister(r))
            drive.SetRegister(r, 0);
    auto responder = std::make_shared<SetupResponder>();
    drive.AddBehaviour(responder);
    return responder;
}

bool SetupResponder::RefuseWrite(uint16_t address, uint16_t value)
{
    return address == kRegZeroDrift && value != 1 && value != 2;
}

void SetupResponder::OnWritten(Memory& m, uint16_t address, uint16_t value,
                               std::chrono::steady_clock::time_point)
{
    if (address == kRegLandingStart) {
        if (value == 1)
            ++m_starts;
        // Any value but 1 ends the motion; clearing the done register here keeps an earlier result
        // from showing after a new start.
        m_polls = value == 1 ? 0 : -1;
        m.regs[kRegLandingDone] = 0;
        return;
    }
    if (address != kRegZeroDrift)
        return;
    (value == 1 ? m_ai1 : m_ai2)++;
    m.regs[kRegZeroDrift] = 0; // the correction is over at once
}

} // namespace sim

namespace sim {

std::optional<bool> SetupResponder::ReadBlock(Memory& m, uint16_t start, uint16_t count,
                                              std::vector<uint16_t>& words)
{
    // Only a read of exactly this one register counts as a poll.
    if (start != kRegLandingDone || count != 1 || !m.regs.count(kRegLandingDone))
        return std::nullopt;
    // Counts before comparing: with a setting of 3, two polls read 0 and the third reads 1.
    if (m_polls >= 0 && ++m_polls >= m_landingPolls.load())
        m.regs[kRegLandingDone] = 1;
    words = {m.regs[kRegLandingDone]};
    return true;
}

} // namespace sim
