/*
 * Stores boxes and connectors in design units and works out their pixel geometry at each call, so
 * a change of dpi takes effect without rebuilding anything. Connectors name their boxes by the
 * index AddBox returned, and Clear ends the validity of those indices. BoxRect is the base for
 * ports, hit-testing and the extent, which keeps painted boxes and clickable areas identical.
 */
#include "shell/controls/FlowDiagram.h"

#include <algorithm>

FlowBox MakeFlowBox(int x, int y, int w, int h, const QString& label, int shape)
{
    FlowBox b;
    b.x = x;
    b.y = y;
    b.w = w;
    b.h = h;
    b.label = label;
    b.shape = shape;
    return b;
}

FlowConnector MakeFlowConnector(int from, int fromPort, int to, int toPort, bool arrow,
                                std::vector<QPoint> points)
{
    FlowConnector c;
    c.from = from;
    c.fromPort = fromPort;
    c.to = to;
    c.toPort = toPort;
    c.arrow = arrow;
    c.points = std::move(points);
    return c;
}

void FlowDiagram::SetDpi(int dpiX, int dpiY)
{
    // A dpi of zero or less falls back to 125, which scales one to one.
    m_dpiX = dpiX > 0 ? dpiX : kDesignDpi;
    m_dpiY = dpiY > 0 ? dpiY : kDesignDpi;
}

int FlowDiagram::AddBox(FlowBox box)
{
    m_boxes.push_back(std::move(box));
    return BoxCount() - 1;
}

int FlowDiagram::AddConnector(FlowConnector connector)
{
    m_connectors.push_back(std::move(connector));
    return ConnectorCount() - 1;
}

void FlowDiagram::Clear()
{
    m_boxes.clear();
    m_connectors.clear();
}

// The product is formed in 64 bits so that it can't overflow before the division. At 96 dpi, 100
// becomes 9600 / 125 = 76.
int FlowDiagram::ScaleX(int v) const
{
    // Integer arithmetic truncates toward zero as the double product would.
    return static_cast<int>(static_cast<long long>(v) * m_dpiX / kDesignDpi);
}

int FlowDiagram::ScaleY(int v) const
{
    return static_cast<int>(static_cast<long long>(v) * m_dpiY / kDesignDpi);
}

FlowRect FlowDiagram::BoxRect(int i) const
{
    // A bad index gives an empty rectangle, which contains no point, so HitTest passes over
    // unknown indices in an order.
    if (i < 0 || i >= BoxCount())
        return {};
    const FlowBox& b = Box(i);
    FlowRect r;
    r.left = ScaleX(b.x);
    r.top = ScaleY(b.y);
    // Adding the scaled width keeps equal boxes equally wide wherever they stand. At 192 dpi, x =
    // 3 and w = 3 give 4 + 4 = 8, while scaling 6 at once would give 9.
    r.right = r.left + ScaleX(b.w);
    r.bottom = r.top + ScaleY(b.h);
    return r;
}

QPoint FlowDiagram::PortPoint(int box, int port) const
{
    const FlowRect r = BoxRect(box);
    const int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
    switch (port) {
    case FlowPortLeft:
        return {r.left, cy};
    case FlowPortRight:
        return {r.right, cy};
    case FlowPortTop:
        return {cx, r.top};
    case FlowPortBottom:
        return {cx, r.bottom};
    // The centre serves FlowPortCenter and any unlisted port number.
    default:
        return {cx, cy};
    }
}

std::vector<QPoint> FlowDiagram::ConnectorPath(int i) const
{
    std::vector<QPoint> path;
    if (i < 0 || i >= ConnectorCount())
        return path;
    const FlowConnector& c = Connector(i);
    path.push_back(PortPoint(c.from, c.fromPort));
    for (const QPoint& p : c.points)
        path.push_back(Scale(p));
    path.push_back(PortPoint(c.to, c.toPort));
    return path;
}

int FlowDiagram::HitTest(QPoint p, const std::vector<int>& order) const
{
    if (order.empty()) {
        for (int i = 0; i < BoxCount(); ++i)
            if (BoxRect(i).Contains(p))
                return i;
        return -1;
    }
    for (int i : order)
        if (BoxRect(i).Contains(p))
            return i;
    return -1;
}

QPoint FlowDiagram::Extent() const
{
    // Starts at (0, 0), the result for an empty diagram; connector points don't count.
    QPoint e;
    for (int i = 0; i < BoxCount(); ++i) {
        const FlowRect r = BoxRect(i);
        e.setX(std::max(e.x(), r.right));
        e.setY(std::max(e.y(), r.bottom));
    }
    return e;
}
