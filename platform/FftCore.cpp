#include "FftCore.h"

#include <cmath>
#include <cstring>
#include <numbers>

namespace platform {

namespace {

// The kernels are built twice, for x86-64-v3 (AVX2 and FMA, vectors of four doubles) and for the
// baseline (SSE2, vectors of two); the loader picks one by the running processor.
// KV_FFT_NO_CLONES builds the baseline alone, so that path is tested on any machine.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__) && !defined(KV_FFT_NO_CLONES)
#define KV_FFT_V3 1
#define KV_FFT_FOR_V3 __attribute__((target("arch=x86-64-v3")))
#define KV_FFT_FOR_BASELINE __attribute__((target("default")))
#else
#define KV_FFT_V3 0
#define KV_FFT_FOR_BASELINE
#endif
// A loop whose streams never overlap: vectorised without run-time alias checks.
#if defined(__clang__)
#define KV_FFT_NO_OVERLAP _Pragma("clang loop vectorize(assume_safety)")
#else
#define KV_FFT_NO_OVERLAP _Pragma("GCC ivdep")
#endif
// The short loops of the gather in full: their arrays then stay in registers.
#define KV_FFT_UNROLLED _Pragma("GCC unroll 8")
// The helpers are inlined into the kernels, so each version compiles them for its processor.
#define KV_FFT_INLINE [[gnu::always_inline]] inline
// The helpers returning vectors are always inlined: no call returns one by value.
#pragma GCC diagnostic ignored "-Wpsabi"

using FftPass = CFftPlan::Pass;

constexpr int kMaxSize = 1 << 24;
constexpr double kSqrtHalf = std::numbers::sqrt2 / 2;

int Log2(int n)
{
    int bits = 0;
    while ((1 << bits) < n)
        ++bits;
    return bits;
}

int Reverse(int i, int bits)
{
    int r = 0;
    for (int b = 0; b < bits; ++b)
        r |= ((i >> b) & 1) << (bits - 1 - b);
    return r;
}

// exp(-2*pi*i*num/den), with the angle reduced first so large sizes keep full precision.
std::complex<double> Twiddle(long long num, long long den)
{
    const double angle = -2.0 * std::numbers::pi * static_cast<double>(num % den) / static_cast<double>(den);
    return {std::cos(angle), std::sin(angle)};
}

// W doubles in one register. Where the vectoriser cannot arrange the lanes by itself (a gather
// that transposes, a split that reads half its input backwards), the code says how.
template <int W> struct VecOf;
template <> struct VecOf<2>
{
    typedef double type __attribute__((vector_size(16)));
};
template <> struct VecOf<4>
{
    typedef double type __attribute__((vector_size(32)));
};
template <int W> using Vec = typename VecOf<W>::type;

template <int W> KV_FFT_INLINE Vec<W> LoadVec(const double* p)
{
    Vec<W> v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

template <int W> KV_FFT_INLINE void StoreVec(double* p, const Vec<W>& v)
{
    std::memcpy(p, &v, sizeof v);
}

template <int W> KV_FFT_INLINE Vec<W> Reversed(const Vec<W>& v)
{
    if constexpr (W == 2)
        return __builtin_shufflevector(v, v, 1, 0);
    else
        return __builtin_shufflevector(v, v, 3, 2, 1, 0);
}

// v[0 .. W-1] become the columns: v[c][l] moves to v[l][c].
template <int W> KV_FFT_INLINE void Transpose(Vec<W> v[W])
{
    if constexpr (W == 2) {
        const Vec<2> t0 = __builtin_shufflevector(v[0], v[1], 0, 2);
        v[1] = __builtin_shufflevector(v[0], v[1], 1, 3);
        v[0] = t0;
    } else {
        const Vec<4> t0 = __builtin_shufflevector(v[0], v[1], 0, 4, 2, 6);
        const Vec<4> t1 = __builtin_shufflevector(v[0], v[1], 1, 5, 3, 7);
        const Vec<4> t2 = __builtin_shufflevector(v[2], v[3], 0, 4, 2, 6);
        const Vec<4> t3 = __builtin_shufflevector(v[2], v[3], 1, 5, 3, 7);
        v[0] = __builtin_shufflevector(t0, t2, 0, 1, 4, 5);
        v[1] = __builtin_shufflevector(t1, t3, 0, 1, 4, 5);
        v[2] = __builtin_shufflevector(t0, t2, 2, 3, 6, 7);
        v[3] = __builtin_shufflevector(t1, t3, 2, 3, 6, 7);
    }
}

// One complex value, or W in the lanes of two vectors.
template <class T> struct Cx
{
    T r, i;
};

// Complex value k of interleaved (re, im) doubles.
KV_FFT_INLINE Cx<double> Load(const double* x, std::ptrdiff_t k)
{
    return {x[2 * k], x[2 * k + 1]};
}

// W consecutive complex values of interleaved doubles, one per lane.
template <int W> KV_FFT_INLINE Cx<Vec<W>> LoadCx(const double* x)
{
    const Vec<W> a = LoadVec<W>(x), b = LoadVec<W>(x + W);
    if constexpr (W == 2)
        return {__builtin_shufflevector(a, b, 0, 2), __builtin_shufflevector(a, b, 1, 3)};
    else
        return {__builtin_shufflevector(a, b, 0, 2, 4, 6), __builtin_shufflevector(a, b, 1, 3, 5, 7)};
}

template <class T> KV_FFT_INLINE void Dft4(const Cx<T> y[4], Cx<T> out[4])
{
    const Cx<T> a{y[0].r + y[2].r, y[0].i + y[2].i}, b{y[0].r - y[2].r, y[0].i - y[2].i};
    const Cx<T> c{y[1].r + y[3].r, y[1].i + y[3].i}, d{y[1].r - y[3].r, y[1].i - y[3].i};
    out[0] = {a.r + c.r, a.i + c.i};
    out[2] = {a.r - c.r, a.i - c.i};
    out[1] = {b.r + d.i, b.i - d.r}; // b - i*d
    out[3] = {b.r - d.i, b.i + d.r};
}

// The 8-point DFT from the 4-point DFTs e of the even and o of the odd inputs.
template <class T> KV_FFT_INLINE void Dft8(const Cx<T> e[4], const Cx<T> o[4], Cx<T> out[8])
{
    // W_8^k * o[k]
    const Cx<T> t[4] = {o[0],
                        {kSqrtHalf * (o[1].r + o[1].i), kSqrtHalf * (o[1].i - o[1].r)},
                        {o[2].i, -o[2].r},
                        {kSqrtHalf * (o[3].i - o[3].r), -kSqrtHalf * (o[3].r + o[3].i)}};
    KV_FFT_UNROLLED
    for (int k = 0; k < 4; ++k) {
        out[k] = {e[k].r + t[k].r, e[k].i + t[k].i};
        out[k + 4] = {e[k].r - t[k].r, e[k].i - t[k].i};
    }
}

// After the first two (G = 4) or three (G = 8) radix-2 stages, G consecutive outputs of the
// bit-reversed order hold the G-point DFT of the inputs x[0], x[s], ..., x[(G-1)s]: computed in
// registers as they are gathered.
template <int G> KV_FFT_INLINE void GatherDft(const double* x, std::ptrdiff_t s, double* re, double* im)
{
    Cx<double> out[G];
    if constexpr (G == 4) {
        const Cx<double> y[4] = {Load(x, 0), Load(x, s), Load(x, 2 * s), Load(x, 3 * s)};
        Dft4(y, out);
    } else {
        const Cx<double> ye[4] = {Load(x, 0), Load(x, 2 * s), Load(x, 4 * s), Load(x, 6 * s)};
        const Cx<double> yo[4] = {Load(x, s), Load(x, 3 * s), Load(x, 5 * s), Load(x, 7 * s)};
        Cx<double> e[4], o[4];
        Dft4(ye, e);
        Dft4(yo, o);
        Dft8(e, o, out);
    }
    for (int k = 0; k < G; ++k) {
        re[k] = out[k].r;
        im[k] = out[k].i;
    }
}

// The gather of sizes from 64 up goes tile by tile (the outer three bits at each end), so the
// power-of-two strides do not keep evicting each other's cache lines. A tile reads eight rows of
// eight consecutive values, m/8 apart; column lo of the tile (its eight rows) gives the eight
// consecutive outputs from (rev3(lo) << (bits-3)) | rev(mid << 3). W columns go through the DFTs
// side by side in the lanes, and a transpose turns them into runs of outputs.
template <int G, int W>
KV_FFT_INLINE void GatherTile(const double* in, int bits, int mid, int dstMid, double* re, double* im)
{
    using V = Vec<W>;
    constexpr int r3[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    const std::ptrdiff_t row = std::ptrdiff_t(1) << (bits - 3);
    KV_FFT_UNROLLED
    for (int col = 0; col < 8; col += W) {
        const double* x = in + 2 * ((mid << 3) + col);
        Cx<V> ye[4], yo[4], e[4], o[4], out[8];
        KV_FFT_UNROLLED
        for (int k = 0; k < 4; ++k) {
            ye[k] = LoadCx<W>(x + 2 * (2 * k) * row);
            yo[k] = LoadCx<W>(x + 2 * (2 * k + 1) * row);
        }
        Dft4(ye, e);
        Dft4(yo, o);
        if constexpr (G == 8) {
            Dft8(e, o, out);
        } else {
            // Two groups of four: the even rows' DFT, then the odd rows'.
            KV_FFT_UNROLLED
            for (int k = 0; k < 4; ++k) {
                out[k] = e[k];
                out[k + 4] = o[k];
            }
        }
        // r[h][l], i[h][l]: after the transposes, outputs h*W .. h*W+W-1 of column col + l.
        V r[8 / W][W], i[8 / W][W];
        KV_FFT_UNROLLED
        for (int h = 0; h < 8 / W; ++h) {
            KV_FFT_UNROLLED
            for (int l = 0; l < W; ++l) {
                r[h][l] = out[h * W + l].r;
                i[h][l] = out[h * W + l].i;
            }
            Transpose<W>(r[h]);
            Transpose<W>(i[h]);
        }
        // Each column's line of outputs whole, one after the other.
        KV_FFT_UNROLLED
        for (int l = 0; l < W; ++l) {
            const int dst = (r3[col + l] << (bits - 3)) | dstMid;
            KV_FFT_UNROLLED
            for (int h = 0; h < 8 / W; ++h)
                StoreVec<W>(re + dst + h * W, r[h][l]);
            KV_FFT_UNROLLED
            for (int h = 0; h < 8 / W; ++h)
                StoreVec<W>(im + dst + h * W, i[h][l]);
        }
    }
}

template <int G, int W>
KV_FFT_INLINE void Gather(const double* in, int bits, const int* starts, double* re, double* im)
{
    const int m = 1 << bits;
    if (bits < 6) {
        for (int g = 0; g < m / G; ++g)
            GatherDft<G>(in + 2 * starts[g], m / G, re + G * g, im + G * g);
        return;
    }
    // starts[mid] = rev(mid << 3): the reversed middle bits.
    for (int mid = 0; mid < (1 << (bits - 6)); ++mid)
        GatherTile<G, W>(in, bits, mid, starts[mid], re, im);
}

// Two radix-2 stages in one pass over sub-transforms of size q: (a,b) and (c,d) with W_2q, then
// the pairs with W_4q. Q, when not 0, is q fixed at compile time (the first pass of odd sizes, a
// loop too short to leave to a run-time count). The results go back in place, or (the last pass of a
// complex transform) interleaved to `out`.
template <int Q, bool Interleaved>
KV_FFT_INLINE void Radix4(double* re, double* im, int m, int q, const double* w1r, const double* w1i,
                          const double* w2r, const double* w2i, double* out)
{
    if constexpr (Q != 0)
        q = Q;
    for (int s = 0; s < m; s += 4 * q) {
        double* ar = re + s;
        double* ai = im + s;
        double* br = ar + q;
        double* bi = ai + q;
        double* cr = br + q;
        double* ci = bi + q;
        double* dr = cr + q;
        double* di = ci + q;
        double* oa = Interleaved ? out + 2 * s : nullptr;
        double* ob = Interleaved ? oa + 2 * q : nullptr;
        double* oc = Interleaved ? ob + 2 * q : nullptr;
        double* od = Interleaved ? oc + 2 * q : nullptr;
        // The four quarters, the twiddles and the output never overlap.
        KV_FFT_NO_OVERLAP
        for (int j = 0; j < q; ++j) {
            const double t1r = br[j] * w1r[j] - bi[j] * w1i[j];
            const double t1i = br[j] * w1i[j] + bi[j] * w1r[j];
            const double t2r = dr[j] * w1r[j] - di[j] * w1i[j];
            const double t2i = dr[j] * w1i[j] + di[j] * w1r[j];
            const double par = ar[j] + t1r, pai = ai[j] + t1i;
            const double pbr = ar[j] - t1r, pbi = ai[j] - t1i;
            const double pcr = cr[j] + t2r, pci = ci[j] + t2i;
            const double pdr = cr[j] - t2r, pdi = ci[j] - t2i;
            const double t3r = pcr * w2r[j] - pci * w2i[j];
            const double t3i = pcr * w2i[j] + pci * w2r[j];
            // W_4q^(j+q) = -i * W_4q^j
            const double t4r = pdr * w2i[j] + pdi * w2r[j];
            const double t4i = pdi * w2i[j] - pdr * w2r[j];
            if constexpr (Interleaved) {
                oa[2 * j] = par + t3r;
                oa[2 * j + 1] = pai + t3i;
                oc[2 * j] = par - t3r;
                oc[2 * j + 1] = pai - t3i;
                ob[2 * j] = pbr + t4r;
                ob[2 * j + 1] = pbi + t4i;
                od[2 * j] = pbr - t4r;
                od[2 * j + 1] = pbi - t4i;
            } else {
                ar[j] = par + t3r;
                ai[j] = pai + t3i;
                cr[j] = par - t3r;
                ci[j] = pai - t3i;
                br[j] = pbr + t4r;
                bi[j] = pbi + t4i;
                dr[j] = pbr - t4r;
                di[j] = pbi - t4i;
            }
        }
    }
}

template <int Q>
KV_FFT_INLINE void Pass(double* re, double* im, int m, int q, const double* w1r, const double* w1i,
                        const double* w2r, const double* w2i, double* out)
{
    if (out)
        Radix4<Q, true>(re, im, m, q, w1r, w1i, w2r, w2i, out);
    else
        Radix4<Q, false>(re, im, m, q, w1r, w1i, w2r, w2i, nullptr);
}

// What a transform reads and writes: the plan's tables and scratch, the input, and (when not
// null) where the result goes interleaved instead of staying in the scratch.
struct TransformJob
{
    const double* in;
    int bits;
    const int* starts;
    double* re;
    double* im;
    const FftPass* passes;
    int passCount;
    const double *w1r, *w1i, *w2r, *w2i;
    double* interleaved;
};

template <int W> KV_FFT_INLINE void TransformWith(const TransformJob& job)
{
    const double* in = job.in;
    double* re = job.re;
    double* im = job.im;
    const int m = 1 << job.bits;
    if (job.bits == 0) {
        re[0] = in[0];
        im[0] = in[1];
    } else if (job.bits == 1) {
        re[0] = in[0] + in[2];
        im[0] = in[1] + in[3];
        re[1] = in[0] - in[2];
        im[1] = in[1] - in[3];
    } else {
        if (job.bits % 2)
            Gather<8, W>(in, job.bits, job.starts, re, im);
        else
            Gather<4, W>(in, job.bits, job.starts, re, im);
        for (int p = 0; p < job.passCount; ++p) {
            const std::size_t o = job.passes[p].offset;
            const int q = job.passes[p].q;
            double* out = p + 1 == job.passCount ? job.interleaved : nullptr;
            if (q == 8)
                Pass<8>(re, im, m, q, job.w1r + o, job.w1i + o, job.w2r + o, job.w2i + o, out);
            else
                Pass<0>(re, im, m, q, job.w1r + o, job.w1i + o, job.w2r + o, job.w2i + o, out);
        }
        if (job.passCount > 0)
            return;
    }
    // Sizes without a radix-4 pass (up to 8 points).
    if (double* out = job.interleaved) {
        for (int k = 0; k < m; ++k) {
            out[2 * k] = re[k];
            out[2 * k + 1] = im[k];
        }
    }
}

template <class T> struct PairBins
{
    T xr, xi, yr, yi;
};

// Bins k and m-k of the real input from the packed transform Z (of one pair, or of W pairs in the
// lanes): with A = Z[k], B = Z[m-k], E = (A + conj B) / 2, O = -i (A - conj B) / 2 and
// T = W_2m^k O, X[k] = E + T and X[m-k] = conj(E - T).
template <class T>
KV_FFT_INLINE PairBins<T> SplitPair(const T& ar, const T& ai, const T& br, const T& bi, const T& wr,
                                    const T& wi)
{
    const T er = 0.5 * (ar + br), ei = 0.5 * (ai - bi);
    const T orr = 0.5 * (ai + bi), oi = 0.5 * (br - ar);
    const T tr = wr * orr - wi * oi, ti = wr * oi + wi * orr;
    return {er + tr, ei + ti, er - tr, ti - ei};
}

// Where the split writes its bins: separate real and imaginary arrays, or one interleaved array.
// PutVec writes bins k .. k+W-1 from lanes 0 .. W-1 of (r, i) and bins j .. j-W+1 from lanes
// 0 .. W-1 of (r2, i2).
struct SplitOut
{
    double* re;
    double* im;
    KV_FFT_INLINE void Put(int k, double r, double i) const
    {
        re[k] = r;
        im[k] = i;
    }
    template <int W>
    KV_FFT_INLINE void PutVec(int k, const Vec<W>& r, const Vec<W>& i, int j, const Vec<W>& r2,
                              const Vec<W>& i2) const
    {
        StoreVec<W>(re + k, r);
        StoreVec<W>(im + k, i);
        StoreVec<W>(re + j - (W - 1), Reversed<W>(r2));
        StoreVec<W>(im + j - (W - 1), Reversed<W>(i2));
    }
};

struct InterleavedOut
{
    double* bins;
    KV_FFT_INLINE void Put(int k, double r, double i) const
    {
        bins[2 * k] = r;
        bins[2 * k + 1] = i;
    }
    template <int W>
    KV_FFT_INLINE void PutVec(int k, const Vec<W>& r, const Vec<W>& i, int j, const Vec<W>& r2,
                              const Vec<W>& i2) const
    {
        double* down = bins + 2 * (j - (W - 1));
        if constexpr (W == 2) {
            StoreVec<2>(bins + 2 * k, __builtin_shufflevector(r, i, 0, 2));
            StoreVec<2>(bins + 2 * k + 2, __builtin_shufflevector(r, i, 1, 3));
            StoreVec<2>(down, __builtin_shufflevector(r2, i2, 1, 3));
            StoreVec<2>(down + 2, __builtin_shufflevector(r2, i2, 0, 2));
        } else {
            StoreVec<4>(bins + 2 * k, __builtin_shufflevector(r, i, 0, 4, 1, 5));
            StoreVec<4>(bins + 2 * k + 4, __builtin_shufflevector(r, i, 2, 6, 3, 7));
            StoreVec<4>(down, __builtin_shufflevector(r2, i2, 3, 7, 2, 6));
            StoreVec<4>(down + 4, __builtin_shufflevector(r2, i2, 1, 5, 0, 4));
        }
    }
};

// Splits the packed m-point transform into the m + 1 bins of the real input, over the pairs of
// bins (k, m-k), W pairs a step.
template <int W, class Out>
KV_FFT_INLINE void SplitPairs(const double* re, const double* im, const double* wr, const double* wi, int m,
                              Out out)
{
    out.Put(0, re[0] + im[0], 0.0);
    out.Put(m, re[0] - im[0], 0.0);
    if (m < 2)
        return;
    const int h = m / 2;
    out.Put(h, re[h], -im[h]);
    int k = 1;
    for (; k < h && (h - k) % W != 0; ++k) {
        const auto x = SplitPair(re[k], im[k], re[m - k], im[m - k], wr[k], wi[k]);
        out.Put(k, x.xr, x.xi);
        out.Put(m - k, x.yr, x.yi);
    }
    for (; k < h; k += W) {
        const int j = m - k;
        const auto x =
            SplitPair(LoadVec<W>(re + k), LoadVec<W>(im + k), Reversed<W>(LoadVec<W>(re + j - (W - 1))),
                      Reversed<W>(LoadVec<W>(im + j - (W - 1))), LoadVec<W>(wr + k), LoadVec<W>(wi + k));
        out.template PutVec<W>(k, x.xr, x.xi, j, x.yr, x.yi);
    }
}

// Bins to bins (interleaved) when not null, otherwise to outRe and outIm.
template <int W>
KV_FFT_INLINE void SplitRealWith(const double* re, const double* im, const double* wr, const double* wi,
                                 int m, double* outRe, double* outIm, double* bins)
{
    if (bins)
        SplitPairs<W>(re, im, wr, wi, m, InterleavedOut{bins});
    else
        SplitPairs<W>(re, im, wr, wi, m, SplitOut{outRe, outIm});
}

#if KV_FFT_V3
KV_FFT_FOR_V3 void Transform(const TransformJob& job)
{
    TransformWith<4>(job);
}

KV_FFT_FOR_V3 void SplitReal(const double* re, const double* im, const double* wr, const double* wi, int m,
                             double* outRe, double* outIm, double* bins)
{
    SplitRealWith<4>(re, im, wr, wi, m, outRe, outIm, bins);
}
#endif

KV_FFT_FOR_BASELINE void Transform(const TransformJob& job)
{
    TransformWith<2>(job);
}

KV_FFT_FOR_BASELINE void SplitReal(const double* re, const double* im, const double* wr, const double* wi,
                                   int m, double* outRe, double* outIm, double* bins)
{
    SplitRealWith<2>(re, im, wr, wi, m, outRe, outIm, bins);
}

} // namespace

CFftPlan::CFftPlan(int m)
{
    if (m < 1 || m > kMaxSize || (m & (m - 1)) != 0)
        return;
    m_m = m;
    m_bits = Log2(m);
    if (m_bits >= 6) {
        m_gather.resize(std::size_t(1) << (m_bits - 6));
        for (std::size_t mid = 0; mid < m_gather.size(); ++mid)
            m_gather[mid] = Reverse(static_cast<int>(mid) << 3, m_bits);
    } else if (m_bits >= 2) {
        const int group = m_bits % 2 ? 8 : 4;
        for (int g = 0; g < m / group; ++g)
            m_gather.push_back(Reverse(group * g, m_bits));
    }

    // Radix-4 passes start after the stages the gather does.
    std::size_t twiddles = 0;
    for (int q = m_bits % 2 ? 8 : 4; 4 * q <= m; q *= 4) {
        m_passes.push_back({q, twiddles});
        twiddles += std::size_t(q);
    }
    m_twiddles = CStaggeredTables(4, twiddles);
    for (const FftPass& pass : m_passes) {
        for (int j = 0; j < pass.q; ++j) {
            const auto w1 = Twiddle(j, 2LL * pass.q);
            const auto w2 = Twiddle(j, 4LL * pass.q);
            m_twiddles[0][pass.offset + j] = w1.real();
            m_twiddles[1][pass.offset + j] = w1.imag();
            m_twiddles[2][pass.offset + j] = w2.real();
            m_twiddles[3][pass.offset + j] = w2.imag();
        }
    }
    m_scratch = CStaggeredTables(2, std::size_t(m));
}

void CFftPlan::Run(const double* in, double* interleaved)
{
    Transform({in, m_bits, m_gather.data(), m_scratch[0], m_scratch[1], m_passes.data(),
               static_cast<int>(m_passes.size()), m_twiddles[0], m_twiddles[1], m_twiddles[2], m_twiddles[3],
               interleaved});
}

bool CFftCore::IsSupportedSize(int n)
{
    return n >= 1 && n <= kMaxSize && (n & (n - 1)) == 0;
}

CFftCore::CFftCore(int n)
    : m_n(IsSupportedSize(n) ? n : 0), m_plan(m_n / 2), m_split(2, std::size_t(m_n / 4 + 1))
{
    for (int k = 0; m_n > 0 && k <= m_n / 4; ++k) {
        const auto w = Twiddle(k, m_n);
        m_split[0][k] = w.real();
        m_split[1][k] = w.imag();
    }
}

bool CFftCore::Forward(const double* in, double* outRe, double* outIm)
{
    if (m_n == 0 || !in || !outRe || !outIm)
        return false;
    if (m_n == 1) {
        outRe[0] = in[0];
        outIm[0] = 0.0;
        return true;
    }
    // x[2n] + i x[2n+1] as the packed complex input.
    m_plan.Run(in);
    SplitReal(m_plan.Re(), m_plan.Im(), m_split[0], m_split[1], m_plan.Size(), outRe, outIm, nullptr);
    return true;
}

bool CFftCore::Forward(const double* in, std::complex<double>* out)
{
    if (m_n == 0 || !in || !out)
        return false;
    if (m_n == 1) {
        out[0] = {in[0], 0.0};
        return true;
    }
    m_plan.Run(in);
    // std::complex<double> arrays may be addressed as interleaved real and imaginary doubles.
    SplitReal(m_plan.Re(), m_plan.Im(), m_split[0], m_split[1], m_plan.Size(), nullptr, nullptr,
              reinterpret_cast<double*>(out));
    return true;
}

CComplexFftCore::CComplexFftCore(int n) : m_plan(CFftCore::IsSupportedSize(n) ? n : 0) {}

bool CComplexFftCore::Forward(const std::complex<double>* in, std::complex<double>* out)
{
    if (m_plan.Size() == 0 || !in || !out)
        return false;
    m_plan.Run(reinterpret_cast<const double*>(in), reinterpret_cast<double*>(out));
    return true;
}

} // namespace platform
