#pragma once
// The resonance analysis' transform: an unnormalised forward DFT of N = 2^n complex values,
// complex in, complex out. The butterflies run in the tree's one FFT core (platform/FftCore.h): one
// complex transform, or one real transform when every imaginary part is zero (the resonance case).
// The object keeps its own twiddle table W[k] = e^(-i k 6.283185307178 / N), k < N/2, as the
// analysis has always defined it.
#include "platform/FftCore.h"

#include <optional>
#include <vector>

namespace scope {

struct CComplex
{
    double re = 0;
    double im = 0;
};

CComplex operator+(const CComplex& a, const CComplex& b);
CComplex operator-(const CComplex& a, const CComplex& b);
CComplex operator*(const CComplex& a, const CComplex& b);

class CFFT
{
public:
    // n is the exponent: N = 1 << n. An n outside 0..24 gives an empty object whose Transform does
    // nothing.
    explicit CFFT(int n);
    ~CFFT();
    CFFT(const CFFT&) = delete;
    CFFT& operator=(const CFFT&) = delete;

    // Reads N values from `in` (left unchanged) and writes X[m] = sum x[q] e^(-2 pi i q m / N) to
    // `out`; the two arrays are separate.
    void Transform(const CComplex* in, CComplex* out);

    CComplex* m_pTwiddle = nullptr; // N/2 values, owned
    int m_nExponent = 0;
    int m_nLength = 0;

private:
    std::optional<platform::CComplexFftCore> m_complex; // made at the first complex input
    platform::CFftCore m_real;
    std::vector<double> m_part;
};

} // namespace scope
