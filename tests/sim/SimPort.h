#pragma once
// The program's end of a simulated drive's pty, opened raw as a serial device, for tests that
// write frames byte by byte.
#include <string>
#include <termios.h>

#include "sim/drive/DriveSim.h"

namespace simtest {

class SimPort
{
public:
    explicit SimPort(const std::string& path, speed_t speed = B115200, tcflag_t cflags = 0);
    ~SimPort();
    SimPort(const SimPort&) = delete;
    SimPort& operator=(const SimPort&) = delete;

    bool IsOpen() const { return m_fd >= 0; }
    bool Write(const sim::Bytes& bytes);
    // Sends `frame` with its CRC appended.
    bool Send(sim::Bytes frame);
    // Reads until `count` bytes came or `timeoutMs` passed.
    sim::Bytes Read(size_t count, int timeoutMs = 3000);
    // Waits up to `firstMs` for a first byte, then reads until the line stays quiet for `quietMs`.
    sim::Bytes ReadQuiet(int quietMs, int firstMs = 3000);
    // True when nothing arrives within `ms`.
    bool StaysQuiet(int ms) { return ReadQuiet(ms, ms).empty(); }

private:
    int m_fd = -1;
};

} // namespace simtest
