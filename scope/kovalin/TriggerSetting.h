#pragma once
// The scope setting page's headless parts: the selectable channel record, the trigger record the
// view sends to the drive, and the arithmetic and texts the page shows.
#include "platform/TemplateList.h"
#include "platform/WinTypes.h"

#include <QList>
#include <QString>

#include <cstdint>

namespace kovalin {

struct COscChanel;

// One selectable channel, from a row of the model's channel table.
struct CChannelInfo
{
    int nAddress = 0;
    int nSign = 0;
    int nMin = 0;
    int nMax = 0;
    double dScale = 1.0;
    int nDecimals = 0;
    QString strName;

    static CChannelInfo FromRow(const COscChanel& row);
    // A raw register value in channel units (signed or unsigned 32-bit by nSign).
    double RawToValue(UINT raw) const;
};

// Channels keyed by address, in table order; the first row of an address wins. The list owns them.
using CChannelList = CTemplateList<int, CChannelInfo*>;
void BuildChannelList(const QList<COscChanel>& rows, CChannelList& channels);

// "[min, max]" with as many decimals as the scale has (two for 0.01).
QString FormatChannelRange(const CChannelInfo& channel);

struct TriggerSetting
{
    std::int32_t nLogic = 0;
    std::int32_t nSourceA = 0;
    std::int32_t nConditionA = 0;
    std::int64_t nLevelA = 0;
    std::int32_t nSourceB = 0;
    std::int32_t nConditionB = 0;
    std::int64_t nLevelB = 0;
    std::int32_t nPreTrigger = 0;
};

// Trigger source codes: 0 none, 1..4 CH1..CH4, 16 + i the DI page's entry i, 32 + i the DO page's.
constexpr int kTrigSourceNone = 0;
constexpr int kTrigSourceDI = 16;
constexpr int kTrigSourceDO = 32;

// Logic 0 "A", 1 "A and B", 2 "A or B".
bool IsNoTrigger(int logic, int sourceA, int sourceB);
// Samples before the trigger: ((points / 4) / 1000) * percent * 1000 / 100, low 16 bits.
std::int32_t PreTriggerCount(int scopePoints, UINT percent);
// The percentage a count read back from the drive stands for; 0 when fewer than 4000 points leave
// no divisor.
UINT PreTriggerPercent(int scopePoints, UINT count);
// A level typed in channel units as the raw count: level / scale, half a scale away from zero,
// truncated toward zero.
std::int64_t TriggerLevelToRaw(double level, double scale);

// The unit text of the sampling base for a drive frequency in Hz ("*125us", "Unknow", ...).
QString SampleBaseText(UINT frequency);

// The five channel templates: CH1..CH4 addresses; -1 leaves the channel as it is.
struct ChannelTemplate
{
    int nAddress[4];
};
extern const ChannelTemplate kChannelTemplates[5];
constexpr int kLocateTimeTemplate = 4;

} // namespace kovalin
