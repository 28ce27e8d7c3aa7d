#include "WindowMessage.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QThread>

#include <atomic>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <unordered_map>

// Qt's event queue synchronises with its own (uninstrumented) locks, which ThreadSanitizer does
// not see: the post is marked as a release and the delivery as an acquire of the event, so what
// the poster wrote before posting is ordered before what the handler reads.
#if defined(__SANITIZE_THREAD__)
#define KV_TSAN 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define KV_TSAN 1
#endif
#endif
#ifdef KV_TSAN
extern "C" void __tsan_acquire(void* addr);
extern "C" void __tsan_release(void* addr);
#endif

namespace platform {

namespace {

void HandOver(void* event)
{
#ifdef KV_TSAN
    __tsan_release(event);
#else
    (void)event;
#endif
}

void TakeOver(void* event)
{
#ifdef KV_TSAN
    __tsan_acquire(event);
#else
    (void)event;
#endif
}

const QEvent::Type kMessageEventType = static_cast<QEvent::Type>(QEvent::registerEventType());

struct MessageEvent : QEvent
{
    MessageEvent(UINT m, WPARAM w, LPARAM l) : QEvent(kMessageEventType), msg(m), wParam(w), lParam(l) {}
    ~MessageEvent() override
    {
        TakeOver(this); // also when dropped undelivered
        // A sent message whose receiver went away before handling it still releases the sender.
        if (reply)
            reply->set_value(0);
    }
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
    std::unique_ptr<std::promise<LRESULT>> reply; // set for SendMessage across threads
    std::function<void()> call;                   // set for PostCall: run instead of OnMessage
};

std::mutex& RegistryMutex()
{
    static std::mutex m;
    return m;
}

std::unordered_map<HWND, MessageSink*>& Registry()
{
    static std::unordered_map<HWND, MessageSink*> r;
    return r;
}

std::atomic<HWND> g_nextHandle{1};

} // namespace

// Lives on the receiver's thread; the registry maps handles to sinks.
class MessageSink : public QObject
{
public:
    explicit MessageSink(MessageReceiver* owner) : m_owner(owner) {}

    LRESULT Deliver(UINT msg, WPARAM w, LPARAM l) { return m_owner->OnMessage(msg, w, l); }

protected:
    bool event(QEvent* e) override
    {
        TakeOver(e); // before the first look at it
        if (e->type() == kMessageEventType) {
            auto* me = static_cast<MessageEvent*>(e);
            if (me->call) {
                me->call();
                return true;
            }
            LRESULT r = Deliver(me->msg, me->wParam, me->lParam);
            if (me->reply) {
                me->reply->set_value(r);
                me->reply.reset();
            }
            return true;
        }
        return QObject::event(e);
    }

private:
    MessageReceiver* m_owner;
};

MessageReceiver::MessageReceiver(QObject* self)
{
    m_sink = new MessageSink(this);
    if (self && self->thread() != m_sink->thread())
        m_sink->moveToThread(self->thread());
    m_hwnd = g_nextHandle.fetch_add(1);
    std::lock_guard<std::mutex> lock(RegistryMutex());
    Registry()[m_hwnd] = m_sink;
}

MessageReceiver::~MessageReceiver()
{
    DetachReceiver();
}

void MessageReceiver::DetachReceiver()
{
    if (!m_sink)
        return;
    {
        // Once this returns no thread can queue to the sink any more; what is already queued is
        // dropped with the sink.
        std::lock_guard<std::mutex> lock(RegistryMutex());
        Registry().erase(m_hwnd);
    }
    delete m_sink;
    m_sink = nullptr;
}

bool PostMessage(HWND target, UINT msg, WPARAM wParam, LPARAM lParam)
{
    std::lock_guard<std::mutex> lock(RegistryMutex());
    auto it = Registry().find(target);
    if (it == Registry().end())
        return false;
    auto* event = new MessageEvent(msg, wParam, lParam);
    HandOver(event);
    QCoreApplication::postEvent(it->second, event);
    return true;
}

bool PostCall(HWND target, std::function<void()> call)
{
    std::lock_guard<std::mutex> lock(RegistryMutex());
    auto it = Registry().find(target);
    if (it == Registry().end())
        return false;
    auto* event = new MessageEvent(0, 0, 0);
    event->call = std::move(call);
    HandOver(event);
    QCoreApplication::postEvent(it->second, event);
    return true;
}

LRESULT SendMessage(HWND target, UINT msg, WPARAM wParam, LPARAM lParam)
{
    MessageSink* direct = nullptr;
    std::future<LRESULT> result;
    {
        std::lock_guard<std::mutex> lock(RegistryMutex());
        auto it = Registry().find(target);
        if (it == Registry().end())
            return 0;
        MessageSink* sink = it->second;
        if (sink->thread() == QThread::currentThread()) {
            // Only this thread can delete the sink, so it stays valid after the lock is released
            // (the handler may post or send in turn).
            direct = sink;
        } else {
            auto* ev = new MessageEvent(msg, wParam, lParam);
            ev->reply = std::make_unique<std::promise<LRESULT>>();
            result = ev->reply->get_future();
            HandOver(ev);
            QCoreApplication::postEvent(sink, ev);
        }
    }
    if (direct)
        return direct->Deliver(msg, wParam, lParam);
    return result.get();
}

bool IsWindow(HWND target)
{
    std::lock_guard<std::mutex> lock(RegistryMutex());
    return Registry().count(target) != 0;
}

} // namespace platform
