#pragma once
// Serial port discovery on Linux: USB adapters (ttyUSB*, ttyACM*), on-board ports (ttyS*) that
// have real hardware behind them, plus paths the caller adds (a configured PortName, a pty).
#include <string>
#include <vector>

namespace platform {

// Device paths, sorted naturally (/dev/ttyUSB2 before /dev/ttyUSB10), duplicates removed.
std::vector<std::string> EnumerateSerialPorts(const std::vector<std::string>& extra = {});

// Extra paths always listed (for example a simulator's pty). The KV_EXTRA_PORTS environment
// variable (colon-separated) is read as well.
void SetExtraSerialPorts(std::vector<std::string> paths);

} // namespace platform
