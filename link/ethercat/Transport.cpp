/*
 * Carries whole Ethernet frames over one file descriptor, one frame per message. Three factories
 * produce the socket object: one binds a packet socket to an interface, one adopts a connected
 * descriptor, and one connects to a Unix socket path and then goes through the adopting one. The
 * object owns its descriptor from construction on and closes it when destroyed. Whether sent
 * frames must be filtered out is settled at creation and steers how each receive judges a message.
 */
#include "link/ethercat/Transport.h"

#include "link/ethercat/Datagram.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <linux/if_packet.h>
#include <net/ethernet.h>
#include <net/if.h>
#include <net/if_arp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#ifndef PACKET_IGNORE_OUTGOING
// Lets the code build against headers that lack the option; whether the running kernel knows it is
// found out by the setsockopt result in OpenRawSocket.
#define PACKET_IGNORE_OUTGOING 23
#endif

namespace ecat {

namespace {
// The 0x02 in the first byte marks a locally administered unicast address, so it cannot equal a
// vendor-assigned one.
constexpr uint8_t kDefaultMac[6] = {0x02, 0x00, 0x00, 0x00, 0x00, 0x01};

// The monotonic clock keeps receive deadlines unaffected when the system time is set.
int64_t NowUs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return int64_t(ts.tv_sec) * 1000000 + ts.tv_nsec / 1000;
}

std::string ErrnoText(const std::string& what, int err)
{
    std::string text = what + ": " + std::strerror(err);
    if (err == EPERM || err == EACCES)
        text += " (needs CAP_NET_RAW)";
    return text;
}
} // namespace

CSocketTransport::CSocketTransport(int fd, const uint8_t mac[6], bool filterOutgoing)
    : m_fd(fd), m_filterOutgoing(filterOutgoing)
{
    std::memcpy(m_mac, mac, 6);
}

CSocketTransport::~CSocketTransport()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

// A frame counts as sent only if the full size was accepted. MSG_NOSIGNAL makes a vanished peer
// show up as false instead of a SIGPIPE that would end the process.
bool CSocketTransport::Send(const std::vector<uint8_t>& frame)
{
    for (;;) {
        const ssize_t n = ::send(m_fd, frame.data(), frame.size(), MSG_NOSIGNAL);
        if (n == ssize_t(frame.size()))
            return true;
        if (n < 0 && errno == EINTR)
            continue;
        return false;
    }
}

int CSocketTransport::Receive(uint8_t* buf, size_t capacity, int timeoutUs)
{
    // Fixed once before the loop, so interrupted waits and skipped outgoing frames use up the same
    // time budget instead of restarting it. A zero or negative timeout still polls once.
    const int64_t deadline = NowUs() + (timeoutUs > 0 ? timeoutUs : 0);
    for (;;) {
        int64_t left = deadline - NowUs();
        if (left < 0)
            left = 0;
        pollfd p{m_fd, POLLIN, 0};
        // Splits microseconds into seconds and nanoseconds: 2500000 gives 2 s and 500000000 ns.
        timespec ts{time_t(left / 1000000), long(left % 1000000) * 1000};
        const int r = ::ppoll(&p, 1, &ts, nullptr);
        if (r < 0 && errno == EINTR)
            continue;
        if (r < 0)
            return -1;
        if (r == 0)
            return 0;
        // An error or hang-up flag ends the wait only when nothing is readable, so frames queued
        // before a hang-up are still delivered.
        if (p.revents & (POLLERR | POLLHUP | POLLNVAL))
            if (!(p.revents & POLLIN))
                return -1;
        sockaddr_ll from{};
        socklen_t fromLen = sizeof from;
        const ssize_t n =
            ::recvfrom(m_fd, buf, capacity, MSG_DONTWAIT, reinterpret_cast<sockaddr*>(&from), &fromLen);
        if (n < 0) {
            // Readiness can vanish between poll and read; the loop then waits out the remaining
            // time.
            if (errno == EAGAIN || errno == EINTR)
                continue;
            return -1;
        }
        if (n == 0 && !m_filterOutgoing)
            return -1; // the peer of a socketpair went away
        // The flag is tested first because only a packet socket fills in a link-layer address.
        if (m_filterOutgoing && from.sll_pkttype == PACKET_OUTGOING)
            continue;
        return int(n);
    }
}

void CSocketTransport::SourceMac(uint8_t mac[6]) const
{
    std::memcpy(mac, m_mac, 6);
}

std::unique_ptr<CSocketTransport> OpenRawSocket(const std::string& ifname, std::string* reason)
{
    auto fail = [&](const std::string& text) {
        if (reason)
            *reason = text;
        return nullptr;
    };
    // The name must leave room for its terminator in ifr_name, which is copied further down.
    if (ifname.empty() || ifname.size() >= IFNAMSIZ)
        return fail("no such network interface: \"" + ifname + "\"");
    const unsigned index = if_nametoindex(ifname.c_str());
    if (index == 0)
        return fail("no such network interface: \"" + ifname + "\"");
    const int fd = ::socket(AF_PACKET, SOCK_RAW | SOCK_CLOEXEC, htons(kEtherType));
    if (fd < 0)
        return fail(ErrnoText("socket(AF_PACKET) on " + ifname, errno));
    int one = 1;
    // When the kernel accepts the option, Receive need not check packet types; otherwise the
    // filter flag is set.
    const bool kernelFilters = ::setsockopt(fd, SOL_PACKET, PACKET_IGNORE_OUTGOING, &one, sizeof one) == 0;
    sockaddr_ll addr{};
    addr.sll_family = AF_PACKET;
    addr.sll_protocol = htons(kEtherType);
    addr.sll_ifindex = int(index);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        // Saved first because close may overwrite errno.
        const int err = errno;
        ::close(fd);
        return fail(ErrnoText("bind to " + ifname, err));
    }
    uint8_t mac[6];
    std::memcpy(mac, kDefaultMac, 6);
    ifreq ifr{};
    std::strncpy(ifr.ifr_name, ifname.c_str(), IFNAMSIZ - 1);
    // Anything but an Ethernet interface, such as loopback, keeps the default address.
    if (::ioctl(fd, SIOCGIFHWADDR, &ifr) == 0 && ifr.ifr_hwaddr.sa_family == ARPHRD_ETHER)
        std::memcpy(mac, ifr.ifr_hwaddr.sa_data, 6);
    // Drain what arrived before the bind took effect.
    uint8_t scratch[kMaxFrameSize];
    // Until bind, the socket takes matching frames from all interfaces, so the queue may hold
    // foreign ones. The non-blocking read ends the loop once the queue is empty.
    while (::recv(fd, scratch, sizeof scratch, MSG_DONTWAIT) > 0) {
    }
    return std::make_unique<CSocketTransport>(fd, mac, !kernelFilters);
}

std::unique_ptr<CSocketTransport> AdoptSocket(int fd)
{
    if (fd < 0)
        return nullptr;
    return std::make_unique<CSocketTransport>(fd, kDefaultMac, false);
}

std::unique_ptr<CSocketTransport> ConnectSocket(const std::string& path, std::string* reason)
{
    sockaddr_un addr{};
    if (path.empty() || path.size() >= sizeof addr.sun_path) {
        *reason = "socket path empty or too long: " + path;
        return nullptr;
    }
    const int fd = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        *reason = std::string("socket: ") + std::strerror(errno);
        return nullptr;
    }
    addr.sun_family = AF_UNIX;
    // The length check above leaves at least one zero byte of the cleared array as terminator.
    std::memcpy(addr.sun_path, path.c_str(), path.size());
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0) {
        *reason = path + ": " + std::strerror(errno);
        ::close(fd);
        return nullptr;
    }
    return AdoptSocket(fd);
}

} // namespace ecat
