#pragma once
// One worker thread with a quit flag the worker polls, a context pointer for the worker and a bound
// on how long destruction waits before it reports a late worker. A worker is never killed: the
// destructor always ends up waiting until the routine has returned.
#include "platform/WinTypes.h"

#include <atomic>

#if defined(THREADLIB_BUILD)
#define THREADLIB_API __attribute__((visibility("default")))
#else
#define THREADLIB_API
#endif

namespace threadlib {

using ThreadFun = DWORD (*)(void* param);

// Creation flag: the thread is created but runs its routine only after ResumeThread.
constexpr DWORD CREATE_SUSPENDED = 0x00000004;

struct ThreadState;

class THREADLIB_API CThread
{
public:
    CThread();
    virtual ~CThread();
    // A copy would share the thread it must release exactly once.
    CThread(const CThread&) = delete;
    CThread& operator=(const CThread&) = delete;

    // Starts the worker unless one is already held (then TRUE, quit flag untouched).
    BOOL StartThread(ThreadFun threadFun, DWORD dwCreationFlags, void* threadParam);
    // Lets a thread created with CREATE_SUSPENDED run; FALSE when there is none waiting.
    BOOL ResumeThread();
    // TRUE while the object holds a thread (running or ended, until destruction).
    BOOL HoldsThread() const { return m_thread != nullptr; }

    void SetExitTimeOut(DWORD dwTimeOut) { m_exitTimeOut = dwTimeOut; }
    DWORD GetExitTimeOut() const { return m_exitTimeOut; }
    void SetQuit(BOOL bQuit) { m_quit.store(bQuit); }
    BOOL IsQuit() const { return m_quit.load(); }
    void SetCustomData(void* lpData) { m_customData = lpData; }
    void* GetCustomData() const { return m_customData; }

private:
    std::atomic<BOOL> m_quit;
    ThreadState* m_thread;
    void* m_customData;
    DWORD m_exitTimeOut;
};

} // namespace threadlib
