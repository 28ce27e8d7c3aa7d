#pragma once
// One function-code parameter of a drive model: what the model database says about it plus the
// last value read from or set for the drive. Records are plain values; copies are independent.
#include "platform/WinTypes.h"

#include <QList>
#include <QString>

#include <cstdint>

namespace kovalin {

struct CSelectVal
{
    std::int32_t m_nValue = 0; // column VALUE
    QString m_strText;         // column DESCRIPTION

    bool operator==(const CSelectVal&) const = default;
};

class CDBPARAMETER
{
public:
    CDBPARAMETER() = default;
    CDBPARAMETER(const CDBPARAMETER&) = default;
    CDBPARAMETER& operator=(const CDBPARAMETER&) = default;
    CDBPARAMETER(CDBPARAMETER&&) noexcept = default;
    CDBPARAMETER& operator=(CDBPARAMETER&&) noexcept = default;

    // raw / 10^decimals (a negative decimal count multiplies instead).
    double RawToValue(std::int64_t raw) const;
    // "0x%X" of the truncated value's low 32 bits for hexadecimal parameters, else "%1.<dec>lf".
    QString FormatValue(double value) const;
    // The select text for select parameters (empty when no choice matches), else FormatValue.
    QString GetValueText(std::int64_t raw) const;
    // value × 10^decimals plus half a step divided by 10^decimals (minus for negative values),
    // truncated toward zero.
    std::int64_t ValueToRaw(double value) const;
    // The unit without a leading resolution ("0.1ms" -> "ms").
    QString GetPlainUnit() const;

    std::int32_t m_nSign = 0;
    std::int64_t m_nCurValue = 0;
    QString m_strValue = QStringLiteral("--");
    std::int64_t m_nDefault = 0;
    std::int64_t m_nMax = 0;
    std::int32_t m_nMaxRef = 0;
    std::int64_t m_nMin = 0;
    std::int32_t m_nMinRef = 0;
    std::int32_t m_nWidth = 0;
    std::int32_t m_nAddress = 0;
    std::int32_t m_nInput = 0;
    QString m_strGroupNo;
    QString m_strCode;
    QString m_strName;
    QString m_strUnit;
    std::int32_t m_nRW = 0;
    std::int32_t m_nEffect = 0;
    QList<CSelectVal> m_arrSelects;
    std::int32_t m_bMotorParam = 0;
    std::int32_t m_bNeedFactoryPassword = 0;
    std::int32_t m_nShowType = 0;
    std::int32_t m_bChecked = 0;
    std::int32_t m_nShowLevel = 0;
    std::int32_t m_nDecimalPlaces = 0;
    std::int32_t m_nUpperLmtFlag = 0;
    std::int32_t m_nLowerLmtFlag = 0;
    std::int32_t m_bValueValid = 0;
};

// Unit and range of a parameter: "<plain unit> [<min>, <max>]"; a unit "-" counts as none.
QString FormatParamRangeText(const CDBPARAMETER& param);

// TRUE when `value` lies in [min, max] of the record; else FALSE and `text` =
// "<name>超出设定范围[<min>, <max>]".
BOOL CheckParamValueRange(const CDBPARAMETER& param, double value, QString& text);

// raw lies within the record's own limits. A limit that names another parameter (its flag 1, the
// stored limit 0) is not checked here.
bool WithinLiteralLimits(const CDBPARAMETER& param, std::int64_t raw);

} // namespace kovalin
