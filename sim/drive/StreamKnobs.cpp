#include "sim/drive/StreamKnobs.h"

namespace sim {

uint32_t StreamKnobs::TakeSkip()
{
    const uint32_t n = skip > 0 ? static_cast<uint32_t>(skip) : 0;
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
