/*
 * Paints a short bold mark centred on a tinted rounded square and returns it as an icon.
 */
#include "ToolGlyph.h"

#include <QPainter>
#include <QPixmap>

namespace scope {

QIcon ToolGlyphIcon(const QString& mark, QColor tint)
{
    QPixmap pixmap(24, 24);
    // A new QPixmap holds undefined pixels; this keeps the corners outside the rounded square
    // transparent.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(tint.darker(140));
    p.setBrush(tint.lighter(170));
    p.drawRoundedRect(QRectF(1.5, 1.5, 21, 21), 4, 4);
    QFont font = p.font();
    font.setPixelSize(mark.size() > 2 ? 8 : 11);
    font.setBold(true);
    p.setFont(font);
    p.setPen(tint.darker(200));
    p.drawText(QRect(0, 0, 24, 24), Qt::AlignCenter, mark);
    return QIcon(pixmap);
}

} // namespace scope
