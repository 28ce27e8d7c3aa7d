#pragma once
// The scope's sample decoding: the capture parameters and the six sample stores, the channel-width
// layouts with their decoder codes (0-4 and 10 for trigger captures, 5-9 and 11 for continuous
// recordings), the decoders of an uploaded capture (ring-rotated) and of a stream payload (in
// payload order). The unpacking itself is the one Kovalin's scope uses.
#include "scope/kovalin/SampleParamBlock.h"
#include "scope/kovalin/SampleUnpack.h"

#include <vector>

namespace tessvane {

using kovalin::CChannelInfo;

// Four CChannelInfo slots CH1..CH4, the decoder code (nType) and the window that receives the
// worker's messages.
using ScopeCaptureParams = kovalin::SampleParamBlock;

// ChannelValues 1..4 (CH1..CH4 values) and BitWords 3 and 4 (the raw words of bit channels in the
// CH3 and CH4 slots).
struct ScopeSampleStores : kovalin::ScopeSamples
{
    std::vector<double>& ChannelValues(int k) { return ch[k - 1]; }
    const std::vector<double>& ChannelValues(int k) const { return ch[k - 1]; }
    std::vector<unsigned int>& BitWords(int k) { return k == 3 ? di : dout; }
    const std::vector<unsigned int>& BitWords(int k) const { return k == 3 ? di : dout; }
};

constexpr int kScopeLayoutCount = 6;
constexpr int kFourWideLayoutIndex = 5;
// Addresses below this are bit-word channels (DI, DO, monitored words); 0 is an empty slot.
constexpr int kBitWordAddressLimit = 128;

// Layout 0..4 gives code 0..4, layout 5 code 10; -1 for another layout.
int TriggerDecoderCode(int layout);
// Layout 0..4 gives code 5..9, layout 5 code 11; -1 for another layout.
int ContinuousDecoderCode(int layout);
// Whether the layout carries slot 0..3 (CH2 only in layouts 0 and 5, CH3 not in 3 and 4, CH4 only
// in 0, 1 and 5).
bool LayoutCarriesSlot(int layout, int slot);
// The byte layout of a decoder code, null for a code that decodes nothing.
const kovalin::SampleLayout* DecoderLayout(int code);
// Samples per channel in one stream frame of a continuous code (16, 16, 16, 64, 32, 8); 0 otherwise.
int StreamSamplesPerFrame(int code);

// Appends the capture of `bytes` to `out` by the decoder code of `params`, rotated so that the
// oldest sample comes first (ringEnd 0x3116, ringOffset 0x3113; positions outside the capture leave
// it as uploaded). Any other code decodes nothing.
void DecodeScopeSamples(const ScopeCaptureParams& params, const std::vector<BYTE>& bytes, int ringEnd,
                        int ringOffset, ScopeSampleStores& out);
// Appends one 128-byte stream payload by the continuous decoder code of `params`, in payload order.
void DecodeStreamPayload(const ScopeCaptureParams& params, const BYTE* payload, ScopeSampleStores& out);

} // namespace tessvane
