#pragma once
// Requests as the drive understood them: function, register (or scope block) and values, so that
// tests read the wire like a list of operations.
#include "sim/drive/DriveSim.h"

#include <cstdint>
#include <string>
#include <vector>

namespace sim {

struct DecodedRequest
{
    uint8_t function = 0;         // 0x03 read, 0x06 write, 0x10 write several, 0x7B scope block
    uint16_t address = 0;         // register, or block number for 0x7B
    uint16_t count = 1;           // registers read or written
    std::vector<uint16_t> values; // written words in wire order
    bool operator==(const DecodedRequest&) const = default;

    // The first written word (0 for a read).
    uint16_t Value() const { return values.empty() ? 0 : values.front(); }
    bool IsWrite() const { return function == 0x06 || function == 0x10; }
    // "W 0x3114=1", "R 0x3115", "W 0x310F=0x0000,0x1234", "B 12"
    std::string Text() const;
};

// One frame as it came in (address and CRC included); a frame that is none of the four decodes
// with function 0.
DecodedRequest DecodeRequest(const std::vector<uint8_t>& frame);
// The simulator's request log, decoded.
std::vector<DecodedRequest> DecodeRequests(const DriveSim& drive);

} // namespace sim
