// Tessvane's capture decoders on what a drive uploads and reports: any layout, any bytes, and the
// ring end E, ring offset T and valid count K the drive chooses.
// Input: the layout (byte 0, modulo 6), a byte choosing the channels, E, T and K (16 bits each,
// little-endian), then the capture bytes.
#include "fuzz/FuzzSupport.h"
#include "scope/kovalin/TriggerSampler.h"
#include "scope/tessvane/SampleDecoding.h"

using namespace tessvane;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 8)
        return 0;
    const int layout = data[0] % kScopeLayoutCount;
    const uint8_t choice = data[1];
    const int end = data[2] | data[3] << 8, offset = data[4] | data[5] << 8, valid = data[6] | data[7] << 8;
    const std::vector<BYTE> bytes(data + 8, data + size);

    ScopeCaptureParams params;
    params.nType = TriggerDecoderCode(layout);
    const int addresses[4] = {choice & 1 ? 0 : 130, 131, choice & 2 ? 1 : 133, choice & 4 ? 2 : 134};
    for (int k = 0; k < 4; ++k) {
        params.channels[k].nAddress = addresses[k];
        params.channels[k].nSign = (choice >> (4 + k)) & 1;
        params.channels[k].dScale = 0.01;
    }
    ScopeSampleStores out;
    DecodeScopeSamples(params, bytes, end, offset, out);
    const kovalin::SampleLayout* l = DecoderLayout(params.nType);
    KV_FUZZ_CHECK(l != nullptr);
    const size_t n = bytes.size() / size_t(l->BytesPerSample());
    for (int k = 1; k <= 4; ++k)
        KV_FUZZ_CHECK(out.ChannelValues(k).empty() || out.ChannelValues(k).size() == n);
    KV_FUZZ_CHECK(out.BitWords(3).empty() || out.BitWords(3).size() == n);
    KV_FUZZ_CHECK(out.BitWords(4).empty() || out.BitWords(4).size() == n);
    if (layout >= 3 && layout <= 4)
        KV_FUZZ_CHECK(out.ChannelValues(1).size() == n); // CH1 whatever its address
    const int first = kovalin::FirstValidIndex(UINT(offset), UINT(valid));
    KV_FUZZ_CHECK(first >= 0 && first <= offset);
    return 0;
}
