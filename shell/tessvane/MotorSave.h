#pragma once
// Saving the motor parameters in a drive and restarting it on request: 0x2006 = 1, the progress
// dialog while the drive reports the save busy (0x2006 read every 100 ms until 0, at most 10 s),
// then the restart question (Yes: 0x2004 = 1). FALSE only when the save command did not go out.
#include "link/tessvane/SlaveLink.h"
#include "platform/WinTypes.h"
#include "shell/kovalin/ProgressCustomDlg.h"

class QWidget;

namespace kovalin {
class CInterfaceModbusRtu;
}

namespace tessvane {

namespace detail {
// Made before the dialog and gone after it, so its worker never outlives the link.
struct SlaveLinkOwner
{
    SlaveLinkOwner(CInterfaceModbusRtu* link, BYTE slave) : m_slaveLink(link, slave) {}
    CSlaveLink m_slaveLink;
};
} // namespace detail

// Dialog 6173 "进度条": Kovalin's busy-wait dialog and worker (0x2006 and the like read every
// 100 ms until the done value, the percentage, message 1285, a limit <= 0 refused) over one slave
// of Tessvane's link.
class CProgressCustomDlg : private detail::SlaveLinkOwner, public kovalin::CProgressCustomDlg
{
public:
    CProgressCustomDlg(CInterfaceModbusRtu* link, BYTE slave, QWidget* parent = nullptr)
        : detail::SlaveLinkOwner(link, slave), kovalin::CProgressCustomDlg(parent, &m_slaveLink)
    {
    }
};

// Through `link`, one slave's link (a tessvane::CSlaveLink); dialogs and questions on `parent`.
BOOL SaveMotorParamsAndRestart(kovalin::CInterfaceModbusRtu* link, QWidget* parent);

} // namespace tessvane
