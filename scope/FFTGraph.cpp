/*
 * Draws a set of curves over a shared X axis with scales, title, legend, cursors and a value tip,
 * and turns mouse input into panning, zooming and cursor moves. Painting also sets the margins,
 * which the mouse handlers then use to convert pixels to values, so input is judged against the
 * last layout. A left press picks a mouse state, moves act on that state, and the release ends it.
 * Each step that changes what is visible asks for a repaint, which also refreshes the curves'
 * point caches used for hit tests.
 */
#include "FFTGraph.h"
#include "platform/Colorref.h"
#include "platform/WidgetKeys.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace scope {

namespace {

// Converts points to pixels at a fixed 96 dots per inch, so text fits the fixed pixel layout: 9
// points give 12 pixels, and 8 points give 10 after the integer division.
QFont GraphFont(int points)
{
    QFont f = QGuiApplication::font();
    f.setStyleHint(QFont::SansSerif);
    f.setPixelSize(points * 96 / 72);
    return f;
}

// The rectangle positions the text but doesn't cut it: a long name or label runs over its edge.
void Text(QPainter& p, const QString& text, const QRect& r, int flags, COLORREF color, int points)
{
    p.setFont(GraphFont(points));
    p.setPen(ColorFromColorref(color));
    p.drawText(r, flags | Qt::TextDontClip, text);
}

} // namespace

// The precision is a selector, and the digits don't match it: 1.23456 prints as 1.23 for 1, as
// 1.235 for 2 or 3, and as 1.2 for anything else.
QString FormatValue(float value, int precision)
{
    switch (precision) {
    case 1:
        return QString::asprintf("%0.2f", double(value));
    case 2:
    case 3:
        return QString::asprintf("%0.3f", double(value));
    default:
        return QString::asprintf("%0.1f", double(value));
    }
}

CFFTGraph::CFFTGraph(QWidget* parent) : QWidget(parent)
{
    // Without tracking, Qt reports moves only while a button is held, and the tip has to follow a
    // free mouse.
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
    // Qt then skips erasing the background, which is why DrawAll has to fill the whole widget
    // first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

// The graph owns the curves in its list, so a curve must not be deleted elsewhere or be listed
// twice.
CFFTGraph::~CFFTGraph()
{
    for (CCurveBase* curve : m_aCurves)
        delete curve;
}

float* CFFTGraph::XData()
{
    if (!m_pXData)
        m_pXData.reset(new float[kGraphCapacity]());
    return m_pXData.get();
}

// Reserves a 65-pixel column for each of the first four curves that show an axis, with the odd one
// on the left. Three such curves give 140 pixels on the left and 75 on the right; a side without a
// scale gets 50.
void CFFTGraph::ComputeMargins()
{
    int n = 0;
    for (CCurveBase* c : m_aCurves)
        if (c && c->IsShowAxis() && n < 4)
            ++n;
    if (n == 0) {
        m_nLeftMargin = m_nRightMargin = 50;
        return;
    }
    m_nLeftMargin = 65 * ((n + 1) / 2) + 10;
    m_nRightMargin = n >= 2 ? 65 * (n / 2) + 10 : 50;
}

// Works out, without painting, the top margin that DrawAll reaches through DrawTitle and
// DrawLegend, so the two must be changed together. A title and five listed curves give 10 + 18 +
// 36 = 64.
void CFFTGraph::ComputeTop()
{
    int t = 10;
    if (m_bShowTitle)
        t += 18;
    if (m_bShowLegend) {
        int listed = 0;
        for (CCurveBase* c : m_aCurves)
            if (c && c->IsShowInLegend() == 1 && listed < 8)
                ++listed;
        if (listed > 0)
            t += 18 * (listed <= 4 ? 1 : 2);
    }
    if (!m_bShowTitle && !m_bShowLegend)
        t = 20;
    m_nTopMargin = t;
}

// The borders count as inside. The 40 pixels at the bottom belong to the X labels and the unit.
bool CFFTGraph::InPlot(const QPoint& p) const
{
    return p.x() >= m_nLeftMargin && p.x() <= ClientW() - m_nRightMargin && p.y() >= m_nTopMargin &&
           p.y() <= ClientH() - 40;
}

// Binary search, so the X values must ascend. Among 0, 10 and 20, the value 14 first finds 20 and
// then steps back to 10, which is nearer; at a tie such as 15 the upper one stays. Without data
// the result is 0, which callers must not take for a sample.
int CFFTGraph::NearestIndex(float v) const
{
    if (m_nXCount <= 0 || !m_pXData)
        return 0;
    const float* x = m_pXData.get();
    const float* at = std::lower_bound(x, x + m_nXCount, v);
    int i = int(at - x);
    if (i >= m_nXCount)
        return m_nXCount - 1;
    if (i > 0 && v - x[i - 1] < x[i] - v)
        --i;
    return i;
}

// Gives the curve's value between two samples: with X from 10 to 20 and data from 2 to 4, position
// 15 yields 3. Outside the samples the end value is held.
float CFFTGraph::Interpolate(CCurveBase& curve, float v) const
{
    const float* data = curve.GetData();
    if (m_nXCount <= 0 || !m_pXData || !data)
        return 0;
    const float* x = m_pXData.get();
    if (v <= x[0])
        return data[0];
    if (v >= x[m_nXCount - 1])
        return data[m_nXCount - 1];
    // The two end checks above leave a position strictly inside, so both i - 1 and i are valid
    // indices.
    const int i = int(std::upper_bound(x, x + m_nXCount, v) - x);
    const float x0 = x[i - 1], x1 = x[i];
    if (x1 == x0)
        return data[i];
    return data[i - 1] + (data[i] - data[i - 1]) * (v - x0) / (x1 - x0);
}

// Needs a nonempty X range and a plot with width, since the scale is a divisor. With 0 to 100
// across 500 pixels, 30 lands 150 pixels right of the margin.
int CFFTGraph::XToPixel(float x) const
{
    const float scale = (m_fXMax - m_fXMin) / float(PlotWidth());
    return int(std::trunc((x - m_fXMin) / scale)) + m_nLeftMargin;
}

int CFFTGraph::YToPixel(CCurveBase& curve, float v) const
{
    float top = 0, bottom = 0;
    curve.GetRange(top, bottom);
    const float scale = (top - bottom) / float(PlotHeight());
    // An empty value range or a plot without height has no usable scale, so everything goes to the
    // top edge.
    if (scale == 0 || !std::isfinite(scale))
        return m_nTopMargin;
    // Values far outside the range are limited before the conversion to int, which would be
    // undefined for a float too large to fit.
    const float y = std::clamp((top - v) / scale, -1e6f, 1e6f);
    return int(std::trunc(y)) + m_nTopMargin;
}

// Inverse of XToPixel apart from its truncation. A pixel in the margin isn't limited and gives a
// value outside the visible range.
float CFFTGraph::PixelToX(int px) const
{
    return float(px - m_nLeftMargin) * (m_fXMax - m_fXMin) / float(PlotWidth()) + m_fXMin;
}

void CFFTGraph::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    DrawAll(painter);
}

void CFFTGraph::DrawAll(QPainter& p)
{
    const int w = ClientW(), h = ClientH();
    p.fillRect(QRect(0, 0, width(), height()), ColorFromColorref(m_clrBack));
    // The scales use the top margin the previous paint left.
    ComputeMargins();
    // Picks the same first four axis curves as ComputeMargins, whose column widths have to match.
    // With three, the left columns start at 5 and 70 and the third curve goes to the right side.
    int axisCurves = 0;
    std::vector<CCurveBase*> scaled;
    for (CCurveBase* c : m_aCurves)
        if (c && c->IsShowAxis() && axisCurves < 4)
            scaled.push_back(c), ++axisCurves;
    const int leftCount = (axisCurves + 1) / 2;
    for (int k = 0; k < axisCurves; ++k) {
        if (k < leftCount)
            DrawYScale(p, *scaled[std::size_t(k)], true, 5 + 65 * k);
        else
            DrawYScale(p, *scaled[std::size_t(k)], false,
                       w - 65 * (axisCurves / 2) - 4 + 65 * (k - leftCount));
    }
    DrawXScale(p);

    // The top margin is rebuilt here: DrawTitle and DrawLegend each draw at the current value and
    // push it down. The title therefore comes first, and the frame has to wait for both.
    m_nTopMargin = 10;
    if (m_bShowTitle)
        DrawTitle(p);
    if (m_bShowLegend)
        DrawLegend(p);
    if (!m_bShowTitle && !m_bShowLegend)
        m_nTopMargin = 20;

    const int l = m_nLeftMargin, t = m_nTopMargin, r = w - m_nRightMargin, b = h - 40;
    p.setPen(ColorFromColorref(m_clrGrid));
    p.setBrush(Qt::NoBrush);
    // The frame lies one pixel outside the plot on each side, so the black fill below doesn't
    // cover it.
    p.drawRect(l - 1, t - 1, r - l + 2, b - t + 2);

    p.save();
    // Both edges belong to the plot, hence the + 1. The clip keeps curves, whose points may lie
    // far outside, off the scales and labels.
    p.setClipRect(QRect(l, t, std::max(0, r - l + 1), std::max(0, b - t + 1)));
    p.fillRect(QRect(l, t, r - l + 1, b - t + 1), Qt::black);
    QPen dotted(ColorFromColorref(m_clrGrid));
    dotted.setStyle(Qt::DotLine);
    p.setPen(dotted);
    const int pw = PlotWidth(), ph = PlotHeight();
    for (int i = 1; i <= 9; ++i) {
        const int x = i * pw / 10 + l;
        const int y = i * ph / 10 + t;
        p.drawLine(x, t, x, b);
        p.drawLine(l, y, r, y);
    }
    DrawCurves(p);
    if (m_bDragZoom && m_nMouseState == 5) {
        QPen zoom(QColor(0, 255, 0));
        zoom.setStyle(Qt::DotLine);
        p.setPen(zoom);
        const int x0 = std::min(m_ptDragStart.x(), m_ptMouse.x()),
                  x1 = std::max(m_ptDragStart.x(), m_ptMouse.x());
        p.drawRect(x0, m_ptDragStart.y(), x1 - x0, m_ptMouse.y() - m_ptDragStart.y());
    }
    p.restore();
    // Drawn after the clip is lifted, because a cursor at the plot's edge has a handle reaching 6
    // pixels into the margin.
    if (m_bShowCursors && m_nCursorStyle == 2) {
        DrawCursor(p, true);
        DrawCursor(p, false);
    }
    if (m_nXCount > 0 && InPlot(m_ptMouse) && !m_bButtonDown && m_bShowTip)
        DrawTip(p);
}

// Eleven labels go from top to bottom at the height of the grid lines and the two edges. For a
// range of 200 to -200, label 3 reads 200 - 3 * 400 / 10 = 80.
void CFFTGraph::DrawYScale(QPainter& p, CCurveBase& curve, bool left, int columnLeft)
{
    float top = 0, bottom = 0;
    curve.GetRange(top, bottom);
    const int ph = PlotHeight();
    for (int i = 0; i <= 10; ++i) {
        const int y = i * ph / 10 + m_nTopMargin;
        const QString label = FormatValue(top - float(i) * (top - bottom) / 10, curve.GetPrecision());
        if (left)
            Text(p, label, QRect(columnLeft, y - 8, 65 - 2, 16), Qt::AlignRight | Qt::AlignVCenter,
                 curve.GetColor(), 9);
        else
            Text(p, label, QRect(columnLeft + 2, y - 8, 63, 16), Qt::AlignLeft | Qt::AlignVCenter,
                 curve.GetColor(), 9);
    }
    const int w = ClientW(), h = ClientH();
    Text(p, m_strYUnit, QRect(0, h / 2, w - 9 * w / 10, h - h / 2), Qt::AlignCenter, m_clrText, 9);
}

void CFFTGraph::DrawXScale(QPainter& p)
{
    const int pw = PlotWidth(), h = ClientH();
    // Every second grid line gets a label, which leaves room for 100-pixel text boxes.
    for (int i = 0; i <= 10; i += 2) {
        const int x = i * pw / 10 + m_nLeftMargin;
        const double v = double(m_fXMin) + i * double(m_fXMax - m_fXMin) / 10;
        Text(p, QString::asprintf("%.03f", v), QRect(x - 50, h - 34, 100, 14),
             Qt::AlignHCenter | Qt::AlignTop, m_clrText, 9);
    }
    const int x5 = 5 * pw / 10 + m_nLeftMargin;
    Text(p, m_strXUnit, QRect(x5 - 50, h - 20, 100, 20), Qt::AlignHCenter | Qt::AlignTop, m_clrText, 9);
}

void CFFTGraph::DrawTitle(QPainter& p)
{
    const int l = m_nLeftMargin, t = m_nTopMargin, pw = PlotWidth();
    Text(p, m_strTitleLeft, QRect(l + 20, t, 200, 18), Qt::AlignLeft | Qt::AlignTop, m_clrText, 8);
    Text(p, m_strTitleCentre, QRect(l + pw / 2, t, ClientW() - m_nRightMargin - 20 - (l + pw / 2), 18),
         Qt::AlignLeft | Qt::AlignTop, m_clrText, 8);
    // Advances even when both texts are empty, just as ComputeTop counts the title by its switch
    // alone.
    m_nTopMargin += 18;
}

// Lists up to eight curves in rows of four: the sixth, k = 5, goes to row 1, cell 1. An empty list
// leaves the top margin unchanged, as ComputeTop expects.
void CFFTGraph::DrawLegend(QPainter& p)
{
    std::vector<CCurveBase*> listed;
    for (CCurveBase* c : m_aCurves)
        if (c && c->IsShowInLegend() == 1 && listed.size() < 8)
            listed.push_back(c);
    if (listed.empty())
        return;
    const int w = ClientW() - m_nRightMargin - m_nLeftMargin - 32;
    for (std::size_t k = 0; k < listed.size(); ++k) {
        const int row = int(k) / 4, cell = int(k) % 4;
        const int x = m_nLeftMargin + 10 + cell * (w / 4 + 4);
        const int y = m_nTopMargin + 18 * row;
        p.fillRect(QRect(x, y + 8, 30, 2), ColorFromColorref(listed[k]->GetColor()));
        Text(p, listed[k]->GetName(), QRect(x + 34, y, w / 4 - 34, 12), Qt::AlignLeft | Qt::AlignTop,
             m_clrText, 8);
    }
    m_nTopMargin += 18 * (listed.size() <= 4 ? 1 : 2);
}

// Draws the visible part of each shown curve, thinned when it is dense, and records where each
// drawn sample landed. It also adds the curve's name and the mark triangle.
void CFFTGraph::DrawCurves(QPainter& p)
{
    // An empty X range or a plot without width has no pixel scale: nothing to draw.
    if (m_aCurves.empty() || m_nXCount < 1 || !(m_fXMax > m_fXMin) || PlotWidth() <= 0 || PlotHeight() <= 0)
        return;
    const float* x = XData();
    // One more sample on either side lets the lines that cross the plot's edges be drawn; the clip
    // cuts them off.
    const int first = std::max(0, NearestIndex(m_fXMin) - 1);
    const int last = std::min(m_nXCount - 1, NearestIndex(m_fXMax) + 1);
    const int s = int(std::trunc((m_fXMax - m_fXMin) / m_fXInterval));
    // Limits the work to roughly a thousand points per curve or a small multiple: a view 5000
    // intervals wide draws every fifth sample, one of 1500 still draws each.
    const int step = s > 1000 ? s / 1000 : 1;
    for (CCurveBase* curve : m_aCurves) {
        if (!curve || curve->GetDataCount() <= 0 || !curve->IsShow())
            continue;
        const float* data = curve->GetData();
        CurvePoint* cache = curve->GetPoints();
        if (!data || !cache)
            continue;
        // Thinning may skip samples that an earlier paint drew, so their old positions must be
        // invalidated first or HitTest would find them.
        curve->ResetPoints(first, last);
        QPen pen(ColorFromColorref(curve->GetColor()));
        pen.setWidth(curve->GetLineWidth());
        p.setPen(pen);
        // Rounds up to a multiple of the step, for example 7 to 10 with step 5. While panning at
        // the same step the same samples are picked, so the curve keeps its shape.
        const int begin = (first + step - 1) / step * step;
        QPoint previous, firstPoint, second;
        bool started = false, hasSecond = false;
        for (int i = begin; i <= last; i += step) {
            const QPoint q(XToPixel(x[i]), YToPixel(*curve, data[i]));
            if (started) {
                if (curve->GetLineType() == 0) {
                    p.drawLine(previous, q);
                } else if (curve->GetLineType() == 1) {
                    // Holds the old level until the new sample's column, then jumps.
                    p.drawLine(previous, QPoint(q.x(), previous.y()));
                    p.drawLine(QPoint(q.x(), previous.y()), q);
                } else {
                    // Jumps at the old sample's column, then runs level to the new one.
                    p.drawLine(previous, QPoint(previous.x(), q.y()));
                    p.drawLine(QPoint(previous.x(), q.y()), q);
                }
            }
            if (m_bShowPoints) {
                const int r = curve->GetLineWidth() + 1;
                p.setBrush(ColorFromColorref(curve->GetColor()));
                p.drawEllipse(q, r, r);
                p.setBrush(Qt::NoBrush);
            }
            // Filled so that a click finds the curve (HitTest).
            cache[i] = CurvePoint{q.x(), q.y(), TRUE};
            if (started && !hasSecond) {
                second = q;
                hasSecond = true;
            }
            if (!started)
                firstPoint = q;
            previous = q;
            started = true;
        }
        // The name is left out when the visible part starts at one of the last two samples.
        if (m_bShowNames && started && !(begin > 0 && begin >= m_nXCount - 2)) {
            QPoint at = firstPoint;
            // For a first segment from (40, 100) to (60, 120) and a left margin of 50, the name is
            // placed at height 110.
            if (curve->GetLineType() == 0) {
                // Left of the plot: where the first segment crosses its left edge.
                if (at.x() < m_nLeftMargin && hasSecond && second.x() != at.x())
                    at = QPoint(m_nLeftMargin, at.y() + (second.y() - at.y()) * (m_nLeftMargin - at.x()) /
                                                            (second.x() - at.x()));
            } else {
                // Step curves: marks at the levels of the values 1 and 0, the name at level 1.
                const int y1 = YToPixel(*curve, 1) - 2, y0 = YToPixel(*curve, 0) + 2;
                p.drawLine(m_nLeftMargin - 1, y1, m_nLeftMargin + 7, y1);
                p.drawLine(m_nLeftMargin - 1, y0, m_nLeftMargin + 7, y0);
                at = QPoint(m_nLeftMargin - 1, y1);
            }
            Text(p, curve->GetName(), QRect(at.x() + 5, at.y() - 12, 200, 12), Qt::AlignLeft | Qt::AlignTop,
                 curve->GetColor(), 9);
        }
        // Index 0 means no mark. The triangle points down, its tip 2 pixels above the sample.
        if (m_nMarkIndex > 0 && m_nMarkIndex >= first && m_nMarkIndex <= last) {
            const int mx = XToPixel(x[m_nMarkIndex]), my = YToPixel(*curve, data[m_nMarkIndex]);
            const QPoint tri[3] = {{mx, my - 2}, {mx + 6, my - 12}, {mx - 6, my - 12}};
            p.setBrush(ColorFromColorref(curve->GetColor()));
            p.drawPolygon(tri, 3);
            p.setBrush(Qt::NoBrush);
        }
    }
}

// Cursor A is stored as a distance from the plot's left edge and B as one from its right edge, so
// each keeps its distance to its own side when the widget is resized.
void CFFTGraph::DrawCursor(QPainter& p, bool a)
{
    const int x = a ? m_nLeftMargin + m_nCursorA : ClientW() - m_nRightMargin - m_nCursorB;
    // COLORREF order is blue, green, red from the high byte down: A is cyan, B green.
    const COLORREF color = a ? 0xFFFF00 : 0x00F000;
    const int t = m_nTopMargin;
    p.setPen(ColorFromColorref(color));
    p.setBrush(Qt::NoBrush);
    p.drawRect(x - 6, t, 12, 18);
    Text(p, a ? QStringLiteral("A") : QStringLiteral("B"), QRect(x - 6, t, 12, 18), Qt::AlignCenter, color,
         10);
    QPen line(ColorFromColorref(color));
    line.setStyle(Qt::DashDotDotLine);
    line.setWidth(2);
    p.setPen(line);
    p.drawLine(x, t + 18, x, ClientH() - 40);
}

// Shows the X position and one value line per curve that wants it, next to the mouse. In snap mode
// it reads the nearest sample; otherwise it interpolates at the mouse column.
void CFFTGraph::DrawTip(QPainter& p)
{
    std::vector<CCurveBase*> shown;
    // Counts the value lines, which set the box height, while the list above also holds visible
    // curves that only get a marker. If no curve shows its value, neither tip nor markers appear.
    int n = 0;
    for (CCurveBase* c : m_aCurves) {
        if (c && c->IsShow()) {
            shown.push_back(c);
            if (c->IsShowValue())
                ++n;
        }
    }
    if (n == 0 || PlotWidth() <= 0)
        return;
    const float* x = XData();
    const float xv = PixelToX(m_ptMouse.x());
    const int i = NearestIndex(xv);
    // At the first or last sample the marker sticks to that sample even without snapping, so it
    // doesn't run past the end of the data.
    const int column = (m_bSnapTip || i == 0 || i == m_nXCount - 1) ? XToPixel(x[i]) : m_ptMouse.x();
    // One line for X and one per value: two curves give 18 * 2 + 28 = 64 pixels.
    const int height = 18 * n + 28, widthBox = m_bWideTip ? 195 : 175;
    int left = column + 10;
    // A box that would cross the right edge moves to the left of the column; likewise, one that
    // would cross the top goes below the mouse.
    if (left + widthBox > ClientW() - m_nRightMargin)
        left = column - widthBox - 10;
    int top = m_ptMouse.y() - height - 8;
    if (top < m_nTopMargin)
        top = m_ptMouse.y() + 8;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(100, 120, 130));
    p.drawRoundedRect(QRect(left, top, widthBox, height), 4, 4);
    p.setBrush(Qt::NoBrush);
    Text(p, QString::asprintf(" X:%0.3f", double(m_bSnapTip ? x[i] : xv)), QRect(left, top + 5, widthBox, 18),
         Qt::AlignLeft | Qt::AlignTop, m_clrText, 10);
    int line = 0;
    for (CCurveBase* c : shown) {
        const float* data = c->GetData();
        if (m_bSnapTip) {
            const int cy = YToPixel(*c, data[i]);
            p.setPen(ColorFromColorref(c->GetColor()));
            p.drawLine(column - 5, cy, column + 5, cy);
            p.drawLine(column, cy - 5, column, cy + 5);
        } else {
            QPen pen(QColor(220, 220, 0));
            pen.setWidth(2);
            p.setPen(pen);
            p.drawLine(column, m_nTopMargin, column, ClientH() - 40);
        }
        if (c->IsShowValue()) {
            ++line;
            const float v = m_bSnapTip ? data[i] : Interpolate(*c, xv);
            Text(p, QStringLiteral(" %1:").arg(c->GetAlias()) + FormatValue(v, c->GetPrecision()),
                 QRect(left, top + 5 + 18 * line, widthBox, 18), Qt::AlignLeft | Qt::AlignTop, c->GetColor(),
                 10);
        }
    }
}

// The message carries no values, so the owner has to read the new ranges from the curves.
void CFFTGraph::Notify()
{
    if (m_hOwner)
        platform::PostMessage(m_hOwner, WM_FFTGRAPH_CHANGED, 0, 0);
}

// Chooses what the drag will act on: 1 is cursor A, 2 is cursor B, 3 the lower and 4 the upper
// level cursor, 5 the plot itself and 0 nothing. Where handles overlap, the lower number wins.
void CFFTGraph::OnLButtonDown(const QPoint& pt)
{
    // Ctrl is tracked by key events, which arrive only while the graph has the focus.
    setFocus();
    const QRect client(0, 0, ClientW(), ClientH());
    // With drag zoom a press may start in the margins, because ZoomToRect pulls the corner back
    // into the plot.
    if (m_bDragZoom ? !client.contains(pt) : !InPlot(pt)) {
        m_nMouseState = 0;
        return;
    }
    const int l = m_nLeftMargin, t = m_nTopMargin, r = ClientW() - m_nRightMargin, b = ClientH() - 40;
    const int xa = l + m_nCursorA, xb = r - m_nCursorB;
    const int lower = b - m_nCursorBottom, upper = t + m_nCursorTop;
    auto in = [&](int x0, int x1, int y0, int y1) {
        return pt.x() >= x0 && pt.x() <= x1 && pt.y() >= y0 && pt.y() <= y1;
    };
    if (in(xa - 6, xa + 6, t, t + 18))
        m_nMouseState = 1;
    else if (in(xb - 6, xb + 6, t, t + 18))
        m_nMouseState = 2;
    else if (in(r - 12, r, lower - 9, lower + 9))
        m_nMouseState = 3;
    else if (in(r - 12, r, upper - 9, upper + 9))
        m_nMouseState = 4;
    else
        m_nMouseState = 5;
    // The gap is taken once, at the press, and OnMouseMove keeps the linked pair at that distance.
    if (m_bLinkCursors && (m_nMouseState == 1 || m_nMouseState == 2))
        m_nCursorGapX = xb - xa;
    if (m_bLinkCursors && (m_nMouseState == 3 || m_nMouseState == 4))
        m_nCursorGapY = lower - upper;
    // Without data a press on the plot starts no drag, though the cursors can still be moved.
    if (!(m_nMouseState == 5 && m_nXCount <= 0)) {
        m_bButtonDown = TRUE;
        m_ptDragStart = pt;
        const int from = NearestIndex(m_fXMin), to = NearestIndex(m_fXMax);
        const POINT p{pt.x(), pt.y()};
        for (std::size_t k = 0; k < m_aCurves.size(); ++k) {
            // Tested against the positions of the last paint; the first curve hit is selected,
            // even if a later one is drawn over it. With Ctrl held its flag also flips, any
            // nonzero value becoming 0.
            if (m_aCurves[k] && m_aCurves[k]->HitTest(from, to, &p)) {
                m_nSelCurve = int(k);
                if (m_bCtrlDown)
                    m_aCurves[k]->SetFlag(!m_aCurves[k]->GetFlag());
                break;
            }
        }
    }
    update();
}

void CFFTGraph::OnMouseMove(const QPoint& pt)
{
    m_ptMouse = pt;
    if (!m_bButtonDown) {
        if (m_bShowTip && m_nXCount > 0)
            update();
        return;
    }
    const QRect inner(10, 10, ClientW() - 20, ClientH() - 20);
    // Leaving the area ends the drag for good: coming back with the button still down doesn't
    // resume it, and a zoom rectangle is dropped.
    if (m_bDragZoom ? !inner.contains(pt) : !InPlot(pt)) {
        m_nMouseState = 0;
        m_bButtonDown = FALSE;
        m_nSelCurve = -1;
        update();
        return;
    }
    const int l = m_nLeftMargin, t = m_nTopMargin, r = ClientW() - m_nRightMargin, b = ClientH() - 40;
    const int pw = PlotWidth(), ph = PlotHeight();
    auto within = [](int v, int max) { return v >= 0 && v <= max; };
    switch (m_nMouseState) {
    case 5:
        // Pans by the distance since the last move, so the start point has to follow the mouse or
        // the same distance would be added again.
        if (m_nMoveType != 0 && m_nXCount > 0) {
            Pan(m_ptDragStart, pt);
            m_ptDragStart = pt;
        }
        // Only a rectangle pulled down and to the right can zoom, so only that needs repainting.
        if (m_bDragZoom && pt.x() > m_ptDragStart.x() && pt.y() > m_ptDragStart.y())
            update();
        return;
    case 1: {
        const int a = pt.x() - l;
        const int bNew = r - (pt.x() + m_nCursorGapX);
        // A linked pair moves together or not at all. In a plot 500 wide with a gap of 100,
        // dragging A to 420 would put B at -20 from the right edge, so both stay.
        if (!within(a, pw) || (m_bLinkCursors && !within(bNew, pw)))
            return;
        m_nCursorA = a;
        if (m_bLinkCursors)
            m_nCursorB = bNew;
        break;
    }
    case 2: {
        const int bNew = r - pt.x();
        const int a = pt.x() - m_nCursorGapX - l;
        if (!within(bNew, pw) || (m_bLinkCursors && !within(a, pw)))
            return;
        m_nCursorB = bNew;
        if (m_bLinkCursors)
            m_nCursorA = a;
        break;
    }
    case 3: {
        // The lower cursor is measured up from the bottom edge and the upper one down from the top
        // edge.
        const int lo = b - pt.y();
        const int up = pt.y() - m_nCursorGapY - t;
        if (!within(lo, ph) || (m_bLinkCursors && !within(up, ph)))
            return;
        m_nCursorBottom = lo;
        if (m_bLinkCursors)
            m_nCursorTop = up;
        break;
    }
    case 4: {
        const int up = pt.y() - t;
        const int lo = b - (pt.y() + m_nCursorGapY);
        if (!within(up, ph) || (m_bLinkCursors && !within(lo, ph)))
            return;
        m_nCursorTop = up;
        if (m_bLinkCursors)
            m_nCursorBottom = lo;
        break;
    }
    default:
        return;
    }
    update();
}

void CFFTGraph::OnLButtonUp(const QPoint& pt)
{
    // Counterpart of the press that started no drag for lack of data; there is nothing to finish.
    if (m_nMouseState == 5 && m_nXCount <= 0)
        return;
    // Has to run before the state is cleared, and with the X range still as it was during the
    // drag.
    if (m_bDragZoom && m_nMouseState == 5)
        ZoomToRect(m_ptDragStart, pt);
    m_nMouseState = 0;
    m_bButtonDown = FALSE;
    m_nSelCurve = -1;
    update();
}

// Undoes zooming: X returns to the saved range and each curve to its default range.
void CFFTGraph::OnRButtonDown(const QPoint& pt)
{
    if (!InPlot(pt))
        return;
    m_fXMax = m_fSavedXMax;
    m_fXMin = m_fSavedXMin;
    m_bZoomed = FALSE;
    for (CCurveBase* c : m_aCurves)
        if (c)
            c->RestoreRange();
    update();
}

// Shifts the visible ranges by the mouse distance. Move type 1 pans X, 2 pans the curves' value
// ranges and 3 does both.
void CFFTGraph::Pan(const QPoint& start, const QPoint& pt)
{
    const int pw = PlotWidth(), ph = PlotHeight();
    if (pw <= 0 || ph <= 0)
        return;
    if (m_nMoveType == 1 || m_nMoveType == 3) {
        // The range moves against the mouse so that the picture follows it: 50 pixels to the right
        // in a plot 500 wide showing 100 units lowers both ends by 10.
        const float d = float(start.x() - pt.x()) * (m_fXMax - m_fXMin) / float(pw);
        m_fXMin += d;
        m_fXMax += d;
        // Panning an unzoomed view moves the saved range too, so a right click returns to where
        // the user panned. While zoomed, the saved range must stay as the way back.
        if (!m_bZoomed) {
            m_fSavedXMin = m_fXMin;
            m_fSavedXMax = m_fXMax;
        }
    }
    if (m_nMoveType == 2 || m_nMoveType == 3) {
        const int count = int(m_aCurves.size());
        // The last m_nFixedCurves entries of the list keep their ranges, here and in ZoomToRect,
        // so list order matters.
        const int movable = count - m_nFixedCurves;
        if (m_nSelCurve >= movable)
            return; // a fixed curve selected: nothing pans
        for (int k = 0; k < movable; ++k) {
            // With a curve selected only that one moves; with none, all movable curves do.
            if (m_nSelCurve >= 0 && k != m_nSelCurve)
                continue;
            CCurveBase* c = m_aCurves[std::size_t(k)];
            if (!c)
                continue;
            float top = 0, bottom = 0;
            c->GetRange(top, bottom);
            // Moving down raises both limits, which carries the curve down: 20 pixels in a plot
            // 400 high with a span of 400 add 20.
            const float d = float(pt.y() - start.y()) * (top - bottom) / float(ph);
            // Stops a curve at a million either way without holding back the others.
            if (top + d > 1000000 || bottom + d < -1000000)
                continue;
            c->SetRange(top + d, bottom + d);
        }
        Notify();
    }
    update();
}

// Expects p1 as the upper left corner and p2 as the lower right one. Both are limited to the plot,
// so the drag may begin or end outside, but not both.
void CFFTGraph::ZoomToRect(QPoint p1, QPoint p2)
{
    if (!InPlot(p1) && !InPlot(p2))
        return;
    const int l = m_nLeftMargin, t = m_nTopMargin, r = ClientW() - m_nRightMargin, b = ClientH() - 40;
    p1 = QPoint(std::max(p1.x(), l), std::max(p1.y(), t));
    p2 = QPoint(std::min(p2.x(), r), std::min(p2.y(), b));
    // Also rejects rectangles drawn up or to the left, whose differences are negative, and small
    // slips of the mouse during a click.
    if (p2.x() - p1.x() < 20 || p2.y() - p1.y() < 20)
        return;
    float x0 = PixelToX(p1.x()), x1 = PixelToX(p2.x());
    // Keeps at least five sample intervals in view, so repeated zooming can't shrink the X range
    // to nothing.
    if (x1 - x0 < 5 * m_fXInterval)
        x1 = x0 + 5 * m_fXInterval;
    m_fXMin = x0;
    m_fXMax = x1;
    m_bZoomed = TRUE;
    const int ph = PlotHeight();
    const int movable = int(m_aCurves.size()) - m_nFixedCurves;
    for (int k = 0; k < movable; ++k) {
        CCurveBase* c = m_aCurves[std::size_t(k)];
        if (!c)
            continue;
        float top = 0, bottom = 0;
        c->GetRange(top, bottom);
        // Both limits come from the old range, before SetRange replaces it. With 200 to -200 over
        // 400 pixels, a rectangle from 100 to 300 pixels below the top gives 100 to -100.
        const float newTop = top - float(p1.y() - t) * (top - bottom) / float(ph);
        float newBottom = top - float(p2.y() - t) * (top - bottom) / float(ph);
        // Keeps a minimum span for the same reason as on the X axis, since YToPixel divides by it.
        if (newTop - newBottom < 0.099975f)
            newBottom = newTop - 0.099975f;
        c->SetRange(newTop, newBottom);
    }
    Notify();
    update();
}

void CFFTGraph::mousePressEvent(QMouseEvent* event)
{
    const QPoint pt = event->position().toPoint();
    if (event->button() == Qt::LeftButton)
        OnLButtonDown(pt);
    else if (event->button() == Qt::RightButton)
        OnRButtonDown(pt);
}

void CFFTGraph::mouseMoveEvent(QMouseEvent* event)
{
    OnMouseMove(event->position().toPoint());
}

void CFFTGraph::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        OnLButtonUp(event->position().toPoint());
}

void CFFTGraph::keyPressEvent(QKeyEvent* event)
{
    // Return and Escape never reach a dialog behind the graph; Ctrl toggles curve flags on click.
    if (event->key() == Qt::Key_Control) {
        m_bCtrlDown = TRUE;
        event->accept();
        return;
    }
    if (!platform::SwallowDialogKey(event))
        QWidget::keyPressEvent(event);
}

void CFFTGraph::keyReleaseEvent(QKeyEvent* event)
{
    // Other keys go on to QWidget; only the release of Ctrl matters here, as it ends flag
    // toggling.
    if (event->key() != Qt::Key_Control) {
        QWidget::keyReleaseEvent(event);
        return;
    }
    m_bCtrlDown = FALSE;
    event->accept();
}

} // namespace scope
