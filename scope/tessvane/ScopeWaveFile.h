#pragma once
// Tessvane's ".csv" waveform files: the scope view's header and the repeated sampling's, in the
// texts of the language files, over the waveform text file both editions share; and the checks
// the open and the comparison make on a parsed file (file mark 1, a 22-byte time, the sampling
// record and periods of a comparison).
#include "scope/WaveFile.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <array>

namespace tessvane {

// The scope view's file: mark 1, the kind, the fixed words line with the trigger index as its
// eleventh value, the periods, the time, no parameters, the count, the column titles, then
// "%.3f,%.3f,%.3f,%.3f,%d,%d" lines.
QByteArray ComposeViewWaveFile(const scope::WaveFileRecord& record);
// The repeated sampling's: kind 1, the words line of "IDS_NewScopeView_82" (ten values), the
// values separated by ",\t".
QByteArray ComposeRepeatWaveFile(const scope::WaveFileRecord& record);

// What a refused file shows: the text and caption keys of a message (none when both are empty),
// or an error's own text under the caption key.
struct WaveFileVerdict
{
    bool ok = false;
    QString textKey;
    QString captionKey;
    QString errorText;
};

// Opening: the file-mark label of the language with the value 1 ("IDS_NewScopeView_92"); a count
// of 0, or a time field other than 22 bytes, fails without a message; an impossible date or more
// than 60000 samples fail with their text under "IDS_NewScopeView_93". `out` holds the recording
// time on success.
WaveFileVerdict ParseOpenWaveFile(const QByteArray& bytes, scope::WaveFileRecord& out);
// Comparing with what is shown: the mark ("IDS_NewScopeView_100"), words 0..9 ("_101"), the
// sampling period ("_102") and the base period ("_103") within 0.001 ms; a count of 0 fails
// silently; more than 60000 samples under "IDS_NewScopeView_108".
WaveFileVerdict ParseCompareWaveFile(const QByteArray& bytes, const std::array<int, 10>& words,
                                     double samplePeriod, double basePeriod, scope::WaveFileRecord& out);

// The recording time of a 22-byte time field (GBK bytes: year 0-3, month 6-7, day 10-11, hour
// 14-15, minute 17-18, second 20-21); false when it is not 22 bytes, `valid` false for an
// impossible date.
bool ParseWaveTime(const QString& field, QDateTime& time, bool& valid);

// The time-base label of an opened file: "*250us", "*125us" or "*62.5us" for 4000, 8000 or 16000
// samples a second (1000 / base period, truncated), else "*%.1fus" of the base period in us.
QString LoadedTimeBaseLabel(double basePeriod);

} // namespace tessvane
