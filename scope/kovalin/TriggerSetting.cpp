/*
 * Converts between the drive's raw numbers and what the setting page shows or takes in: channel
 * records, ranges, trigger levels and pre-trigger percentages. BuildChannelList makes one record
 * per table row through FromRow, and the scale set there serves RawToValue and FormatChannelRange.
 * The functions keep no state of their own.
 */
#include "scope/kovalin/TriggerSetting.h"

#include "params/kovalin/SysParam.h"

#include <cmath>

namespace kovalin {

CChannelInfo CChannelInfo::FromRow(const COscChanel& row)
{
    CChannelInfo c;
    c.nAddress = row.m_nAddress;
    c.nSign = row.m_nSign;
    c.nMin = static_cast<int>(row.m_dMin);
    c.nMax = static_cast<int>(row.m_dMax);
    // A precision of 2 gives a scale of 0.01. The scale follows any precision, while the decimals
    // below fall back to 3 outside 0 to 3.
    c.dScale = std::pow(10.0, -row.m_nPrecision);
    c.nDecimals = row.m_nPrecision >= 0 && row.m_nPrecision <= 3 ? row.m_nPrecision : 3;
    c.strName = row.m_strName;
    return c;
}

double CChannelInfo::RawToValue(UINT raw) const
{
    // A signed channel reads 0xFFFFFFFF as -1, an unsigned one as 4294967295.
    const double r = nSign ? static_cast<double>(static_cast<std::int32_t>(raw)) : static_cast<double>(raw);
    return r * dScale;
}

void BuildChannelList(const QList<COscChanel>& rows, CChannelList& channels)
{
    for (const COscChanel& row : rows) {
        auto* info = new CChannelInfo(CChannelInfo::FromRow(row));
        // A record that did not enter the list has no other owner, so it is deleted here.
        if (channels.Find(info->nAddress) != nullptr || !channels.Add(info->nAddress, info, TRUE))
            delete info;
    }
}

QString FormatChannelRange(const CChannelInfo& channel)
{
    // The small addition keeps a logarithm that lands just below a whole number, such as
    // 1.9999999999, from being cut to 1.
    const int d = static_cast<int>(std::fabs(std::log10(channel.dScale)) + 1e-9);
    const QString lo = QString::asprintf("%1.*f", d, channel.nMin * channel.dScale);
    const QString hi = QString::asprintf("%1.*f", d, channel.nMax * channel.dScale);
    return QStringLiteral("[%1, %2]").arg(lo, hi);
}

bool IsNoTrigger(int logic, int sourceA, int sourceB)
{
    switch (logic) {
    case 0:
        return sourceA == kTrigSourceNone;
    case 1:
        return sourceA == kTrigSourceNone && sourceB == kTrigSourceNone;
    case 2:
        return sourceA == kTrigSourceNone || sourceB == kTrigSourceNone;
    default:
        return false;
    }
}

std::int32_t PreTriggerCount(int scopePoints, UINT percent)
{
    const long long thousands = (scopePoints / 4) / 1000;
    // 4096 points at 50 percent give 1 * 50 * 1000 / 100 = 500. Multiplying before dividing keeps
    // percentages that are not multiples of 10 exact.
    return static_cast<std::int32_t>((thousands * percent * 1000 / 100) & 0xFFFF);
}

UINT PreTriggerPercent(int scopePoints, UINT count)
{
    const long long divisor = ((scopePoints / 4) / 1000) * 1000LL;
    if (divisor <= 0)
        return 0;
    // The reverse of PreTriggerCount: a count of 500 with 4096 points is 50000 / 1000 = 50.
    return static_cast<UINT>(count * 100LL / divisor);
}

std::int64_t TriggerLevelToRaw(double level, double scale)
{
    if (scale == 0)
        return 0;
    const double half = 0.5 * scale;
    return static_cast<std::int64_t>(level / scale + (level >= 0 ? half : -half));
}

QString SampleBaseText(UINT frequency)
{
    switch (frequency) {
    case 8000:
        return QStringLiteral("*125us");
    case 4000:
        return QStringLiteral("*250us");
    case 16000:
        return QStringLiteral("*62.5us");
    // Kept apart from the default case, which divides by the frequency; 10000 Hz gives "*100.0us"
    // there.
    case 0:
        return QStringLiteral("Unknow");
    default:
        return QString::asprintf("*%.1fus", 1000000.0 / frequency);
    }
}

// The 2 in the last template is below 0x80, so CH4 then carries a raw DI/DO word rather than a
// numeric channel.
const ChannelTemplate kChannelTemplates[5] = {{{130, 131, 133, 186}},
                                              {{134, 135, 142, 143}},
                                              {{139, 141, 142, 143}},
                                              {{144, 145, 146, -1}},
                                              {{130, 131, 133, 2}}};

} // namespace kovalin
