/*
 * Turns raw request frames into comparable records and short text. DecodeRequests runs the drive's
 * whole request log through DecodeRequest, which leaves function at 0 for a frame that is too
 * short or of an unknown kind; Text prints such a record as "?". Nothing here checks the CRC.
 */
#include "sim/drive/RequestLog.h"

#include <cstdio>

namespace sim {

namespace {
// Registers and values travel high byte first. There is no bounds check, so callers test the frame
// size beforehand.
uint16_t Word(const std::vector<uint8_t>& f, size_t at)
{
    return static_cast<uint16_t>(f[at] << 8 | f[at + 1]);
}
} // namespace

DecodedRequest DecodeRequest(const std::vector<uint8_t>& frame)
{
    DecodedRequest r;
    if (frame.size() < 4)
        return r;
    const uint8_t function = frame[1];
    if ((function == 0x03 || function == 0x06) && frame.size() >= 8) {
        r.function = function;
        r.address = Word(frame, 2);
        if (function == 0x03)
            r.count = Word(frame, 4);
        else
            r.values = {Word(frame, 4)};
    } else if (function == 0x10 && frame.size() >= 9) {
        r.function = function;
        r.address = Word(frame, 2);
        r.count = Word(frame, 4);
        // Stops at the end of the frame when it holds fewer words than announced; count keeps the
        // announced number.
        for (size_t i = 0; i < r.count && 7 + 2 * i + 1 < frame.size(); ++i)
            r.values.push_back(Word(frame, 7 + 2 * i));
    } else if (function == 0x7B && frame.size() >= 5) {
        r.function = function;
        // The block number comes low byte first, unlike the registers: 0x0C 0x00 is block 12.
        r.address = static_cast<uint16_t>(frame[3] | frame[4] << 8);
    }
    return r;
}

std::vector<DecodedRequest> DecodeRequests(const DriveSim& drive)
{
    std::vector<DecodedRequest> out;
    for (const DriveSim::Request& r : drive.Requests())
        out.push_back(DecodeRequest(r.frame));
    return out;
}

std::string DecodedRequest::Text() const
{
    char buf[64];
    switch (function) {
    case 0x03:
        std::snprintf(buf, sizeof buf, count == 1 ? "R 0x%04X" : "R 0x%04X*%u", address, unsigned(count));
        return buf;
    case 0x06:
    case 0x10: {
        std::snprintf(buf, sizeof buf, "W 0x%04X=", address);
        std::string text = buf;
        for (size_t i = 0; i < values.size(); ++i) {
            // A lone value prints in decimal, so function 0x10 with one register reads the same as
            // a 0x06 write.
            std::snprintf(buf, sizeof buf, values.size() == 1 ? "%u" : "0x%04X", unsigned(values[i]));
            text += (i ? "," : "") + std::string(buf);
        }
        return text;
    }
    case 0x7B:
        std::snprintf(buf, sizeof buf, "B %u", unsigned(address));
        return buf;
    default:
        return "?";
    }
}

} // namespace sim
