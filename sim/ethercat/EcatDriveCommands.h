#pragma once
// The command objects of a simulated drive on EtherCAT: 0x2020:05 = 1 restarts the slave (the
// write is answered, the mailbox falls silent, then the slave is back in INIT); 0x2020:04 = 1
// clears a resettable fault (fault code 0x2030:40 to 0, state 0x2020:29 from fault to ready) and
// reads 0 again. The emergency stop 0x2020:03, the state 0x2020:29 and the self-tuning mode
// 0x201A:01 stay plain objects that a master writes and a test or the simulator sets.
#include "sim/drive/DriveSim.h"
#include "sim/ethercat/EcatDriveHook.h"

#include <atomic>
#include <memory>

namespace sim {

class EcatDriveCommands : public DriveBehaviour
{
public:
    // Added to the slave's drive hook; a restart keeps the slave silent for `restartMicroseconds`.
    static std::shared_ptr<EcatDriveCommands> Attach(EcatSlave& slave, EcatDriveHook& hook,
                                                     int restartMicroseconds);

    // The drive reports a fault: its code in 0x2030:40, the state word's bits 12-13 at 3.
    void RaiseFault(EcatSlave& slave, uint32_t code, bool resettable);

    void OnWritten(Memory& m, uint16_t address, uint16_t value,
                   std::chrono::steady_clock::time_point) override;

private:
    std::atomic<bool> m_resettable{false};
};

} // namespace sim
