/*
 * Converts between a parameter's raw integer, its scaled value and its display text. Scaling by
 * decimal places is left to the shared params functions, and the text path adds select lists and
 * hexadecimal display on top. Both parsers return a scaled value, so ValueToRaw must still follow
 * before it is stored as raw.
 */
#include "params/tessvane/GlobalVariable.h"

#include <cmath>

#include "params/ParamScaling.h"

namespace tessvane {

CGlobalVariable::~CGlobalVariable()
{
    m_SelectList.RemoveAll(TRUE);
}

double CGlobalVariable::RawToValue(std::int64_t raw) const
{
    return params::RawToScaled(raw, m_nDecimalPlaces);
}

std::int64_t CGlobalVariable::ValueToRaw(double value) const
{
    return params::ScaledToRaw(value, m_nDecimalPlaces);
}

QString CGlobalVariable::FormatValue(double value) const
{
    return params::FormatScaled(value, m_nDecimalPlaces, m_nShowType == 1);
}

QString CGlobalVariable::GetValueText(std::int64_t raw) const
{
    const double value = RawToValue(raw);
    if (m_nInput == 1 && m_SelectList.GetCount() > 0) {
        // List entries are matched against the scaled value cut to an integer, not against the raw
        // number.
        const std::int64_t key = params::TruncToInt64(value);
        for (const CVariableItem* item : m_SelectList) {
            if (item->m_nValue == key)
                return item->m_strText;
        }
        return QString();
    }
    return FormatValue(value);
}

double CGlobalVariable::ParseValueText(const QString& text) const
{
    const QString t = text.trimmed();
    if (m_nShowType == 1) {
        bool ok = false;
        qint64 v = 0;
        if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
            v = t.mid(2).toLongLong(&ok, 16);
        else
            v = t.toLongLong(&ok, 10);
        if (!ok)
            return 0;
        // Keeps the low 32 bits, so "-1" becomes 4294967295 and "0x1FFFFFFFF" becomes the same.
        return double(std::uint32_t(std::uint64_t(v)));
    }
    return t.toDouble();
}

bool CGlobalVariable::ParseValueText(const QString& text, double* value) const
{
    const QString t = text.trimmed();
    bool ok = false;
    double v = 0;
    if (m_nShowType == 1) {
        const qint64 n = t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive) ? t.mid(2).toLongLong(&ok, 16)
                                                                                : t.toLongLong(&ok, 10);
        v = double(std::uint32_t(std::uint64_t(n)));
    } else {
        v = t.toDouble(&ok);
        ok = ok && std::isfinite(v);
    }
    // On failure *value is left untouched, and a null pointer turns the call into a plain check.
    if (ok && value)
        *value = v;
    return ok;
}

QString CGlobalVariable::GetPlainUnit() const
{
    const qsizetype one = m_strUnit.indexOf(QLatin1Char('1'));
    if (one < 0)
        return m_strUnit;
    // For "0.1ms" the first '1' is at index 2, so the text from index 3 on remains.
    return m_strUnit.mid(one + 1);
}

QString CGlobalVariable::GetRangeText() const
{
    const QString range =
        QStringLiteral("[%1, %2]").arg(FormatValue(RawToValue(m_nMin)), FormatValue(RawToValue(m_nMax)));
    QString unit = GetPlainUnit();
    if (unit.compare(QLatin1String("-"), Qt::CaseInsensitive) == 0)
        unit.clear();
    return unit + QLatin1Char(' ') + range;
}

} // namespace tessvane
