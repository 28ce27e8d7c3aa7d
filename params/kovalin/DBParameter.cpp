#include "params/kovalin/DBParameter.h"

#include "params/ParamScaling.h"

namespace kovalin {

using params::TruncToInt64;

double CDBPARAMETER::RawToValue(std::int64_t raw) const
{
    return params::RawToScaled(raw, m_nDecimalPlaces);
}

QString CDBPARAMETER::FormatValue(double value) const
{
    return params::FormatScaled(value, m_nDecimalPlaces, m_nShowType == 1);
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
    return params::ScaledToRaw(value, m_nDecimalPlaces);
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

BOOL CheckParamValueRange(const CDBPARAMETER& param, double value, QString& text)
{
    text.clear();
    const double minValue = param.RawToValue(param.m_nMin);
    const double maxValue = param.RawToValue(param.m_nMax);
    if (minValue <= value && value <= maxValue)
        return TRUE;
    text = QStringLiteral("%1超出设定范围[%2, %3]")
               .arg(param.m_strName, param.FormatValue(minValue), param.FormatValue(maxValue));
    return FALSE;
}

bool WithinLiteralLimits(const CDBPARAMETER& param, std::int64_t raw)
{
    return (param.m_nLowerLmtFlag == 1 || raw >= param.m_nMin) &&
           (param.m_nUpperLmtFlag == 1 || raw <= param.m_nMax);
}

} // namespace kovalin
