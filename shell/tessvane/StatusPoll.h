#pragma once
// The current slave's status that the main frame's poll thread reads about twice a second, the
// link it keeps (closed when the slave stops answering, reopened while that is allowed), the
// connect and disconnect commands on that link, and the seven status-bar panes made from it.
#include "link/tessvane/Thread.h"
#include "platform/WindowMessage.h"
#include "shell/StatusPanes.h"

#include <atomic>
#include <functional>
#include <mutex>

namespace params {
class CDeviceErrorTable;
}

namespace tessvane {

class CSysParam;

// What the last cycles read; a value is replaced only when its read succeeded.
struct StatusValues
{
    int m_nRunState = 0;     // 1 ready, 2 running, 3 fault, 4 not ready, 0 not read
    DWORD m_nFaultCode = 0;  // register 0x303F; 0 = no fault
    BOOL m_bEStopActive = 0; // register 0x2002 non-zero (a failed read counts as active)
    short m_nTorque = 0;     // 0x0902
    short m_nSpeed = 0;      // 0x0904
    int m_nPosition = 0;     // 0x0922, 32-bit
};

class CStatusPoll
{
public:
    explicit CStatusPoll(CSysParam& settings);
    ~CStatusPoll(); // stops the thread
    CStatusPoll(const CStatusPoll&) = delete;
    CStatusPoll& operator=(const CStatusPoll&) = delete;

    // Starts the poll thread unless one runs; after each cycle it posts WM_STATUS_REFRESH to
    // `target`. FALSE when one already runs.
    BOOL StartStatusPoll(platform::HWND target);
    // Sets the quit flag and waits: for the transfer in progress, not for the cycle.
    void StopStatusPoll();
    bool IsRunning() const { return m_pPollThread != nullptr; }

    // One cycle on the current slave (runs on the poll thread). `quit` is asked before every
    // transfer and every attempt; once it says so the cycle ends at once.
    void PollDriveStatus(const std::function<bool()>& quit = {});
    StatusValues Values() const;

    // The connect command: the online flag is whether the link reopened (FALSE without a link);
    // success allows reconnection again.
    BOOL OnConnect();
    // The disconnect command (the user said yes): an open link is closed and reconnection is off
    // until the next connect. Never undone by a cycle's reconnection under way.
    void OnDisconnect();
    bool AutoReconnect() const { return m_bAutoReconnect.load() != 0; }
    // The cycles the thread has run to their end.
    int Cycles() const { return m_cycles.load(); }

private:
    static DWORD StatusPollThread(void* param);

    CSysParam& m_settings;
    CThread* m_pPollThread = nullptr;
    platform::HWND m_target = 0;
    mutable std::mutex m_valuesLock;
    StatusValues m_values;
    std::atomic<int> m_bAutoReconnect{1};
    std::atomic<int> m_cycles{0};
    // Held by the disconnect and by a cycle's reconnection (its test of the flags included).
    std::mutex m_connectLock;
};

constexpr std::array<int, shell::PaneCount> kStatusPaneWidths{100, 100, 100, 400, 180, 180, 180};

// The panes for one refresh. `phase` is the emergency-stop pane's blink phase, shared by every
// refresh (starting white); `currentFault` receives the current fault's code text.
std::array<shell::PaneLook, shell::PaneCount> MakeStatusPanes(bool online, const StatusValues& values,
                                                              const params::CDeviceErrorTable& faults,
                                                              bool linearMotor, bool& phase,
                                                              QString& currentFault);

} // namespace tessvane
