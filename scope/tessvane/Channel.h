#pragma once
// Tessvane's trace containers: an analog trace (values, name, colour, ranges and the display
// decimals of its source channel) with the scope's scale arithmetic, and a bit-word trace, which is
// Kovalin's under the operation names Tessvane's drawing code uses. Appends stop at the capacity
// and reads outside the array give nothing rather than an error.
#include "platform/WinTypes.h"
#include "scope/ChannelScale.h"
#include "scope/kovalin/Channel.h"
#include "scope/kovalin/SampleArray.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

namespace tessvane {

using scope::kScopeSampleCapacity;

// The per-division texts: three decimals up to "5000.000", whole numbers from "10000" on.
QString ScaleChoiceText(int index);

// Moves a range up by less than one division so that zero falls on one of its eleven grid lines;
// nothing when the minimum is above zero, the range is empty or zero is on a line already.
void AlignRangeToZero(double& minimum, double& maximum);

class CChannel
{
public:
    CChannel();
    virtual ~CChannel() = default;
    CChannel(const CChannel&) = delete;
    CChannel& operator=(const CChannel&) = delete;

    // Append at m_nCount; both stop when the array is full. The new count.
    int AppendSamples(const kovalin::CSampleArray<double>& source);
    int AppendSamples(const std::vector<double>& source, int n);
    void AutoScale();
    // Stores both; a range whose maximum is not negative is aligned to zero.
    void SetRange(double min, double max);
    QString GetName() const { return m_strName; }
    // Over from..to inclusive, clamped to the array; 0 when nothing is left.
    double GetMax(int from, int to) const;
    double GetMin(int from, int to) const;
    // Over [from, to), clamped to the array; 0 when to <= from.
    double GetRms(int from, int to) const;
    void GetScaleChoices(QStringList& out) const;

    kovalin::CSampleArray<double> m_Samples;
    QString m_strName;
    COLORREF m_crColor = 0;
    BOOL m_bShow = TRUE;
    double m_dMin = 0;
    double m_dMax = 0;
    double m_dZoomMin = 0;
    double m_dZoomMax = 0;
    int m_nCount = 0;
    int m_nDecimals = 0;

private:
    bool Clamp(int& from, int& to) const;
};

class CDIDOChannel : public kovalin::CDIDOChannel
{
public:
    // Appends at m_nCount up to the array's end; the new count.
    int AppendSamples(const std::vector<UINT>& words, int n);
    void SetBits(DWORD bits, const QStringList& names, const QList<COLORREF>& colors)
    {
        SetSelection(bits, names, colors);
    }
    void Clear() { Reset(); }
    int GetBitCount() const { return GetSelectedCount(); }
    // The k-th shown bit of sample i; 0 for a sample outside the array.
    int GetBitValue(int i, int k) const;
};

} // namespace tessvane
