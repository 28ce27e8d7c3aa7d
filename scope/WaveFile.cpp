/*
 * Turns waveform recordings into GBK text and back. On the way out, ComposeWaveBytes adds the
 * sample rows to a header the caller has formatted, and WriteWaveFileBytes puts the bytes on disk
 * through a temporary file. On the way in, ParseWaveBytes walks the lines strictly in order and
 * uses the slot rules to choose which sample columns to keep. The functions share no state, so
 * everything passes through WaveFileRecord and the arguments.
 */
#include "WaveFile.h"

#include "platform/CNumber.h"
#include "platform/CommaSubStr.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace scope {

namespace {

// to_chars ignores the locale and writes no terminating zero, so the length comes from r.ptr. The
// longest 32-bit value, "-2147483648", takes 11 of the 16 characters.
void AppendInt(QByteArray& out, int v)
{
    char buf[16];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, r.ptr - buf);
}

// Field 1 without its unit "ms".
double PeriodField(const CCommaSubStr& line)
{
    // "0.500ms" becomes "0.500" and then 0.5. The last two characters go without a look at what
    // they are; a field of two or fewer ends up empty and gives 0.
    QString f = line.GetSubString(1);
    f.chop(2);
    return WaveAtof(f);
}

} // namespace

// A placeholder reaches from '%' to the first d, f or s, and the flags, width and precision
// between them are dropped: "%.3f ms" with "1.500" gives "1.500 ms". "%%" gives one '%' and uses
// up no argument.
QString FillFormat(const QString& format, const QStringList& args)
{
    QString out;
    int next = 0;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format[i];
        // A '%' that ends the text has no conversion after it and is copied as it stands.
        if (c != u'%' || i + 1 >= format.size()) {
            out += c;
            continue;
        }
        if (format[i + 1] == u'%') {
            out += u'%';
            ++i;
            continue;
        }
        qsizetype j = i + 1;
        // Without a closing d, f or s, j stops at the end of the text, so the placeholder takes in
        // all that is left.
        while (j < format.size() && QStringLiteral("dfs").indexOf(format[j]) < 0)
            ++j;
        // value() gives an empty string past the end of the list, so too few arguments leave gaps
        // instead of an index error.
        out += args.value(next++);
        i = j;
    }
    return out;
}

QString FixedText(double v, int decimals)
{
    return QString::asprintf("%.*f", decimals, v);
}

// Two slots share a word, the even one in the high byte. With words[2] = 0x0183, slot 0 has
// address 0x01 and slot 1 has 0x83. The masks keep the result in 0..255.
int WaveFileRecord::Address(int slot) const
{
    const int word = slot < 2 ? words[2] : words[3];
    return (slot % 2 == 0) ? (word >> 8) & 0xFF : word & 0xFF;
}

bool IsAnalogSlot(int slot, int address)
{
    return slot < 2 ? address > 0 : address >= 0x80;
}

// Slots 0 and 1 never carry a word. In slots 2 and 3, 0x05 is a word, 0x85 is analog, and 0 is
// neither, so that slot has no data.
bool IsWordSlot(int slot, int address)
{
    return slot >= 2 && address >= 1 && address < 0x80;
}

// Each row has six columns, four analog values, then DI and DO, as in
// "1.000,2.000,0.000,0.000,5,0". Nothing is put between header and first row, so the header must
// bring its own final line break.
QByteArray ComposeWaveBytes(const QString& header, const WaveFileRecord& r, const char* separator)
{
    QStringEncoder encoder("GBK");
    QByteArray out = encoder.encode(header);
    // 48 bytes a row is only an estimate that saves reallocations; longer rows still fit because
    // the array grows.
    out.reserve(out.size() + qsizetype(r.nSamples) * 48);
    for (int i = 0; i < r.nSamples; ++i) {
        for (const auto& a : r.analog) {
            // A short or empty trace is padded with zeros, not skipped, because the parser finds
            // columns by position.
            platform::AppendFixed(out, std::size_t(i) < a.size() ? a[std::size_t(i)] : 0.0, 3);
            out += separator;
        }
        AppendInt(out, std::size_t(i) < r.di.size() ? r.di[std::size_t(i)] : 0);
        out += separator;
        AppendInt(out, std::size_t(i) < r.dout.size() ? r.dout[std::size_t(i)] : 0);
        out += "\r\n";
    }
    return out;
}

bool WriteWaveFileBytes(const QString& path, const QByteArray& bytes, QString* error)
{
    const QString temp = path + QStringLiteral(".tmp");
    auto fail = [&](const QString& why) {
        // Runs for a failed open, write or rename alike, so no temporary is left behind by any of
        // them.
        QFile::remove(temp);
        if (error)
            *error = QStringLiteral("%1: %2").arg(path, why);
        return false;
    };
    QFile file(temp);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return fail(file.errorString());
    // QFile buffers its writes, so a full disk may show only at flush(). Both must succeed before
    // the rename may replace the old file.
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        // Fetched before close(), which can reset the error text.
        const QString why = file.errorString();
        file.close();
        return fail(why);
    }
    file.close();
    // The temporary lies in the target's own directory, so the rename need not cross file systems.
    // The errno text is built before fail() runs, whose remove() could change errno.
    if (std::rename(QFile::encodeName(temp).constData(), QFile::encodeName(path).constData()) != 0)
        return fail(QString::fromLocal8Bit(std::strerror(errno)));
    return true;
}

int UserSaveSamplingType(int maxSampleCount)
{
    return (maxSampleCount == 1000 || maxSampleCount == 2000 || maxSampleCount == 4000) ? 1 : 0;
}

int WaveAtoi(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace())
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        negative = text[i++] == u'-';
    long long v = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        v = v * 10 + (text[i].unicode() - u'0');
        // Capping at 2147483648, one above INT_MAX, stops the sum from overflowing on long digit
        // strings. It still lets "-2147483648" come out exactly, while the positive value is
        // clamped to INT_MAX below.
        if (v > 1LL + INT_MAX)
            v = 1LL + INT_MAX;
    }
    if (negative)
        v = -v;
    return int(std::clamp<long long>(v, INT_MIN, INT_MAX));
}

double WaveAtof(const QString& text)
{
    const QByteArray s = text.trimmed().toLatin1();
    double v = 0;
    // A returned pointer equal to the start means that no number was read, so the result is 0
    // whatever v holds. s is a named const array so that both pointers stay valid during the scan.
    return platform::ScanDouble(s.constData(), s.constData() + s.size(), &v) == s.constData() ? 0 : v;
}

// The line order is fixed: flag, sampling type, words, period, base, time, parameter count and
// parameters, sample count, the six bit lines for flag 2, names, samples. Each next() consumes one
// line, so adding or dropping a call shifts everything after it.
WaveParse ParseWaveBytes(const QByteArray& bytes, const QString& flagLabel, const QString& requiredFlag,
                         WaveFileRecord& out)
{
    QStringDecoder decoder("GBK");
    const QString all = decoder.decode(bytes);
    QStringList lines = all.split(u'\n');
    for (QString& l : lines)
        if (l.endsWith(u'\r'))
            l.chop(1);
    // The final line break leaves an empty last entry; without it lines.size() is the number of
    // real lines, which the parameter check relies on.
    if (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast();
    qsizetype at = 0;
    CCommaSubStr line;
    // Every call refills the one shared `line`, so fields must be read before the next call. `at`
    // goes on counting past the end.
    auto next = [&]() -> const CCommaSubStr& {
        line.SetString(at < lines.size() ? lines[at] : QString());
        ++at;
        return line;
    };

    WaveFileRecord r;
    next();
    if (line.GetSubString(0) != flagLabel)
        return WaveParse::BadFlag;
    r.strFlag = line.GetSubString(1);
    if (!requiredFlag.isEmpty() && r.strFlag != requiredFlag)
        return WaveParse::BadFlag;
    r.nSamplingType = WaveAtoi(next().GetSubString(1));
    next();
    // Field 0 is the label, so word i stands in field i + 1.
    for (int i = 0; i < 10; ++i)
        r.words[std::size_t(i)] = WaveAtoi(line.GetSubString(i + 1));
    const QString first = line.GetSubString(11);
    r.nFirstValid = first.isEmpty() ? 0 : WaveAtoi(first);
    r.dSamplePeriod = PeriodField(next());
    r.dSampleBase = PeriodField(next());
    r.strTime = next().GetSubString(1);
    // `at` now points behind the count line, at index 7. A file of 40 lines can thus hold at most
    // 33 parameters, and one of 3 lines fails even with a count of 0, since 0 > -4.
    const int params = WaveAtoi(next().GetSubString(1));
    // Lines past the end read as empty, so a count beyond them leaves no "Sampling number".
    if (params > lines.size() - at)
        return WaveParse::NoSamples;
    for (int i = 0; i < params; ++i) {
        next();
        r.params.append({line.GetSubString(0), line.GetSubString(1)});
    }
    const int n = WaveAtoi(next().GetSubString(1));
    if (n <= 0)
        return WaveParse::NoSamples;
    // Tested before the reserve() calls, so a huge count in the file cannot ask for huge memory.
    if (n > kWaveFileMaxSamples)
        return WaveParse::TooManySamples;
    r.nSamples = n;
    if (r.strFlag.compare(QLatin1String("2"), Qt::CaseInsensitive) == 0) {
        // Each of the six lines by its key: without them the channel names and samples would be
        // read as bit lines, and the recording replaced by zeros.
        auto keyed = [&](const QByteArray& key) { return next().GetSubString(0) == QLatin1String(key); };
        // keyed() moves to the next line and leaves it in `line`, from which the value is then
        // read. The three keys must therefore be tested in file order.
        auto bits = [&](const char* prefix, DWORD& word, QStringList& names) {
            const QByteArray p(prefix);
            if (!keyed(p + "Bitset"))
                return false;
            word = DWORD(WaveAtoi(line.GetSubString(1))) & 0xFFFF;
            if (!keyed(p + "BitChannelCount"))
                return false;
            // Sixteen bits at most; a larger count only names empty fields.
            const int count = std::clamp(WaveAtoi(line.GetSubString(1)), 0, 64);
            if (!keyed(p + "BitChannelName"))
                return false;
            for (int i = 1; i <= count; ++i)
                names.append(line.GetSubString(i));
            return true;
        };
        // The || reads the DO lines only after the three DI lines matched.
        if (!bits("DI", r.diBits, r.diNames) || !bits("DO", r.doBits, r.doNames))
            return WaveParse::NoBitLines;
    }
    next();
    for (int k = 0; k < 4; ++k)
        r.names[std::size_t(k)] = line.GetSubString(k);

    int address[4];
    for (int k = 0; k < 4; ++k) {
        address[k] = r.Address(k);
        if (IsAnalogSlot(k, address[k]))
            r.analog[std::size_t(k)].reserve(std::size_t(n));
    }
    // With words[3] = 0x0583, slot 2 has address 5 and DI is read from column 4, while slot 3 has
    // 0x83 and is read as analog from column 3.
    const bool di = IsWordSlot(2, address[2]);
    const bool dout = IsWordSlot(3, address[3]);
    for (int i = 0; i < n; ++i) {
        next();
        for (int k = 0; k < 4; ++k)
            if (IsAnalogSlot(k, address[k]))
                r.analog[std::size_t(k)].push_back(WaveAtof(line.GetSubString(k)));
        if (di)
            r.di.push_back(WaveAtoi(line.GetSubString(4)));
        if (dout)
            r.dout.push_back(WaveAtoi(line.GetSubString(5)));
    }
    // The only write to `out`; every earlier return leaves the caller's record as it was.
    out = std::move(r);
    return WaveParse::Ok;
}

UINT IntervalFromPeriods(double samplePeriod, double sampleBase)
{
    // Written as a negated comparison so that NaN is caught as well as zero and negative bases.
    if (!(sampleBase > 0))
        return 0;
    // Rounding takes up the division error: 0.3 / 0.1 comes out just below 3, and a plain cast
    // would give 2.
    const double v = std::round(samplePeriod / sampleBase);
    if (!(v >= 0))
        return 0;
    // Converting a double beyond the UINT range is undefined, so large values saturate before the
    // cast.
    return v >= double(UINT_MAX) ? UINT_MAX : UINT(v);
}

QString FormatWaveTime(const QString& format, const QDateTime& time)
{
    // An invalid time has no usable date fields, so the epoch in local time stands in for it.
    const QDateTime t = time.isValid() ? time : QDateTime::fromSecsSinceEpoch(0);
    const QDate d = t.date();
    const QTime c = t.time();
    QString out;
    for (qsizetype i = 0; i < format.size(); ++i) {
        if (format[i] != u'%' || i + 1 >= format.size()) {
            out += format[i];
            continue;
        }
        // Steps over the field letter. A letter not listed below is put back with its '%', so "%x"
        // stays "%x".
        const QChar f = format[++i];
        auto two = [](int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); };
        if (f == u'Y')
            out += QStringLiteral("%1").arg(d.year(), 4, 10, QLatin1Char('0'));
        else if (f == u'm')
            out += two(d.month());
        else if (f == u'd')
            out += two(d.day());
        else if (f == u'H')
            out += two(c.hour());
        else if (f == u'M')
            out += two(c.minute());
        else if (f == u'S')
            out += two(c.second());
        else if (f == u'%')
            out += u'%';
        else
            out += QStringLiteral("%") + f;
    }
    return out;
}

QString AutoSaveWaveName(const QString& folder, const QDateTime& now, const QString& extension)
{
    const QString stem = FormatWaveTime(QStringLiteral("%Y_%m%d_%H-%M-%S"), now);
    const QDir dir(folder);
    QString path = dir.filePath(stem + extension);
    // The plain name is tried first. If "<stem>.csv" exists, "<stem>_1.csv" follows, then
    // "<stem>_2.csv"; the extension has to bring its own dot.
    for (int i = 1; QFileInfo::exists(path); ++i)
        path = dir.filePath(QStringLiteral("%1_%2%3").arg(stem).arg(i).arg(extension));
    return path;
}

} // namespace scope
