// The trace control's picture, step by step. GDI conventions are kept: a line stops one pixel
// short of its end point, a rectangle covers left..right-1 and top..bottom-1.
#include "VScope.h"

#include "platform/kovalin/LangText.h"

#include <QGuiApplication>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <exception>
#include <functional>
#include <future>
#include <limits>
#include <vector>

namespace kovalin {

namespace {

QColor ToColor(COLORREF c)
{
    return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}

COLORREF Inverse(COLORREF c)
{
    return ~c & 0xFFFFFFu;
}

QFont ScopeFont(int points)
{
    QFont f = QGuiApplication::font();
    f.setStyleHint(QFont::SansSerif);
    // Point sizes of a 96-dpi screen, as the drawing DC measures them.
    f.setPixelSize(points == 8 ? 11 : 12);
    return f;
}

QPen Pen(Qt::PenStyle style, int width, COLORREF c)
{
    QPen pen(ToColor(c));
    pen.setStyle(style);
    pen.setWidth(width);
    pen.setCapStyle(Qt::FlatCap);
    // One-pixel pens take the raster engine's fast cosmetic path.
    pen.setCosmetic(width <= 1);
    return pen;
}

void Fill(QPainter& p, const RECT& r, COLORREF c)
{
    if (!IsRectEmpty(r))
        p.fillRect(QRect(r.left, r.top, RectWidth(r), RectHeight(r)), ToColor(c));
}

enum Align
{
    AlignLeft,
    AlignCentre,
    AlignRight
};

void Text(QPainter& p, const QString& text, const RECT& r, Align align, COLORREF c, const QFont& font)
{
    const int h = align == AlignLeft     ? Qt::AlignLeft
                  : align == AlignCentre ? Qt::AlignHCenter
                                         : Qt::AlignRight;
    p.setFont(font);
    p.setPen(ToColor(c));
    QString t = text;
    t.remove(u'\r');
    p.drawText(QRect(r.left, r.top, RectWidth(r), std::max(0, RectHeight(r))),
               h | Qt::AlignTop | Qt::TextDontClip, t);
}

// MoveTo/LineTo with the end pixel left out.
class Path
{
public:
    explicit Path(QPainter& p) : m_p(p) {}
    void MoveTo(int x, int y) { m_at = QPoint(x, y); }
    void LineTo(int x, int y)
    {
        const QPoint to(x, y);
        const int dx = to.x() - m_at.x(), dy = to.y() - m_at.y();
        const int major = std::max(std::abs(dx), std::abs(dy));
        if (major == 1) {
            m_p.drawPoint(m_at);
        } else if (major > 1) {
            const QPoint end(to.x() - int(std::lround(double(dx) / major)),
                             to.y() - int(std::lround(double(dy) / major)));
            m_p.drawLine(m_at, end);
        }
        m_at = to;
    }
    void Line(int x0, int y0, int x1, int y1)
    {
        MoveTo(x0, y0);
        LineTo(x1, y1);
    }

private:
    QPainter& m_p;
    QPoint m_at;
};

void Frame(QPainter& p, const RECT& r)
{
    p.setPen(Pen(Qt::SolidLine, 1, RGB(100, 100, 100)));
    Path path(p);
    path.MoveTo(r.left, r.top);
    path.LineTo(r.left, r.bottom);
    path.LineTo(r.right, r.bottom);
    path.LineTo(r.right, r.top);
    path.LineTo(r.left, r.top);
}

// Polylines broken at values that are not numbers.
class Polyline
{
public:
    explicit Polyline(QPainter& p) : m_p(p) { m_points.reserve(8192); }
    ~Polyline() { Flush(); }
    void Add(int x, int y)
    {
        const QPoint q(x, y);
        if (m_points.empty() || m_points.back() != q)
            m_points.push_back(q);
    }
    void Flush()
    {
        if (m_points.size() >= 2)
            m_p.drawPolyline(m_points.data(), int(m_points.size()));
        m_points.clear();
    }

private:
    QPainter& m_p;
    std::vector<QPoint> m_points;
};

// Smallest and largest number of v[i..j]; mn > mx when all are NaN. Four independent chains keep
// the loop at memory speed.
void ColumnMinMax(const double* v, int i, int j, double& mn, double& mx)
{
    constexpr double inf = std::numeric_limits<double>::infinity();
    double lo0 = inf, lo1 = inf, lo2 = inf, lo3 = inf;
    double hi0 = -inf, hi1 = -inf, hi2 = -inf, hi3 = -inf;
    int k = i;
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
int ColumnEnd(const CScopeModel& m, int i, int end, int px, double x0, double x1, double perPixel)
{
    const long long guess = (long long)std::ceil(x0 + (px - m.m_rcPlot.left + 0.5) * perPixel) - 1;
    int j = int(std::clamp<long long>(guess, i, end));
    if (m.SampleToX(j, x0, x1) == px) {
        while (j < end && m.SampleToX(j + 1, x0, x1) == px)
            ++j;
        return j;
    }
    int a = i, b = j;
    while (b - a > 1) {
        const int mid = a + (b - a) / 2;
        (m.SampleToX(mid, x0, x1) == px ? a : b) = mid;
    }
    return a;
}

// An analog trace ready to paint: polylines joining every sample, or per plot column a span from
// the smallest to the largest sample with a line from each column's last sample to the next
// column's first (windows with more samples than columns), so that no spike gets lost.
struct TraceShape
{
    COLORREF color = 0;
    std::vector<std::vector<QPoint>> lines;
    std::vector<QRect> spans;
    std::vector<QLine> joins;
};

void ShapeSamples(TraceShape& out, const CScopeModel& m, const double* v, int start, int end, double x0,
                  double x1, double lo, double hi, int width)
{
    if (end < start || !(x1 > x0))
        return;
    const int columns = m.m_rcPlot.right - m.m_rcPlot.left;
    if (end - start + 1 <= columns || columns <= 0) {
        std::vector<QPoint> line;
        for (int i = start; i <= end; ++i) {
            if (std::isnan(v[i])) {
                if (!line.empty())
                    out.lines.push_back(std::move(line));
                line.clear();
                continue;
            }
            const QPoint q(m.SampleToX(i, x0, x1), m.ValueToY(v[i], lo, hi));
            if (line.empty() || line.back() != q)
                line.push_back(q);
        }
        if (!line.empty())
            out.lines.push_back(std::move(line));
        return;
    }
    const double perPixel = (x1 - x0) / columns;
    width = std::max(1, width);
    const int half = (width - 1) / 2;
    out.spans.reserve(std::size_t(columns) + 2);
    out.joins.reserve(std::size_t(columns) + 2);
    bool joined = false;
    QPoint previous;
    int i = start;
    while (i <= end) {
        const int first = i;
        const int px = m.SampleToX(i, x0, x1);
        const int j = ColumnEnd(m, i, end, px, x0, x1, perPixel);
        double mn = 0, mx = 0;
        ColumnMinMax(v, i, j, mn, mx);
        i = j + 1;
        if (mn > mx) { // nothing but NaN: a gap
            joined = false;
            continue;
        }
        const int yMin = m.ValueToY(mn, lo, hi);
        const int yMax = m.ValueToY(mx, lo, hi);
        const int top = std::min(yMin, yMax), bottom = std::max(yMin, yMax);
        // Vertical spans as fills: far cheaper than stroking thousands of vertical pixels.
        out.spans.emplace_back(px - half, top - half, width, bottom - top + width);
        const int yFirst = m.ValueToY(std::isnan(v[first]) ? mn : v[first], lo, hi);
        if (joined)
            out.joins.emplace_back(previous, QPoint(px, yFirst));
        previous = QPoint(px, m.ValueToY(std::isnan(v[j]) ? mn : v[j], lo, hi));
        joined = true;
    }
}

void PaintShape(QPainter& p, const TraceShape& shape, int width)
{
    const QPen pen = Pen(Qt::SolidLine, width, shape.color);
    p.setPen(pen);
    for (const std::vector<QPoint>& line : shape.lines) {
        if (line.size() >= 2)
            p.drawPolyline(line.data(), int(line.size()));
    }
    if (!shape.spans.empty()) {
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
    if (jobs.size() < 2 || samples < 200000) {
        for (auto& job : jobs)
            job();
        return;
    }
    std::vector<std::future<void>> running;
    for (std::size_t k = 1; k < jobs.size(); ++k)
        running.push_back(std::async(std::launch::async, jobs[k]));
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
std::vector<WordColumn> WordColumns(const CScopeModel& m, const int* w, int start, int endExclusive,
                                    double x0, double x1)
{
    std::vector<WordColumn> out;
    const int columns = m.m_rcPlot.right - m.m_rcPlot.left;
    if (endExclusive - start <= columns || columns <= 0 || !(x1 > x0))
        return out;
    out.reserve(std::size_t(columns) + 2);
    const double perPixel = (x1 - x0) / columns;
    const int end = endExclusive - 1;
    int i = start;
    while (i <= end) {
        const int px = m.SampleToX(i, x0, x1);
        const int j = ColumnEnd(m, i, end, px, x0, x1, perPixel);
        int changes = 0;
        for (int k = std::max(i, start + 1); k <= j; ++k)
            changes |= w[k] ^ w[k - 1];
        out.push_back(WordColumn{px, changes, w[j]});
        i = j + 1;
    }
    return out;
}

// Words start..end-1 of one traced bit as square steps; with columns, per column the last state and
// an edge wherever any transition falls in it.
void DrawBitSamples(QPainter& p, const CScopeModel& m, const int* w, const std::vector<WordColumn>& columns,
                    int start, int endExclusive, int bit, int yLow, double x0, double x1)
{
    if (endExclusive <= start || bit < 0 || !(x1 > x0))
        return;
    auto yOf = [&](int word) { return yLow - 10 * ((word >> bit) & 1); };
    Polyline line(p);
    int prevY = yOf(w[start]);
    line.Add(m.SampleToX(start, x0, x1), prevY);
    if (columns.empty()) {
        for (int i = start; i < endExclusive; ++i) {
            const int x = m.SampleToX(i, x0, x1);
            const int y = yOf(w[i]);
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
        if (c.changes & mask) {
            line.Add(c.x, prevY);
            line.Add(c.x, prevY == yLow ? yLow - 10 : yLow);
            line.Add(c.x, y);
        }
        prevY = y;
    }
    line.Add(columns.back().x, prevY);
}

// The last index a channel may be read at.
int LastReadable(int count, int size)
{
    return std::min(count, size) - 1;
}

} // namespace

void CVScope::Draw(QPainter& p)
{
    SetClientSize(width(), height());
    ComputeLayout();
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setBackgroundMode(Qt::TransparentMode);
    // The client background: only the plot and the scroll-bar row show it, the margins cover the
    // rest, so only those are filled.
    Fill(p, RECT{m_rcPlot.left, 60, m_rcPlot.right, m_rcPlot.bottom}, RGB(240, 240, 240));
    Fill(p, RECT{0, height() - 18, width(), height()}, RGB(240, 240, 240));
    Fill(p, RECT{m_rcPlot.right + 160, 0, width(), height()}, RGB(240, 240, 240));
    if (m_bZoomMode)
        DrawZoomTraces(p);
    else
        DrawTraces(p);
    DrawMargins(p);
    if (m_bZoomMode)
        DrawZoomBitTraces(p);
    else
        DrawBitTraces(p);
    DrawBitBandMargins(p);
    if (m_bZoomMode)
        DrawZoomTimeGrid(p);
    else if (m_bFixedGrid)
        DrawFixedGrid(p);
    else
        DrawTimeGrid(p);
    DrawTimeUnit(p);
    DrawBitBand(p);
    DrawChannelNames(p);
    DrawBitNames(p);
    DrawTriggerMark(p);
    DrawCursors(p);
    if (m_bTipMode) {
        if (m_bZoomMode)
            DrawZoomTip(p);
        else
            DrawTip(p);
    }
    p.restore();
}

namespace {
// CH1-CH4 with their comparison traces, on the window x0..x1, each with its normal or zoom range.
void DrawAnalog(QPainter& p, const CScopeModel& m, int start, int end, double x0, double x1, bool zoom)
{
    std::vector<TraceShape> shapes;
    std::vector<std::function<void()>> jobs;
    long long samples = 0;
    shapes.reserve(8);
    auto add = [&](const CChannel& source, const CChannel& range) {
        const int last = std::min(end, LastReadable(source.m_nCount, source.m_arrSamples.GetSize()));
        const double lo = zoom ? range.m_dZoomMin : range.m_dMin;
        const double hi = zoom ? range.m_dZoomMax : range.m_dMax;
        TraceShape& shape = shapes.emplace_back();
        shape.color = source.m_crColor;
        samples += std::max(0, last - start + 1);
        const double* v = source.m_arrSamples.GetData();
        jobs.push_back([&shape, &m, v, start, last, x0, x1, lo, hi] {
            ShapeSamples(shape, m, v, start, last, x0, x1, lo, hi, m.m_nLineWidth);
        });
    };
    for (int c = 0; c < 4; ++c) {
        const CChannel& ch = m.m_Channels[c];
        if (!ch.IsDrawn())
            continue;
        add(ch, ch);
        // Comparison traces use the range of the channel they compare with.
        if (m.m_bCompare && m.m_CmpChannels[c].HasData())
            add(m.m_CmpChannels[c], ch);
    }
    RunJobs(jobs, samples);
    for (const TraceShape& shape : shapes)
        PaintShape(p, shape, m.m_nLineWidth);
}
} // namespace

void CVScope::DrawTraces(QPainter& p)
{
    const int n = GetMaxSampleCount();
    const int start = std::max({m_nFirst, 0, m_nFirstValid});
    const int end = m_nLast < n ? m_nLast : n - 1;
    DrawAnalog(p, *this, start, end, m_nFirst, m_nLast, false);
}

void CVScope::DrawZoomTraces(QPainter& p)
{
    const int n = GetMaxSampleCount();
    const int start = std::max({TruncToInt(m_dZoomFirst), 0, m_nFirstValid});
    const int end = std::min(TruncToInt(m_dZoomLast) + 1, n - 1);
    DrawAnalog(p, *this, start, end, m_dZoomFirst, m_dZoomLast, true);
}

void CVScope::DrawMargins(QPainter& p)
{
    const RECT& r = m_rcPlot;
    const int h = height();
    const COLORREF margin = RGB(232, 232, 232);
    Fill(p, RECT{0, 0, r.left, h - 18}, margin);
    Fill(p, RECT{r.right, 0, r.right + 160, h - 18}, margin);
    Fill(p, RECT{0, 0, r.right + 160, 60}, margin);
    Fill(p, RECT{0, r.bottom, r.right + 160, h - 18}, margin);
}

namespace {
// The traced bits of the DI and DO words (and their comparison words) on the window x0..x1,
// words start..endExclusive-1.
void DrawWords(QPainter& p, const CScopeModel& m, int start, int endExclusive, double x0, double x1)
{
    struct Word
    {
        const CDIDOChannel* word;
        int firstRow;
        int end;
        std::vector<WordColumn> columns;
    };
    std::vector<Word> words;
    words.reserve(4);
    for (int w = 0; w < 2; ++w) {
        if (!m.m_BitChannels[w].IsDrawn())
            continue;
        const int row = m.FirstBitRow(w);
        for (const CDIDOChannel* word : {&m.m_BitChannels[w], &m.m_CmpBitChannels[w]}) {
            if (word == &m.m_CmpBitChannels[w] && !(m.m_bCompare && word->HasData()))
                continue;
            const int end =
                std::min(endExclusive, LastReadable(word->m_nCount, word->m_arrSamples.GetSize()) + 1);
            words.push_back(Word{word, row, end, {}});
        }
    }
    std::vector<std::function<void()>> jobs;
    long long samples = 0;
    for (Word& w : words) {
        samples += std::max(0, w.end - start);
        jobs.push_back([&w, &m, start, x0, x1] {
            w.columns = WordColumns(m, w.word->m_arrSamples.GetData(), start, w.end, x0, x1);
        });
    }
    RunJobs(jobs, samples);
    for (const Word& w : words) {
        const CDIDOChannel& word = *w.word;
        for (int n = 0; n < word.GetSelectedCount(); ++n) {
            const COLORREF color = n < word.m_arrColors.size() ? word.m_arrColors.at(n) : 0;
            p.setPen(Pen(Qt::SolidLine, m.m_nLineWidth, color));
            DrawBitSamples(p, m, word.m_arrSamples.GetData(), w.columns, start, w.end, word.GetBitPosition(n),
                           m.BitRowLow(w.firstRow + n), x0, x1);
        }
    }
}
} // namespace

void CVScope::DrawBitTraces(QPainter& p)
{
    const int n = GetMaxSampleCount();
    const int start = std::max({m_nFirst, 0, m_nFirstValid});
    const int end = m_nLast < n ? m_nLast : n - 1;
    DrawWords(p, *this, start, end, m_nFirst, m_nLast);
}

void CVScope::DrawZoomBitTraces(QPainter& p)
{
    const int n = GetMaxSampleCount();
    const int start = std::max({TruncToInt(m_dZoomFirst), 0, m_nFirstValid});
    const int end = std::min(TruncToInt(m_dZoomLast) + 1, n - 1);
    DrawWords(p, *this, start, end + 1, m_dZoomFirst, m_dZoomLast);
}

void CVScope::DrawBitBandMargins(QPainter& p)
{
    const RECT& b = m_rcBitBand;
    if (IsRectEmpty(b))
        return;
    Fill(p, RECT{0, b.top, b.left, b.bottom}, RGB(232, 232, 232));
    Fill(p, RECT{b.right, b.top, b.right + 160, b.bottom}, RGB(232, 232, 232));
}

void CVScope::DrawTimeGrid(QPainter& p)
{
    const int division = (m_nLast - m_nFirst) / 10;
    if (division == 0)
        return;
    const RECT& r = m_rcPlot;
    m_rcTimeBand = RECT{r.left, r.bottom, r.right, r.bottom + 40};
    Fill(p, m_rcTimeBand, RGB(232, 232, 232));
    const QFont font = ScopeFont(8);
    for (const auto& [v, labelled] : TimeGridLines()) {
        const int x = MapToPixel(m_nFirst, m_nLast, 0, 100, v, 0).x;
        p.setPen(Pen(Qt::DotLine, 1, RGB(100, 100, 100)));
        Path path(p);
        path.Line(x, 60, x, r.bottom);
        if (!IsRectEmpty(m_rcBitBand))
            path.Line(x, m_rcBitBand.top, x, m_rcBitBand.bottom);
        if (labelled)
            Text(p, QString::asprintf("%.1f", v * m_dSamplePeriod),
                 RECT{x - 30, r.bottom + 6, x + 30, r.bottom + 20}, AlignCentre, Inverse(m_crBackground),
                 font);
    }
    DrawValueScales(p, false);
    Frame(p, r);
}

void CVScope::DrawValueScales(QPainter& p, bool zoom)
{
    const RECT& r = m_rcPlot;
    const int dy = TruncToInt((r.bottom - r.top) / 10.0 + 0.5);
    const QFont font = ScopeFont(8);
    for (CChannel& c : m_Channels)
        c.m_rcScale = RECT{-1, -1, -1, -1};
    for (int j = 0; j <= 10; ++j) {
        const int y = r.top + j * dy;
        p.setPen(Pen(Qt::DotLine, 1, RGB(100, 100, 100)));
        Path(p).Line(r.left, y, r.right, y);
        for (int c = 0; c < 4; ++c) {
            CChannel& ch = m_Channels[c];
            if (!ch.IsDrawn())
                continue;
            const double lo = zoom ? ch.m_dZoomMin : ch.m_dMin;
            const double hi = zoom ? ch.m_dZoomMax : ch.m_dMax;
            const QString text = FormatScaleValue(hi - j * (hi - lo) / 10);
            RECT label, column;
            switch (c) {
            case 0:
                label = RECT{r.left - 80, y - 6, r.left - 5, y + 6};
                column = RECT{r.left - 80, r.top, r.left - 5, r.bottom};
                break;
            case 1:
                label = RECT{r.right + 5, y - 6, r.right + 80, y + 6};
                column = RECT{r.right + 5, r.top, r.right + 80, r.bottom};
                p.setPen(Pen(Qt::SolidLine, 1, RGB(200, 200, 200)));
                Path(p).Line(r.right + 77, r.top - 6, r.right + 77, r.bottom);
                break;
            case 2:
                label = RECT{r.left - 160, y - 6, r.left - 85, y + 6};
                column = RECT{r.left - 160, r.top, r.left - 85, r.bottom};
                p.setPen(Pen(Qt::SolidLine, 1, RGB(200, 200, 200)));
                Path(p).Line(r.left - 82, r.top - 6, r.left - 82, r.bottom);
                break;
            default:
                label = RECT{r.right + 85, y - 6, r.right + 160, y + 6};
                column = RECT{r.right + 85, r.top, r.right + 160, r.bottom};
                break;
            }
            Text(p, text, label, AlignCentre, ch.m_crColor, font);
            ch.m_rcScale = column;
        }
    }
}

void CVScope::DrawFixedGrid(QPainter& p)
{
    const RECT& r = m_rcPlot;
    const int dx = TruncToInt((r.right - r.left) / 10.0 + 0.5);
    p.setPen(Pen(Qt::DotLine, 1, RGB(100, 100, 100)));
    for (int i = 0; i <= 10; ++i) {
        const int x = r.left + i * dx;
        Path path(p);
        path.Line(x, r.top, x, r.bottom);
        if (!IsRectEmpty(m_rcBitBand))
            path.Line(x, m_rcBitBand.top, x, m_rcBitBand.bottom);
    }
    const int dy = TruncToInt((r.bottom - r.top) / 10.0 + 0.5);
    const QFont font = ScopeFont(8);
    for (int j = 0; j <= 10; ++j) {
        const int y = r.top + j * dy;
        p.setPen(Pen(Qt::DotLine, 1, RGB(100, 100, 100)));
        Path(p).Line(r.left, y, r.right, y);
        for (int c = 0; c < 4; ++c) {
            const CChannel& ch = m_Channels[c];
            if (!ch.IsDrawn())
                continue;
            const QString text = FormatScaleValue(ch.m_dMax - j * (ch.m_dMax - ch.m_dMin) / 10);
            static const Align aligns[4] = {AlignRight, AlignLeft, AlignRight, AlignLeft};
            const RECT rects[4] = {{r.left - 80, y - 6, r.left - 5, y + 6},
                                   {r.right + 5, y - 6, r.right + 80, y + 6},
                                   {r.left - 160, y - 6, r.left - 85, y + 6},
                                   {r.right + 85, y - 6, r.right + 160, y + 6}};
            Text(p, text, rects[c], aligns[c], ch.m_crColor, font);
        }
    }
    Frame(p, r);
}

void CVScope::DrawZoomTimeGrid(QPainter& p)
{
    const RECT& r = m_rcPlot;
    const int division = (m_nLast - m_nFirst) / 10;
    const double span = m_dZoomLast - m_dZoomFirst;
    if (division != 0 && span > 0) {
        int g = TruncToInt(std::ceil(m_dZoomFirst / division) * division);
        if (division + m_dZoomFirst - g < 1e-6)
            g -= division;
        const int e = TruncToInt(m_dZoomLast / division) * division;
        const QFont font = ScopeFont(9);
        // Bounded: the normal window may have shrunk below the zoom window.
        for (int v = g, i = 0; v <= e && i < 1000; v += division, ++i) {
            const int x = r.left + TruncToInt((r.right - r.left) / span * (v - m_dZoomFirst) + 0.5);
            p.setPen(Pen(Qt::DotLine, 1, RGB(100, 100, 100)));
            Path path(p);
            path.Line(x, 60, x, r.bottom);
            if (!IsRectEmpty(m_rcBitBand))
                path.Line(x, m_rcBitBand.top, x, m_rcBitBand.bottom);
            // Drawn in the normal-mode label colour: the margin's own grey would hide it.
            Text(p, QString::asprintf("%.1f", v * m_dSamplePeriod),
                 RECT{x - 30, r.bottom + 6, x + 30, r.bottom + 20}, AlignCentre, Inverse(m_crBackground),
                 font);
        }
    }
    DrawValueScales(p, true);
    Frame(p, r);
}

void CVScope::DrawTimeUnit(QPainter& p)
{
    const RECT& r = m_rcPlot;
    const int m = r.left + (r.right - r.left) / 2;
    Text(p, QStringLiteral("[ms]"), RECT{m - 10, r.bottom + 16, m + 10, r.bottom + 28}, AlignCentre,
         Inverse(m_crBackground), ScopeFont(9));
}

void CVScope::DrawBitBand(QPainter& p)
{
    const RECT& b = m_rcBitBand;
    if (IsRectEmpty(b))
        return;
    for (int w = 0; w < 2; ++w) {
        const CDIDOChannel& word = m_BitChannels[w];
        if (!word.IsDrawn())
            continue;
        const int first = FirstBitRow(w);
        for (int n = 0; n < word.GetSelectedCount(); ++n) {
            const int y = BitRowLow(first + n);
            p.setPen(Pen(Qt::DotLine, 1, RGB(100, 100, 100)));
            Path(p).Line(b.left, y, b.right, y);
            p.setPen(Pen(Qt::SolidLine, 1, n < word.m_arrColors.size() ? word.m_arrColors.at(n) : 0));
            Path arrow(p);
            arrow.MoveTo(b.left, y);
            arrow.LineTo(b.left - 5, y - 2);
            arrow.LineTo(b.left - 5, y + 2);
            arrow.LineTo(b.left - 10, y);
        }
    }
    Frame(p, b);
}

void CVScope::DrawChannelNames(QPainter& p)
{
    const RECT& r = m_rcPlot;
    const QFont font = ScopeFont(8);
    const RECT rects[4] = {{r.left - 160, 40, r.left + 160, 55},
                           {r.right - 160, 40, r.right + 160, 55},
                           {5, r.bottom + 12, r.left + 165, r.bottom + 24},
                           {r.right - 165, r.bottom + 12, r.right + 155, r.bottom + 24}};
    const Align aligns[4] = {AlignCentre, AlignCentre, AlignLeft, AlignRight};
    for (int c = 0; c < 4; ++c) {
        const CChannel& ch = m_Channels[c];
        if (ch.IsDrawn())
            Text(p, ch.m_strName, rects[c], aligns[c], ch.m_crColor, font);
    }
}

void CVScope::DrawBitNames(QPainter& p)
{
    const RECT& b = m_rcBitBand;
    if (IsRectEmpty(b))
        return;
    const QFont font = ScopeFont(8);
    for (int w = 0; w < 2; ++w) {
        const CDIDOChannel& word = m_BitChannels[w];
        if (!word.IsDrawn())
            continue;
        const int first = FirstBitRow(w);
        for (int n = 0; n < word.GetSelectedCount(); ++n) {
            const int row = first + n;
            const QString name = n < word.m_arrNames.size() ? word.GetBitName(n) : QString();
            const COLORREF color = n < word.m_arrColors.size() ? word.m_arrColors.at(n) : 0;
            Text(p, name, RECT{0, b.bottom - 20 * row - 17, b.left - 10, b.bottom - 20 * row - 5}, AlignRight,
                 color, font);
        }
    }
}

void CVScope::DrawTriggerMark(QPainter& p)
{
    if (!m_bShowTrigger)
        return;
    const RECT& r = m_rcPlot;
    const int t = m_nTriggerSample;
    int x = 0;
    if (m_bZoomMode) {
        if (t < m_dZoomFirst || t > m_dZoomLast || m_dZoomLast == m_dZoomFirst)
            return;
        x = r.left + TruncToInt((r.right - r.left) / (m_dZoomLast - m_dZoomFirst) * (t - m_dZoomFirst) + 0.5);
    } else {
        if (t < m_nFirst || t > m_nLast || m_nLast == m_nFirst)
            return;
        x = r.left + TruncToInt(double(r.right - r.left) / (m_nLast - m_nFirst) * (t - m_nFirst) + 0.5);
    }
    const COLORREF red = RGB(179, 0, 0);
    Text(p, QStringLiteral("T"), RECT{x - 3, 44, x + 3, 57}, AlignCentre, red, ScopeFont(9));
    p.setPen(Pen(Qt::SolidLine, 1, red));
    p.setBrush(ToColor(red));
    const QPoint corners[3] = {QPoint(x - 8, 60), QPoint(x + 8, 60), QPoint(x, 68)};
    p.drawPolygon(corners, 3);
    p.setBrush(Qt::NoBrush);
}

void CVScope::DrawCursors(QPainter& p)
{
    const RECT& r = m_rcPlot;
    const COLORREF colors[2] = {RGB(255, 0, 128), RGB(0, 153, 255)};
    const QString letters[2] = {QStringLiteral("A"), QStringLiteral("B")};
    const QFont font = ScopeFont(9);
    if (m_nCursorMode == 1) {
        const int xs[2] = {m_nCursorXA, m_nCursorXB};
        for (int i = 0; i < 2; ++i) {
            const int x = xs[i];
            p.setPen(Pen(Qt::SolidLine, 1, colors[i]));
            Path box(p);
            box.MoveTo(x - 5, 42);
            box.LineTo(x + 5, 42);
            box.LineTo(x + 5, 59);
            box.LineTo(x - 5, 59);
            box.LineTo(x - 5, 42);
            Text(p, letters[i], RECT{x - 3, 44, x + 3, 57}, AlignCentre, colors[i], font);
            p.setPen(Pen(Qt::SolidLine, 2, colors[i]));
            Path line(p);
            line.Line(x, 60, x, r.bottom);
            if (!IsRectEmpty(m_rcBitBand))
                line.Line(x, m_rcBitBand.top, x, m_rcBitBand.bottom);
        }
    } else if (m_nCursorMode == 2) {
        const int ys[2] = {m_nCursorYA, m_nCursorYB};
        for (int i = 0; i < 2; ++i) {
            const int y = ys[i];
            p.setPen(Pen(Qt::SolidLine, 1, colors[i]));
            Path box(p);
            box.MoveTo(r.right + 1, y - 8);
            box.LineTo(r.right + 11, y - 8);
            box.LineTo(r.right + 11, y + 9);
            box.LineTo(r.right + 1, y + 9);
            box.LineTo(r.right + 1, y - 8);
            Text(p, letters[i], RECT{r.right + 3, y - 6, r.right + 9, y + 7}, AlignCentre, colors[i], font);
            p.setPen(Pen(Qt::SolidLine, 2, colors[i]));
            Path(p).Line(160, y, r.right, y);
        }
    }
}

void CVScope::DrawTipLine(QPainter& p, double s, double x0, double x1)
{
    const int x = SampleToX(s, x0, x1);
    p.setPen(Pen(Qt::SolidLine, 2, RGB(64, 128, 128)));
    Path line(p);
    line.Line(x, m_rcPlot.top, x, m_rcPlot.bottom);
    if (!IsRectEmpty(m_rcBitBand))
        line.Line(x, m_rcBitBand.top, x, m_rcBitBand.bottom);
}

namespace {
// The tip's lists for sample s; `decimals` is 5 in normal mode, 3 in zoom mode.
void TipLists(const CScopeModel& m, int s, int decimals, QStringList& names, QStringList& values)
{
    // The time caption is a text of its own (it may hold a '%'), never a format.
    names.append(LoadResString(IDS_SCOPE_TIP_TIME));
    values.append(QString::asprintf("%.3f\r\n", s * m.m_dSamplePeriod));
    for (int c = 0; c < 4; ++c) {
        const CChannel& ch = m.m_Channels[c];
        if (!ch.IsDrawn() || s >= LastReadable(ch.m_nCount, ch.m_arrSamples.GetSize()) + 1)
            continue;
        const double v = ch.m_arrSamples[s];
        names.append(ch.m_strName + QStringLiteral(":\r\n"));
        values.append(QString::asprintf("%.*f\r\n", decimals, v));
        const CChannel& cmp = m.m_CmpChannels[c];
        if (m.m_bCompare && cmp.HasData() && s < LastReadable(cmp.m_nCount, cmp.m_arrSamples.GetSize()) + 1) {
            const double cv = cmp.m_arrSamples[s];
            names.append(cmp.m_strName + QStringLiteral(":\r\n"));
            values.append(QString::asprintf("%.*f", decimals, cv) + QStringLiteral(" \u25b3=") +
                          QString::asprintf("%.*f", decimals, cv - v) + QStringLiteral("\r\n"));
        }
        m.ForwardWordValue(ch.m_strName, TruncToInt(v));
    }
}
} // namespace

void CVScope::DrawTip(QPainter& p)
{
    const RECT& r = m_rcPlot;
    if (!(r.left < m_ptTip.x && m_ptTip.x < r.right))
        return;
    const int s = MapFromPixel(m_nFirst, m_nLast, 0, 100, m_ptTip.x, 0).x;
    const int n = GetMaxSampleCount();
    const int limit = n <= m_nLast ? n : m_nLast;
    if (s < 0 || s < m_nFirstValid || s >= limit)
        return;
    QStringList names, values;
    TipLists(*this, s, 5, names, values);
    DrawTipLine(p, s, m_nFirst, m_nLast);
    DrawTipBox(p, names, values, m_ptTip.x, m_ptTip.y);
}

void CVScope::DrawZoomTip(QPainter& p)
{
    const RECT& r = m_rcPlot;
    if (!(r.left < m_ptTip.x && m_ptTip.x < r.right))
        return;
    const double pos =
        m_dZoomFirst + (m_ptTip.x - r.left) * (m_dZoomLast - m_dZoomFirst) / (r.right - r.left);
    const int s = TruncToInt(pos + 0.5);
    if (s < 0 || s >= GetMaxSampleCount() || s > m_dZoomLast + 1e-6)
        return;
    QStringList names, values;
    TipLists(*this, s, 3, names, values);
    DrawTipLine(p, s, m_dZoomFirst, m_dZoomLast);
    DrawTipBox(p, names, values, m_ptTip.x, m_ptTip.y);
}

// Each name stands on one line with its value: the rows are laid out one by one, as high as the
// font used draws them (CJK names come from a fallback font with taller lines than the Latin one).
void CVScope::DrawTipBox(QPainter& p, const QStringList& names, const QStringList& values, int mx, int my)
{
    const QFont font = ScopeFont(9);
    const QFontMetrics metrics(font);
    const auto oneLine = [](QString t) {
        t.remove(u'\r');
        t.remove(u'\n');
        return t;
    };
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
        rowHeight = std::max({rowHeight, n.height(), v.height()});
    }
    const int gap = metrics.horizontalAdvance(u' ');
    const int cx = nameWidth + gap + valueWidth + 10;
    const int h = rows * rowHeight + 3;
    const RECT box = TipBoxRect(mx, my, cx, h, m_rcPlot.right, m_rcPlot.bottom, width());
    p.setPen(Pen(Qt::SolidLine, 1, 0));
    p.setBrush(ToColor(RGB(255, 255, 210)));
    p.drawRoundedRect(QRect(box.left, box.top, RectWidth(box), RectHeight(box)), 4, 4);
    p.setBrush(Qt::NoBrush);
    const int x = box.left + 4;
    for (int i = 0; i < rows; ++i) {
        const int y = box.top + 5 + i * rowHeight;
        Text(p, rowNames[i], RECT{x, y, x + nameWidth, y + rowHeight}, AlignRight, 0, font);
        Text(p, rowValues[i], RECT{x + nameWidth + gap, y, x + nameWidth + gap + valueWidth, y + rowHeight},
             AlignLeft, 0, font);
    }
}

} // namespace kovalin
