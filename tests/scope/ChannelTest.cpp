// The trace model: ranges, scale choices, statistics and bit states.
#include "scope/kovalin/Channel.h"

#include <gtest/gtest.h>

#include <QObject>
#include <QVariant>

#include <cmath>
#include <limits>

using namespace kovalin;

namespace {

// The count passed along is the full length of the list, so every value given becomes a sample.
void Fill(CChannel& c, std::initializer_list<double> values)
{
    c.AppendSamples(std::vector<double>(values), int(values.size()));
}

} // namespace

TEST(ChannelTest, ConstructionPresizesAndChecksIndexes)
{
    CChannel c;
    EXPECT_EQ(c.m_arrSamples.GetSize(), 60000);
    EXPECT_EQ(c.m_nCount, 0);
    EXPECT_TRUE(c.m_bVisible);
    EXPECT_THROW(c.m_arrSamples[60000], std::out_of_range);
    EXPECT_THROW(c.m_arrSamples[-1], std::out_of_range);
    CDIDOChannel w;
    EXPECT_EQ(w.m_arrSamples.GetSize(), 60000);
    EXPECT_THROW(w.GetBitState(60000, 0), std::out_of_range);
    // The owner may resize the buffer.
    c.m_arrSamples.SetSize(1000000);
    EXPECT_NO_THROW(c.m_arrSamples[999999] = 1);
}

TEST(ChannelTest, AutoScaleFitsTenSteps)
{
    struct Case
    {
        std::vector<double> samples;
        double min, max;
    };
    // Each expected range is ten steps wide and centred on a multiple k of the step: min = (k - 5)
    // * step and max = (k + 5) * step. For -3.2 and 7.9 the span 11.1 leads to step 5, and the
    // middle 2.35 gives k = 0, hence -25 to 25.
    const Case cases[] = {
        {{}, -5, 5},               // sample 0 of the presized array, step 1
        {{3, 3, 3}, -2, 8},        // flat: step 1, k = 3
        {{-3.2, 7.9, 1}, -25, 25}, // x = 2.22, step 5, mid 2.35
        {{0, 0.001}, -0.05, 0.05},
        {{2e12, 2e12}, 2e12 - 5, 2e12 + 5}, // far beyond an int
    };
    for (const Case& k : cases) {
        CChannel c;
        c.AppendSamples(k.samples, int(k.samples.size()));
        // A marker value: AutoScale sets the range but must leave the zoom limits alone.
        c.m_dZoomMin = 7;
        c.AutoScale();
        EXPECT_DOUBLE_EQ(c.m_dMin, k.min) << k.samples.size();
        EXPECT_DOUBLE_EQ(c.m_dMax, k.max) << k.samples.size();
        EXPECT_EQ(c.m_dZoomMin, 7);
    }
}

TEST(ChannelTest, ScaleChoicesFollowTheSpan)
{
    struct Case
    {
        double min, max;
        int count;
    };
    // The choices climb 0.010, 0.020, 0.050, 0.100 and so on. Span 10 gives ten of them, ending at
    // 10.000, and span 15 still ends there. An empty or reversed span gives none, and 1e12 stops
    // at the 34th, 1000000000.000.
    const Case cases[] = {{-5, 5, 10}, {0, 15, 10}, {0, 0.5, 6},   {0, 0, 0},   {5, -5, 0},
                          {0, 0.3, 0}, {0, 40, 0},  {0, 1e12, 34}, {0, 20, 11}, {0, 5e8, 33}};
    for (const Case& k : cases) {
        CChannel c;
        c.m_dMin = k.min;
        c.m_dMax = k.max;
        // The old entry must vanish even when there are no choices to list.
        QStringList out{"stale"};
        c.GetScaleChoices(out);
        EXPECT_EQ(out.size(), k.count) << k.min << ".." << k.max;
        if (k.count > 0) {
            EXPECT_EQ(out.first(), "0.010");
            EXPECT_EQ(out.last(), ScaleStepText(k.count - 1));
        }
    }
    // The span that AutoScale computes as 0.0999... still lists up to 0.100.
    CChannel c;
    Fill(c, {-0.08, -0.05});
    c.AutoScale();
    // The step is 0.01 and the centre -0.07, so the range runs five steps to either side.
    EXPECT_DOUBLE_EQ(c.m_dMin, -0.12);
    EXPECT_DOUBLE_EQ(c.m_dMax, -0.02);
    QStringList out;
    c.GetScaleChoices(out);
    EXPECT_EQ(out, QStringList({"0.010", "0.020", "0.050", "0.100"}));
    EXPECT_EQ(ScaleStepText(33), "1000000000.000");
}

TEST(ChannelTest, MaxMinRms)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    CChannel c;
    // The NaN at index 2 lies inside several of the ranges below and must not spoil their results.
    Fill(c, {1, 4, nan, -2, 4, 9, 0, 3});
    EXPECT_EQ(c.GetMax(0, 4), 4);
    EXPECT_EQ(c.GetMin(0, 7), -2);
    EXPECT_EQ(c.GetMax(5, 2), 9);  // from > to: sample from
    EXPECT_EQ(c.GetMin(2, 3), -2); // a NaN start gives way to a number
    EXPECT_EQ(c.GetRms(7, 7), 0);
    EXPECT_EQ(c.GetRms(7, 3), 0);
    // The end index is left out here: samples 3, 4 and 5 are -2, 4 and 9. GetMax and GetMin
    // include theirs, as GetMin(2, 3) finds the -2 at index 3. An empty or reversed range
    // therefore has an RMS of 0 but still a maximum.
    EXPECT_DOUBLE_EQ(c.GetRms(3, 6), std::sqrt((4.0 + 16 + 81) / 3));
    EXPECT_THROW(c.GetMax(60000, 60001), std::out_of_range);
}

TEST(ChannelTest, AssignmentKeepsTheTargetsLabel)
{
    QObject sourceBox, targetBox;
    CChannel source, target;
    // A plain QObject is enough as a label, because the name is passed on through its "text"
    // property.
    source.m_pLabel = &sourceBox;
    target.m_pLabel = &targetBox;
    source.SetName("Speed");
    EXPECT_EQ(sourceBox.property("text").toString(), "Speed");
    source.m_crColor = RGB(1, 2, 3);
    source.m_dMin = -1;
    source.m_dMax = 1;
    source.m_rcScale = RECT{1, 2, 3, 4};
    Fill(source, {5, 6});
    source.m_arrSamples.SetSize(100);
    target = source;
    EXPECT_EQ(target.m_pLabel, &targetBox);
    EXPECT_EQ(targetBox.property("text").toString(), "Speed");
    EXPECT_EQ(target.m_nCount, 2);
    EXPECT_EQ(target.m_arrSamples.GetSize(), 100);
    EXPECT_EQ(target.m_arrSamples[1], 6);
    EXPECT_EQ(target.m_crColor, RGB(1, 2, 3));
    // The scale rectangle, like the label, stays the target's own; name, colour, samples and
    // buffer size are taken over.
    EXPECT_EQ(target.m_rcScale, RECT{});
    // Assigning a channel to itself must not lose its samples.
    target = target;
    EXPECT_EQ(target.m_nCount, 2);
}

TEST(ChannelTest, BitStatesAndReset)
{
    CDIDOChannel w;
    // 0x0011 has bits 0 and 4 set, so the first name belongs to bit 0 and the second to bit 4.
    w.SetSelection(0x0011, {"S-ON", "ALM"}, {RGB(255, 0, 0), RGB(0, 255, 0)});
    EXPECT_EQ(w.GetSelectedCount(), 2);
    w.AppendSamples(std::vector<int>{0x0010, 0x0001, 0xFFEF}, 3);
    EXPECT_EQ(w.GetBitPosition(1), 4);
    EXPECT_EQ(w.GetBitState(0, 1), 1); // n = 1 tests bit 4
    EXPECT_EQ(w.GetBitState(0, 0), 0);
    EXPECT_EQ(w.GetBitState(1, 0), 1);
    // An index past the traced bits reads as 0 even though this sample has other bits set, whereas
    // asking for the name of such a bit throws.
    EXPECT_EQ(w.GetBitState(2, 2), 0); // only two bits traced
    EXPECT_EQ(w.GetBitName(1), "ALM");
    EXPECT_THROW(w.GetBitName(2), std::out_of_range);
    w.m_bVisible = FALSE;
    // Reset drops samples and selection, and zeroes the buffer at its standard size, but keeps the
    // visibility chosen before.
    w.Reset();
    EXPECT_FALSE(w.m_bVisible);
    EXPECT_EQ(w.m_nCount, 0);
    EXPECT_EQ(w.GetSelectedCount(), 0);
    EXPECT_TRUE(w.m_arrNames.isEmpty());
    EXPECT_EQ(w.m_arrSamples.GetSize(), 60000);
    EXPECT_EQ(w.m_arrSamples[0], 0);
}
