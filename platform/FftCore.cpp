#include "FftCore.h"

#include <cmath>
#include <numbers>

namespace platform {

namespace {

// Built for AVX2 and for the baseline; the loader picks one by the running processor.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define KV_FFT_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define KV_FFT_CLONES
#endif

using FftPass = CFftCore::Pass;

constexpr int kMaxSize = 1 << 24;

int Log2(int n)
{
    int bits = 0;
    while ((1 << bits) < n)
        ++bits;
    return bits;
}

// exp(-2*pi*i*num/den), with the angle reduced first so large sizes keep full precision.
std::complex<double> Twiddle(long long num, long long den)
{
    const double angle = -2.0 * std::numbers::pi * static_cast<double>(num % den) / static_cast<double>(den);
    return {std::cos(angle), std::sin(angle)};
}

KV_FFT_CLONES void Butterflies(const double* __restrict in, const int* __restrict rev, int m,
                               double* __restrict re, double* __restrict im, const FftPass* passes,
                               int passCount, const double* w1reAll, const double* w1imAll,
                               const double* w2reAll, const double* w2imAll)
{
    // Bit-reversed gather. Large sizes go tile by tile (the outer three bits at each end), so the
    // power-of-two strides do not keep evicting each other's cache lines.
    const int bits = Log2(m);
    if (bits < 8) {
        for (int i = 0; i < m; ++i) {
            re[i] = in[2 * rev[i]];
            im[i] = in[2 * rev[i] + 1];
        }
    } else {
        constexpr int t = 3, side = 1 << t;
        constexpr int r3[side] = {0, 4, 2, 6, 1, 5, 3, 7};
        const int midBits = bits - 2 * t;
        for (int mid = 0; mid < (1 << midBits); ++mid) {
            // rev(mid << t) carries the reversed middle bits at positions t .. bits - t - 1.
            const int dstMid = rev[mid << t];
            const int srcMid = mid << t;
            for (int r = 0; r < side; ++r) {
                double* __restrict dre = re + ((r << (bits - t)) | dstMid);
                double* __restrict dim = im + ((r << (bits - t)) | dstMid);
                for (int c = 0; c < side; ++c) {
                    const int src = (r3[c] << (bits - t)) | srcMid | r3[r];
                    dre[c] = in[2 * src];
                    dim[c] = in[2 * src + 1];
                }
            }
        }
    }

    if (Log2(m) % 2) {
        for (int i = 0; i < m; i += 2) {
            const double ar = re[i], ai = im[i], br = re[i + 1], bi = im[i + 1];
            re[i] = ar + br;
            im[i] = ai + bi;
            re[i + 1] = ar - br;
            im[i + 1] = ai - bi;
        }
    }

    for (int p = 0; p < passCount; ++p) {
        const FftPass& pass = passes[p];
        const int q = pass.q;
        const double* __restrict w1r = w1reAll + pass.offset;
        const double* __restrict w1i = w1imAll + pass.offset;
        const double* __restrict w2r = w2reAll + pass.offset;
        const double* __restrict w2i = w2imAll + pass.offset;
        for (int s = 0; s < m; s += 4 * q) {
            double* __restrict ar = re + s;
            double* __restrict ai = im + s;
            double* __restrict br = ar + q;
            double* __restrict bi = ai + q;
            double* __restrict cr = br + q;
            double* __restrict ci = bi + q;
            double* __restrict dr = cr + q;
            double* __restrict di = ci + q;
            for (int j = 0; j < q; ++j) {
                // Two radix-2 stages in one pass: (a,b) and (c,d) with W_2q, then the pairs with W_4q.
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

// Splits the packed N/2-point transform into the N/2 + 1 bins of the real input; outputs are
// written every `stride` doubles (2 for interleaved complex bins).
KV_FFT_CLONES void SplitReal(const double* __restrict re, const double* __restrict im,
                             const double* __restrict wre, const double* __restrict wim, int m,
                             double* __restrict outRe, double* __restrict outIm, int stride)
{
    for (int k = 0; k <= m; ++k) {
        const int a = k == m ? 0 : k;
        const int b = k == 0 ? 0 : m - k;
        // Even and odd halves of the packed transform, then one butterfly with exp(-2*pi*i*k/N).
        const double er = 0.5 * (re[a] + re[b]);
        const double ei = 0.5 * (im[a] - im[b]);
        const double orr = 0.5 * (im[a] + im[b]);
        const double oi = -0.5 * (re[a] - re[b]);
        outRe[k * stride] = er + wre[k] * orr - wim[k] * oi;
        outIm[k * stride] = ei + wre[k] * oi + wim[k] * orr;
    }
}

} // namespace

bool CFftCore::IsSupportedSize(int n)
{
    return n >= 1 && n <= kMaxSize && (n & (n - 1)) == 0;
}

CFftCore::CFftCore(int n)
{
    if (!IsSupportedSize(n))
        return;
    m_n = n;
    m_half = n / 2;
    const int m = m_half;
    if (m == 0)
        return;

    const int bits = Log2(m);
    m_rev.resize(m);
    for (int i = 0; i < m; ++i) {
        int r = 0;
        for (int b = 0; b < bits; ++b)
            r |= ((i >> b) & 1) << (bits - 1 - b);
        m_rev[i] = r;
    }

    // Radix-4 passes start at sub-transform size 1, or 2 after the radix-2 pass.
    for (int q = (bits % 2) ? 2 : 1; 4 * q <= m; q *= 4) {
        m_passes.push_back({q, m_w1re.size()});
        for (int j = 0; j < q; ++j) {
            const auto w1 = Twiddle(j, 2LL * q);
            const auto w2 = Twiddle(j, 4LL * q);
            m_w1re.push_back(w1.real());
            m_w1im.push_back(w1.imag());
            m_w2re.push_back(w2.real());
            m_w2im.push_back(w2.imag());
        }
    }

    m_splitRe.resize(m + 1);
    m_splitIm.resize(m + 1);
    for (int k = 0; k <= m; ++k) {
        const auto w = Twiddle(k, n);
        m_splitRe[k] = w.real();
        m_splitIm[k] = w.imag();
    }
    m_re.resize(m);
    m_im.resize(m);
}

void CFftCore::Transform(const double* in)
{
    Butterflies(in, m_rev.data(), m_half, m_re.data(), m_im.data(), m_passes.data(),
                static_cast<int>(m_passes.size()), m_w1re.data(), m_w1im.data(), m_w2re.data(),
                m_w2im.data());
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
    Transform(in);
    SplitReal(m_re.data(), m_im.data(), m_splitRe.data(), m_splitIm.data(), m_half, outRe, outIm, 1);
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
    Transform(in);
    // std::complex<double> arrays may be addressed as interleaved real and imaginary doubles.
    double* bins = reinterpret_cast<double*>(out);
    SplitReal(m_re.data(), m_im.data(), m_splitRe.data(), m_splitIm.data(), m_half, bins, bins + 1, 2);
    return true;
}

} // namespace platform
