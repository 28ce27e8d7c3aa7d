/*
 * Converts between samples or values and pixels for a scope plot, and works out its layout, grid
 * lines, cursors, zoom and scrolling. The functions keep no state: callers pass the plot rectangle
 * and window, and results come back by value or through references. SampleToX and ValueToY serve
 * drawing, while SampleAtX, PositionAtX and ValueAtY are their inverses for the mouse. An integer
 * window of samples is used normally and a fractional one when zoomed, so several functions take
 * both and a flag.
 */
#include "ScopeGeometry.h"

#include <algorithm>
#include <cmath>

namespace scope {

int TruncToInt(double v)
{
    constexpr double kFar = 1 << 24;
    // NaN fails both comparisons below and would reach the cast, which is undefined for it.
    // Infinities are cut to 16777216 either way, which leaves room to add a plot edge without
    // overflow.
    if (std::isnan(v))
        return 0;
    if (v > kFar)
        return int(kFar);
    if (v < -kFar)
        return -int(kFar);
    return int(v);
}

QString FormatScaleValue(double v)
{
    return std::fabs(v) < 1e7 ? QString::asprintf("%.3f", v) : QString::asprintf("%.5e", v);
}

void ComputePlotLayout(int width, int bottom, int top, int bitRows, RECT& plot, RECT& bits)
{
    // With bottom 600, top 45 and 2 rows, the plot first ends at 510, is 465 high and is cut to
    // 505; the bit rows span 545 to 590. A tenth of the plot is then a whole number of pixels.
    const int n = std::max(0, bitRows);
    plot.left = 160;
    plot.top = top;
    plot.right = width - 160;
    plot.bottom = n == 0 ? bottom - 30 : bottom - 20 * n - 50;
    const int height = plot.bottom - plot.top;
    if (height > 0)
        plot.bottom -= height % 10;
    if (n >= 1)
        bits = RECT{160, bottom - 20 * n - 15, width - 160, bottom - 10};
    else
        bits = RECT{};
}

int SampleToX(const RECT& plot, double i, double x0, double x1)
{
    if (x1 == x0)
        return plot.left;
    // On a plot from 160 to 1160 showing 0..2000, sample 500 gives 250 and lands at x 410.
    // Positions outside the window are not clamped.
    return plot.left + TruncToInt((i - x0) * (plot.right - plot.left) / (x1 - x0) + 0.5);
}

int ValueToY(const RECT& plot, double v, double lo, double hi)
{
    if (hi == lo)
        return plot.top + (plot.bottom - plot.top) / 2; // an empty range draws at mid-height
    // Pixel rows grow downward, so the height is taken off the bottom: on a plot from 40 to 540
    // with range -5..5, 2.5 lies 375 above it, at 165.
    return plot.bottom - TruncToInt((v - lo) * (plot.bottom - plot.top) / (hi - lo) + 0.5);
}

int SampleAtX(const RECT& plot, int first, int last, int x)
{
    const int w = plot.right - plot.left;
    if (w == 0)
        return first;
    return first + TruncToInt(double(last - first) / w * (x - plot.left) + 0.5);
}

double PositionAtX(const RECT& plot, double first, double last, int x)
{
    const int w = plot.right - plot.left;
    if (w == 0)
        return first;
    return first + (x - plot.left) * (last - first) / w;
}

double ValueAtY(const RECT& plot, double lo, double hi, int y)
{
    const int h = plot.bottom - plot.top;
    if (h == 0)
        return lo;
    return lo + (plot.bottom - y) * (hi - lo) / h;
}

std::vector<TimeLine> TimeGridLines(int first, int last)
{
    std::vector<TimeLine> lines;
    const int division = (last - first) / 10;
    if (division == 0)
        return lines;
    int g = first;
    // Starts at the first multiple of the division inside the window: 130..1180 has division 105
    // and starts at 210, which is labelled, while 315 is not.
    if (first % division != 0)
        g = TruncToInt(std::ceil(double(first) / division) * division);
    for (int v = g, i = 0; i < 11 && v <= last; v += division, ++i)
        lines.push_back(TimeLine{v, v % (2 * division) == 0});
    return lines;
}

std::vector<TimeLine> ZoomGridLines(int division, double zoomFirst, double zoomLast)
{
    std::vector<TimeLine> lines;
    if (division == 0 || !(zoomLast > zoomFirst))
        return lines;
    int g = TruncToInt(std::ceil(zoomFirst / division) * division);
    // A start just above a multiple through rounding would skip that line: with division 100,
    // 200.0000001 rounds up to 300, and this steps back to 200.
    if (division + zoomFirst - g < 1e-6)
        g -= division;
    const int e = TruncToInt(zoomLast / division) * division;
    // Bounded: the normal window may have shrunk far below the zoom window.
    for (int v = g, i = 0; v <= e && i < 1000; v += division, ++i)
        lines.push_back(TimeLine{v, true});
    return lines;
}

int HitTestCursor(int kind, int xa, int xb, int yb, int ya, int x, int y)
{
    // Where two cursors overlap the first one tested wins: A for time, B for level. Only the
    // coordinate across the line counts, so a cursor can be grabbed anywhere along it.
    if (kind == 1) {
        if (xa - 5 < x && x < xa + 5)
            return 1;
        if (xb - 5 < x && x < xb + 5)
            return 2;
    } else if (kind == 2) {
        if (yb - 5 < y && y < yb + 5)
            return 3;
        if (ya - 5 < y && y < ya + 5)
            return 4;
    }
    return 0;
}

namespace {
// Moves `moving` to p inside lo..hi; locked, `partner` follows at its distance and the pair stops
// with one of them on an edge.
void DragOne(int p, int lo, int hi, bool locked, int& moving, int& partner)
{
    if (!locked) {
        moving = std::clamp(p, lo, std::max(lo, hi));
        return;
    }
    // The distance is signed and read before either cursor moves. In 160..1160 with the cursors at
    // 300 and 700, dragging the first to 900 stops it at 760 and its partner at 1160. The inner
    // max and min keep the clamp bounds ordered when the pair is wider than the plot.
    const int d = partner - moving;
    int at = p;
    if (d >= 0)
        at = std::clamp(p, lo, std::max(lo, hi - d));
    else
        at = std::clamp(p, std::min(hi, lo - d), hi);
    moving = at;
    partner = at + d;
}
} // namespace

// The pairs hold references, so the caller's cursors change although c is const. A hit of 0 moves
// nothing.
void DragCursor(int hit, bool locked, const RECT& plot, int x, int y, const CursorPairs& c)
{
    switch (hit) {
    case 1:
        DragOne(x, plot.left, plot.right, locked, c.xa, c.xb);
        break;
    case 2:
        DragOne(x, plot.left, plot.right, locked, c.xb, c.xa);
        break;
    case 3:
        DragOne(y, plot.top, plot.bottom, locked, c.yb, c.ya);
        break;
    case 4:
        DragOne(y, plot.top, plot.bottom, locked, c.ya, c.yb);
        break;
    default:
        break;
    }
}

void ResetCursors(const RECT& plot, const CursorPairs& c)
{
    const int d = TruncToInt((plot.right - plot.left) / 10.0 + 0.5);
    const int e = TruncToInt((plot.bottom - plot.top) / 10.0 + 0.5);
    c.xa = plot.left + d;
    c.xb = plot.right - d;
    // Level B starts above level A on the screen, so it marks the higher value.
    c.yb = plot.top + e;
    c.ya = plot.bottom - e;
}

void CursorSamples(const RECT& plot, bool zoom, int first, int last, double zoomFirst, double zoomLast,
                   int xa, int xb, int count, int& a, int& b)
{
    auto at = [&](int x) {
        return zoom ? TruncToInt(PositionAtX(plot, zoomFirst, zoomLast, x) + 0.5)
                    : SampleAtX(plot, first, last, x);
    };
    // Only the upper end is capped; with count 0 both results are -1 or lower.
    a = std::min(at(xa), count - 1);
    b = std::min(at(xb), count - 1);
}

bool ZoomWindowToRect(const RECT& plot, const RECT& r, double& first, double& last)
{
    const int w = plot.right - plot.left;
    if (w <= 0)
        return false;
    const double span = last - first;
    const double u = first + (r.left - plot.left) * span / w;
    const double t = first + (r.right - plot.left) * span / w;
    if (t - u < 2e-5)
        return false;
    // Written only on success, after both edges were computed from the old window. A reversed
    // rectangle gives a negative width and is refused above.
    first = u;
    last = t;
    return true;
}

void ZoomRangeToRect(const RECT& plot, const RECT& r, double& lo, double& hi)
{
    const int h = plot.bottom - plot.top;
    if (h <= 0)
        return;
    // Copies are needed because lo is overwritten before hi is computed. A rectangle without
    // height makes the range empty, which ValueToY draws at mid-height.
    const double l = lo, u = hi;
    lo = l + (plot.bottom - r.bottom) * (u - l) / h;
    hi = l + (plot.bottom - r.top) * (u - l) / h;
}

void ZoomGridOffset(double min, double max, double zoomMin, double zoomMax, double& span, double& offset)
{
    const double step = (max - min) / 10;
    span = zoomMax - zoomMin;
    if (step == 0 || !std::isfinite(step)) {
        offset = 0;
        return;
    }
    double g = std::ceil(zoomMin / step) * step;
    if (zoomMin + step - g < 1e-6)
        g -= step;
    offset = g - zoomMin;
}

double ZoomGridShift(double span, double offset, double refSpan, double refOffset)
{
    if (refSpan == 0)
        return 0;
    // With span 2, offset 0.7 and a reference line at 2 of 10, the line belongs at 0.4, so the
    // range moves up by 0.3.
    return offset - span * refOffset / refSpan;
}

bool PickSamples(const RECT& plot, bool zoom, int first, int last, double zoomFirst, double zoomLast,
                 const RECT& r, int count, int& s0, int& s1)
{
    if (plot.right - plot.left <= 0)
        return false;
    auto at = [&](int edge) {
        const int s = zoom ? TruncToInt(PositionAtX(plot, zoomFirst, zoomLast, edge))
                           : SampleAtX(plot, first, last, edge);
        // The inner max keeps the clamp valid for count 0, where both samples become 0 and the
        // pick fails. s0 and s1 are written even then.
        return std::clamp(s, 0, std::max(0, count - 1));
    };
    s0 = at(r.left);
    s1 = at(r.right);
    return s1 - s0 >= 2;
}

ScrollMove ScrollBarMove(int code, int p, int m, int d, int track, bool pageToEnd)
{
    const int page = 5 * d;
    ScrollMove r;
    r.moved = true;
    switch (code) {
    case SB_LINELEFT:
        r.shift = p > d ? -d : -p;
        r.position = p + r.shift;
        break;
    case SB_LINERIGHT:
        r.shift = p > m - d ? m - p : d;
        r.position = p + r.shift;
        break;
    case SB_PAGELEFT:
        if (p >= page)
            r.shift = -page;
        else if (p > 0)
            r.shift = -p;
        else
            r.moved = false;
        r.position = p + r.shift;
        break;
    case SB_PAGERIGHT:
        // Exactly one page left without pageToEnd enters this branch to get shift 0, which keeps
        // it out of the move to the end below.
        if (m - p > page || (!pageToEnd && m - p == page))
            r.shift = m - p > page ? page : 0;
        else if (p < m)
            r.shift = m - p;
        if (r.shift == 0)
            r.moved = false;
        r.position = p + r.shift;
        break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
        r.absolute = true;
        r.position = track;
        break;
    default:
        r.moved = false;
        break;
    }
    // An unknown code has not set the position, so the bar's own is returned in place of 0.
    if (!r.moved)
        r.position = p;
    return r;
}

RECT TipBoxRect(int mx, int my, int cx, int h, int plotRight, int plotBottom, int clientRight)
{
    int x = mx;
    if (mx + cx > plotRight)
        x = mx - cx;
    x += 5;
    int x2 = x + cx;
    // The plot edge was tested without the 5 pixel gap, so the client edge is checked separately;
    // the box slides left and keeps its width.
    if (x2 > clientRight) {
        x2 = clientRight;
        x = clientRight - cx;
    }
    int y = my + 20;
    if (my + h > plotBottom)
        y = my - h;
    return RECT{x, y, x2, y + h + 5};
}

} // namespace scope
