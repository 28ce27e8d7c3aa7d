/*
 * Starts a worker behind a gate and joins it on destruction. Worker and owner share one
 * ThreadState: its mutex guards both flags, and its condition variable signals the opening of the
 * gate as well as the routine's end. StartThread creates the state, and ResumeThread or the
 * destructor opens a gate left shut. The state is freed only after the join, because the worker
 * still touches it once its routine has returned.
 */
#include "thread/Thread.h"

#include <QtGlobal>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>

namespace threadlib {

struct ThreadState
{
    std::thread thread;
    std::mutex mutex;
    std::condition_variable cv;
    bool released = false; // the routine may run (false while created suspended)
    bool done = false;     // the routine has returned
};

CThread::CThread() : m_quit(0), m_thread(nullptr), m_customData(nullptr), m_exitTimeOut(0xFFFFFFFFu) {}

BOOL CThread::StartThread(ThreadFun threadFun, DWORD dwCreationFlags, void* threadParam)
{
    if (m_thread)
        return TRUE;
    // Cleared before the thread exists, so the new worker cannot see a quit request from before
    // the start.
    m_quit.store(0);
    if (!threadFun)
        return FALSE;
    auto* state = new (std::nothrow) ThreadState;
    if (!state)
        return FALSE;
    state->released = (dwCreationFlags & CREATE_SUSPENDED) == 0;
    try {
        state->thread = std::thread([state, threadFun, threadParam] {
            {
                std::unique_lock<std::mutex> lock(state->mutex);
                state->cv.wait(lock, [state] { return state->released; });
            }
            threadFun(threadParam);
            std::lock_guard<std::mutex> lock(state->mutex);
            state->done = true;
            state->cv.notify_all();
        });
    } catch (const std::system_error&) {
        delete state;
        return FALSE;
    }
    m_thread = state;
    return TRUE;
}

BOOL CThread::ResumeThread()
{
    if (!m_thread)
        return FALSE;
    std::lock_guard<std::mutex> lock(m_thread->mutex);
    // Covers a thread started without the suspend flag as well as a second resume.
    if (m_thread->released)
        return FALSE;
    m_thread->released = true;
    m_thread->cv.notify_all();
    return TRUE;
}

CThread::~CThread()
{
    m_quit.store(1);
    if (!m_thread)
        return;
    {
        std::unique_lock<std::mutex> lock(m_thread->mutex);
        // A thread still held suspended runs its routine now, with the quit flag already set.
        if (!m_thread->released) {
            m_thread->released = true;
            m_thread->cv.notify_all();
        }
        // The timed wait only decides whether a warning is logged. The join below has no limit, so
        // a routine that ignores the quit flag blocks the destruction.
        if (m_exitTimeOut != 0xFFFFFFFFu) {
            bool ended = m_thread->cv.wait_for(lock, std::chrono::milliseconds(m_exitTimeOut),
                                               [this] { return m_thread->done; });
            if (!ended)
                qWarning("Worker thread did not end within %u ms; waiting for it to finish", m_exitTimeOut);
        }
    }
    m_thread->thread.join();
    delete m_thread;
    m_thread = nullptr;
}

} // namespace threadlib
