#include "platform/CNumber.h"

#include <charconv>
#include <cmath>

namespace platform {

void AppendFixed(QByteArray& out, double value, int decimals)
{
    char buf[400]; // the largest double with its decimals fits
    const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
    if (r.ec == std::errc())
        out.append(buf, r.ptr - buf);
}

const char* ScanDouble(const char* p, const char* end, double* value)
{
    const char* q = p;
    bool negative = false;
    if (q < end && (*q == '+' || *q == '-')) {
        negative = *q == '-';
        ++q;
        if (q < end && (*q == '+' || *q == '-'))
            return p; // from_chars would take the second sign
    }
    double v = 0;
    const auto r = std::from_chars(q, end, v, std::chars_format::general);
    if (r.ec == std::errc::invalid_argument)
        return p;
    if (r.ec == std::errc::result_out_of_range) {
        // Overflow or underflow: a negative exponent, or none and no integer digit but zeros,
        // tells underflow.
        bool tiny = true;
        const char* e = q;
        for (; e < r.ptr && *e != 'e' && *e != 'E'; ++e)
            if (*e == '.')
                break;
            else if (*e >= '1' && *e <= '9')
                tiny = false;
        for (; e < r.ptr && *e != 'e' && *e != 'E'; ++e) {
        }
        if (e + 1 < r.ptr)
            tiny = e[1] == '-';
        v = tiny ? 0.0 : HUGE_VAL;
    }
    *value = negative ? -v : v;
    return r.ptr;
}

} // namespace platform
