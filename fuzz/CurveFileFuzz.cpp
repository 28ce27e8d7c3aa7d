// Overload curve files (.mto): any bytes are refused (outputs untouched) or give at least one point;
// what is read, written again and read back gives the same points.
#include "fuzz/FuzzSupport.h"
#include "setup/kovalin/MotorOverload.h"

#include <cmath>

using namespace kovalin;

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    kvfuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    int type = -7, power = -7;
    std::vector<OverloadCurvePoint> points{{1, 1, 1}};
    QString problem;
    if (!ParseOverloadCurveFile(kvfuzz::Bytes(data, size), &type, &power, &points, &problem)) {
        KV_FUZZ_CHECK(!problem.isEmpty());
        KV_FUZZ_CHECK(type == -7 && power == -7 && points.size() == 1);
        return 0;
    }
    KV_FUZZ_CHECK(!points.empty());
    for (size_t i = 0; i < points.size(); ++i)
        KV_FUZZ_CHECK(points[i].index == static_cast<int>(i) + 1 && std::isfinite(points[i].current));
    // "%f" keeps six decimals: values written that way read back as written
    std::vector<OverloadCurvePoint> rounded = points;
    for (OverloadCurvePoint& p : rounded) {
        if (std::fabs(p.current) > 1e12 || std::fabs(p.time) > 1e12)
            return 0;
        p.current = QByteArray::number(p.current, 'f', 6).toDouble();
        p.time = QByteArray::number(p.time, 'f', 6).toDouble();
    }
    std::vector<OverloadCurvePoint> again;
    int type2 = 0, power2 = 0;
    KV_FUZZ_CHECK(ParseOverloadCurveFile(FormatOverloadCurveFile(type, power, rounded), &type2, &power2,
                                         &again, &problem));
    KV_FUZZ_CHECK(type2 == type && power2 == power && again.size() == rounded.size());
    for (size_t i = 0; i < again.size(); ++i)
        KV_FUZZ_CHECK(again[i].current == rounded[i].current && again[i].time == rounded[i].time);
    return 0;
}
