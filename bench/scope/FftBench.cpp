// The resonance transform against FFTW on the same random complex input: prints fft_us_N (median
// microseconds per transform, twiddles built once) and fft_ratio_vs_fftw_N (ours over FFTW's
// FFTW_MEASURE out-of-place plan) for N = 4096, 16384 and 65536.
#include "scope/FFT.h"

#include <fftw3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <vector>

namespace {

template <class F> double MedianMicros(F f, int rounds)
{
    std::vector<double> us;
    for (int r = 0; r < rounds; ++r) {
        const auto t0 = std::chrono::steady_clock::now();
        f();
        us.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
    }
    std::sort(us.begin(), us.end());
    return us[us.size() / 2];
}

} // namespace

int main()
{
    for (int exponent : {12, 14, 16}) {
        const int n = 1 << exponent;
        std::mt19937 gen(42);
        std::uniform_real_distribution<double> dist(-1, 1);
        std::vector<scope::CComplex> in(static_cast<std::size_t>(n)), out(in.size());
        fftw_complex* fin = fftw_alloc_complex(static_cast<std::size_t>(n));
        fftw_complex* fout = fftw_alloc_complex(static_cast<std::size_t>(n));
        fftw_plan plan = fftw_plan_dft_1d(n, fin, fout, FFTW_FORWARD, FFTW_MEASURE);
        for (int i = 0; i < n; ++i) {
            in[std::size_t(i)] = {dist(gen), dist(gen)};
            fin[i][0] = in[std::size_t(i)].re;
            fin[i][1] = in[std::size_t(i)].im;
        }
        scope::CFFT fft(exponent);
        const int rounds = 4000000 / n + 20;
        const double ours = MedianMicros([&] { fft.Transform(in.data(), out.data()); }, rounds);
        const double theirs = MedianMicros([&] { fftw_execute(plan); }, rounds);
        std::printf("fft_us_%d %.3f\n", n, ours);
        std::printf("fft_ratio_vs_fftw_%d %.3f\n", n, ours / theirs);
        fftw_destroy_plan(plan);
        fftw_free(fin);
        fftw_free(fout);
    }
    return 0;
}
