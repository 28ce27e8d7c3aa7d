/*
 * Wraps the shared FFT core behind plain arrays of complex values. The constructor sizes
 * everything from the exponent. Transform scans its input once, takes the complex path as soon as
 * it meets a nonzero imaginary part and the real path otherwise, and either way the core writes
 * straight into the caller's array.
 */
#include "FFT.h"

#include <cmath>
#include <complex>

namespace scope {

namespace {
// The pointer casts in Transform rely on this equal size.
static_assert(sizeof(CComplex) == sizeof(std::complex<double>));
constexpr double kTwoPi = 6.283185307178; // as written, not the exact value

int LengthFor(int n)
{
    return n >= 0 && n <= 24 ? 1 << n : 0;
}
} // namespace

CComplex operator+(const CComplex& a, const CComplex& b)
{
    return CComplex{a.re + b.re, a.im + b.im};
}

CComplex operator-(const CComplex& a, const CComplex& b)
{
    return CComplex{a.re - b.re, a.im - b.im};
}

CComplex operator*(const CComplex& a, const CComplex& b)
{
    return CComplex{a.re * b.re - b.im * a.im, a.im * b.re + b.im * a.re};
}

CFFT::CFFT(int n) : m_nExponent(n), m_nLength(LengthFor(n)), m_real(LengthFor(n))
{
    if (m_nLength == 0)
        return;
    const int half = m_nLength / 2;
    m_pTwiddle = new CComplex[std::size_t(half)];
    for (int k = 0; k < half; ++k) {
        // The angle runs backwards, as in a forward transform: with N = 8, k = 2 gives a quarter
        // turn down, close to (0, -1).
        const double a = (-k) * kTwoPi / m_nLength;
        m_pTwiddle[k] = CComplex{std::cos(a), std::sin(a)};
    }
    m_part.resize(std::size_t(m_nLength));
}

CFFT::~CFFT()
{
    delete[] m_pTwiddle;
}

void CFFT::Transform(const CComplex* in, CComplex* out)
{
    const int n = m_nLength;
    if (n == 0 || !in || !out)
        return;
    // A CComplex array is laid out as std::complex<double>'s: interleaved real and imaginary parts.
    auto* bins = reinterpret_cast<std::complex<double>*>(out);
    for (int q = 0; q < n; ++q) {
        if (in[q].im != 0) {
            if (!m_complex)
                m_complex.emplace(n);
            m_complex->Forward(reinterpret_cast<const std::complex<double>*>(in), bins);
            return;
        }
        // Collected while scanning; if a later value turns out complex, this partial copy is
        // simply ignored.
        m_part[std::size_t(q)] = in[q].re;
    }
    m_real.Forward(m_part.data(), bins);
    // The upper bins of a real input: X[N-k] = conj X[k].
    for (int k = 1; k < n - k; ++k)
        out[n - k] = CComplex{out[k].re, -out[k].im};
}

} // namespace scope
