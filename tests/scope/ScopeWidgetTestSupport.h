#pragma once
// What the trace-control widget tests of both editions share: a parent window that records the
// messages it is sent and pixel checks.
#include "platform/Colorref.h"
#include "platform/WindowMessage.h"

#include <QImage>
#include <QWidget>

#include <algorithm>
#include <functional>
#include <vector>

namespace scopetest {

class Parent : public QWidget, public platform::MessageReceiver
{
public:
    Parent() : platform::MessageReceiver(this) {}
    LRESULT OnMessage(UINT msg, WPARAM, LPARAM) override
    {
        messages.push_back(msg);
        if (onMessage)
            onMessage(msg);
        return 0;
    }
    int Count(UINT msg) const { return int(std::count(messages.begin(), messages.end(), msg)); }
    std::vector<UINT> messages;
    std::function<void(UINT)> onMessage;
};

inline QColor C(COLORREF c)
{
    return ColorFromColorref(c);
}

// Whether column x holds the colour anywhere in rows y0..y1.
inline bool ColumnHas(const QImage& image, int x, int y0, int y1, COLORREF color)
{
    for (int y = y0; y <= y1; ++y)
        if (image.pixelColor(x, y) == C(color))
            return true;
    return false;
}

} // namespace scopetest
