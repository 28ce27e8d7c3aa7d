#include "scope/tessvane/SampleDecoding.h"

#include "scope/kovalin/StreamDecoder.h"

namespace tessvane {

namespace {
using kovalin::SampleLayout;
using kovalin::SlotGate;

// Trigger captures: layouts 0..4 by their code, then layout 5 (code 10).
const SampleLayout kTriggerLayouts[kScopeLayoutCount] = {
    // DecodeSamples16x4
    {4, {{0, 2, SlotGate::Own}, {1, 2, SlotGate::Own}, {2, 2, SlotGate::Own}, {3, 2, SlotGate::Own}}},
    // DecodeSamples32_16_16
    {3, {{0, 4, SlotGate::Own}, {2, 2, SlotGate::Own}, {3, 2, SlotGate::Own}}},
    // DecodeSamples32x2: the CH3 slot is read only with CH1 assigned.
    {2, {{0, 4, SlotGate::Own}, {2, 4, SlotGate::Ch1}}},
    // DecodeSamples16 and DecodeSamples32: CH1 whatever its address.
    {1, {{0, 2, SlotGate::Always}}},
    {1, {{0, 4, SlotGate::Always}}},
    // DecodeSamples32x4
    kovalin::kFourWideLayout,
};
// Stream payloads (DecodeStream16x4 ... DecodeStream32x4): the same byte layouts, but the CH3 slot
// of layout 2 goes by its own channel.
const SampleLayout kStreamLayouts[kScopeLayoutCount] = {
    kTriggerLayouts[0], kTriggerLayouts[1], {2, {{0, 4, SlotGate::Own}, {2, 4, SlotGate::Own}}},
    kTriggerLayouts[3], kTriggerLayouts[4], kovalin::kFourWideLayout,
};
} // namespace

int TriggerDecoderCode(int layout)
{
    if (layout >= 0 && layout < kFourWideLayoutIndex)
        return layout;
    return layout == kFourWideLayoutIndex ? 10 : -1;
}

int ContinuousDecoderCode(int layout)
{
    if (layout >= 0 && layout < kFourWideLayoutIndex)
        return layout + 5;
    return layout == kFourWideLayoutIndex ? 11 : -1;
}

bool LayoutCarriesSlot(int layout, int slot)
{
    switch (slot) {
    case 0:
        return layout >= 0 && layout < kScopeLayoutCount;
    case 1:
        return layout == 0 || layout == 5;
    case 2:
        return layout == 0 || layout == 1 || layout == 2 || layout == 5;
    case 3:
        return layout == 0 || layout == 1 || layout == 5;
    default:
        return false;
    }
}

const SampleLayout* DecoderLayout(int code)
{
    if (code >= 0 && code <= 4)
        return &kTriggerLayouts[code];
    if (code >= 5 && code <= 9)
        return &kStreamLayouts[code - 5];
    if (code == 10)
        return &kTriggerLayouts[kFourWideLayoutIndex];
    if (code == 11)
        return &kStreamLayouts[kFourWideLayoutIndex];
    return nullptr;
}

int StreamSamplesPerFrame(int code)
{
    const bool continuous = (code >= 5 && code <= 9) || code == 11;
    return continuous ? kovalin::kStreamPayloadLength / DecoderLayout(code)->BytesPerSample() : 0;
}

void DecodeScopeSamples(const ScopeCaptureParams& params, const std::vector<BYTE>& bytes, int ringEnd,
                        int ringOffset, ScopeSampleStores& out)
{
    const bool trigger = (params.nType >= 0 && params.nType <= 4) || params.nType == 10;
    if (!trigger)
        return;
    // A negative position (a word read as signed) is outside the capture too.
    const kovalin::RingPositions ring{UINT(ringEnd), UINT(ringOffset)};
    kovalin::UnpackSlots(params.channels, *DecoderLayout(params.nType), bytes.data(), bytes.size(), &ring,
                         out);
}

void DecodeStreamPayload(const ScopeCaptureParams& params, const BYTE* payload, ScopeSampleStores& out)
{
    if (StreamSamplesPerFrame(params.nType) == 0)
        return;
    kovalin::UnpackSlots(params.channels, *DecoderLayout(params.nType), payload,
                         kovalin::kStreamPayloadLength, nullptr, out);
}

} // namespace tessvane
