#pragma once
// The scope's trace model: an analog channel (samples, name, colour, value ranges) and a bit-word
// channel (sampled DI or DO words and the traced bits with their names and colours).
#include "SampleArray.h"
#include "platform/WinGeometry.h"
#include "platform/WinTypes.h"
#include "scope/ChannelScale.h"
#include "scope/ScopeGeometry.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <vector>

namespace kovalin {

using scope::kScaleStepCount;
using scope::kScaleSteps;
using scope::kScopeSampleCapacity;

// The scale page's texts of kScaleSteps: "0.010" ... "1000000000.000"
QString ScaleStepText(int index);

class CChannel
{
public:
    CChannel();
    virtual ~CChannel() = default;
    CChannel(const CChannel&) = delete;
    // Copies everything but m_rcScale and m_pLabel; the target's label shows the new name.
    CChannel& operator=(const CChannel& other);

    int AppendSamples(const CSampleArray<double>& source);
    int AppendSamples(const std::vector<double>& source, int count);
    void SetName(const QString& name);
    QString GetName() const { return m_strName; }

    // Largest (smallest) sample of from..to inclusive; sample `from` when from > to. A NaN never wins
    // over a number.
    double GetMax(int from, int to) const;
    double GetMin(int from, int to) const;
    // Root mean square of from..to-1; 0 when from >= to.
    double GetRms(int from, int to) const;

    // Ten steps of the 1-2-5 table around the samples.
    void AutoScale();
    // Display texts of kScaleSteps up to the channel's current span.
    void GetScaleChoices(QStringList& out) const;

    bool HasData() const { return m_nCount >= 1; }
    bool IsDrawn() const { return HasData() && m_bVisible; }

    CSampleArray<double> m_arrSamples;
    RECT m_rcScale;
    QString m_strName;
    COLORREF m_crColor = 0;
    BOOL m_bVisible = TRUE;
    double m_dMin = 0;
    double m_dMax = 0;
    double m_dZoomMin = 0;
    double m_dZoomMax = 0;
    int m_nCount = 0;
    // The widget whose "text" follows the name (the scope's check box); not owned.
    QPointer<QObject> m_pLabel;
};

class CDIDOChannel
{
public:
    CDIDOChannel();
    virtual ~CDIDOChannel() = default;
    CDIDOChannel(const CDIDOChannel&) = delete;
    CDIDOChannel& operator=(const CDIDOChannel&) = delete;

    int AppendSamples(const CSampleArray<int>& source);
    int AppendSamples(const std::vector<int>& source, int count);
    // One name and one colour per set bit of the mask, lowest bit first.
    void SetSelection(DWORD mask, const QStringList& names, const QList<DWORD>& colors);
    void Reset();
    int GetSelectedCount() const;
    QString GetBitName(int n) const;
    // Bit position of the n-th traced bit, -1 when fewer are traced.
    int GetBitPosition(int n) const;
    int GetBitState(int sample, int n) const;
    // The traced bits as rows from row `firstRow` up in `band` (a bit without a colour or name of its
    // own draws black and unnamed); at most `limit` rows when it is not negative.
    std::vector<scope::BitRow> Rows(int firstRow, const RECT& band, int limit = -1) const;

    bool HasData() const { return m_nCount >= 1; }
    bool IsDrawn() const { return HasData() && m_bVisible; }

    DWORD m_bitsSelected = 0;
    QStringList m_arrNames;
    QList<DWORD> m_arrColors;
    int m_nCount = 0;
    BOOL m_bVisible = TRUE;
    CSampleArray<int> m_arrSamples;
};

} // namespace kovalin
