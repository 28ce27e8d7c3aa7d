// The drawing control's arithmetic without widgets: layout, window, cursors, scale labels, zoom,
// the spectrum pick and the crosshair read-out.
#include "scope/tessvane/ScopeModel.h"
#include "../ScopeTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace tessvane;
using scopetest::Agent;

namespace {

// A model of client size 1000 x 500 (plot 160..840 x 30..470) with `n` samples 0..n-1 on CH1.
struct Model : CScopeModel
{
    explicit Model(int n = 0, int height = 500)
    {
        SetClientSize(1000, height);
        for (int i = 0; i < n; ++i)
            m_Channels[0].m_Samples[i] = i;
        m_Channels[0].m_nCount = n;
        m_Channels[0].m_strName = "CH1";
        m_Channels[0].m_dMin = -10;
        m_Channels[0].m_dMax = 10;
        CalcLayout();
    }
};

} // namespace

TEST(TvScopeLayout, PlotHeightAndBitRows)
{
    // No bit rows: h - 30, raised by (h - 60) mod 10.
    for (int h : {500, 507, 503}) {
        Model m(0, h);
        EXPECT_EQ(m.m_rcPlot.top, 30);
        EXPECT_EQ(m.m_rcPlot.bottom, h - 30 - (h - 60) % 10) << h;
        EXPECT_EQ((m.m_rcPlot.bottom - m.m_rcPlot.top) % 10, 0);
        EXPECT_TRUE(IsRectEmpty(m.m_rcBits));
    }
    Model m(10);
    scopetest::TraceBits(m.m_DIChannel, 0x0001, 10);
    m.CalcLayout();
    EXPECT_EQ(m.m_rcPlot.bottom, 500 - 70); // the first row costs 40 px
    EXPECT_EQ(m.m_rcBits, (RECT{160, 500 - 35, 840, 490}));
    scopetest::TraceBits(m.m_DIChannel, 0x0007, 10);
    scopetest::TraceBits(m.m_DOChannel, 0x0300, 10);
    m.CalcLayout();
    EXPECT_EQ(m.m_rcPlot.bottom, 500 - 70 - 4 * 20); // each further row 20 px
    EXPECT_EQ(m.FirstBitRow(0), 0);
    EXPECT_EQ(m.FirstBitRow(1), 3);
    // A DI trace without samples is not drawn: the DO rows start at row 0.
    m.m_DIChannel.m_nCount = 0;
    m.CalcLayout();
    EXPECT_EQ(m.ShownBitCount(), 2);
    EXPECT_EQ(m.FirstBitRow(0), -1);
    EXPECT_EQ(m.FirstBitRow(1), 0);
}

TEST(TvScopeWindow, SetTimeWindowAndTheCount)
{
    Model m(1000);
    scopetest::TraceBits(m.m_DOChannel, 1, 1200); // the bit traces count, the comparison traces do not
    m.m_CmpChannels[0].m_nCount = 5000;
    EXPECT_EQ(m.GetSampleCount(), 1200);
    m.SetTimeWindowValues(100, 600);
    EXPECT_EQ(m.m_nStart, 100);
    EXPECT_EQ(m.m_nEnd, 600);
    // Past the end: the end is the count, the width whole tens.
    m.SetTimeWindowValues(1000, 1555);
    EXPECT_EQ(m.m_nEnd, 1200);
    EXPECT_EQ(m.m_nStart, 1200 - 550);
}

TEST(TvScopeCursors, HitDragResetAndIndexes)
{
    Model m(1000);
    m.m_nStart = 0;
    m.m_nEnd = 1000;
    m.m_nCursorKind = 1;
    m.ResetCursors();
    EXPECT_EQ(m.m_nTimeCursorA, 160 + 68);
    EXPECT_EQ(m.m_nTimeCursorB, 840 - 68);
    EXPECT_EQ(m.m_nLevelCursorB, 30 + 44);
    EXPECT_EQ(m.m_nLevelCursorA, 470 - 44);

    // Within 4 pixels grabs, 5 does not; A wins a tie.
    m.m_nTimeCursorA = 400;
    m.m_nTimeCursorB = 406;
    EXPECT_EQ(m.HitTestCursor(404, 100), 1);
    EXPECT_EQ(m.HitTestCursor(396, 100), 1);
    EXPECT_EQ(m.HitTestCursor(395, 100), 0);
    EXPECT_EQ(m.HitTestCursor(403, 100), 1);
    EXPECT_EQ(m.HitTestCursor(409, 100), 2);
    m.m_nCursorKind = 2;
    m.m_nLevelCursorB = 100;
    m.m_nLevelCursorA = 300;
    EXPECT_EQ(m.HitTestCursor(0, 104), 3);
    EXPECT_EQ(m.HitTestCursor(0, 305), 0);

    // A locked pair stops at the edge with its distance kept.
    m.m_nCursorKind = 1;
    m.m_bCursorsLocked = TRUE;
    m.m_nTimeCursorA = 700;
    m.m_nTimeCursorB = 750;
    m.m_nDragCursor = 1;
    m.DragCursor(830, 0);
    EXPECT_EQ(m.m_nTimeCursorA, 790);
    EXPECT_EQ(m.m_nTimeCursorB, 840);
    m.m_nDragCursor = 2;
    m.DragCursor(100, 0);
    EXPECT_EQ(m.m_nTimeCursorA, 160);
    EXPECT_EQ(m.m_nTimeCursorB, 210);
    m.m_bCursorsLocked = FALSE;
    m.DragCursor(900, 0);
    EXPECT_EQ(m.m_nTimeCursorB, 840);
    EXPECT_EQ(m.m_nTimeCursorA, 160);

    // Indexes: the rounded mapping, clamped at count - 1; level values on the channel's scale.
    int a = 0, b = 0;
    m.m_nTimeCursorA = 160 + 34; // 50 samples in
    m.GetCursorIndexes(a, b);
    EXPECT_EQ(a, 50);
    EXPECT_EQ(b, 999); // 1000 at the right edge
    m.m_nLevelCursorA = 470;
    m.m_nLevelCursorB = 30;
    double va = 0, vb = 0;
    m.GetLevelValues(0, va, vb);
    EXPECT_DOUBLE_EQ(va, -10);
    EXPECT_DOUBLE_EQ(vb, 10);
}

TEST(TvScopeScaleEdit, LabelsAndTypedValues)
{
    Model m(10);
    int channel = 0, label = -1;
    RECT rect{};
    // CH1's top label right of the plot's left margin, its bottom label on the bottom grid line.
    ASSERT_TRUE(m.HitTestScaleLabel(100, 30, channel, label, rect));
    EXPECT_EQ(channel, 1);
    EXPECT_EQ(label, 0);
    EXPECT_EQ(rect, (RECT{80, 24, 155, 40}));
    ASSERT_TRUE(m.HitTestScaleLabel(100, 470, channel, label, rect));
    EXPECT_EQ(label, 1);
    EXPECT_FALSE(m.HitTestScaleLabel(20, 30, channel, label, rect)); // CH3 has no samples
    m.m_Channels[0].m_bShow = FALSE;
    EXPECT_FALSE(m.HitTestScaleLabel(100, 30, channel, label, rect));
    m.m_Channels[0].m_bShow = TRUE;

    struct Case
    {
        int label;
        const char* text;
        ScaleEdit result;
        double lo, hi;
    };
    const Case cases[] = {
        {0, "12.5", ScaleEdit::Applied, -9, 13.5}, // (-10, 12.5), zero aligned to a grid line
        {0, "-20", ScaleEdit::Refused, -10, 10},   // not above the minimum: the editor stays
        {1, "20", ScaleEdit::Refused, -10, 10},
        {0, "1e3", ScaleEdit::Dropped, -10, 10}, // not digits: closed, no change
        {0, "", ScaleEdit::Dropped, -10, 10},
        {1, "-30", ScaleEdit::Applied, -28, 12}, // (-30, 10) aligned
        {1, "2", ScaleEdit::Applied, 2, 10},     // a positive minimum stays as typed
    };
    for (const Case& c : cases) {
        m.m_Channels[0].m_dMin = -10;
        m.m_Channels[0].m_dMax = 10;
        m.m_nEditChannel = 1;
        m.m_nEditLabel = c.label;
        EXPECT_EQ(m.ApplyScaleEdit(c.text), c.result) << c.text;
        EXPECT_DOUBLE_EQ(m.m_Channels[0].m_dMin, c.lo) << c.text;
        EXPECT_DOUBLE_EQ(m.m_Channels[0].m_dMax, c.hi) << c.text;
    }
    m.m_nEditLabel = 0;
    EXPECT_EQ(m.ScaleEditText(), "10.00");
}

TEST(TvScopeZoom, RectangleAlignmentAndLeaving)
{
    Model m(1000);
    m.m_nStart = 0;
    m.m_nEnd = 1000;
    m.m_Channels[1].m_nCount = 1000;
    m.m_Channels[1].m_dMin = 0;
    m.m_Channels[1].m_dMax = 50;
    EXPECT_FALSE(m.SetZoomModeValues(TRUE)); // entering does not repaint
    EXPECT_FALSE(m.SetZoomModeValues(TRUE)); // nothing when already on
    EXPECT_DOUBLE_EQ(m.m_dZoomEnd, 1000);
    EXPECT_DOUBLE_EQ(m.m_Channels[1].m_dZoomMax, 50);

    // The left half, the upper half of the plot.
    ASSERT_TRUE(m.ZoomToRect(RECT{160, 30, 500, 250}));
    EXPECT_DOUBLE_EQ(m.m_dZoomStart, 0);
    EXPECT_DOUBLE_EQ(m.m_dZoomEnd, 500);
    // CH1 (the reference) (0, 10), CH2 (25, 50): both first grid lines at their minimum already.
    EXPECT_DOUBLE_EQ(m.m_Channels[0].m_dZoomMin, 0);
    EXPECT_DOUBLE_EQ(m.m_Channels[0].m_dZoomMax, 10);
    EXPECT_DOUBLE_EQ(m.m_Channels[1].m_dZoomMin, 25);
    EXPECT_DOUBLE_EQ(m.m_Channels[1].m_dZoomMax, 50);

    // Hiding CH1 makes CH2 the reference; CH1 is no longer moved.
    m.m_Channels[0].m_bShow = FALSE;
    m.m_Channels[1].m_dZoomMin = 26;
    m.m_Channels[1].m_dZoomMax = 51;
    m.AlignZoomGrids();
    EXPECT_DOUBLE_EQ(m.m_Channels[1].m_dZoomMin, 26);
    m.m_Channels[0].m_bShow = TRUE;
    // The reference's first line (0) 0.6 above its minimum, 0.06 of its span; CH2's first line
    // (-25) 2 above its own is moved to 0.06 of its span of 20.
    m.m_Channels[0].m_dZoomMin = -0.6;
    m.m_Channels[0].m_dZoomMax = 9.4;
    m.m_Channels[1].m_dZoomMin = -27;
    m.m_Channels[1].m_dZoomMax = -7;
    m.AlignZoomGrids();
    EXPECT_NEAR(m.m_Channels[1].m_dZoomMin, -26.2, 1e-9);
    EXPECT_NEAR(m.m_Channels[1].m_dZoomMax, -6.2, 1e-9);
    // A shifted range reaching zero is aligned to zero again.
    m.m_Channels[1].m_dZoomMin = -7;
    m.m_Channels[1].m_dZoomMax = 13;
    m.AlignZoomGrids(); // shifted to (-6.2, 13.8), then aligned
    EXPECT_NEAR(m.m_Channels[1].m_dZoomMin, -6, 1e-9);
    EXPECT_NEAR(m.m_Channels[1].m_dZoomMax, 14, 1e-9);

    // Narrower than 0.00002 samples: nothing changes.
    m.m_dZoomStart = 0;
    m.m_dZoomEnd = 0.00001;
    EXPECT_FALSE(m.ZoomToRect(RECT{160, 30, 840, 470}));
    EXPECT_DOUBLE_EQ(m.m_dZoomEnd, 0.00001);

    EXPECT_TRUE(m.SetZoomModeValues(FALSE));
    EXPECT_DOUBLE_EQ(m.m_dZoomEnd, 0);
    EXPECT_DOUBLE_EQ(m.m_Channels[0].m_dZoomMax, 0);
    EXPECT_DOUBLE_EQ(m.m_Channels[0].m_dMin, -10); // the normal ranges were never touched
    EXPECT_DOUBLE_EQ(m.m_Channels[0].m_dMax, 10);
}

TEST(TvScopePick, SamplesForTheSpectrum)
{
    Model m(1000);
    m.m_nStart = 0;
    m.m_nEnd = 680; // one sample per pixel
    m.m_Channels[2].m_nCount = 1000;
    m.m_Channels[2].m_strName = "CH3";
    FftPick pick;
    ASSERT_TRUE(m.CollectFftPick(RECT{260, 100, 560, 200}, pick));
    EXPECT_EQ(pick.names, (QStringList{"CH1", "CH3"}));
    ASSERT_EQ(pick.values.size(), 600u);
    EXPECT_FLOAT_EQ(pick.values[0], 100);
    EXPECT_FLOAT_EQ(pick.values[299], 399);
    EXPECT_DOUBLE_EQ(pick.period, 0.125);
    // At most one sample apart: nothing.
    EXPECT_FALSE(m.CollectFftPick(RECT{260, 100, 261, 200}, pick));
    m.m_nEnd = 100000;
    EXPECT_FALSE(m.CollectFftPick(RECT{830, 100, 839, 200}, pick)); // both clamped to 999
}

TEST(TvScopeCrosshair, ValidSamplesAndTheWords)
{
    Model m(1000);
    m.m_nStart = 0;
    m.m_nEnd = 680;
    m.m_nFirstSample = 100;
    int i = 0;
    m.m_ptCrosshair = POINT{160 + 250, 100};
    ASSERT_TRUE(m.CrosshairSample(i));
    EXPECT_EQ(i, 250);
    m.m_ptCrosshair = POINT{160 + 50, 100}; // before the first valid sample
    EXPECT_FALSE(m.CrosshairSample(i));
    m.m_ptCrosshair = POINT{160, 100}; // on the plot's edge
    EXPECT_FALSE(m.CrosshairSample(i));
    m.m_bZoomMode = TRUE; // zoom mode has no first-sample test
    m.m_dZoomStart = 0;
    m.m_dZoomEnd = 68;
    m.m_ptCrosshair = POINT{160 + 50, 100};
    ASSERT_TRUE(m.CrosshairSample(i));
    EXPECT_EQ(i, 5);
    m.m_bZoomMode = FALSE;

    Agent agent;
    m.m_pWordAgent = &agent;
    m.m_Channels[0].m_strName = "6041 status";
    m.m_Channels[0].m_Samples[300] = 0x0237;
    m.m_Channels[1].m_strName = "6040 control";
    m.m_Channels[1].m_nCount = 1000;
    m.m_Channels[1].m_Samples[300] = 15.7;
    m.m_bShowCompare = TRUE;
    m.m_CmpChannels[0].m_strName = "Cmp1";
    m.m_CmpChannels[0].m_nCount = 500;
    m.m_CmpChannels[0].m_Samples[300] = 0x0230;
    QStringList names, values;
    m.ReadoutLines(300, names, values);
    ASSERT_EQ(names.size(), 4);
    EXPECT_EQ(values[0], "37.500\r\n");
    EXPECT_EQ(names[1], "6041 status:\r\n");
    EXPECT_EQ(values[1], "567.00000\r\n");
    EXPECT_EQ(names[2], "Cmp1:\r\n");
    EXPECT_EQ(values[2], QString::fromUtf8("560.00000 \u25b3=-7.00000\r\n"));
    EXPECT_EQ(values[3], "15.70000\r\n");
    EXPECT_EQ(agent.status, (std::vector<int>{100000 + 0x0237}));
    EXPECT_EQ(agent.control, (std::vector<int>{100000 + 15}));
    EXPECT_TRUE(m.HasControlWord());
    EXPECT_TRUE(m.HasStatusWord());
    m.m_Channels[1].m_strName = "speed";
    EXPECT_FALSE(m.HasControlWord());
}
