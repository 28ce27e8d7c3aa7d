// The flow picture's geometry: design units at 125 dpi, each term truncated on its own, and the
// hit-test order of the pages.
#include "shell/controls/FlowDiagram.h"

#include <gtest/gtest.h>

namespace {

FlowDiagram RowOfBoxes(int count, int dpi)
{
    FlowDiagram d;
    d.SetDpi(dpi, dpi);
    for (int i = 0; i < count; ++i)
        d.AddBox(MakeFlowBox(20 + 160 * i, 20, 120, 40, QString::number(i)));
    return d;
}

TEST(FlowDiagram, ScalesEachTermOnItsOwn)
{
    const FlowDiagram at96 = RowOfBoxes(2, 96);
    EXPECT_EQ(at96.BoxRect(0), (FlowRect{15, 15, 107, 45}));
    EXPECT_EQ(at96.BoxRect(1).left, 138);
    EXPECT_EQ(at96.BoxRect(1).right, 230);
    const FlowDiagram at125 = RowOfBoxes(2, 125);
    EXPECT_EQ(at125.BoxRect(1), (FlowRect{180, 20, 300, 60}));
    // Differing x and y resolutions, and a point of a connector.
    FlowDiagram d = RowOfBoxes(1, 125);
    d.SetDpi(144, 96);
    EXPECT_EQ(d.BoxRect(0), (FlowRect{23, 15, 23 + 138, 15 + 30}));
    EXPECT_EQ(d.Scale({1219, 200}), QPoint(1404, 153));
}

TEST(FlowDiagram, PortsAndConnectorPaths)
{
    FlowDiagram d = RowOfBoxes(2, 125);
    d.AddConnector(MakeFlowConnector(0, FlowPortCenter, 1, FlowPortLeft));
    d.AddConnector(MakeFlowConnector(0, FlowPortBottom, 1, FlowPortTop, true, {{80, 100}, {240, 100}}));
    EXPECT_EQ(d.ConnectorPath(0), (std::vector<QPoint>{{80, 40}, {180, 40}}));
    EXPECT_EQ(d.ConnectorPath(1), (std::vector<QPoint>{{80, 60}, {80, 100}, {240, 100}, {240, 20}}));
    EXPECT_EQ(d.PortPoint(1, FlowPortRight), QPoint(300, 40));
    EXPECT_EQ(d.Extent(), QPoint(300, 60));
}

TEST(FlowDiagram, HitTestFollowsTheGivenOrder)
{
    FlowDiagram d = RowOfBoxes(3, 96);
    EXPECT_EQ(d.HitTest({15, 15}), 0);
    EXPECT_EQ(d.HitTest({107, 30}), -1); // right and bottom lie outside
    EXPECT_EQ(d.HitTest({200, 44}), 1);
    EXPECT_EQ(d.HitTest({120, 30}), -1); // between two boxes
    // Overlapping boxes: the order decides.
    d.AddBox(MakeFlowBox(20, 20, 300, 40, "wide"));
    EXPECT_EQ(d.HitTest({200, 30}, {3, 1}), 3);
    EXPECT_EQ(d.HitTest({200, 30}, {1, 3}), 1);
    EXPECT_EQ(d.HitTest({200, 30}, {0, 2}), -1);
}

} // namespace
