#include "UserPrompt.h"

#include <mutex>

namespace platform {

namespace {
std::mutex g_mutex;
PromptHandler g_handler;

PromptAnswer Ask(const PromptRequest& request)
{
    PromptHandler handler;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        handler = g_handler;
    }
    return handler ? handler(request) : DefaultAnswer(request);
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

QString GetSaveFileName(QWidget* parent, const QString& title, const QString& filter, const QString& initial)
{
    return AskPath(PromptRequest::SaveFile, parent, title, filter, initial);
}

QString GetExistingDirectory(QWidget* parent, const QString& title, const QString& initial)
{
    return AskPath(PromptRequest::PickFolder, parent, title, {}, initial);
}

} // namespace platform
