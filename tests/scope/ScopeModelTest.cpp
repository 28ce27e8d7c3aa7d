// The trace control's layout, mapping and window arithmetic, without widgets.
#include "scope/kovalin/ScopeModel.h"
#include "ScopeTestSupport.h"

#include <gtest/gtest.h>

using namespace kovalin;
using scopetest::Agent;
using scopetest::TraceBits;

namespace {

// A model of client size 1020 x 508 (plot 160..860 x 60..460) with `n` samples on CH1.
struct Model : CScopeModel
{
    explicit Model(int n = 0, int width = 1020, int height = 508)
    {
        SetClientSize(width, height);
        for (int i = 0; i < n; ++i)
            m_Channels[0].m_arrSamples[i] = i;
        m_Channels[0].m_nCount = n;
        m_Channels[0].m_dMin = -5;
        m_Channels[0].m_dMax = 5;
        ComputeLayout();
    }
};

} // namespace

TEST(ScopeLayoutTest, PlotAndBitBand)
{
    Model m;
    EXPECT_EQ(m.m_rcPlot, (RECT{160, 60, 860, 508 - 18 - 30}));
    EXPECT_TRUE(IsRectEmpty(m.m_rcBitBand));

    TraceBits(m.m_BitChannels[0], 0x0007, 10); // three DI bits
    TraceBits(m.m_BitChannels[1], 0x0300, 10); // two DO bits
    m.ComputeLayout();
    const int b = 508 - 18;
    EXPECT_EQ(m.m_rcPlot.bottom, b - 150);
    EXPECT_EQ(m.m_rcBitBand, (RECT{160, b - 115, 860, b - 10}));
    EXPECT_EQ(RectHeight(m.m_rcBitBand), 105);
    EXPECT_EQ(m.FirstBitRow(0), 0);
    EXPECT_EQ(m.FirstBitRow(1), 3);
    EXPECT_EQ(m.BitRowLow(0), b - 15);

    // With DI hidden the DO bits take the lowest rows.
    m.m_BitChannels[0].m_bVisible = FALSE;
    m.ComputeLayout();
    EXPECT_EQ(m.FirstBitRow(0), -1);
    EXPECT_EQ(m.FirstBitRow(1), 0);
    EXPECT_EQ(m.ShownBitCount(), 2);

    // A plot height of 347 is cut to 340.
    Model odd(0, 1020, 60 + 347 + 30 + 18);
    EXPECT_EQ(odd.m_rcPlot.bottom - odd.m_rcPlot.top, 340);
}

TEST(ScopeLayoutTest, MappingAndGrid)
{
    Model m;
    EXPECT_EQ(m.MapToPixel(0, 100, 0, 100, 50, 50), (POINT{510, 260}));
    EXPECT_EQ(m.MapFromPixel(0, 1000, 0, 100, 510, 60).x, 500);
    EXPECT_EQ(m.SampleToX(250, 0, 1000), 335);
    EXPECT_EQ(m.ValueToY(0, -5, 5), 260);
    EXPECT_EQ(m.ValueToY(7, 3, 3), 260); // an empty range: mid-height
    // Window 50..1050: grid from 100, labels at 200, 400, ... counted from sample 0.
    m.m_nFirst = 50;
    m.m_nLast = 1050;
    const auto lines = m.TimeGridLines();
    ASSERT_EQ(lines.size(), 10u);
    EXPECT_EQ(lines.front(), (scope::TimeLine{100, false}));
    EXPECT_EQ(lines[1], (scope::TimeLine{200, true}));
    EXPECT_EQ(lines[3], (scope::TimeLine{400, true}));
    m.m_nFirst = 0;
    m.m_nLast = 9; // under ten samples: no grid
    EXPECT_TRUE(m.TimeGridLines().empty());
    m.m_nFirst = -600;
    m.m_nLast = 400;
    EXPECT_EQ(m.TimeGridLines().front(), (scope::TimeLine{-600, true}));
    EXPECT_EQ(m.TimeGridLines()[1], (scope::TimeLine{-500, false}));

    EXPECT_EQ(FormatScaleValue(12345678), "1.23457e+07");
    EXPECT_EQ(FormatScaleValue(9999999), "9999999.000");
    EXPECT_EQ(FormatScaleValue(-0.5), "-0.500");
    EXPECT_EQ(TruncToInt(-2.7), -2);
    EXPECT_EQ(TruncToInt(1e300), 1 << 24);
}

TEST(ScopeLayoutTest, TipBoxFlipsNearTheEdges)
{
    // Right of and below the mouse in the open plot; left of it near R, above it near B.
    EXPECT_EQ(TipBoxRect(300, 100, 120, 60, 860, 460, 1020), (RECT{305, 120, 425, 185}));
    EXPECT_EQ(TipBoxRect(800, 100, 120, 60, 860, 460, 1020), (RECT{685, 120, 805, 185}));
    EXPECT_EQ(TipBoxRect(300, 420, 120, 60, 860, 460, 1020), (RECT{305, 360, 425, 425}));
    // Never past the client's right edge.
    EXPECT_EQ(TipBoxRect(850, 100, 5, 60, 860, 460, 858), (RECT{853, 120, 858, 185}));
}

TEST(ScopeWindowTest, VisibleWindowAndDivisions)
{
    Model m(400);
    EXPECT_FALSE(m.SetVisibleWindowValues(5, 5));
    m.SetVisibleWindowValues(0, 1000);
    EXPECT_EQ(m.m_nFirst, 400 - 1000);
    EXPECT_EQ(m.m_nLast, 400);
    // 100 per division with 400 samples: -600..400, the bar at its start.
    m.m_nFirst = 0;
    m.ApplyDivision(100);
    EXPECT_EQ(m.m_nFirst, -600);
    EXPECT_EQ(m.m_nLast, 400);
    EXPECT_EQ(m.m_nSamplesPerDiv, 100);
    EXPECT_EQ(m.m_scroll.nPage, 1000);
    EXPECT_TRUE(m.m_scroll.IsCovered());
    // "ALL": the whole recording, page 655350.
    m.ApplyDivision(-1);
    EXPECT_EQ(m.m_nFirst, 0);
    EXPECT_EQ(m.m_nLast, 400);
    EXPECT_EQ(m.m_scroll.nPage, kAllSamplesPage);
}

TEST(ScopeWindowTest, WheelStepsThroughTheDivisionTable)
{
    Model m(60000);
    m.ApplyDivision(-1);
    const int x = 510, y = 200; // over the plot, mid-window
    std::vector<int> seen;
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(m.WheelTimeZoom(true, x, y));
        seen.push_back(m.m_nSamplesPerDiv);
        EXPECT_EQ(m.m_nLast - m.m_nFirst, 10 * m.m_nSamplesPerDiv);
        EXPECT_EQ(m.m_scroll.nPage, 10 * m.m_nSamplesPerDiv);
    }
    EXPECT_EQ(seen, (std::vector<int>{5000, 4000, 3000}));
    // The ends of the table do nothing.
    m.m_nFirst = 0;
    m.m_nLast = 100;
    EXPECT_FALSE(m.WheelTimeZoom(true, x, y));
    m.m_nLast = 60000;
    EXPECT_FALSE(m.WheelTimeZoom(false, x, y));
    // A division outside the table: next smaller on up, next larger on down.
    m.m_nFirst = 0;
    m.m_nLast = 1250;
    ASSERT_TRUE(m.WheelTimeZoom(true, x, y));
    EXPECT_EQ(m.m_nSamplesPerDiv, 120);
    m.m_nFirst = 0;
    m.m_nLast = 1250;
    ASSERT_TRUE(m.WheelTimeZoom(false, x, y));
    EXPECT_EQ(m.m_nSamplesPerDiv, 150);
    // Outside plot and time band the time axis stays.
    EXPECT_FALSE(m.WheelTimeZoom(true, 10, 10));
}

TEST(ScopeWindowTest, WheelValueZoomKeepsTheValueUnderTheMouse)
{
    Model m(10);
    const int y = 160; // a quarter down the plot: value 2.5 on -5..5
    ASSERT_TRUE(m.WheelValueZoom(true, 500, y));
    EXPECT_DOUBLE_EQ(m.m_Channels[0].m_dMax - m.m_Channels[0].m_dMin, 8);
    const double v = m.m_Channels[0].m_dMin + (460 - y) * 8.0 / 400;
    EXPECT_NEAR(v, 2.5, 1e-9);
    EXPECT_FALSE(m.WheelValueZoom(true, 10, 10));
}

TEST(ScopeWindowTest, ScrollCodes)
{
    Model m(5000);
    m.m_nFirst = 0;
    m.m_nLast = 1000;
    m.SetScroll(0, 4999, 1000, 0); // largest position 4000
    EXPECT_TRUE(m.HScroll(SB_PAGERIGHT, 0));
    EXPECT_EQ(m.m_nFirst, 500);
    EXPECT_EQ(m.m_scroll.nPos, 500);
    EXPECT_TRUE(m.HScroll(SB_LINELEFT, 0));
    EXPECT_EQ(m.m_nFirst, 400);
    // Exactly one page (500) left: paging right ends at the last page.
    m.SetScroll(0, 4999, 1000, 3500);
    m.m_nFirst = 3500;
    m.m_nLast = 4500;
    EXPECT_TRUE(m.HScroll(SB_PAGERIGHT, 0));
    EXPECT_EQ(m.m_scroll.nPos, 4000);
    EXPECT_EQ(m.m_nFirst, 4000);
    EXPECT_EQ(m.m_nLast, 5000);
    EXPECT_FALSE(m.HScroll(SB_PAGERIGHT, 0));
    EXPECT_TRUE(m.HScroll(SB_LINERIGHT, 0)); // at the end: moves by 0
    EXPECT_EQ(m.m_nFirst, 4000);
    EXPECT_TRUE(m.HScroll(SB_THUMBTRACK, 1234));
    EXPECT_EQ(m.m_nFirst, 1234);
    EXPECT_EQ(m.m_nLast, 2234);
    m.SetScroll(0, 4999, 1000, 0);
    m.m_nFirst = 0;
    m.m_nLast = 1000;
    EXPECT_FALSE(m.HScroll(SB_PAGELEFT, 0));
}

TEST(ScopeWindowTest, PanAndShift)
{
    Model m(2000);
    m.m_nFirst = 500;
    m.m_nLast = 1500;
    m.SetScroll(0, 1999, 1000, 500);
    // Dragging 70 px to the left (a tenth of the plot) shows later samples.
    ASSERT_TRUE(m.Pan(-70));
    EXPECT_EQ(m.m_nFirst, 600);
    EXPECT_EQ(m.m_nLast, 1600);
    EXPECT_EQ(m.m_scroll.nPos, 600);
    // Never past the end or before the start.
    ASSERT_TRUE(m.Pan(-7000));
    EXPECT_EQ(m.m_nLast, 2000);
    ASSERT_TRUE(m.Pan(7000));
    EXPECT_EQ(m.m_nFirst, 0);
    m.ShiftChannel(0, 40); // a tenth of the plot height down
    EXPECT_DOUBLE_EQ(m.m_Channels[0].m_dMin, -4);
}

TEST(ScopeCursorTest, HitTestAndLockedDrag)
{
    Model m;
    m.ResetCursors();
    EXPECT_EQ(m.m_nCursorXA, 230);
    EXPECT_EQ(m.m_nCursorXB, 790);
    EXPECT_EQ(m.m_nCursorYB, 100);
    EXPECT_EQ(m.m_nCursorYA, 420);
    m.m_nCursorMode = 1;
    EXPECT_EQ(m.HitTestCursor(234, 0), 1);
    EXPECT_EQ(m.HitTestCursor(235, 0), 0);
    EXPECT_EQ(m.HitTestCursor(786, 0), 2);
    m.m_nCursorMode = 2;
    EXPECT_EQ(m.HitTestCursor(0, 104), 3);
    EXPECT_EQ(m.HitTestCursor(0, 416), 4);

    // Locked at distance 50 on plot 160..860: A dragged to 840 stops at 810, B at 860.
    m.m_bCursorsLocked = TRUE;
    m.m_nCursorXA = 300;
    m.m_nCursorXB = 350;
    m.m_nCursorHit = 1;
    m.DragCursor(840, 0);
    EXPECT_EQ(m.m_nCursorXA, 810);
    EXPECT_EQ(m.m_nCursorXB, 860);
    m.DragCursor(100, 0);
    EXPECT_EQ(m.m_nCursorXA, 160);
    EXPECT_EQ(m.m_nCursorXB, 210);
    m.m_nCursorHit = 2;
    m.DragCursor(900, 0);
    EXPECT_EQ(m.m_nCursorXB, 860);
    EXPECT_EQ(m.m_nCursorXA, 810);
    m.m_nCursorHit = 4;
    m.m_nCursorYB = 100;
    m.m_nCursorYA = 150;
    m.DragCursor(0, 500);
    EXPECT_EQ(m.m_nCursorYA, 460);
    EXPECT_EQ(m.m_nCursorYB, 410);
    m.m_bCursorsLocked = FALSE;
    m.m_nCursorHit = 3;
    m.DragCursor(0, 10);
    EXPECT_EQ(m.m_nCursorYB, 60);

    int a = 0, b = 0;
    Model n(1000);
    n.m_nFirst = 0;
    n.m_nLast = 2000;
    n.m_nCursorXA = 510;
    n.m_nCursorXB = 860;
    n.GetCursorSamples(a, b);
    EXPECT_EQ(a, 1000 - 1); // 1000 is past the last sample
    n.m_nCursorXA = 335;
    n.GetCursorSamples(a, b);
    EXPECT_EQ(a, 500);
    n.m_nCursorYA = 460;
    n.m_nCursorYB = 60;
    double va = 0, vb = 0;
    n.GetCursorValues(0, va, vb);
    EXPECT_DOUBLE_EQ(va, -5);
    EXPECT_DOUBLE_EQ(vb, 5);
}

TEST(ScopeZoomTest, ZoomModeAndRectangle)
{
    Model m(1000);
    m.m_Channels[1].m_nCount = 1000;
    m.m_Channels[1].m_dMin = 0;
    m.m_Channels[1].m_dMax = 100;
    m.m_nFirst = 0;
    m.m_nLast = 1000;
    EXPECT_FALSE(m.SetZoomModeValues(TRUE)); // same picture
    EXPECT_EQ(m.m_dZoomLast, 1000);
    EXPECT_EQ(m.m_Channels[1].m_dZoomMax, 100);
    m.m_Channels[1].m_dZoomMin = -3; // CH2 scrolled off its grid
    m.m_Channels[1].m_dZoomMax = 97;
    // Left half of the time, the upper part of the values.
    ASSERT_TRUE(m.ZoomToRect(RECT{160, 60, 510, 250}));
    EXPECT_DOUBLE_EQ(m.m_dZoomFirst, 0);
    EXPECT_DOUBLE_EQ(m.m_dZoomLast, 500);
    EXPECT_DOUBLE_EQ(m.m_Channels[0].m_dZoomMin, 0.25);
    EXPECT_DOUBLE_EQ(m.m_Channels[0].m_dZoomMax, 5);
    // CH2's grid lines are aligned to CH1's: both first lines at the same height.
    EXPECT_NEAR(m.m_Channels[1].m_dZoomMin, 42.5, 1e-9);
    double s1 = 0, g1 = 0, s2 = 0, g2 = 0;
    m.GetZoomGridOffset(m.m_Channels[0], s1, g1);
    m.GetZoomGridOffset(m.m_Channels[1], s2, g2);
    EXPECT_NEAR(g1 / s1, g2 / s2, 1e-9);
    // Narrower than 2e-5 samples: nothing.
    EXPECT_FALSE(m.ZoomToRect(RECT{300, 60, 300, 100}));
    EXPECT_TRUE(m.SetZoomModeValues(FALSE));
    EXPECT_EQ(m.m_dZoomLast, 0);
    EXPECT_EQ(m.m_Channels[0].m_dZoomMax, 0);
}

TEST(ScopePickTest, CollectsTheDrawnChannels)
{
    Model m(1000);
    m.m_Channels[2].m_nCount = 1000;
    m.m_Channels[2].m_strName = "Speed";
    m.m_Channels[2].m_crColor = RGB(0, 0, 255);
    m.m_Channels[0].m_strName = "Torque";
    m.m_nFirst = 0;
    m.m_nLast = 700; // one sample per pixel
    ResonancePick pick;
    ASSERT_TRUE(m.CollectPick(RECT{260, 100, 560, 200}, pick)); // samples 100..399
    EXPECT_EQ(pick.samples.size(), 600u);
    EXPECT_EQ(pick.names, QStringList({"Torque", "Speed"}));
    EXPECT_EQ(pick.colors, (std::vector<COLORREF>{0, RGB(0, 0, 255)}));
    EXPECT_EQ(pick.samples[5], 105.0f);
    EXPECT_EQ(pick.samples[300], 0.0f); // CH3's block, all zero
    EXPECT_FLOAT_EQ(pick.period, 0.125f);
    // Under two samples: nothing.
    EXPECT_FALSE(m.CollectPick(RECT{500, 100, 501, 200}, pick));
    m.m_Channels[0].m_bVisible = FALSE;
    m.m_Channels[2].m_bVisible = FALSE;
    EXPECT_FALSE(m.CollectPick(RECT{160, 100, 860, 200}, pick));
}

TEST(ScopeWordTest, ControlAndStatusWords)
{
    Model m;
    Agent agent;
    m.ForwardWordValue("6041 status", 7); // no agent: nothing
    m.m_pWordAgent = &agent;
    m.m_Channels[1].m_strName = "6041 status";
    EXPECT_FALSE(m.HasControlWordChannel());
    EXPECT_TRUE(m.HasStatusWordChannel());
    m.ForwardWordValue("6041 status", 7);
    m.ForwardWordValue("6040+6041", 9);
    m.ForwardWordValue("speed", 3);
    EXPECT_EQ(agent.status, (std::vector<int>{100007, 100009}));
    EXPECT_EQ(agent.control, (std::vector<int>{100009}));
}
