/*
 * Turns the drive's sample bytes into per-channel values. UnpackSlots walks the slots' blocks in
 * layout order, builds each block's words, has RotateRingSamples put them in time order if ring
 * positions are given, and appends them to the output. Earlier samples in the output stay, so
 * successive payloads can be collected in one record.
 */
#include "scope/kovalin/SampleUnpack.h"

namespace kovalin {

int SampleLayout::BytesPerSample() const
{
    // Slots that will not be read count too, since their words still take up room in the data.
    // Four 4-byte slots give 16.
    int n = 0;
    for (int i = 0; i < slotCount; ++i)
        n += part[i].bytes;
    return n;
}

const SampleLayout kFourWideLayout{
    4, {{0, 4, SlotGate::Own}, {1, 4, SlotGate::Own}, {2, 4, SlotGate::Own}, {3, 4, SlotGate::Own}}};

void RotateRingSamples(std::vector<UINT>& values, UINT ringPosition, UINT pretrigger)
{
    const size_t n = values.size();
    if (ringPosition == pretrigger || ringPosition >= n || pretrigger >= n)
        return;
    // s is the index of the oldest sample. With n = 8, ring 5 and pre-trigger 2 it is 3, so
    // element 5 lands at index 2; with ring 1 and pre-trigger 3 it wraps to 6, and element 1 lands
    // at index 3.
    const size_t s = ringPosition > pretrigger ? ringPosition - pretrigger : n - pretrigger + ringPosition;
    std::vector<UINT> rotated;
    rotated.reserve(n);
    rotated.insert(rotated.end(), values.begin() + static_cast<std::ptrdiff_t>(s), values.end());
    rotated.insert(rotated.end(), values.begin(), values.begin() + static_cast<std::ptrdiff_t>(s));
    values.swap(rotated);
}

void UnpackSlots(const CChannelInfo* channels, const SampleLayout& layout, const BYTE* bytes,
                 std::size_t size, const RingPositions* ring, ScopeSamples& out)
{
    const int perSample = layout.BytesPerSample();
    if (perSample <= 0)
        return;
    const std::size_t n = size / std::size_t(perSample);
    std::vector<UINT> words(n);
    const BYTE* block = bytes;
    for (int i = 0; i < layout.slotCount; ++i) {
        const SlotLayout& s = layout.part[i];
        const CChannelInfo& info = channels[s.slot];
        const BYTE* p = block;
        // The block pointer moves on before the gate is tested, so a skipped slot does not shift
        // the ones after it.
        block += n * std::size_t(s.bytes);
        const bool read = s.gate == SlotGate::Always || (s.gate == SlotGate::Own && info.nAddress != 0) ||
                          (s.gate == SlotGate::Ch1 && channels[0].nAddress != 0);
        if (!read)
            continue;
        for (std::size_t k = 0; k < n; ++k, p += s.bytes) {
            UINT w = UINT(p[0]) | UINT(p[1]) << 8;
            if (s.bytes == 4)
                w |= UINT(p[2]) << 16 | UINT(p[3]) << 24;
            words[k] = w;
        }
        if (ring)
            RotateRingSamples(words, ring->ring, ring->pretrigger);
        // An empty slot has address 0, so if its gate lets it be read, its words also go to the
        // raw lists.
        if (s.slot >= 2 && info.nAddress < 0x80) {
            auto& target = s.slot == 2 ? out.di : out.dout;
            target.insert(target.end(), words.begin(), words.end());
            continue;
        }
        auto& target = out.ch[s.slot];
        target.reserve(target.size() + n);
        for (UINT w : words) {
            // Widens the sign bit to 32 bits before scaling: 0xFFFE becomes 0xFFFFFFFE, which is
            // -2. Without it the word would count as 65534.
            if (s.bytes == 2 && info.nSign)
                w = UINT(std::int32_t(std::int16_t(w & 0xFFFF)));
            target.push_back(info.RawToValue(w));
        }
    }
}

} // namespace kovalin
