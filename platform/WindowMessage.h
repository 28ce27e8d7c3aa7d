#pragma once
// Numbered window messages onto Qt objects.
//
// A window that receives messages derives from MessageReceiver (next to its Qt base) and implements
// OnMessage. Workers hold only the receiver's handle: posting to a handle whose receiver is gone is
// harmless (PostMessage returns false), so a worker never needs to know whether its owner still lives.
#include "WinTypes.h"

#include <cstdint>
#include <functional>

class QObject;

namespace platform {

using HWND = std::uintptr_t; // 0 is "no window"

constexpr UINT WM_USER = 0x0400;
constexpr UINT WM_NOTIFY = 0x004E;  // lParam: an NMHDR-headed record, valid while it is sent
constexpr UINT WM_COMMAND = 0x0111; // wParam: control id in the low word, notification in the high

constexpr WPARAM MAKEWPARAM(WORD low, WORD high)
{
    return static_cast<WPARAM>(static_cast<DWORD>(low) | (static_cast<DWORD>(high) << 16));
}
constexpr WORD LOWORD(WPARAM w)
{
    return static_cast<WORD>(w & 0xFFFF);
}
constexpr WORD HIWORD(WPARAM w)
{
    return static_cast<WORD>((w >> 16) & 0xFFFF);
}

// The header of every WM_NOTIFY record.
struct NMHDR
{
    std::uintptr_t hwndFrom = 0;
    std::uintptr_t idFrom = 0;
    UINT code = 0;
};

class MessageSink;

class MessageReceiver
{
public:
    // `self` is the Qt object whose thread receives the messages (normally `this`).
    explicit MessageReceiver(QObject* self);
    virtual ~MessageReceiver();
    MessageReceiver(const MessageReceiver&) = delete;
    MessageReceiver& operator=(const MessageReceiver&) = delete;

    HWND GetSafeHwnd() const { return m_hwnd; }

    virtual LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) = 0;

protected:
    // Stops delivery early: a derived destructor that tears down what OnMessage uses calls this
    // first. Safe to call twice.
    void DetachReceiver();

private:
    friend class MessageSink;
    HWND m_hwnd = 0;
    MessageSink* m_sink = nullptr;
};

// Queues the message to the receiver's thread; thread-safe. False when the receiver is gone.
bool PostMessage(HWND target, UINT msg, WPARAM wParam = 0, LPARAM lParam = 0);
inline bool PostMessage(const MessageReceiver* target, UINT msg, WPARAM wParam = 0, LPARAM lParam = 0)
{
    return target && PostMessage(target->GetSafeHwnd(), msg, wParam, lParam);
}

// Queues `call` to run on the receiver's thread in place of a message (in order with its posted
// messages); thread-safe. Dropped unrun, and false, when the receiver is gone, so the call may use
// the receiver. What the poster wrote before is visible to the call (also to ThreadSanitizer).
bool PostCall(HWND target, std::function<void()> call);
inline bool PostCall(const MessageReceiver* target, std::function<void()> call)
{
    return target && PostCall(target->GetSafeHwnd(), std::move(call));
}

// Delivers the message on the receiver's thread and returns its result (0 when the receiver is
// gone). From another thread this blocks until the receiver's thread has handled it: never call it
// from a worker that the receiver's thread may be waiting for.
LRESULT SendMessage(HWND target, UINT msg, WPARAM wParam = 0, LPARAM lParam = 0);
inline LRESULT SendMessage(const MessageReceiver* target, UINT msg, WPARAM wParam = 0, LPARAM lParam = 0)
{
    return target ? SendMessage(target->GetSafeHwnd(), msg, wParam, lParam) : 0;
}

bool IsWindow(HWND target);

} // namespace platform
