#pragma once
// A master context on an in-process simulated segment, and a raw peer for frame-level tests.
#include "link/ethercat/Datagram.h"
#include "link/ethercat/Master.h"
#include "sim/ethercat/EcatSegment.h"

#include <functional>
#include <memory>
#include <mutex>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace ecattest {

constexpr const char* kSimAdapter = "sim0";

// ec_init("sim0") opens a socketpair to `segment`; the destructor closes the context first.
class InProcessLine
{
public:
    explicit InProcessLine(int slaves) : segment(slaves)
    {
        ecat::SetTransportFactory(
            [this](const std::string& ifname, std::string* reason) -> std::unique_ptr<ecat::CTransport> {
                if (ifname != kSimAdapter)
                    return nullptr;
                const int fd = segment.ServeSocketPair();
                if (fd < 0)
                    *reason = "socketpair failed";
                return ecat::AdoptSocket(fd);
            });
    }
    ~InProcessLine()
    {
        ecat::ec_close();
        ecat::SetTransportFactory(nullptr);
        segment.Stop();
    }
    bool Open() { return ecat::ec_init(kSimAdapter) > 0; }

    sim::EcatSegment segment;
};

// Several in-process lines, each an adapter of its own ("simN" named "simN (simulated)"), and
// only they are listed: the host's network cards stay out of the test.
class SimulatedAdapters
{
public:
    explicit SimulatedAdapters(const std::vector<int>& slaveCounts)
    {
        std::vector<std::pair<std::string, std::string>> adapters;
        for (size_t i = 0; i < slaveCounts.size(); ++i) {
            m_segments.push_back(std::make_unique<sim::EcatSegment>(slaveCounts[i]));
            adapters.emplace_back(Name(i), Description(i));
        }
        ecat::SetHostAdaptersListed(false);
        ecat::SetSimulatedAdapters(adapters);
        ecat::SetTransportFactory(
            [this](const std::string& ifname, std::string* reason) -> std::unique_ptr<ecat::CTransport> {
                for (size_t i = 0; i < m_segments.size(); ++i) {
                    if (ifname != Name(i))
                        continue;
                    const int fd = m_segments[i]->ServeSocketPair();
                    if (fd < 0)
                        *reason = "socketpair failed";
                    return ecat::AdoptSocket(fd);
                }
                return nullptr;
            });
    }
    ~SimulatedAdapters()
    {
        ecat::ec_close();
        ecat::SetTransportFactory(nullptr);
        ecat::SetSimulatedAdapters({});
        ecat::SetHostAdaptersListed(true);
        for (auto& s : m_segments)
            s->Stop();
    }
    sim::EcatSegment& Segment(size_t i) { return *m_segments[i]; }
    static std::string Name(size_t i) { return "sim" + std::to_string(i); }
    static std::string Description(size_t i) { return Name(i) + " (simulated)"; }
    // How often the master configured the slave (station address writes).
    static int Configurations(const sim::EcatSlave& slave)
    {
        int n = 0;
        for (const auto& e : slave.Log())
            if (e.cmd == 2 /* APWR */ && e.ado == 0x0010)
                ++n;
        return n;
    }

private:
    std::vector<std::unique_ptr<sim::EcatSegment>> m_segments;
};

// A peer that answers each frame through `answer` (which may change it; false: no reply) and
// keeps every frame it received.
class RawPeer
{
public:
    using Answer = std::function<bool(std::vector<uint8_t>&)>;
    explicit RawPeer(Answer answer) : m_answer(std::move(answer))
    {
        int sv[2];
        if (::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, sv) != 0)
            return;
        masterFd = sv[0];
        m_fd = sv[1];
        m_thread = std::thread([this] { Run(); });
    }
    ~RawPeer()
    {
        if (m_fd >= 0)
            ::shutdown(m_fd, SHUT_RDWR);
        if (m_thread.joinable())
            m_thread.join();
        if (m_fd >= 0)
            ::close(m_fd);
    }
    std::vector<std::vector<uint8_t>> Received()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_received;
    }

    int masterFd = -1; // handed to the master (AdoptSocket owns it)

private:
    void Run()
    {
        uint8_t buf[2048];
        for (;;) {
            const ssize_t n = ::recv(m_fd, buf, sizeof buf, 0);
            if (n <= 0)
                return;
            std::vector<uint8_t> f(buf, buf + n);
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                m_received.push_back(f);
            }
            if (m_answer(f))
                (void)!::send(m_fd, f.data(), f.size(), MSG_NOSIGNAL);
        }
    }
    Answer m_answer;
    int m_fd = -1;
    std::mutex m_mutex;
    std::vector<std::vector<uint8_t>> m_received;
    std::thread m_thread;
};

} // namespace ecattest
