#pragma once
// The flow picture of the wizard pages: step boxes and the connectors between them, laid out in
// design units of 1/125 inch and scaled to the display's pixels per inch, each term truncated on
// its own. Only geometry and hit-testing live here; CFlowDiagramCtrl paints it.
#include <QColor>
#include <QPoint>
#include <QString>

#include <vector>

// A rectangle as the pages measure boxes: right and bottom lie just outside it.
struct FlowRect
{
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    bool Contains(QPoint p) const { return p.x() >= left && p.x() < right && p.y() >= top && p.y() < bottom; }
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool operator==(const FlowRect&) const = default;
};

enum FlowShape
{
    FlowShapeBox = 0, // corners rounded by 5
    FlowShapeEllipse = 1,
    FlowShapeRoundedEnds = 3, // corners rounded by half the shorter side
    FlowShapeText = 9,        // no frame, only the text
};

enum FlowPort
{
    FlowPortCenter = 1,
    FlowPortLeft = 10,
    FlowPortRight = 11,
    FlowPortTop = 12,
    FlowPortBottom = 15,
};

struct FlowBox
{
    int x = 0, y = 0, w = 0, h = 0; // design units
    QString label;
    int shape = FlowShapeBox;
    QColor fill = Qt::white;
    QColor fillEnd = Qt::white; // the gradient's second colour
    QColor outline = QColor(46, 139, 87);
    QColor shadow = QColor(26, 26, 26);
    double shadowAlpha = 0.2;
    QColor text = Qt::black;
};

struct FlowConnector
{
    int from = 0;
    int fromPort = FlowPortRight;
    int to = 0;
    int toPort = FlowPortLeft;
    bool arrow = true;          // a filled triangle at the target
    std::vector<QPoint> points; // intermediate points, design units; straight segments through them
    QString label;
    QColor labelText = Qt::black;
    QColor line = QColor(128, 128, 128);
};

// A box of the defaults (white, green outline, black label).
FlowBox MakeFlowBox(int x, int y, int w, int h, const QString& label, int shape = FlowShapeBox);
FlowConnector MakeFlowConnector(int from, int fromPort, int to, int toPort, bool arrow = true,
                                std::vector<QPoint> points = {});

class FlowDiagram
{
public:
    static constexpr int kDesignDpi = 125;

    void SetDpi(int dpiX, int dpiY);
    int DpiX() const { return m_dpiX; }
    int DpiY() const { return m_dpiY; }

    int AddBox(FlowBox box);
    int AddConnector(FlowConnector connector);
    void Clear();
    int BoxCount() const { return static_cast<int>(m_boxes.size()); }
    int ConnectorCount() const { return static_cast<int>(m_connectors.size()); }
    const FlowBox& Box(int i) const { return m_boxes[static_cast<size_t>(i)]; }
    FlowBox& Box(int i) { return m_boxes[static_cast<size_t>(i)]; }
    const FlowConnector& Connector(int i) const { return m_connectors[static_cast<size_t>(i)]; }

    // trunc(v × dpi / 125).
    int ScaleX(int v) const;
    int ScaleY(int v) const;
    QPoint Scale(QPoint design) const { return {ScaleX(design.x()), ScaleY(design.y())}; }
    // left = trunc(x), top = trunc(y), right = left + trunc(w), bottom = top + trunc(h).
    FlowRect BoxRect(int i) const;
    QPoint PortPoint(int box, int port) const;
    // The connector's line from its source port through its points to its target port.
    std::vector<QPoint> ConnectorPath(int i) const;
    // The first box of `order` that holds p (diagram coordinates), -1 when none. An empty order
    // tests every box in the order added.
    int HitTest(QPoint p, const std::vector<int>& order = {}) const;
    // Right and bottom of the furthest box, scaled.
    QPoint Extent() const;

    QColor background = QColor(245, 245, 245);
    QColor backgroundEnd = Qt::white;
    QColor border = QColor(128, 128, 128);

private:
    int m_dpiX = kDesignDpi;
    int m_dpiY = kDesignDpi;
    std::vector<FlowBox> m_boxes;
    std::vector<FlowConnector> m_connectors;
};
