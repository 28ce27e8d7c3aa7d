#pragma once
// The process-wide master context behind the ec_* calls (not for callers outside link/ethercat).
#include "link/ethercat/Datagram.h"
#include "link/ethercat/Master.h"
#include "link/ethercat/PcapWriter.h"

#include <mutex>

namespace ecat {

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
    TransportFactory m_factory;
    CPcapWriter m_capture;

private:
    std::recursive_mutex m_lock;
    std::unique_ptr<CTransport> m_transport;
    uint8_t m_nextIndex = 0;
};

} // namespace ecat
