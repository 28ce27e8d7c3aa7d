#pragma once
// EtherCAT frames on Ethernet II: the codec shared by the master and the simulated segment.
// Ethernet header, EtherCAT header (11-bit length, type 1), then datagrams of command, index,
// ADP/ADO address, 11-bit length with the more-follows bit, IRQ, data and working counter.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace ecat {

constexpr uint16_t kEtherType = 0x88A4;
constexpr size_t kEthHeaderSize = 14;
constexpr size_t kEcatHeaderSize = 2;
constexpr size_t kDatagramHeaderSize = 10;
constexpr size_t kWkcSize = 2;
constexpr size_t kMinFrameSize = 60; // without the FCS, which the adapter adds
constexpr size_t kMaxFrameSize = 1514;
constexpr size_t kMaxDatagramData =
    kMaxFrameSize - kEthHeaderSize - kEcatHeaderSize - kDatagramHeaderSize - kWkcSize;

enum Command : uint8_t
{
    EC_CMD_NOP = 0,
    EC_CMD_APRD = 1,
    EC_CMD_APWR = 2,
    EC_CMD_APRW = 3,
    EC_CMD_FPRD = 4,
    EC_CMD_FPWR = 5,
    EC_CMD_FPRW = 6,
    EC_CMD_BRD = 7,
    EC_CMD_BWR = 8,
    EC_CMD_BRW = 9,
};

struct Datagram
{
    uint8_t cmd = EC_CMD_NOP;
    uint8_t index = 0;
    uint16_t adp = 0;
    uint16_t ado = 0;
    uint16_t irq = 0;
    bool circulating = false;
    std::vector<uint8_t> data;
    uint16_t wkc = 0;
};

struct Frame
{
    uint8_t dst[6] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    uint8_t src[6] = {};
    std::vector<Datagram> datagrams;
};

// Bytes of the frame, padded to the Ethernet minimum. Empty when the datagrams do not fit one frame.
std::vector<uint8_t> EncodeFrame(const Frame& frame);

// Parses a received frame. False with a reason for anything that is not a well-formed EtherCAT
// frame of type 1 (wrong EtherType, truncated header or datagram, lengths past the end).
bool DecodeFrame(const uint8_t* bytes, size_t size, Frame& out, std::string* reason = nullptr);

} // namespace ecat
