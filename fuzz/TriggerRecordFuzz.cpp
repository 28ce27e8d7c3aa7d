// The trigger record as the drive uploads it, with the ring position W, the pre-trigger index A
// and the valid count B the drive reports: unpacking and rotation for any bytes and positions.
// Input: W, A, B (16 bits each, little-endian), one byte choosing the CH3/CH4 words and signs,
// then the record.
#include "fuzz/FuzzSupport.h"
#include "scope/kovalin/TriggerSampler.h"

#include <cstring>

using namespace kovalin;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 7)
        return 0;
    const UINT w = data[0] | data[1] << 8, a = data[2] | data[3] << 8, b = data[4] | data[5] << 8;
    const uint8_t choice = data[6];
    const std::vector<BYTE> record(data + 7, data + size);
    const size_t n = record.size() / 16;

    SampleParamBlock block;
    block.channels[0].nAddress = 130; // unsigned, scale 1: the values are the raw words
    block.channels[1].nAddress = 131;
    block.channels[1].nSign = 1;
    block.channels[1].dScale = 0.1;
    block.channels[2].nAddress = choice & 1 ? 1 : 133;
    block.channels[3].nAddress = choice & 2 ? 2 : (choice & 4 ? 0 : 134);
    ScopeSamples out;
    UnpackTriggerSamples(block, record, w, a, out);
    KV_FUZZ_CHECK(out.ch[0].size() == n && out.ch[1].size() == n);
    KV_FUZZ_CHECK((choice & 1 ? out.di.size() : out.ch[2].size()) == n);
    if (choice & 2)
        KV_FUZZ_CHECK(out.dout.size() == n);
    else if (choice & 4)
        KV_FUZZ_CHECK(out.ch[3].empty() && out.dout.empty());
    if (n > 0 && w < n && a < n) {
        // The sample at W is shown at A.
        UINT raw = 0;
        std::memcpy(&raw, record.data() + 4 * w, 4);
        KV_FUZZ_CHECK(out.ch[0][a] == double(raw));
    } else if (n > 0) {
        UINT raw = 0;
        std::memcpy(&raw, record.data(), 4);
        KV_FUZZ_CHECK(out.ch[0][0] == double(raw)); // left as uploaded
    }
    const int first = FirstValidIndex(a, b);
    KV_FUZZ_CHECK(first >= 0 && first <= static_cast<int>(a));
    return 0;
}
