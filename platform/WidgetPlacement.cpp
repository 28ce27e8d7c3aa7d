#include "platform/WidgetPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace platform {

QPoint FitInside(const QRect& area, QPoint topLeft, QSize size)
{
    const int x = std::max(area.left(), std::min(topLeft.x(), area.left() + area.width() - size.width()));
    const int y = std::max(area.top(), std::min(topLeft.y(), area.top() + area.height() - size.height()));
    return {x, y};
}

void PlaceOnScreen(QWidget* window, QPoint topLeft, QPoint anchor)
{
    if (!window)
        return;
    const QScreen* screen = QGuiApplication::screenAt(anchor);
    if (!screen)
        screen = QGuiApplication::screenAt(topLeft);
    if (!screen)
        screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen) {
        window->move(topLeft);
        return;
    }
    window->move(FitInside(screen->availableGeometry(), topLeft, window->frameGeometry().size()));
}

void CentreOnScreen(QWidget* window, const QWidget* over)
{
    if (!window || !over)
        return;
    const QPoint centre =
        over->isWindow() ? over->frameGeometry().center() : over->mapToGlobal(over->rect().center());
    QRect g = window->frameGeometry();
    g.moveCenter(centre);
    PlaceOnScreen(window, g.topLeft(), centre);
}

} // namespace platform
