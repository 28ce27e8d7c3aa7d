#pragma once
// Where the master's frames go: a raw packet socket bound to an interface, or one end of a
// socketpair whose other end is a simulated segment. Both carry whole Ethernet frames.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ecat {

class CTransport
{
public:
    virtual ~CTransport() = default;
    virtual bool Send(const std::vector<uint8_t>& frame) = 0;
    // Waits at most `timeoutUs` for one incoming frame: its size, 0 on time-out, -1 on an error.
    virtual int Receive(uint8_t* buf, size_t capacity, int timeoutUs) = 0;
    // The source address our frames carry.
    virtual void SourceMac(uint8_t mac[6]) const = 0;
};

// A socket carrying one frame per message. `filterOutgoing`: a packet socket that also sees what
// it sent itself (only where the kernel cannot leave those out).
class CSocketTransport : public CTransport
{
public:
    CSocketTransport(int fd, const uint8_t mac[6], bool filterOutgoing);
    ~CSocketTransport() override;
    CSocketTransport(const CSocketTransport&) = delete;
    CSocketTransport& operator=(const CSocketTransport&) = delete;

    bool Send(const std::vector<uint8_t>& frame) override;
    int Receive(uint8_t* buf, size_t capacity, int timeoutUs) override;
    void SourceMac(uint8_t mac[6]) const override;
    int Fd() const { return m_fd; }

private:
    int m_fd;
    uint8_t m_mac[6];
    bool m_filterOutgoing;
};

// A raw AF_PACKET socket for EtherType 0x88A4 bound to `ifname`. Null with a reason on failure
// ("... Operation not permitted (needs CAP_NET_RAW)" without the capability).
std::unique_ptr<CSocketTransport> OpenRawSocket(const std::string& ifname, std::string* reason);
// Takes over a connected SOCK_SEQPACKET/SOCK_DGRAM socket (the in-process binding).
std::unique_ptr<CSocketTransport> AdoptSocket(int fd);
// Connects to a segment that serves frames on a Unix seqpacket socket at `path` (a simulated
// line in another process). Null with a reason on failure.
std::unique_ptr<CSocketTransport> ConnectSocket(const std::string& path, std::string* reason);

} // namespace ecat
