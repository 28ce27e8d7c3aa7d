#pragma once
// Colours as the Windows programs store them (COLORREF, 0x00BBGGRR) on the widgets' side.
#include "WinTypes.h"

#include <QColor>

inline QColor ColorFromColorref(COLORREF c)
{
    return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}

inline COLORREF ColorrefFromColor(const QColor& c)
{
    return RGB(c.red(), c.green(), c.blue());
}
