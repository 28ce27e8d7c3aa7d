// The resonance transform against FFTW's complex forward DFT, and its defining cases.
#include "scope/FFT.h"

#include <fftw3.h>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>
#include <vector>

using scope::CComplex;
using scope::CFFT;

namespace {

// The fixed seed makes each run use the same input, so a failure can be repeated.
std::vector<CComplex> Random(int n, unsigned seed)
{
    std::mt19937 gen(seed);
    std::uniform_real_distribution<double> dist(-1.0, 1.0);
    std::vector<CComplex> x(static_cast<std::size_t>(n));
    for (CComplex& c : x)
        c = CComplex{dist(gen), dist(gen)};
    return x;
}

// The input must hold exactly 2^exponent values; the output is sized from it and is a separate
// buffer.
std::vector<CComplex> Forward(int exponent, const std::vector<CComplex>& in)
{
    CFFT fft(exponent);
    std::vector<CComplex> out(in.size());
    fft.Transform(in.data(), out.data());
    return out;
}

} // namespace

TEST(FFTTest, AgreesWithFftwForEverySize)
{
    // A complex input; a real one (every imaginary part zero: the transform takes its real path
    // and fills the upper bins from the lower ones); one whose only imaginary part is the last.
    for (const char* kind : {"complex", "real", "last imaginary"}) {
        // Only the first letter is looked at: both "real" and "last imaginary" have their
        // imaginary parts cleared below.
        const bool real = kind[0] != 'c';
        for (int e = 0; e <= 16; ++e) {
            const int n = 1 << e;
            std::vector<CComplex> x = Random(n, 7u + unsigned(e));
            for (CComplex& c : x)
                c.im = real ? 0 : c.im;
            // One imaginary value at the very end forces the complex path; a check for real input
            // that stopped early would miss it and give wrong bins.
            if (kind[0] == 'l')
                x.back().im = 0.5;
            const std::vector<CComplex> copy = x;
            const std::vector<CComplex> ours = Forward(e, x);
            std::vector<fftw_complex> in(static_cast<std::size_t>(n)), ref(static_cast<std::size_t>(n));
            for (int i = 0; i < n; ++i) {
                in[std::size_t(i)][0] = x[std::size_t(i)].re;
                in[std::size_t(i)][1] = x[std::size_t(i)].im;
            }
            // With FFTW_ESTIMATE, planning does not overwrite the arrays, so the input can be
            // filled in beforehand.
            fftw_plan plan = fftw_plan_dft_1d(n, in.data(), ref.data(), FFTW_FORWARD, FFTW_ESTIMATE);
            fftw_execute(plan);
            fftw_destroy_plan(plan);
            double maxRef = 0, maxDiff = 0;
            for (int i = 0; i < n; ++i) {
                const auto& r = ref[std::size_t(i)];
                maxRef = std::max(maxRef, std::hypot(r[0], r[1]));
                maxDiff = std::max(
                    maxDiff, std::hypot(ours[std::size_t(i)].re - r[0], ours[std::size_t(i)].im - r[1]));
            }
            // The tolerance is relative to the largest reference bin, because the transform is not
            // normalised and its values grow with N, here up to 65536.
            EXPECT_LE(maxDiff, 1e-9 * maxRef) << "N = " << n << ", " << kind;
            for (int i = 0; i < n; ++i) { // the input is left as it was
                ASSERT_EQ(x[std::size_t(i)].re, copy[std::size_t(i)].re);
                ASSERT_EQ(x[std::size_t(i)].im, copy[std::size_t(i)].im);
            }
        }
    }
}

TEST(FFTTest, DefiningCases)
{
    // n = 0 copies the value; n = 1 gives the sum and the difference.
    std::vector<CComplex> out = Forward(0, {{2.5, -1}});
    EXPECT_EQ(out[0].re, 2.5);
    EXPECT_EQ(out[0].im, -1);
    // 1 + 2i and 3 - 5i give the sum 4 - 3i and the difference -2 + 7i.
    out = Forward(1, {{1, 2}, {3, -5}});
    EXPECT_DOUBLE_EQ(out[0].re, 4);
    EXPECT_DOUBLE_EQ(out[0].im, -3);
    EXPECT_DOUBLE_EQ(out[1].re, -2);
    EXPECT_DOUBLE_EQ(out[1].im, 7);

    const int e = 6, n = 1 << e;
    std::vector<CComplex> impulse(n);
    // A single 1 at index 0 has a flat spectrum, so each bin must be 1 + 0i.
    impulse[0] = {1, 0};
    for (const CComplex& c : Forward(e, impulse)) {
        EXPECT_NEAR(c.re, 1, 1e-12);
        EXPECT_NEAR(c.im, 0, 1e-12);
    }
    const std::vector<CComplex> constant(n, CComplex{0.75, 0});
    out = Forward(e, constant);
    // There is no division by N: the constant adds up in bin 0 to 64 * 0.75 = 48, and the other
    // bins cancel out.
    EXPECT_NEAR(out[0].re, n * 0.75, 1e-12);
    for (int k = 1; k < n; ++k)
        EXPECT_NEAR(std::hypot(out[k].re, out[k].im), 0, 1e-12);
    const int m0 = 5;
    std::vector<CComplex> cosine(n);
    // A real cosine of five whole periods splits evenly between bin 5 and its mirror 64 - 5 = 59,
    // each with magnitude 64 / 2 = 32.
    for (int q = 0; q < n; ++q)
        cosine[q] = {std::cos(2 * std::numbers::pi * m0 * q / n), 0};
    out = Forward(e, cosine);
    for (int k = 0; k < n; ++k) {
        const double mag = std::hypot(out[k].re, out[k].im);
        EXPECT_NEAR(mag, (k == m0 || k == n - m0) ? n / 2.0 : 0, 1e-9) << k;
    }
}

TEST(FFTTest, TwiddlesAndOperators)
{
    CFFT fft(3);
    EXPECT_EQ(fft.m_nExponent, 3);
    EXPECT_EQ(fft.m_nLength, 8);
    ASSERT_NE(fft.m_pTwiddle, nullptr);
    EXPECT_EQ(fft.m_pTwiddle[0].re, 1);
    // The comparison is exact, so the expected value must use the same shortened 2 * pi as the
    // transform; a more precise constant could differ in the last digits. The minus sign is that
    // of a forward transform.
    EXPECT_EQ(fft.m_pTwiddle[3].re, std::cos(-3 * 6.283185307178 / 8)); // the constant as written
    EXPECT_EQ(fft.m_pTwiddle[3].im, std::sin(-3 * 6.283185307178 / 8));
    CFFT none(-1); // outside the sizes: empty, and the transform writes nothing
    // The output starts at 9 so that any write by the empty transform would show.
    CComplex in{1, 1}, out{9, 9};
    none.Transform(&in, &out);
    EXPECT_EQ(out.re, 9);

    const CComplex a{1, 2}, b{3, -4};
    const CComplex s = a + b, d = a - b, p = a * b;
    EXPECT_EQ(s.re, 4);
    EXPECT_EQ(s.im, -2);
    EXPECT_EQ(d.re, -2);
    EXPECT_EQ(d.im, 6);
    // (1 + 2i)(3 - 4i) = 3 + 8 + (6 - 4)i = 11 + 2i.
    EXPECT_EQ(p.re, 11);
    EXPECT_EQ(p.im, 2);
}
