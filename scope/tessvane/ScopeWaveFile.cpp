/*
 * Writes recordings as waveform text and checks files read back, for opening or for comparison.
 * Both writers build their own first three header lines, share the rest through HeaderTail and
 * leave the sample lines to scope::ComposeWaveBytes. Both readers parse into a local record, test
 * it step by step and move it to the caller's record only when every test has passed, so a refused
 * file leaves `out` unchanged. The first failed test decides the message.
 */
#include "scope/tessvane/ScopeWaveFile.h"

#include "params/tessvane/SysParam.h"
#include "platform/tessvane/LangText.h"

#include <QStringEncoder>

#include <cmath>

namespace tessvane {

using scope::FillFormat;
using scope::FixedText;
using scope::WaveFileRecord;
using scope::WaveParse;

namespace {

QString Text(const char* key)
{
    return GetLangString(QString::fromLatin1(key));
}

QString Num(long long v)
{
    return QString::number(v);
}

// Lines 4 to 8 and the column titles, as both writers write them.
QString HeaderTail(const WaveFileRecord& r)
{
    QString head;
    head += FillFormat(Text("IDS_NewScopeView_83"), {FixedText(r.dSamplePeriod, 4)});
    head += FillFormat(Text("IDS_NewScopeView_84"), {FixedText(r.dSampleBase, 4)});
    head += FillFormat(Text("IDS_NewScopeView_85"),
                       {scope::FormatWaveTime(Text("IDS_NewScopeView_86"), r.tStart)});
    // The parameter count is always written as 0.
    head += FillFormat(Text("IDS_NewScopeView_87"), {Num(0)});
    head += FillFormat(Text("IDS_NewScopeView_88"), {Num(r.nSamples)});
    head += FillFormat(Text("IDS_NewScopeView_89"), {r.names[0], r.names[1], r.names[2], r.names[3]});
    return head;
}

QString TooManySamplesText()
{
    // The limit is filled in from kWaveFileMaxSamples, so the message follows the constant.
    switch (GetLanguageId()) {
    case LANG_ID_CHINESE_SIMPLIFIED:
        return QString::fromUtf8("文件的采样点超过%1个。").arg(scope::kWaveFileMaxSamples);
    case LANG_ID_CHINESE_TRADITIONAL:
        return QString::fromUtf8("檔案的採樣點超過%1個。").arg(scope::kWaveFileMaxSamples);
    default:
        return QStringLiteral("The file holds more than %1 samples.").arg(scope::kWaveFileMaxSamples);
    }
}

QString BadDateText()
{
    switch (GetLanguageId()) {
    case LANG_ID_CHINESE_SIMPLIFIED:
        return QString::fromUtf8("文件的采样时间无效。");
    case LANG_ID_CHINESE_TRADITIONAL:
        return QString::fromUtf8("檔案的採樣時間無效。");
    default:
        return QStringLiteral("The recording time of the file is not a valid date.");
    }
}

} // namespace

QByteArray ComposeViewWaveFile(const WaveFileRecord& r)
{
    QString head;
    head += FillFormat(Text("IDS_NewScopeView_80"), {Num(1)});
    head += FillFormat(Text("IDS_NewScopeView_81"), {Num(r.nSamplingType)});
    QStringList words;
    for (int w : r.words)
        words << Num(w);
    // The first valid sample goes in as the eleventh value, after the ten sampling words; the
    // format below has eleven places for them.
    words << Num(r.nFirstValid);
    head += FillFormat(QString::fromUtf8("采样参数,\t%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d\r\n"), words);
    head += HeaderTail(r);
    return scope::ComposeWaveBytes(head, r);
}

QByteArray ComposeRepeatWaveFile(const WaveFileRecord& r)
{
    QString head;
    head += FillFormat(Text("IDS_NewScopeView_80"), {Num(1)});
    // The kind is fixed at 1 here, whatever nSamplingType holds.
    head += FillFormat(Text("IDS_NewScopeView_81"), {Num(1)});
    QStringList words;
    for (int w : r.words)
        words << Num(w);
    head += FillFormat(Text("IDS_NewScopeView_82"), words);
    head += HeaderTail(r);
    return scope::ComposeWaveBytes(head, r, ",\t");
}

bool ParseWaveTime(const QString& field, QDateTime& time, bool& valid)
{
    // The positions count the bytes of the program's code page.
    QStringEncoder gbk("GBK");
    // Offsets are bytes, not characters: a Chinese character takes two bytes in GBK.
    // "2024年03月05日14:07:09" has 19 characters but 22 bytes, with the month at byte 6 and the hour
    // at byte 14.
    const QByteArray b = gbk.encode(field);
    valid = false;
    if (b.size() != 22)
        return false;
    auto at = [&b](int from, int n) { return scope::WaveAtoi(QString::fromLatin1(b.mid(from, n))); };
    const QDate date(at(0, 4), at(6, 2), at(10, 2));
    const int hour = at(14, 2), minute = at(17, 2), second = at(20, 2);
    const QTime clock(hour, minute, second);
    // The result and `valid` tell two failures apart: false means the wrong length, true with
    // `valid` false means a date or clock time that cannot exist, such as month 13. `time` is
    // written only when both parts are valid.
    valid = date.isValid() && clock.isValid();
    if (valid)
        time = QDateTime(date, clock);
    return true;
}

QString LoadedTimeBaseLabel(double basePeriod)
{
    // A base of 0.0625 ms gives 1000 / 0.0625 = 16000 and so "*62.5us"; 0.1 ms matches no fixed
    // label and gives "*100.0us". A base of 0 or less skips the division and is formatted as it
    // is.
    const double rate = basePeriod > 0 ? std::trunc(1000.0 / basePeriod) : 0;
    if (rate == 4000)
        return QStringLiteral("*250us");
    if (rate == 8000)
        return QStringLiteral("*125us");
    if (rate == 16000)
        return QStringLiteral("*62.5us");
    return QString::asprintf("*%.1fus", basePeriod * 1000.0);
}

WaveFileVerdict ParseOpenWaveFile(const QByteArray& bytes, WaveFileRecord& out)
{
    WaveFileRecord r;
    const WaveParse parse = scope::ParseWaveBytes(bytes, Text("IDS_NewScopeView_91"), QStringLiteral("1"), r);
    switch (parse) {
    case WaveParse::BadFlag:
    case WaveParse::NoBitLines:
        return {false, QStringLiteral("IDS_NewScopeView_92"), QString(), QString()};
    case WaveParse::NoSamples:
        // An empty verdict has ok false and no keys, which makes the refusal silent.
        return {};
    case WaveParse::TooManySamples:
        return {false, QString(), QStringLiteral("IDS_NewScopeView_93"), TooManySamplesText()};
    case WaveParse::Ok:
        break;
    }
    bool valid = false;
    // The time is checked only after the samples have parsed. A wrong length is refused silently,
    // an impossible date with its own text.
    if (!ParseWaveTime(r.strTime, r.tStart, valid))
        return {};
    if (!valid)
        return {false, QString(), QStringLiteral("IDS_NewScopeView_93"), BadDateText()};
    // The interval is the period over the base: a file without a base is not a recording.
    if (!(r.dSampleBase > 0) || !std::isfinite(r.dSamplePeriod))
        return {false, QStringLiteral("IDS_NewScopeView_92"), QString(), QString()};
    out = std::move(r);
    return {true, QString(), QString(), QString()};
}

WaveFileVerdict ParseCompareWaveFile(const QByteArray& bytes, const std::array<int, 10>& words,
                                     double samplePeriod, double basePeriod, WaveFileRecord& out)
{
    WaveFileRecord r;
    const WaveParse parse = scope::ParseWaveBytes(bytes, Text("IDS_NewScopeView_99"), QStringLiteral("1"), r);
    switch (parse) {
    case WaveParse::BadFlag:
    case WaveParse::NoBitLines:
        return {false, QStringLiteral("IDS_NewScopeView_100"), QString(), QString()};
    case WaveParse::NoSamples:
        return {};
    case WaveParse::TooManySamples:
        return {false, QString(), QStringLiteral("IDS_NewScopeView_108"), TooManySamplesText()};
    case WaveParse::Ok:
        break;
    }
    // All ten sampling words must agree. The trigger index is kept apart in nFirstValid and is not
    // compared, so recordings triggered at different samples can still be laid over each other.
    if (r.words != words)
        return {false, QStringLiteral("IDS_NewScopeView_101"), QString(), QString()};
    // Written with four decimals: a rounding step apart is the same period.
    if (!(std::fabs(r.dSamplePeriod - samplePeriod) <= 0.001))
        return {false, QStringLiteral("IDS_NewScopeView_102"), QString(), QString()};
    // Written as a negated "within" so that a NaN is refused too. Against 0.125, a file's 0.1255
    // passes and 0.127 does not.
    if (!(std::fabs(r.dSampleBase - basePeriod) <= 0.001))
        return {false, QStringLiteral("IDS_NewScopeView_103"), QString(), QString()};
    out = std::move(r);
    return {true, QString(), QString(), QString()};
}

} // namespace tessvane
