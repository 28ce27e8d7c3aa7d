#include "sim/drive/SetupResponder.h"

namespace sim {

std::shared_ptr<SetupResponder> SetupResponder::Attach(DriveSim& drive)
{
    if (!drive.GetRegister(kRegZeroDrift))
        drive.SetRegister(kRegZeroDrift, 0);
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
    if (address != kRegZeroDrift)
        return;
    (value == 1 ? m_ai1 : m_ai2)++;
    m.regs[kRegZeroDrift] = 0; // the correction is over at once
}

} // namespace sim
