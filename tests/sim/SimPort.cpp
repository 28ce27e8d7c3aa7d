/*
 * Exchanges raw bytes with a serial device under time limits. The descriptor is non-blocking, so
 * the waiting is done in poll and a silent peer ends a call instead of hanging the test. A failed
 * open leaves the descriptor negative, which callers check with IsOpen before using the port.
 */
#include "SimPort.h"

#include <chrono>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace simtest {

SimPort::SimPort(const std::string& path, speed_t speed, tcflag_t cflags)
{
    m_fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (m_fd < 0)
        return;
    termios tio{};
    ::tcgetattr(m_fd, &tio);
    cfmakeraw(&tio);
    cfsetispeed(&tio, speed);
    cfsetospeed(&tio, speed);
    // Two stop bits and parity are cleared first, so they are on only if the caller passes them in
    // cflags.
    tio.c_cflag &= ~static_cast<tcflag_t>(CSTOPB | PARENB | PARODD);
    tio.c_cflag |= cflags | CLOCAL | CREAD;
    ::tcsetattr(m_fd, TCSANOW, &tio);
}

SimPort::~SimPort()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

bool SimPort::Write(const sim::Bytes& bytes)
{
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(m_fd, bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            done += static_cast<size_t>(n);
        } else {
            // No byte was taken, as when the buffer is full: wait up to a second for room, then
            // give up, possibly with part of the data sent.
            pollfd p{m_fd, POLLOUT, 0};
            if (::poll(&p, 1, 1000) <= 0)
                return false;
        }
    }
    return true;
}

bool SimPort::Send(sim::Bytes frame)
{
    sim::AppendCrc(frame);
    return Write(frame);
}

sim::Bytes SimPort::Read(size_t count, int timeoutMs)
{
    sim::Bytes out;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (out.size() < count) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline -
                                                                          std::chrono::steady_clock::now());
        if (left.count() <= 0)
            break;
        pollfd p{m_fd, POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(left.count())) <= 0)
            continue;
        uint8_t buf[512];
        // Never asks for more than is missing, so later bytes stay queued for the next call. On a
        // timeout the result is shorter than count.
        ssize_t n = ::read(m_fd, buf, std::min(sizeof buf, count - out.size()));
        if (n > 0)
            out.insert(out.end(), buf, buf + n);
    }
    return out;
}

sim::Bytes SimPort::ReadQuiet(int quietMs, int firstMs)
{
    sim::Bytes out;
    for (;;) {
        pollfd p{m_fd, POLLIN, 0};
        if (::poll(&p, 1, out.empty() ? firstMs : quietMs) <= 0)
            return out;
        uint8_t buf[512];
        ssize_t n = ::read(m_fd, buf, sizeof buf);
        if (n > 0)
            out.insert(out.end(), buf, buf + n);
    }
}

} // namespace simtest
