// Our real-input FFT against FFTW's (plan made once with FFTW_MEASURE, outside the timed loop):
// prints the ratio of the median times per size.
#include "platform/FftCore.h"

#include <fftw3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <vector>

using Clock = std::chrono::steady_clock;

namespace {

template <typename Fn> double MedianNs(Fn fn, int rounds)
{
    std::vector<double> ns;
    for (int i = 0; i < rounds; ++i) {
        const auto t0 = Clock::now();
        fn();
        ns.push_back(std::chrono::duration<double, std::nano>(Clock::now() - t0).count());
    }
    std::nth_element(ns.begin(), ns.begin() + rounds / 2, ns.end());
    return ns[rounds / 2];
}

} // namespace

int main()
{
    std::mt19937 gen(1);
    std::uniform_real_distribution<double> dist(-1.0, 1.0);
    for (int n : {4096, 8192, 16384, 32768, 65536}) {
        double* in = fftw_alloc_real(n);
        fftw_complex* out = fftw_alloc_complex(n / 2 + 1);
        fftw_plan plan = fftw_plan_dft_r2c_1d(n, in, out, FFTW_MEASURE);
        for (int i = 0; i < n; ++i)
            in[i] = dist(gen);
        std::vector<double> x(in, in + n), re(n / 2 + 1), im(n / 2 + 1);
        platform::CFftCore fft(n);
        const int rounds = std::max(50, 4000000 / n);
        for (int warm = 0; warm < 5; ++warm) {
            fftw_execute(plan);
            fft.Forward(x.data(), re.data(), im.data());
        }
        const double ref = MedianNs([&] { fftw_execute(plan); }, rounds);
        const double ours = MedianNs([&] { fft.Forward(x.data(), re.data(), im.data()); }, rounds);
        std::printf("wenfold_ratio_vs_fftw_%d %.3f\n", n, ours / ref);
        fftw_destroy_plan(plan);
        fftw_free(in);
        fftw_free(out);
    }
    return 0;
}
