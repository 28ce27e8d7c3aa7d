#pragma once
// Spectral analysis of the frequency-response test, shared by both frequency-response libraries.
//
// A fragment is 8192 samples: 4096 of the excitation (bank 0), then 4096 of the response (bank 1).
// getNewBodeGraph windows both banks, transforms them and reports H(k) = Y(k) / X(k) for the lines
// k = 0 .. 2048 (k * fs / 4096 Hz): gain 20 * log10 |H| in dB and phase arg H in degrees. Every
// library that links this code keeps its own window choice and amplitude.
namespace Wenfold {

constexpr int kBankSamples = 4096;
constexpr int kFragmentSamples = 2 * kBankSamples;
constexpr int kLines = kBankSamples / 2 + 1; // 2049 lines up to half the sampling rate
constexpr int kOutputLines = kFragmentSamples;

// 1 = Hann, 0 = rectangular (other values: rectangular).
void setSampleWindow(int window);
int sampleWindow();
// Kept for the callers; the estimate does not depend on it.
void setSpeedAmplitude(double amplitude);
double speedAmplitude();

// samples: the fragment; count must be 8192; fs > 0. freqHz receives 8192 lines (k * fs / 4096),
// gainDb and phaseDeg lines 0..2048 and zero above, *lines = 2049. A line without excitation gives
// gain and phase 0. Returns 0; non-zero (nothing written) for a bad argument.
int getNewBodeGraph(const double* samples, int count, double fs, double* freqHz, double* gainDb,
                    double* phaseDeg, int* lines);

// Centred moving average over 2 * round(ratio) + 1 points (narrower at the ends, so that a straight
// line stays straight); the phase is unwrapped before and wrapped into (-180, 180] after. Writes
// exactly n points of each output. ratio <= 0 copies. Returns 0; non-zero for a bad argument.
int smooth(const double* freq, const double* gain, const double* phase, int n, double ratio, double* gainOut,
           double* phaseOut);

} // namespace Wenfold
