#pragma once
// Drive work of the user-interface thread runs on a worker while the window stays responsive: a
// wait cursor, the window's input (and every shortcut) swallowed, its events (repaints, timers,
// messages) still handled. Returns when the work is done.
#include <functional>

class QWidget;

namespace shell {

void RunWhileResponsive(QWidget* window, const std::function<void()>& work);

} // namespace shell
