#include "params/kovalin/RecipeLines.h"

#include <QLocale>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringEncoder>

namespace kovalin {

QByteArray EncodeRecipe(const QString& database, bool reservedHeader, const RecipeHeader& header,
                        const QStringList& parameterLines)
{
    QStringList lines{database};
    if (reservedHeader) {
        lines << QStringLiteral("reserved") << QStringLiteral("reserved") << QStringLiteral("reserved");
    } else {
        lines << QString::asprintf("ProductVersion %d", header.productVersion)
              << QString::asprintf("NostandardVersion %d", header.nonstandardVersion)
              << QStringLiteral("RecipeVersion 1.0");
    }
    lines << parameterLines;
    QStringEncoder encoder("GBK");
    QByteArray out;
    for (const QString& line : lines)
        out += QByteArray(encoder.encode(line)) + "\r\n";
    return out;
}

bool SplitRecipeLines(const QByteArray& bytes, const QString& fileName, QList<RecipeLine>* lines,
                      QString* error, int maxLineBytes)
{
    auto fail = [&](int line, const QString& reason) {
        if (error)
            *error = line > 0 ? QStringLiteral("%1, line %2: %3").arg(fileName).arg(line).arg(reason)
                              : QStringLiteral("%1: %2").arg(fileName, reason);
        return false;
    };
    QStringDecoder decoder("GBK");
    QList<QByteArray> raw = bytes.split('\n');
    if (!raw.isEmpty() && raw.back().isEmpty())
        raw.removeLast(); // after the last line end
    if (raw.size() < kRecipeHeaderLines)
        return fail(0, QStringLiteral("fewer than %1 header lines").arg(kRecipeHeaderLines));
    QList<RecipeLine> out;
    for (qsizetype i = 0; i < raw.size(); ++i) {
        QByteArray line = raw[i];
        while (line.endsWith('\r'))
            line.chop(1);
        const int number = static_cast<int>(i) + 1;
        if (line.size() > maxLineBytes)
            return fail(number, QStringLiteral("longer than %1 bytes").arg(maxLineBytes));
        if (i < kRecipeHeaderLines)
            continue;
        const QString text = decoder.decode(line);
        if (text.trimmed().isEmpty())
            continue;
        RecipeLine entry;
        entry.line = number;
        const qsizetype blank = text.indexOf(QLatin1Char(' '));
        entry.hasBlank = blank >= 0;
        entry.code = blank < 0 ? text.trimmed() : text.left(blank);
        entry.value = blank < 0 ? QString() : text.mid(blank + 1);
        out.append(entry);
    }
    if (lines)
        *lines = out;
    return true;
}

bool RecipeTextToRaw(const CDBPARAMETER& param, const QString& text, std::int64_t* raw)
{
    const QString value = text.trimmed();
    if (param.m_nShowType == 1) {
        // "0x1F" and "31" are the same value.
        static const QRegularExpression hex(QStringLiteral("^([+-]?)(?:0[xX]([0-9a-fA-F]+)|([0-9]+))"));
        const QRegularExpressionMatch m = hex.match(value);
        if (!m.hasMatch())
            return false;
        bool ok = false;
        const bool isHex = !m.captured(2).isEmpty();
        // Every digit counts: more than 64 bits is out of range, never the last 16 digits.
        const quint64 bits = isHex ? m.captured(2).toULongLong(&ok, 16) : m.captured(3).toULongLong(&ok, 10);
        if (!ok || bits > quint64(INT64_MAX)) {
            *raw = m.captured(1) == QLatin1String("-") ? INT64_MIN : INT64_MAX;
            return true;
        }
        std::int64_t v = static_cast<std::int64_t>(bits);
        // The writer prints a signed item's 32 bits ("0xFFFFFFFF" for -1): read them back as such.
        if (isHex && param.m_nSign && bits <= 0xFFFFFFFFull)
            v = static_cast<std::int32_t>(static_cast<std::uint32_t>(bits));
        // The most negative value has no negation: a "-" on it keeps the bits.
        *raw = m.captured(1) == QLatin1String("-") && v != INT64_MIN ? -v : v;
        return true;
    }
    static const QRegularExpression dec(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?"));
    const QRegularExpressionMatch m = dec.match(value);
    if (!m.hasMatch())
        return false;
    bool ok = false;
    const double number = QLocale::c().toDouble(m.captured(0), &ok);
    if (!ok)
        return false;
    *raw = param.ValueToRaw(number);
    return true;
}

bool ReadRecipeBytes(QFileDevice& file, const QString& fileName, QByteArray* bytes, QString* error)
{
    QByteArray all = file.read(kRecipeMaxFileBytes + 1);
    const bool tooLong = all.size() > kRecipeMaxFileBytes;
    if (tooLong || file.error() != QFileDevice::NoError) {
        if (error)
            *error = tooLong ? QStringLiteral("%1: larger than %2 bytes, no recipe")
                                   .arg(fileName)
                                   .arg(kRecipeMaxFileBytes)
                             : QStringLiteral("%1: %2").arg(fileName, file.errorString());
        return false;
    }
    *bytes = std::move(all);
    return true;
}

bool FitsRegister(const CDBPARAMETER& param, std::int64_t raw)
{
    const int bits = param.m_nWidth == 16 ? 16 : 32;
    const std::int64_t low = param.m_nSign ? -(std::int64_t(1) << (bits - 1)) : 0;
    const std::int64_t high =
        param.m_nSign ? (std::int64_t(1) << (bits - 1)) - 1 : (std::int64_t(1) << bits) - 1;
    return raw >= low && raw <= high;
}

bool ReadRecipePairs(const QByteArray& bytes, const QString& fileName, const RecipeCodeLookup& codes,
                     QList<RecipePair>* pairs, QString* error)
{
    QList<RecipeLine> lines;
    if (!SplitRecipeLines(bytes, fileName, &lines, error, kComparePairMaxLineBytes)) {
        // A short file only has nothing to compare.
        if (bytes.count('\n') + (bytes.endsWith('\n') ? 0 : 1) < kRecipeHeaderLines) {
            pairs->clear();
            return true;
        }
        return false;
    }
    QList<RecipePair> out;
    for (const RecipeLine& line : lines) {
        CDBPARAMETER record;
        // A line without a blank has no code: it names nothing to compare.
        if (!line.hasBlank || !codes(line.code, record))
            continue;
        std::int64_t raw = 0;
        // The same conversion as the recipe reader: 1.14 of a two-decimal item is raw 114.
        if (!RecipeTextToRaw(record, line.value, &raw))
            raw = 0;
        out.append({line.code, record.GetValueText(raw)});
    }
    *pairs = out;
    return true;
}

QList<RecipeDifference> CompareRecipePairs(const QList<RecipePair>& first, const QList<RecipePair>& second,
                                           const RecipeCodeDescription& describe)
{
    QList<RecipeDifference> rows;
    for (const RecipePair& a : first)
        for (const RecipePair& b : second) {
            if (a.code.compare(b.code, Qt::CaseInsensitive) != 0 ||
                a.valueText.compare(b.valueText, Qt::CaseInsensitive) == 0)
                continue;
            RecipeDifference row;
            row.code = b.code;
            describe(b.code, &row.name, &row.unit);
            row.value1 = a.valueText;
            row.value2 = b.valueText;
            rows.append(row);
        }
    return rows;
}

} // namespace kovalin
