/*
 * Fills the fixed-size sample buffers of Tessvane's traces and derives display ranges and
 * statistics from them. The buffer size is the capacity and m_nCount the filled part, which the
 * append methods advance. AutoScale and SetRange both store a range and then let AlignRangeToZero
 * shift it onto the zero grid line.
 */
#include "scope/tessvane/Channel.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace tessvane {

QString ScaleChoiceText(int index)
{
    const double v = scope::kScaleSteps[index];
    return v < 10000 ? QString::asprintf("%.3f", v) : QString::asprintf("%.0f", v);
}

void AlignRangeToZero(double& minimum, double& maximum)
{
    if (minimum > 0 || !(minimum < maximum))
        return;
    const double d = (maximum - minimum) / 10;
    // A grid value within a millionth of a division of zero is zero: minimum + k * d rarely lands
    // on 0.0 exactly when d is a decimal step such as 0.1.
    const double tolerance = d * 1e-6;
    int k = -1;
    for (int i = 0; i <= 10; ++i) {
        const double v = minimum + i * d;
        if (std::fabs(v) <= tolerance)
            return;
        if (v < 0)
            k = i;
    }
    if (k < 0)
        return;
    minimum = -k * d;
    maximum = (10 - k) * d;
}

CChannel::CChannel() : m_Samples(kScopeSampleCapacity) {}

int CChannel::AppendSamples(const kovalin::CSampleArray<double>& source)
{
    const int room = m_Samples.GetSize() - m_nCount;
    const int n = std::min(source.GetSize(), room);
    std::copy_n(source.GetData(), std::max(0, n), m_Samples.GetData() + m_nCount);
    m_nCount += std::max(0, n);
    return m_nCount;
}

// Takes the smallest of n, the source length and the free room; a negative n appends nothing. With
// 8 slots free, 10 values lose their last 2.
int CChannel::AppendSamples(const std::vector<double>& source, int n)
{
    const int room = m_Samples.GetSize() - m_nCount;
    const int take = std::min({n, int(source.size()), room});
    if (take > 0) {
        std::copy_n(source.data(), take, m_Samples.GetData() + m_nCount);
        m_nCount += take;
    }
    return m_nCount;
}

void CChannel::AutoScale()
{
    // An empty trace still examines slot 0, because last never drops below 0.
    const int last = std::max(0, m_nCount - 1);
    const bool centred = m_nDecimals >= 0 && m_nDecimals <= 3;
    std::tie(m_dMin, m_dMax) = scope::TenDivisionRange(GetMin(0, last), GetMax(0, last), centred);
    if (m_dMax >= 0)
        AlignRangeToZero(m_dMin, m_dMax);
}

void CChannel::SetRange(double min, double max)
{
    m_dMin = min;
    m_dMax = max;
    if (max >= 0)
        AlignRangeToZero(m_dMin, m_dMax);
}

// Narrows the caller's indices in place and returns false when nothing overlaps the array. The
// limit is the buffer size, not m_nCount, so callers wanting only filled samples must pass such
// bounds.
bool CChannel::Clamp(int& from, int& to) const
{
    from = std::max(from, 0);
    to = std::min(to, m_Samples.GetSize() - 1);
    return from < m_Samples.GetSize() && to >= 0;
}

double CChannel::GetMax(int from, int to) const
{
    return Clamp(from, to) ? scope::SampleMax(m_Samples.GetData(), from, to) : 0;
}

double CChannel::GetMin(int from, int to) const
{
    return Clamp(from, to) ? scope::SampleMin(m_Samples.GetData(), from, to) : 0;
}

double CChannel::GetRms(int from, int to) const
{
    // The end is exclusive here, so it may equal the array size, whereas Clamp stops one lower;
    // that is why Clamp is not used.
    from = std::max(from, 0);
    to = std::min(to, m_Samples.GetSize());
    return scope::SampleRms(m_Samples.GetData(), from, to);
}

void CChannel::GetScaleChoices(QStringList& out) const
{
    out.clear();
    const int count = scope::ScaleChoiceCount(m_dMin, m_dMax);
    for (int i = 0; i < count; ++i)
        out.append(ScaleChoiceText(i));
}

int CDIDOChannel::AppendSamples(const std::vector<UINT>& words, int n)
{
    const int room = m_arrSamples.GetSize() - m_nCount;
    const int take = std::min({n, int(words.size()), room});
    for (int i = 0; i < take; ++i)
        m_arrSamples.GetData()[m_nCount + i] = int(words[std::size_t(i)]);
    m_nCount += std::max(0, take);
    return m_nCount;
}

// Only the sample index is checked here; k is passed on to GetBitState as it is.
int CDIDOChannel::GetBitValue(int i, int k) const
{
    if (i < 0 || i >= m_arrSamples.GetSize())
        return 0;
    return GetBitState(i, k);
}

} // namespace tessvane
