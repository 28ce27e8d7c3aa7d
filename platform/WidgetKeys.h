#pragma once
// Return, Enter and Escape would press a dialog's default or cancel button and close the page
// behind it; our dialogs and graphs keep them. Header-only so Wavrel can use it without linking
// platform_ui.
#include <QKeyEvent>

namespace platform {

// Accepts the event and returns true when it is one of those keys.
inline bool SwallowDialogKey(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        event->accept();
        return true;
    default:
        return false;
    }
}

} // namespace platform
