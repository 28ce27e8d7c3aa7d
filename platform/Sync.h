#pragma once
// Events and critical sections with the semantics the drive-side code was designed around.
#include "Win32Error.h"

#include <condition_variable>
#include <mutex>
#include <utility>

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

// A value one thread may assign while others read it (a text setting a worker reads, say): every
// access copies it under a lock.
template <typename T> class CGuarded
{
public:
    CGuarded() = default;
    CGuarded(T value) : m_value(std::move(value)) {}
    CGuarded(const CGuarded&) = delete;
    CGuarded& operator=(const CGuarded&) = delete;
    CGuarded& operator=(T value)
    {
        std::lock_guard g(m_mutex);
        m_value = std::move(value);
        return *this;
    }
    T Get() const
    {
        std::lock_guard g(m_mutex);
        return m_value;
    }
    operator T() const { return Get(); }

private:
    mutable std::mutex m_mutex;
    T m_value{};
};

} // namespace platform
