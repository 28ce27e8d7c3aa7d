#pragma once
// The 16 x 16 lamp the pages show a terminal's or a station's state with: a disc of one colour.
#include <QColor>
#include <QPainter>
#include <QPixmap>

namespace shell {

inline QPixmap LampPixmap(const QColor& fill, const QColor& rim = Qt::darkGray)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(rim);
    p.setBrush(fill);
    p.drawEllipse(2, 2, 12, 12);
    return pixmap;
}

} // namespace shell
