/*
 * Computes the electronic gear ratio without any user interface: parses and formats the numbers,
 * derives command units per revolution from a mechanism, and moves the ratio to and from the
 * drive. The model keeps a manual and a calculated pair side by side, and m_bManual decides which
 * one is written. Calc changes the calculated denominator alone, while its numerator comes from
 * the drive.
 */
#include "setup/kovalin/GearRatio.h"

#include "params/kovalin/DBParameter.h"
#include "params/kovalin/ParamByCode.h"
#include "platform/kovalin/LangText.h"

#include <cmath>
#include <cstdint>

namespace kovalin {

GearCalcFields GearCalcFields::Defaults(Mechanism mechanism)
{
    GearCalcFields f;
    if (mechanism == Mechanism::Disc)
        f.increment = 0.01;
    return f;
}

std::optional<double> GearUnitsPerRevolution(Mechanism mechanism, const GearCalcFields& f)
{
    // A directly entered count is returned as it is; the ratio, p and increment play no part.
    if (!f.incrementMode)
        return static_cast<double>(f.loadUnits);
    if (f.m == 0)
        return std::nullopt; // no ratio (the quotient would be infinite)
    const double ratio = static_cast<double>(f.n) / static_cast<double>(f.m);
    if (ratio <= 0 || f.increment <= 0)
        return std::nullopt;
    double units = 0;
    switch (mechanism) {
    case Mechanism::BallScrew:
        // With p 10, increment 0.001 and a ratio of 1/2 this gives 10 / 0.001 / 0.5 = 20000 units.
        units = f.p / f.increment / ratio;
        break;
    case Mechanism::Disc:
        units = 360.0 / f.increment / ratio;
        break;
    case Mechanism::Pulley:
    case Mechanism::RackAndPinion:
    case Mechanism::RollerBelt:
        // Here p acts as a diameter, so p * 3.14 is the travel per turn: 100 with increment 0.01
        // and ratio 1 gives 31400.
        units = f.p * 3.14 / f.increment / ratio;
        break;
    }
    // truncated, but 29999.999... from the binary fractions is the 30000 the user means
    return std::trunc(units * (1.0 + 1e-9));
}

QString FormatGearNumber(double value)
{
    // Fifteen digits hide binary noise: 0.1 prints as 0.1, where seventeen would print
    // 0.10000000000000001. The decimal sign is a point in every locale, as ParseGearReal expects.
    return QString::number(value, 'g', 15);
}

bool ParseGearUnsigned(const QString& text, DWORD& out)
{
    bool ok = false;
    const qulonglong v = text.trimmed().toULongLong(&ok);
    // Parsing in 64 bits lets 4294967296 be recognised as too large instead of wrapping to 0.
    if (!ok || v > 0xFFFFFFFFull)
        return false;
    out = static_cast<DWORD>(v);
    return true;
}

bool ParseGearReal(const QString& text, double& out)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    // Qt also reads "inf" and "nan" as numbers, and these must not enter the formulas.
    if (!ok || !std::isfinite(v))
        return false;
    out = v;
    return true;
}

CGearRatioModel::CGearRatioModel(CInterfaceModbusRtu* link, const CCodeResolver* codes)
    : m_link(link), m_codes(codes)
{
    UpdateManualRatio();
    m_dCalcRatio = static_cast<double>(m_nCalcNumerator) / m_nCalcDenominator;
}

void CGearRatioModel::UpdateManualRatio()
{
    // With a zero denominator the last ratio stays, which avoids a division by zero.
    if (m_nManualDenominator != 0)
        m_dManualRatio = static_cast<double>(m_nManualNumerator) / m_nManualDenominator;
}

void CGearRatioModel::SetManual(DWORD numerator, DWORD denominator)
{
    m_nManualNumerator = numerator;
    m_nManualDenominator = denominator;
    UpdateManualRatio();
}

bool CGearRatioModel::ApplyUnits(double units, QString& refusal)
{
    // Written as a negated range so that NaN, which fails every comparison, is refused too. The
    // lower limit keeps the denominator from becoming 0.
    if (!(units >= 1.0 && units <= 4294967295.0)) {
        refusal = FormatText(Tr("计算得到的指令单位数为%s，须在1到4294967295之间。",
                                "The calculated command units (%s) must lie between 1 and 4294967295."),
                             {FormatGearNumber(units)});
        return false;
    }
    m_nCalcDenominator = static_cast<DWORD>(units);
    m_dCalcRatio = static_cast<double>(m_nCalcNumerator) / m_nCalcDenominator;
    return true;
}

bool CGearRatioModel::Calc(Mechanism mechanism, const GearCalcFields& fields, QString& refusal)
{
    const std::optional<double> units = GearUnitsPerRevolution(mechanism, fields);
    // Refusal is filled by ApplyUnits alone, so it stays untouched when the fields give no count.
    return units && ApplyUnits(*units, refusal);
}

namespace {

QString NameOf(const CCodeResolver* codes, const char* code)
{
    CDBPARAMETER r;
    if (codes)
        codes->ResolveCode(QString::fromLatin1(code), r);
    return r.m_strName;
}

DWORD Truncated(double value)
{
    // Going through a signed 64-bit integer keeps negative values defined: -1.0 becomes
    // 4294967295, whereas a direct cast would be undefined.
    return static_cast<DWORD>(static_cast<std::int64_t>(value));
}

} // namespace

BOOL CGearRatioModel::ReadFromDrive(QString& error)
{
    DWORD* targets[] = {&m_nManualNumerator, &m_nManualDenominator, &m_nCalcNumerator};
    // Matches the targets by position, so both arrays must be changed together.
    const char* codes[] = {"P1303", "P1305", "P0105"};
    for (int i = 0; i < 3; ++i) {
        double value = 0;
        if (!ReadParamByCode(m_codes, QString::fromLatin1(codes[i]), m_link, &value, 10)) {
            error = FormatText(QString::fromUtf8("参数[%s]上传失败。"), {NameOf(m_codes, codes[i])});
            return FALSE;
        }
        *targets[i] = Truncated(value);
    }
    UpdateManualRatio();
    return TRUE;
}

BOOL CGearRatioModel::WriteToDrive(QString& error)
{
    const DWORD numerator = m_bManual ? m_nManualNumerator : m_nCalcNumerator;
    const DWORD denominator = m_bManual ? m_nManualDenominator : m_nCalcDenominator;
    // Checked before the first write, so a refusal leaves both drive parameters unchanged.
    if (denominator == 0) {
        error = Tr("电子齿轮比分母不能为0。", "The gear ratio denominator must not be 0.");
        return FALSE;
    }
    if (!WriteParamByCode(m_codes, QStringLiteral("P1303"), m_link, numerator)) {
        error = FormatText(QString::fromUtf8("参数[%s]下载失败。"), {NameOf(m_codes, "P1303")});
        return FALSE;
    }
    if (!WriteParamByCode(m_codes, QStringLiteral("P1305"), m_link, denominator)) {
        error = FormatText(QString::fromUtf8("参数[%s]下载失败。"), {NameOf(m_codes, "P1305")});
        return FALSE;
    }
    return TRUE;
}

void CGearRatioModel::ShowDefaultValues()
{
    // Replaces just the manual pair, in memory and not on the drive; a code that does not resolve
    // keeps its present number.
    CDBPARAMETER r;
    if (m_codes && m_codes->ResolveCode(QStringLiteral("P1303"), r))
        m_nManualNumerator = static_cast<DWORD>(r.m_nDefault);
    if (m_codes && m_codes->ResolveCode(QStringLiteral("P1305"), r))
        m_nManualDenominator = static_cast<DWORD>(r.m_nDefault);
    UpdateManualRatio();
}

} // namespace kovalin
