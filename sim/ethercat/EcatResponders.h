#pragma once
// The serial simulator's procedure responders behind a slave's register objects: each gives the
// slave the registers it works on that the slave lacks, at their widths, and joins the slave's
// drive hook. The responders' knobs (scripts, values) stay with them.
#include "sim/drive/HomingResponder.h"
#include "sim/drive/IdentifyResponder.h"
#include "sim/drive/SaveResponder.h"
#include "sim/drive/TaskResponder.h"
#include "sim/drive/TuneResponder.h"
#include "sim/ethercat/EcatDriveHook.h"

#include <memory>

namespace sim {

// Gain tuning: the manual test registers, 0x1A00/0x1A01 and the easy tuning's 0x3020-0x3024 with
// its stage script, 0x3006 for the heartbeat; 0x300E and 0x3010 as 32-bit limits.
std::shared_ptr<TuneResponder> AttachTuneResponder(EcatSlave& slave, EcatDriveHook& hook);

// The identification procedures: inertia (0x200A, 0x3031, 0x1A03-0x1A07, 0x060A), current loop
// (0x2010, 0x1E16), poles (0x200B with the offset 0x0107, 32-bit, and Z angle 0x0109; the fault
// code 0x2108), UVW order (0x1E02, 0x3045, 0x0115, 0x303D) and the restart 0x2004.
std::shared_ptr<IdentifyResponder> AttachIdentifyResponder(EcatSlave& slave, EcatDriveHook& hook);

// Homing: the parameters 0x132D-0x1331 and 0x1333 (32-bit), the command 0x302E and the end report
// 0x302D after its script.
std::shared_ptr<HomingResponder> AttachHomingResponder(EcatSlave& slave, EcatDriveHook& hook);

// The position task: the table 0x1700-0x175C (each segment's travel 32-bit), the gear 0x1303/0x1305
// (32-bit) and the run word 0x302F with its keep-alive.
std::shared_ptr<TaskResponder> AttachTaskResponder(EcatSlave& slave, EcatDriveHook& hook);

// The motor-parameter save 0x2006.
std::shared_ptr<SaveResponder> AttachSaveResponder(EcatSlave& slave, EcatDriveHook& hook);

} // namespace sim
