#pragma once
// Kovalin's worker thread: the owner starts a routine that polls the quit flag; deleting the object
// stops the worker cooperatively. A worker is never terminated: one ended inside a drive request
// would keep the bus lock forever, and every drive request is bounded, so waiting is safe.
#include "platform/Win32Error.h"
#include "platform/WinTypes.h"

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace kovalin {

using ThreadFun = std::function<DWORD(void*)>;

class CThread
{
public:
    CThread() = default;
    // Sets the quit flag and waits for the routine; past the exit time-out it logs that the worker
    // is late and keeps waiting.
    virtual ~CThread();
    CThread(const CThread&) = delete;
    CThread& operator=(const CThread&) = delete;

    // Clears the quit flag and runs fn(param) on a new thread. A previous worker is joined first.
    // dwCreationFlags is accepted for the callers' sake; threads always start at once.
    BOOL StartThread(ThreadFun fn, DWORD dwCreationFlags, void* param);

    void SetQuit(BOOL bQuit) { m_bQuit.store(bQuit != FALSE); }
    BOOL IsQuit() const { return m_bQuit.load() ? TRUE : FALSE; }
    void SetExitTimeOut(DWORD dwTimeOut) { m_dwExitTimeOut = dwTimeOut; }
    DWORD GetExitTimeOut() const { return m_dwExitTimeOut; }
    void SetCustomData(void* lpData) { m_pCustomData = lpData; }
    void* GetCustomData() const { return m_pCustomData; }

    // Sets the quit flag and waits for the routine to end. FALSE when there is no thread.
    BOOL KillThread();
    // TRUE while a started routine has not returned yet.
    BOOL IsRunning() const;
    // The routine's return value once it ended.
    DWORD GetExitCode() const { return m_exitCode.load(); }

private:
    void Join(DWORD timeoutMs);

    std::thread m_thread;
    DWORD m_dwExitTimeOut = INFINITE;
    std::atomic<bool> m_bQuit{false};
    void* m_pCustomData = nullptr;

    mutable std::mutex m_doneMutex;
    std::condition_variable m_doneCv;
    bool m_done = true;
    std::atomic<DWORD> m_exitCode{0};
};

} // namespace kovalin
