#include "UserPrompt.h"

#include "Log.h"
#include "Sync.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

namespace platform {

namespace {
std::mutex g_mutex;
PromptHandler g_handler;

// A worker's question waits at most this long for the user-interface thread to take it up; a
// thread that does not look at its events for that long is stuck (waiting for this worker,
// say), and the question then gets its default answer.
constexpr auto kPickUpLimit = std::chrono::seconds(10);

PromptAnswer Unasked(const PromptRequest& request, const char* why)
{
    const PromptAnswer a = DefaultAnswer(request);
    LogWarning(QStringLiteral("prompt \"%1\" from a worker not shown (%2); answered %3")
                   .arg(request.text, QLatin1String(why))
                   .arg(a.button));
    return a;
}

// Hands the question to the user-interface thread and waits for its answer there, unless that
// thread waits for this one.
PromptAnswer AskOnUiThread(const PromptHandler& handler, const PromptRequest& request)
{
    struct Pending
    {
        std::mutex m;
        std::condition_variable cv;
        enum
        {
            Queued,
            Shown,
            Answered,
            Abandoned
        } state = Queued;
        PromptAnswer answer;
    };
    if (CUiWaitScope::IsUiWaiting())
        return Unasked(request, "the user-interface thread waits for it");
    auto pending = std::make_shared<Pending>();
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [pending, handler, request] {
            {
                std::lock_guard lk(pending->m);
                if (pending->state != Pending::Queued)
                    return; // the worker gave up on it
                pending->state = Pending::Shown;
            }
            const PromptAnswer a = handler(request);
            std::lock_guard lk(pending->m);
            pending->answer = a;
            pending->state = Pending::Answered;
            pending->cv.notify_all();
        },
        Qt::QueuedConnection);
    const auto since = std::chrono::steady_clock::now();
    std::unique_lock lk(pending->m);
    for (;;) {
        if (pending->cv.wait_for(lk, std::chrono::milliseconds(20),
                                 [&] { return pending->state == Pending::Answered; }))
            return pending->answer;
        if (pending->state != Pending::Queued)
            continue; // shown: the user answers in their own time
        const bool uiWaits = CUiWaitScope::IsUiWaiting();
        if (uiWaits || std::chrono::steady_clock::now() - since > kPickUpLimit) {
            pending->state = Pending::Abandoned;
            lk.unlock();
            return Unasked(request, uiWaits ? "the user-interface thread waits for it"
                                            : "the user-interface thread did not take it up");
        }
    }
}

PromptAnswer Ask(const PromptRequest& request)
{
    PromptHandler handler;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        handler = g_handler;
    }
    if (!handler)
        return DefaultAnswer(request);
    // Widgets live on the user-interface thread: a question from elsewhere is shown there.
    if (QCoreApplication::instance() && !IsUiThread() && HasUiThread())
        return AskOnUiThread(handler, request);
    return handler(request);
}
} // namespace

PromptHandler SetPromptHandler(PromptHandler handler)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    PromptHandler old = std::move(g_handler);
    g_handler = std::move(handler);
    return old;
}

PromptAnswer DefaultAnswer(const PromptRequest& request)
{
    PromptAnswer a;
    if (request.kind != PromptRequest::MessageBox) {
        a.button = IDCANCEL;
        return a;
    }
    switch (request.style & 0xF) {
    case MB_YESNO:
    case MB_YESNOCANCEL:
        a.button = IDYES;
        break;
    case MB_RETRYCANCEL:
        a.button = IDRETRY;
        break;
    default:
        a.button = IDOK;
        break;
    }
    return a;
}

int MessageBox(QWidget* parent, const QString& text, const QString& caption, UINT style)
{
    PromptRequest r;
    r.kind = PromptRequest::MessageBox;
    r.parent = parent;
    r.text = text;
    r.caption = caption;
    r.style = style;
    return Ask(r).button;
}

static QString AskPath(PromptRequest::Kind kind, QWidget* parent, const QString& title, const QString& filter,
                       const QString& initial)
{
    PromptRequest r;
    r.kind = kind;
    r.parent = parent;
    r.text = title;
    r.filter = filter;
    r.initial = initial;
    return Ask(r).path;
}

QString GetOpenFileName(QWidget* parent, const QString& title, const QString& filter, const QString& initial)
{
    return AskPath(PromptRequest::OpenFile, parent, title, filter, initial);
}

QStringList GetOpenFileNames(QWidget* parent, const QString& title, const QString& filter,
                             const QString& initial)
{
    return AskPath(PromptRequest::OpenFiles, parent, title, filter, initial)
        .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QString GetSaveFileName(QWidget* parent, const QString& title, const QString& filter, const QString& initial)
{
    return AskPath(PromptRequest::SaveFile, parent, title, filter, initial);
}

QString GetExistingDirectory(QWidget* parent, const QString& title, const QString& initial)
{
    return AskPath(PromptRequest::PickFolder, parent, title, {}, initial);
}

bool ChooseColour(QWidget* parent, COLORREF& colour)
{
    PromptRequest r;
    r.kind = PromptRequest::PickColour;
    r.parent = parent;
    r.colour = colour;
    const PromptAnswer a = Ask(r);
    if (a.button != IDOK)
        return false;
    colour = a.colour;
    return true;
}

} // namespace platform
