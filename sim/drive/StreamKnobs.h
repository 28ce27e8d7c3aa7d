#pragma once
// The stream faults of the simulated drive: sequence numbers skipped (frames the line lost), a
// frame with one byte altered after its sum was taken, a paused stream, a dropped link (nothing
// answered, nothing streamed) and frames back to back at the line rate. The frames that do go out
// are always whole and never cut into a reply.
#include <chrono>
#include <cstdint>
#include <vector>

namespace sim {

struct StreamKnobs
{
    int skip = 0;        // sequence numbers the next frame jumps over; -1 repeats the last frame
    int corrupt = 0;     // frames still to alter
    bool paused = false; // no frames, the sequence waits
    bool dropped = false;
    bool backToBack = false;
    // When the last stream frame leaves the line: back to back, a frame that follows it directly
    // needs no silence before it.
    std::chrono::steady_clock::time_point lastFrameDone{};

    // Before a frame is built: how far its index moves on past the skipped ones.
    uint32_t TakeSkip();
    // After the sum: alters one payload byte of a frame while `corrupt` counts.
    void Shape(std::vector<uint8_t>& frame);
};

} // namespace sim
