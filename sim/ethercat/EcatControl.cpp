#include "sim/ethercat/EcatControl.h"

#include "sim/ethercat/EcatSegment.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <sstream>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace sim {

namespace {

bool Number(const std::string& text, uint64_t max, uint64_t* out)
{
    if (text.empty() || text.size() > 20)
        return false;
    const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    const char* start = text.c_str() + (hex ? 2 : 0);
    if (*start == '\0' || *start == '-' || *start == '+' || std::isspace(static_cast<unsigned char>(*start)))
        return false;
    char* end = nullptr;
    errno = 0;
    const unsigned long long v = std::strtoull(start, &end, hex ? 16 : 10);
    if (errno != 0 || *end != '\0' || v > max)
        return false;
    *out = v;
    return true;
}

} // namespace

std::optional<ControlCommand> ParseControlLine(const std::string& line, std::string* error)
{
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string w; in >> w;)
        words.push_back(w);
    auto fail = [error](const std::string& why) -> std::optional<ControlCommand> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    if (words.empty())
        return fail("empty line");
    ControlCommand c;
    if (words[0] == "fault")
        c.kind = ControlCommand::Fault;
    else if (words[0] == "di")
        c.kind = ControlCommand::Inputs;
    else if (words[0] == "do")
        c.kind = ControlCommand::Outputs;
    else
        return fail("unknown command " + words[0]);
    const bool fault = c.kind == ControlCommand::Fault;
    const size_t most = fault ? 4 : 3;
    if (words.size() < 3 || words.size() > most)
        return fail(words[0] + (fault ? " <slave> <code> [fixed]" : " <slave> <word>"));
    uint64_t slave = 0, value = 0;
    if (!Number(words[1], 65535, &slave) || slave < 1)
        return fail("bad slave " + words[1]);
    if (!Number(words[2], fault ? 0xFFFFFFFFull : 0xFFFFull, &value))
        return fail("bad value " + words[2]);
    if (words.size() == 4) {
        if (words[3] != "fixed")
            return fail("unknown option " + words[3]);
        c.resettable = false;
    }
    c.slave = int(slave);
    c.value = uint32_t(value);
    return c;
}

ControlServer::~ControlServer()
{
    Stop();
}

bool ControlServer::Serve(const std::string& path, Apply apply, std::string* reason)
{
    Stop();
    const int fd = ListenOnUnixSocket(path, SOCK_STREAM, reason);
    if (fd < 0)
        return false;
    m_stopFd = ::eventfd(0, EFD_CLOEXEC);
    if (m_stopFd < 0) {
        *reason = std::string("eventfd: ") + std::strerror(errno);
        ::close(fd);
        return false;
    }
    m_fd = fd;
    m_path = path;
    m_apply = std::move(apply);
    m_thread = std::thread([this] { Run(); });
    return true;
}

void ControlServer::Stop()
{
    if (m_thread.joinable()) {
        const uint64_t one = 1;
        (void)!::write(m_stopFd, &one, sizeof one);
        m_thread.join();
    }
    if (m_fd >= 0) {
        ::close(m_fd);
        ::unlink(m_path.c_str());
        m_fd = -1;
    }
    if (m_stopFd >= 0) {
        ::close(m_stopFd);
        m_stopFd = -1;
    }
}

bool ControlServer::WaitFor(int fd) const
{
    for (;;) {
        pollfd p[2] = {{fd, POLLIN, 0}, {m_stopFd, POLLIN, 0}};
        const int r = ::poll(p, 2, -1);
        if (r < 0 && errno == EINTR)
            continue;
        return r > 0 && !p[1].revents;
    }
}

void ControlServer::Run()
{
    while (WaitFor(m_fd)) {
        const int conn = ::accept4(m_fd, nullptr, nullptr, SOCK_CLOEXEC);
        if (conn < 0)
            continue;
        Talk(conn);
        ::close(conn);
    }
}

void ControlServer::Talk(int conn)
{
    constexpr size_t kMaxLine = 256;
    std::string pending;
    while (WaitFor(conn)) {
        char buf[256];
        const ssize_t n = ::recv(conn, buf, sizeof buf, 0);
        if (n <= 0)
            return;
        pending.append(buf, size_t(n));
        for (size_t eol; (eol = pending.find('\n')) != std::string::npos;) {
            std::string line = pending.substr(0, eol);
            pending.erase(0, eol + 1);
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            std::string error;
            const auto command = ParseControlLine(line, &error);
            if (command)
                error = m_apply(*command);
            const std::string reply = error.empty() ? "ok\n" : "error: " + error + "\n";
            if (::send(conn, reply.data(), reply.size(), MSG_NOSIGNAL) < 0)
                return;
        }
        if (pending.size() > kMaxLine) // no line end in sight: not a person typing commands
            return;
    }
}

} // namespace sim
