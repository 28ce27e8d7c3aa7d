#pragma once
// The ".rscope" waveform file without widgets: the record a file holds, the writer's text (GBK,
// CR LF, no BOM, '.' decimals whatever the locale), the writing through "<name>.tmp" and a rename,
// and the readers' parse into a record that the view commits only when it is complete.
#include "platform/WinTypes.h"
#include "platform/kovalin/LangText.h"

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

// Samples per trace a file may carry (the trace capacity).
constexpr int kWaveFileMaxSamples = 60000;

struct WaveFileRecord
{
    QString strFlag = QStringLiteral("2");
    int nSamplingType = 0;
    std::array<int, 10> words{}; // sampling words 0..9: type, interval, CH1<<8|CH2, CH3<<8|CH4, trigger
    int nFirstValid = 0;
    double dSamplePeriod = 0; // ms
    double dSampleBase = 0;   // ms
    QDateTime tStart;
    QList<QPair<QString, QString>> params; // code, value text
    DWORD diBits = 0;
    QStringList diNames;
    DWORD doBits = 0;
    QStringList doNames;
    std::array<QString, 4> names; // analog trace names CH1..CH4

    // N sample lines. A trace without samples is empty here and written as 0.000 (0 for a word).
    int nSamples = 0;
    std::array<std::vector<double>, 4> analog;
    std::vector<int> di;
    std::vector<int> dout;

    // Channel addresses of the slots, from words 2 and 3.
    int Address(int slot) const;
};

// What a file asks of each slot: CH1/CH2 analog above 0; CH3/CH4 analog from 0x80, the DI (CH3) or
// DO (CH4) word from 1 to 0x7F.
bool IsAnalogSlot(int slot, int address);
bool IsWordSlot(int slot, int address);

// The sample lines from the six traces: N = the longest, every trace with samples gives its first N
// buffer values, an empty trace none.
void TakeSamplesFromTraces(WaveFileRecord& record, const CScopeModel& traces);

// The file's text in `language` (its header texts are format), GBK encoded.
QByteArray ComposeWaveFile(const WaveFileRecord& record, LANGID language);
// Writes `bytes` to "<path>.tmp" and renames it over path; on failure the old file stays, the
// temporary is removed and *error tells why.
bool WriteWaveFileBytes(const QString& path, const QByteArray& bytes, QString* error = nullptr);

// Sampling type of a user save: 1 for exactly 1000, 2000 or 4000 samples, else 0.
int UserSaveSamplingType(int maxSampleCount);

enum class WaveParse
{
    Ok,
    BadFlag,        // first field is not the file-flag text of the language
    NoSamples,      // N is 0 (or less), or the header runs past the end of the file
    TooManySamples, // N above the trace capacity
    NoBitLines      // file flag 2 without its six DI/DO lines
};

// C library conversions as the file's readers use them: the longest numeric prefix, 0 without one,
// independent of any locale (integers saturate at the int range).
int WaveAtoi(const QString& text);
double WaveAtof(const QString& text);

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

// The interval a loaded file stands for: period / base to the nearest integer (0 without a base).
UINT IntervalFromPeriods(double samplePeriod, double sampleBase);

// A time formatted with the strftime fields %Y %m %d %H %M %S (and %%).
QString FormatWaveTime(const QString& format, const QDateTime& time);
// folder + "/" + "%Y_%m%d_%H-%M-%S" + the extension (".rscope" here, ".csv" in Tessvane); when that
// file exists, "_1", "_2", ... before the extension until the name is free.
QString AutoSaveWaveName(const QString& folder, const QDateTime& now,
                         const QString& extension = QStringLiteral(".rscope"));

} // namespace kovalin
