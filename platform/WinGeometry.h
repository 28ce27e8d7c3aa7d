#pragma once
// Win32's rectangle helpers over RECT and POINT: right and bottom edges lie outside a rectangle.
#include "WinTypes.h"

inline LONG RectWidth(const RECT& r)
{
    return r.right - r.left;
}
inline LONG RectHeight(const RECT& r)
{
    return r.bottom - r.top;
}
inline bool IsRectEmpty(const RECT& r)
{
    return r.right <= r.left || r.bottom <= r.top;
}
inline bool PtInRect(const RECT& r, int x, int y)
{
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}
inline bool PtInRect(const RECT& r, const POINT& p)
{
    return PtInRect(r, p.x, p.y);
}
