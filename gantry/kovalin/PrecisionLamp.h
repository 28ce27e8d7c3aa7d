#pragma once
// Icons 217 (lit: homed, compensating) and 218 (dark) of the precision pages: a 32 x 32 lamp.
#include <QPixmap>

namespace kovalin {

QPixmap PrecisionLamp(bool lit);

} // namespace kovalin
