// The FFT core against FFTW's real-input and complex transforms and against the defining sum.
// Built twice: once as the product has it, once for the baseline processor alone.
#include "platform/FftCore.h"

#include <fftw3.h>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>

using platform::CComplexFftCore;
using platform::CFftCore;

#ifdef KV_FFT_NO_CLONES
// TEST expands this macro before it builds the suite name, so the two builds report their results
// under different names.
#define FFT_CORE FftCoreBaseline
#else
#define FFT_CORE FftCore
#endif

namespace {

// Values lie in [-1, 1). The seed fixes the sequence, so a failing size fails again with the same
// input.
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
        // The loop runs over ref, so ours must hold at least as many bins; extra bins in ours
        // would go unnoticed.
        maxDiff = std::max(maxDiff, std::abs(ours[k] - ref[k]));
        norm += std::norm(ref[k]);
    }
    // std::norm gives the squared magnitude, so the root of the sum is the Euclidean length of the
    // reference. Dividing by it lets one tolerance serve sizes whose bins differ greatly in
    // magnitude. An all-zero reference would divide by zero.
    return maxDiff / std::sqrt(norm);
}

// Takes x by value because the FFTW planner wants a non-const input pointer. Real input gives a
// symmetric spectrum, so only n / 2 + 1 bins are returned.
std::vector<std::complex<double>> Fftw(std::vector<double> x)
{
    const int n = static_cast<int>(x.size());
    std::vector<std::complex<double>> out(n / 2 + 1);
    // FFTW_ESTIMATE plans without overwriting the arrays. A measuring plan would destroy the
    // input, which is already filled here.
    fftw_plan plan =
        fftw_plan_dft_r2c_1d(n, x.data(), reinterpret_cast<fftw_complex*>(out.data()), FFTW_ESTIMATE);
    fftw_execute(plan);
    fftw_destroy_plan(plan);
    return out;
}

std::vector<std::complex<double>> FftwComplex(std::vector<std::complex<double>> x)
{
    const int n = static_cast<int>(x.size());
    std::vector<std::complex<double>> out(n);
    // The casts rely on std::complex<double> having the same layout as fftw_complex. FFTW_FORWARD
    // uses the negative exponent, the same sign as DirectDft.
    fftw_plan plan =
        fftw_plan_dft_1d(n, reinterpret_cast<fftw_complex*>(x.data()),
                         reinterpret_cast<fftw_complex*>(out.data()), FFTW_FORWARD, FFTW_ESTIMATE);
    fftw_execute(plan);
    fftw_destroy_plan(plan);
    return out;
}

// The first `bins` bins of the defining sum.
template <class T> std::vector<std::complex<double>> DirectDft(const std::vector<T>& x, int bins)
{
    const int n = static_cast<int>(x.size());
    std::vector<std::complex<double>> out(bins);
    // The exponent repeats every n steps, so k * t is reduced modulo n before it becomes an angle,
    // which keeps rounding small. With n = 8, k = 3 and t = 5, 15 becomes 7 and the angle is -2 pi
    // * 7 / 8.
    for (int k = 0; k < bins; ++k)
        for (int t = 0; t < n; ++t)
            out[k] +=
                x[t] * std::polar(1.0, -2.0 * std::numbers::pi * ((static_cast<long long>(k) * t) % n) / n);
    return out;
}

std::vector<std::complex<double>> RandomComplex(int n, unsigned seed)
{
    // Draws 2n reals and pairs neighbours: element 0 takes parts 0 and 1, element 1 takes parts 2
    // and 3.
    const auto parts = RandomSignal(2 * n, seed);
    std::vector<std::complex<double>> x(n);
    for (int i = 0; i < n; ++i)
        x[i] = {parts[2 * i], parts[2 * i + 1]};
    return x;
}

std::vector<std::complex<double>> ComplexForward(const std::vector<std::complex<double>>& x)
{
    CComplexFftCore fft(static_cast<int>(x.size()));
    std::vector<std::complex<double>> out(x.size());
    // EXPECT rather than ASSERT, because the fatal form returns without a value and doesn't
    // compile in a function that returns one.
    EXPECT_TRUE(fft.Forward(x.data(), out.data()));
    return out;
}

} // namespace

TEST(FFT_CORE, MatchesFftwFor4096To65536Points)
{
    for (int n : {4096, 8192, 16384, 32768, 65536}) {
        SCOPED_TRACE(n);
        const auto x = RandomSignal(n, static_cast<unsigned>(n));
        CFftCore fft(n);
        // Fatal on mismatch, since the output buffers below are sized from BinCount and compared
        // with a reference of n / 2 + 1 bins.
        ASSERT_EQ(fft.BinCount(), n / 2 + 1);
        std::vector<std::complex<double>> ours(fft.BinCount());
        ASSERT_TRUE(fft.Forward(x.data(), ours.data()));
        EXPECT_LT(RelativeError(ours, Fftw(x)), 1e-12);

        // Reuse of the object and the split-array form give the same bins.
        std::vector<double> re(fft.BinCount()), im(fft.BinCount());
        ASSERT_TRUE(fft.Forward(x.data(), re.data(), im.data()));
        // The two forms must agree exactly, with no tolerance. Every 97th bin is sampled: for n =
        // 4096 that is 22 of the 2049 bins, the last one being 2037.
        for (int k = 0; k < fft.BinCount(); k += 97)
            EXPECT_EQ(std::complex<double>(re[k], im[k]), ours[k]);
    }
}

TEST(FFT_CORE, MatchesDirectDftForSmallSizes)
{
    // Both parities of log2(N/2) (radix-2 pass or not) and the degenerate sizes.
    for (int n : {1, 2, 4, 8, 16, 32, 64, 128, 256, 512}) {
        SCOPED_TRACE(n);
        const auto x = RandomSignal(n, 7u + static_cast<unsigned>(n));
        CFftCore fft(n);
        // n = 1 still has one bin, as 1 / 2 + 1 = 1, and n = 2 has two.
        std::vector<std::complex<double>> ours(fft.BinCount());
        ASSERT_TRUE(fft.Forward(x.data(), ours.data()));
        EXPECT_LT(RelativeError(ours, DirectDft(x, n / 2 + 1)), 1e-13);
    }
}

TEST(FFT_CORE, PureToneLandsOnItsBin)
{
    // The cosine makes exactly 100 turns in 4096 samples, so nothing leaks into other bins. Its
    // energy splits between bin 100 and its mirror 3996, n / 2 = 2048 each, and the mirror lies
    // beyond the bins returned.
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

TEST(FFT_CORE, RefusesUnsupportedSizesAndNullPointers)
{
    // 1 << 25 is a power of two and is refused for its size; the others are not positive powers of
    // two. A refused object reports zero size and zero bins, and its Forward returns false.
    for (int n : {0, -4, 3, 12, 4095, 1 << 25}) {
        SCOPED_TRACE(n);
        CFftCore fft(n);
        EXPECT_EQ(fft.Size(), 0);
        EXPECT_EQ(fft.BinCount(), 0);
        double in[16] = {}, re[16] = {}, im[16] = {};
        EXPECT_FALSE(fft.Forward(in, re, im));
    }
    CFftCore fft(16);
    // 9 is the bin count for 16 points. The -1.0 fill shows whether a refused call wrote to the
    // output.
    std::vector<double> in(16, 1.0), re(9, -1.0);
    EXPECT_FALSE(fft.Forward(nullptr, re.data(), re.data()));
    EXPECT_FALSE(fft.Forward(in.data(), re.data(), nullptr));
    EXPECT_FALSE(fft.Forward(in.data(), static_cast<std::complex<double>*>(nullptr)));
    EXPECT_EQ(re[0], -1.0);
}

TEST(FFT_CORE, ComplexMatchesFftwAndTheDirectSum)
{
    // Every size to 2^16 against FFTW (both parities of log2 N, the gather's small and tiled
    // forms), the small ones against the sum as well.
    for (int bits = 0; bits <= 16; ++bits) {
        const int n = 1 << bits;
        SCOPED_TRACE(n);
        const auto x = RandomComplex(n, 11u + static_cast<unsigned>(bits));
        const auto ours = ComplexForward(x);
        EXPECT_LT(RelativeError(ours, FftwComplex(x)), 1e-12);
        // The direct sum costs n * n terms: 262144 at 512 points, but over four billion at 65536.
        if (n <= 512) {
            EXPECT_LT(RelativeError(ours, DirectDft(x, n)), 1e-13);
        }
    }
}

TEST(FFT_CORE, ComplexRefusesUnsupportedSizesAndNullPointers)
{
    for (int size : {0, 3, 1 << 25}) {
        CComplexFftCore empty(size);
        EXPECT_EQ(empty.Size(), 0);
        // Only the first element is set to 5 + 5i, the rest are zero, so result[0] is the one that
        // reveals a write.
        std::complex<double> in[4] = {}, result[4] = {{5, 5}};
        EXPECT_FALSE(empty.Forward(in, result));
        EXPECT_EQ(result[0], std::complex<double>(5, 5));
    }
    CComplexFftCore fft(8);
    std::vector<std::complex<double>> in(8), result(8, {5, 5});
    EXPECT_FALSE(fft.Forward(nullptr, result.data()));
    EXPECT_FALSE(fft.Forward(in.data(), nullptr));
    EXPECT_EQ(result[0], std::complex<double>(5, 5));
}
