// The trace control's picture, step by step, on the drawing steps both editions share.
#include "VScope.h"

#include "platform/kovalin/LangText.h"
#include "scope/TraceDrawing.h"

#include <QPainter>

#include <algorithm>
#include <vector>

namespace kovalin {

using scope::AlignCentre;
using scope::AlignLeft;
using scope::AlignRight;
using scope::DrawFrame;
using scope::DrawTextIn;
using scope::FillRect;
using scope::InverseColor;
using scope::ScopeFont;
using scope::ScopePen;

namespace {

// The last index a channel may be read at.
int LastReadable(int count, int size)
{
    // The array size counts as well as the sample count: 500 counted samples over 400 stored ones
    // give 399. An empty channel gives -1, an end that lies before every start used here.
    return std::min(count, size) - 1;
}

} // namespace

// Later steps paint over earlier ones, so the order matters. The analog traces come before the
// margins, which cover whatever sticks out of the plot, while names, labels and marks outside the
// plot must follow DrawMargins or they would be painted over.
void CVScope::Draw(QPainter& p)
{
    // The size and layout have to be current before the first fill, because every step below takes
    // its coordinates from the resulting rectangles.
    SetClientSize(width(), height());
    ComputeLayout();
    // The painter may belong to someone else, so its state is saved here and given back by the
    // restore at the end.
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setBackgroundMode(Qt::TransparentMode);
    // The client background: only the plot and the scroll-bar row show it, the margins cover the
    // rest, so only those are filled.
    FillRect(p, RECT{m_rcPlot.left, 60, m_rcPlot.right, m_rcPlot.bottom}, RGB(240, 240, 240));
    FillRect(p, RECT{0, height() - 18, width(), height()}, RGB(240, 240, 240));
    // The margins reach 160 pixels to the right of the plot, so this fills what is left on a wider
    // control.
    FillRect(p, RECT{m_rcPlot.right + 160, 0, width(), height()}, RGB(240, 240, 240));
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
    // Zoom mode wins over the fixed grid, which therefore shows in normal mode only.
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
    // The tip comes last so that its line and box lie on top of traces, grid and cursors.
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
    std::vector<scope::AnalogTrace> traces;
    // Samples, length and colour come from `source`, the value limits from `range`. Keeping them
    // apart lets a comparison trace share the scale of its channel, so that equal values land at
    // equal heights.
    auto add = [&](const CChannel& source, const CChannel& range) {
        scope::AnalogTrace t;
        t.v = source.m_arrSamples.GetData();
        t.start = start;
        // Each trace gets its own end, so a shorter channel stops early without shortening the
        // others.
        t.end = std::min(end, LastReadable(source.m_nCount, source.m_arrSamples.GetSize()));
        t.lo = zoom ? range.m_dZoomMin : range.m_dMin;
        t.hi = zoom ? range.m_dZoomMax : range.m_dMax;
        t.color = source.m_crColor;
        traces.push_back(t);
    };
    for (int c = 0; c < 4; ++c) {
        const CChannel& ch = m.m_Channels[c];
        // Skipping the channel also skips its comparison trace.
        if (!ch.IsDrawn())
            continue;
        add(ch, ch);
        // Comparison traces use the range of the channel they compare with.
        if (m.m_bCompare && m.m_CmpChannels[c].HasData())
            add(m.m_CmpChannels[c], ch);
    }
    scope::DrawAnalogTraces(p, m.m_rcPlot, traces, x0, x1, m.m_nLineWidth);
}
} // namespace

void CVScope::DrawTraces(QPainter& p)
{
    const int n = GetMaxSampleCount();
    // With m_nFirst at -20 and the first valid sample at 5, drawing starts at 5. This only drops
    // samples: the x scale still runs from m_nFirst to m_nLast, so the remaining ones keep their
    // place.
    const int start = std::max({m_nFirst, 0, m_nFirstValid});
    // With 1000 samples, a window ending at 1200 is cut to index 999; with none the end becomes -1
    // and nothing is left to draw.
    const int end = m_nLast < n ? m_nLast : n - 1;
    DrawAnalog(p, *this, start, end, m_nFirst, m_nLast, false);
}

void CVScope::DrawZoomTraces(QPainter& p)
{
    const int n = GetMaxSampleCount();
    // Zoom edges may fall between samples. A window of 12.7 to 20.3 reads samples 12 to 21, one
    // beyond each edge, so that the lines reach the plot's border; the margins drawn later hide
    // any overhang.
    const int start = std::max({TruncToInt(m_dZoomFirst), 0, m_nFirstValid});
    const int end = std::min(TruncToInt(m_dZoomLast) + 1, n - 1);
    DrawAnalog(p, *this, start, end, m_dZoomFirst, m_dZoomLast, true);
}

void CVScope::DrawMargins(QPainter& p)
{
    // The four fills overlap at the corners but leave the plot free. They stop 18 pixels above the
    // bottom, where Draw has already filled the scroll-bar row.
    const RECT& r = m_rcPlot;
    const int h = height();
    const COLORREF margin = RGB(232, 232, 232);
    FillRect(p, RECT{0, 0, r.left, h - 18}, margin);
    FillRect(p, RECT{r.right, 0, r.right + 160, h - 18}, margin);
    FillRect(p, RECT{0, 0, r.right + 160, 60}, margin);
    FillRect(p, RECT{0, r.bottom, r.right + 160, h - 18}, margin);
}

namespace {
// The traced bits of the DI and DO words (and their comparison words) on the window x0..x1,
// words start..endExclusive-1.
void DrawWords(QPainter& p, const CScopeModel& m, int start, int endExclusive, double x0, double x1)
{
    std::vector<scope::BitWordTrace> words;
    for (int w = 0; w < 2; ++w) {
        if (!m.m_BitChannels[w].IsDrawn())
            continue;
        // A word and its comparison word start at the same row, so their bits are drawn over each
        // other.
        const int row = m.FirstBitRow(w);
        for (const CDIDOChannel* word : {&m.m_BitChannels[w], &m.m_CmpBitChannels[w]}) {
            // The address tells which of the two words this is; only the comparison word depends
            // on m_bCompare and on having data.
            if (word == &m.m_CmpBitChannels[w] && !(m.m_bCompare && word->HasData()))
                continue;
            // LastReadable gives an inclusive index, so one is added for the exclusive end: 400
            // stored words give 399 and then 400.
            words.push_back(scope::BitWordTrace{
                word->m_arrSamples.GetData(),
                std::min(endExclusive, LastReadable(word->m_nCount, word->m_arrSamples.GetSize()) + 1),
                word->Rows(row, m.m_rcBitBand)});
        }
    }
    scope::DrawBitWords(p, m.m_rcPlot, words, start, x0, x1, m.m_nLineWidth);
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
    // DrawWords takes an exclusive end, hence the extra one: a window of 12.7 to 20.3 has 21 as
    // its last word and passes 22.
    DrawWords(p, *this, start, end + 1, m_dZoomFirst, m_dZoomLast);
}

void CVScope::DrawBitBandMargins(QPainter& p)
{
    const RECT& b = m_rcBitBand;
    // An empty band has no sides to fill.
    if (IsRectEmpty(b))
        return;
    FillRect(p, RECT{0, b.top, b.left, b.bottom}, RGB(232, 232, 232));
    FillRect(p, RECT{b.right, b.top, b.right + 160, b.bottom}, RGB(232, 232, 232));
}

void CVScope::DrawTimeGrid(QPainter& p)
{
    // Whole-number division: a span of 1005 samples gives 100, and a span below ten gives 0, which
    // ends this step before any line, scale or frame.
    const int division = (m_nLast - m_nFirst) / 10;
    if (division == 0)
        return;
    const RECT& r = m_rcPlot;
    // The strip under the plot is cleared before the time labels are written into it.
    m_rcTimeBand = RECT{r.left, r.bottom, r.right, r.bottom + 40};
    FillRect(p, m_rcTimeBand, RGB(232, 232, 232));
    scope::DrawTimeLines(p, r, m_rcBitBand, 60, TimeGridLines(), m_nFirst, m_nLast, m_dSamplePeriod,
                         InverseColor(m_crBackground), 80);
    DrawValueScales(p, false);
    DrawFrame(p, r);
}

namespace {
// The array reference fixes the size at four, so a caller with another number of columns does not
// compile.
void ScaleColumns(const CScopeModel& m, bool zoom, scope::ScaleColumn (&out)[4])
{
    for (int c = 0; c < 4; ++c) {
        const CChannel& ch = m.m_Channels[c];
        out[c] = scope::ScaleColumn{ch.IsDrawn(), zoom ? ch.m_dZoomMin : ch.m_dMin,
                                    zoom ? ch.m_dZoomMax : ch.m_dMax, ch.m_crColor};
    }
}
} // namespace

void CVScope::DrawValueScales(QPainter& p, bool zoom)
{
    scope::ScaleColumn columns[4];
    ScaleColumns(*this, zoom, columns);
    // Drawing also updates the model: each visible channel remembers where its scale stands. A
    // hidden channel gets a rectangle without area, which no point can hit.
    for (int c = 0; c < 4; ++c)
        m_Channels[c].m_rcScale =
            columns[c].drawn ? scope::ScaleColumnRect(m_rcPlot, c) : RECT{-1, -1, -1, -1};
    scope::DrawValueGrid(p, m_rcPlot, columns, scope::ScaleLabels::Centred);
}

void CVScope::DrawFixedGrid(QPainter& p)
{
    const RECT& r = m_rcPlot;
    // The columns are spaced in pixels, not samples, and the step is rounded to the nearest pixel:
    // a plot 708 wide gives 71.
    const int dx = TruncToInt((r.right - r.left) / 10.0 + 0.5);
    for (int i = 0; i <= 10; ++i)
        scope::DrawGridColumn(p, r, m_rcBitBand, r.top, r.left + i * dx);
    // The grid is drawn directly here, not through DrawValueScales, so the channels' m_rcScale
    // stays as it was.
    scope::ScaleColumn columns[4];
    ScaleColumns(*this, false, columns);
    scope::DrawValueGrid(p, r, columns, scope::ScaleLabels::Aligned);
    DrawFrame(p, r);
}

void CVScope::DrawZoomTimeGrid(QPainter& p)
{
    const RECT& r = m_rcPlot;
    // Labels in the normal-mode label colour: the margin's own grey would hide them.
    scope::DrawTimeLines(p, r, m_rcBitBand, 60,
                         scope::ZoomGridLines((m_nLast - m_nFirst) / 10, m_dZoomFirst, m_dZoomLast),
                         m_dZoomFirst, m_dZoomLast, m_dSamplePeriod, InverseColor(m_crBackground), 90);
    DrawValueScales(p, true);
    DrawFrame(p, r);
}

void CVScope::DrawTimeUnit(QPainter& p)
{
    scope::DrawTimeUnit(p, m_rcPlot, InverseColor(m_crBackground));
}

void CVScope::DrawBitBand(QPainter& p)
{
    scope::DrawBitRowGuides(p, m_rcBitBand, ShownBitRows());
}

void CVScope::DrawChannelNames(QPainter& p)
{
    QString names[4];
    COLORREF colors[4];
    bool drawn[4];
    // All four slots are filled, hidden channels included, so that a slot's index remains the
    // channel number.
    for (int c = 0; c < 4; ++c) {
        names[c] = m_Channels[c].m_strName;
        colors[c] = m_Channels[c].m_crColor;
        drawn[c] = m_Channels[c].IsDrawn();
    }
    scope::DrawChannelNames(p, m_rcPlot, names, colors, drawn);
}

void CVScope::DrawBitNames(QPainter& p)
{
    // The names use the same ShownBitRows as the guides in DrawBitBand, which keeps both on the
    // same rows.
    scope::DrawBitRowNames(p, m_rcBitBand, ShownBitRows());
}

void CVScope::DrawTriggerMark(QPainter& p)
{
    if (!m_bShowTrigger)
        return;
    const RECT& r = m_rcPlot;
    const int t = m_nTriggerSample;
    int x = 0;
    if (m_bZoomMode) {
        // A trigger outside the window has no mark, and an empty window would divide by zero
        // below.
        if (t < m_dZoomFirst || t > m_dZoomLast || m_dZoomLast == m_dZoomFirst)
            return;
        x = r.left + TruncToInt((r.right - r.left) / (m_dZoomLast - m_dZoomFirst) * (t - m_dZoomFirst) + 0.5);
    } else {
        if (t < m_nFirst || t > m_nLast || m_nLast == m_nFirst)
            return;
        // The cast keeps the fraction: 700 pixels over 1000 samples is 0.7 per sample, where
        // integer division would give 0 and put every mark at the left edge. Sample 500 lands at
        // left + 350.
        x = r.left + TruncToInt(double(r.right - r.left) / (m_nLast - m_nFirst) * (t - m_nFirst) + 0.5);
    }
    scope::DrawTriggerMark(p, r, x, RECT{x - 3, 44, x + 3, 57});
}

void CVScope::DrawCursors(QPainter& p)
{
    scope::DrawCursorPairs(p, m_rcPlot, m_rcBitBand, m_nCursorMode, m_nCursorXA, m_nCursorXB, m_nCursorYA,
                           m_nCursorYB);
}

void CVScope::DrawTipLine(QPainter& p, double s, double x0, double x1)
{
    scope::DrawCrosshairLine(p, m_rcPlot, m_rcBitBand, SampleToX(s, x0, x1));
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
        // Channels can differ in length, so each is checked before it is read. The callers have
        // already ruled out a negative s.
        if (!ch.IsDrawn() || s >= LastReadable(ch.m_nCount, ch.m_arrSamples.GetSize()) + 1)
            continue;
        const double v = ch.m_arrSamples[s];
        scope::AppendReadout(names, values, ch.m_strName, v, decimals);
        const CChannel& cmp = m.m_CmpChannels[c];
        if (m.m_bCompare && cmp.HasData() && s < LastReadable(cmp.m_nCount, cmp.m_arrSamples.GetSize()) + 1)
            scope::AppendReadoutCompare(names, values, cmp.m_strName, cmp.m_arrSamples[s], v, decimals);
        // Showing the tip also passes the value on, with its fraction cut off: 7.9 goes out as 7.
        m.ForwardWordValue(ch.m_strName, TruncToInt(v));
    }
}
} // namespace

void CVScope::DrawTip(QPainter& p)
{
    const RECT& r = m_rcPlot;
    if (!(r.left < m_ptTip.x && m_ptTip.x < r.right))
        return;
    // Only the x of the result is used; the range 0 to 100 and the y of 0 merely fill the
    // parameters.
    const int s = MapFromPixel(m_nFirst, m_nLast, 0, 100, m_ptTip.x, 0).x;
    const int n = GetMaxSampleCount();
    const int limit = n <= m_nLast ? n : m_nLast;
    if (s < 0 || s < m_nFirstValid || s >= limit)
        return;
    QStringList names, values;
    TipLists(*this, s, 5, names, values);
    // The line goes first so that the box covers it where they meet.
    DrawTipLine(p, s, m_nFirst, m_nLast);
    DrawTipBox(p, names, values, m_ptTip.x, m_ptTip.y);
}

void CVScope::DrawZoomTip(QPainter& p)
{
    const RECT& r = m_rcPlot;
    if (!(r.left < m_ptTip.x && m_ptTip.x < r.right))
        return;
    // Adding 0.5 picks the nearest sample: position 12.6 gives 13, position 12.4 gives 12.
    const int s = TruncToInt(scope::PositionAtX(r, m_dZoomFirst, m_dZoomLast, m_ptTip.x) + 0.5);
    // Rounding can step past the window: at 20.7 in a window ending at 20.8 it gives 21, which is
    // refused. The small tolerance keeps a sample lying exactly on the end despite floating-point
    // error.
    if (s < 0 || s >= GetMaxSampleCount() || s > m_dZoomLast + 1e-6)
        return;
    QStringList names, values;
    TipLists(*this, s, 3, names, values);
    DrawTipLine(p, s, m_dZoomFirst, m_dZoomLast);
    DrawTipBox(p, names, values, m_ptTip.x, m_ptTip.y);
}

void CVScope::DrawTipBox(QPainter& p, const QStringList& names, const QStringList& values, int mx, int my)
{
    scope::DrawReadoutBox(p, names, values, mx, my, m_rcPlot, width());
}

} // namespace kovalin
