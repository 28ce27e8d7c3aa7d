#include "Channel.h"

#include <bit>
#include <cmath>
#include <stdexcept>

#include <QVariant>

namespace kovalin {

const double kScaleSteps[kScaleStepCount] = {0.01, 0.02, 0.05, 0.1, 0.2, 0.5, 1,   2,   5,   10,  20,  50,
                                             100,  200,  500,  1e3, 2e3, 5e3, 1e4, 2e4, 5e4, 1e5, 2e5, 5e5,
                                             1e6,  2e6,  5e6,  1e7, 2e7, 5e7, 1e8, 2e8, 5e8, 1e9};

QString ScaleStepText(int index)
{
    return QString::asprintf("%.3f", kScaleSteps[index]);
}

CChannel::CChannel() : m_arrSamples(kScopeSampleCapacity) {}

CChannel& CChannel::operator=(const CChannel& other)
{
    if (&other == this)
        return *this;
    m_crColor = other.m_crColor;
    m_bVisible = other.m_bVisible;
    m_dMin = other.m_dMin;
    m_dMax = other.m_dMax;
    m_dZoomMin = other.m_dZoomMin;
    m_dZoomMax = other.m_dZoomMax;
    SetName(other.m_strName);
    m_nCount = other.m_nCount;
    m_arrSamples = other.m_arrSamples;
    return *this;
}

int CChannel::AppendSamples(const CSampleArray<double>& source)
{
    for (int i = 0; i < source.GetSize(); ++i)
        m_arrSamples[m_nCount++] = source[i];
    return m_nCount;
}

int CChannel::AppendSamples(const std::vector<double>& source, int count)
{
    for (int i = 0; i < count && std::size_t(i) < source.size(); ++i)
        m_arrSamples[m_nCount++] = source[std::size_t(i)];
    return m_nCount;
}

void CChannel::SetName(const QString& name)
{
    m_strName = name;
    if (m_pLabel)
        m_pLabel->setProperty("text", name);
}

namespace {
template <class Better> double Extreme(const CSampleArray<double>& a, int from, int to, Better better)
{
    double best = a[from];
    for (int i = from + 1; i <= to; ++i) {
        const double v = a[i];
        if (better(v, best) || (std::isnan(best) && !std::isnan(v)))
            best = v;
    }
    return best;
}
} // namespace

double CChannel::GetMax(int from, int to) const
{
    return Extreme(m_arrSamples, from, to, [](double v, double best) { return v > best; });
}

double CChannel::GetMin(int from, int to) const
{
    return Extreme(m_arrSamples, from, to, [](double v, double best) { return v < best; });
}

double CChannel::GetRms(int from, int to) const
{
    if (from >= to)
        return 0;
    double sum = 0;
    const double n = double(to) - double(from);
    for (int i = from; i < to; ++i) {
        const double v = m_arrSamples[i];
        sum += v * v / n;
    }
    return std::sqrt(sum);
}

void CChannel::AutoScale()
{
    const int last = m_nCount > 0 ? m_nCount - 1 : 0;
    const double max = GetMax(0, last);
    const double min = GetMin(0, last);
    const double x = (max - min) * 2 / 10;
    double step = 1;
    if (x != 0 && x <= 1e9) {
        for (double s : kScaleSteps) {
            if (s >= x) {
                step = s;
                break;
            }
        }
    }
    // The mid value is taken again over the same samples, as the scale page expects.
    const double mid = (GetMax(0, last) + GetMin(0, last)) * 0.5;
    // Kept in double: a huge mid value would overflow an int.
    const double k = std::floor(mid / step);
    m_dMin = (k - 5) * step;
    m_dMax = (k + 5) * step;
}

void CChannel::GetScaleChoices(QStringList& out) const
{
    double v = (m_dMax - m_dMin) / 10 * 10;
    if (v > 1e9)
        v = 1e9;
    out.clear();
    // Rounded, not truncated: a span of 0.1 computed as 0.0999... still lists its choices.
    const double t = std::round(v / 0.01);
    if (!(t >= 1) || t > 1e15)
        return;
    const QString digits = QString::number(qint64(t));
    const int len = int(digits.size());
    int count = 0;
    switch (digits.at(0).unicode()) {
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
    for (int i = 0; i < count && i < kScaleStepCount; ++i)
        out.append(ScaleStepText(i));
}

CDIDOChannel::CDIDOChannel() : m_arrSamples(kScopeSampleCapacity) {}

int CDIDOChannel::AppendSamples(const CSampleArray<int>& source)
{
    for (int i = 0; i < source.GetSize(); ++i)
        m_arrSamples[m_nCount++] = source[i];
    return m_nCount;
}

int CDIDOChannel::AppendSamples(const std::vector<int>& source, int count)
{
    for (int i = 0; i < count && std::size_t(i) < source.size(); ++i)
        m_arrSamples[m_nCount++] = source[std::size_t(i)];
    return m_nCount;
}

void CDIDOChannel::SetSelection(DWORD mask, const QStringList& names, const QList<DWORD>& colors)
{
    m_bitsSelected = mask;
    m_arrNames = names;
    m_arrColors = colors;
}

void CDIDOChannel::Reset()
{
    m_arrSamples.RemoveAll();
    m_arrSamples.SetSize(kScopeSampleCapacity);
    m_nCount = 0;
    m_bitsSelected = 0;
    m_arrNames.clear();
    m_arrColors.clear();
}

int CDIDOChannel::GetSelectedCount() const
{
    return std::popcount(m_bitsSelected & 0xFFFFu);
}

QString CDIDOChannel::GetBitName(int n) const
{
    if (n < 0 || n >= m_arrNames.size())
        throw std::out_of_range("bit name index " + std::to_string(n));
    return m_arrNames.at(n);
}

int CDIDOChannel::GetBitPosition(int n) const
{
    int seen = 0;
    for (int b = 0; b < 16; ++b) {
        if (m_bitsSelected & (1u << b)) {
            if (seen == n)
                return b;
            ++seen;
        }
    }
    return -1;
}

int CDIDOChannel::GetBitState(int sample, int n) const
{
    const int word = m_arrSamples[sample];
    const int bit = GetBitPosition(n);
    if (bit < 0)
        return 0;
    return (word >> bit) & 1;
}

} // namespace kovalin
