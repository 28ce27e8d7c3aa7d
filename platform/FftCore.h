#pragma once
// The one FFT of the tree: a forward discrete Fourier transform of real input.
//
// For N real samples x[0..N-1] it computes the N/2 + 1 non-redundant bins
//     X[k] = sum_{n=0}^{N-1} x[n] * exp(-2*pi*i*k*n/N),   k = 0 .. N/2,
// unscaled and unwindowed (the same transform as FFTW's r2c). The remaining bins are the complex
// conjugates, X[N-k] = conj(X[k]). N is any power of two from 1 to 2^24.
//
// The real input is packed into a complex transform of N/2 points (radix-4 passes, one radix-2 pass
// when log2(N/2) is odd) and then split into the real spectrum. Twiddles and the bit-reversal table
// are computed once in the constructor from exact angles, so an object is built once per size and
// reused. Forward() works in the object's own scratch buffers: use one object per thread.
#include <complex>
#include <cstddef>
#include <vector>

namespace platform {

class CFftCore
{
public:
    // n must satisfy IsSupportedSize(n); otherwise the object is empty (Size() == 0) and Forward
    // returns false.
    explicit CFftCore(int n);

    static bool IsSupportedSize(int n);

    int Size() const { return m_n; }
    int BinCount() const { return m_n > 0 ? m_n / 2 + 1 : 0; }

    // in: Size() samples; out: BinCount() bins. false (nothing written) for an empty object or
    // null pointers.
    bool Forward(const double* in, std::complex<double>* out);
    // The same bins as separate real and imaginary arrays of BinCount() entries each.
    bool Forward(const double* in, double* re, double* im);

    // One radix-4 pass over sub-transforms of size q: q entries each of W_{2q}^j and W_{4q}^j
    // from offset in the twiddle tables.
    struct Pass
    {
        int q;
        std::size_t offset;
    };

private:
    void Transform(const double* in);

    int m_n = 0;
    int m_half = 0; // complex transform size N/2
    std::vector<int> m_rev;
    std::vector<Pass> m_passes;
    std::vector<double> m_w1re, m_w1im, m_w2re, m_w2im;
    std::vector<double> m_splitRe, m_splitIm; // exp(-2*pi*i*k/N), k = 0 .. N/2
    std::vector<double> m_re, m_im;           // scratch
};

} // namespace platform
