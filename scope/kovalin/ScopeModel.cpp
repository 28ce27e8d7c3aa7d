/*
 * Keeps the scope's view state and computes how it changes, without drawing anything.
 * ComputeLayout derives the plot and bit band rectangles from the client size, and the mapping,
 * cursor, wheel and pan methods work on those rectangles, so it has to run first. The visible
 * window m_nFirst to m_nLast counts in samples; zoom mode keeps its own window and value ranges
 * beside the normal ones. Several of the changing methods return a bool, false where the view
 * needs no redraw.
 */
#include "ScopeModel.h"

#include "shell/InterfaceWordDataAgent.h"

#include <algorithm>
#include <cmath>

namespace kovalin {

// Must stay in ascending order: WheelTimeZoom takes the neighbouring entry as the next finer or
// coarser division and stops its search at the first larger one.
const int kDivisionSteps[kDivisionStepCount] = {
    10,  20,  30,  40,  50,  60,  70,  80,  90,  100, 120, 150,  200,  250,  300,  350,  400,
    450, 500, 550, 600, 650, 700, 750, 800, 850, 900, 950, 1000, 2000, 3000, 4000, 5000, 6000};

int ScopeScroll::Limit() const
{
    if (nPage <= 0)
        return nMax;
    // The last position that still shows a full page: 0 to 999 with a page of 100 gives 900. A
    // page longer than the range gives nMin.
    return std::max(nMin, nMax - nPage + 1);
}

CScopeModel::CScopeModel() = default;
CScopeModel::~CScopeModel() = default;

void CScopeModel::SetClientSize(int width, int height)
{
    m_nClientWidth = width;
    m_nClientHeight = height;
}

int CScopeModel::ShownBitCount() const
{
    int n = 0;
    for (const CDIDOChannel& word : m_BitChannels) {
        if (word.IsDrawn())
            n += word.GetSelectedCount();
    }
    return n;
}

int CScopeModel::FirstBitRow(int word) const
{
    if (!m_BitChannels[word].IsDrawn())
        return -1;
    // The second word's rows follow those of the first, but only while the first is drawn;
    // otherwise they start at row 0.
    if (word == 1 && m_BitChannels[0].IsDrawn())
        return m_BitChannels[0].GetSelectedCount();
    return 0;
}

std::vector<scope::BitRow> CScopeModel::ShownBitRows() const
{
    std::vector<scope::BitRow> rows;
    for (int w = 0; w < 2; ++w) {
        if (!m_BitChannels[w].IsDrawn())
            continue;
        const std::vector<scope::BitRow> word = m_BitChannels[w].Rows(FirstBitRow(w), m_rcBitBand);
        rows.insert(rows.end(), word.begin(), word.end());
    }
    return rows;
}

void CScopeModel::ComputeLayout()
{
    // The number of shown bits decides how the height is split, so this must run again after a
    // change of the bit selection as well as of the client size.
    scope::ComputePlotLayout(m_nClientWidth, m_nClientHeight - 18, 60, ShownBitCount(), m_rcPlot,
                             m_rcBitBand);
}

POINT CScopeModel::MapToPixel(int x0, int x1, int y0, int y1, int x, int y) const
{
    return MapToPixelD(x0, x1, y0, y1, x, y);
}

POINT CScopeModel::MapToPixelD(double x0, double x1, double y0, double y1, double x, double y) const
{
    // Pixel rows count downwards while values grow upwards, so y is measured from the bottom edge.
    // With a plot from 100 to 600 and x running 0 to 1000, x = 250 gives 100 + 125 = 225. x0 and
    // x1, and likewise y0 and y1, must differ because their difference is a divisor.
    const RECT& p = m_rcPlot;
    return POINT{p.left + TruncToInt((p.right - p.left) / (x1 - x0) * (x - x0) + 0.5),
                 p.bottom - TruncToInt((p.bottom - p.top) / (y1 - y0) * (y - y0) + 0.5)};
}

POINT CScopeModel::MapFromPixel(int x0, int x1, int y0, int y1, int px, int py) const
{
    const RECT& p = m_rcPlot;
    // The cast to double keeps the division from being done in integers, which would lose the
    // fraction of a unit per pixel. The plot must have a width and a height.
    return POINT{x0 + TruncToInt(double(x1 - x0) / (p.right - p.left) * (px - p.left) + 0.5),
                 y0 + TruncToInt(double(y1 - y0) / (p.bottom - p.top) * (p.bottom - py) + 0.5)};
}

int CScopeModel::SampleToX(double i, double x0, double x1) const
{
    return scope::SampleToX(m_rcPlot, i, x0, x1);
}

int CScopeModel::ValueToY(double v, double lo, double hi) const
{
    return scope::ValueToY(m_rcPlot, v, lo, hi);
}

std::vector<scope::TimeLine> CScopeModel::TimeGridLines() const
{
    return scope::TimeGridLines(m_nFirst, m_nLast);
}

int CScopeModel::GetMaxSampleCount() const
{
    // The longest channel or word sets the length; shorter ones simply end earlier. Without any
    // samples the result is 0.
    int n = 0;
    for (const CChannel& c : m_Channels)
        n = std::max(n, c.m_nCount);
    for (const CDIDOChannel& w : m_BitChannels)
        n = std::max(n, w.m_nCount);
    return n;
}

bool CScopeModel::SetVisibleWindowValues(int first, int last)
{
    if (first == last)
        return false;
    const int n = GetMaxSampleCount();
    if (last > n) {
        m_nLast = n;
        // A window past the end is moved back to end at the last sample, its width cut to a
        // multiple of ten. With 1000 samples, 900 to 1105 becomes 800 to 1000.
        m_nFirst = n - ((last - first) / 10) * 10;
    } else {
        m_nFirst = first;
        m_nLast = last;
    }
    return true;
}

bool CScopeModel::SetZoomModeValues(BOOL on)
{
    // Any nonzero argument becomes TRUE, so the comparison with the stored mode is reliable and a
    // repeated call does nothing.
    const BOOL zoom = on ? TRUE : FALSE;
    if (zoom == m_bZoomMode)
        return false;
    m_bZoomMode = zoom;
    if (zoom) {
        // Zoom starts from the normal window and ranges, which stay untouched. That is why leaving
        // zoom can just clear the copies.
        m_dZoomFirst = m_nFirst;
        m_dZoomLast = m_nLast;
        for (CChannel& c : m_Channels) {
            if (c.HasData()) {
                c.m_dZoomMin = c.m_dMin;
                c.m_dZoomMax = c.m_dMax;
            }
        }
        return false; // the picture is the same
    }
    m_dZoomFirst = 0;
    m_dZoomLast = 0;
    for (CChannel& c : m_Channels) {
        if (c.HasData()) {
            c.m_dZoomMin = 0;
            c.m_dZoomMax = 0;
        }
    }
    return true;
}

void CScopeModel::ScrollChannel(int channel, bool down)
{
    CChannel& c = m_Channels[channel];
    double& lo = m_bZoomMode ? c.m_dZoomMin : c.m_dMin;
    double& hi = m_bZoomMode ? c.m_dZoomMax : c.m_dMax;
    const double d = (hi - lo) / 10;
    lo += down ? -d : d;
    hi += down ? -d : d;
}

void CScopeModel::ResetCursors()
{
    ComputeLayout();
    // The Y cursors are passed as YB, then YA, the same order as in HitTestCursor and DragCursor.
    scope::ResetCursors(m_rcPlot, {m_nCursorXA, m_nCursorXB, m_nCursorYB, m_nCursorYA});
}

void CScopeModel::GetCursorSamples(int& a, int& b) const
{
    scope::CursorSamples(m_rcPlot, m_bZoomMode != FALSE, m_nFirst, m_nLast, m_dZoomFirst, m_dZoomLast,
                         m_nCursorXA, m_nCursorXB, GetMaxSampleCount(), a, b);
}

void CScopeModel::GetCursorValues(int channel, double& a, double& b) const
{
    const CChannel& c = m_Channels[channel];
    const double lo = m_bZoomMode ? c.m_dZoomMin : c.m_dMin;
    const double hi = m_bZoomMode ? c.m_dZoomMax : c.m_dMax;
    a = scope::ValueAtY(m_rcPlot, lo, hi, m_nCursorYA);
    b = scope::ValueAtY(m_rcPlot, lo, hi, m_nCursorYB);
}

BOOL CScopeModel::HasControlWordChannel() const
{
    // The channel is recognised by its name alone, wherever the digits stand in it; whether it
    // holds samples does not matter.
    return std::any_of(std::begin(m_Channels), std::end(m_Channels),
                       [](const CChannel& c) { return c.m_strName.contains(QLatin1String("6040")); });
}

BOOL CScopeModel::HasStatusWordChannel() const
{
    return std::any_of(std::begin(m_Channels), std::end(m_Channels),
                       [](const CChannel& c) { return c.m_strName.contains(QLatin1String("6041")); });
}

void CScopeModel::ForwardWordValue(const QString& name, int value) const
{
    shell::ForwardTracedWord(m_pWordAgent, name, value);
}

int CScopeModel::HitTestCursor(int x, int y) const
{
    return scope::HitTestCursor(m_nCursorMode, m_nCursorXA, m_nCursorXB, m_nCursorYB, m_nCursorYA, x, y);
}

void CScopeModel::DragCursor(int x, int y)
{
    // Moves the cursor named by m_nCursorHit. HitTestCursor only returns its result and does not
    // store it there, so that field must be set before a drag.
    scope::DragCursor(m_nCursorHit, m_bCursorsLocked != FALSE, m_rcPlot, x, y,
                      {m_nCursorXA, m_nCursorXB, m_nCursorYB, m_nCursorYA});
}

void CScopeModel::ShiftChannel(int channel, int dy)
{
    CChannel& c = m_Channels[channel];
    const int h = m_rcPlot.bottom - m_rcPlot.top;
    if (h <= 0)
        return;
    // Converts pixels to channel units: a range of 20000 over 400 pixels is 50 per pixel, so dy =
    // 20 adds 1000 to both edges. This changes the normal range even in zoom mode.
    const double d = (c.m_dMax - c.m_dMin) / h * dy;
    c.m_dMin += d;
    c.m_dMax += d;
}

bool CScopeModel::Pan(int dx)
{
    const int w = m_rcPlot.right - m_rcPlot.left;
    if (w <= 0)
        return false;
    const int n = GetMaxSampleCount();
    // floor with 0.5 added rounds to the nearest sample for negative distances too. A positive dx
    // moves to earlier samples: a window of 500 to 1500 on 500 pixels with dx = 50 becomes 400 to
    // 1400.
    const int d = TruncToInt(std::floor(double(m_nLast - m_nFirst) * dx / w + 0.5));
    int first = m_nFirst;
    int last = m_nLast;
    if (d < 0) {
        // The move is cut to the samples left on that side, and both ends get the same amount, so
        // the window keeps its width.
        const int a = std::min(-d, n - last);
        first += a;
        last += a;
    } else {
        const int a = std::min(d, first);
        first -= a;
        last -= a;
    }
    if (last <= first)
        return false;
    m_nFirst = first;
    m_nLast = last;
    SetScrollPosClamped(m_nFirst);
    return true;
}

void CScopeModel::ZoomValueRange(bool up, int y, double v, double& lo, double& hi) const
{
    const double d = (hi - lo) / 10;
    double nlo = up ? lo + d : lo - d;
    double nhi = up ? hi - d : hi + d;
    const double h = m_rcPlot.bottom - m_rcPlot.top;
    // After the resize, the value now under the pointer is compared with the old one and the range
    // is moved by the difference. For 0 to 100 over 200 pixels, zooming in 50 pixels above the
    // bottom: 10 to 90 puts 30 where 25 was, so the result is 5 to 85.
    const double vNew = nlo + (m_rcPlot.bottom - y) * (nhi - nlo) / h;
    nlo -= vNew - v;
    nhi -= vNew - v;
    lo = nlo;
    hi = nhi;
}

bool CScopeModel::WheelValueZoom(bool up, int x, int y)
{
    const bool inPlot = PtInRect(m_rcPlot, x, y);
    bool inColumn = false;
    for (const CChannel& c : m_Channels)
        inColumn = inColumn || PtInRect(c.m_rcScale, x, y);
    if ((!inPlot && !inColumn) || m_rcPlot.bottom <= m_rcPlot.top)
        return false;
    for (CChannel& c : m_Channels) {
        // In the plot the wheel changes all channels; over a scale column it changes just the
        // channel that owns it.
        if (!inPlot && !PtInRect(c.m_rcScale, x, y))
            continue;
        const double v =
            c.m_dMin + (m_rcPlot.bottom - y) * (c.m_dMax - c.m_dMin) / (m_rcPlot.bottom - m_rcPlot.top);
        ZoomValueRange(up, y, v, c.m_dMin, c.m_dMax);
    }
    return true;
}

bool CScopeModel::WheelTimeZoom(bool up, int x, int y)
{
    const bool inPlot = PtInRect(m_rcPlot, x, y);
    const int w = m_rcPlot.right - m_rcPlot.left;
    if ((!inPlot && !PtInRect(m_rcTimeBand, x, y)) || w <= 0)
        return false;
    const int div = (m_nLast - m_nFirst) / 10;
    // Stays 0 when the table has no further step. The new window is then empty and the method
    // returns false below without changing anything.
    int next = 0;
    const int* end = kDivisionSteps + kDivisionStepCount;
    const int* at = std::find(kDivisionSteps, end, div);
    if (at != end) {
        if (up)
            next = at == kDivisionSteps ? 0 : at[-1];
        else
            next = at + 1 == end ? 0 : at[1];
    } else if (up) {
        // A division outside the table (after "ALL" or a set window) goes to the next table value.
        for (int s : kDivisionSteps)
            if (s < div)
                next = s;
    } else {
        // Going coarser takes the first larger entry, so a division of 130 goes to 150, while the
        // branch above takes it to 120.
        for (int s : kDivisionSteps) {
            if (s > div) {
                next = s;
                break;
            }
        }
    }
    const int n = GetMaxSampleCount();
    const int left = IsRectEmpty(m_rcTimeBand) ? m_rcPlot.left : m_rcTimeBand.left;
    const int dx = x - left;
    const int ms = m_nFirst + TruncToInt(double(m_nLast - m_nFirst) * dx / w);
    const int c = (m_nFirst + m_nLast) / 2;
    int f = std::max(0, c - 5 * next);
    int l = std::min(c + 5 * next, n);
    // Keeps the sample under the pointer in place. With 1000 samples all shown on 500 pixels,
    // zooming in at dx = 100 points at sample 200; the centred window 50 to 950 would put 230
    // there, so it moves back by 30 to 20 to 920.
    if (inPlot) {
        const int k = f + TruncToInt(double(l - f) * dx / w) - ms;
        f -= k;
        l -= k;
    }
    if ((f < 0 && l > n) || f == l)
        return false;
    m_nFirst = std::max(f, 0);
    m_nLast = l;
    m_nSamplesPerDiv = next;
    SetScroll(0, n - 1, 10 * next, m_scroll.nPos);
    return true;
}

void CScopeModel::ApplyDivision(int n)
{
    const int count = GetMaxSampleCount();
    // Zero or less selects the whole record and leaves m_nSamplesPerDiv as it was.
    if (n <= 0) {
        SetVisibleWindowValues(0, count);
        SetScroll(0, count - 1, kAllSamplesPage, m_scroll.nPos);
        return;
    }
    m_nLast = m_nFirst + 10 * n;
    // A window past the end is moved back at full width: with 1000 samples, first 600 and n = 50,
    // 600 to 1100 becomes 500 to 1000.
    if (m_nLast > count) {
        m_nLast = count;
        m_nFirst = count - 10 * n;
    }
    m_nSamplesPerDiv = n;
    SetScroll(0, count - 1, 10 * n, std::max(0, count - 10 * n));
}

bool CScopeModel::HScroll(int code, int trackPosition)
{
    const scope::ScrollMove move = scope::ScrollBarMove(code, m_scroll.nPos, m_scroll.Limit(),
                                                        (m_nLast - m_nFirst) / 10, trackPosition, true);
    if (!move.moved)
        return false;
    if (move.absolute) {
        // The width has to be read before m_nFirst is overwritten, or the end of the window would
        // be wrong.
        const int width = m_nLast - m_nFirst;
        m_nFirst = move.position;
        m_nLast = move.position + width;
    } else {
        m_nFirst += move.shift;
        m_nLast += move.shift;
    }
    SetScroll(m_scroll.nMin, m_scroll.nMax, m_scroll.nPage, move.position);
    return true;
}

void CScopeModel::SetScroll(int nMin, int nMax, int nPage, int nPos)
{
    m_scroll.nMin = nMin;
    // An empty record passes nMax = -1, which becomes 0 here. std::clamp below needs a lower bound
    // no greater than the upper one, and Limit() reads the fields just stored, so they are set
    // first.
    m_scroll.nMax = std::max(nMin, nMax);
    m_scroll.nPage = nPage;
    m_scroll.nPos = std::clamp(nPos, m_scroll.nMin, m_scroll.Limit());
    OnScrollChanged();
}

void CScopeModel::SetScrollPosClamped(int p)
{
    if (p < m_scroll.nMin)
        p = 0;
    else if (p > m_scroll.nMax)
        p = m_scroll.nMax;
    // SetScroll narrows the position further to Limit(), which lies below nMax for a page longer
    // than 1.
    SetScroll(m_scroll.nMin, m_scroll.nMax, m_scroll.nPage, p);
}

bool CScopeModel::ZoomToRect(const RECT& r)
{
    const RECT& p = m_rcPlot;
    if (p.right - p.left <= 0 || p.bottom - p.top <= 0)
        return false;
    if (!scope::ZoomWindowToRect(p, r, m_dZoomFirst, m_dZoomLast))
        return false;
    for (CChannel& c : m_Channels) {
        if (c.HasData())
            scope::ZoomRangeToRect(p, r, c.m_dZoomMin, c.m_dZoomMax);
    }
    // Runs after all ranges are set, since the shift of each channel is worked out from its new
    // zoom range.
    AlignZoomGrids();
    return true;
}

void CScopeModel::AlignZoomGrids()
{
    const CChannel* reference = nullptr;
    double span = 0, offset = 0;
    for (CChannel& c : m_Channels) {
        if (!c.IsDrawn())
            continue;
        // The first drawn channel sets the grid and is not moved itself; the later drawn ones are
        // fitted to it.
        if (!reference) {
            reference = &c;
            GetZoomGridOffset(c, span, offset);
        } else {
            AlignZoomGrid(c, span, offset);
        }
    }
}

void CScopeModel::GetZoomGridOffset(const CChannel& channel, double& span, double& offset) const
{
    scope::ZoomGridOffset(channel.m_dMin, channel.m_dMax, channel.m_dZoomMin, channel.m_dZoomMax, span,
                          offset);
}

void CScopeModel::AlignZoomGrid(CChannel& channel, double span, double offset)
{
    if (span == 0)
        return;
    double ownSpan = 0, ownOffset = 0;
    GetZoomGridOffset(channel, ownSpan, ownOffset);
    const double d = scope::ZoomGridShift(ownSpan, ownOffset, span, offset);
    // Both edges get the same shift, so the channel's zoom scale does not change.
    channel.m_dZoomMin += d;
    channel.m_dZoomMax += d;
}

bool CScopeModel::CollectPick(const RECT& r, ResonancePick& out) const
{
    int s0 = 0, s1 = 0;
    if (!scope::PickSamples(m_rcPlot, m_bZoomMode != FALSE, m_nFirst, m_nLast, m_dZoomFirst, m_dZoomLast, r,
                            GetMaxSampleCount(), s0, s1))
        return false;
    out = ResonancePick{};
    for (const CChannel& c : m_Channels) {
        if (!c.IsDrawn())
            continue;
        out.names.append(c.m_strName);
        out.colors.push_back(c.m_crColor);
        const int size = c.m_arrSamples.GetSize();
        const double* data = c.m_arrSamples.GetData();
        // Samples are stored channel after channel, s1 - s0 for each. Shorter channels are filled
        // up with zeros to keep the blocks equal: two channels with samples 100 to 300 give 400
        // values, the second starting at 200. GetData is unchecked, so the test against size also
        // guards the read.
        for (int i = s0; i < s1; ++i)
            out.samples.push_back(i < size ? float(data[i]) : 0.0f);
    }
    out.period = float(m_dSamplePeriod);
    return !out.names.isEmpty();
}

} // namespace kovalin
