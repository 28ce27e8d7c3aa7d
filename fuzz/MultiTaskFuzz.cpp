// ".multitask" files: any bytes parse or are refused; what parses writes out and reads back to the
// same settings and segments.
#include "fuzz/FuzzSupport.h"
#include "motion/kovalin/MultiTaskFile.h"

using namespace kovalin;

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    kvfuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    MultiTaskFileData first;
    if (!ParseMultiTaskFile(kvfuzz::Bytes(data, size), &first))
        return 0;
    MultiTaskFileData again;
    KV_FUZZ_CHECK(ParseMultiTaskFile(MultiTaskFileBytes(first), &again));
    KV_FUZZ_CHECK(again.mode == first.mode && again.commandType == first.commandType);
    KV_FUZZ_CHECK(again.segments.size() == first.segments.size());
    for (size_t i = 0; i < first.segments.size(); ++i) {
        const MotionTaskSegment &a = first.segments[i], &b = again.segments[i];
        KV_FUZZ_CHECK(a.distance == b.distance && a.speed == b.speed && a.accDec == b.accDec &&
                      a.wait == b.wait);
        KV_FUZZ_CHECK(b.number == static_cast<std::int64_t>(i) + 1);
    }
    return 0;
}
