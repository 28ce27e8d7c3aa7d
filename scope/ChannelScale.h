#pragma once
// The scale arithmetic of the scope traces that both editions share: the 1-2-5 step table, the
// automatic ten-division range around a trace's samples, how many per-division choices a span
// offers, and the extremes and RMS over a stretch of samples.
#include <utility>

namespace scope {

// Samples a trace holds at most.
constexpr int kScopeSampleCapacity = 60000;

// Per-division values: 0.01 to 1e9 in 1-2-5 steps.
constexpr int kScaleStepCount = 34;
extern const double kScaleSteps[kScaleStepCount];

// The first step not below x; 1 when x is 0, above the table or not a number.
double ScaleStepFor(double x);

// Ten divisions of the step for the samples' span (twice a tenth of max - min) around the middle
// of the data; with `centred` false the range is centred on 0 instead.
std::pair<double, double> TenDivisionRange(double lo, double hi, bool centred);

// How many entries of the step table a full span of (max - min) offers: the span in hundredths,
// rounded (a span of 0.1 computed as 0.0999... still counts as 10), capped at 1e9; 3L - 2, 3L - 1
// or 3L entries for a first digit 1, 2 or 5 of its L digits, none for any other.
int ScaleChoiceCount(double min, double max);

// Largest (smallest) of samples[from..to], both included; samples[from] when from > to. A NaN
// never wins over a number. The caller keeps from and to inside the array.
double SampleMax(const double* samples, int from, int to);
double SampleMin(const double* samples, int from, int to);
// Root mean square of samples[from..to-1]; 0 when from >= to.
double SampleRms(const double* samples, int from, int to);

} // namespace scope
