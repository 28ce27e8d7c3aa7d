/*
 * Moves a waveform recording between the live traces, a WaveFileRecord and the bytes of a file,
 * and judges a parsed record before a view may take it. On saving, TakeSamplesFromTraces fills the
 * sample columns and their count, then ComposeWaveFile builds the header and hands it with the
 * record to ComposeWaveBytes. On loading, ParseWaveFile fills a record and returns a WaveParse;
 * both go to CheckOpenWave or CheckCompareWave, which turn them into a verdict and a message id.
 * Writing and parsing both take a language because header wording comes from string resources.
 */
#include "scope/kovalin/WaveFileRecord.h"

#include "scope/kovalin/ScopeModel.h"

#include <algorithm>

namespace kovalin {

using scope::FillFormat;
using scope::FixedText;

namespace {

constexpr UINT IDS_LINE_FLAG = 37110;
constexpr UINT IDS_LINE_TYPE = 37111;
constexpr UINT IDS_LINE_WORDS = 37112;
constexpr UINT IDS_LINE_PERIOD = 37113;
constexpr UINT IDS_LINE_BASE = 37114;
constexpr UINT IDS_LINE_TIME = 37115;
constexpr UINT IDS_TIME_FORMAT = 37116;
constexpr UINT IDS_LINE_PARAMS = 37117;
constexpr UINT IDS_LINE_COUNT = 37118;
constexpr UINT IDS_LINE_NAMES = 37119;

QString Num(int v)
{
    return QString::number(v);
}

} // namespace

// Every column that is not left empty ends up with exactly n entries, the same n that goes into
// nSamples, so the columns line up row by row.
void TakeSamplesFromTraces(WaveFileRecord& record, const CScopeModel& traces)
{
    const int n = std::min(traces.GetMaxSampleCount(), kWaveFileMaxSamples);
    record.nSamples = n;
    for (int k = 0; k < 4; ++k) {
        const CChannel& c = traces.m_Channels[k];
        auto& dst = record.analog[std::size_t(k)];
        dst.clear();
        if (c.m_nCount > 0) {
            // The copy is bounded by the buffer size and not by m_nCount, so a trace shorter than
            // n contributes whatever its buffer holds after its last sample. Zeros are added only
            // where the buffer itself ends early: with n = 1000 and a buffer of 800, 800 values
            // are copied and 200 zeros follow.
            const int have = std::min(n, c.m_arrSamples.GetSize());
            dst.assign(c.m_arrSamples.GetData(), c.m_arrSamples.GetData() + have);
            dst.resize(std::size_t(n), 0.0);
        }
    }
    auto words = [n](const CDIDOChannel& w, std::vector<int>& dst) {
        dst.clear();
        if (w.m_nCount > 0) {
            const int have = std::min(n, w.m_arrSamples.GetSize());
            dst.assign(w.m_arrSamples.GetData(), w.m_arrSamples.GetData() + have);
            dst.resize(std::size_t(n), 0);
        }
    };
    words(traces.m_BitChannels[0], record.di);
    words(traces.m_BitChannels[1], record.dout);
}

// The statements append in file order, so moving one changes the format.
QByteArray ComposeWaveFile(const WaveFileRecord& r, LANGID language)
{
    auto text = [language](UINT id) { return LoadResString(id, language); };
    QString head;
    head += FillFormat(text(IDS_LINE_FLAG), {Num(2)});
    head += FillFormat(text(IDS_LINE_TYPE), {Num(r.nSamplingType)});
    QStringList words;
    for (int w : r.words)
        words << Num(w);
    head += FillFormat(text(IDS_LINE_WORDS), words);
    head += FillFormat(text(IDS_LINE_PERIOD), {FixedText(r.dSamplePeriod, 4)});
    head += FillFormat(text(IDS_LINE_BASE), {FixedText(r.dSampleBase, 4)});
    head += FillFormat(text(IDS_LINE_TIME), {FormatWaveTime(text(IDS_TIME_FORMAT), r.tStart)});
    // The count precedes the parameter lines because their number varies; it has to come from the
    // same list the loop writes.
    head += FillFormat(text(IDS_LINE_PARAMS), {Num(int(r.params.size()))});
    for (const auto& p : r.params)
        head += p.first + QStringLiteral(",\t") + p.second + QStringLiteral("\r\n");
    head += FillFormat(text(IDS_LINE_COUNT), {Num(r.nSamples)});
    // The word is written in decimal: with bits 0 and 2 set, the DI line carries 5, and the count
    // line carries the number of names, not of set bits.
    auto bits = [&head](const char* io, DWORD word, const QStringList& names) {
        head += QStringLiteral("%1Bitset,\t%2\r\n").arg(QLatin1String(io)).arg(int(word));
        head += QStringLiteral("%1BitChannelCount,\t%2\r\n").arg(QLatin1String(io)).arg(names.size());
        // Both texts go into one arg call, so a bit name that itself contains %1 or %2 is inserted
        // as it stands.
        head += QStringLiteral("%1BitChannelName,\t%2\r\n").arg(QLatin1String(io), names.join(u','));
    };
    bits("DI", r.diBits, r.diNames);
    bits("DO", r.doBits, r.doNames);
    head += FillFormat(text(IDS_LINE_NAMES), {r.names[0], r.names[1], r.names[2], r.names[3]});

    return ComposeWaveBytes(head, r);
}

WaveParse ParseWaveFile(const QByteArray& bytes, LANGID language, WaveFileRecord& out)
{
    return ParseWaveBytes(bytes, LoadResString(IDS_WAVE_FILE_FLAG, language), QString(), out);
}

// A parse failure returns before any field of the record is looked at. The base test is negated so
// that a NaN base is refused together with zero and negative ones.
WaveLoadCheck CheckOpenWave(WaveParse parse, const WaveFileRecord& record)
{
    switch (parse) {
    case WaveParse::BadFlag:
        return {false, IDS_WAVE_FORMAT_ERROR};
    case WaveParse::NoSamples:
        return {false, 0};
    case WaveParse::TooManySamples:
        return {false, IDS_WAVE_EXCEPTION};
    case WaveParse::NoBitLines:
        return {false, 0}; // the open command says the file could not be opened
    case WaveParse::Ok:
        break;
    }
    // The interval is the period over the base: a file without a base is not a recording.
    if (!(record.dSampleBase > 0) || !std::isfinite(record.dSamplePeriod))
        return {false, IDS_WAVE_FORMAT_ERROR};
    return {true, 0};
}

// The parse results map to other messages than in CheckOpenWave: a bad flag gives
// IDS_WAVE_OPEN_FAILED here and IDS_WAVE_FORMAT_ERROR there. Each period may differ by up to
// 0.001, so 0.5004 passes against 0.5 and 0.502 does not; the negated comparisons also refuse NaN.
WaveLoadCheck CheckCompareWave(WaveParse parse, const WaveFileRecord& record, const std::array<int, 4>& words,
                               double samplePeriod, double sampleBase)
{
    switch (parse) {
    case WaveParse::BadFlag:
        return {false, IDS_WAVE_OPEN_FAILED};
    case WaveParse::NoSamples:
        return {false, 0};
    case WaveParse::TooManySamples:
        return {false, IDS_WAVE_FORMAT_ERROR};
    case WaveParse::NoBitLines:
        return {false, IDS_WAVE_OPEN_FAILED};
    case WaveParse::Ok:
        break;
    }
    // Compared position by position: the same four values in another order are refused.
    for (int i = 0; i < 4; ++i)
        if (record.words[std::size_t(i)] != words[std::size_t(i)])
            return {false, IDS_WAVE_NOT_COMPARABLE};
    // Written with four decimals: a rounding step apart is the same period.
    if (!(std::fabs(record.dSamplePeriod - samplePeriod) <= 0.001) ||
        !(std::fabs(record.dSampleBase - sampleBase) <= 0.001))
        return {false, IDS_WAVE_NOT_COMPARABLE};
    return {true, 0};
}

} // namespace kovalin
