#pragma once
// Arithmetic of the frequency-response test that both libraries share: the conversion of the
// uploaded frame into samples, spectral line indices and the closed-to-open-loop conversion.
#include "platform/WinTypes.h"

namespace frf {

constexpr int kFrameBytes = 65536; // 4 blocks x 2 banks x 64 transfers x 128 bytes
constexpr int kFrameSamples = kFrameBytes / 2;
constexpr int kCurvePoints = 32768;
constexpr int kRunSamples = 4096;

// Little-endian int16 samples of `buf` (iLeng bytes, 8 runs of iLeng / 16 samples) into retBuf.
// scaled (Plotmere): even runs (excitation) / 9.766, odd runs (response) / 8 in integer arithmetic;
// unscaled (PlotmereOld): every sample as it is.
void NewCharToWord(const BYTE* buf, int iLeng, double* retBuf, bool scaled);

// The spectral line of f Hz at sampling rate fs: f * 4096 / fs + 0.5, truncated. fs must be > 0.
int LineIndex(double hz, int fs);

// Open loop L from the closed loop T = L / (1 + L), point by point: gain in dB, phase in degrees,
// lowered by 180 (by 360 above 700 Hz when positive). A point where T = 1 exactly (no finite L)
// gets a large finite gain instead of infinity.
void CloseLoopToOpenLoop(const double* freq, const double* gainClose, const double* phaseClose,
                         double* gainOpen, double* phaseOpen, int n);

} // namespace frf
