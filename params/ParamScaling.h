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

// value × 10^decimals truncated toward zero after a millionth of a raw unit with the value's sign,
// so that a decimal the binary double holds just under (1.15 × 100 = 114.999…) stays whole.
std::int64_t TruncScaled(double value, int decimals);

// x * 100 plus 0.005 (minus 0.005 below zero), truncated toward zero: two decimals as raw hundredths.
std::int64_t ToHundredths(double x);

} // namespace params
