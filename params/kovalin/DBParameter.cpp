#include "params/kovalin/DBParameter.h"

#include <cmath>
#include <limits>

namespace kovalin {

namespace {

// Truncation toward zero that stays defined for values beyond the 64-bit range.
std::int64_t TruncToInt64(double v)
{
    if (std::isnan(v))
        return 0;
    constexpr double kMax = 9223372036854775807.0;
    if (v >= kMax)
        return std::numeric_limits<std::int64_t>::max();
    if (v <= -kMax)
        return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(v);
}

} // namespace

double CDBPARAMETER::RawToValue(std::int64_t raw) const
{
    if (m_nDecimalPlaces >= 0)
        return static_cast<double>(raw) / std::pow(10.0, m_nDecimalPlaces);
    return static_cast<double>(raw) * std::pow(10.0, -static_cast<double>(m_nDecimalPlaces));
}

QString CDBPARAMETER::FormatValue(double value) const
{
    if (m_nShowType == 1) {
        const auto low = static_cast<std::uint32_t>(static_cast<std::uint64_t>(TruncToInt64(value)));
        return QString::asprintf("0x%X", static_cast<unsigned int>(low));
    }
    // A negative decimal count scales by a power of ten; it is shown without decimals.
    const int decimals = m_nDecimalPlaces > 0 ? m_nDecimalPlaces : 0;
    return QString::asprintf("%1.*f", decimals, value);
}

QString CDBPARAMETER::GetValueText(std::int64_t raw) const
{
    const double value = RawToValue(raw);
    if (m_nInput == 1 && !m_arrSelects.isEmpty()) {
        const std::int64_t key = TruncToInt64(value);
        for (const CSelectVal& sel : m_arrSelects) {
            if (sel.m_nValue == key)
                return sel.m_strText;
        }
        return QString();
    }
    return FormatValue(value);
}

std::int64_t CDBPARAMETER::ValueToRaw(double value) const
{
    const double p = std::pow(10.0, m_nDecimalPlaces);
    const double r = value * p;
    // The addend only absorbs representation error: 0.5 / 10^decimals. With a negative decimal
    // count that would be several raw steps (120 with -1 decimals would give 17), so it is
    // 0.5 / 10^-decimals there.
    const double addend = m_nDecimalPlaces >= 0 ? 0.5 / p : 0.5 * p;
    return TruncToInt64(value >= 0 ? r + addend : r - addend);
}

QString CDBPARAMETER::GetPlainUnit() const
{
    const qsizetype one = m_strUnit.indexOf(QLatin1Char('1'));
    if (one > 0 && m_strUnit.contains(QLatin1Char('.')))
        return m_strUnit.mid(one + 1);
    return m_strUnit;
}

QString FormatParamRangeText(const CDBPARAMETER& param)
{
    const QString minText = param.FormatValue(param.RawToValue(param.m_nMin));
    const QString maxText = param.FormatValue(param.RawToValue(param.m_nMax));
    const QString range = QStringLiteral("[%1, %2]").arg(minText, maxText);
    QString unit = param.GetPlainUnit();
    if (unit.compare(QLatin1String("-"), Qt::CaseInsensitive) == 0)
        unit.clear();
    return unit + QLatin1Char(' ') + range;
}

} // namespace kovalin
