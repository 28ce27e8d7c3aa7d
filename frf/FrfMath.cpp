/*
 * Turns raw bytes into samples, a frequency into a spectral line index and closed-loop points into
 * open-loop ones, in separate functions that work only on the caller's arrays.
 */
#include "FrfMath.h"

#include <QLoggingCategory>

#include <cmath>
#include <cstdint>

namespace frf {

Q_LOGGING_CATEGORY(lcOpenLoop, "frf.openloop", QtWarningMsg)

void NewCharToWord(const BYTE* buf, int iLeng, double* retBuf, bool scaled)
{
    if (!buf || !retBuf || iLeng < 16)
        return;
    // Below 16 bytes run would be 0 and i / run would divide by zero; 65536 bytes give runs of
    // 4096 samples.
    const int run = iLeng / 16;
    const int samples = iLeng / 2;
    for (int i = 0; i < samples; ++i) {
        const auto v = static_cast<int16_t>(buf[2 * i] | (buf[2 * i + 1] << 8));
        if (!scaled)
            retBuf[i] = v;
        else if ((i / run) % 2 == 0)
            retBuf[i] = v / 9.766;
        else
            retBuf[i] = static_cast<double>(v / 8);
    }
}

int LineIndex(double hz, int fs)
{
    return static_cast<int>(hz * 4096.0 / fs + 0.5);
}

void CloseLoopToOpenLoop(const double* freq, const double* gainClose, const double* phaseClose,
                         double* gainOpen, double* phaseOpen, int n)
{
    constexpr double pi = 3.141592653589;
    // |1 - T| below this counts as T = 1: the open-loop gain is capped near 240 dB.
    constexpr double kMinDenominator = 1e-12;
    qCDebug(lcOpenLoop, "----------------------");
    for (int i = 0; i < n; ++i) {
        const double a = std::pow(10.0, gainClose[i] / 20.0);
        const double th = phaseClose[i] * pi / 180.0;
        qCDebug(lcOpenLoop, "%f ", a);
        // Rounding can push the sum just below 0 near T = 1, and sqrt would then give NaN.
        const double den = std::sqrt(std::max(0.0, a * a + 1.0 - 2.0 * a * std::cos(th)));
        gainOpen[i] = 20.0 * std::log10(std::max(a, 1e-300) / std::max(den, kMinDenominator));
        // For 0 dB at -90 degrees den is 1.414, so the gain is -3.01 dB; ph is 45 and the stored
        // phase -135 up to 700 Hz.
        const double num = std::sin(th), d = std::cos(th) - a;
        double ph = 0.0;
        if (d != 0.0)
            ph = std::atan(num / d) * 180.0 / pi;
        else if (num != 0.0)
            ph = num > 0 ? 90.0 : -90.0;
        if (freq[i] > 700.0 && ph > 0.0)
            ph -= 180.0;
        phaseOpen[i] = ph - 180.0;
    }
    qCDebug(lcOpenLoop, "----------------------");
}

} // namespace frf
