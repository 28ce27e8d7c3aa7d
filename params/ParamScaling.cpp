#include "params/ParamScaling.h"

#include <cmath>
#include <limits>

namespace params {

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

double RawToScaled(std::int64_t raw, int decimals)
{
    if (decimals >= 0)
        return static_cast<double>(raw) / std::pow(10.0, decimals);
    return static_cast<double>(raw) * std::pow(10.0, -static_cast<double>(decimals));
}

std::int64_t ScaledToRaw(double value, int decimals)
{
    const double p = std::pow(10.0, decimals);
    const double r = value * p;
    // The addend only absorbs representation error: 0.5 / 10^decimals. With a negative decimal
    // count that would be several raw steps (120 with -1 decimals would give 17), so it is
    // 0.5 / 10^-decimals there.
    const double addend = decimals >= 0 ? 0.5 / p : 0.5 * p;
    return TruncToInt64(value >= 0 ? r + addend : r - addend);
}

QString FormatScaled(double value, int decimals, bool hex)
{
    if (hex) {
        const auto low = static_cast<std::uint32_t>(static_cast<std::uint64_t>(TruncToInt64(value)));
        return QString::asprintf("0x%X", static_cast<unsigned int>(low));
    }
    // A negative decimal count scales by a power of ten; it is shown without decimals.
    return QString::asprintf("%1.*f", decimals > 0 ? decimals : 0, value);
}

std::int64_t TruncScaled(double value, int decimals)
{
    const double scaled = value * std::pow(10.0, decimals);
    return TruncToInt64(scaled + (value < 0 ? -0.005 : 0.005));
}

std::int64_t ToHundredths(double x)
{
    return TruncScaled(x, 2);
}

} // namespace params
