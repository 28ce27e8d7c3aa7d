#pragma once
// Events and critical sections with the semantics the drive-side code was designed around.
#include "Win32Error.h"

#include <condition_variable>
#include <functional>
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

// The user-interface thread, as the prompt service knows it: marked once at start by whoever
// installs the widget prompts. None marked: no thread counts as the user-interface thread.
void MarkUiThread();
bool HasUiThread();
bool IsUiThread();

// Held by the user-interface thread while it waits for another thread (a join, a contended
// lock). A worker that asks the user meanwhile gets the default answer instead of waiting for a
// thread that waits for it. Does nothing on other threads.
class CUiWaitScope
{
public:
    CUiWaitScope();
    ~CUiWaitScope();
    CUiWaitScope(const CUiWaitScope&) = delete;
    CUiWaitScope& operator=(const CUiWaitScope&) = delete;
    // TRUE while the user-interface thread is inside a scope.
    static bool IsUiWaiting();

private:
    bool m_active;
};

// What a thread's drive requests look at between their attempts: once `cancelled` says so, the
// retries stop there. The owner of a worker hands its quit flag to the link this way, so that
// stopping the worker takes one exchange, not a whole retry series. Scopes nest; any cancels.
class CCancelScope
{
public:
    explicit CCancelScope(std::function<bool()> cancelled);
    ~CCancelScope();
    CCancelScope(const CCancelScope&) = delete;
    CCancelScope& operator=(const CCancelScope&) = delete;
    // TRUE when a scope of the calling thread is cancelled.
    static bool IsCancelled();

private:
    std::function<bool()> m_cancelled;
    CCancelScope* m_outer;
};

// A recursive lock, as a Win32 critical section is.
class CCriticalSection
{
public:
    void Lock()
    {
        if (m_mutex.try_lock())
            return;
        CUiWaitScope waiting; // the holder may be a worker asking the user something
        m_mutex.lock();
    }
    void Unlock() { m_mutex.unlock(); }
    bool TryLock() { return m_mutex.try_lock(); }
    // BasicLockable, so std::lock_guard and std::unique_lock work with it.
    void lock() { Lock(); }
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
