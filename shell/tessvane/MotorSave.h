#pragma once
// Saving the motor parameters in a drive and restarting it on request: 0x2006 = 1, the progress
// dialog while the drive reports the save busy (0x2006 read every 100 ms until 0, at most 10 s),
// then the restart question (Yes: 0x2004 = 1). FALSE only when the save command did not go out.
#include "platform/WinTypes.h"

class QWidget;

namespace kovalin {
class CInterfaceModbusRtu;
}

namespace tessvane {

// Through `link`, one slave's link (a tessvane::CSlaveLink); dialogs and questions on `parent`.
BOOL SaveMotorParamsAndRestart(kovalin::CInterfaceModbusRtu* link, QWidget* parent);

} // namespace tessvane
