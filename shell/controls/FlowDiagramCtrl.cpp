/*
 * Draws the diagram it holds in layers: background, border, connectors, then boxes, so that boxes
 * cover the line ends beneath them. All positions come from FlowDiagram at the dpi set there;
 * ScreenDpi just reports the screen's value and painting doesn't apply it. Changing the diagram
 * through Diagram() doesn't request a repaint, so the caller has to do that.
 */
#include "shell/controls/FlowDiagramCtrl.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>

#include <cmath>

namespace {

QRectF ToRectF(const FlowRect& r)
{
    return QRectF(r.left, r.top, r.Width(), r.Height());
}

void DrawShape(QPainter& p, const QRectF& r, int shape)
{
    switch (shape) {
    case FlowShapeEllipse:
        p.drawEllipse(r);
        break;
    case FlowShapeRoundedEnds: {
        // Half the shorter side makes the short ends semicircles: a 100 by 40 box gets a radius of
        // 20.
        const double radius = std::min(r.width(), r.height()) / 2;
        p.drawRoundedRect(r, radius, radius);
        break;
    }
    default:
        p.drawRoundedRect(r, 5, 5);
        break;
    }
}

void DrawArrowHead(QPainter& p, QPointF from, QPointF to)
{
    const double dx = to.x() - from.x(), dy = to.y() - from.y();
    const double length = std::hypot(dx, dy);
    // Points that coincide give no direction, and the division below would be by zero.
    if (length < 1e-6)
        return;
    const double ux = dx / length, uy = dy / length;
    constexpr double kLength = 9, kHalfWidth = 4;
    // The base lies 9 pixels back from the tip, and the corners 4 pixels to either side along the
    // perpendicular (-uy, ux). From (0, 0) to (20, 0) the head is (20, 0), (11, 4), (11, -4).
    const QPointF base(to.x() - ux * kLength, to.y() - uy * kLength);
    QPolygonF head;
    head << to << QPointF(base.x() - uy * kHalfWidth, base.y() + ux * kHalfWidth)
         << QPointF(base.x() + uy * kHalfWidth, base.y() - ux * kHalfWidth);
    p.drawPolygon(head);
}

} // namespace

CFlowDiagramCtrl::CFlowDiagramCtrl(QWidget* parent) : QWidget(parent) {}

QPoint CFlowDiagramCtrl::ScreenDpi() const
{
    const QScreen* s = screen();
    // Without a screen the design dpi is reported, which leaves the diagram unscaled.
    if (!s)
        return {FlowDiagram::kDesignDpi, FlowDiagram::kDesignDpi};
    return {static_cast<int>(s->logicalDotsPerInchX()), static_cast<int>(s->logicalDotsPerInchY())};
}

void CFlowDiagramCtrl::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient background(0, 0, 0, height());
    background.setColorAt(0, m_diagram.background);
    background.setColorAt(1, m_diagram.backgroundEnd);
    p.fillRect(rect(), background);
    p.setPen(m_diagram.border);
    p.setBrush(Qt::NoBrush);
    // A one-pixel outline reaches one pixel past the rectangle's width and height, so the
    // rectangle is shrunk to keep the right and bottom edges visible.
    p.drawRect(rect().adjusted(0, 0, -1, -1));

    for (int i = 0; i < m_diagram.ConnectorCount(); ++i) {
        const FlowConnector& c = m_diagram.Connector(i);
        const auto path = m_diagram.ConnectorPath(i);
        if (path.size() < 2)
            continue;
        p.setPen(QPen(c.line, 1));
        for (size_t k = 1; k < path.size(); ++k)
            p.drawLine(path[k - 1], path[k]);
        if (c.arrow) {
            p.setBrush(c.line);
            // The head follows the last segment, so on a bent connector it points the way the line
            // arrives.
            DrawArrowHead(p, path[path.size() - 2], path.back());
            p.setBrush(Qt::NoBrush);
        }
        if (!c.label.isEmpty()) {
            // The label is centred on the midpoint between the two ends, whatever bends lie
            // between them, and its 16-pixel strip ends 2 pixels above that point.
            const QPoint mid = (path.front() + path.back()) / 2;
            p.setPen(c.labelText);
            p.drawText(QRect(mid.x() - 60, mid.y() - 18, 120, 16), Qt::AlignCenter, c.label);
        }
    }

    for (int i = 0; i < m_diagram.BoxCount(); ++i) {
        const FlowBox& b = m_diagram.Box(i);
        const QRectF r = ToRectF(m_diagram.BoxRect(i));
        if (b.shape != FlowShapeText) {
            QColor shadow = b.shadow;
            shadow.setAlphaF(static_cast<float>(b.shadowAlpha));
            p.setPen(Qt::NoPen);
            p.setBrush(shadow);
            // The shadow is the same shape moved by 3 pixels and has to be drawn before the box
            // that partly covers it.
            DrawShape(p, r.translated(3, 3), b.shape);
            QLinearGradient fill(r.topLeft(), r.bottomLeft());
            fill.setColorAt(0, b.fill);
            fill.setColorAt(1, b.fillEnd);
            p.setBrush(fill);
            p.setPen(QPen(b.outline, 1));
            DrawShape(p, r, b.shape);
        }
        p.setPen(b.text);
        p.drawText(r, Qt::AlignCenter | Qt::TextWordWrap, b.label);
    }
}

void CFlowDiagramCtrl::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        emit pressed(event->position().toPoint());
    QWidget::mousePressEvent(event);
}
