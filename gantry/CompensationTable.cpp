/*
 * Turns the text of compensation files into table points and back, and keeps a table's positions
 * in step with its start, interval and count. LoadCompensationFile picks a reader by the path's
 * extension; the readers split the bytes into lines and fields and append what they understand,
 * stopping quietly at the first data line that is too short. A two-way table is mirrored, so point
 * p and point size - 1 - p share a position, and the target reader, RecomputePositions and
 * ComputeBacklashError all depend on that order.
 */
#include "gantry/CompensationTable.h"

#include "platform/SplitBySpace.h"

#include <QFile>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <string>

#include <locale.h>

namespace gantry {

namespace {

constexpr double kPi = 3.14159265358979323846;

// The C library's conversions: the longest numeric prefix, 0 when there is none; '.' decimals.
double ToReal(const QString& text)
{
    // Created once and kept for the life of the process. Plain strtod follows the process locale,
    // and under one with a decimal comma "1.5" would read as 1.
    static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(0));
    const std::string s = text.toStdString();
    return strtod_l(s.c_str(), nullptr, c);
}

int ToInt(const QString& text)
{
    const std::string s = text.toStdString();
    // Where long has 64 bits a bare cast would wrap: 4294967297 would become 1, while the clamp
    // gives INT_MAX.
    const long v = std::strtol(s.c_str(), nullptr, 10);
    return static_cast<int>(std::clamp<long>(v, INT_MIN, INT_MAX));
}

// Converting a double outside int's range is undefined, so the ends are handled first. The negated
// comparisons also catch NaN, which gives 0; -3.7 gives -3.
int TruncToInt(double v)
{
    if (!(v > INT_MIN))
        return v != v ? 0 : INT_MIN;
    if (!(v < INT_MAX))
        return INT_MAX;
    return static_cast<int>(std::trunc(v));
}

// The lines of a text file, each without its line end (LF, CR LF or a lone CR at the end).
std::vector<QString> Lines(const QByteArray& bytes)
{
    std::vector<QString> lines;
    qsizetype from = 0;
    while (from < bytes.size()) {
        qsizetype end = bytes.indexOf('\n', from);
        // A last line without a line end still counts, while a line feed at the very end adds no
        // empty line.
        if (end < 0)
            end = bytes.size();
        QByteArray line = bytes.mid(from, end - from);
        if (line.endsWith('\r'))
            line.chop(1);
        lines.push_back(QString::fromLatin1(line));
        from = end + 1;
    }
    return lines;
}

QStringList Fields(const QString& line)
{
    QStringList fields;
    SplitBySpace(fields, line);
    return fields;
}

} // namespace

CompensationFileKind CompensationFileKindOf(const QString& path, TableShape shape)
{
    // The search covers the whole path, so with no dot in the file name a folder's dot is used;
    // the text then includes a separator, matches nothing and falls to Compensation.
    const qsizetype dot = path.lastIndexOf(u'.');
    const QString ext = dot < 0 ? QString() : path.mid(dot).toLower();
    if (ext == QLatin1String(".rtl"))
        return CompensationFileKind::Target;
    if (shape == TableShape::OneWay && ext == QLatin1String(".rta"))
        return CompensationFileKind::Target;
    if (shape == TableShape::OneWay && ext == QLatin1String(".rty"))
        return CompensationFileKind::Angle;
    return CompensationFileKind::Compensation;
}

// Numbering starts at 1 on each call, even when the table already holds points. A blank line among
// the data ends the reading, and a field that is no number counts as 0.
void ReadCompensationData(const QByteArray& bytes, CompensationTable& table)
{
    bool data = false;
    int index = 1;
    for (const QString& line : Lines(bytes)) {
        if (!data) {
            data = line.startsWith(QLatin1String("Run Target Data"));
            continue;
        }
        const QStringList f = Fields(line);
        if (f.size() < 2)
            return;
        table.push_back({index++, ToReal(f[0]), ToReal(f[1])});
    }
}

// Positions come from the Targets block and are complete before any data row is read; the rows
// then fill index and compensation in table order. Points without a row keep index 0 and
// compensation 0.
void ReadTargetData(const QByteArray& bytes, TableShape shape, CompensationTable& table)
{
    enum
    {
        BeforeTargets,
        InTargets,
        AfterTargets,
        Data
    } state = BeforeTargets;
    const size_t first = table.size();
    auto endTargets = [&] {
        // Two-way targets 0, 10, 20 become 0, 10, 20, 20, 10, 0. The loop starts from the size
        // before mirroring, so points it adds are not mirrored again.
        if (shape == TableShape::TwoWay)
            for (size_t i = table.size(); i > first; --i)
                table.push_back({0, table[i - 1].position, 0});
        state = AfterTargets;
    };
    // Filling begins at the first point added by this call, so points already in the table are not
    // overwritten.
    size_t k = first;
    for (const QString& line : Lines(bytes)) {
        switch (state) {
        case BeforeTargets:
            if (line.startsWith(QLatin1String("Targets")))
                state = InTargets;
            else if (line.startsWith(QLatin1String("Run Target Data")))
                return; // data before any target: nothing to fill
            break;
        case InTargets:
            if (line.startsWith(QLatin1String("Flags"))) {
                endTargets();
                break;
            }
            for (const QString& field : Fields(line))
                table.push_back({0, ToReal(field), 0});
            break;
        case AfterTargets:
            if (line.startsWith(QLatin1String("Run Target Data")))
                state = Data;
            break;
        case Data: {
            if (k >= table.size())
                return;
            const QStringList f = Fields(line);
            if (f.size() < 3)
                return;
            table[k].index = TruncToInt(ToReal(f[1]));
            table[k].compensation = ToReal(f[2]);
            if (++k >= table.size())
                return;
            break;
        }
        }
    }
    // A file that ends inside the target list still gets its reverse run.
    if (state == InTargets)
        endTargets();
}

// The Range line must come before the Position header: until it is read the wanted count is 0, and
// a header without it yields no points. Indices start at 0 here. An angle of 3600 arc seconds is
// one degree and gives about 17.453.
void ReadAngleData(const QByteArray& bytes, CompensationTable& table)
{
    long long wanted = 0;
    bool header = false;
    int index = 0;
    for (const QString& line : Lines(bytes)) {
        if (!header) {
            if (line.startsWith(QLatin1String("Range:")))
                wanted = ToInt(line.mid(line.lastIndexOf(u':') + 1));
            else if (line.indexOf(QLatin1String("Position"), 1) >= 0)
                header = true;
            continue;
        }
        if (index >= wanted)
            return;
        const QStringList f = Fields(line);
        if (f.size() < 3)
            return;
        // arc seconds to thousandths of a radian
        table.push_back({index++, ToReal(f[0]), ToReal(f[1]) / 3600.0 * kPi / 180.0 * 1000.0});
    }
}

// True means only that the file was opened; a file with no usable data also returns true and adds
// nothing.
bool LoadCompensationFile(const QString& path, TableShape shape, CompensationTable& table)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    switch (CompensationFileKindOf(path, shape)) {
    case CompensationFileKind::Target:
        ReadTargetData(bytes, shape, table);
        break;
    case CompensationFileKind::Angle:
        ReadAngleData(bytes, table);
        break;
    case CompensationFileKind::Compensation:
        ReadCompensationData(bytes, table);
        break;
    }
    return true;
}

// Indices are not written, so reading the file back numbers the points from 1. Values keep six
// decimals: 1.2345678 returns as 1.234568.
QByteArray CompensationFileBytes(const CompensationTable& table)
{
    QByteArray bytes("Run Target Data\r\n");
    for (const CompensationPoint& p : table)
        bytes += QString::asprintf("%f %f\r\n", p.position, p.compensation).toLatin1();
    return bytes;
}

bool WriteCompensationFile(const QString& path, const CompensationTable& table)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const QByteArray bytes = CompensationFileBytes(table);
    // The flush brings out errors that buffering would otherwise hide until the file closes.
    return file.write(bytes) == bytes.size() && file.flush();
}

QString DefaultCompensationFileName(const QDateTime& when)
{
    const QDate d = when.date();
    const QTime t = when.time();
    return QString::asprintf("%04d%02d%02d%02d%02d%02d", d.year(), d.month(), d.day(), t.hour(), t.minute(),
                             t.second());
}

void DeriveTableSettings(const CompensationTable& table, TableShape shape, TableSettings& settings)
{
    if (!table.empty())
        settings.start = table[0].position;
    // A single point sets the start but leaves the interval as it was.
    if (table.size() >= 2)
        settings.interval = table[1].position - table[0].position;
    const size_t count = shape == TableShape::TwoWay ? table.size() / 2 : table.size();
    settings.count = static_cast<int>(std::min<size_t>(count, INT_MAX));
}

void RecomputePositions(CompensationTable& table, TableShape shape, const TableSettings& s)
{
    if (shape == TableShape::OneWay) {
        for (size_t i = 0; i < table.size(); ++i)
            table[i].position = s.start + static_cast<double>(i) * s.interval;
        return;
    }
    const size_t count = static_cast<size_t>(std::max(s.count, 0));
    for (size_t i = 0; i < count && i < table.size(); ++i)
        table[i].position = s.start + static_cast<double>(i) * s.interval;
    // With count 3, start 0 and interval 10 the forward run is 0, 10, 20 and this loop writes 20,
    // 10, 0.
    for (size_t m = 0; count + m < table.size(); ++m)
        table[count + m].position =
            s.start + (static_cast<double>(count) - 1 - static_cast<double>(m)) * s.interval;
}

// Forward 5, 6 and reverse 3, 2 pair as 5 - 2 and 6 - 3, giving 6 / 2 = 3. The sign is dropped
// only after summing, so differences of +2 and -2 cancel to 0. The middle point of an odd table
// takes no part.
double ComputeBacklashError(const CompensationTable& table)
{
    const size_t pairs = table.size() / 2;
    if (pairs == 0)
        return 0;
    double sum = 0;
    for (size_t p = 0; p < pairs; ++p)
        sum += table[p].compensation - table[table.size() - 1 - p].compensation;
    return std::fabs(sum) / static_cast<double>(pairs);
}

} // namespace gantry
