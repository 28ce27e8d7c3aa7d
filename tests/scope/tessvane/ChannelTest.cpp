// Tessvane's trace containers: the automatic range with its zero alignment, the per-division
// choices, the statistics and the bit reading, and the capacity.
#include "scope/tessvane/Channel.h"

#include <gtest/gtest.h>

#include <vector>

using namespace tessvane;

namespace {
// AppendSamples() continues at m_nCount, so setting it to 0 makes the new values replace the old.
// The range is left as it was.
void Fill(CChannel& c, const std::vector<double>& v)
{
    c.m_nCount = 0;
    c.AppendSamples(v, int(v.size()));
}
} // namespace

TEST(TvChannel, AutoScaleCentresTenDivisionsAndAlignsZero)
{
    struct Case
    {
        std::vector<double> samples;
        int decimals;
        double min, max;
    };
    std::vector<double> ramp;
    for (int i = 0; i < 100; ++i)
        ramp.push_back(i * 0.1);
    // Each range is ten steps wide: the ramp's -6..14 is 10 * 2. The flat trace of 3 has no span
    // to derive a step from; with step 1 it gets -2..8, which puts 3 on the middle line.
    const Case cases[] = {
        {ramp, 2, -6, 14},                  // step 2, zero already on a line
        {{3, 3, 3}, 0, -2, 8},              // a flat trace: step 1
        {{-100, -95, -90}, 1, -106, -86},   // wholly negative: not aligned
        {{-0.07, -0.065}, 3, -0.12, -0.02}, // step 0.01
        {{3, 3, 3}, 4, -5, 5},              // decimals outside 0..3: centred on zero
        {{0.1, 0.55}, 2, -0.2, 0.8},        // step 0.1
    };
    for (const Case& c : cases) {
        CChannel ch;
        ch.m_nDecimals = c.decimals;
        Fill(ch, c.samples);
        ch.AutoScale();
        // Steps such as 0.01 have no exact binary form, so a small tolerance is allowed.
        EXPECT_NEAR(ch.m_dMin, c.min, 1e-9) << c.samples.front();
        EXPECT_NEAR(ch.m_dMax, c.max, 1e-9) << c.samples.front();
    }
}

TEST(TvChannel, AlignRangeToZero)
{
    struct Case
    {
        double min, max, alignedMin, alignedMax;
    };
    // The span stays and zero moves to a division line. For -10..12.5 a division is 2.25 and zero
    // lies 4.44 divisions up; at 4 divisions the range is -9..13.5. A range without zero inside,
    // or without any span, stays as it is.
    for (const Case& c : {Case{-10, 12.5, -9, 13.5}, Case{0, 100, 0, 100}, Case{5, 10, 5, 10},
                          Case{-3, 7, -3, 7}, Case{-1, -1, -1, -1}, Case{-25, 5, -24, 6},
                          // -0.3 + 3 * 0.1 is 5.6e-17, not 0.0: still zero on a line
                          Case{-0.3, 0.7, -0.3, 0.7}}) {
        double lo = c.min, hi = c.max;
        AlignRangeToZero(lo, hi);
        EXPECT_DOUBLE_EQ(lo, c.alignedMin) << c.min << ".." << c.max;
        EXPECT_DOUBLE_EQ(hi, c.alignedMax) << c.min << ".." << c.max;
    }
    CChannel ch;
    ch.SetRange(-10, 12.5);
    EXPECT_DOUBLE_EQ(ch.m_dMin, -9);
    ch.SetRange(-12.5, -1); // a negative maximum is stored as given
    EXPECT_DOUBLE_EQ(ch.m_dMin, -12.5);
}

TEST(TvChannel, ScaleChoicesFollowTheSpan)
{
    struct Case
    {
        double min, max;
        int count;
        const char* last;
    };
    // The choices run 1, 2, 5 per decade from 0.010 up to the span. A span of 0.1 gives 0.01,
    // 0.02, 0.05 and 0.1, four in all; 3 is no such step and gives an empty list. For 1e12 the
    // list ends at its last entry.
    for (const Case& c :
         {Case{-10, 10, 11, "20.000"}, Case{0, 3, 0, ""}, Case{-0.12, -0.02, 4, "0.100"},
          Case{0, 10, 10, "10.000"}, Case{0, 2e4, 20, "20000"}, Case{0, 1e12, 34, "1000000000"}}) {
        CChannel ch;
        ch.m_dMin = c.min;
        ch.m_dMax = c.max;
        // The old entry must be gone afterwards, also where no choice is found.
        QStringList out{QStringLiteral("stale")};
        ch.GetScaleChoices(out);
        ASSERT_EQ(out.size(), c.count) << c.min << ".." << c.max;
        if (c.count) {
            EXPECT_EQ(out.front(), "0.010");
            EXPECT_EQ(out.back(), c.last);
        }
    }
    // From index 18, which is 10000, the text has no decimals.
    EXPECT_EQ(ScaleChoiceText(17), "5000.000");
    EXPECT_EQ(ScaleChoiceText(18), "10000");
}

TEST(TvChannel, StatisticsOverTheirIndexRanges)
{
    CChannel ch;
    Fill(ch, {1, -1, 1, -1, 5});
    // The end index is left out here: with the 5 at index 4 the result would be about 2.41.
    // GetMax() and GetMin() include theirs. An empty range gives 0 instead of a division by zero.
    EXPECT_DOUBLE_EQ(ch.GetRms(0, 4), 1);
    EXPECT_DOUBLE_EQ(ch.GetRms(5, 5), 0);
    EXPECT_DOUBLE_EQ(ch.GetMax(0, 4), 5); // both ends included
    EXPECT_DOUBLE_EQ(ch.GetMin(1, 3), -1);
    // Outside the array nothing is read.
    EXPECT_DOUBLE_EQ(ch.GetMax(kScopeSampleCapacity, kScopeSampleCapacity + 9), 0);
    EXPECT_DOUBLE_EQ(ch.GetMin(-5, 0), 1);
    // Negative indexes are neither read nor counted. Dividing by 8 instead of 4 would give about
    // 0.71.
    EXPECT_DOUBLE_EQ(ch.GetRms(-4, 4), 1);
}

TEST(TvChannel, AppendsStopAtTheCapacity)
{
    CChannel ch;
    const std::vector<double> block(25000, 2.5);
    // The return value is the new total, not the number added. The third block fits in part and is
    // cut at the capacity.
    EXPECT_EQ(ch.AppendSamples(block, 25000), 25000);
    EXPECT_EQ(ch.AppendSamples(block, 25000), 50000);
    EXPECT_EQ(ch.AppendSamples(block, 25000), kScopeSampleCapacity);
    EXPECT_EQ(ch.AppendSamples(block, 25000), kScopeSampleCapacity);
    EXPECT_EQ(ch.AppendSamples(std::vector<double>{1, 2}, 9), kScopeSampleCapacity);

    CDIDOChannel bits;
    const std::vector<UINT> words(70000, 0x84);
    EXPECT_EQ(bits.AppendSamples(words, 70000), kScopeSampleCapacity);
    bits.Clear();
    EXPECT_EQ(bits.m_nCount, 0);
    EXPECT_EQ(bits.AppendSamples(words, 3), 3);
}

TEST(TvChannel, BitValuesFollowTheShownBits)
{
    CDIDOChannel bits;
    // The shown bits are numbered from the lowest: k = 0 is bit 2 with name "a", k = 1 is bit 7
    // with name "b".
    bits.SetBits((1u << 2) | (1u << 7), {QStringLiteral("a"), QStringLiteral("b")}, {0x0000FF, 0x00FF00});
    bits.AppendSamples({0x0080, 0x0004, 0xFFFFFFFFu}, 3);
    EXPECT_EQ(bits.GetBitCount(), 2);
    EXPECT_EQ(bits.GetBitName(1), "b");
    EXPECT_EQ(bits.GetBitValue(0, 1), 1); // k = 1 is bit 7
    EXPECT_EQ(bits.GetBitValue(0, 0), 0);
    EXPECT_EQ(bits.GetBitValue(1, 0), 1);
    // The word has all bits set, so the 0 comes from k being out of range and not from the data.
    EXPECT_EQ(bits.GetBitValue(2, 2), 0); // only two bits are shown
    EXPECT_EQ(bits.GetBitValue(kScopeSampleCapacity, 0), 0);
    bits.Clear();
    EXPECT_EQ(bits.GetBitCount(), 0);
    EXPECT_TRUE(bits.m_arrNames.isEmpty());
}
