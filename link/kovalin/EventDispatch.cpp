/*
 * Lets threads wait for any of several numbered event flags, all guarded by one mutex and one
 * condition variable. A successful wait consumes a single flag, and destruction wakes the waiters
 * and holds until they have left.
 */
#include "EventDispatch.h"

#include <chrono>

namespace kovalin {

CEventDispatch::CEventDispatch(const void* owner) : m_owner(owner) {}

CEventDispatch::~CEventDispatch()
{
    std::unique_lock lk(m_mutex);
    m_closing = true;
    for (int i = 0; i < m_count; ++i)
        m_set[i] = true;
    m_cv.notify_all();
    // Members must outlive every thread still inside WaitAny, so this blocks until the waiter
    // count reaches zero.
    m_cv.wait(lk, [this] { return m_waiters == 0; });
}

void CEventDispatch::Set(int index)
{
    if (!IsValid(index))
        return;
    std::lock_guard lk(m_mutex);
    m_set[index] = true;
    m_cv.notify_all();
}

void CEventDispatch::Reset(int index)
{
    if (!IsValid(index))
        return;
    std::lock_guard lk(m_mutex);
    m_set[index] = false;
}

DWORD CEventDispatch::WaitAny(DWORD timeoutMs)
{
    if (m_count < 2)
        return WAIT_FAILED;
    std::unique_lock lk(m_mutex);
    ++m_waiters;
    auto signalled = [this] {
        if (m_closing)
            return true;
        for (int i = 0; i < m_count; ++i)
            if (m_set[i])
                return true;
        return false;
    };
    bool got;
    if (timeoutMs == INFINITE) {
        m_cv.wait(lk, signalled);
        got = true;
    } else {
        got = m_cv.wait_for(lk, std::chrono::milliseconds(timeoutMs), signalled);
    }
    DWORD result = WAIT_TIMEOUT;
    if (got) {
        if (m_closing) {
            // Closing takes precedence over set flags.
            result = WAIT_OBJECT_0 + kClosingEvent;
        } else {
            // The lowest set index wins and only it is cleared: with 1 and 3 set, this wait
            // returns 1 and the next returns 3.
            for (int i = 0; i < m_count; ++i)
                if (m_set[i]) {
                    m_set[i] = false;
                    result = WAIT_OBJECT_0 + static_cast<DWORD>(i);
                    break;
                }
        }
    }
    if (--m_waiters == 0 && m_closing)
        m_cv.notify_all();
    return result;
}

} // namespace kovalin
