// The spectral analysis of the frequency-response test on synthetic banks with known answers.
#include "frf/Wenfold.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace {

constexpr int N = Wenfold::kBankSamples;

double WrapDeg(double d)
{
    d = std::fmod(d, 360.0);
    if (d > 180.0)
        d -= 360.0;
    if (d <= -180.0)
        d += 360.0;
    return d;
}

// Bank 0: a multisine on every third line from 3 (neighbours unexcited); bank 1: bank 0 delayed
// circularly by `delay` samples and scaled by `scale`.
std::vector<double> DelayedFragment(int delay, double scale, std::vector<int>* lines)
{
    std::vector<double> s(2 * N);
    for (int k = 3; k < 2040; k += 3) {
        lines->push_back(k);
        const double phase0 = 0.37 * k;
        for (int t = 0; t < N; ++t)
            s[t] += std::cos(2.0 * std::numbers::pi * k * t / N + phase0);
    }
    for (int t = 0; t < N; ++t)
        s[N + t] = scale * s[((t - delay) % N + N) % N];
    return s;
}

struct Outputs
{
    std::vector<double> freq = std::vector<double>(Wenfold::kOutputLines + 4, 7.0);
    std::vector<double> gain = std::vector<double>(Wenfold::kOutputLines + 4, 7.0);
    std::vector<double> phase = std::vector<double>(Wenfold::kOutputLines + 4, 7.0);
    int lines = -1;
    int Run(const double* s, int count, double fs)
    {
        return Wenfold::getNewBodeGraph(s, count, fs, freq.data(), gain.data(), phase.data(), &lines);
    }
};

} // namespace

TEST(Wenfold, DelayAndScaleGiveGainAndLinearPhaseOnExcitedLines)
{
    for (int window : {1, 0}) {
        for (int delay : {0, 5, 37}) {
            SCOPED_TRACE(testing::Message() << "window " << window << " delay " << delay);
            Wenfold::setSampleWindow(window);
            std::vector<int> lines;
            const auto s = DelayedFragment(delay, 0.5, &lines);
            Outputs o;
            ASSERT_EQ(o.Run(s.data(), 2 * N, 16384.0), 0);
            EXPECT_EQ(o.lines, 2049);
            for (int k : lines) {
                ASSERT_NEAR(o.gain[k], -6.0206, 0.01) << k;
                ASSERT_NEAR(WrapDeg(o.phase[k] - (-360.0 * k * delay / N)), 0.0, 0.1) << k;
            }
            for (int k = 2049; k < Wenfold::kOutputLines; ++k)
                ASSERT_TRUE(o.gain[k] == 0.0 && o.phase[k] == 0.0) << k;
            // Never more than 8192 lines written.
            for (int k = Wenfold::kOutputLines; k < Wenfold::kOutputLines + 4; ++k)
                ASSERT_TRUE(o.freq[k] == 7.0 && o.gain[k] == 7.0 && o.phase[k] == 7.0);
        }
    }
    Wenfold::setSampleWindow(1);
}

TEST(Wenfold, FrequencyOfLineKIsKTimesFsOver4096)
{
    std::vector<int> lines;
    const auto s = DelayedFragment(0, 1.0, &lines);
    for (double fs : {16384.0, 10000.0}) {
        Outputs o;
        ASSERT_EQ(o.Run(s.data(), 2 * N, fs), 0);
        for (int k = 0; k < Wenfold::kOutputLines; ++k)
            ASSERT_EQ(o.freq[k], k * fs / 4096.0) << k;
    }
}

TEST(Wenfold, BadArgumentsAreRefusedAndNothingIsWritten)
{
    std::vector<int> lines;
    const auto s = DelayedFragment(0, 1.0, &lines);
    struct Case
    {
        const char* what;
        const double* samples;
        int count;
        double fs;
        bool nullOutput;
    };
    const Case cases[] = {{"fs 0", s.data(), 2 * N, 0.0, false},
                          {"fs negative", s.data(), 2 * N, -1.0, false},
                          {"fs NaN", s.data(), 2 * N, NAN, false},
                          {"count 8191", s.data(), 2 * N - 1, 16384.0, false},
                          {"null samples", nullptr, 2 * N, 16384.0, false},
                          {"null output", s.data(), 2 * N, 16384.0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Outputs o;
        const int rc = c.nullOutput ? Wenfold::getNewBodeGraph(c.samples, c.count, c.fs, o.freq.data(),
                                                               nullptr, o.phase.data(), &o.lines)
                                    : o.Run(c.samples, c.count, c.fs);
        EXPECT_NE(rc, 0);
        EXPECT_EQ(o.lines, -1);
        for (std::size_t k = 0; k < o.freq.size(); ++k)
            ASSERT_TRUE(o.freq[k] == 7.0 && o.gain[k] == 7.0 && o.phase[k] == 7.0);
    }
}

TEST(Wenfold, UnexcitedLinesAndSilentResponseGiveNoNaN)
{
    std::vector<int> lines;
    auto s = DelayedFragment(0, 1.0, &lines);
    // Response silent: the excited lines get the gain floor, never minus infinity.
    std::fill(s.begin() + N, s.end(), 0.0);
    Outputs o;
    ASSERT_EQ(o.Run(s.data(), 2 * N, 16384.0), 0);
    EXPECT_EQ(o.gain[1], 0.0); // not excited
    EXPECT_EQ(o.phase[1], 0.0);
    for (int k = 0; k < 2049; ++k)
        ASSERT_TRUE(std::isfinite(o.gain[k]) && std::isfinite(o.phase[k])) << k;
    EXPECT_LT(o.gain[3], -200.0);
    // No excitation at all: every line 0.
    std::vector<double> zero(2 * N, 0.0);
    ASSERT_EQ(o.Run(zero.data(), 2 * N, 16384.0), 0);
    for (int k = 0; k < 2049; ++k)
        ASSERT_TRUE(o.gain[k] == 0.0 && o.phase[k] == 0.0) << k;
}

TEST(Wenfold, SmoothKeepsConstantsSpreadsSpikesAndRespectsPhaseWrap)
{
    const int n = 40;
    std::vector<double> freq(n), flat(n, -12.5), g(n + 2, 99.0), p(n + 2, 99.0);
    ASSERT_EQ(Wenfold::smooth(freq.data(), flat.data(), flat.data(), n, 4.0, g.data(), p.data()), 0);
    for (int i = 0; i < n; ++i)
        ASSERT_NEAR(g[i], -12.5, 1e-12);
    EXPECT_EQ(g[n], 99.0); // nothing beyond n
    EXPECT_EQ(p[n], 99.0);

    std::vector<double> spike(n, 0.0);
    spike[20] = 18.0;
    Wenfold::smooth(freq.data(), spike.data(), flat.data(), n, 4.0, g.data(), p.data());
    EXPECT_NEAR(g[20], 2.0, 1e-12); // spread over 9 points
    EXPECT_NEAR(g[10], 0.0, 1e-12);

    // A phase falling steadily through -180 (seen as +180 after the wrap) stays a steady line.
    std::vector<double> phase(n);
    for (int i = 0; i < n; ++i)
        phase[i] = WrapDeg(-150.0 - 3.0 * i);
    Wenfold::smooth(freq.data(), flat.data(), phase.data(), n, 4.0, g.data(), p.data());
    for (int i = 0; i < n; ++i)
        ASSERT_NEAR(WrapDeg(p[i] - phase[i]), 0.0, 1e-9) << i;
    EXPECT_EQ(p[n], 99.0);

    EXPECT_NE(Wenfold::smooth(freq.data(), nullptr, phase.data(), n, 4.0, g.data(), p.data()), 0);
}
