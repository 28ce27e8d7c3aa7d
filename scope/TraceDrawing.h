#pragma once
// The drawing steps both editions' trace controls share, into any QPainter: GDI-style lines,
// rectangles and texts, the analog traces (per plot column its first, smallest, largest and last
// sample once a window holds more samples than columns, so no spike is lost), the bit rows, the
// value grid, the cursor and trigger marks, the channel names and the read-out box. Each control
// decides what to draw where; these only draw.
#include "platform/WinGeometry.h"
#include "scope/ScopeGeometry.h"

#include <QFont>
#include <QPen>
#include <QString>
#include <QStringList>

#include <vector>

class QPainter;

namespace scope {

COLORREF InverseColor(COLORREF c);
// The scope's face at a point size of `tenths` of a point (80 or 90) on a 96-dpi screen.
QFont ScopeFont(int tenths);
QPen ScopePen(Qt::PenStyle style, int width, COLORREF c);
void FillRect(QPainter& p, const RECT& r, COLORREF c);

enum TextAlign
{
    AlignLeft,
    AlignCentre,
    AlignRight
};
// One text from the top of r, aligned inside it, never clipped; carriage returns dropped.
void DrawTextIn(QPainter& p, const QString& text, const RECT& r, TextAlign align, COLORREF c,
                const QFont& font);

// MoveTo / LineTo with the end pixel left out, as GDI draws.
class GdiPath
{
public:
    explicit GdiPath(QPainter& p) : m_p(p) {}
    void MoveTo(int x, int y);
    void LineTo(int x, int y);
    void Line(int x0, int y0, int x1, int y1)
    {
        MoveTo(x0, y0);
        LineTo(x1, y1);
    }

private:
    QPainter& m_p;
    int m_x = 0;
    int m_y = 0;
};

// A solid grey one-pixel frame along the rectangle's edges.
void DrawFrame(QPainter& p, const RECT& r);

// One analog trace: samples start..end (both included) of v on the range lo..hi.
struct AnalogTrace
{
    const double* v = nullptr;
    int start = 0;
    int end = -1;
    double lo = 0;
    double hi = 0;
    COLORREF color = 0;
};
// The traces on the window x0..x1, in order; large windows are shaped on threads of their own.
void DrawAnalogTraces(QPainter& p, const RECT& plot, const std::vector<AnalogTrace>& traces, double x0,
                      double x1, int penWidth);

// One bit word's rows: words start..end-1, each row (ScopeGeometry.h) a bit position, its
// baseline, colour and name.
struct BitWordTrace
{
    const int* words = nullptr;
    int end = 0;
    std::vector<BitRow> rows;
};
// The rows as square steps (an edge at the first sample of a new level; per plot column an edge
// wherever any transition falls in it once the window holds more words than columns).
void DrawBitWords(QPainter& p, const RECT& plot, const std::vector<BitWordTrace>& words, int start, double x0,
                  double x1, int penWidth);

// Each row's dotted guide across the bit rows with the small arrow left of it in the bit's colour,
// then the frame of the rows.
void DrawBitRowGuides(QPainter& p, const RECT& bits, const std::vector<BitRow>& rows);
// Each row's name right-aligned left of the rows, in its colour.
void DrawBitRowNames(QPainter& p, const RECT& bits, const std::vector<BitRow>& rows);

// A vertical dotted grid line at x across the plot from y = `top` and across the bit rows.
void DrawGridColumn(QPainter& p, const RECT& plot, const RECT& bits, int top, int x);
// Time grid lines (ScopeGeometry.h) on the window x0..x1, the labelled ones with their time in ms, in `color`
// at a point size of `tenths`.
void DrawTimeLines(QPainter& p, const RECT& plot, const RECT& bits, int top,
                   const std::vector<TimeLine>& lines, double x0, double x1, double period, COLORREF color,
                   int tenths);

// The eleven horizontal grid lines with each drawn channel's scale labels: CH1 and CH3 left of
// the plot, CH2 and CH4 right of it, right- and left-aligned, or centred in their columns.
struct ScaleColumn
{
    bool drawn = false;
    double lo = 0;
    double hi = 0;
    COLORREF color = 0;
};
enum class ScaleLabels
{
    Aligned,
    Centred
};
void DrawValueGrid(QPainter& p, const RECT& plot, const ScaleColumn (&channels)[4], ScaleLabels labels);
// The label rectangle of channel c (0..3) at grid row y, and its whole column.
RECT ScaleLabelRect(const RECT& plot, int c, int y);
RECT ScaleColumnRect(const RECT& plot, int c);

// CH1 and CH2 names above the plot, CH3 and CH4 below it; only the drawn ones.
void DrawChannelNames(QPainter& p, const RECT& plot, const QString (&names)[4], const COLORREF (&colors)[4],
                      const bool (&drawn)[4]);
// "[ms]" under the middle of the plot, in `color`.
void DrawTimeUnit(QPainter& p, const RECT& plot, COLORREF color);
// The filled triangle under "T" at x, at the top of the plot; the letter centred in `text`.
void DrawTriggerMark(QPainter& p, const RECT& plot, int x, const RECT& text);
// Time cursors A and B (kind 1) above and down the plot and across the bit rows, or level cursors
// (kind 2) with their boxes right of the plot.
void DrawCursorPairs(QPainter& p, const RECT& plot, const RECT& bits, int kind, int xa, int xb, int ya,
                     int yb);
// The read-out's vertical line at x.
void DrawCrosshairLine(QPainter& p, const RECT& plot, const RECT& bits, int x);

// The read-out's lines for one channel (name, value with `decimals` places) and for a comparison
// channel (its value and the difference to the live one).
void AppendReadout(QStringList& names, QStringList& values, const QString& name, double v, int decimals);
void AppendReadoutCompare(QStringList& names, QStringList& values, const QString& name, double cv, double v,
                          int decimals);
// The box at the mouse (mx, my): each name on one line with its value, rows as high as the font
// draws them, flipped left or up near the plot's edges (TipBoxRect).
void DrawReadoutBox(QPainter& p, const QStringList& names, const QStringList& values, int mx, int my,
                    const RECT& plot, int clientRight);

// The rubber band of a zoom (solid, no inverted rectangle: dragging up or left of the start
// collapses it) or of a pick (dotted, inverted allowed), from the press to the release.
class RubberBand
{
public:
    enum Kind
    {
        None,
        Solid,
        Dotted
    };
    void Start(Kind kind, int x, int y);
    void Move(int x, int y);
    void Cancel() { m_kind = None; }
    bool Active() const { return m_kind != None; }
    Kind GetKind() const { return m_kind; }
    // The normalised rectangle so far.
    RECT Rect() const;
    // Ends the band at (x, y); false, nothing taken, when it is smaller than 20 x 20 pixels.
    bool Finish(int x, int y, RECT& r);
    void Paint(QPainter& p) const;

private:
    Kind m_kind = None;
    int m_x0 = 0, m_y0 = 0, m_x1 = 0, m_y1 = 0;
};

} // namespace scope
