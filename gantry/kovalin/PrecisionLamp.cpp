/*
 * Paints the precision pages' round status lamp on a transparent pixmap, green when lit and grey
 * when dark.
 */
#include "gantry/kovalin/PrecisionLamp.h"

#include <QPainter>

namespace kovalin {

QPixmap PrecisionLamp(bool lit)
{
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(60, 60, 60), 2));
    p.setBrush(lit ? QColor(40, 190, 60) : QColor(170, 170, 170));
    p.drawEllipse(QRectF(3, 3, 26, 26));
    return pm;
}

} // namespace kovalin
