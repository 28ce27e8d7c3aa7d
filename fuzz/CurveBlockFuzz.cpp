// The drive's overload curve block as read back: any reply (short ones too) gives 55 points on the
// fixed currents with times in 0.1 s steps; encoding them again gives the reply's fields.
#include "fuzz/FuzzSupport.h"
#include "setup/kovalin/MotorOverload.h"

#include <cmath>

using namespace kovalin;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray reply = kvfuzz::Bytes(data, size);
    int innerId = -1;
    double power = -1;
    std::vector<OverloadCurvePoint> points;
    DecodeCurveBlock(reply, &innerId, &power, &points);
    KV_FUZZ_CHECK(points.size() == size_t(kCurveBlockPoints));
    KV_FUZZ_CHECK(innerId >= 0 && innerId <= 0xFFFF && power >= 0 && power <= 655.35);
    for (int k = 0; k < kCurveBlockPoints; ++k) {
        const OverloadCurvePoint& p = points[size_t(k)];
        KV_FUZZ_CHECK(p.index == k + 1 && p.current == BlockPointCurrent(k));
        KV_FUZZ_CHECK(p.time >= 0 && p.time <= 6553.5);
    }
    const QByteArray again = EncodeCurveBlock(innerId, static_cast<int>(std::lround(power * 100)), points);
    QByteArray expected = reply.left(kCurveBlockBytes);
    expected.append(QByteArray(kCurveBlockBytes - expected.size(), '\0'));
    for (int i = 4; i < 10; ++i)
        expected[i] = '\0'; // the reserved bytes are not read
    KV_FUZZ_CHECK(again == expected);
    return 0;
}
