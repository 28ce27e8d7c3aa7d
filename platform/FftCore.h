#pragma once
// The one FFT of the tree: forward discrete Fourier transforms of power-of-two sizes N from 1 to
// 2^24, unscaled and unwindowed.
//   CFftCore         N real samples x[n]: the N/2 + 1 non-redundant bins
//                        X[k] = sum_{n=0}^{N-1} x[n] * exp(-2*pi*i*k*n/N),   k = 0 .. N/2
//                    (the same transform as FFTW's r2c; the other bins are X[N-k] = conj(X[k])).
//   CComplexFftCore  N complex values: all N bins X[k], k = 0 .. N-1 (FFTW's forward dft).
//
// Both run one complex transform (CFftPlan): the first two or three radix-2 stages are done in
// registers while the input is gathered in bit-reversed order, then radix-4 passes. The real one
// packs its samples into N/2 complex values and splits the result over the pairs of bins k and
// N/2 - k. Twiddles are computed once in the constructor from exact angles, so an object is built
// once per size and reused. Forward() works in the object's own scratch buffers: use one object
// per thread.
#include <complex>
#include <cstddef>
#include <new>
#include <vector>

namespace platform {

// Whole cache lines for the scratch and the twiddles: a vector load never straddles two lines.
template <class T> struct CCacheLineAllocator
{
    using value_type = T;
    static constexpr std::align_val_t kAlign{64};
    CCacheLineAllocator() = default;
    template <class U> CCacheLineAllocator(const CCacheLineAllocator<U>&) {}
    T* allocate(std::size_t n) { return static_cast<T*>(::operator new(n * sizeof(T), kAlign)); }
    void deallocate(T* p, std::size_t) { ::operator delete(p, kAlign); }
    template <class U> bool operator==(const CCacheLineAllocator<U>&) const { return true; }
};

// A few tables of one length in one buffer, each starting a cache line past the end of the one
// before: streams a pass reads side by side would otherwise lie a power of two apart and compete
// for the same few sets of the first-level cache.
class CStaggeredTables
{
public:
    CStaggeredTables(int count, std::size_t length)
        : m_stride((length + 7) / 8 * 8 + 8), m_data(std::size_t(count) * m_stride)
    {
    }
    double* operator[](int t) { return m_data.data() + std::size_t(t) * m_stride; }
    const double* operator[](int t) const { return m_data.data() + std::size_t(t) * m_stride; }

private:
    std::size_t m_stride;
    std::vector<double, CCacheLineAllocator<double>> m_data;
};

// The complex forward transform of m points the two classes below run on.
class CFftPlan
{
public:
    // m: a power of two from 1 to 2^24; otherwise the plan is empty (Size() == 0).
    explicit CFftPlan(int m);

    int Size() const { return m_m; }
    // Transforms Size() complex values stored as interleaved (re, im) doubles at `in`. The result
    // goes interleaved to `interleaved` (Size() pairs, apart from `in`) when that is not null;
    // otherwise it stays in Re() and Im(), valid until the next Run.
    void Run(const double* in, double* interleaved = nullptr);
    const double* Re() const { return m_scratch[0]; }
    const double* Im() const { return m_scratch[1]; }

    // One radix-4 pass over sub-transforms of size q: q entries each of W_{2q}^j and W_{4q}^j
    // from offset in the twiddle tables.
    struct Pass
    {
        int q;
        std::size_t offset;
    };

private:
    int m_m = 0;
    int m_bits = 0;
    std::vector<int> m_gather; // where the bit-reversed gather starts its groups or tiles
    std::vector<Pass> m_passes;
    CStaggeredTables m_twiddles{0, 0}; // W_2q^j re, im; W_4q^j re, im
    CStaggeredTables m_scratch{0, 0};  // re, im
};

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

private:
    int m_n = 0;
    CFftPlan m_plan;                // N/2 points
    CStaggeredTables m_split{0, 0}; // exp(-2*pi*i*k/N), k = 0 .. N/4: re, im
};

class CComplexFftCore
{
public:
    // n as for CFftCore::IsSupportedSize; otherwise the object is empty and Forward returns false.
    explicit CComplexFftCore(int n);

    int Size() const { return m_plan.Size(); }

    // in and out: Size() values each, separate arrays. false (nothing written) for an empty object
    // or null pointers.
    bool Forward(const std::complex<double>* in, std::complex<double>* out);

private:
    CFftPlan m_plan;
};

} // namespace platform
