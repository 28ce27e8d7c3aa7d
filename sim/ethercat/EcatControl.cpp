/*
 * Turns lines of text into commands and answers each with a result. One thread polls a Unix stream
 * socket, cuts the bytes into lines, parses them and passes each command to the callback given to
 * Serve, whose error text becomes the reply. Parsing checks only form and number ranges; whether
 * the slave exists is checked when a command is applied. An eventfd wakes the thread so that Stop
 * can join it before the descriptors are closed.
 */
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

// The first character is checked by hand because strtoull would take a sign or leading blanks.
// "0x1F" gives 31, "010" gives 10 (no octal), and a bare "0x" fails since it is read as decimal
// and stops at the x. `*out` is untouched on failure.
bool Number(const std::string& text, uint64_t max, uint64_t* out)
{
    if (text.empty() || text.size() > 20)
        return false;
    const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    const char* start = text.c_str() + (hex ? 2 : 0);
    if (*start == '\0' || *start == '-' || *start == '+' || std::isspace(static_cast<unsigned char>(*start)))
        return false;
    char* end = nullptr;
    // strtoull sets errno on overflow but does not clear it on success, so an old value would look
    // like a failure.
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
    // Every rejection goes through here, so a caller may pass a null `error`.
    auto fail = [error](const std::string& why) -> std::optional<ControlCommand> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    if (words.empty())
        return fail("empty line");
    struct Syntax
    {
        const char* word;
        ControlCommand::Kind kind;
        size_t least, most; // words, the command's own included
        const char* usage;
    };
    static const Syntax syntax[] = {
        {"fault", ControlCommand::Fault, 3, 4, "fault <slave> <code> [fixed]"},
        {"di", ControlCommand::Inputs, 3, 3, "di <slave> <word>"},
        {"do", ControlCommand::Outputs, 3, 3, "do <slave> <word>"},
        {"pull", ControlCommand::Pull, 1, 2, "pull [<slave>]"},
        {"plug", ControlCommand::Plug, 1, 1, "plug"},
        {"estop", ControlCommand::EStop, 3, 3, "estop <slave> 0|1"},
        {"state", ControlCommand::State, 3, 3, "state <slave> ready|run|fault|nrdy|<word>"},
        {"silent", ControlCommand::Silent, 2, 3, "silent <slave> [0|1]"},
    };
    const Syntax* form = nullptr;
    for (const Syntax& s : syntax)
        if (words[0] == s.word)
            form = &s;
    if (!form)
        return fail("unknown command " + words[0]);
    if (words.size() < form->least || words.size() > form->most)
        return fail(form->usage);
    ControlCommand c;
    c.kind = form->kind;
    uint64_t slave = 0, value = 0;
    // A missing slave stays 0, which for "pull" means at the master; a typed 0 is refused.
    if (words.size() >= 2 && (!Number(words[1], 65535, &slave) || slave < 1))
        return fail("bad slave " + words[1]);
    c.slave = int(slave);
    const std::string arg = words.size() >= 3 ? words[2] : std::string();
    switch (c.kind) {
    case ControlCommand::Fault:
    case ControlCommand::Inputs:
    case ControlCommand::Outputs:
        if (!Number(arg, c.kind == ControlCommand::Fault ? 0xFFFFFFFFull : 0xFFFFull, &value))
            return fail("bad value " + arg);
        if (words.size() == 4) {
            if (words[3] != "fixed")
                return fail("unknown option " + words[3]);
            c.resettable = false;
        }
        c.value = uint32_t(value);
        break;
    case ControlCommand::EStop:
    case ControlCommand::Silent:
        // "silent 2" has an empty argument, which passes here and becomes 1 below. "estop" has
        // three words by its table entry, so its argument is checked each time.
        if (words.size() == 3 && arg != "0" && arg != "1")
            return fail(form->usage);
        c.value = arg == "0" ? 0 : 1;
        break;
    case ControlCommand::State: {
        static const std::pair<const char*, uint32_t> names[] = {
            {"ready", 0x1000}, {"run", 0x2000}, {"fault", 0x3000}, {"nrdy", 0x0000}};
        bool named = false;
        for (const auto& [name, bits] : names)
            if (arg == name) {
                c.value = bits;
                c.mask = 0x3000;
                named = true;
            }
        // A plain word keeps the default mask 0xFFFF and replaces the whole state, while a name
        // touches bits 12-13 only.
        if (!named && !Number(arg, 0xFFFF, &value))
            return fail(form->usage);
        if (!named)
            c.value = uint32_t(value);
        break;
    }
    case ControlCommand::Pull:
    case ControlCommand::Plug:
        break;
    }
    return c;
}

std::string ApplyLineCommand(EcatSegment& segment, const ControlCommand& c)
{
    // -1 undoes the cut; 0 would cut at the master.
    if (c.kind == ControlCommand::Plug) {
        segment.PullCableAfter(-1);
        return {};
    }
    // Only the upper bound is tested: the parser lets slave 0 through for "pull" and "plug" alone,
    // so the Slave() calls below get 1 or more.
    if (c.slave > segment.SlaveCount())
        return "no slave " + std::to_string(c.slave);
    switch (c.kind) {
    case ControlCommand::Pull:
        segment.PullCableAfter(c.slave);
        return {};
    case ControlCommand::EStop:
        segment.Slave(c.slave).SetObject16(0x2020, 0x03, uint16_t(c.value));
        return {};
    case ControlCommand::State: {
        EcatSlave& slave = segment.Slave(c.slave);
        // Held over the read and the write back, so a change made under the same mutex cannot fall
        // between them and be lost.
        std::lock_guard<std::recursive_mutex> lock(slave.Mutex());
        const auto bytes = slave.Object(0x2020, 0x29);
        const uint16_t word = bytes && bytes->size() == 2 ? uint16_t((*bytes)[0] | ((*bytes)[1] << 8)) : 0;
        // "run" on 0x1234 keeps 0x0234 and adds 0x2000, giving 0x2234.
        slave.SetObject16(0x2020, 0x29, uint16_t((word & ~c.mask) | (c.value & c.mask)));
        return {};
    }
    case ControlCommand::Silent:
        segment.Slave(c.slave).SetSilentMailbox(c.value != 0);
        return {};
    default:
        return "not a command on the line";
    }
}

// The thread must be joined before its member is destroyed, or std::terminate would be called.
ControlServer::~ControlServer()
{
    Stop();
}

// A server already running is stopped first, even if the new one then fails to start. `reason`
// must not be null, since the eventfd failure writes through it.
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
    // The members are set before the thread starts because Run and Talk read them without a lock.
    m_fd = fd;
    m_path = path;
    m_apply = std::move(apply);
    m_thread = std::thread([this] { Run(); });
    return true;
}

// Wakes the thread, joins it and only then closes what it polls. It can be called repeatedly, as
// the descriptors go back to -1, but not from the `apply` callback, where the thread would join
// itself.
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

// Every connection is served at once (one person's open session never blocks another's
// command); commands still run one at a time, here.
void ControlServer::Run()
{
    struct Client
    {
        int fd;
        std::string pending;
    };
    std::vector<Client> clients;
    for (;;) {
        // Rebuilt every round: entry 0 is the stop signal, 1 the listener, and client i sits at i
        // + 2.
        std::vector<pollfd> p = {{m_stopFd, POLLIN, 0}, {m_fd, POLLIN, 0}};
        for (const Client& c : clients)
            p.push_back({c.fd, POLLIN, 0});
        if (::poll(p.data(), p.size(), -1) < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        if (p[0].revents)
            break;
        // Going backwards keeps the indexes in step with `p`: erasing client 1 of three moves
        // client 2 down, and that one has been handled already.
        for (size_t i = clients.size(); i-- > 0;)
            if (p[i + 2].revents && !Talk(clients[i].fd, clients[i].pending)) {
                ::close(clients[i].fd);
                clients.erase(clients.begin() + std::ptrdiff_t(i));
            }
        // Accepted after the clients are served, because a new client has no entry in `p` yet.
        if (p[1].revents) {
            const int conn = ::accept4(m_fd, nullptr, nullptr, SOCK_CLOEXEC);
            if (conn >= 0)
                clients.push_back({conn, {}});
        }
    }
    for (const Client& c : clients)
        ::close(c.fd);
}

// Reads once per poll event, so a quiet client does not hold up the others. An unfinished line
// waits in `pending`: after "pl" and then "ug\ndi 1", "plug" is answered and "di 1" is kept.
bool ControlServer::Talk(int conn, std::string& pending)
{
    constexpr size_t kMaxLine = 256;
    char buf[256];
    const ssize_t n = ::recv(conn, buf, sizeof buf, 0);
    if (n <= 0)
        return false;
    pending.append(buf, size_t(n));
    for (size_t eol; (eol = pending.find('\n')) != std::string::npos;) {
        std::string line = pending.substr(0, eol);
        pending.erase(0, eol + 1);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        std::string error;
        const auto command = ParseControlLine(line, &error);
        // On a failed parse `error` already holds the reason; otherwise the callback's text
        // decides the reply.
        if (command)
            error = m_apply(*command);
        const std::string reply = error.empty() ? "ok\n" : "error: " + error + "\n";
        // Without MSG_NOSIGNAL a client that has hung up would raise SIGPIPE, which by default
        // ends the process.
        if (::send(conn, reply.data(), reply.size(), MSG_NOSIGNAL) < 0)
            return false;
    }
    return pending.size() <= kMaxLine; // no line end in sight: not a person typing commands
}

} // namespace sim
