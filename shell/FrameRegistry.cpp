/*
 * Finds the object that runs commands for a widget, searching first up its chain of parents and
 * then through the application's top-level windows.
 */
#include "shell/FrameRegistry.h"

#include <QApplication>
#include <QWidget>

namespace shell {

ICommandTarget* FindCommandTarget(const QWidget* from)
{
    // The search starts at `from` itself; a null `from` goes straight to the top-level windows.
    for (const QWidget* w = from; w; w = w->parentWidget())
        if (auto* target = dynamic_cast<ICommandTarget*>(const_cast<QWidget*>(w)))
            return target;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* target = dynamic_cast<ICommandTarget*>(w))
            return target;
    return nullptr;
}

} // namespace shell
