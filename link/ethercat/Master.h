#pragma once
// Our small EtherCAT master: one context per process, opened on one adapter by ec_init and
// closed by ec_close. Every call is atomic under the context's own lock, so several users of
// the context (two drive links, a scan dialog) never interleave their frames.
#include "link/ethercat/Adapters.h"
#include "link/ethercat/Transport.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace ecat {

constexpr int EC_NOFRAME = -1;             // no reply frame within the time-out
constexpr int EC_TIMEOUTRET = 2000;        // µs: a frame not back by then is lost
constexpr int EC_TIMEOUTSAFE = 20000;      // µs: configuration datagrams
constexpr int EC_CONFIG_REPEATS = 3;       // a configuration datagram is sent at most this often
constexpr uint16_t EC_NODEOFFSET = 0x1000; // station address = offset + position

// Slaves found by the last configuration (0 when closed).
inline std::atomic<int> ec_slavecount{0};

// Opens the context on the interface (closing what was open): > 0 on success, 0 when the socket
// cannot be opened; LastInitError then says why.
int ec_init(const char* ifname);
// Closes the context; harmless when nothing is open.
void ec_close();
std::string LastInitError();

// Where ec_init gets its transport. Unset (or when the factory returns null without a reason):
// a raw socket on the named interface. Tests point this at a simulated segment.
using TransportFactory =
    std::function<std::unique_ptr<CTransport>(const std::string& ifname, std::string* reason)>;
void SetTransportFactory(TransportFactory factory);

// Capture switch: every frame the master sends and receives goes into this pcap file; empty: off.
bool SetCaptureFile(const std::string& path);

// One datagram each; the result is the working counter, EC_NOFRAME when nothing came back.
// Reads copy the returned data into `data`. ADP of the position-addressed commands: 1 - position.
int ec_BRD(uint16_t adp, uint16_t ado, uint16_t length, void* data, int timeoutUs);
int ec_BWR(uint16_t adp, uint16_t ado, uint16_t length, const void* data, int timeoutUs);
int ec_APRD(uint16_t adp, uint16_t ado, uint16_t length, void* data, int timeoutUs);
int ec_APWR(uint16_t adp, uint16_t ado, uint16_t length, const void* data, int timeoutUs);
int ec_FPRD(uint16_t station, uint16_t ado, uint16_t length, void* data, int timeoutUs);
int ec_FPWR(uint16_t station, uint16_t ado, uint16_t length, const void* data, int timeoutUs);

inline uint16_t AutoIncAddress(int position)
{
    return uint16_t(1 - position);
}
inline uint16_t StationAddress(int position)
{
    return uint16_t(EC_NODEOFFSET + position);
}

// Discovery, each datagram repeated up to EC_CONFIG_REPEATS times when its frame is lost.
int ec_countslaves();                // BRD of 0x0000: the working counter, 0 when nothing answers
bool ec_assign_addresses(int count); // APWR 0x0010 = 0x1000 + position for positions 1..count
int ReadRegisterByPosition(int position, uint16_t ado, uint16_t length, void* data);
int WriteRegisterByPosition(int position, uint16_t ado, uint16_t length, const void* data);
int ReadRegister(uint16_t station, uint16_t ado, uint16_t length, void* data);
int WriteRegister(uint16_t station, uint16_t ado, uint16_t length, const void* data);

} // namespace ecat
