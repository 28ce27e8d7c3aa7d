/*
 * Stores the samples of analog and bit-word traces and derives ranges, scale texts and drawing
 * rows from them. The sample arrays get their full length at construction, and m_nCount, not the
 * array size, tells how much is filled. AutoScale sets the range from the filled samples, and
 * GetScaleChoices reads that range. In the bit channel, index n means the n-th set bit of the
 * mask, and the name and colour lists follow the same numbering.
 */
#include "Channel.h"

#include <bit>
#include <stdexcept>
#include <tuple>

#include <QVariant>

namespace kovalin {

// The table is indexed directly, so index must lie in 0..kScaleStepCount - 1.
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
    // Goes through SetName so that this channel's own label shows the copied name; a plain
    // assignment would leave the old text there.
    SetName(other.m_strName);
    m_nCount = other.m_nCount;
    m_arrSamples = other.m_arrSamples;
    return *this;
}

// Continues at m_nCount, so repeated calls join up. It takes the source's whole GetSize(), not a
// count of filled entries.
int CChannel::AppendSamples(const CSampleArray<double>& source)
{
    for (int i = 0; i < source.GetSize(); ++i)
        m_arrSamples[m_nCount++] = source[i];
    return m_nCount;
}

int CChannel::AppendSamples(const std::vector<double>& source, int count)
{
    // Stops at the shorter of count and the source; a negative count adds nothing.
    for (int i = 0; i < count && std::size_t(i) < source.size(); ++i)
        m_arrSamples[m_nCount++] = source[std::size_t(i)];
    return m_nCount;
}

void CChannel::SetName(const QString& name)
{
    m_strName = name;
    // The QPointer turns null when the widget is destroyed, so a channel can outlive its label.
    if (m_pLabel)
        m_pLabel->setProperty("text", name);
}

namespace {
// The samples from..to after the array's own index check of both ends.
const double* Checked(const CSampleArray<double>& a, int from, int to)
{
    (void)a.GetAt(from);
    (void)a.GetAt(to > from ? to : from);
    return a.GetData();
}
} // namespace

double CChannel::GetMax(int from, int to) const
{
    return scope::SampleMax(Checked(m_arrSamples, from, to), from, to);
}

double CChannel::GetMin(int from, int to) const
{
    return scope::SampleMin(Checked(m_arrSamples, from, to), from, to);
}

double CChannel::GetRms(int from, int to) const
{
    if (from >= to)
        return 0;
    // The end is exclusive, so the last index checked is to - 1: for 0..100 that is 99. Checking
    // `to` itself would test one index too many when the range ends at the array's end.
    return scope::SampleRms(Checked(m_arrSamples, from, to - 1), from, to);
}

void CChannel::AutoScale()
{
    // An empty channel uses sample 0, which exists because the array has its full length from the
    // start.
    const int last = m_nCount > 0 ? m_nCount - 1 : 0;
    std::tie(m_dMin, m_dMax) = scope::TenDivisionRange(GetMin(0, last), GetMax(0, last), true);
}

void CChannel::GetScaleChoices(QStringList& out) const
{
    out.clear();
    // The choices depend on m_dMin and m_dMax, so the range must be set before this call.
    const int count = scope::ScaleChoiceCount(m_dMin, m_dMax);
    for (int i = 0; i < count; ++i)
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
    // The append methods write by index and do not grow the array, so its full length must be
    // restored after RemoveAll. Visibility is left as it is.
    m_arrSamples.SetSize(kScopeSampleCapacity);
    m_nCount = 0;
    m_bitsSelected = 0;
    m_arrNames.clear();
    m_arrColors.clear();
}

int CDIDOChannel::GetSelectedCount() const
{
    // Limited to the 16 bits that GetBitPosition walks, so the two agree on how many bits are
    // traced.
    return std::popcount(m_bitsSelected & 0xFFFFu);
}

QString CDIDOChannel::GetBitName(int n) const
{
    // Throws for a missing name, whereas Rows puts an empty one in its place.
    if (n < 0 || n >= m_arrNames.size())
        throw std::out_of_range("bit name index " + std::to_string(n));
    return m_arrNames.at(n);
}

// With mask 0x0012, n = 0 gives bit 1, n = 1 gives bit 4 and n = 2 gives -1.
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
    // An untraced n reads as 0; shifting by -1 would be undefined.
    if (bit < 0)
        return 0;
    return (word >> bit) & 1;
}

std::vector<scope::BitRow> CDIDOChannel::Rows(int firstRow, const RECT& band, int limit) const
{
    std::vector<scope::BitRow> rows;
    // Capped at the traced count, so GetBitPosition(k) cannot return -1 below. A limit of 0 gives
    // no rows.
    const int n = limit < 0 ? GetSelectedCount() : std::min(limit, GetSelectedCount());
    for (int k = 0; k < n; ++k) {
        rows.push_back(scope::BitRow{GetBitPosition(k), scope::BitRowBaseline(band, firstRow + k),
                                     k < m_arrColors.size() ? m_arrColors.at(k) : 0,
                                     k < m_arrNames.size() ? m_arrNames.at(k) : QString()});
    }
    return rows;
}

} // namespace kovalin
