/*
 * Checks one curve on its own: defaults, the sample buffer, the marks on drawn points, hit testing
 * and what passes to a linked curve. Samples enter through AddData, while drawn points are written
 * straight into the array from GetPoints, so hit testing needs neither samples nor a graph.
 * HitTest and ResetPoints take an inclusive index span into that array. The link tests build on
 * the state left by earlier calls, so their order matters.
 */
#include "trace/Curve.h"

#include <gtest/gtest.h>

using wavrel::CCurve;
using wavrel::kMaxSamples;

TEST(CCurve, NewCurveHasTheDefaults)
{
    CCurve c;
    EXPECT_EQ(c.GetRange(), (CurveRange{200.0f, -200.0f}));
    EXPECT_EQ(c.GetDefaultRange(), (CurveRange{200.0f, -200.0f}));
    EXPECT_EQ(c.GetColor(), RGB(255, 0, 0));
    // A colour keeps red in its lowest byte, so pure red is 0x0000FF and not 0xFF0000.
    EXPECT_EQ(c.GetColor(), 0x0000FFu);
    EXPECT_EQ(c.IsShow(), 1);
    EXPECT_EQ(c.IsShowValue(), 1);
    EXPECT_EQ(c.IsShowInLegend(), 1);
    EXPECT_EQ(c.IsShowAxis(), 0);
    EXPECT_EQ(c.GetLineWidth(), 1);
    EXPECT_EQ(c.GetLineType(), 0);
    EXPECT_EQ(c.GetPrecision(), 3);
    EXPECT_EQ(c.GetFlag(), 0);
    EXPECT_EQ(c.GetLinkCurve(), nullptr);
    EXPECT_EQ(c.WritePosition(), 0);
    // The reserved slots keep their interface defaults.
    EXPECT_EQ(c.GetReservedInt2(), 1);
    EXPECT_EQ(c.GetReservedInt1(), 0);
    EXPECT_EQ(c.Reserved36(1, 2), 0);
    EXPECT_TRUE(c.GetReservedText1().isEmpty());
}

TEST(CCurve, AddDataWrapsAfterTwelveThousandSamples)
{
    CCurve c;
    for (int i = 0; i < kMaxSamples; ++i)
        c.AddData(float(i));
    for (int i : {0, 1, 5000, 11999})
        EXPECT_EQ(c.GetData()[i], float(i));
    // With the buffer just filled the position is one past the last index; it wraps only on the
    // next AddData, which overwrites entry 0 and leaves 1.
    EXPECT_EQ(c.WritePosition(), kMaxSamples);
    c.AddData(-7.5f);
    EXPECT_EQ(c.GetData()[0], -7.5f);
    EXPECT_EQ(c.GetData()[1], 1.0f);
    EXPECT_EQ(c.WritePosition(), 1);

    c.GetPoints()[3] = CurvePoint{4, 5, 1};
    // Clearing covers samples, drawn points and write position together.
    c.ClearData();
    EXPECT_EQ(c.GetData()[11999], 0.0f);
    EXPECT_EQ(c.GetPoints()[3].x, 0);
    EXPECT_EQ(c.GetPoints()[3].valid, 0);
    EXPECT_EQ(c.WritePosition(), 0);
}

TEST(CCurve, ResetPointsClearsOnlyAValidSpan)
{
    CCurve c;
    auto markAll = [&] {
        for (int i = 0; i < kMaxSamples; ++i)
            c.GetPoints()[i] = CurvePoint{i, i, 1};
    };
    auto validCount = [&] {
        int n = 0;
        for (int i = 0; i < kMaxSamples; ++i)
            n += c.GetPoints()[i].valid;
        return n;
    };
    markAll();
    // Bad spans are refused whole, not clamped: reversed, negative start, and an end of 12000
    // where 11999 is the last index.
    c.ResetPoints(5, 4);
    c.ResetPoints(-1, 10);
    c.ResetPoints(0, 12000);
    EXPECT_EQ(validCount(), kMaxSamples);
    // Both ends count, so 10 to 19 clears ten marks, and neighbours 9 and 20 keep theirs.
    c.ResetPoints(10, 19);
    EXPECT_EQ(validCount(), kMaxSamples - 10);
    EXPECT_EQ(c.GetPoints()[9].valid, 1);
    EXPECT_EQ(c.GetPoints()[20].valid, 1);
    EXPECT_EQ(c.GetPoints()[15].x, 15); // only the mark goes
    c.ResetPoints(0, 11999);
    EXPECT_EQ(validCount(), 0);
}

TEST(CCurve, CalcDistanceIsEuclidean)
{
    CCurve c;
    const POINT a{1, 2}, b{4, 6};
    // The offsets are 3 and 4, which gives 5.
    EXPECT_FLOAT_EQ(c.CalcDistance(&a, &b), 5.0f);
    EXPECT_FLOAT_EQ(c.CalcDistance(&a, &a), 0.0f);
}

namespace {
// Writes points from index 0 upwards and leaves the samples and write position alone.
void Fill(CCurve& c, std::initializer_list<CurvePoint> points)
{
    int i = 0;
    for (const CurvePoint& p : points)
        c.GetPoints()[i++] = p;
}
} // namespace

TEST(CCurve, HitTestFollowsTheStraightLineBetweenDistantPoints)
{
    CCurve c;
    // Two drawn points 100 pixels apart: (100, 100) and (200, 200).
    Fill(c, {{100, 100, 1}, {200, 200, 1}});
    struct Case
    {
        POINT p;
        BOOL hit;
    };
    // At x 150 the line is at y 150. Seven rows above or below still hits, eight misses. (205,
    // 205) lies past the last point but close enough to it.
    for (Case k :
         {Case{{150, 150}, TRUE}, Case{{150, 157}, TRUE}, Case{{150, 158}, FALSE}, Case{{150, 143}, TRUE},
          Case{{150, 142}, FALSE}, Case{{103, 103}, TRUE}, Case{{205, 205}, TRUE}, Case{{120, 180}, FALSE}}) {
        SCOPED_TRACE(testing::Message() << k.p.x << "," << k.p.y);
        EXPECT_EQ(c.HitTest(0, 1, &k.p), k.hit);
    }
    const POINT p{150, 150};
    // A span needs two different indexes in rising order, both inside the buffer; even a point
    // exactly on the line misses otherwise.
    EXPECT_EQ(c.HitTest(0, 0, &p), FALSE);
    EXPECT_EQ(c.HitTest(1, 0, &p), FALSE);
    EXPECT_EQ(c.HitTest(0, 12000, &p), FALSE);
}

TEST(CCurve, HitTestInsideASteepStep)
{
    CCurve c;
    // A vertical run: x 100 -> 103, y 50 -> 250.
    Fill(c, {{100, 50, 1}, {103, 250, 1}});
    struct Case
    {
        POINT p;
        BOOL hit;
    };
    // Vertical distance alone would fail here: at x 102 the line is at y 183, yet (102, 60) hits
    // because the line passes within two pixels of it. Beyond the ends, 5 rows hits and 20 misses.
    for (Case k :
         {Case{{101, 150}, TRUE}, Case{{102, 60}, TRUE}, Case{{101, 270}, FALSE}, Case{{101, 30}, FALSE},
          Case{{110, 150}, FALSE} /* right of the step */, Case{{101, 255}, TRUE} /* near the end */}) {
        SCOPED_TRACE(testing::Message() << k.p.x << "," << k.p.y);
        EXPECT_EQ(c.HitTest(0, 1, &k.p), k.hit);
    }
}

TEST(CCurve, HitTestAtTheEnds)
{
    CCurve c;
    Fill(c, {{100, 100, 1}, {110, 100, 1}, {120, 100, 1}});
    // Left of every point: only the first point counts.
    POINT p{95, 100};
    // Five pixels from the first point hits; the 20 pixels tried next do not.
    EXPECT_TRUE(c.HitTest(0, 2, &p));
    p = {80, 100};
    EXPECT_FALSE(c.HitTest(0, 2, &p));
    // Right of every point: only the last one counts.
    p = {126, 103};
    EXPECT_TRUE(c.HitTest(0, 2, &p));
    p = {140, 100};
    EXPECT_FALSE(c.HitTest(0, 2, &p));
    // Invalid entries are skipped.
    c.ResetPoints(1, 1);
    // With entry 1 unmarked, entries 0 and 2 are joined directly, and the pointer is 7 rows below
    // that line.
    p = {110, 107};
    EXPECT_TRUE(c.HitTest(0, 2, &p)); // on the line (100,100)-(120,100)
}

TEST(CCurve, LinkedCurveFollowsVisibilityAndSettings)
{
    // Both curves live on the stack, so the link must not own its target.
    CCurve source, cmp;
    // Without a link, ShowLinked stores nothing.
    source.ShowLinked(1);
    EXPECT_EQ(source.IsLinkShown(), 0);

    source.SetLinkCurve(&cmp);
    source.Show(0);
    source.ShowLinked(1);
    EXPECT_EQ(source.IsLinkShown(), 1);
    EXPECT_EQ(cmp.IsShow(), 0); // hidden with its hidden source
    source.Show(1);
    EXPECT_EQ(cmp.IsShow(), 1);
    source.ShowLinked(0);
    EXPECT_EQ(cmp.IsShow(), 0);
    source.Show(1); // link not shown: stays hidden
    EXPECT_EQ(cmp.IsShow(), 0);
    source.ShowLinked(1);
    source.Show(0); // hiding always passes on
    EXPECT_EQ(cmp.IsShow(), 0);

    // Flag, name, alias and both ranges reach the linked curve even while the source is hidden.
    // Colour and line width do not, so the linked curve keeps its own look.
    source.SetFlag(3);
    source.SetName(QStringLiteral("速度"));
    source.SetAlias(QStringLiteral("v"));
    source.SetDefaultRange(10, -10);
    source.SetRange(5, -5);
    source.SetColor(RGB(1, 2, 3));
    source.SetLineWidth(3);
    EXPECT_EQ(cmp.GetFlag(), 3);
    EXPECT_EQ(cmp.GetName(), QStringLiteral("速度"));
    EXPECT_EQ(cmp.StoredAlias(), QStringLiteral("v"));
    EXPECT_EQ(cmp.GetDefaultRange(), (CurveRange{10, -10}));
    EXPECT_EQ(cmp.GetRange(), (CurveRange{5, -5}));
    EXPECT_EQ(cmp.GetColor(), RGB(255, 0, 0));
    EXPECT_EQ(cmp.GetLineWidth(), 1);
    source.RestoreRange(); // not passed on
    EXPECT_EQ(source.GetRange(), (CurveRange{10, -10}));
    EXPECT_EQ(cmp.GetRange(), (CurveRange{5, -5}));
    // The label text is the name.
    EXPECT_EQ(source.GetAlias(), QStringLiteral("速度"));
}
