// The trace window's paint: every paint composes the background and plot surfaces from the model,
// puts the plot area over the background and keeps the result as the snapshot.
#include "trace/GraphWnd.h"

#include "trace/CursorDlg.h"

#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>
#include <QPolygon>

#include <cmath>

namespace wavrel {

namespace {

// Cap for CollectScaleCurves. With six scales, three columns stand on each side and both side
// margins become 3 * 65 + 10 = 205 pixels.
constexpr int kMaxScales = 6;
constexpr int kScaleWidth = 65;
constexpr int kLegendMax = 8;
constexpr int kRowHeight = 18;

// DrawText without single-line: vertically centred and bottom-aligned text stays at the top.
constexpr int kTopLeft = Qt::AlignLeft | Qt::AlignTop;
// DrawScales uses this for the left-hand columns, so that their numbers end next to the plot
// whatever their length.
constexpr int kTopRight = Qt::AlignRight | Qt::AlignTop;
constexpr int kTopCentre = Qt::AlignHCenter | Qt::AlignTop;

// Takes right and bottom as exclusive edges, while QRect's two-point constructor counts its second
// corner as inside, hence the - 1. Box(0, 0, 10, 10) is 10 by 10 pixels and ends at pixel 9.
QRect Box(int left, int top, int right, int bottom)
{
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

// Widths below 1 are raised to 1, so a curve with line width 0 still gets a one-pixel pen. Wider
// pens get round caps and joins, which keep sharp peaks in a thick polyline from growing long
// mitred spikes.
QPen SolidPen(COLORREF colour, int width)
{
    QPen pen(ColorFromColorref(colour), std::max(width, 1), Qt::SolidLine);
    if (width > 1) {
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
    }
    return pen;
}

} // namespace

// Values from a million upwards, of either sign, switch to exponent form to stay within a 65-pixel
// column: 1500000 becomes 1.50e+06, while 1234.5 becomes 1234.500.
QString CGraphWnd::ScaleLabel(float value)
{
    if (std::fabs(value) >= 1000000.0f)
        return QString::asprintf("%.2e", double(value));
    return QString::asprintf("%.03f", double(value));
}

// Picks the curves that get a scale column, in model order. Null entries and curves without an
// axis do not use up a place; once six are found, further ones get no scale though they may still
// be drawn.
int CGraphWnd::CollectScaleCurves(std::vector<ICurveBase*>& curves) const
{
    curves.clear();
    for (int i = 0; i < m_model.GetCurveCount(); ++i) {
        ICurveBase* c = m_model.GetCurve(i);
        if (!c || !c->IsShowAxis())
            continue;
        if (int(curves.size()) == kMaxScales)
            break;
        curves.push_back(c);
    }
    return int(curves.size());
}

// Reserves room for n scale columns, the odd one going left: n = 3 gives 2 * 65 + 10 = 140 on the
// left and 65 + 10 = 75 on the right. The result goes into the model, where the other drawing
// methods read it, so this has to run before them.
void CGraphWnd::SetSideMargins(int n)
{
    if (n == 0) {
        m_model.m_nLeftMargin = 50;
        m_model.m_nRightMargin = 50;
    } else if (n == 1) {
        m_model.m_nLeftMargin = 75;
        m_model.m_nRightMargin = 50;
    } else {
        m_model.m_nLeftMargin = (n / 2 + n % 2) * kScaleWidth + 10;
        m_model.m_nRightMargin = (n / 2) * kScaleWidth + 10;
    }
}

void CGraphWnd::DrawScales(QPainter& p, const std::vector<ICurveBase*>& curves)
{
    const RECT& rc = m_model.ClientRect();
    const int n = int(curves.size());
    // The same split as in SetSideMargins. If one changes without the other, the columns run into
    // the plot or out of the window.
    const int leftCount = n / 2 + n % 2;
    const int top = m_model.m_nTopMargin;
    const double h = rc.bottom - top - kBottomMargin;
    // Three scales in a client area ending at 800 give 800 - 65 - 4 = 731. The right margin is
    // then 75, so the plot ends at 725 and the column starts six pixels beyond it.
    const int rightStart = rc.right - (n / 2) * kScaleWidth - 4;
    p.setFont(m_font9);
    for (int k = 0; k < n; ++k) {
        ICurveBase* c = curves[size_t(k)];
        const bool left = k < leftCount;
        // Right-hand columns count from zero again, hence k - leftCount. The first scale stands
        // outermost on the left, and later ones move towards the plot.
        const int x0 = left ? 5 + kScaleWidth * k : rightStart + kScaleWidth * (k - leftCount);
        const int x1 = left ? 70 + kScaleWidth * k : x0 + kScaleWidth;
        const CurveRange r = c->GetRange();
        p.setPen(ColorFromColorref(c->GetColor()));
        for (int i = 0; i <= 10; ++i) {
            const int y = TruncToPixel(h / 10.0 * i) + top;
            // Runs from the top value down as y grows: a range of 10 to -10 gives 10 at i = 0, 0
            // at i = 5 and -10 at i = 10. The rows use the same tenths as the horizontal grid
            // lines.
            const float value = r.top - float(i) * (r.top - r.bottom) / 10.0f;
            const QString text = ScaleLabel(value);
            if (left)
                p.drawText(Box(x0, y - 8, x1 - 2, y + 8), kTopRight, text);
            else
                p.drawText(Box(x0 + 2, y - 8, x1, y + 8), kTopLeft, text);
        }
    }
}

// Labels every second tenth of the time span, six in all, each centred in a 100-pixel box under
// its tick. For a view from 0 to 2, i = 4 gives 0.800. Needs the side margins to be set already.
void CGraphWnd::DrawTimeLabels(QPainter& p)
{
    const RECT& rc = m_model.ClientRect();
    const int L = m_model.m_nLeftMargin;
    const double w = rc.right - m_model.m_nRightMargin - L;
    auto tick = [&](int i) { return TruncToPixel(w / 10.0 * i) + L; };
    p.setFont(m_font9);
    p.setPen(ColorFromColorref(m_model.m_crText));
    const float start = m_model.XStart(), end = m_model.XEnd();
    for (int i = 0; i <= 10; i += 2) {
        const float t = start + float(i) * (end - start) / 10.0f;
        const int x = tick(i);
        p.drawText(Box(x - 50, rc.bottom - 34, x + 50, rc.bottom - 20), kTopCentre,
                   QString::asprintf("%.03f", double(t)));
    }
    // The unit goes under the middle of the axis, in a row of its own below the numbers.
    const int x5 = tick(5);
    p.drawText(Box(x5 - 50, rc.bottom - 20, x5 + 50, rc.bottom), kTopCentre, m_model.m_strXUnit);
}

// Writes one text row at y0: the trigger source from 20 pixels inside the left plot edge, the
// fault code from the middle of the plot. Compose adds the row height itself, as nothing is
// returned.
void CGraphWnd::DrawTrigInfo(QPainter& p, int y0)
{
    const RECT& rc = m_model.ClientRect();
    const int L = m_model.m_nLeftMargin;
    const int right = rc.right - m_model.m_nRightMargin - rc.left;
    p.setFont(m_font9);
    p.setPen(ColorFromColorref(m_model.m_crText));
    p.drawText(Box(L + 20, y0, L + 220, y0 + kRowHeight), kTopLeft, m_model.m_strTrigSource);
    p.drawText(Box(L + (right - L) / 2, y0, right - 20, y0 + kRowHeight), kTopLeft, m_model.m_strFaultCode);
}

// Lists up to eight curves, four to a row, and returns the height it used: 0 with nothing to list,
// 18 for up to four names, 36 for more. Compose adds that to the top margin, so the plot moves
// down to make room.
int CGraphWnd::DrawLegend(QPainter& p, int y0)
{
    std::vector<ICurveBase*> listed;
    for (int i = 0; i < m_model.GetCurveCount() && int(listed.size()) < kLegendMax; ++i) {
        ICurveBase* c = m_model.GetCurve(i);
        if (c && c->IsShowInLegend() == 1)
            listed.push_back(c);
    }
    if (listed.empty())
        return 0;
    const RECT& rc = m_model.ClientRect();
    const int L = m_model.m_nLeftMargin;
    // Four cells with a gap of 4 share the plot width less 32 pixels: a width of 652 gives cells
    // of 155. The fifth entry, i = 4, starts the second row at the first cell.
    const int w = (rc.right - m_model.m_nRightMargin - L - 32) / 4;
    p.setFont(m_font9);
    for (size_t i = 0; i < listed.size(); ++i) {
        const int row = int(i) / 4, k = int(i) % 4;
        const int left = L + 10 + k * (w + 4);
        const int top = y0 + row * kRowHeight;
        p.fillRect(QRect(left, top + 8, 30, 2), ColorFromColorref(listed[i]->GetColor()));
        p.setPen(Qt::white);
        p.drawText(Box(left + 34, top, left + w, top + 15), kTopLeft, listed[i]->GetName());
    }
    return (listed.size() > 4 ? 2 : 1) * kRowHeight;
}

// Draws the border one pixel outside the area that RenderSnapshot copies from the plot surface, as
// the copy would otherwise cover it. With a client area of 800 by 600, side margins of 50 and a
// top margin of 20, the copy fills x 50 to 750 and y 20 to 560, and the frame runs at 49, 751, 19
// and 561.
void CGraphWnd::DrawFrame(QPainter& p)
{
    const RECT& rc = m_model.ClientRect();
    const int L = m_model.m_nLeftMargin, T = m_model.m_nTopMargin;
    const int R = rc.right + 1 - m_model.m_nRightMargin - rc.left;
    const int B = rc.bottom - rc.top - 39;
    p.setPen(SolidPen(m_model.m_crGrid, 1));
    const QPoint corners[5] = {{L - 1, T - 1}, {R, T - 1}, {R, B}, {L - 1, B}, {L - 1, T - 1}};
    p.drawPolyline(corners, 5);
}

void CGraphWnd::DrawGrid(QPainter& p)
{
    const RECT& rc = m_model.ClientRect();
    const int L = m_model.m_nLeftMargin, T = m_model.m_nTopMargin;
    const double W = m_model.PlotWidth(), H = m_model.PlotHeight();
    QPen pen(ColorFromColorref(m_model.m_crGrid), 1, Qt::DotLine);
    p.setPen(pen);
    // Only the nine inner lines are drawn; tenths 0 and 10 are the plot's edges, which the frame
    // already marks.
    for (int i = 1; i <= 9; ++i) {
        const int x = TruncToPixel(i * W / 10.0 + L);
        p.drawLine(x, rc.top + T, x, rc.bottom - kBottomMargin);
    }
    for (int j = 1; j <= 9; ++j) {
        const int y = TruncToPixel(j * H / 10.0 + T);
        p.drawLine(rc.left + L, y, rc.right - m_model.m_nRightMargin, y);
    }
}

// Puts the name just above and to the right of the given point: the text starts 5 pixels to the
// right and its box ends at y, so it stays clear of a line running at that height.
void CGraphWnd::DrawNameLabel(QPainter& p, ICurveBase* curve, int x, int y)
{
    p.setFont(m_font9);
    p.setPen(ColorFromColorref(curve->GetColor()));
    p.drawText(Box(x + 5, y - 12, x + 205, y), kTopLeft, curve->GetName());
}

// Draws each visible curve with its points, name and trigger marker. The sample window and the
// step are worked out once and shared by all curves, so they all show the same sample indexes.
void CGraphWnd::DrawCurves(QPainter& p)
{
    const int n = m_model.GetCurDataLen();
    if (m_model.GetCurveCount() == 0 || n == 0)
        return;
    const float start = m_model.XStart(), end = m_model.XEnd();
    // The window is widened by one sample on each side, within the data, so that the lines run on
    // to the plot's edges instead of stopping at the outermost visible sample.
    int first = m_model.NearestSample(start);
    if (first > 0)
        --first;
    int last = m_model.NearestSample(end);
    if (last < n - 1)
        ++last;
    const float interval = m_model.GetSampInterVal();
    // Thins out long views to roughly a thousand points or a few more: 5400 samples in view give a
    // step of 5, while anything below 2000 keeps a step of 1. A zero interval skips the division
    // and also ends with a step of 1.
    int s = interval == 0.0f ? 0 : TruncToPixel((end - start) / interval);
    s = s > 1000 ? s / 1000 : 1;
    if (m_model.m_bShowAll)
        s = 1;
    int startIndex = first;
    // Starts on a multiple of the step, e.g. 1205 for first = 1203 and a step of 5. The chosen
    // samples then depend on the step alone, so panning does not make a thinned curve change
    // shape.
    while (startIndex % s != 0)
        ++startIndex;
    const int L = m_model.m_nLeftMargin;

    QPolygon line;
    for (int ci = 0; ci < m_model.GetCurveCount(); ++ci) {
        ICurveBase* c = m_model.GetCurve(ci);
        if (!c || !c->GetData() || !c->GetPoints() || !c->IsShow())
            continue;
        c->ResetPoints(first, last);
        CurvePoint* cache = c->GetPoints();
        const int type = c->GetLineType();
        const int width = c->GetLineWidth();
        const QColor colour = ColorFromColorref(c->GetColor());
        p.setPen(SolidPen(c->GetColor(), width));
        p.setBrush(Qt::NoBrush);

        line.clear();
        // Aligning may push startIndex past the window, and the cap keeps this lookup below
        // kMaxSamples. If it passes last, the loop below does not run and haveFirst stays false,
        // which suppresses the name label.
        POINT prev = m_model.PointOf(c, std::min(startIndex, kMaxSamples - 1));
        line.append(QPoint(prev.x, prev.y));
        POINT firstDrawn = prev;
        bool haveFirst = false;
        for (int i = startIndex; i <= last; i += s) {
            const POINT pt = m_model.PointOf(c, i);
            // The line types differ in the corner they pass through. From (10, 50) to (20, 30),
            // type 0 goes straight, type 1 holds the old level and turns at (20, 50), and the
            // others jump first and turn at (10, 30).
            if (type == 0) {
                line.append(QPoint(pt.x, pt.y));
            } else if (type == 1) {
                line.append(QPoint(pt.x, prev.y));
                line.append(QPoint(pt.x, pt.y));
            } else {
                line.append(QPoint(prev.x, pt.y));
                line.append(QPoint(pt.x, pt.y));
            }
            // The cache is indexed by sample and is filled here only at every s-th index. The
            // point loop below has to keep the same start and step, or it would read entries that
            // this pass did not write.
            cache[i] = CurvePoint{int(pt.x), int(pt.y), 1};
            if (!haveFirst) {
                firstDrawn = pt;
                haveFirst = true;
            }
            prev = pt;
        }
        p.drawPolyline(line);

        if (m_model.m_bShowPoint) {
            const int radius = width + 1;
            p.setBrush(colour);
            for (int i = startIndex; i <= last; i += s)
                p.drawEllipse(QPoint(cache[i].x, cache[i].y), radius, radius);
            p.setBrush(Qt::NoBrush);
        }

        // Places the name where a type 0 curve enters the view. If the view starts at sample 0,
        // the label goes to the first point but never left of the plot edge; a view starting at
        // the last two samples gets none.
        if (m_model.m_bShowMark && type == 0 && haveFirst) {
            if (first == 0) {
                DrawNameLabel(p, c, std::max(int(firstDrawn.x), L), firstDrawn.y);
            } else if (first < n - 2) {
                if (firstDrawn.x > L) {
                    DrawNameLabel(p, c, firstDrawn.x, firstDrawn.y);
                } else if (first + s < n) {
                    // Where the first segment crosses the left edge.
                    const POINT next = m_model.PointOf(c, first + s);
                    // Two points with the same x would divide by zero, so the first point's y
                    // stands in. Otherwise the height at the edge is interpolated: (40, 100) and
                    // (60, 120) with L = 50 give 100 + 20 * 10 / 20 = 110.
                    int y = firstDrawn.y;
                    if (next.x != firstDrawn.x)
                        y = TruncToPixel(firstDrawn.y + double(next.y - firstDrawn.y) * (L - firstDrawn.x) /
                                                            double(next.x - firstDrawn.x));
                    DrawNameLabel(p, c, L, y);
                }
            }
        }

        // Stepped curves get short ticks at the left edge for the levels 1 and 0, set two pixels
        // outside them so that the curve does not cover them. The name sits at the upper tick,
        // wherever the signal starts.
        if (type == 1 || type == 2) {
            const int y1 = m_model.YOfValue(c, 1.0f), y0 = m_model.YOfValue(c, 0.0f);
            p.setPen(SolidPen(c->GetColor(), 1));
            p.drawLine(L - 1, y1 - 2, L + 7, y1 - 2);
            p.drawLine(L - 1, y0 + 2, L + 7, y0 + 2);
            if (m_model.m_bShowMark)
                DrawNameLabel(p, c, L - 1, y1 - 2);
        }

        const int trig = m_model.m_nTrigIndex;
        // An index of 0 or less draws no marker, nor does one outside the sample window. The
        // triangle points down at the curve, its tip two pixels above the trigger sample.
        if (trig > 0 && trig >= first && trig <= last && trig < kMaxSamples) {
            const POINT pt = m_model.PointOf(c, trig);
            const QPoint tri[3] = {{pt.x, pt.y - 2}, {pt.x + 6, pt.y - 12}, {pt.x - 6, pt.y - 12}};
            p.setPen(SolidPen(c->GetColor(), 1));
            p.setBrush(colour);
            p.drawPolygon(tri, 3);
            p.setBrush(Qt::NoBrush);
        }
    }
}

// Joins the drag's start point and the mouse through five corners, the last closing the outline.
// No sorting of the corners is needed, so dragging up or to the left works as well.
void CGraphWnd::DrawDragRect(QPainter& p)
{
    const QColor colour = m_model.m_bFFT ? QColor(255, 255, 0) : QColor(0, 255, 0);
    p.setPen(QPen(colour, 1, Qt::DotLine));
    p.setBrush(Qt::NoBrush);
    const POINT s = m_model.m_ptDragStart, e = m_model.m_ptMouse;
    const QPoint corners[5] = {{s.x, s.y}, {e.x, s.y}, {e.x, e.y}, {s.x, e.y}, {s.x, s.y}};
    p.drawPolyline(corners, 5);
}

// Draws a lettered flag at the top of the plot with the cursor line below it. The outline of a
// QRect reaches one pixel past its bottom, to T + 18, and the line starts right there.
void CGraphWnd::DrawVerticalCursor(QPainter& p, int x, const QString& label, QColor colour)
{
    const RECT& rc = m_model.ClientRect();
    const int T = m_model.m_nTopMargin;
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(colour, 1));
    p.drawRect(QRect(QPoint(x - 6, T), QPoint(x + 5, T + 17)));
    p.setFont(m_font10);
    p.drawText(Box(x - 4, T + 3, x + 6, T + 18), kTopCentre, label);
    p.setPen(QPen(colour, 2, Qt::DashDotDotLine));
    p.drawLine(x, T + 18, x, rc.bottom - rc.top - kBottomMargin);
}

// The sideways counterpart of DrawVerticalCursor: the flag sits inside the right plot edge, and
// the line stops at its left side so that it does not cross the letter.
void CGraphWnd::DrawHorizontalCursor(QPainter& p, int y, const QString& label, QColor colour)
{
    const RECT& rc = m_model.ClientRect();
    const int R = rc.right - m_model.m_nRightMargin - rc.left;
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(colour, 1));
    p.drawRect(QRect(QPoint(R - 12, y - 9), QPoint(R - 1, y + 8)));
    p.setFont(m_font10);
    p.drawText(Box(R - 10, y - 6, R, y + 9), kTopCentre, label);
    p.setPen(QPen(colour, 2, Qt::DashDotDotLine));
    p.drawLine(m_model.m_nLeftMargin, y, R - 12, y);
}

// Besides drawing, this passes the current readings to the cursor dialog when there is one, so its
// numbers are renewed by every paint that shows cursors. Types other than 2 and 3 draw nothing.
void CGraphWnd::DrawCursors(QPainter& p)
{
    const QColor colourA(0, 255, 255), colourB(0, 240, 0);
    if (m_model.m_nCursorType == 2) {
        DrawVerticalCursor(p, m_model.CursorAX(), QStringLiteral("A"), colourA);
        DrawVerticalCursor(p, m_model.CursorBX(), QStringLiteral("B"), colourB);
        std::vector<X_CURSORINFO> rows;
        if (m_pCursorDlg && m_model.VerticalReadings(rows))
            m_pCursorDlg->FillVertical(rows);
    } else if (m_model.m_nCursorType == 3) {
        DrawHorizontalCursor(p, m_model.CursorUpperY(), QStringLiteral("B"), colourB);
        DrawHorizontalCursor(p, m_model.CursorLowerY(), QStringLiteral("A"), colourA);
        std::vector<Y_CURSORINFO> rows;
        if (m_pCursorDlg && m_model.HorizontalReadings(rows))
            m_pCursorDlg->FillHorizontal(rows);
    }
}

// Draws the box with the values at the mouse position. It measures the text first, in the same
// font it is drawn with, as the box width depends on the widest line.
void CGraphWnd::DrawTip(QPainter& p)
{
    TipInfo tip;
    if (!m_model.BuildTip(tip))
        return;
    const QFontMetrics metrics(m_font10);
    // The first line counts too, so that the time is never cut off.
    int widest = metrics.horizontalAdvance(tip.header);
    for (const TipLine& line : tip.lines)
        widest = std::max(widest, metrics.horizontalAdvance(line.text));
    const RECT box = m_model.TipBox(tip, widest + 5);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(100, 120, 130));
    p.drawRoundedRect(Box(box.left, box.top, box.right, box.bottom), 4, 4);
    p.setBrush(Qt::NoBrush);
    p.setFont(m_font10);
    p.setPen(ColorFromColorref(m_model.m_crText));
    p.drawText(Box(box.left, box.top + 5, box.right, box.top + 23), kTopLeft, tip.header);

    const RECT& rc = m_model.ClientRect();
    const bool snap = m_model.m_nTipStyle != 0;
    int band = box.top + 23;
    // Counts text lines apart from curves, since a shown curve may have no value line. The lines
    // are matched to curves purely by order, so this loop has to pass over the same curves as
    // BuildTip; the size check stops it when the lines run out.
    size_t line = 0;
    for (int i = 0; i < m_model.GetCurveCount(); ++i) {
        ICurveBase* c = m_model.GetCurve(i);
        if (!c->IsShow())
            continue;
        // With a tip style other than 0, a small cross marks the chosen sample on the curve. Style
        // 0 draws a vertical line through the anchor instead, over the full plot height.
        if (snap) {
            const POINT pt = m_model.PointOf(c, tip.sample);
            p.setPen(QPen(ColorFromColorref(c->GetColor()), 1));
            for (int dx : {-5, 5})
                for (int dy : {-5, 5})
                    p.drawLine(pt.x, pt.y, pt.x + dx, pt.y + dy);
        } else {
            p.setPen(QPen(QColor(220, 220, 0), 2));
            p.drawLine(tip.anchor.x, m_model.m_nTopMargin, tip.anchor.x, rc.bottom - rc.top - kBottomMargin);
        }
        if (c->IsShowValue() && line < tip.lines.size()) {
            p.setPen(ColorFromColorref(c->GetColor()));
            p.drawText(Box(box.left, band, box.right, band + 18), kTopLeft, tip.lines[line++].text);
            band += 18;
        }
    }
}

// Fills both surfaces in an order that matters. The number of scales sets the side margins, the
// header rows use those and add up to the top margin, and only then can scales, labels, frame and
// plot be placed.
void CGraphWnd::Compose()
{
    const RECT& rc = m_model.ClientRect();
    QPainter back(&m_imgBack);
    back.fillRect(m_imgBack.rect(), ColorFromColorref(m_model.m_crBack));

    std::vector<ICurveBase*> scales;
    SetSideMargins(CollectScaleCurves(scales));

    // Header rows stack from 10 downwards: trigger info and a one-row legend give 10 + 18 + 18 =
    // 46. With both switched off the margin is 20.
    int top = 10;
    if (m_model.m_bShowTrigInfo) {
        DrawTrigInfo(back, top);
        top += kRowHeight;
    }
    if (m_model.m_bShowName)
        top += DrawLegend(back, top);
    if (!m_model.m_bShowTrigInfo && !m_model.m_bShowName)
        top = 20;
    m_model.m_nTopMargin = top;

    DrawScales(back, scales);
    DrawTimeLabels(back);
    DrawFrame(back);
    back.end();

    // The plot surface uses window coordinates too, so whatever strays into the margins is simply
    // left behind when RenderSnapshot copies the plot area. Later items cover earlier ones, with
    // the tip on top.
    QPainter plot(&m_imgPlot);
    plot.fillRect(m_imgPlot.rect(), Qt::black);
    DrawGrid(plot);
    DrawCurves(plot);
    if ((m_model.m_bDragZoom || m_model.m_bFFT) && m_model.m_nDragState == 5)
        DrawDragRect(plot);
    if (m_model.m_bShowCursor)
        DrawCursors(plot);
    // The tip is drawn last and only with data present, the mouse over the plot and no button
    // held, so it does not get in the way of a drag.
    const POINT mouse = m_model.m_ptMouse;
    if (m_model.GetCurDataLen() > 0 && m_model.InPlot(mouse) && !m_model.m_bButtonDown &&
        m_model.m_bShowTip == 1)
        DrawTip(plot);
    (void)rc;
}

void CGraphWnd::RenderSnapshot()
{
    if (m_imgSnapshot.isNull())
        return;
    Compose();
    const RECT& rc = m_model.ClientRect();
    const int x = rc.left + m_model.m_nLeftMargin, y = rc.top + m_model.m_nTopMargin;
    // The area is read after Compose, which may have changed the margins. A client area of 800
    // with side margins of 50 gives a width of 701, both edge pixels included.
    const int w = rc.right - m_model.m_nRightMargin - m_model.m_nLeftMargin - rc.left + 1;
    const int h = rc.bottom - m_model.m_nTopMargin - rc.top - 39;
    QPainter p(&m_imgSnapshot);
    p.drawImage(QPoint(0, 0), m_imgBack);
    // In a window smaller than its margins there is no plot area. Qt would take a size of zero or
    // less as the rest of the image, so the copy is left out.
    if (w > 0 && h > 0)
        p.drawImage(QPoint(x, y), m_imgPlot, QRect(x, y, w, h));
}

// Ignores the event's region and puts the whole snapshot on the screen. While the snapshot is
// still a null image, nothing is composed or drawn.
void CGraphWnd::paintEvent(QPaintEvent*)
{
    RenderSnapshot();
    QPainter screen(this);
    screen.drawImage(0, 0, m_imgSnapshot);
}

} // namespace wavrel
