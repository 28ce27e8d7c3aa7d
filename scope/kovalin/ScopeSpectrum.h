#pragma once
// The resonance analysis without widgets: zero extension of the picked samples, each channel's
// single-sided amplitude spectrum, the peak reduction and which points get their frequency label.
#include "scope/FFTCurve.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace kovalin {

// A curve ring holds 600000 values: more than this many samples per channel after the zero
// extension would wrap it.
constexpr int kMaxSpectrumPoints = 524288;

// The least power of two at or above the samples per channel (1 for one sample or none).
int PaddedLength(int samplesPerChannel);

// The channels' blocks, each followed by zeros up to `points` samples, joined in channel order.
std::vector<float> PadToPowerOfTwo(const std::vector<float>& samples, int channels, int& points);

// Local maxima of v, reduced until ten or fewer remain, ascending (the first level keeps only
// true maxima, deeper levels also keep their list's first value). Without `singleCounts` a level
// of one value writes nothing (Tessvane's rule), so one lone peak is not marked.
void ReducePeaks(const std::vector<double>& v, std::vector<double>& out, int flag, bool singleCounts = true);

// One channel's spectrum: bins 3 .. half-1 at k * df with amplitude |X[k]| / half.
struct ChannelSpectrum
{
    float df = 0;
    int half = 0;
    std::vector<double> frequencies;
    std::vector<double> amplitudes;
    // Points that get their frequency label: the largest and second-largest peak, scanned from
    // the lowest frequency, at most three marks (a point matching both counts twice).
    std::vector<int> marked;
};

ChannelSpectrum ComputeSpectrum(scope::CCurveBase& curve, float samplePeriodMs, int points,
                                bool singlePeakCounts = true);

// Which points of `amplitudes` are marked for the reduced peaks.
std::vector<int> MarkPeaks(const std::vector<double>& amplitudes, const std::vector<double>& peaks);

// Heights of the panes in percent, top to bottom: trunc(100 / count) each, the last one the rest.
std::vector<int> PanePercents(int count);

// The readout: "--" outside the plot, else "Frequnce: %.3f".
QString ReadoutText(bool inPlot, double frequency);

// The curves of SetData: one per channel with its padded block, name, alias "CH<k>" and colour.
// Empty for no names or more than kMaxSpectrumPoints points per channel.
std::vector<std::unique_ptr<scope::CCurveBase>> MakeCurves(const std::vector<float>& samples,
                                                           const QStringList& names,
                                                           const std::vector<COLORREF>& colors, int& points);

} // namespace kovalin
