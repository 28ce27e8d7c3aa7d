#pragma once
// The electronic gear ratio without windows: the five mechanism calculators (command units per
// motor revolution from the mechanism's data) and the page's manual and calculated ratios with
// their transfers of P1303 / P1305 and P0105.
#include "platform/WinTypes.h"

#include <QString>

#include <optional>

namespace kovalin {

class CCodeResolver;
class CInterfaceModbusRtu;

enum class Mechanism
{
    BallScrew,
    Disc,
    Pulley,
    RackAndPinion,
    RollerBelt,
};

struct GearCalcFields
{
    DWORD n = 1; // mechanical ratio N / M
    DWORD m = 1;
    double p = 1.0;          // mm (not used by the disc)
    double increment = 1e-4; // mm/p (disc: °/p)
    DWORD loadUnits = 10000; // command units per load revolution (direct mode)
    bool incrementMode = true;

    // A calculator's fields as it starts.
    static GearCalcFields Defaults(Mechanism mechanism);
};

// Command units per motor revolution, the fraction dropped (a product a hair below a whole number
// counts as that number); nullopt when the mechanical ratio or the increment is not positive.
// The result may lie outside what a denominator can hold.
std::optional<double> GearUnitsPerRevolution(Mechanism mechanism, const GearCalcFields& fields);

// "%g" with 15 digits, as the ratio fields show numbers.
QString FormatGearNumber(double value);
// The checks the fields' data exchange makes; false for text that is not an unsigned 32-bit
// integer / a number.
bool ParseGearUnsigned(const QString& text, DWORD& out);
bool ParseGearReal(const QString& text, double& out);

class CGearRatioModel
{
public:
    CGearRatioModel(CInterfaceModbusRtu* link, const CCodeResolver* codes);

    DWORD m_nManualNumerator = 1u << 20;
    DWORD m_nManualDenominator = 10000;
    double m_dManualRatio = 0;
    DWORD m_nCalcNumerator = 1u << 20;
    DWORD m_nCalcDenominator = 10000;
    double m_dCalcRatio = 0;
    bool m_bManual = true;

    // The manual numerator and denominator as typed; a denominator of 0 leaves the ratio.
    void SetManual(DWORD numerator, DWORD denominator);
    // A calculator's result becomes the calculated denominator; a count of 0 or beyond 32 bits is
    // refused with the reason in `refusal` and changes nothing.
    bool ApplyUnits(double units, QString& refusal);
    // Calc over a calculator's fields: false without a result (nothing changes; `refusal` says why
    // when the count was refused, else stays empty).
    bool Calc(Mechanism mechanism, const GearCalcFields& fields, QString& refusal);

    BOOL ReadFromDrive(QString& error);
    BOOL WriteToDrive(QString& error);
    void ShowDefaultValues();

private:
    void UpdateManualRatio();

    CInterfaceModbusRtu* m_link;
    const CCodeResolver* m_codes;
};

} // namespace kovalin
