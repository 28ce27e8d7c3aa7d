#include "Pty.h"

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

namespace platform {

Pty::~Pty()
{
    CloseMaster();
}

bool Pty::Open()
{
    CloseMaster();
    int master = -1, slave = -1;
    char name[256] = {};
    if (openpty(&master, &slave, name, nullptr, nullptr) != 0)
        return false;
    termios tio{};
    if (tcgetattr(slave, &tio) == 0) {
        cfmakeraw(&tio);
        tcsetattr(slave, TCSANOW, &tio);
    }
    fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
    m_master = master;
    m_slaveKeep = slave;
    m_slavePath = name;
    return true;
}

void Pty::CloseMaster()
{
    if (m_slaveKeep >= 0) {
        ::close(m_slaveKeep);
        m_slaveKeep = -1;
    }
    if (m_master >= 0) {
        ::close(m_master);
        m_master = -1;
    }
}

bool Pty::Write(const void* data, size_t len)
{
    const auto* p = static_cast<const unsigned char*>(data);
    while (len > 0) {
        if (m_master < 0)
            return false;
        ssize_t n = ::write(m_master, p, len);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            if (errno == EAGAIN) {
                pollfd pfd{m_master, POLLOUT, 0};
                ::poll(&pfd, 1, 100);
                continue;
            }
            return false;
        }
        p += n;
        len -= static_cast<size_t>(n);
    }
    return true;
}

size_t Pty::Read(void* data, size_t len, int timeoutMs, bool all)
{
    auto* p = static_cast<unsigned char*>(data);
    size_t got = 0;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (got < len && m_master >= 0) {
        auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now())
                .count();
        if (left < 0)
            left = 0;
        pollfd pfd{m_master, POLLIN, 0};
        int r = ::poll(&pfd, 1, static_cast<int>(left));
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0)
            break;
        ssize_t n = ::read(m_master, p + got, len - got);
        if (n > 0) {
            got += static_cast<size_t>(n);
            if (!all)
                break;
        } else if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
            continue;
        } else {
            break;
        }
    }
    return got;
}

void Pty::Drain()
{
    unsigned char buf[512];
    while (m_master >= 0 && ::read(m_master, buf, sizeof buf) > 0) {
    }
}

} // namespace platform
