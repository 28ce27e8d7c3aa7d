#pragma once
// The arithmetic both editions' trace controls share: the layout of plot and bit rows, the mapping
// of samples and values to pixels, the grid lines, the cursor pairs, the zoom rectangle, the grid
// alignment of zoomed channels and where the read-out box goes. No widgets.
#include "platform/ScrollCodes.h"
#include "platform/WinGeometry.h"

#include <QString>

#include <vector>

namespace scope {

// Double to int as the drawing code needs it: toward zero, and far outside any screen for a value
// that an int cannot hold (or NaN), never undefined.
int TruncToInt(double v);

// A value-scale label: "%.3f" below 1e7 in magnitude, else "%.5e".
QString FormatScaleValue(double v);

// Plot and bit rows of a client `width` wide whose drawing ends at y = `bottom`, the plot starting
// at y = `top`, with `bitRows` bit rows under it: 160 pixels of scales left and right, the plot
// height a multiple of 10, the bit rows empty when there are none.
void ComputePlotLayout(int width, int bottom, int top, int bitRows, RECT& plot, RECT& bits);
// y of a bit row's low level; the high level is 10 pixels above.
inline int BitRowBaseline(const RECT& bits, int row)
{
    return bits.bottom - 5 - 20 * row;
}

// One drawn bit row: the bit's position in the word, the row's baseline, its colour and name.
struct BitRow
{
    int bit = -1;
    int baseline = 0;
    COLORREF color = 0;
    QString name;
};

// x of sample position i on the window x0..x1 (the plot's left edge for an empty window); y of
// value v on the range lo..hi (mid-height for an empty range).
int SampleToX(const RECT& plot, double i, double x0, double x1);
int ValueToY(const RECT& plot, double v, double lo, double hi);
// The sample under pixel column x on an integer window, rounded; `first` for a plot without width.
int SampleAtX(const RECT& plot, int first, int last, int x);
// The fractional sample position under pixel column x on a zoom window.
double PositionAtX(const RECT& plot, double first, double last, int x);
// The value at pixel row y on the range lo..hi.
double ValueAtY(const RECT& plot, double lo, double hi, int y);

// A vertical grid line at a sample value, with or without its time label.
struct TimeLine
{
    int sample = 0;
    bool labelled = false;
    bool operator==(const TimeLine&) const = default;
};
// The normal-mode time grid lines (at most 11), labelled at multiples of two divisions counted
// from sample 0; none when the division is 0.
std::vector<TimeLine> TimeGridLines(int first, int last);
// The zoom-mode grid lines, all labelled: multiples of the normal window's division inside the
// zoom window; none when the division is 0 or the window empty.
std::vector<TimeLine> ZoomGridLines(int division, double zoomFirst, double zoomLast);

// The two cursor pairs: time cursors A and B (x), level cursors B and A (y).
struct CursorPairs
{
    int& xa;
    int& xb;
    int& yb;
    int& ya;
};
// 1 time A, 2 time B, 3 level B, 4 level A within 4 pixels of (x, y), A before B; 0 otherwise.
// `kind` 1 shows time cursors, 2 level cursors.
int HitTestCursor(int kind, int xa, int xb, int yb, int ya, int x, int y);
// Moves the dragged cursor `hit` to x (or y) inside the plot; a locked pair keeps its distance and
// stops with one of them on the plot's edge.
void DragCursor(int hit, bool locked, const RECT& plot, int x, int y, const CursorPairs& c);
// Each pair a tenth of the plot in from its edges.
void ResetCursors(const RECT& plot, const CursorPairs& c);

// The samples under the time cursors at xa and xb: rounded on the integer window, on the zoom
// window when `zoom`; at most count - 1.
void CursorSamples(const RECT& plot, bool zoom, int first, int last, double zoomFirst, double zoomLast,
                   int xa, int xb, int count, int& a, int& b);

// The zoom window under the normalised rectangle r; false, nothing changed, when it is narrower
// than 2e-5 samples or the plot has no width.
bool ZoomWindowToRect(const RECT& plot, const RECT& r, double& first, double& last);
// A channel's zoom range under r.
void ZoomRangeToRect(const RECT& plot, const RECT& r, double& lo, double& hi);
// The first multiple of the normal range's division in a zoom range (an offset from its minimum)
// and the zoom range's span.
void ZoomGridOffset(double min, double max, double zoomMin, double zoomMax, double& span, double& offset);
// How far a channel's zoom range moves so that its first grid line sits at the same height as the
// reference's; 0 when the reference span is 0.
double ZoomGridShift(double span, double offset, double refSpan, double refOffset);

// The samples under the left and right edges of a pick rectangle (rounded on the integer window,
// truncated on the zoom window), clamped to 0..count-1; false when they lie less than two apart.
bool PickSamples(const RECT& plot, bool zoom, int first, int last, double zoomFirst, double zoomLast,
                 const RECT& r, int count, int& s0, int& s1);

using platform::SB_LINELEFT;
using platform::SB_LINERIGHT;
using platform::SB_PAGELEFT;
using platform::SB_PAGERIGHT;
using platform::SB_THUMBPOSITION;
using platform::SB_THUMBTRACK;
using platform::ScrollCode;
// What a scroll code does to a bar at `position` (largest position `limit`) over a window of
// `division` samples per grid division: a line is one division, a page five. `moved` false for a
// code that does nothing; `absolute` for the thumb (the window starts at `position`), else the
// window moves by `shift`. A page right with exactly one page left moves to the end when
// `pageToEnd`, and does nothing otherwise.
struct ScrollMove
{
    bool moved = false;
    bool absolute = false;
    int position = 0;
    int shift = 0;
};
ScrollMove ScrollBarMove(int code, int position, int limit, int division, int track, bool pageToEnd);

// Where the read-out box goes for the mouse at (mx, my), a text block cx wide and h high: right of
// the mouse unless it would pass the plot's right edge, below it unless it would pass the plot's
// bottom, never beyond the client's right edge.
RECT TipBoxRect(int mx, int my, int cx, int h, int plotRight, int plotBottom, int clientRight);

} // namespace scope
