#pragma once
// Events and critical sections with the semantics the drive-side code was designed around.
#include "Win32Error.h"

#include <condition_variable>
#include <mutex>

namespace platform {

// An event that is either manual reset (stays signalled until Reset) or auto reset (one waiter
// consumes the signal).
class CEvent
{
public:
    explicit CEvent(bool manualReset = false, bool initiallySet = false)
        : m_manual(manualReset), m_set(initiallySet)
    {
    }
    CEvent(const CEvent&) = delete;
    CEvent& operator=(const CEvent&) = delete;

    void Set();
    void Reset();
    // WAIT_OBJECT_0 when signalled, WAIT_TIMEOUT when the time ran out. INFINITE waits forever.
    DWORD Wait(DWORD timeoutMs = INFINITE);
    bool IsSet() const;

private:
    const bool m_manual;
    bool m_set;
    mutable std::mutex m_mutex;
    std::condition_variable m_cv;
};

// A recursive lock, as a Win32 critical section is.
class CCriticalSection
{
public:
    void Lock() { m_mutex.lock(); }
    void Unlock() { m_mutex.unlock(); }
    bool TryLock() { return m_mutex.try_lock(); }
    // BasicLockable, so std::lock_guard and std::unique_lock work with it.
    void lock() { m_mutex.lock(); }
    void unlock() { m_mutex.unlock(); }
    bool try_lock() { return m_mutex.try_lock(); }

private:
    std::recursive_mutex m_mutex;
};

class CSingleLock
{
public:
    explicit CSingleLock(CCriticalSection& cs) : m_cs(cs) { m_cs.Lock(); }
    ~CSingleLock() { m_cs.Unlock(); }
    CSingleLock(const CSingleLock&) = delete;
    CSingleLock& operator=(const CSingleLock&) = delete;

private:
    CCriticalSection& m_cs;
};

} // namespace platform
