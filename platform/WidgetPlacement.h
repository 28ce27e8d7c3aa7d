#pragma once
// Where the program places a window itself: kept inside the screen it opens on.
#include <QPoint>
#include <QRect>

class QWidget;

namespace platform {

// The top-left corner that keeps a frame of `size` at `topLeft` as far as it fits inside `area`:
// shifted left and up where it would stick out, never past the area's left or top edge.
QPoint FitInside(const QRect& area, QPoint topLeft, QSize size);

// Moves the top-level `window` so that its frame's top-left corner is at `topLeft` (global),
// shifted to lie inside the available area of the screen under `anchor` (global; the screen of
// `topLeft` when it lies on none). Call it once the window is shown: only then is its frame known.
void PlaceOnScreen(QWidget* window, QPoint topLeft, QPoint anchor);

// Centres the frame of `window` over `over` (a window or a widget in one), inside the screen
// `over` is on.
void CentreOnScreen(QWidget* window, const QWidget* over);

} // namespace platform
