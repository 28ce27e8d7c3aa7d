#pragma once
// The serial simulator's procedure responders behind a slave's register objects: each gives the
// slave the registers it works on that the slave lacks, at their widths, and joins the slave's
// drive hook. The responders' knobs (scripts, values) stay with them.
#include "sim/drive/TuneResponder.h"
#include "sim/ethercat/EcatDriveHook.h"

#include <memory>

namespace sim {

// Gain tuning: the manual test registers, 0x1A00/0x1A01 and the easy tuning's 0x3020-0x3024 with
// its stage script, 0x3006 for the heartbeat; 0x300E and 0x3010 as 32-bit limits.
std::shared_ptr<TuneResponder> AttachTuneResponder(EcatSlave& slave, EcatDriveHook& hook);

} // namespace sim
