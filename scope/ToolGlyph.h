#pragma once
// The scope toolbars' button faces: a short mark on a tinted square, 24 x 24 pixels.
#include <QColor>
#include <QIcon>
#include <QString>

namespace scope {

QIcon ToolGlyphIcon(const QString& mark, QColor tint);

} // namespace scope
