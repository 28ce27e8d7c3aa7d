/*
 * Turns one fragment of test samples into a Bode curve and smooths curves. getNewBodeGraph passes
 * both banks through Spectrum with the same window and divides the two spectra line by line, so
 * the window's gain cancels in the quotient; smooth works on any evenly spaced curve and needs no
 * earlier call. The window choice and amplitude are atomics, so a worker thread can read them
 * while another sets them.
 */
#include "Wenfold.h"

#include "platform/FftCore.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <complex>
#include <numbers>
#include <vector>

namespace Wenfold {

namespace {

std::atomic<int> g_window{1};
std::atomic<double> g_amplitude{0.0};

// Below this fraction of the strongest excitation line a line counts as not excited (what is left
// there is rounding noise of the transform).
constexpr double kUnexcited = 1e-12;
// Gain floor: a response of exactly zero gives -300 dB instead of minus infinity.
constexpr double kMinMagnitude = 1e-15;

// The transform object is thread_local, so concurrent callers do not share its state.
void Spectrum(const double* bank, const std::vector<double>& window, std::vector<std::complex<double>>& out)
{
    thread_local platform::CFftCore fft(kBankSamples);
    std::vector<double> x(kBankSamples);
    for (int i = 0; i < kBankSamples; ++i)
        x[i] = bank[i] * window[i];
    out.resize(fft.BinCount());
    fft.Forward(x.data(), out.data());
}

const std::vector<double>& HannWindow()
{
    // Periodic Hann: a multisine on exact lines leaks only into the two neighbouring lines.
    static const std::vector<double> w = [] {
        std::vector<double> v(kBankSamples);
        for (int i = 0; i < kBankSamples; ++i)
            v[i] = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * i / kBankSamples);
        return v;
    }();
    return w;
}

// fmod keeps the sign and leaves a value between -360 and 360, so one correction is enough: 190
// becomes -170, and -180 becomes 180.
double Wrap(double deg)
{
    deg = std::fmod(deg, 360.0);
    if (deg > 180.0)
        deg -= 360.0;
    else if (deg <= -180.0)
        deg += 360.0;
    return deg;
}

} // namespace

void setSampleWindow(int window)
{
    g_window.store(window);
}

int sampleWindow()
{
    return g_window.load();
}

void setSpeedAmplitude(double amplitude)
{
    g_amplitude.store(amplitude);
}

double speedAmplitude()
{
    return g_amplitude.load();
}

int getNewBodeGraph(const double* samples, int count, double fs, double* freqHz, double* gainDb,
                    double* phaseDeg, int* lines)
{
    if (!samples || !freqHz || !gainDb || !phaseDeg || !lines)
        return 1;
    if (count != kFragmentSamples)
        return 2;
    if (!(fs > 0.0) || !std::isfinite(fs))
        return 3;

    static const std::vector<double> rectangular(kBankSamples, 1.0);
    const std::vector<double>& window = g_window.load() == 1 ? HannWindow() : rectangular;
    std::vector<std::complex<double>> x, y;
    Spectrum(samples, window, x);
    Spectrum(samples + kBankSamples, window, y);

    double strongest = 0.0;
    for (const auto& v : x)
        strongest = std::max(strongest, std::abs(v));
    // All 8192 output entries get a value here, since callers hand in arrays of that size while
    // the division below fills 2049 lines at most.
    for (int k = 0; k < kOutputLines; ++k) {
        freqHz[k] = k * fs / kBankSamples;
        gainDb[k] = 0.0;
        phaseDeg[k] = 0.0;
    }
    for (int k = 0; k < kLines; ++k) {
        const double ex = std::abs(x[k]);
        if (ex == 0.0 || ex <= kUnexcited * strongest)
            continue;
        const std::complex<double> h = y[k] / x[k];
        gainDb[k] = 20.0 * std::log10(std::max(std::abs(h), kMinMagnitude));
        phaseDeg[k] = std::arg(h) * 180.0 / std::numbers::pi;
    }
    *lines = kLines;
    return 0;
}

int smooth(const double* freq, const double* gain, const double* phase, int n, double ratio, double* gainOut,
           double* phaseOut)
{
    (void)freq; // the points are taken as evenly spaced lines
    if (!gain || !phase || !gainOut || !phaseOut || n < 0)
        return 1;
    if (n == 0)
        return 0;
    std::vector<double> unwrapped(phase, phase + n);
    // Unwrapping adds whole turns until neighbours differ by at most 180 degrees. From 170 to -170
    // the step is -340, which becomes 20, so the second point is 190; a plain mean of the wrapped
    // values would give 0.
    for (int i = 1; i < n; ++i) {
        double step = unwrapped[i] - unwrapped[i - 1];
        step -= 360.0 * std::round(step / 360.0);
        unwrapped[i] = unwrapped[i - 1] + step;
    }
    // The cap of 1e6 keeps the rounded ratio within int.
    const int half =
        ratio > 0.0 && std::isfinite(ratio) ? static_cast<int>(std::lround(std::min(ratio, 1e6))) : 0;
    // Results go to separate buffers first, so an output array may be the input array.
    std::vector<double> g(n), p(n);
    for (int i = 0; i < n; ++i) {
        // The window shrinks equally on both sides near an end. With half = 4, point 0 is copied,
        // point 1 averages three points and point 4 onward uses nine.
        const int h = std::min({half, i, n - 1 - i});
        double sg = 0.0, sp = 0.0;
        for (int j = i - h; j <= i + h; ++j) {
            sg += gain[j];
            sp += unwrapped[j];
        }
        g[i] = sg / (2 * h + 1);
        p[i] = Wrap(sp / (2 * h + 1));
    }
    std::copy(g.begin(), g.end(), gainOut);
    std::copy(p.begin(), p.end(), phaseOut);
    return 0;
}

} // namespace Wenfold
