// The spectrum curve: its value ring, link rules, point cache and hit test.
#include "scope/FFTCurve.h"

#include <gtest/gtest.h>

using scope::CFFTCurve;
using scope::CurvePoint;

TEST(FFTCurveTest, RingAndDefaults)
{
    CFFTCurve c;
    EXPECT_EQ(c.GetColor(), 0x0000FFu);
    EXPECT_EQ(c.GetPrecision(), 2);
    float top = 0, bottom = 0;
    c.GetRange(top, bottom);
    EXPECT_EQ(top, 200);
    EXPECT_EQ(bottom, -200);
    for (int i = 0; i < scope::kCurveCapacity; ++i)
        c.AddData(float(i));
    EXPECT_EQ(c.GetDataCount(), scope::kCurveCapacity);
    EXPECT_EQ(c.AddData(-1), 0); // the 600001st value goes to index 0
    EXPECT_EQ(c.GetDataCount(), 1);
    EXPECT_EQ(c.GetData()[0], -1);
    EXPECT_EQ(c.GetData()[1], 1);
    c.ClearData();
    EXPECT_EQ(c.GetDataCount(), 0);
    EXPECT_EQ(c.GetData()[1], 0);
    c.SetRange(5, 1);
    c.RestoreRange();
    c.GetRange(top, bottom);
    EXPECT_EQ(top, 200);
}

TEST(FFTCurveTest, LinkCurveMirrorsSomeSettings)
{
    CFFTCurve c, link;
    c.ShowLinked(TRUE); // no link: not even the flag changes
    EXPECT_FALSE(c.m_bShowLinked);
    c.SetLinkCurve(&link);
    c.SetName("speed");
    c.SetAlias("CH0");
    c.SetFlag(3);
    c.SetRange(10, -10);
    c.SetDefaultRange(20, -20);
    c.SetColor(0x123456);
    c.SetLineWidth(3);
    EXPECT_EQ(link.GetName(), "speed");
    EXPECT_EQ(link.GetAlias(), "CH0");
    EXPECT_EQ(link.GetFlag(), 3);
    float top = 0, bottom = 0;
    link.GetRange(top, bottom);
    EXPECT_EQ(top, 10);
    link.GetDefaultRange(top, bottom);
    EXPECT_EQ(bottom, -20);
    EXPECT_EQ(link.GetColor(), 0x0000FFu);
    EXPECT_EQ(link.GetLineWidth(), 1);
    // Hiding hides the link; showing shows it only once ShowLinked(TRUE) was called.
    c.Show(FALSE);
    EXPECT_FALSE(link.IsShow());
    c.Show(TRUE);
    EXPECT_FALSE(link.IsShow());
    c.ShowLinked(TRUE);
    EXPECT_TRUE(link.IsShow());
    c.ShowLinked(FALSE);
    EXPECT_FALSE(link.IsShow());
}

TEST(FFTCurveTest, PointCacheAndHitTest)
{
    CFFTCurve c;
    const POINT origin{3, 4};
    // A cache never drawn into: only entry `first`, (0, 0), counts.
    EXPECT_TRUE(c.HitTest(0, 10, &origin));
    const POINT far{30, 40};
    EXPECT_FALSE(c.HitTest(0, 10, &far));
    EXPECT_FALSE(c.HitTest(5, 5, &origin));
    EXPECT_FALSE(c.HitTest(0, scope::kCurveCapacity, &origin));

    CurvePoint* cache = c.GetPoints();
    cache[1] = {100, 100, TRUE};
    cache[2] = {200, 200, TRUE}; // a 45-degree line
    cache[3] = {205, 300, TRUE}; // then a near-vertical step
    const POINT onLine{150, 152}, offLine{150, 180}, inStep{203, 250}, besideStep{203, 320};
    EXPECT_TRUE(c.HitTest(1, 5, &onLine));
    EXPECT_FALSE(c.HitTest(1, 5, &offLine));
    EXPECT_TRUE(c.HitTest(1, 5, &inStep));
    EXPECT_FALSE(c.HitTest(1, 5, &besideStep));
    const POINT pastEnd{400, 300};
    EXPECT_FALSE(c.HitTest(1, 5, &pastEnd));

    // ResetPoints ignores bad ranges and clears good ones.
    c.ResetPoints(5, 4);
    c.ResetPoints(-1, 10);
    c.ResetPoints(0, scope::kCurveCapacity);
    EXPECT_TRUE(cache[2].valid);
    c.ResetPoints(0, 3);
    EXPECT_FALSE(cache[2].valid);
    const POINT a{0, 0}, b{3, 4};
    EXPECT_FLOAT_EQ(c.CalcDistance(&a, &b), 5.0f);
}
