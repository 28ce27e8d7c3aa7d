#pragma once
// The ".rscope" waveform file without widgets: the record a file holds, the writer's text (GBK,
// CR LF, no BOM, '.' decimals whatever the locale), the writing through "<name>.tmp" and a rename,
// and the readers' parse into a record that the view commits only when it is complete.
#include "platform/WinTypes.h"
#include "platform/kovalin/LangText.h"
#include "scope/WaveFile.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <array>
#include <vector>

namespace kovalin {

class CScopeModel;

constexpr UINT IDS_WAVE_OPEN_FAILED = 37100;
constexpr UINT IDS_WAVE_OVERWRITE = 37101;
constexpr UINT IDS_WAVE_FORMAT_ERROR = 37102;
constexpr UINT IDS_WAVE_EXCEPTION = 37103;
constexpr UINT IDS_WAVE_NOT_COMPARABLE = 37104;
constexpr UINT IDS_WAVE_COMPARE_FIRST = 37106;
constexpr UINT IDS_WAVE_SAVE_FAILED = 37107;
constexpr UINT IDS_WAVE_FILE_FLAG = 37120;
constexpr UINT IDS_WAVE_COMPARE_PREFIX = 37121;

using scope::AutoSaveWaveName;
using scope::FormatWaveTime;
using scope::IntervalFromPeriods;
using scope::IsAnalogSlot;
using scope::IsWordSlot;
using scope::kWaveFileMaxSamples;
using scope::UserSaveSamplingType;
using scope::WaveAtof;
using scope::WaveAtoi;
using scope::WaveFileRecord;
using scope::WaveParse;
using scope::WriteWaveFileBytes;

// Kovalin's automatic saves are ".rscope" files.
inline QString AutoSaveWaveName(const QString& folder, const QDateTime& now)
{
    return scope::AutoSaveWaveName(folder, now, QStringLiteral(".rscope"));
}

// The sample lines from the six traces: N = the longest, every trace with samples gives its first N
// buffer values, an empty trace none.
void TakeSamplesFromTraces(WaveFileRecord& record, const CScopeModel& traces);

// The file's text in `language` (its header texts are format), GBK encoded.
QByteArray ComposeWaveFile(const WaveFileRecord& record, LANGID language);
// Parses a whole file (GBK) in `language`. The sample columns kept follow the slots of the
// addresses in words 2 and 3: analog columns for analog slots, the DI/DO columns for word slots.
WaveParse ParseWaveFile(const QByteArray& bytes, LANGID language, WaveFileRecord& out);

// The open command's checks on top of the parse; 0 and true when the record may be committed,
// otherwise the message the loader shows (0 for none).
struct WaveLoadCheck
{
    bool ok = false;
    UINT message = 0;
};
WaveLoadCheck CheckOpenWave(WaveParse parse, const WaveFileRecord& record);
// The comparison command's: the words 0..3 and both periods must match what is shown.
WaveLoadCheck CheckCompareWave(WaveParse parse, const WaveFileRecord& record, const std::array<int, 4>& words,
                               double samplePeriod, double sampleBase);

} // namespace kovalin
