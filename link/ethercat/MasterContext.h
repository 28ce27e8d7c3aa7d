#pragma once
// The process-wide master context behind the ec_* calls (not for callers outside link/ethercat).
#include "link/ethercat/Datagram.h"
#include "link/ethercat/Master.h"
#include "link/ethercat/PcapWriter.h"

#include <algorithm>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

namespace ecat {

inline int64_t NowUs()
{
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// A wait between polls that starts short and grows to about 1 ms, never past the deadline.
struct Backoff
{
    int us = 10;
    void Wait(int64_t deadline)
    {
        const int64_t left = deadline - NowUs();
        if (left <= 0)
            return;
        std::this_thread::sleep_for(std::chrono::microseconds(std::min<int64_t>(us, left)));
        us = std::min(us * 2, 1000);
    }
};

// One write datagram under the context's lock, sent again up to `repeats` times while its frame
// is lost: the working counter, or EC_NOFRAME.
int WriteDatagram(uint8_t cmd, uint16_t adp, uint16_t ado, uint16_t length, const void* data, int timeoutUs,
                  int repeats);

class CMasterContext
{
public:
    static CMasterContext& Instance();

    std::recursive_mutex& Lock() { return m_lock; }
    bool IsOpen() const { return m_transport != nullptr; }
    int Open(const std::string& ifname);
    void Close();

    // Sends one datagram and waits for its own reply (same index and command); frames with another
    // index are skipped. The working counter, or EC_NOFRAME.
    int Txrx(Datagram& d, int timeoutUs);
    int TxrxRepeat(Datagram& d, int timeoutUs, int repeats);

    std::string m_lastInitError;
    std::vector<ec_slavet> m_slaves; // [0] unused, positions 1..ec_slavecount
    uint32_t m_lastSdoAbort = 0;
    TransportFactory m_factory;
    CPcapWriter m_capture;

private:
    std::recursive_mutex m_lock;
    std::unique_ptr<CTransport> m_transport;
    uint8_t m_nextIndex = 0;
};

} // namespace ecat
