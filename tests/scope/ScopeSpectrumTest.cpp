// The resonance analysis without widgets: padding, spectra, peak reduction, marks and panes.
#include "scope/kovalin/ScopeSpectrum.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

using namespace kovalin;

TEST(ScopeSpectrumTest, PaddingToPowersOfTwo)
{
    struct Case
    {
        int samples, padded;
    };
    for (const Case& k : {Case{0, 1}, Case{1, 1}, Case{2, 2}, Case{3, 4}, Case{4096, 4096}, Case{4097, 8192}})
        EXPECT_EQ(PaddedLength(k.samples), k.padded) << k.samples;
    int points = 0;
    const std::vector<float> out = PadToPowerOfTwo({1, 2, 3, 4, 5, 6}, 2, points);
    EXPECT_EQ(points, 4);
    EXPECT_EQ(out, (std::vector<float>{1, 2, 3, 0, 4, 5, 6, 0}));
}

TEST(ScopeSpectrumTest, CurvesOfSetData)
{
    int points = 0;
    auto curves = MakeCurves({1, 2, 3, 4, 5, 6}, {"speed", "torque"}, {0x0000FF, 0x00FF00}, points);
    ASSERT_EQ(curves.size(), 2u);
    EXPECT_EQ(points, 4);
    EXPECT_EQ(curves[1]->GetDataCount(), 4);
    EXPECT_EQ(curves[1]->GetData()[0], 4);
    EXPECT_EQ(curves[1]->GetName(), "torque");
    EXPECT_EQ(curves[1]->GetAlias(), "CH1");
    EXPECT_EQ(curves[1]->GetColor(), 0x00FF00u);
    EXPECT_TRUE(curves[0]->IsShowAxis());
    EXPECT_TRUE(MakeCurves({1, 2}, {}, {}, points).empty());
    // More than 524288 samples per channel after padding would wrap the curve's ring.
    EXPECT_TRUE(MakeCurves(std::vector<float>(524289), {"long"}, {0}, points).empty());
    EXPECT_EQ(MakeCurves(std::vector<float>(524288), {"fits"}, {0}, points).size(), 1u);
}

TEST(ScopeSpectrumTest, SineReadsItsAmplitudeOnTheFrequencyAxis)
{
    const int n = 4096;
    const double a = 2.5;
    const int bin = 100;
    std::vector<float> samples(n);
    for (int q = 0; q < n; ++q)
        samples[std::size_t(q)] = float(a * std::sin(2 * std::numbers::pi * bin * q / n));
    int points = 0;
    auto curves = MakeCurves(samples, {"sine"}, {0}, points);
    const ChannelSpectrum s = ComputeSpectrum(*curves[0], 0.125f, points);
    EXPECT_FLOAT_EQ(s.df, 1.953125f);
    EXPECT_EQ(s.half, 2048);
    ASSERT_EQ(s.frequencies.size(), 2048u - 3);
    EXPECT_DOUBLE_EQ(s.frequencies.front(), 5.859375);
    EXPECT_DOUBLE_EQ(double(s.half) * s.df, 4000.0);
    EXPECT_NEAR(s.amplitudes[bin - 3], a, 1e-4);
    EXPECT_NEAR(s.amplitudes[bin + 10 - 3], 0, 1e-4);
    EXPECT_NE(std::find(s.marked.begin(), s.marked.end(), bin - 3), s.marked.end());

    // A curve of fewer than eight values has no bins (bins start at 3).
    auto tiny = MakeCurves({1, 2, 3, 4}, {"tiny"}, {0}, points);
    const ChannelSpectrum t = ComputeSpectrum(*tiny[0], 0.125f, points);
    EXPECT_TRUE(t.amplitudes.empty());
    EXPECT_EQ(t.half, 2);
}

TEST(ScopeSpectrumTest, ReducePeaks)
{
    struct Case
    {
        std::vector<double> in;
        int flag;
        std::vector<double> out;
    };
    const Case cases[] = {
        {{}, 1, {}},
        {{5, 1, 4, 2}, 1, {1, 2, 4, 5}}, // ten or fewer: sorted, not reduced
        // Maxima 3, 7, 9 of eleven values (8, 8, 4 falls: no maximum).
        {{1, 3, 2, 7, 5, 9, 8, 8, 4, 1, 0}, 1, {3, 7, 9}},
        // A flat top counts once; a flat at the end takes the direction before it.
        {{0, 1, 5, 5, 5, 2, 1, 0, 1, 0, 0, 0}, 1, {1, 5}},
        // At a deeper level the list's first value stays.
        {{6, 1, 3, 2, 7, 5, 9, 8, 8, 4, 1, 0}, 0, {3, 6, 7, 9}},
        // A rising list has no maximum.
        {{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 1, {}},
    };
    for (const Case& k : cases) {
        std::vector<double> out;
        ReducePeaks(k.in, out, k.flag);
        EXPECT_EQ(out, k.out) << k.in.size();
    }
    // Many maxima are reduced level by level: the rising list of the comb's maxima keeps only its
    // first value at the next level.
    std::vector<double> comb;
    for (int i = 0; i < 2000; ++i)
        comb.push_back(i % 2 ? double(i) : 0.0);
    std::vector<double> out;
    ReducePeaks(comb, out, 1);
    EXPECT_EQ(out, std::vector<double>{1});
}

TEST(ScopeSpectrumTest, MarksAndPanes)
{
    // The two largest peaks, from the lowest frequency on.
    EXPECT_EQ(MarkPeaks({1, 9, 2, 5, 3}, {5, 9}), (std::vector<int>{1, 3}));
    // Equal top peaks: the first point counts twice, one more point may follow.
    EXPECT_EQ(MarkPeaks({1, 9, 2, 9, 9}, {9, 9}), (std::vector<int>{1, 1, 3}));
    EXPECT_EQ(MarkPeaks({1, 2}, {2}), (std::vector<int>{1}));
    EXPECT_TRUE(MarkPeaks({1, 2}, {}).empty());

    EXPECT_EQ(PanePercents(1), (std::vector<int>{100}));
    EXPECT_EQ(PanePercents(2), (std::vector<int>{50, 50}));
    EXPECT_EQ(PanePercents(3), (std::vector<int>{33, 33, 34}));

    EXPECT_EQ(ReadoutText(false, 12), "--");
    EXPECT_EQ(ReadoutText(true, 1234.56789), "Frequnce: 1234.568");
}
