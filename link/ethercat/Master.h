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

namespace ecat {

// AL states.
constexpr uint16_t EC_STATE_NONE = 0x00;
constexpr uint16_t EC_STATE_INIT = 0x01;
constexpr uint16_t EC_STATE_PRE_OP = 0x02;
constexpr uint16_t EC_STATE_BOOT = 0x03;
constexpr uint16_t EC_STATE_SAFE_OP = 0x04;
constexpr uint16_t EC_STATE_OPERATIONAL = 0x08;
constexpr uint16_t EC_STATE_ERROR = 0x10; // error indicator / acknowledge bit
constexpr int EC_TIMEOUTSTATE = 2000000;  // µs for a state change

// What the configuration learnt of one slave.
struct ec_slavet
{
    uint16_t configadr = 0;
    uint16_t state = 0;        // AL status 0x0130 (error bit included)
    uint16_t ALstatuscode = 0; // 0x0134
    uint32_t eep_man = 0, eep_id = 0, eep_rev = 0;
    uint16_t mbx_wo = 0, mbx_l = 0;  // SM0: master to slave
    uint16_t mbx_ro = 0, mbx_rl = 0; // SM1: slave to master
    uint16_t mbx_proto = 0;
    uint8_t mbx_cnt = 0;     // our last request counter (1..7)
    uint8_t mbx_rcnt = 0;    // the slave's last reply counter
    uint8_t mbx_repeat = 0;  // the repeat-request toggle last asked of SM1 (0x080E bit 1)
    std::string configerror; // why the configuration failed; empty when the slave is usable
};
constexpr uint16_t ECT_MBXPROT_COE = 0x0004;

// Counts the slaves, resets them to INIT, gives station addresses, reads their SII, sets up the
// mailbox SyncManagers and requests PRE-OP. The number of slaves (0 when none); sets
// ec_slavecount. A slave whose configuration fails (its address, an EEPROM word, a SyncManager,
// PRE-OP) keeps its position and its place in the count, with its state, code and configerror;
// its transfers fail at once.
int ec_config_init(bool usetable);
// Reads AL status and code of every slave into the table; the lowest state.
int ec_readstate();
// A copy of the table entry of `position` (1..ec_slavecount); a blank entry otherwise.
ec_slavet ec_getslave(int position);

// CoE SDO upload: `size` in the buffer size, out the bytes received. The working counter (> 0)
// on success; 0 on an abort, a time-out, a reply larger than the buffer or complete access. A
// segmented upload given up half-way is aborted towards the slave (0x05040005 when it does not
// fit, else 0x05040000).
int ec_SDOread(uint16_t slave, uint16_t index, uint8_t subindex, bool CA, int* size, void* buf,
               int timeoutUs);
// CoE SDO download (expedited up to 4 bytes, normal when it fits one mailbox).
int ec_SDOwrite(uint16_t slave, uint16_t index, uint8_t subindex, bool CA, int size, const void* data,
                int timeoutUs);
// The abort code of the last aborted SDO (0 when the last transfer was not aborted).
uint32_t LastSdoAbort();

} // namespace ecat
