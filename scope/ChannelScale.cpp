/*
 * Works out axis steps, axis ranges and sample statistics as plain functions that share only the
 * constant step table. TenDivisionRange takes its step from ScaleStepFor, and both extremes run
 * through one scan that copes with NaN.
 */
#include "scope/ChannelScale.h"

#include <cmath>
#include <string>

namespace scope {

const double kScaleSteps[kScaleStepCount] = {0.01, 0.02, 0.05, 0.1, 0.2, 0.5, 1,   2,   5,   10,  20,  50,
                                             100,  200,  500,  1e3, 2e3, 5e3, 1e4, 2e4, 5e4, 1e5, 2e5, 5e5,
                                             1e6,  2e6,  5e6,  1e7, 2e7, 5e7, 1e8, 2e8, 5e8, 1e9};

double ScaleStepFor(double x)
{
    // NaN fails the second comparison and falls through to 1; a negative x passes and gets the
    // smallest step, 0.01.
    if (x != 0 && x <= 1e9) {
        for (double s : kScaleSteps)
            if (s >= x)
                return s;
    }
    return 1;
}

std::pair<double, double> TenDivisionRange(double lo, double hi, bool centred)
{
    // For 0 to 8 the step is 2 (first entry not below 1.6); centred, k = floor(4 / 2) = 2, giving
    // -6 to 14.
    const double step = ScaleStepFor((hi - lo) * 2 / 10);
    // Kept in double: a huge mid value would overflow an int.
    const double k = centred ? std::floor((hi + lo) * 0.5 / step) : 0;
    return {(k - 5) * step, (k + 5) * step};
}

int ScaleChoiceCount(double min, double max)
{
    double v = (max - min) / 10 * 10;
    if (v > 1e9)
        v = 1e9;
    const double t = std::round(v / 0.01);
    // Written as a negation so that NaN is rejected too, before the cast to an integer.
    if (!(t >= 1) || t > 1e15)
        return 0;
    const std::string digits = std::to_string(static_cast<long long>(t));
    const int len = static_cast<int>(digits.size());
    int count = 0;
    // A span of 10 is 1000 hundredths: 4 digits starting with 1 give 3 * 4 - 2 = 10 entries, 0.01
    // up to 10.
    switch (digits[0]) {
    case '1':
        count = 3 * len - 2;
        break;
    case '2':
        count = 3 * len - 1;
        break;
    case '5':
        count = 3 * len;
        break;
    default:
        break;
    }
    return count < kScaleStepCount ? count : kScaleStepCount;
}

namespace {
template <class Better> double Extreme(const double* a, int from, int to, Better better)
{
    double best = a[from];
    for (int i = from + 1; i <= to; ++i) {
        const double v = a[i];
        // Comparisons with NaN are false, so without the second test a NaN in the first sample
        // would stay the result.
        if (better(v, best) || (std::isnan(best) && !std::isnan(v)))
            best = v;
    }
    return best;
}
} // namespace

double SampleMax(const double* samples, int from, int to)
{
    return Extreme(samples, from, to, [](double v, double best) { return v > best; });
}

double SampleMin(const double* samples, int from, int to)
{
    return Extreme(samples, from, to, [](double v, double best) { return v < best; });
}

double SampleRms(const double* samples, int from, int to)
{
    if (from >= to)
        return 0;
    double sum = 0;
    const double n = double(to) - double(from);
    // Dividing each square first keeps the sum at the size of the mean, however many samples there
    // are.
    for (int i = from; i < to; ++i)
        sum += samples[i] * samples[i] / n;
    return std::sqrt(sum);
}

} // namespace scope
