#include "Sync.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace platform {

namespace {
std::atomic<std::thread::id> g_uiThread{};
std::atomic<int> g_uiWaiting{0};
thread_local CCancelScope* t_cancelScope = nullptr;
} // namespace

CCancelScope::CCancelScope(std::function<bool()> cancelled)
    : m_cancelled(std::move(cancelled)), m_outer(t_cancelScope)
{
    t_cancelScope = this;
}

CCancelScope::~CCancelScope()
{
    t_cancelScope = m_outer;
}

bool CCancelScope::IsCancelled()
{
    for (const CCancelScope* s = t_cancelScope; s; s = s->m_outer)
        if (s->m_cancelled && s->m_cancelled())
            return true;
    return false;
}

void MarkUiThread()
{
    g_uiThread.store(std::this_thread::get_id());
}

bool HasUiThread()
{
    return g_uiThread.load() != std::thread::id();
}

bool IsUiThread()
{
    const std::thread::id ui = g_uiThread.load();
    return ui != std::thread::id() && ui == std::this_thread::get_id();
}

CUiWaitScope::CUiWaitScope() : m_active(IsUiThread())
{
    if (m_active)
        g_uiWaiting.fetch_add(1);
}

CUiWaitScope::~CUiWaitScope()
{
    if (m_active)
        g_uiWaiting.fetch_sub(1);
}

bool CUiWaitScope::IsUiWaiting()
{
    return g_uiWaiting.load() > 0;
}

void CEvent::Set()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_set = true;
    }
    if (m_manual)
        m_cv.notify_all();
    else
        m_cv.notify_one();
}

void CEvent::Reset()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_set = false;
}

bool CEvent::IsSet() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_set;
}

DWORD CEvent::Wait(DWORD timeoutMs)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    auto ready = [this] { return m_set; };
    if (timeoutMs == INFINITE) {
        m_cv.wait(lock, ready);
    } else if (!m_cv.wait_for(lock, std::chrono::milliseconds(timeoutMs), ready)) {
        return WAIT_TIMEOUT;
    }
    if (!m_manual)
        m_set = false;
    return WAIT_OBJECT_0;
}

} // namespace platform
