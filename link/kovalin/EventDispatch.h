#pragma once
// The events through which a completed reply wakes the requesting thread. Event 0 is the reply
// event; event 1 is signalled only when the dispatcher is destroyed, so a request still waiting
// then wakes and fails. Both are auto reset.
#include "platform/Win32Error.h"
#include "platform/WinTypes.h"

#include <condition_variable>
#include <mutex>

namespace kovalin {

class CEventDispatch
{
public:
    static constexpr int kMaxEvents = 64;
    static constexpr int kReplyEvent = 0;
    static constexpr int kClosingEvent = 1;

    explicit CEventDispatch(const void* owner = nullptr);
    // Signals every event and waits until no thread waits any more.
    virtual ~CEventDispatch();
    CEventDispatch(const CEventDispatch&) = delete;
    CEventDispatch& operator=(const CEventDispatch&) = delete;

    int GetEventCount() const { return m_count; }
    const void* GetOwner() const { return m_owner; }
    BOOL IsValid(int index) const { return index >= 0 && index < m_count; }
    void Set(int index);
    void Reset(int index);
    // Waits for any of the events in use: WAIT_OBJECT_0 + index of the signalled one (consumed),
    // WAIT_TIMEOUT when the time ran out, WAIT_FAILED when there are fewer than two events.
    DWORD WaitAny(DWORD timeoutMs);

private:
    const void* m_owner;
    int m_count = 2;
    bool m_set[kMaxEvents] = {};
    bool m_closing = false;
    int m_waiters = 0;
    std::mutex m_mutex;
    std::condition_variable m_cv;
};

} // namespace kovalin
