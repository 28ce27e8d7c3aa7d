#pragma once
// The waveform text file both editions write (Kovalin's ".rscope" and ".csv", Tessvane's ".csv"):
// a header of label, value lines in the language of the writer (GBK, CR LF, no BOM, '.' decimals
// whatever the locale), then one line per sample with four analog values and the DI and DO words.
// Each edition formats its own header texts; the record, the data lines, the parse into a record
// the caller commits only when it is complete, and the writing through "<name>.tmp" are shared.
#include "platform/WinTypes.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <array>
#include <vector>

namespace scope {

// Samples per trace a file may carry (the trace capacity).
constexpr int kWaveFileMaxSamples = 60000;

struct WaveFileRecord
{
    QString strFlag = QStringLiteral("2");
    int nSamplingType = 0;
    std::array<int, 10> words{}; // sampling words 0..9: type, interval, CH1<<8|CH2, CH3<<8|CH4, trigger
    // The eleventh value of the words line (Kovalin: the first valid sample; Tessvane: the trigger
    // index); 0 when the field is empty.
    int nFirstValid = 0;
    double dSamplePeriod = 0; // ms
    double dSampleBase = 0;   // ms
    QDateTime tStart;
    QString strTime;                       // the time field as read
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

// Fills the printf-style placeholders of a language text with the given texts in order; the
// numbers are formatted by the caller, so no text reaches a real printf.
QString FillFormat(const QString& format, const QStringList& args);
QString FixedText(double v, int decimals);

// The header (already formatted) and the N sample lines, each value of a line after the
// previous one's `separator`, GBK encoded.
QByteArray ComposeWaveBytes(const QString& header, const WaveFileRecord& record, const char* separator = ",");
// Writes `bytes` to "<path>.tmp" and renames it over path; on failure the old file stays, the
// temporary is removed and *error tells why.
bool WriteWaveFileBytes(const QString& path, const QByteArray& bytes, QString* error = nullptr);

// Sampling type of a user save: 1 for exactly 1000, 2000 or 4000 samples, else 0.
int UserSaveSamplingType(int maxSampleCount);

enum class WaveParse
{
    Ok,
    BadFlag,        // the first line's label is not the file mark, or its value not the one asked
    NoSamples,      // N is 0 (or less), or the header runs past the end of the file
    TooManySamples, // N above the trace capacity
    NoBitLines      // file flag 2 without its six DI/DO lines
};

// C library conversions as the file's readers use them: the longest numeric prefix, 0 without one,
// independent of any locale (integers saturate at the int range).
int WaveAtoi(const QString& text);
double WaveAtof(const QString& text);

// Parses a whole file (GBK) whose first label must be `flagLabel` (and its value `requiredFlag`
// unless that is empty). The sample columns kept follow the slots of the addresses in words 2 and
// 3: analog columns for analog slots, the DI/DO columns for word slots.
WaveParse ParseWaveBytes(const QByteArray& bytes, const QString& flagLabel, const QString& requiredFlag,
                         WaveFileRecord& out);

// The interval a loaded file stands for: period / base to the nearest integer (0 without a base).
UINT IntervalFromPeriods(double samplePeriod, double sampleBase);

// A time formatted with the strftime fields %Y %m %d %H %M %S (and %%).
QString FormatWaveTime(const QString& format, const QDateTime& time);
// folder + "/" + "%Y_%m%d_%H-%M-%S" + the extension; when that file exists, "_1", "_2", ... before
// the extension until the name is free.
QString AutoSaveWaveName(const QString& folder, const QDateTime& now, const QString& extension);

} // namespace scope
