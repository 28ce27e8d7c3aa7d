#pragma once
// The port the boot protocol and the YModem sender talk through.
#include "platform/WinTypes.h"

#include <chrono>
#include <string>
#include <thread>

namespace fenwright {

class IPort
{
public:
    virtual ~IPort() = default;
    // Bytes written (all or 0).
    virtual int Write(const BYTE* data, int count) = 0;
    // Bytes read: what is queued, at most `maxCount`; never blocks.
    virtual int Read(BYTE* buffer, int maxCount) = 0;
    virtual BOOL Close() = 0;
    virtual BOOL IsOpen() = 0;
    // `device` is the device path; parity code 1 odd, 2 even, 3 mark, 4 space, else none;
    // stop-bits code 0 one, 1 one and a half, else two.
    virtual BOOL Open(const std::string& device, int baud, int dataBits, int parity, int stopBits)
    {
        (void)device, (void)baud, (void)dataBits, (void)parity, (void)stopBits;
        return TRUE;
    }
    // Bytes waiting to be read, -1 when the queue cannot be read.
    virtual int Queued() { return -1; }
    // Returns once bytes are waiting or the time is up. A port that cannot tell sleeps a fixed step.
    virtual void WaitReadable(int timeoutMs)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(timeoutMs < 50 ? timeoutMs : 50));
    }
};

} // namespace fenwright
