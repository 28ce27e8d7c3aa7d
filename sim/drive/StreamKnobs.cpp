#include "sim/drive/StreamKnobs.h"

namespace sim {

uint32_t StreamKnobs::TakeSkip()
{
    // Unsigned wrap: -1 steps the index back to the frame just sent, whose bytes follow from it.
    const uint32_t n = skip >= -1 ? static_cast<uint32_t>(skip) : 0;
    skip = 0;
    return n;
}

void StreamKnobs::Shape(std::vector<uint8_t>& frame)
{
    if (corrupt <= 0 || frame.size() < 137)
        return;
    --corrupt;
    frame[7 + 40] ^= 0x5A; // a payload byte of CH2: the sum no longer matches
}

} // namespace sim
