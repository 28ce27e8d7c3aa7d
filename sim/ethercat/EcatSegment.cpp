#include "sim/ethercat/EcatSegment.h"

#include "link/ethercat/Datagram.h"
#include "link/ethercat/Transport.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace sim {

using namespace ecat;

EcatSegment::EcatSegment(int slaves) : m_missing(size_t(slaves > 0 ? slaves : 0), false)
{
    for (int i = 0; i < slaves; ++i)
        m_slaves.push_back(std::make_unique<EcatSlave>());
}

EcatSegment::~EcatSegment()
{
    Stop();
}

EcatSlave& EcatSegment::Slave(int position)
{
    return *m_slaves.at(size_t(position - 1));
}

bool EcatSegment::ProcessFrame(std::vector<uint8_t>& bytes)
{
    Frame frame;
    if (!DecodeFrame(bytes.data(), bytes.size(), frame))
        return false;
    int lastSlave = SlaveCount();
    int wrongSlave = 0;
    bool loseReturn = false;
    std::vector<bool> missing;
    {
        std::lock_guard<std::mutex> lock(m_knobLock);
        missing = m_missing;
        if (m_drop.Take() || m_cableAfter == 0)
            return false;
        if (m_cableAfter > 0 && m_cableAfter < lastSlave)
            lastSlave = m_cableAfter;
        if (m_wrongWkc.Take())
            wrongSlave = m_wrongWkcSlave;
        loseReturn = m_lose.Take();
    }
    for (Datagram& d : frame.datagrams) {
        for (int pos = 1; pos <= lastSlave; ++pos) {
            if (missing[size_t(pos - 1)])
                continue;
            EcatSlave& s = *m_slaves[size_t(pos - 1)];
            std::lock_guard<std::recursive_mutex> lock(s.Mutex());
            const uint16_t len = uint16_t(d.data.size());
            bool addressed = false, counted = false;
            const uint16_t adpIn = d.adp;
            switch (d.cmd) {
            case EC_CMD_BRD: {
                std::vector<uint8_t> mine(len);
                counted = s.EscRead(d.ado, mine.data(), len);
                for (size_t i = 0; counted && i < len; ++i)
                    d.data[i] |= mine[i];
                addressed = true;
                ++d.adp;
                break;
            }
            case EC_CMD_BWR:
                counted = s.EscWrite(d.ado, d.data.data(), len);
                addressed = true;
                ++d.adp;
                break;
            case EC_CMD_APRD:
                if (d.adp == 0) {
                    counted = s.EscRead(d.ado, d.data.data(), len);
                    addressed = true;
                }
                ++d.adp;
                break;
            case EC_CMD_APWR:
                if (d.adp == 0) {
                    counted = s.EscWrite(d.ado, d.data.data(), len);
                    addressed = true;
                }
                ++d.adp;
                break;
            case EC_CMD_FPRD:
                if (d.adp == s.ConfiguredAddress()) {
                    counted = s.EscRead(d.ado, d.data.data(), len);
                    addressed = true;
                }
                break;
            case EC_CMD_FPWR:
                if (d.adp == s.ConfiguredAddress()) {
                    counted = s.EscWrite(d.ado, d.data.data(), len);
                    addressed = true;
                }
                break;
            default:
                break;
            }
            if (addressed)
                s.AppendLog({d.cmd, adpIn, d.ado, len});
            if (counted && pos != wrongSlave)
                ++d.wkc;
        }
    }
    frame.src[0] |= 0x02; // as an ESC marks a frame on its way back
    std::vector<uint8_t> out = EncodeFrame(frame);
    if (out.size() < bytes.size())
        out.resize(bytes.size(), 0); // keep the master's padding
    bytes.swap(out);
    return !loseReturn; // lost on its way back: the slaves did their part
}

bool EcatSegment::StartThread(int fd, bool raw)
{
    Stop();
    m_stopFd = ::eventfd(0, EFD_CLOEXEC);
    if (m_stopFd < 0)
        return false;
    m_fd = fd;
    m_thread = std::thread([this, fd, raw] { Serve(fd, raw); });
    return true;
}

int EcatSegment::ServeSocketPair()
{
    int sv[2];
    if (::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, sv) != 0)
        return -1;
    if (!StartThread(sv[1], false)) {
        ::close(sv[0]);
        ::close(sv[1]);
        return -1;
    }
    return sv[0];
}

bool EcatSegment::ServeInterface(const std::string& ifname, std::string* reason)
{
    auto t = OpenRawSocket(ifname, reason);
    if (!t)
        return false;
    // The segment keeps the descriptor; the transport object only opened it.
    const int fd = ::dup(t->Fd());
    t.reset();
    if (fd < 0)
        return false;
    if (!StartThread(fd, true)) {
        ::close(fd);
        return false;
    }
    return true;
}

int ListenOnUnixSocket(const std::string& path, int type, std::string* reason)
{
    sockaddr_un addr{};
    if (path.empty() || path.size() >= sizeof addr.sun_path) {
        *reason = "socket path empty or too long: " + path;
        return -1;
    }
    const int fd = ::socket(AF_UNIX, type | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        *reason = std::string("socket: ") + std::strerror(errno);
        return -1;
    }
    addr.sun_family = AF_UNIX;
    std::memcpy(addr.sun_path, path.c_str(), path.size());
    ::unlink(path.c_str()); // a socket left by an earlier run
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd, 4) != 0) {
        *reason = path + ": " + std::strerror(errno);
        ::close(fd);
        return -1;
    }
    return fd;
}

bool EcatSegment::ServeUnixSocket(const std::string& path, std::string* reason)
{
    const int fd = ListenOnUnixSocket(path, SOCK_SEQPACKET, reason);
    if (fd < 0)
        return false;
    Stop();
    m_stopFd = ::eventfd(0, EFD_CLOEXEC);
    if (m_stopFd < 0) {
        ::close(fd);
        return false;
    }
    m_fd = fd;
    m_thread = std::thread([this, fd] { Listen(fd); });
    return true;
}

void EcatSegment::Listen(int fd)
{
    for (;;) {
        pollfd p[2] = {{fd, POLLIN, 0}, {m_stopFd, POLLIN, 0}};
        const int r = ::poll(p, 2, -1);
        if (r < 0 && errno == EINTR)
            continue;
        if (r < 0 || p[1].revents)
            return;
        const int conn = ::accept4(fd, nullptr, nullptr, SOCK_CLOEXEC);
        if (conn < 0)
            continue;
        Serve(conn, false); // until the master closes its end or the segment stops
        ::close(conn);
    }
}

void EcatSegment::Stop()
{
    if (m_thread.joinable()) {
        const uint64_t one = 1;
        (void)!::write(m_stopFd, &one, sizeof one);
        m_thread.join();
    }
    if (m_fd >= 0)
        ::close(m_fd);
    if (m_stopFd >= 0)
        ::close(m_stopFd);
    m_fd = m_stopFd = -1;
}

void EcatSegment::Serve(int fd, bool raw)
{
    std::vector<uint8_t> buf(kMaxFrameSize + 64);
    for (;;) {
        pollfd p[2] = {{fd, POLLIN, 0}, {m_stopFd, POLLIN, 0}};
        const int r = ::poll(p, 2, -1);
        if (r < 0 && errno == EINTR)
            continue;
        if (r < 0 || p[1].revents)
            return;
        if (p[0].revents & (POLLHUP | POLLERR | POLLNVAL))
            if (!(p[0].revents & POLLIN))
                return;
        const ssize_t n = ::recv(fd, buf.data(), buf.size(), MSG_DONTWAIT);
        if (n < 0 && (errno == EAGAIN || errno == EINTR))
            continue;
        if (n <= 0 && !raw)
            return; // the master closed its end
        if (n <= 0)
            continue;
        std::vector<uint8_t> frame(buf.begin(), buf.begin() + n);
        Frame probe;
        if (!DecodeFrame(frame.data(), frame.size(), probe))
            continue;
        ++m_framesReceived;
        m_capture.Write(frame.data(), frame.size());
        if (!ProcessFrame(frame))
            continue;
        int delayUs = 0;
        {
            std::lock_guard<std::mutex> lock(m_knobLock);
            if (m_delay.Take())
                delayUs = m_delayUs;
        }
        if (delayUs > 0) {
            pollfd s{m_stopFd, POLLIN, 0};
            if (::poll(&s, 1, (delayUs + 999) / 1000) > 0)
                return;
        }
        m_capture.Write(frame.data(), frame.size());
        (void)!::send(fd, frame.data(), frame.size(), MSG_NOSIGNAL);
    }
}

bool EcatSegment::SetCaptureFile(const std::string& path)
{
    if (path.empty()) {
        m_capture.Close();
        return true;
    }
    return m_capture.Open(path);
}

void EcatSegment::DropFrames(int frames, int after)
{
    std::lock_guard<std::mutex> lock(m_knobLock);
    m_drop = Knob{frames, after};
}

void EcatSegment::LoseReturns(int frames, int after)
{
    std::lock_guard<std::mutex> lock(m_knobLock);
    m_lose = Knob{frames, after};
}

void EcatSegment::WrongWorkingCounter(int slave, int frames, int after)
{
    std::lock_guard<std::mutex> lock(m_knobLock);
    m_wrongWkcSlave = slave;
    m_wrongWkc = Knob{frames, after};
}

void EcatSegment::SetSlaveMissing(int slave, bool missing)
{
    std::lock_guard<std::mutex> lock(m_knobLock);
    if (slave >= 1 && slave <= SlaveCount())
        m_missing[size_t(slave - 1)] = missing;
}

void EcatSegment::PullCableAfter(int slave)
{
    std::lock_guard<std::mutex> lock(m_knobLock);
    m_cableAfter = slave;
}

void EcatSegment::DelayReplies(int microseconds, int frames)
{
    std::lock_guard<std::mutex> lock(m_knobLock);
    m_delayUs = microseconds;
    m_delay.frames = frames;
}

void EcatSegment::ClearKnobs()
{
    std::lock_guard<std::mutex> lock(m_knobLock);
    m_drop = {};
    m_lose = {};
    m_wrongWkc = {};
    m_delay = {};
    m_cableAfter = -1;
    std::fill(m_missing.begin(), m_missing.end(), false);
}

} // namespace sim
