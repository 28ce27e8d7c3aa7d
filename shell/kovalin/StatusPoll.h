#pragma once
// The drive status that the main frame's poll thread reads about twice a second, and the texts and
// colours of the seven status-bar panes made from it.
#include "platform/Colorref.h"
#include "platform/WinTypes.h"
#include "shell/StatusPanes.h"

#include <QColor>
#include <QString>

#include <array>
#include <atomic>
#include <mutex>

namespace params {
class CDeviceErrorTable;
}

namespace kovalin {

using params::CDeviceErrorTable;
class CSysParam;

// Windows COLORREF (0x00BBGGRR) to a colour.
inline QColor ColorFromRef(DWORD ref)
{
    return ColorFromColorref(ref);
}

// What one poll cycle read. A value is replaced only when its read succeeded.
struct StatusValues
{
    UINT identity = 0;  // register 0x0100, the drive identity word
    int state = 0;      // GetServoState: 1 ready, 2 running, 3 fault, 4 not ready, 0 unread
    DWORD fault = 0;    // register 0x303F
    BOOL estop = FALSE; // register 0x2002 non-zero (a failed read counts as active)
    short torque = 0;   // 0x0902
    short speed = 0;    // 0x0904
    LONG position = 0;  // 0x0922, 32-bit
    QString firmware;   // parameter P0200 as text
};

// Handed from the poll thread to the user-interface thread as a whole, under a lock.
class StatusMailbox
{
public:
    void Store(const StatusValues& values)
    {
        std::lock_guard guard(m_lock);
        m_values = values;
    }
    StatusValues Load() const
    {
        std::lock_guard guard(m_lock);
        return m_values;
    }

private:
    mutable std::mutex m_lock;
    StatusValues m_values;
};

// One poll cycle: the port check and reconnect, the identity read, then every status register.
// `values` keeps what a failed read could not replace. `reconnectAllowed` is the frame's flag.
// Runs on the poll thread; every request goes through the settings' drive link.
void ReadDriveStatus(CSysParam& settings, StatusValues& values, const std::atomic<bool>& reconnectAllowed);

// The panes both editions show; the first holds the firmware here.
using enum shell::StatusPane;
constexpr shell::StatusPane PaneFirmware = shell::PaneDevice;
using shell::kStatusPaneIds;
using shell::PaneLook;
constexpr std::array<int, PaneCount> kStatusPaneWidths{90, 60, 60, 350, 150, 150, 150};

// The panes for one refresh. `blink` is the program-wide toggle of the emergency-stop pane (flipped
// at every refresh); `currentFault` receives the settings' current-fault text.
std::array<PaneLook, PaneCount> MakeStatusPanes(bool connected, const StatusValues& values,
                                                const CDeviceErrorTable& faults, bool linearMotor,
                                                bool& blink, QString& currentFault);

} // namespace kovalin
