#pragma once
// The drive's sample bytes into channel values, for trigger records and stream payloads alike: the
// slots' word blocks one after the other (channel-major), little-endian 16- or 32-bit words,
// optionally turned from the circular capture memory into chronological order; CH3 and CH4 slots
// of a DI/DO or monitored word (address below 0x80) keep their raw words.
#include "scope/kovalin/SampleParamBlock.h"

#include <cstddef>
#include <vector>

namespace kovalin {

// Circular capture memory to chronological order: the element at W moves to index A. W or A
// outside 0..N-1 leave the order as uploaded.
void RotateRingSamples(std::vector<UINT>& values, UINT ringPosition, UINT pretrigger);

// When a slot of a layout is read: when its own channel is assigned, when CH1 is, or always.
enum class SlotGate
{
    Own,
    Ch1,
    Always
};

struct SlotLayout
{
    int slot = 0;  // 0..3 for CH1..CH4
    int bytes = 4; // 2 or 4 per word
    SlotGate gate = SlotGate::Own;
};

struct SampleLayout
{
    int slotCount = 0;
    SlotLayout part[4];
    int BytesPerSample() const;
};

// CH1..CH4 as 32-bit words, each read when assigned.
extern const SampleLayout kFourWideLayout;

// The ring positions of a trigger record: W (0x3116) and A (0x3113).
struct RingPositions
{
    UINT ring = 0;
    UINT pretrigger = 0;
};

// Appends the samples of every slot the layout reads to `out`: n = size / BytesPerSample() words
// per slot (trailing bytes ignored), rotated by `ring` when given; CH3/CH4 below 0x80 to di/dout
// (16-bit words zero-extended), the rest as CChannelInfo::RawToValue of the word (a 16-bit word
// read signed at 16 bits when the channel is signed). `channels` holds CH1..CH4.
void UnpackSlots(const CChannelInfo* channels, const SampleLayout& layout, const BYTE* bytes,
                 std::size_t size, const RingPositions* ring, ScopeSamples& out);

} // namespace kovalin
