// The FFT core against FFTW's real-input transform and against the defining sum.
#include "platform/FftCore.h"

#include <fftw3.h>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>

using platform::CFftCore;

namespace {

std::vector<double> RandomSignal(int n, unsigned seed)
{
    std::mt19937 gen(seed);
    std::uniform_real_distribution<double> dist(-1.0, 1.0);
    std::vector<double> x(n);
    for (double& v : x)
        v = dist(gen);
    return x;
}

// Largest bin difference over the norm of the reference spectrum.
double RelativeError(const std::vector<std::complex<double>>& ours,
                     const std::vector<std::complex<double>>& ref)
{
    double maxDiff = 0.0, norm = 0.0;
    for (std::size_t k = 0; k < ref.size(); ++k) {
        maxDiff = std::max(maxDiff, std::abs(ours[k] - ref[k]));
        norm += std::norm(ref[k]);
    }
    return maxDiff / std::sqrt(norm);
}

std::vector<std::complex<double>> Fftw(std::vector<double> x)
{
    const int n = static_cast<int>(x.size());
    std::vector<std::complex<double>> out(n / 2 + 1);
    fftw_plan plan =
        fftw_plan_dft_r2c_1d(n, x.data(), reinterpret_cast<fftw_complex*>(out.data()), FFTW_ESTIMATE);
    fftw_execute(plan);
    fftw_destroy_plan(plan);
    return out;
}

std::vector<std::complex<double>> DirectDft(const std::vector<double>& x)
{
    const int n = static_cast<int>(x.size());
    std::vector<std::complex<double>> out(n / 2 + 1);
    for (int k = 0; k <= n / 2; ++k)
        for (int t = 0; t < n; ++t)
            out[k] +=
                x[t] * std::polar(1.0, -2.0 * std::numbers::pi * ((static_cast<long long>(k) * t) % n) / n);
    return out;
}

} // namespace

TEST(FftCore, MatchesFftwFor4096To65536Points)
{
    for (int n : {4096, 8192, 16384, 32768, 65536}) {
        SCOPED_TRACE(n);
        const auto x = RandomSignal(n, static_cast<unsigned>(n));
        CFftCore fft(n);
        ASSERT_EQ(fft.BinCount(), n / 2 + 1);
        std::vector<std::complex<double>> ours(fft.BinCount());
        ASSERT_TRUE(fft.Forward(x.data(), ours.data()));
        EXPECT_LT(RelativeError(ours, Fftw(x)), 1e-12);

        // Reuse of the object and the split-array form give the same bins.
        std::vector<double> re(fft.BinCount()), im(fft.BinCount());
        ASSERT_TRUE(fft.Forward(x.data(), re.data(), im.data()));
        for (int k = 0; k < fft.BinCount(); k += 97)
            EXPECT_EQ(std::complex<double>(re[k], im[k]), ours[k]);
    }
}

TEST(FftCore, MatchesDirectDftForSmallSizes)
{
    // Both parities of log2(N/2) (radix-2 pass or not) and the degenerate sizes.
    for (int n : {1, 2, 4, 8, 16, 32, 64, 128, 256, 512}) {
        SCOPED_TRACE(n);
        const auto x = RandomSignal(n, 7u + static_cast<unsigned>(n));
        CFftCore fft(n);
        std::vector<std::complex<double>> ours(fft.BinCount());
        ASSERT_TRUE(fft.Forward(x.data(), ours.data()));
        EXPECT_LT(RelativeError(ours, DirectDft(x)), 1e-13);
    }
}

TEST(FftCore, PureToneLandsOnItsBin)
{
    const int n = 4096, bin = 100;
    std::vector<double> x(n);
    for (int t = 0; t < n; ++t)
        x[t] = std::cos(2.0 * std::numbers::pi * bin * t / n);
    CFftCore fft(n);
    std::vector<std::complex<double>> out(fft.BinCount());
    ASSERT_TRUE(fft.Forward(x.data(), out.data()));
    EXPECT_NEAR(out[bin].real(), n / 2.0, 1e-9);
    EXPECT_NEAR(std::abs(out[bin + 1]), 0.0, 1e-9);
    EXPECT_NEAR(std::abs(out[0]), 0.0, 1e-9);
}

TEST(FftCore, RefusesUnsupportedSizesAndNullPointers)
{
    for (int n : {0, -4, 3, 12, 4095, 1 << 25}) {
        SCOPED_TRACE(n);
        CFftCore fft(n);
        EXPECT_EQ(fft.Size(), 0);
        EXPECT_EQ(fft.BinCount(), 0);
        double in[16] = {}, re[16] = {}, im[16] = {};
        EXPECT_FALSE(fft.Forward(in, re, im));
    }
    CFftCore fft(16);
    std::vector<double> in(16, 1.0), re(9, -1.0);
    EXPECT_FALSE(fft.Forward(nullptr, re.data(), re.data()));
    EXPECT_FALSE(fft.Forward(in.data(), re.data(), nullptr));
    EXPECT_FALSE(fft.Forward(in.data(), static_cast<std::complex<double>*>(nullptr)));
    EXPECT_EQ(re[0], -1.0);
}
