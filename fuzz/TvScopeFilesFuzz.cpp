// The scope's small settings files on any bytes: the saved bit masks (channelBit.dat) and the
// monitored words (ChBit*.txt). Every entry taken is within its bounds, and the masks write out
// and read back the same.
#include "fuzz/FuzzSupport.h"
#include "scope/tessvane/ScopeFiles.h"

using namespace tessvane;

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    kvfuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = kvfuzz::Bytes(data, size);
    const std::vector<BitSetCh> masks = ParseChannelBitMasks(bytes);
    for (const BitSetCh& m : masks)
        KV_FUZZ_CHECK(m.mask >= 0 && m.mask <= 0xFFFF);
    const std::vector<BitSetCh> back = ParseChannelBitMasks(ComposeChannelBitMasks(masks));
    KV_FUZZ_CHECK(back.size() == masks.size());
    for (size_t i = 0; i < masks.size(); ++i)
        KV_FUZZ_CHECK(back[i].id == masks[i].id && back[i].mask == masks[i].mask);

    for (const CHBit& w : ParseMonitoredWords(bytes)) {
        KV_FUZZ_CHECK(w.id >= 3 && w.id <= 127);
        KV_FUZZ_CHECK(w.bitNames.size() == 16);
    }
    return 0;
}
