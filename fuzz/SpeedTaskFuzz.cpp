// ".smultitask" files: any bytes parse or are refused; what parses writes out and reads back to the
// same settings and segments (run times to the six decimals the file keeps).
#include "fuzz/FuzzSupport.h"
#include "motion/kovalin/MultiTaskFile.h"

#include <cmath>

using namespace kovalin;

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    kvfuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    SpeedTaskFileData first;
    if (!ParseSpeedTaskFile(kvfuzz::Bytes(data, size), &first))
        return 0;
    SpeedTaskFileData again;
    KV_FUZZ_CHECK(ParseSpeedTaskFile(SpeedTaskFileBytes(first), &again));
    KV_FUZZ_CHECK(again.mode == first.mode && again.acc == first.acc);
    KV_FUZZ_CHECK(again.segments.size() == first.segments.size());
    for (size_t i = 0; i < first.segments.size(); ++i) {
        const SpeedTaskSegment &a = first.segments[i], &b = again.segments[i];
        KV_FUZZ_CHECK(a.speed == b.speed && a.accDec == b.accDec);
        if (std::isfinite(a.runTime))
            KV_FUZZ_CHECK(std::fabs(a.runTime - b.runTime) <= 1e-6 * std::max(1.0, std::fabs(a.runTime)));
    }
    return 0;
}
