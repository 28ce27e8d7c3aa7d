// The resonance transform against FFTW, same sizes and input, in alternating rounds on one core
// (FFTW's plans made once with FFTW_MEASURE, outside the timed loop), for N = 4096, 16384, 65536:
//   fft_us_N, fft_ratio_vs_fftw_N            a complex input, against FFTW's complex plan
//   fft_real_us_N, fft_real_ratio_vs_fftw_N  a real input (imaginary parts zero), the same plan
//   fft_real_ratio_vs_fftw_r2c_N             the real input against FFTW's real-input plan
// Times are medians in microseconds, ratios medians over the rounds of ours over FFTW's.
#include "bench/support/AlternatingRounds.h"
#include "scope/FFT.h"

#include <fftw3.h>

#include <cstdio>
#include <random>
#include <vector>

int main()
{
    benchsupport::PinToCurrentCore();
    for (int exponent : {12, 14, 16}) {
        const int n = 1 << exponent;
        std::mt19937 gen(42);
        std::uniform_real_distribution<double> dist(-1, 1);
        std::vector<scope::CComplex> in(static_cast<std::size_t>(n)), out(in.size());
        fftw_complex* fin = fftw_alloc_complex(static_cast<std::size_t>(n));
        fftw_complex* fout = fftw_alloc_complex(static_cast<std::size_t>(n));
        double* rin = fftw_alloc_real(static_cast<std::size_t>(n));
        fftw_plan plan = fftw_plan_dft_1d(n, fin, fout, FFTW_FORWARD, FFTW_MEASURE);
        fftw_plan r2c = fftw_plan_dft_r2c_1d(n, rin, fout, FFTW_MEASURE);
        scope::CFFT fft(exponent);
        const int rounds = 9, calls = 2000000 / n + 20;
        const auto ours = [&] { fft.Transform(in.data(), out.data()); };

        for (int i = 0; i < n; ++i) {
            in[std::size_t(i)] = {dist(gen), dist(gen)};
            fin[i][0] = in[std::size_t(i)].re;
            fin[i][1] = in[std::size_t(i)].im;
        }
        const auto complex = benchsupport::AlternatingRounds(
            ours, [&] { fftw_execute(plan); }, rounds, calls);
        std::printf("fft_us_%d %.3f\n", n, complex.oursNs / 1000);
        std::printf("fft_ratio_vs_fftw_%d %.3f\n", n, complex.ratio);

        for (int i = 0; i < n; ++i) {
            in[std::size_t(i)].im = 0;
            fin[i][1] = 0;
            rin[i] = in[std::size_t(i)].re;
        }
        const auto real = benchsupport::AlternatingRounds(
            ours, [&] { fftw_execute(plan); }, rounds, calls);
        const auto realR2c = benchsupport::AlternatingRounds(
            ours, [&] { fftw_execute(r2c); }, rounds, calls);
        std::printf("fft_real_us_%d %.3f\n", n, real.oursNs / 1000);
        std::printf("fft_real_ratio_vs_fftw_%d %.3f\n", n, real.ratio);
        std::printf("fft_real_ratio_vs_fftw_r2c_%d %.3f\n", n, realR2c.ratio);
        fftw_destroy_plan(r2c);
        fftw_destroy_plan(plan);
        fftw_free(rin);
        fftw_free(fin);
        fftw_free(fout);
    }
    return 0;
}
