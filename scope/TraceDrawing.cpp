// GDI conventions are kept: a line stops one pixel short of its end point, a rectangle covers
// left..right-1 and top..bottom-1.
#include "TraceDrawing.h"

#include "ScopeGeometry.h"
#include "platform/Colorref.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <exception>
#include <functional>
#include <future>
#include <limits>

namespace scope {

// The mask clears the top byte, which the complement would otherwise set: 0x0000FF becomes
// 0xFFFF00, not 0xFFFFFF00.
COLORREF InverseColor(COLORREF c)
{
    return ~c & 0xFFFFFFu;
}

// Eight points at 96 dpi are 8 * 96 / 72 = 10.67, rounded to 11 pixels, and nine points are 12.
// These are the two sizes it can give: anything above 80 tenths yields 12. A pixel size keeps the
// text in step with the fixed label rectangles below, whatever the screen's own dpi.
QFont ScopeFont(int tenths)
{
    QFont f = QGuiApplication::font();
    f.setStyleHint(QFont::SansSerif);
    // Point sizes of a 96-dpi screen, as the drawing DC measures them.
    f.setPixelSize(tenths <= 80 ? 11 : 12);
    return f;
}

// The flat cap keeps a thick line from growing by half its width at each end, which would undo the
// end points GdiPath works out.
QPen ScopePen(Qt::PenStyle style, int width, COLORREF c)
{
    QPen pen(ColorFromColorref(c));
    pen.setStyle(style);
    pen.setWidth(width);
    pen.setCapStyle(Qt::FlatCap);
    // One-pixel pens take the raster engine's fast cosmetic path.
    pen.setCosmetic(width <= 1);
    return pen;
}

void FillRect(QPainter& p, const RECT& r, COLORREF c)
{
    if (!IsRectEmpty(r))
        p.fillRect(QRect(r.left, r.top, RectWidth(r), RectHeight(r)), ColorFromColorref(c));
}

// The font and pen set here stay in the painter. A caller that draws lines after a text must set
// its pen again, as DrawValueGrid does in each row.
void DrawTextIn(QPainter& p, const QString& text, const RECT& r, TextAlign align, COLORREF c,
                const QFont& font)
{
    const int h = align == AlignLeft     ? Qt::AlignLeft
                  : align == AlignCentre ? Qt::AlignHCenter
                                         : Qt::AlignRight;
    p.setFont(font);
    p.setPen(ColorFromColorref(c));
    QString t = text;
    t.remove(u'\r');
    // With clipping off and the text at the top, the height does not limit what is drawn; a
    // negative one is raised to 0 and the text still starts at r.top.
    p.drawText(QRect(r.left, r.top, RectWidth(r), std::max(0, RectHeight(r))),
               h | Qt::AlignTop | Qt::TextDontClip, t);
}

void GdiPath::MoveTo(int x, int y)
{
    m_x = x;
    m_y = y;
}

// Steps the end point back by one pixel along the longer axis and by the matching share of the
// shorter one. From (0, 0) to (10, 4) the major length is 10, so the end becomes (9, 4), as 4 / 10
// rounds to 0. A length of 1 leaves just the start pixel, and a length of 0 draws nothing.
void GdiPath::LineTo(int x, int y)
{
    const int dx = x - m_x, dy = y - m_y;
    const int major = std::max(std::abs(dx), std::abs(dy));
    if (major == 1) {
        m_p.drawPoint(m_x, m_y);
    } else if (major > 1) {
        const QPoint end(x - int(std::lround(double(dx) / major)), y - int(std::lround(double(dy) / major)));
        m_p.drawLine(QPoint(m_x, m_y), end);
    }
    // The position moves to the requested point, not the shortened one, so the next segment starts
    // on the pixel left out here and a chain of lines has no holes.
    m_x = x;
    m_y = y;
}

// Each side leaves out its end pixel and the next side paints it, so the corners close. The frame
// lies on r.right and r.bottom themselves, one pixel beyond what FillRect covers: 0..10 gives a
// frame 11 pixels wide.
void DrawFrame(QPainter& p, const RECT& r)
{
    p.setPen(ScopePen(Qt::SolidLine, 1, RGB(100, 100, 100)));
    GdiPath path(p);
    path.MoveTo(r.left, r.top);
    path.LineTo(r.left, r.bottom);
    path.LineTo(r.right, r.bottom);
    path.LineTo(r.right, r.top);
    path.LineTo(r.left, r.top);
}

namespace {

// Polylines with repeated points left out.
class Polyline
{
public:
    explicit Polyline(QPainter& p) : m_p(p) { m_points.reserve(8192); }
    // The collected points are stroked here, when the object goes out of scope. The wanted pen
    // must therefore be set in the painter before that, and an early return in DrawBitSamples
    // still draws its line. Fewer than two distinct points draw nothing.
    ~Polyline()
    {
        if (m_points.size() >= 2)
            m_p.drawPolyline(m_points.data(), int(m_points.size()));
    }
    void Add(int x, int y)
    {
        const QPoint q(x, y);
        if (m_points.empty() || m_points.back() != q)
            m_points.push_back(q);
    }

private:
    QPainter& m_p;
    std::vector<QPoint> m_points;
};

// Smallest and largest number of v[i..j]; mn > mx when all are NaN. Four independent chains keep
// the loop at memory speed.
void ColumnMinMax(const double* v, int i, int j, double& mn, double& mx)
{
    // The extremes start at the opposite infinities. A comparison with NaN is false, so the old
    // extreme is kept and NaN samples drop out; this depends on the sample being the first operand
    // and the extreme the value after the colon. With NaN throughout, mn stays +inf and mx -inf.
    constexpr double inf = std::numeric_limits<double>::infinity();
    double lo0 = inf, lo1 = inf, lo2 = inf, lo3 = inf;
    double hi0 = -inf, hi1 = -inf, hi2 = -inf, hi3 = -inf;
    int k = i;
    // Blocks of four run while a whole block fits: for 0..9 they start at 0 and 4, and the loop
    // below takes samples 8 and 9.
    for (; k + 3 <= j; k += 4) {
        const double a = v[k], b = v[k + 1], c = v[k + 2], d = v[k + 3];
        lo0 = a < lo0 ? a : lo0;
        lo1 = b < lo1 ? b : lo1;
        lo2 = c < lo2 ? c : lo2;
        lo3 = d < lo3 ? d : lo3;
        hi0 = a > hi0 ? a : hi0;
        hi1 = b > hi1 ? b : hi1;
        hi2 = c > hi2 ? c : hi2;
        hi3 = d > hi3 ? d : hi3;
    }
    for (; k <= j; ++k) {
        const double a = v[k];
        lo0 = a < lo0 ? a : lo0;
        hi0 = a > hi0 ? a : hi0;
    }
    mn = std::min(std::min(lo0, lo1), std::min(lo2, lo3));
    mx = std::max(std::max(hi0, hi1), std::max(hi2, hi3));
}

// Last sample of the plot column that sample i (at x = px) starts: estimated, then settled on the
// exact mapping.
int ColumnEnd(const RECT& plot, int i, int end, int px, double x0, double x1, double perPixel)
{
    // Estimates the last sample before the right edge of pixel px, half a pixel past its centre.
    // With plot.left 100, px 103, x0 0 and 10 samples per pixel, 3.5 * 10 = 35 gives sample 34.
    // Rounding may put this off by a little, so it is checked against SampleToX. The clamp to
    // i..end is done in long long, before the narrowing to int.
    const long long guess = (long long)std::ceil(x0 + (px - plot.left + 0.5) * perPixel) - 1;
    int j = int(std::clamp<long long>(guess, i, end));
    // An estimate inside the column can fall short, so it is moved on while the next sample still
    // maps to px.
    if (SampleToX(plot, j, x0, x1) == px) {
        while (j < end && SampleToX(plot, j + 1, x0, x1) == px)
            ++j;
        return j;
    }
    // The estimate lies past the column. The search keeps a on a sample that maps to px (true for
    // i, from which the caller took px) and b on one that does not, until they are neighbours. It
    // relies on SampleToX not falling as the sample index grows. The result is at least i, so the
    // callers' loops move on with each column.
    int a = i, b = j;
    while (b - a > 1) {
        const int mid = a + (b - a) / 2;
        (SampleToX(plot, mid, x0, x1) == px ? a : b) = mid;
    }
    return a;
}

// An analog trace ready to paint: polylines joining every sample, or per plot column a span from
// the smallest to the largest sample with a line from each column's last sample to the next
// column's first (windows with more samples than columns).
struct TraceShape
{
    COLORREF color = 0;
    std::vector<std::vector<QPoint>> lines;
    std::vector<QRect> spans;
    std::vector<QLine> joins;
};

// Computes geometry only and touches no painter, which lets RunJobs call it on another thread;
// PaintShape draws the result later.
void ShapeSamples(TraceShape& out, const RECT& plot, const AnalogTrace& t, double x0, double x1, int width)
{
    const double* v = t.v;
    const int start = t.start, end = t.end;
    // Written as !(x1 > x0) so that a NaN bound is rejected as well as an empty or reversed
    // window.
    if (!v || end < start || !(x1 > x0))
        return;
    const int columns = plot.right - plot.left;
    // With 800 columns, 800 samples are joined one by one and 801 switch to spans. A plot without
    // width takes this branch too, which keeps the division by columns below from dividing by
    // zero.
    if (end - start + 1 <= columns || columns <= 0) {
        std::vector<QPoint> line;
        for (int i = start; i <= end; ++i) {
            // A NaN ends the current polyline, so 1, 2, NaN, 4, 5 becomes two lines with a gap
            // between them.
            if (std::isnan(v[i])) {
                if (!line.empty())
                    out.lines.push_back(std::move(line));
                // A moved-from vector has an unspecified content, so it is cleared before it
                // collects the next stretch.
                line.clear();
                continue;
            }
            const QPoint q(SampleToX(plot, i, x0, x1), ValueToY(plot, v[i], t.lo, t.hi));
            if (line.empty() || line.back() != q)
                line.push_back(q);
        }
        if (!line.empty())
            out.lines.push_back(std::move(line));
        return;
    }
    const double perPixel = (x1 - x0) / columns;
    width = std::max(1, width);
    // Centres the span on its column: width 3 gives half 1 and covers px-1..px+1, while width 2
    // gives half 0 and covers px..px+1.
    const int half = (width - 1) / 2;
    out.spans.reserve(std::size_t(columns) + 2);
    out.joins.reserve(std::size_t(columns) + 2);
    bool joined = false;
    QPoint previous;
    int i = start;
    while (i <= end) {
        const int first = i;
        const int px = SampleToX(plot, i, x0, x1);
        const int j = ColumnEnd(plot, i, end, px, x0, x1, perPixel);
        double mn = 0, mx = 0;
        ColumnMinMax(v, i, j, mn, mx);
        i = j + 1;
        if (mn > mx) { // nothing but NaN: a gap
            // Without this reset the next column with data would be joined to the one before the
            // gap.
            joined = false;
            continue;
        }
        const int yMin = ValueToY(plot, mn, t.lo, t.hi);
        const int yMax = ValueToY(plot, mx, t.lo, t.hi);
        // The smaller value usually has the larger y, so the two are put in order here. With top
        // 40, bottom 60 and width 3 the span starts at 39 and is 23 high, covering 39..61. A
        // column whose samples share one y still gets a span as high as the pen is wide.
        const int top = std::min(yMin, yMax), bottom = std::max(yMin, yMax);
        // Vertical spans as fills: far cheaper than stroking thousands of vertical pixels.
        out.spans.emplace_back(px - half, top - half, width, bottom - top + width);
        // A NaN at the column's first or last sample is replaced by the column's minimum, so that
        // a join still has a finite end point that lies on the span.
        const int yFirst = ValueToY(plot, std::isnan(v[first]) ? mn : v[first], t.lo, t.hi);
        if (joined)
            out.joins.emplace_back(previous, QPoint(px, yFirst));
        previous = QPoint(px, ValueToY(plot, std::isnan(v[j]) ? mn : v[j], t.lo, t.hi));
        joined = true;
    }
}

void PaintShape(QPainter& p, const TraceShape& shape, int width)
{
    const QPen pen = ScopePen(Qt::SolidLine, width, shape.color);
    p.setPen(pen);
    for (const std::vector<QPoint>& line : shape.lines) {
        if (line.size() >= 2)
            p.drawPolyline(line.data(), int(line.size()));
    }
    if (!shape.spans.empty()) {
        // The spans already include the pen width, and an outline would make them wider. The pen
        // is put back afterwards for the joins.
        p.setPen(Qt::NoPen);
        p.setBrush(pen.color());
        p.drawRects(shape.spans.data(), int(shape.spans.size()));
        p.setBrush(Qt::NoBrush);
        p.setPen(pen);
    }
    if (!shape.joins.empty())
        p.drawLines(shape.joins.data(), int(shape.joins.size()));
}

// Runs the jobs, on threads of their own when together they read many samples (the shapes of a
// million-sample recording are computed while the other channels are).
void RunJobs(std::vector<std::function<void()>>& jobs, long long samples)
{
    // A single job or a small total runs in order on the calling thread, where starting threads
    // would cost more than it gains.
    if (jobs.size() < 2 || samples < 200000) {
        for (auto& job : jobs)
            job();
        return;
    }
    std::vector<std::future<void>> running;
    // Jobs run at the same time from here on, so each must write to data of its own. The first one
    // is kept for the calling thread.
    for (std::size_t k = 1; k < jobs.size(); ++k)
        running.push_back(std::async(std::launch::async, jobs[k]));
    // A failure in the calling thread's job is held back until the started jobs are done, because
    // the jobs work through references to the caller's locals. When several jobs fail, the last
    // failure collected is the one rethrown.
    std::exception_ptr failure;
    try {
        jobs[0]();
    } catch (...) {
        failure = std::current_exception();
    }
    for (auto& r : running) {
        try {
            r.get();
        } catch (...) {
            failure = std::current_exception();
        }
    }
    if (failure)
        std::rethrow_exception(failure);
}

// One plot column of a bit-word trace: its x, the bits that change anywhere in it (from the
// previous column's last word on) and its last word.
struct WordColumn
{
    int x;
    int changes;
    int last;
};

// Columns of words start..end-1 for windows with more words than plot columns; empty when every
// word gets its own point.
std::vector<WordColumn> WordColumns(const RECT& plot, const int* w, int start, int endExclusive, double x0,
                                    double x1)
{
    std::vector<WordColumn> out;
    const int columns = plot.right - plot.left;
    // An empty result is a signal, not an error: DrawBitSamples then walks the single words.
    if (endExclusive - start <= columns || columns <= 0 || !(x1 > x0))
        return out;
    out.reserve(std::size_t(columns) + 2);
    const double perPixel = (x1 - x0) / columns;
    const int end = endExclusive - 1;
    int i = start;
    while (i <= end) {
        const int px = SampleToX(plot, i, x0, x1);
        const int j = ColumnEnd(plot, i, end, px, x0, x1, perPixel);
        int changes = 0;
        // The first word of a column is compared with the last word of the column before, so an
        // edge on the boundary is not lost; start + 1 keeps the first column from reading before
        // the window. Words 0, 1, 1, 3 give the differences 1, 0, 2, so changes is 3.
        for (int k = std::max(i, start + 1); k <= j; ++k)
            changes |= w[k] ^ w[k - 1];
        out.push_back(WordColumn{px, changes, w[j]});
        i = j + 1;
    }
    return out;
}

// Words start..end-1 of one bit as square steps; with columns, per column the last state and an
// edge wherever any transition falls in it.
void DrawBitSamples(QPainter& p, const RECT& plot, const int* w, const std::vector<WordColumn>& columns,
                    int start, int endExclusive, int bit, int yLow, double x0, double x1)
{
    if (endExclusive <= start || bit < 0 || !(x1 > x0))
        return;
    // A set bit lies 10 pixels above the baseline: with yLow 200, word 5 has bit 2 set and gives
    // 190, while its bit 1 is clear and gives 200.
    auto yOf = [&](int word) { return yLow - 10 * ((word >> bit) & 1); };
    Polyline line(p);
    int prevY = yOf(w[start]);
    line.Add(SampleToX(plot, start, x0, x1), prevY);
    if (columns.empty()) {
        for (int i = start; i < endExclusive; ++i) {
            const int x = SampleToX(plot, i, x0, x1);
            const int y = yOf(w[i]);
            // The old level is carried to the new sample's x first, which makes the edge vertical;
            // without it the line would slope from one sample to the next.
            if (y != prevY)
                line.Add(x, prevY);
            line.Add(x, y);
            prevY = y;
        }
        return;
    }
    // Points only where the level changes: a flat stretch is one segment, however many columns it
    // crosses.
    const int mask = 1 << bit;
    for (const WordColumn& c : columns) {
        const int y = yOf(c.last);
        // The line goes to the old level, the opposite level and the column's last level. A pulse
        // that rises and falls inside the column ends where it began and shows as a full-height
        // spike. When the level really changed, the third point repeats the second and Add drops
        // it.
        if (c.changes & mask) {
            line.Add(c.x, prevY);
            line.Add(c.x, prevY == yLow ? yLow - 10 : yLow);
            line.Add(c.x, y);
        }
        prevY = y;
    }
    // Carries the last level to the final column; otherwise a bit that stays flat after its last
    // change, or throughout, would end too early or not be drawn.
    line.Add(columns.back().x, prevY);
}

} // namespace

void DrawAnalogTraces(QPainter& p, const RECT& plot, const std::vector<AnalogTrace>& traces, double x0,
                      double x1, int penWidth)
{
    // Sized before the jobs start, so each job fills its own element and nothing is reallocated
    // under a running thread.
    std::vector<TraceShape> shapes(traces.size());
    std::vector<std::function<void()>> jobs;
    long long samples = 0;
    for (std::size_t k = 0; k < traces.size(); ++k) {
        shapes[k].color = traces[k].color;
        // A default trace has end -1 and start 0 and counts as 0 samples; the clamp keeps reversed
        // ranges from lowering the total that RunJobs compares.
        samples += std::max(0, traces[k].end - traces[k].start + 1);
        jobs.push_back([&shapes, &traces, &plot, k, x0, x1, penWidth] {
            ShapeSamples(shapes[k], plot, traces[k], x0, x1, penWidth);
        });
    }
    RunJobs(jobs, samples);
    // Painting waits until the shapes are complete and stays on the calling thread, since a
    // QPainter must not be used from several threads at once. Going through them in input order
    // puts later traces on top.
    for (const TraceShape& shape : shapes)
        PaintShape(p, shape, penWidth);
}

void DrawBitWords(QPainter& p, const RECT& plot, const std::vector<BitWordTrace>& words, int start, double x0,
                  double x1, int penWidth)
{
    // The columns are worked out once per word array and shared by its rows, because the change
    // mask holds all bits together.
    std::vector<std::vector<WordColumn>> columns(words.size());
    std::vector<std::function<void()>> jobs;
    long long samples = 0;
    for (std::size_t k = 0; k < words.size(); ++k) {
        // The entry for a null array stays empty, which keeps columns and words aligned by index
        // for the drawing loop below.
        if (!words[k].words)
            continue;
        samples += std::max(0, words[k].end - start);
        jobs.push_back([&columns, &words, &plot, k, start, x0, x1] {
            columns[k] = WordColumns(plot, words[k].words, start, words[k].end, x0, x1);
        });
    }
    RunJobs(jobs, samples);
    for (std::size_t k = 0; k < words.size(); ++k) {
        const BitWordTrace& w = words[k];
        if (!w.words)
            continue;
        for (const BitRow& row : w.rows) {
            // Must come before DrawBitSamples, whose Polyline strokes with the pen the painter
            // holds when that call ends.
            p.setPen(ScopePen(Qt::SolidLine, penWidth, row.color));
            DrawBitSamples(p, plot, w.words, columns[k], start, w.end, row.bit, row.baseline, x0, x1);
        }
    }
}

void DrawBitRowGuides(QPainter& p, const RECT& bits, const std::vector<BitRow>& rows)
{
    if (IsRectEmpty(bits))
        return;
    for (const BitRow& row : rows) {
        const int y = row.baseline;
        p.setPen(ScopePen(Qt::DotLine, 1, RGB(100, 100, 100)));
        GdiPath(p).Line(bits.left, y, bits.right, y);
        p.setPen(ScopePen(Qt::SolidLine, 1, row.color));
        // Three open strokes run from the row's left edge to 10 pixels left of it; DrawBitRowNames
        // ends its text at that same x, so the names stay clear of the arrow.
        GdiPath arrow(p);
        arrow.MoveTo(bits.left, y);
        arrow.LineTo(bits.left - 5, y - 2);
        arrow.LineTo(bits.left - 5, y + 2);
        arrow.LineTo(bits.left - 10, y);
    }
    DrawFrame(p, bits);
}

void DrawBitRowNames(QPainter& p, const RECT& bits, const std::vector<BitRow>& rows)
{
    if (IsRectEmpty(bits))
        return;
    const QFont font = ScopeFont(80);
    for (const BitRow& row : rows)
        DrawTextIn(p, row.name, RECT{0, row.baseline - 12, bits.left - 10, row.baseline}, AlignRight,
                   row.color, font);
}

// Two separate lines, so the space between the plot and the bit rows stays free for the time
// labels. An empty bits rectangle leaves only the plot's part.
void DrawGridColumn(QPainter& p, const RECT& plot, const RECT& bits, int top, int x)
{
    p.setPen(ScopePen(Qt::DotLine, 1, RGB(100, 100, 100)));
    GdiPath path(p);
    path.Line(x, top, x, plot.bottom);
    if (!IsRectEmpty(bits))
        path.Line(x, bits.top, x, bits.bottom);
}

void DrawTimeLines(QPainter& p, const RECT& plot, const RECT& bits, int top,
                   const std::vector<TimeLine>& lines, double x0, double x1, double period, COLORREF color,
                   int tenths)
{
    const QFont font = ScopeFont(tenths);
    for (const TimeLine& line : lines) {
        const int x = SampleToX(plot, line.sample, x0, x1);
        // Sets its own pen on each call, which matters because the label of the previous line left
        // the text colour in the painter.
        DrawGridColumn(p, plot, bits, top, x);
        if (line.labelled)
            DrawTextIn(p, QString::asprintf("%.1f", line.sample * period),
                       RECT{x - 30, plot.bottom + 6, x + 30, plot.bottom + 20}, AlignCentre, color, font);
    }
}

// Each label is 75 pixels wide and 12 high, centred on y. Even channels lie to the left and odd
// ones to the right; channels 0 and 1 start 5 pixels from the plot, 2 and 3 start 85 pixels away.
// Any c outside 0..2 gets channel 3's place.
RECT ScaleLabelRect(const RECT& plot, int c, int y)
{
    const RECT& r = plot;
    switch (c) {
    case 0:
        return RECT{r.left - 80, y - 6, r.left - 5, y + 6};
    case 1:
        return RECT{r.right + 5, y - 6, r.right + 80, y + 6};
    case 2:
        return RECT{r.left - 160, y - 6, r.left - 85, y + 6};
    default:
        return RECT{r.right + 85, y - 6, r.right + 160, y + 6};
    }
}

RECT ScaleColumnRect(const RECT& plot, int c)
{
    // Takes just left and right from the label, for which y plays no part, so the column keeps
    // matching the labels if their offsets change.
    const RECT top = ScaleLabelRect(plot, c, 0);
    return RECT{top.left, plot.top, top.right, plot.bottom};
}

void DrawValueGrid(QPainter& p, const RECT& plot, const ScaleColumn (&channels)[4], ScaleLabels labels)
{
    const RECT& r = plot;
    // The spacing is a whole number of pixels, rounded to nearest, so the eleven lines are evenly
    // spaced. The last one falls exactly on the bottom edge when the height divides by ten: 400
    // gives 40, while 404 also gives 40 and ends 4 pixels above it.
    const int dy = TruncToInt((r.bottom - r.top) / 10.0 + 0.5);
    const QFont font = ScopeFont(80);
    static const TextAlign aligned[4] = {AlignRight, AlignLeft, AlignRight, AlignLeft};
    for (int j = 0; j <= 10; ++j) {
        const int y = r.top + j * dy;
        p.setPen(ScopePen(Qt::DotLine, 1, RGB(100, 100, 100)));
        GdiPath(p).Line(r.left, y, r.right, y);
        for (int c = 0; c < 4; ++c) {
            const ScaleColumn& ch = channels[c];
            if (!ch.drawn)
                continue;
            if (labels == ScaleLabels::Centred && (c == 1 || c == 2)) {
                // The separators between the two columns on each side.
                const int x = c == 1 ? r.right + 77 : r.left - 82;
                p.setPen(ScopePen(Qt::SolidLine, 1, RGB(200, 200, 200)));
                GdiPath(p).Line(x, r.top - 6, x, r.bottom);
            }
            // Row 0 shows hi and row 10 shows lo. With lo -5 and hi 5, row 3 shows 5 - 3 * 10 / 10
            // = 2.
            const QString text = FormatScaleValue(ch.hi - j * (ch.hi - ch.lo) / 10);
            DrawTextIn(p, text, ScaleLabelRect(r, c, y),
                       labels == ScaleLabels::Centred ? AlignCentre : aligned[c], ch.color, font);
        }
    }
}

void DrawChannelNames(QPainter& p, const RECT& plot, const QString (&names)[4], const COLORREF (&colors)[4],
                      const bool (&drawn)[4])
{
    const RECT& r = plot;
    const QFont font = ScopeFont(80);
    // The first two names are centred on the plot's left and right edges, reaching 160 pixels to
    // both sides. The third is anchored near the left border of the drawing area and the fourth
    // past the plot's right edge.
    const RECT rects[4] = {{r.left - 160, r.top - 20, r.left + 160, r.top - 5},
                           {r.right - 160, r.top - 20, r.right + 160, r.top - 5},
                           {5, r.bottom + 12, r.left + 165, r.bottom + 24},
                           {r.right - 165, r.bottom + 12, r.right + 155, r.bottom + 24}};
    const TextAlign aligns[4] = {AlignCentre, AlignCentre, AlignLeft, AlignRight};
    for (int c = 0; c < 4; ++c) {
        if (drawn[c])
            DrawTextIn(p, names[c], rects[c], aligns[c], colors[c], font);
    }
}

void DrawTimeUnit(QPainter& p, const RECT& plot, COLORREF color)
{
    const int m = plot.left + (plot.right - plot.left) / 2;
    DrawTextIn(p, QStringLiteral("[ms]"), RECT{m - 10, plot.bottom + 16, m + 10, plot.bottom + 28},
               AlignCentre, color, ScopeFont(90));
}

void DrawTriggerMark(QPainter& p, const RECT& plot, int x, const RECT& text)
{
    const COLORREF red = RGB(179, 0, 0);
    DrawTextIn(p, QStringLiteral("T"), text, AlignCentre, red, ScopeFont(90));
    p.setPen(ScopePen(Qt::SolidLine, 1, red));
    p.setBrush(ColorFromColorref(red));
    const int t = plot.top;
    // The base is 16 pixels wide on the plot's top edge and the tip points down to x, 8 pixels
    // below.
    const QPoint corners[3] = {QPoint(x - 8, t), QPoint(x + 8, t), QPoint(x, t + 8)};
    p.drawPolygon(corners, 3);
    // The brush is painter state and would otherwise fill shapes drawn later, such as a rectangle
    // meant as an outline.
    p.setBrush(Qt::NoBrush);
}

void DrawCursorPairs(QPainter& p, const RECT& plot, const RECT& bits, int kind, int xa, int xb, int ya,
                     int yb)
{
    const RECT& r = plot;
    const COLORREF colors[2] = {RGB(255, 0, 128), RGB(0, 153, 255)};
    const QString letters[2] = {QStringLiteral("A"), QStringLiteral("B")};
    const QFont font = ScopeFont(90);
    // Kind 1 uses xa, xb and the bit rows, kind 2 uses ya and yb, and any other kind draws
    // nothing.
    if (kind == 1) {
        const int xs[2] = {xa, xb};
        for (int i = 0; i < 2; ++i) {
            const int x = xs[i];
            p.setPen(ScopePen(Qt::SolidLine, 1, colors[i]));
            GdiPath box(p);
            box.MoveTo(x - 5, r.top - 18);
            box.LineTo(x + 5, r.top - 18);
            box.LineTo(x + 5, r.top - 1);
            box.LineTo(x - 5, r.top - 1);
            box.LineTo(x - 5, r.top - 18);
            DrawTextIn(p, letters[i], RECT{x - 3, r.top - 16, x + 3, r.top - 3}, AlignCentre, colors[i],
                       font);
            // The pen is set again because the letter replaced it, and because the cursor line is
            // two pixels wide where its box has one.
            p.setPen(ScopePen(Qt::SolidLine, 2, colors[i]));
            GdiPath line(p);
            line.Line(x, r.top, x, r.bottom);
            if (!IsRectEmpty(bits))
                line.Line(x, bits.top, x, bits.bottom);
        }
    } else if (kind == 2) {
        const int ys[2] = {ya, yb};
        for (int i = 0; i < 2; ++i) {
            const int y = ys[i];
            p.setPen(ScopePen(Qt::SolidLine, 1, colors[i]));
            GdiPath box(p);
            box.MoveTo(r.right + 1, y - 8);
            box.LineTo(r.right + 11, y - 8);
            box.LineTo(r.right + 11, y + 9);
            box.LineTo(r.right + 1, y + 9);
            box.LineTo(r.right + 1, y - 8);
            DrawTextIn(p, letters[i], RECT{r.right + 3, y - 6, r.right + 9, y + 7}, AlignCentre, colors[i],
                       font);
            p.setPen(ScopePen(Qt::SolidLine, 2, colors[i]));
            GdiPath(p).Line(160, y, r.right, y);
        }
    }
}

void DrawCrosshairLine(QPainter& p, const RECT& plot, const RECT& bits, int x)
{
    p.setPen(ScopePen(Qt::SolidLine, 2, RGB(64, 128, 128)));
    GdiPath line(p);
    line.Line(x, plot.top, x, plot.bottom);
    if (!IsRectEmpty(bits))
        line.Line(x, bits.top, x, bits.bottom);
}

// Adds one entry to each list, since DrawReadoutBox pairs names and values by index; appending to
// one list alone would shift the later rows.
void AppendReadout(QStringList& names, QStringList& values, const QString& name, double v, int decimals)
{
    names.append(name + QStringLiteral(":\r\n"));
    values.append(QString::asprintf("%.*f\r\n", decimals, v));
}

void AppendReadoutCompare(QStringList& names, QStringList& values, const QString& name, double cv, double v,
                          int decimals)
{
    names.append(name + QStringLiteral(":\r\n"));
    // The difference is comparison minus live: cv 5, v 3.5 and two decimals show 5.00, then 1.50
    // after the triangle.
    values.append(QString::asprintf("%.*f", decimals, cv) + QStringLiteral(" \u25b3=") +
                  QString::asprintf("%.*f", decimals, cv - v) + QStringLiteral("\r\n"));
}

// Each name stands on one line with its value: the rows are laid out one by one, as high as the
// font used draws them (CJK names come from a fallback font with taller lines than the Latin one).
void DrawReadoutBox(QPainter& p, const QStringList& names, const QStringList& values, int mx, int my,
                    const RECT& plot, int clientRight)
{
    const QFont font = ScopeFont(90);
    const QFontMetrics metrics(font);
    const auto oneLine = [](QString t) {
        t.remove(u'\r');
        t.remove(u'\n');
        return t;
    };
    // Lists of unequal length are cut to the shorter one, so the indexing below stays in range.
    const int rows = int(std::min(names.size(), values.size()));
    QStringList rowNames, rowValues;
    int nameWidth = 0, valueWidth = 0, rowHeight = metrics.height();
    for (int i = 0; i < rows; ++i) {
        rowNames.append(oneLine(names[i]));
        rowValues.append(oneLine(values[i]));
        const QRect n = metrics.boundingRect(QRect(), Qt::AlignLeft | Qt::TextSingleLine, rowNames.back());
        const QRect v = metrics.boundingRect(QRect(), Qt::AlignLeft | Qt::TextSingleLine, rowValues.back());
        nameWidth = std::max(nameWidth, n.width());
        valueWidth = std::max(valueWidth, v.width());
        // One height, that of the tallest text, serves all rows; it keeps names and values level
        // and lets the box height be a plain product.
        rowHeight = std::max({rowHeight, n.height(), v.height()});
    }
    const int gap = metrics.horizontalAdvance(u' ');
    // The 10 extra pixels are 4 before the names, matching x below, and 6 after the values. Name
    // width 60, gap 3 and value width 40 give 113.
    const int cx = nameWidth + gap + valueWidth + 10;
    const int h = rows * rowHeight + 3;
    const RECT box = TipBoxRect(mx, my, cx, h, plot.right, plot.bottom, clientRight);
    p.setPen(ScopePen(Qt::SolidLine, 1, 0));
    p.setBrush(ColorFromColorref(RGB(255, 255, 210)));
    p.drawRoundedRect(QRect(box.left, box.top, RectWidth(box), RectHeight(box)), 4, 4);
    p.setBrush(Qt::NoBrush);
    const int x = box.left + 4;
    for (int i = 0; i < rows; ++i) {
        const int y = box.top + 5 + i * rowHeight;
        // Names are right-aligned in their column and values left-aligned after the gap, so the
        // colons stand in one vertical line.
        DrawTextIn(p, rowNames[i], RECT{x, y, x + nameWidth, y + rowHeight}, AlignRight, 0, font);
        DrawTextIn(p, rowValues[i],
                   RECT{x + nameWidth + gap, y, x + nameWidth + gap + valueWidth, y + rowHeight}, AlignLeft,
                   0, font);
    }
}

void RubberBand::Start(Kind kind, int x, int y)
{
    // Both corners start at the press point, so Rect() has no extent until the first Move.
    m_kind = kind;
    m_x0 = m_x1 = x;
    m_y0 = m_y1 = y;
}

void RubberBand::Move(int x, int y)
{
    m_x1 = x;
    m_y1 = y;
}

RECT RubberBand::Rect() const
{
    // The start point stays the upper left corner. From (100, 100) to (60, 150) a Solid band has
    // left and right at 100, so its width is 0 and Finish refuses it; a Dotted band gives 60..100
    // by 100..150.
    if (m_kind == Solid)
        return RECT{m_x0, m_y0, std::max(m_x0, m_x1), std::max(m_y0, m_y1)};
    return RECT{std::min(m_x0, m_x1), std::min(m_y0, m_y1), std::max(m_x0, m_x1), std::max(m_y0, m_y1)};
}

bool RubberBand::Finish(int x, int y, RECT& r)
{
    Move(x, y);
    // Must be read before the kind is reset, because Rect() depends on it: with None, a collapsed
    // Solid band would come back as a normalised one.
    r = Rect();
    m_kind = None;
    // The band has ended and r is filled in even when this is false, so callers must go by the
    // result. Both sides count: 20 x 19 is refused.
    return RectWidth(r) >= 20 && RectHeight(r) >= 20;
}

void RubberBand::Paint(QPainter& p) const
{
    if (m_kind == None)
        return;
    QPen pen(Qt::black);
    pen.setStyle(m_kind == Solid ? Qt::SolidLine : Qt::DotLine);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    const RECT r = Rect();
    // With a one-pixel pen drawRect covers one pixel more than the width and height given, so the
    // outline passes through both corner points, and a collapsed Solid band still shows as a line.
    p.drawRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

} // namespace scope
