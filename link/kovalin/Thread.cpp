#include "Thread.h"

#include "platform/Log.h"
#include "platform/Sync.h"

#include <chrono>

namespace kovalin {

CThread::~CThread()
{
    m_bQuit.store(true);
    Join(m_dwExitTimeOut);
}

BOOL CThread::StartThread(ThreadFun fn, DWORD /*dwCreationFlags*/, void* param)
{
    if (!fn)
        return FALSE;
    if (m_thread.joinable()) {
        platform::CUiWaitScope waiting;
        m_thread.join();
    }
    m_bQuit.store(false);
    {
        std::lock_guard lk(m_doneMutex);
        m_done = false;
    }
    try {
        m_thread = std::thread([this, fn = std::move(fn), param] {
            DWORD code = fn(param);
            m_exitCode.store(code);
            std::lock_guard lk(m_doneMutex);
            m_done = true;
            m_doneCv.notify_all();
        });
    } catch (const std::system_error&) {
        std::lock_guard lk(m_doneMutex);
        m_done = true;
        return FALSE;
    }
    return TRUE;
}

void CThread::Join(DWORD timeoutMs)
{
    if (!m_thread.joinable())
        return;
    platform::CUiWaitScope waiting; // the worker may be asking the user something
    if (timeoutMs != INFINITE) {
        std::unique_lock lk(m_doneMutex);
        if (!m_doneCv.wait_for(lk, std::chrono::milliseconds(timeoutMs), [this] { return m_done; }))
            platform::LogWarning(
                QStringLiteral("worker thread did not end within %1 ms; waiting for it").arg(timeoutMs));
    }
    m_thread.join();
}

BOOL CThread::KillThread()
{
    if (!m_thread.joinable())
        return FALSE;
    m_bQuit.store(true);
    platform::CUiWaitScope waiting;
    m_thread.join();
    return TRUE;
}

BOOL CThread::IsRunning() const
{
    std::lock_guard lk(m_doneMutex);
    return m_done ? FALSE : TRUE;
}

} // namespace kovalin
