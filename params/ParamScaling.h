#pragma once
// The scaling rules both editions' parameter definitions share: raw register values against
// engineering values by a count of decimal places (negative counts scale the other way), and the
// value text ("0x%X" for hexadecimal display, else that many decimals).
#include <QString>

#include <cstdint>

namespace params {

// Truncation toward zero that stays defined for values beyond the 64-bit range.
std::int64_t TruncToInt64(double v);
// raw / 10^decimals (a negative decimal count multiplies instead).
double RawToScaled(std::int64_t raw, int decimals);
// value × 10^decimals plus half a step (minus for negative values), truncated toward zero.
std::int64_t ScaledToRaw(double value, int decimals);
// "0x%X" of the truncated value's low 32 bits when `hex`, else "%1.<decimals>f".
QString FormatScaled(double value, int decimals, bool hex);

// value × 10^decimals plus 0.005 of a raw unit with the value's sign, truncated toward zero (and
// saturated), so that a decimal the binary double holds just under (1.15 × 100 = 114.999…) stays
// whole while 123.456 × 100 still gives 12345.
std::int64_t TruncScaled(double value, int decimals);

// TruncScaled(x, 2): two decimals as raw hundredths.
std::int64_t ToHundredths(double x);

} // namespace params
