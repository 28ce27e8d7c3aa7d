#include "FFT.h"

#include <cmath>

namespace scope {

namespace {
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

CFFT::CFFT(int n) : m_nExponent(n), m_nLength(LengthFor(n)), m_core(LengthFor(n))
{
    if (m_nLength == 0)
        return;
    const int half = m_nLength / 2;
    m_pTwiddle = new CComplex[std::size_t(half)];
    for (int k = 0; k < half; ++k) {
        const double a = (-k) * kTwoPi / m_nLength;
        m_pTwiddle[k] = CComplex{std::cos(a), std::sin(a)};
    }
    const std::size_t bins = std::size_t(m_core.BinCount());
    m_part.resize(std::size_t(m_nLength));
    m_re1.resize(bins);
    m_im1.resize(bins);
    m_re2.resize(bins);
    m_im2.resize(bins);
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
    // X = FFT(re) + i FFT(im): two real-input transforms, the upper bins from their symmetry
    // (A[N-k] = conj A[k]). Input without imaginary parts needs only the first.
    bool imaginary = false;
    for (int q = 0; q < n; ++q) {
        m_part[std::size_t(q)] = in[q].re;
        imaginary = imaginary || in[q].im != 0;
    }
    m_core.Forward(m_part.data(), m_re1.data(), m_im1.data());
    if (imaginary) {
        for (int q = 0; q < n; ++q)
            m_part[std::size_t(q)] = in[q].im;
        m_core.Forward(m_part.data(), m_re2.data(), m_im2.data());
    }
    const int half = n / 2;
    for (int k = 0; k <= half; ++k) {
        const double ar = m_re1[std::size_t(k)], ai = m_im1[std::size_t(k)];
        double br = 0, bi = 0;
        if (imaginary) {
            br = m_re2[std::size_t(k)];
            bi = m_im2[std::size_t(k)];
        }
        // X[k] = A[k] + i B[k]
        out[k] = CComplex{ar - bi, ai + br};
        // X[N-k] = conj A[k] + i conj B[k]
        if (k > 0 && k < n - k)
            out[n - k] = CComplex{ar + bi, br - ai};
    }
}

} // namespace scope
