// Our real-input FFT against FFTW's (plan made once with FFTW_MEASURE, outside the timed loop), same
// sizes and input, in alternating rounds on one core: prints wenfold_ratio_vs_fftw_N, the median
// over the rounds of ours over FFTW's.
#include "bench/support/AlternatingRounds.h"
#include "platform/FftCore.h"

#include <fftw3.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <vector>

int main()
{
    benchsupport::PinToCurrentCore();
    std::mt19937 gen(1);
    std::uniform_real_distribution<double> dist(-1.0, 1.0);
    for (int n : {4096, 8192, 16384, 32768, 65536}) {
        double* in = fftw_alloc_real(n);
        fftw_complex* out = fftw_alloc_complex(n / 2 + 1);
        fftw_plan plan = fftw_plan_dft_r2c_1d(n, in, out, FFTW_MEASURE);
        for (int i = 0; i < n; ++i)
            in[i] = dist(gen);
        std::vector<double> x(in, in + n);
        std::vector<std::complex<double>> bins(n / 2 + 1);
        platform::CFftCore fft(n);
        const auto figures =
            benchsupport::AlternatingRounds([&] { fft.Forward(x.data(), bins.data()); },
                                            [&] { fftw_execute(plan); }, 9, std::max(30, 2000000 / n));
        std::printf("wenfold_ratio_vs_fftw_%d %.3f\n", n, figures.ratio);
        fftw_destroy_plan(plan);
        fftw_free(in);
        fftw_free(out);
    }
    return 0;
}
