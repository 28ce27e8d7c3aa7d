/*
 * Turns the scope's traces, pixel layout and mouse positions into one another. The client size and
 * the number of drawn bits give the plot and bit rectangles, and cursors, zoom, scale labels and
 * picks all work on that plot rectangle, so CalcLayout must run after the size or the shown bits
 * change. Two windows exist side by side: whole samples with the full ranges, and a fractional
 * zoom window with zoom ranges; m_bZoomMode decides which one readers use. Traces may differ in
 * length, so the longest sets the window while reads of a single trace are bounded by that trace.
 */
#include "scope/tessvane/ScopeModel.h"

#include "platform/tessvane/LangText.h"
#include "scope/CursorReadout.h"
#include "scope/TraceDrawing.h"
#include "shell/InterfaceWordDataAgent.h"

#include <algorithm>
#include <cstdlib>

namespace tessvane {

using scope::TruncToInt;

CScopeModel::CScopeModel() = default;
CScopeModel::~CScopeModel() = default;

int CScopeModel::GetSampleCount() const
{
    int n = std::max(m_DIChannel.m_nCount, m_DOChannel.m_nCount);
    // A bit trace may be the longest, so an index below this result can still lie past the end of
    // an analog trace; LastReadable gives the bound of one trace.
    for (const CChannel& c : m_Channels)
        n = std::max(n, c.m_nCount);
    return n;
}

void CScopeModel::ClearTraces()
{
    // Only the count is reset: name, ranges and sample array stay, and every reader that tests
    // m_nCount then treats the trace as empty.
    for (CChannel& c : m_Channels)
        c.m_nCount = 0;
    m_DIChannel.Clear();
    m_DOChannel.Clear();
    ClearCompareTraces();
}

void CScopeModel::ClearCompareTraces()
{
    for (CChannel& c : m_CmpChannels)
        c.m_nCount = 0;
    m_CmpDIChannel.Clear();
    m_CmpDOChannel.Clear();
}

void CScopeModel::SetClientSize(int width, int height)
{
    // Stores the size only; the rectangles stay as they were until CalcLayout runs.
    m_nClientWidth = width;
    m_nClientHeight = height;
}

int CScopeModel::ShownBitCount() const
{
    int n = 0;
    for (int w = 0; w < 2; ++w) {
        if (BitChannel(w).IsDrawn())
            n += BitChannel(w).GetBitCount();
    }
    return n;
}

int CScopeModel::FirstBitRow(int word) const
{
    if (!BitChannel(word).IsDrawn())
        return -1;
    // DO rows follow the DI rows. With 3 DI bits drawn, DO starts at row 3; with DI not drawn it
    // starts at row 0.
    if (word == 1 && m_DIChannel.IsDrawn())
        return m_DIChannel.GetBitCount();
    return 0;
}

std::vector<scope::BitRow> CScopeModel::ShownBitRows() const
{
    std::vector<scope::BitRow> rows;
    for (int w = 0; w < 2; ++w) {
        if (!BitChannel(w).IsDrawn())
            continue;
        // The rows are placed inside m_rcBits, so they fit only if CalcLayout has run with the
        // same set of shown bits.
        const std::vector<scope::BitRow> word = BitChannel(w).Rows(FirstBitRow(w), m_rcBits);
        rows.insert(rows.end(), word.begin(), word.end());
    }
    return rows;
}

void CScopeModel::CalcLayout()
{
    scope::ComputePlotLayout(m_nClientWidth, m_nClientHeight, 30, ShownBitCount(), m_rcPlot, m_rcBits);
}

void CScopeModel::SetTimeWindowValues(int start, int end)
{
    const int n = GetSampleCount();
    if (end > n) {
        // A window past the last sample is moved back to end there, its width cut to a multiple of
        // ten. With 120 samples, a request for 30..135 has width 105, cut to 100, and becomes
        // 20..120. With fewer samples than the width the start turns negative, which is why
        // CrosshairSample also tests i >= 0.
        m_nEnd = n;
        m_nStart = n - ((end - start) / 10) * 10;
    } else {
        m_nStart = start;
        m_nEnd = end;
    }
}

bool CScopeModel::SetZoomModeValues(BOOL on)
{
    // Reduced to TRUE or FALSE first, so that another non-zero value does not look like a change
    // of mode.
    const BOOL zoom = on ? TRUE : FALSE;
    if (zoom == m_bZoomMode)
        return false;
    m_bZoomMode = zoom;
    if (zoom) {
        // Zoom mode starts from the window and ranges shown now; ZoomToRect then narrows these
        // copies, and the normal window and ranges stay untouched for the way back.
        m_dZoomStart = m_nStart;
        m_dZoomEnd = m_nEnd;
        for (CChannel& c : m_Channels) {
            if (c.m_nCount <= 0)
                continue;
            c.m_dZoomMin = c.m_dMin;
            c.m_dZoomMax = c.m_dMax;
            if (c.m_dZoomMax >= 0)
                AlignRangeToZero(c.m_dZoomMin, c.m_dZoomMax);
        }
        return false; // the picture is the same
    }
    // Leaving discards the zoom, so the next entry seeds it afresh. True is returned because the
    // normal window comes back into view.
    m_dZoomStart = 0;
    m_dZoomEnd = 0;
    for (CChannel& c : m_Channels) {
        if (c.m_nCount > 0)
            c.m_dZoomMin = c.m_dZoomMax = 0;
    }
    return true;
}

void CScopeModel::ResetCursors()
{
    // The cursors are placed relative to the plot, so the rectangle must be current first.
    CalcLayout();
    scope::ResetCursors(m_rcPlot, Cursors());
}

void CScopeModel::GetCursorIndexes(int& a, int& b) const
{
    // Pixel positions become sample indexes through whichever window is in force. CursorTimeRows
    // takes a negative index as no sample.
    scope::CursorSamples(m_rcPlot, m_bZoomMode != FALSE, m_nStart, m_nEnd, m_dZoomStart, m_dZoomEnd,
                         m_nTimeCursorA, m_nTimeCursorB, GetSampleCount(), a, b);
}

void CScopeModel::GetLevelValues(int channel, double& a, double& b) const
{
    // The channel counts from 0 here, unlike m_nEditChannel, which counts from 1.
    const CChannel& c = m_Channels[std::clamp(channel, 0, 3)];
    const double lo = m_bZoomMode ? c.m_dZoomMin : c.m_dMin;
    const double hi = m_bZoomMode ? c.m_dZoomMax : c.m_dMax;
    a = scope::ValueAtY(m_rcPlot, lo, hi, m_nLevelCursorA);
    b = scope::ValueAtY(m_rcPlot, lo, hi, m_nLevelCursorB);
}

BOOL CScopeModel::HasControlWord() const
{
    // Goes by the trace's name alone: a hidden channel counts, and so does an emptied one, since
    // ClearTraces keeps the names.
    return std::any_of(std::begin(m_Channels), std::end(m_Channels),
                       [](const CChannel& c) { return c.m_strName.contains(QLatin1String("6040")); });
}

BOOL CScopeModel::HasStatusWord() const
{
    return std::any_of(std::begin(m_Channels), std::end(m_Channels),
                       [](const CChannel& c) { return c.m_strName.contains(QLatin1String("6041")); });
}

int CScopeModel::HitTestCursor(int x, int y) const
{
    // Level B goes before level A, matching the drag numbers 3 and 4 of m_nDragCursor.
    return scope::HitTestCursor(m_nCursorKind, m_nTimeCursorA, m_nTimeCursorB, m_nLevelCursorB,
                                m_nLevelCursorA, x, y);
}

void CScopeModel::DragCursor(int x, int y)
{
    scope::DragCursor(m_nDragCursor, m_bCursorsLocked != FALSE, m_rcPlot, x, y, Cursors());
}

bool CScopeModel::HitTestScaleLabel(int x, int y, int& channel, int& label, RECT& rect) const
{
    const RECT& p = m_rcPlot;
    // The lower label sits at ten times the rounded tenth of the plot height, not at the plot's
    // own bottom. A height of 304 gives 30 * 10 = 300, and 296 gives 300 too.
    const int bottom = p.top + TruncToInt((p.bottom - p.top) / 10.0 + 0.5) * 10;
    for (int c = 0; c < 4; ++c) {
        if (!IsDrawn(m_Channels[c]))
            continue;
        const int x0 = scope::ScaleLabelRect(p, c, 0).left;
        // The sensitive area is 75 wide and reaches from 6 above the label's line to 10 below it.
        // Where areas overlap, the lower channel and then the top label win; the outputs are
        // written only on a hit.
        const RECT top{x0, p.top - 6, x0 + 75, p.top + 10};
        const RECT low{x0, bottom - 6, x0 + 75, bottom + 10};
        for (int k = 0; k < 2; ++k) {
            const RECT& r = k == 0 ? top : low;
            if (PtInRect(r, x, y)) {
                channel = c + 1;
                label = k;
                rect = r;
                return true;
            }
        }
    }
    return false;
}

QString CScopeModel::ScaleEditText() const
{
    const CChannel& c = m_Channels[std::clamp(m_nEditChannel - 1, 0, 3)];
    return QString::asprintf("%.2f", m_nEditLabel == 0 ? c.m_dMax : c.m_dMin);
}

ScaleEdit CScopeModel::ApplyScaleEdit(const QString& text)
{
    // An empty text changes nothing, as one with other characters.
    if (text.isEmpty())
        return ScaleEdit::Dropped;
    // Only digits, '-' and '.' pass, so an exponent or a decimal comma closes the editor without a
    // change.
    for (QChar ch : text) {
        if (ch != u'-' && ch != u'.' && !(ch >= u'0' && ch <= u'9'))
            return ScaleEdit::Dropped;
    }
    if (m_nEditChannel < 1 || m_nEditChannel > 4)
        return ScaleEdit::Dropped;
    CChannel& c = m_Channels[m_nEditChannel - 1];
    const double value = std::atof(text.toLatin1().constData());
    double lo = c.m_dMin, hi = c.m_dMax;
    // The comparison is strict, so the two ends can never become equal. For a range of -10..10,
    // typing 5 at the top gives -10..5, while typing -10 there is refused and the editor stays
    // open.
    if (m_nEditLabel == 0 && value > c.m_dMin)
        hi = value;
    else if (m_nEditLabel == 1 && value < c.m_dMax)
        lo = value;
    else
        return ScaleEdit::Refused;
    c.SetRange(lo, hi);
    return ScaleEdit::Applied;
}

bool CScopeModel::ZoomToRect(const RECT& r)
{
    const RECT& p = m_rcPlot;
    // The time window is zoomed first; if that fails, no value range is touched.
    if (p.bottom - p.top <= 0 || !scope::ZoomWindowToRect(p, r, m_dZoomStart, m_dZoomEnd))
        return false;
    for (CChannel& c : m_Channels) {
        // Hidden traces with samples are zoomed as well, so their ranges match the time window
        // when they are shown again. AlignZoomGrids below moves drawn traces only.
        if (c.m_nCount <= 0)
            continue;
        scope::ZoomRangeToRect(p, r, c.m_dZoomMin, c.m_dZoomMax);
        if (c.m_dZoomMax >= 0)
            AlignRangeToZero(c.m_dZoomMin, c.m_dZoomMax);
    }
    AlignZoomGrids();
    return true;
}

void CScopeModel::AlignZoomGrids()
{
    const CChannel* reference = nullptr;
    double refSpan = 0, refOffset = 0;
    for (CChannel& c : m_Channels) {
        if (!IsDrawn(c))
            continue;
        double span = 0, offset = 0;
        scope::ZoomGridOffset(c.m_dMin, c.m_dMax, c.m_dZoomMin, c.m_dZoomMax, span, offset);
        // The first drawn channel is the reference and keeps its range; the later ones are shifted
        // towards its grid.
        if (!reference) {
            reference = &c;
            refSpan = span;
            refOffset = offset;
            continue;
        }
        const double f = scope::ZoomGridShift(span, offset, refSpan, refOffset);
        // Both ends move by the same amount, which keeps the span and thus the magnification. The
        // zero alignment afterwards is left out for a range wholly below zero.
        c.m_dZoomMin += f;
        c.m_dZoomMax += f;
        if (c.m_dZoomMax >= 0)
            AlignRangeToZero(c.m_dZoomMin, c.m_dZoomMax);
    }
}

bool CScopeModel::CollectFftPick(const RECT& r, FftPick& out) const
{
    int s0 = 0, s1 = 0;
    if (!scope::PickSamples(m_rcPlot, m_bZoomMode != FALSE, m_nStart, m_nEnd, m_dZoomStart, m_dZoomEnd, r,
                            GetSampleCount(), s0, s1))
        return false;
    // Cleared only once the pick has given samples; when no channel is drawn the result is false
    // and `out` is left empty.
    out = FftPick{};
    for (const CChannel& c : m_Channels) {
        if (!IsDrawn(c))
            continue;
        out.names.append(c.m_strName);
        const int size = c.m_Samples.GetSize();
        const double* data = c.m_Samples.GetData();
        // Short traces are filled up with 0 so that all blocks have the same length s1 - s0.
        // Samples 100..355 of two channels give 512 values, the second block starting at 256.
        for (int i = s0; i < s1; ++i)
            out.values.push_back(i < size ? float(data[i]) : 0.0f);
    }
    out.period = m_dSamplePeriod;
    return !out.names.isEmpty();
}

QList<QStringList> CScopeModel::CursorTimeRows() const
{
    int a = -1, b = -1;
    GetCursorIndexes(a, b);
    std::vector<scope::CursorTrace> traces;
    if (a >= 0 && b >= 0) {
        // Cursor A may stand to the right of B, so the bounds are sorted for the RMS, minimum and
        // maximum, while the single values keep their A and B order.
        const int lo = std::min(a, b), hi = std::max(a, b);
        for (const CChannel& c : m_Channels) {
            if (c.m_nCount < 1)
                continue;
            // A cursor may lie beyond the end of a shorter trace; its value is then given as 0.
            const auto at = [&c](int i) { return i <= LastReadable(c) ? c.m_Samples.GetData()[i] : 0.0; };
            traces.push_back(
                {c.m_strName, at(a), at(b), c.GetRms(lo, hi), c.GetMin(lo, hi), c.GetMax(lo, hi)});
        }
    }
    return scope::CursorTimeRows(GetLangString(QStringLiteral("IDS_NewScopeCursorDlg_1")), a, b,
                                 m_dSamplePeriod, traces);
}

QList<QStringList> CScopeModel::CursorLevelRows() const
{
    std::vector<scope::CursorTrace> traces;
    for (int k = 0; k < 4; ++k) {
        if (m_Channels[k].m_nCount < 1)
            continue;
        scope::CursorTrace t;
        t.name = m_Channels[k].m_strName;
        GetLevelValues(k, t.a, t.b);
        traces.push_back(t);
    }
    return scope::CursorLevelRows(traces);
}

bool CScopeModel::CrosshairSample(int& i) const
{
    const RECT& p = m_rcPlot;
    const int x = m_ptCrosshair.x;
    // The plot's left and right edges themselves do not count as inside.
    if (!(p.left < x && x < p.right))
        return false;
    const int n = GetSampleCount();
    if (m_bZoomMode) {
        // Zoomed positions are fractional and go to the nearest sample: 12.6 becomes 13. If
        // rounding passes the zoom end, the sample is not shown; the 1e-6 absorbs floating-point
        // error.
        i = TruncToInt(scope::PositionAtX(p, m_dZoomStart, m_dZoomEnd, x) + 0.5);
        return i >= 0 && i < n && i - m_dZoomEnd <= 1e-6;
    }
    i = scope::SampleAtX(p, m_nStart, m_nEnd, x);
    // The window end is exclusive here, and samples before m_nFirstSample are held back; zoom mode
    // does not apply that lower limit.
    const int limit = m_nEnd < n ? m_nEnd : n;
    return i >= 0 && i < limit && i >= m_nFirstSample;
}

void CScopeModel::ReadoutLines(int i, QStringList& names, QStringList& values) const
{
    const int decimals = m_bZoomMode ? 3 : 5;
    // The time caption is a text of its own (it may hold a '%'), never a format.
    names.append(
        GetLangString(m_bZoomMode ? QStringLiteral("IDS_VScope_2") : QStringLiteral("IDS_VScope_1")));
    // Time counts from sample 0: sample 200 at 0.125 ms reads 25.000.
    values.append(QString::asprintf("%.3f\r\n", i * m_dSamplePeriod));
    for (int c = 0; c < 4; ++c) {
        const CChannel& ch = m_Channels[c];
        // A trace that ends before the crosshair drops out of the read-out, and its comparison
        // value and forwarded word go with it.
        if (!IsDrawn(ch) || i > LastReadable(ch))
            continue;
        const double v = ch.m_Samples.GetData()[i];
        scope::AppendReadout(names, values, ch.m_strName, v, decimals);
        const CChannel& cmp = m_CmpChannels[c];
        if (m_bShowCompare && i <= LastReadable(cmp))
            scope::AppendReadoutCompare(names, values, cmp.m_strName, cmp.m_Samples.GetData()[i], v,
                                        decimals);
        shell::ForwardTracedWord(m_pWordAgent, ch.m_strName, TruncToInt(v));
    }
}

} // namespace tessvane
