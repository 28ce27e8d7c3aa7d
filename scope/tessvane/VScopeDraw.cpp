// The drawing control's picture, step by step, on the drawing steps both editions share.
#include "scope/tessvane/VScope.h"

#include "scope/TraceDrawing.h"

#include <QPainter>

#include <algorithm>
#include <vector>

namespace tessvane {

using scope::AlignCentre;
using scope::AlignRight;
using scope::DrawFrame;
using scope::DrawTextIn;
using scope::FillRect;
using scope::InverseColor;
using scope::ScopeFont;
using scope::TruncToInt;

namespace {

// First and last sample of the window: the integer window in normal mode, the fractional one
// (one sample beyond its end) in zoom mode; nothing before the first valid sample.
void WindowSamples(const CScopeModel& m, int& first, int& last)
{
    // With no samples, n - 1 is -1 and last falls below first, so the range is empty in both
    // modes.
    const int n = m.GetSampleCount();
    if (m.m_bZoomMode) {
        first = std::max({TruncToInt(m.m_dZoomStart), 0, m.m_nFirstSample});
        // A zoom window of 10.4 to 20.7 gives samples 10 to 21. The extra one lets the trace run
        // on to the fractional end instead of stopping at sample 20.
        last = std::min(TruncToInt(m.m_dZoomEnd) + 1, n - 1);
    } else {
        first = std::max({m.m_nStart, 0, m.m_nFirstSample});
        last = std::min(m.m_nEnd, n - 1);
    }
}

// The window as doubles in both modes, so that one sample-to-pixel mapping serves them. Unlike
// WindowSamples it is not limited to the samples that exist.
void Window(const CScopeModel& m, double& x0, double& x1)
{
    x0 = m.m_bZoomMode ? m.m_dZoomStart : m.m_nStart;
    x1 = m.m_bZoomMode ? m.m_dZoomEnd : m.m_nEnd;
}

int WindowX(const CScopeModel& m, double i)
{
    double x0 = 0, x1 = 0;
    Window(m, x0, x1);
    return scope::SampleToX(m.m_rcPlot, i, x0, x1);
}

int LastReadableWord(const CDIDOChannel& w)
{
    // The smaller of the stated count and the stored size, so a count ahead of its array cannot
    // lead to reading past the end. An empty word gives -1.
    return std::min(w.m_nCount, w.m_arrSamples.GetSize()) - 1;
}

} // namespace

// The order of the steps matters. Margins are filled after the traces and cover whatever was drawn
// outside the plot. Names, scales and the trigger mark come after the margins, which would
// otherwise wipe them out. Cursors and crosshair come last and lie on top.
void CVScope::Draw(QPainter& p)
{
    // The layout is taken from the present size on each call, so RenderImage works without an
    // earlier paint.
    SetClientSize(width(), height());
    CalcLayout();
    // The painter belongs to the caller, and paintEvent goes on to draw the rubber band with it,
    // so its state is put back at the end.
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setBackgroundMode(Qt::TransparentMode);
    FillRect(p, RECT{0, 0, width(), height()}, m_crBackground);
    DrawTraces(p);
    DrawMargins(p);
    DrawBitTraces(p);
    DrawBitMargins(p);
    // Zoom mode wins when continuous mode is on as well.
    if (m_bZoomMode)
        DrawZoomGrid(p);
    else if (m_bContinuous)
        DrawEvenGrid(p);
    else
        DrawTimeGrid(p);
    DrawTimeUnit(p);
    DrawBitGuides(p);
    DrawChannelNames(p);
    DrawBitNames(p);
    DrawTriggerMarker(p);
    DrawCursors(p);
    if (m_bCrosshair)
        DrawCrosshair(p);
    p.restore();
}

void CVScope::DrawTraces(QPainter& p)
{
    int first = 0, last = 0;
    WindowSamples(*this, first, last);
    double x0 = 0, x1 = 0;
    Window(*this, x0, x1);
    std::vector<scope::AnalogTrace> traces;
    // Samples and colour come from source, the value scale from range.
    auto add = [&](const CChannel& source, const CChannel& range) {
        scope::AnalogTrace t;
        t.v = source.m_Samples.GetData();
        t.start = first;
        // Each trace ends at its own last readable sample, so a comparison shorter than the live
        // channel simply stops early.
        t.end = std::min(last, LastReadable(source));
        t.lo = m_bZoomMode ? range.m_dZoomMin : range.m_dMin;
        t.hi = m_bZoomMode ? range.m_dZoomMax : range.m_dMax;
        t.color = source.m_crColor;
        traces.push_back(t);
    };
    for (int c = 0; c < 4; ++c) {
        // Leaving a channel out also leaves out its comparison trace, whatever m_bShowCompare
        // says.
        if (!IsDrawn(m_Channels[c]))
            continue;
        add(m_Channels[c], m_Channels[c]);
        // A comparison trace uses the scale of the live channel it belongs to.
        if (m_bShowCompare && m_CmpChannels[c].m_nCount > 0)
            add(m_CmpChannels[c], m_Channels[c]);
    }
    // x0 and x1 are the full window, not the limited sample range. A window starting at -50
    // therefore keeps its empty stretch at the left instead of stretching the trace over it.
    scope::DrawAnalogTraces(p, m_rcPlot, traces, x0, x1, m_nPenWidth);
}

void CVScope::DrawMargins(QPainter& p)
{
    const RECT& r = m_rcPlot;
    const int h = height();
    FillRect(p, RECT{0, 0, r.left, h}, m_crBackground);
    FillRect(p, RECT{r.right, 0, r.right + 160, h}, m_crBackground);
    FillRect(p, RECT{0, 0, r.right + 160, 30}, m_crBackground);
    FillRect(p, RECT{0, r.bottom, r.right + 160, h}, m_crBackground);
}

void CVScope::DrawBitTraces(QPainter& p)
{
    int first = 0, last = 0;
    WindowSamples(*this, first, last);
    double x0 = 0, x1 = 0;
    Window(*this, x0, x1);
    std::vector<scope::BitWordTrace> words;
    for (int w = 0; w < 2; ++w) {
        const CDIDOChannel& live = BitChannel(w);
        if (!live.IsDrawn())
            continue;
        // Live and comparison word share this first row and the live bit count, so their rows lie
        // over each other.
        const int row = FirstBitRow(w);
        const CDIDOChannel& cmp = CmpBitChannel(w);
        for (const CDIDOChannel* word : {&live, &cmp}) {
            if (word == &cmp && !(m_bShowCompare && cmp.m_nCount > 0))
                continue;
            // Row k of the comparison is the comparison's own k-th bit, in its colour.
            words.push_back(scope::BitWordTrace{word->m_arrSamples.GetData(),
                                                std::min(last, LastReadableWord(*word) + 1),
                                                word->Rows(row, m_rcBits, live.GetBitCount())});
        }
    }
    scope::DrawBitWords(p, m_rcPlot, words, first, x0, x1, m_nPenWidth);
}

void CVScope::DrawBitMargins(QPainter& p)
{
    const RECT& b = m_rcBits;
    // Without a bit area there is nothing to clear.
    if (IsRectEmpty(b))
        return;
    FillRect(p, RECT{0, b.top, b.left, b.bottom}, m_crBackground);
    FillRect(p, RECT{b.right, b.top, b.right + 160, b.bottom}, m_crBackground);
}

// The zoom flag must agree with the limits DrawTraces picked from m_bZoomMode, or the labels would
// not fit the curves. DrawZoomGrid passes true, and Draw calls it only in zoom mode.
void CVScope::DrawValueGrid(QPainter& p, bool zoom)
{
    scope::ScaleColumn columns[4];
    for (int c = 0; c < 4; ++c) {
        const CChannel& ch = m_Channels[c];
        // Channels not drawn keep their entry and are only flagged, so the index stays the channel
        // number.
        columns[c] = scope::ScaleColumn{IsDrawn(ch), zoom ? ch.m_dZoomMin : ch.m_dMin,
                                        zoom ? ch.m_dZoomMax : ch.m_dMax, ch.m_crColor};
    }
    scope::DrawValueGrid(p, m_rcPlot, columns, scope::ScaleLabels::Aligned);
}

void CVScope::DrawTimeGrid(QPainter& p)
{
    const RECT& r = m_rcPlot;
    // Under ten samples the division is 0: no time lines at all.
    scope::DrawTimeLines(p, r, m_rcBits, 30, scope::TimeGridLines(m_nStart, m_nEnd), m_nStart, m_nEnd,
                         m_dSamplePeriod, InverseColor(m_crBackground), 80);
    DrawValueGrid(p, false);
    DrawFrame(p, r);
}

void CVScope::DrawEvenGrid(QPainter& p)
{
    const RECT& r = m_rcPlot;
    // One rounded width serves all ten divisions: a plot 604 pixels wide gives 60.9, cut to 60.
    // The lines depend on the plot width alone, not on the sample window.
    const int dx = TruncToInt((r.right - r.left) / 10.0 + 0.5);
    for (int k = 0; k <= 10; ++k)
        scope::DrawGridColumn(p, r, m_rcBits, r.top, r.left + k * dx);
    DrawValueGrid(p, false);
    DrawFrame(p, r);
}

void CVScope::DrawZoomGrid(QPainter& p)
{
    // The first argument of ZoomGridLines is a tenth of the normal window in whole samples, so 0
    // to 1005 gives 100.
    const RECT& r = m_rcPlot;
    // In the inverse of the background, as in normal mode: white on the control's own black.
    scope::DrawTimeLines(p, r, m_rcBits, 30,
                         scope::ZoomGridLines((m_nEnd - m_nStart) / 10, m_dZoomStart, m_dZoomEnd),
                         m_dZoomStart, m_dZoomEnd, m_dSamplePeriod, InverseColor(m_crBackground), 90);
    DrawValueGrid(p, true);
    DrawFrame(p, r);
}

void CVScope::DrawTimeUnit(QPainter& p)
{
    scope::DrawTimeUnit(p, m_rcPlot, InverseColor(m_crBackground));
}

void CVScope::DrawBitGuides(QPainter& p)
{
    scope::DrawBitRowGuides(p, m_rcBits, ShownBitRows());
}

void CVScope::DrawChannelNames(QPainter& p)
{
    QString names[4];
    COLORREF colors[4];
    bool drawn[4];
    for (int c = 0; c < 4; ++c) {
        names[c] = m_Channels[c].m_strName;
        colors[c] = m_Channels[c].m_crColor;
        drawn[c] = IsDrawn(m_Channels[c]);
    }
    scope::DrawChannelNames(p, m_rcPlot, names, colors, drawn);
}

void CVScope::DrawBitNames(QPainter& p)
{
    scope::DrawBitRowNames(p, m_rcBits, ShownBitRows());
}

void CVScope::DrawTriggerMarker(QPainter& p)
{
    if (!m_bShowTrigger)
        return;
    const int t = m_nTriggerIndex;
    // Both ends count as inside. The zoom limits are fractional, so with a start of 10.4 a trigger
    // at sample 10 is not marked.
    const bool inside = m_bZoomMode ? (m_dZoomStart <= t && t <= m_dZoomEnd) : (m_nStart <= t && t <= m_nEnd);
    if (!inside)
        return;
    const int x = WindowX(*this, t);
    // The mark's box spans y 14 to 29, within the 30-pixel top strip DrawMargins fills, so it must
    // be drawn after that step.
    scope::DrawTriggerMark(p, m_rcPlot, x, RECT{x - 5, 14, x + 3, 29});
}

void CVScope::DrawCursors(QPainter& p)
{
    // Cursor positions are passed on as stored, without the WindowX mapping used for the trigger
    // index.
    scope::DrawCursorPairs(p, m_rcPlot, m_rcBits, m_nCursorKind, m_nTimeCursorA, m_nTimeCursorB,
                           m_nLevelCursorA, m_nLevelCursorB);
}

void CVScope::DrawCrosshair(QPainter& p)
{
    int i = 0;
    if (!CrosshairSample(i))
        return;
    QStringList names, values;
    ReadoutLines(i, names, values);
    // The line stands at the column of sample i, not at the pointer, so it marks the sample whose
    // values are shown. The box is placed by the pointer.
    scope::DrawCrosshairLine(p, m_rcPlot, m_rcBits, WindowX(*this, i));
    scope::DrawReadoutBox(p, names, values, m_ptCrosshair.x, m_ptCrosshair.y, m_rcPlot, width());
}

} // namespace tessvane
