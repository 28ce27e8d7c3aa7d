/*
 * Turns a picked stretch of samples into padded curves and each curve into amplitude points with a
 * few marked peaks. MakeCurves pads the channel blocks and stores the common length in its points
 * argument. ComputeSpectrum transforms one curve, scales the bins and passes the amplitudes
 * through ReducePeaks, whose values MarkPeaks finds again in the same amplitudes. The functions
 * share no state, so the points passed to ComputeSpectrum must be the length the curve was padded
 * to, or its frequencies come out wrong.
 */
#include "ScopeSpectrum.h"

#include "scope/FFT.h"

#include <algorithm>
#include <cmath>

namespace kovalin {

int PaddedLength(int samplesPerChannel)
{
    int p = 1;
    if (samplesPerChannel > 1) {
        // Doubling ends at 1 << 30, the largest power of two an int holds. 1000 samples give 1024,
        // and 1024 stays 1024.
        while (p < samplesPerChannel && p <= (1 << 29))
            p *= 2;
    }
    return p;
}

std::vector<float> PadToPowerOfTwo(const std::vector<float>& samples, int channels, int& points)
{
    std::vector<float> out;
    if (channels <= 0) {
        points = 1;
        return out;
    }
    // Whole samples per channel; a remainder is dropped. Ten samples for 3 channels give blocks of
    // 3, padded to 4, and the tenth is ignored.
    const std::size_t per = samples.size() / std::size_t(channels);
    points = PaddedLength(int(std::min<std::size_t>(per, std::size_t(1) << 30)));
    out.assign(std::size_t(points) * std::size_t(channels), 0.0f);
    for (int k = 0; k < channels; ++k)
        std::copy_n(samples.begin() + std::ptrdiff_t(k * per), per, out.begin() + std::ptrdiff_t(k) * points);
    return out;
}

void ReducePeaks(const std::vector<double>& v, std::vector<double>& out, int flag, bool singleCounts)
{
    const std::size_t n = v.size();
    if (n == 0 || (n == 1 && !singleCounts))
        return;
    // This also applies to the first call: ten or fewer values are passed on whole, without
    // looking for maxima.
    if (n <= 10) {
        out = v;
        std::sort(out.begin(), out.end());
        return;
    }
    std::vector<int> d(n - 1);
    for (std::size_t i = 0; i + 1 < n; ++i)
        d[i] = v[i] < v[i + 1] ? 1 : (v[i] > v[i + 1] ? -1 : 0);
    // Flats take the direction of what follows them; the last slope stays as it is.
    for (std::size_t i = n - 2; i-- > 0;) {
        if (d[i] == 0)
            d[i] = d[i + 1] >= 0 ? 1 : -1;
    }
    std::vector<double> r;
    if (flag == 0)
        r.push_back(v[0]);
    for (std::size_t i = 0; i + 2 < n; ++i) {
        // Only a rise (1) followed by a fall (-1) gives -2. A plateau counts once, at its left
        // edge: 2 5 5 3 has slopes 1 0 -1, which become 1 -1 -1 and yield the first 5. Two maxima
        // are never neighbours, so the list shrinks at each level and the recursion ends.
        if (d[i + 1] - d[i] == -2)
            r.push_back(v[i + 1]);
    }
    ReducePeaks(r, out, 0, singleCounts);
}

std::vector<int> MarkPeaks(const std::vector<double>& amplitudes, const std::vector<double>& peaks)
{
    std::vector<int> marked;
    // Exact comparison works because the peaks are copies of these amplitudes. With amplitudes 1 7
    // 2 7 and peaks 7 7, point 1 matches both tests and point 3 fills the last place: 1 1 3.
    for (std::size_t p = 0; p < amplitudes.size() && marked.size() < 3; ++p) {
        const double y = amplitudes[p];
        if (!peaks.empty() && y == peaks.back())
            marked.push_back(int(p));
        if (peaks.size() >= 2 && y == peaks[peaks.size() - 2] && marked.size() < 3)
            marked.push_back(int(p));
    }
    return marked;
}

ChannelSpectrum ComputeSpectrum(scope::CCurveBase& curve, float samplePeriodMs, int points,
                                bool singlePeakCounts)
{
    ChannelSpectrum s;
    const int m = curve.GetDataCount();
    int n = 0;
    // n becomes the whole part of log2(m): 1024 and 1500 both give 10.
    for (int v = m; v > 1; v /= 2)
        ++n;
    scope::CFFT fft(n);
    const int length = fft.m_nLength;
    std::vector<scope::CComplex> in(std::size_t(std::max(length, 1))), out(in.size());
    const float* data = curve.GetData();
    for (int q = 0; q < std::min(m, length); ++q)
        in[std::size_t(q)] = scope::CComplex{data[q], 0};
    fft.Transform(in.data(), out.data());
    // The period is in milliseconds: 0.125 ms and 1024 points give 8000 / 1024 = 7.8125 Hz per
    // bin.
    s.df = float(1.0 / (double(samplePeriodMs) * 0.001) / points);
    s.half = m / 2;
    // Entry 0 of both lists is bin 3, so a marked index p means bin p + 3. With a half of 3 or
    // less the loop does not run and nothing is divided by zero.
    for (int k = 3; k < s.half && k < length; ++k) {
        const float re = float(out[std::size_t(k)].re), im = float(out[std::size_t(k)].im);
        const float magnitude = std::sqrt(re * re + im * im);
        const float a = magnitude / float(s.half);
        s.amplitudes.push_back(a);
        s.frequencies.push_back(double(float(k) * s.df));
    }
    std::vector<double> peaks;
    ReducePeaks(s.amplitudes, peaks, 1, singlePeakCounts);
    s.marked = MarkPeaks(s.amplitudes, peaks);
    return s;
}

std::vector<int> PanePercents(int count)
{
    std::vector<int> out;
    if (count <= 0)
        return out;
    const int pct = int(100.0 / count);
    out.assign(std::size_t(count), pct);
    // The last pane takes the rounding rest: three panes get 33, 33 and 34.
    out.back() = 100 - pct * (count - 1);
    return out;
}

QString ReadoutText(bool inPlot, double frequency)
{
    return inPlot ? QString::asprintf("Frequnce: %.3f", frequency) : QStringLiteral("--");
}

std::vector<std::unique_ptr<scope::CCurveBase>> MakeCurves(const std::vector<float>& samples,
                                                           const QStringList& names,
                                                           const std::vector<COLORREF>& colors, int& points)
{
    std::vector<std::unique_ptr<scope::CCurveBase>> curves;
    const int c = int(names.size());
    if (c == 0)
        return curves;
    const std::vector<float> padded = PadToPowerOfTwo(samples, c, points);
    // points keeps the excessive length on this return, whereas the return for no names leaves it
    // untouched.
    if (points > kMaxSpectrumPoints)
        return curves;
    for (int k = 0; k < c; ++k) {
        auto curve = std::make_unique<scope::CFFTCurve>();
        for (int q = 0; q < points; ++q)
            curve->AddData(padded[std::size_t(k) * std::size_t(points) + std::size_t(q)]);
        curve->SetName(names.at(k));
        curve->SetAlias(QString::asprintf("CH%d", k));
        curve->Show(TRUE);
        curve->ShowAxis(TRUE);
        curve->SetLineType(0);
        curve->SetColor(std::size_t(k) < colors.size() ? colors[std::size_t(k)] : 0);
        curves.push_back(std::move(curve));
    }
    return curves;
}

} // namespace kovalin
