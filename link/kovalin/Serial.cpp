/*
 * Drives a Linux tty through termios and poll, and reports results as Win32 codes. Open leaves the
 * port raw and non-blocking; reads, writes and waits try the descriptor first or poll it, with a
 * deadline where one applies. An eventfd beside the tty lets another thread end a wait. The
 * listener thread loops over WaitEvent and passes what arrived to OnEvent. Closing has to stop
 * that thread before the descriptors go, and starting it clears any wake-up left from before.
 */
#include "Serial.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace kovalin {

namespace {

// Pairs a rate in baud with the termios constant for it; the table is searched in both directions.
struct BaudEntry
{
    DWORD baud;
    speed_t code;
};

constexpr BaudEntry kBauds[] = {
    {50, B50},           {75, B75},           {110, B110},         {134, B134},         {150, B150},
    {200, B200},         {300, B300},         {600, B600},         {1200, B1200},       {1800, B1800},
    {2400, B2400},       {4800, B4800},       {9600, B9600},       {19200, B19200},     {38400, B38400},
    {57600, B57600},     {115200, B115200},   {230400, B230400},   {460800, B460800},   {500000, B500000},
    {576000, B576000},   {921600, B921600},   {1000000, B1000000}, {1152000, B1152000}, {1500000, B1500000},
    {2000000, B2000000}, {2500000, B2500000}, {3000000, B3000000},
};

bool SpeedFromBaud(DWORD baud, speed_t* code)
{
    for (const auto& e : kBauds)
        if (e.baud == baud) {
            *code = e.code;
            return true;
        }
    return false;
}

int BaudFromSpeed(speed_t code)
{
    for (const auto& e : kBauds)
        if (e.code == code)
            return static_cast<int>(e.baud);
    return -1;
}

// Clamped at 0, because poll takes a negative time as "wait forever". Part milliseconds are cut
// off: 0.9 ms left gives 0.
long MsLeft(std::chrono::steady_clock::time_point deadline)
{
    auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now())
            .count();
    return left < 0 ? 0 : left;
}

} // namespace

CSerial::~CSerial()
{
    CSerial::Close();
}

DWORD CSerial::Open(const QString& device, DWORD /*inQueue*/, DWORD /*outQueue*/, bool overlapped)
{
    SetResult(0);
    // A second Open does not replace the port; it has to be closed first.
    if (m_fd >= 0)
        return SetResult(ERROR_ALREADY_INITIALIZED);
    const QByteArray path = device.toLocal8Bit();
    // O_NOCTTY keeps the tty from becoming the process's controlling terminal. O_NONBLOCK keeps
    // the open from waiting for a carrier and makes reads and writes return at once, which the
    // poll loops in Read and Write build on.
    int fd = ::open(path.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return SetResult(platform::Win32FromErrno(errno));
    // No sharing: an advisory lock (honoured by other instances, also as root) and the tty's own
    // exclusive mode.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Taken before the descriptor is closed, since close may change errno. EWOULDBLOCK means
        // that someone else holds the lock.
        DWORD code = errno == EWOULDBLOCK ? ERROR_ACCESS_DENIED : platform::Win32FromErrno(errno);
        ::close(fd);
        return SetResult(code);
    }
    ::ioctl(fd, TIOCEXCL);
    termios tio{};
    if (::tcgetattr(fd, &tio) != 0) {
        DWORD code = platform::Win32FromErrno(errno);
        ::ioctl(fd, TIOCNXCL);
        ::close(fd);
        return SetResult(code);
    }
    // The port's default configuration: raw bytes, receiver on, no modem control.
    ::cfmakeraw(&tio);
    // CLOCAL ignores the modem status lines, so a cable without them works; CREAD turns the
    // receiver on.
    tio.c_cflag |= CLOCAL | CREAD;
    // With both at 0 a read does not wait for bytes; waiting is left to poll.
    tio.c_cc[VMIN] = 0;
    tio.c_cc[VTIME] = 0;
    ::tcsetattr(fd, TCSANOW, &tio);
    // Non-blocking, so that DrainWake returns at once when nothing was signalled.
    int wake = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (wake < 0) {
        DWORD code = platform::Win32FromErrno(errno);
        ::ioctl(fd, TIOCNXCL);
        ::close(fd);
        return SetResult(code);
    }
    m_wakeFd = wake;
    m_overlapped = overlapped;
    m_eEvent.store(0);
    m_dwEventMask.store(EV_DEFAULT_MASK);
    m_readMode = ReadTimeoutNonblocking;
    // Published last: another thread that sees the port open sees it set up.
    m_fd.store(fd);
    return SetResult(0);
}

DWORD CSerial::Close()
{
    SetResult(0);
    // Taken once: two closing threads never close the same descriptor twice.
    const int fd = m_fd.exchange(-1);
    // Closing a port that is not open counts as success.
    if (fd < 0)
        return 0;
    ::ioctl(fd, TIOCNXCL);
    ::close(fd);
    if (m_wakeFd >= 0)
        ::close(m_wakeFd);
    m_wakeFd = -1;
    return 0;
}

DWORD CSerial::ReadAttributes(termios& tio)
{
    SetResult(0);
    const int fd = m_fd.load();
    if (fd < 0)
        return SetResult(ERROR_INVALID_HANDLE);
    if (::tcgetattr(fd, &tio) != 0)
        return SetResult(platform::Win32FromErrno(errno));
    return 0;
}

DWORD CSerial::Setup(DWORD baud, BYTE dataBits, DWORD parity, BYTE stopBits)
{
    // Starts from the current settings, so that flags this method does not set, such as
    // handshaking, survive.
    termios tio{};
    if (const DWORD error = ReadAttributes(tio))
        return error;
    speed_t speed;
    // Only rates in the table are accepted. This and the checks below come before tcsetattr, so a
    // refused argument leaves the port as it was.
    if (!SpeedFromBaud(baud, &speed))
        return SetResult(E_INVALIDARG);
    tcflag_t size;
    switch (dataBits) {
    case 5:
        size = CS5;
        break;
    case 6:
        size = CS6;
        break;
    case 7:
        size = CS7;
        break;
    case 8:
        size = CS8;
        break;
    default:
        return SetResult(E_INVALIDARG);
    }
    if (parity > SPACEPARITY || (stopBits != ONESTOPBIT && stopBits != TWOSTOPBITS))
        return SetResult(E_INVALIDARG); // one and a half stop bits do not exist on a tty
    ::cfsetispeed(&tio, speed);
    ::cfsetospeed(&tio, speed);
    // The old size, parity and stop bits are cleared first, as the new ones are only OR-ed in:
    // going from odd to even parity would otherwise leave PARODD set and stay odd.
    tio.c_cflag = (tio.c_cflag & ~(CSIZE | PARENB | PARODD | CMSPAR | CSTOPB)) | size;
    if (stopBits == TWOSTOPBITS)
        tio.c_cflag |= CSTOPB;
    // CMSPAR makes the parity bit constant: 1 together with PARODD (mark), 0 without it (space).
    switch (parity) {
    case ODDPARITY:
        tio.c_cflag |= PARENB | PARODD;
        break;
    case EVENPARITY:
        tio.c_cflag |= PARENB;
        break;
    case MARKPARITY:
        tio.c_cflag |= PARENB | PARODD | CMSPAR;
        break;
    case SPACEPARITY:
        tio.c_cflag |= PARENB | CMSPAR;
        break;
    default:
        break;
    }
    // PARENB alone adds the parity bit; INPCK turns on its check for received bytes. GetParity
    // needs both to report a parity.
    if (parity != NOPARITY)
        tio.c_iflag |= INPCK;
    else
        tio.c_iflag &= ~INPCK;
    if (::tcsetattr(m_fd, TCSANOW, &tio) != 0)
        return SetResult(platform::Win32FromErrno(errno));
    return 0;
}

DWORD CSerial::SetEventChar(BYTE ch, bool adjustMask)
{
    SetResult(0);
    if (m_fd < 0)
        return SetResult(ERROR_INVALID_HANDLE);
    m_eventChar = ch;
    // Adds the one bit and keeps the rest of the mask.
    if (adjustMask)
        m_dwEventMask.fetch_or(EV_RXFLAG);
    return 0;
}

DWORD CSerial::SetMask(DWORD mask)
{
    SetResult(0);
    if (m_fd < 0)
        return SetResult(ERROR_INVALID_HANDLE);
    // WaitEvent reads the mask once on entry, so a wait already in progress goes on with the old
    // one.
    m_dwEventMask.store(mask);
    return 0;
}

DWORD CSerial::WaitEvent(DWORD timeoutMs)
{
    SetResult(0);
    if (m_fd < 0)
        return SetResult(ERROR_INVALID_HANDLE);
    // A port opened without overlapped I/O cannot time its operations: they work synchronously
    // and report 1 (invalid function).
    const bool misuse = !m_overlapped && timeoutMs != INFINITE;
    if (misuse)
        timeoutMs = INFINITE;
    // When the mask asks for no received data, only the wake descriptor is polled, and the wait
    // ends by CancelWait, time-out or error.
    const bool wantData = (m_dwEventMask.load() & (EV_RXCHAR | EV_RXFLAG)) != 0;
    pollfd fds[2] = {{m_wakeFd, POLLIN, 0}, {m_fd, static_cast<short>(wantData ? POLLIN : 0), 0}};
    const int nfds = wantData ? 2 : 1;
    // A fixed end time, so that a poll restarted after a signal does not lengthen the wait.
    auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs == INFINITE ? 0 : timeoutMs);
    for (;;) {
        int wait = timeoutMs == INFINITE ? -1 : static_cast<int>(MsLeft(deadline));
        int r = ::poll(fds, nfds, wait);
        if (r < 0) {
            if (errno == EINTR)
                continue;
            return SetResult(platform::Win32FromErrno(errno));
        }
        if (r == 0)
            return SetResult(ERROR_TIMEOUT);
        // Looked at before the data, so a cancel wins when both are there. The eventfd is not read
        // here: it stays signalled, and later waits also end at once until DrainWake is called.
        if (fds[0].revents & POLLIN)
            return SetResult(ERROR_OPERATION_ABORTED);
        if (nfds == 2 && (fds[1].revents & (POLLHUP | POLLERR | POLLNVAL)))
            return SetResult(ERROR_ACCESS_DENIED); // the adapter has gone
        if (nfds == 2 && (fds[1].revents & POLLIN)) {
            // No bytes are taken from the tty. Until someone reads them, the next WaitEvent
            // returns immediately.
            m_eEvent.fetch_or(EV_RXCHAR);
            return misuse ? SetResult(ERROR_INVALID_FUNCTION) : 0;
        }
    }
}

void CSerial::CancelWait()
{
    // The eventfd keeps the signal, so a cancel that comes just before the wait begins is not
    // lost.
    if (m_wakeFd >= 0) {
        uint64_t one = 1;
        [[maybe_unused]] ssize_t n = ::write(m_wakeFd, &one, sizeof one);
    }
}

void CSerial::DrainWake()
{
    if (m_wakeFd >= 0) {
        uint64_t v;
        // One read sets the counter back to 0, however many times CancelWait was called.
        [[maybe_unused]] ssize_t n = ::read(m_wakeFd, &v, sizeof v);
    }
}

DWORD CSerial::SetupHandshaking(int mode)
{
    SetResult(0);
    if (m_fd < 0)
        return SetResult(ERROR_INVALID_HANDLE);
    if (mode < HandshakeOff || mode > HandshakeSoftware)
        return SetResult(E_INVALIDARG);
    termios tio{};
    if (const DWORD error = ReadAttributes(tio))
        return error;
    // Both kinds are cleared first: HandshakeOff then needs nothing more, and a change of mode
    // does not leave two active.
    tio.c_cflag &= ~CRTSCTS;
    tio.c_iflag &= ~(IXON | IXOFF);
    if (mode == HandshakeHardware)
        tio.c_cflag |= CRTSCTS;
    else if (mode == HandshakeSoftware)
        tio.c_iflag |= IXON | IXOFF;
    if (::tcsetattr(m_fd, TCSANOW, &tio) != 0)
        return SetResult(platform::Win32FromErrno(errno));
    return 0;
}

DWORD CSerial::SetupReadTimeouts(int mode)
{
    SetResult(0);
    if (m_fd < 0)
        return SetResult(ERROR_INVALID_HANDLE);
    if (mode != ReadTimeoutNonblocking && mode != ReadTimeoutBlocking)
        return SetResult(E_INVALIDARG);
    // Only remembered here for Read; the tty's own settings are not touched.
    m_readMode = mode;
    return 0;
}

int CSerial::GetBaudrate()
{
    termios tio{};
    if (ReadAttributes(tio) != 0)
        return -1;
    // Also -1 when the tty runs at a speed that is not in the table.
    return BaudFromSpeed(::cfgetospeed(&tio));
}

int CSerial::GetDataBits()
{
    termios tio{};
    if (ReadAttributes(tio) != 0)
        return -1;
    switch (tio.c_cflag & CSIZE) {
    case CS5:
        return 5;
    case CS6:
        return 6;
    case CS7:
        return 7;
    // CSIZE covers four sizes, so what remains is CS8.
    default:
        return 8;
    }
}

int CSerial::GetParity()
{
    termios tio{};
    if (ReadAttributes(tio) != 0)
        return -1;
    // The reverse of Setup: the parity counts only when it is both generated and checked.
    if (!(tio.c_iflag & INPCK) || !(tio.c_cflag & PARENB))
        return NOPARITY;
    const bool odd = tio.c_cflag & PARODD;
    if (tio.c_cflag & CMSPAR)
        return odd ? MARKPARITY : SPACEPARITY;
    return odd ? ODDPARITY : EVENPARITY;
}

int CSerial::GetStopBits()
{
    termios tio{};
    if (ReadAttributes(tio) != 0)
        return -1;
    return (tio.c_cflag & CSTOPB) ? TWOSTOPBITS : ONESTOPBIT;
}

int CSerial::GetHandshaking()
{
    termios tio{};
    if (ReadAttributes(tio) != 0)
        return -1;
    // Hardware handshaking is reported first if both kinds are on. Software needs both directions;
    // IXON alone reads as off.
    if (tio.c_cflag & CRTSCTS)
        return HandshakeHardware;
    if ((tio.c_iflag & IXON) && (tio.c_iflag & IXOFF))
        return HandshakeSoftware;
    return HandshakeOff;
}

DWORD CSerial::GetEventMask()
{
    SetResult(0);
    // A closed port gives an empty mask, while the last result is still 0.
    return m_fd < 0 ? 0 : m_dwEventMask.load();
}

BYTE CSerial::GetEventChar()
{
    SetResult(0);
    return m_fd < 0 ? 0 : m_eventChar;
}

DWORD CSerial::Write(const char* text, DWORD* written, DWORD timeoutMs)
{
    // A null text is refused before *written is touched. The terminating zero is not sent.
    if (!text)
        return SetResult(E_INVALIDARG);
    return Write(text, static_cast<DWORD>(std::strlen(text)), written, timeoutMs);
}

DWORD CSerial::Write(const void* data, DWORD length, DWORD* written, DWORD timeoutMs)
{
    DWORD dummy = 0;
    if (!written)
        written = &dummy;
    *written = 0;
    SetResult(0);
    if (m_fd < 0)
        return SetResult(ERROR_INVALID_HANDLE);
    // As in WaitEvent: a time-out on a port without overlapped I/O is ignored, the write runs to
    // its end, and 1 is returned although the bytes went out.
    const bool misuse = !m_overlapped && timeoutMs != INFINITE;
    if (misuse)
        timeoutMs = INFINITE;
    const auto* p = static_cast<const BYTE*>(data);
    DWORD done = 0;
    auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs == INFINITE ? 0 : timeoutMs);
    // The tty may take only part of the data: of 300 bytes it may accept 256, and the next round
    // offers the other 44. A length of 0 succeeds without a write.
    while (done < length) {
        ssize_t n = ::write(m_fd, p + done, length - done);
        if (n > 0) {
            done += static_cast<DWORD>(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        // EAGAIN only means that the output queue is full, and is waited out below. Other errors
        // end the write, with the bytes accepted so far in *written.
        if (n < 0 && errno != EAGAIN) {
            *written = done;
            return SetResult(platform::Win32FromErrno(errno));
        }
        pollfd pfd{m_fd, POLLOUT, 0};
        int wait = timeoutMs == INFINITE ? -1 : static_cast<int>(MsLeft(deadline));
        int r = ::poll(&pfd, 1, wait);
        // The count is what the tty accepted, which can include bytes that the flush has just
        // thrown away.
        if (r == 0) {
            ::tcflush(m_fd, TCOFLUSH); // give up what is still queued
            *written = done;
            return SetResult(ERROR_TIMEOUT);
        }
        if (r < 0 && errno != EINTR) {
            *written = done;
            return SetResult(platform::Win32FromErrno(errno));
        }
    }
    *written = done;
    return misuse ? SetResult(ERROR_INVALID_FUNCTION) : 0;
}

DWORD CSerial::Read(void* buffer, DWORD size, DWORD* read, DWORD timeoutMs)
{
    DWORD dummy = 0;
    if (!read)
        read = &dummy;
    *read = 0;
    SetResult(0);
    if (m_fd < 0)
        return SetResult(ERROR_INVALID_HANDLE);
    // Same rule as in Write, applied in both read modes.
    const bool misuse = !m_overlapped && timeoutMs != INFINITE;
    if (misuse)
        timeoutMs = INFINITE;
    auto* p = static_cast<BYTE*>(buffer);
    DWORD done = 0;
    auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs == INFINITE ? 0 : timeoutMs);
    while (done < size) {
        ssize_t n = ::read(m_fd, p + done, size - done);
        if (n > 0) {
            done += static_cast<DWORD>(n);
            // One successful read is enough in this mode, even if it brought fewer bytes than
            // `size`.
            if (m_readMode == ReadTimeoutNonblocking)
                break;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno != EAGAIN) {
            *read = done;
            return SetResult(platform::Win32FromErrno(errno));
        }
        // Nothing there is a success with *read = 0. The time-out plays no part in this mode.
        if (m_readMode == ReadTimeoutNonblocking)
            break; // return what is there
        pollfd pfd{m_fd, POLLIN, 0};
        int wait = timeoutMs == INFINITE ? -1 : static_cast<int>(MsLeft(deadline));
        int r = ::poll(&pfd, 1, wait);
        // The bytes that did come are kept: with 5 of 8 received, *read is 5 and the result is
        // 1460.
        if (r == 0) {
            *read = done;
            return SetResult(ERROR_TIMEOUT);
        }
        if (r < 0 && errno != EINTR) {
            *read = done;
            return SetResult(platform::Win32FromErrno(errno));
        }
    }
    *read = done;
    return misuse ? SetResult(ERROR_INVALID_FUNCTION) : 0;
}

// --- CSerialEx -------------------------------------------------------------------------------

CSerialEx::~CSerialEx()
{
    // The thread has to end before the members it uses are destroyed; destroying a std::thread
    // that is still joinable would also terminate the program.
    CSerialEx::Close();
}

DWORD CSerialEx::Open(const QString& device, DWORD inQueue, DWORD outQueue, bool startListener)
{
    // The fourth argument means something else in the base class: there it is `overlapped`, always
    // true here, while this method's own flag decides about the listener.
    DWORD r = CSerial::Open(device, inQueue, outQueue, true);
    if (r != 0)
        return r;
    if (startListener)
        return StartListener();
    return 0;
}

DWORD CSerialEx::Close()
{
    // The listener polls both descriptors, so it has to be gone before they are closed; their
    // numbers could be given to another file. Not to be called from OnEvent, since a thread cannot
    // join itself.
    StopListener(2000);
    return CSerial::Close();
}

DWORD CSerialEx::StartListener()
{
    SetResult(0);
    // Already started: a second call changes nothing.
    if (m_thread.joinable())
        return 0;
    if (m_fd < 0)
        return SetResult(ERROR_INVALID_HANDLE);
    // The stop flag and wake signal of an earlier run are cleared before the new thread exists; a
    // leftover signal would end its first waits as aborted.
    m_bStopping.store(false);
    DrainWake();
    {
        std::lock_guard lk(m_doneMutex);
        // Set before the thread starts, so that it cannot overwrite the true that a quickly ending
        // thread stores.
        m_listenerDone = false;
    }
    try {
        m_thread = std::thread([this] {
            ListenerLoop();
            std::lock_guard lk(m_doneMutex);
            m_listenerDone = true;
            m_doneCv.notify_all();
        });
    } catch (const std::system_error& e) {
        // No thread came into being, so the flag goes back to done.
        std::lock_guard lk(m_doneMutex);
        m_listenerDone = true;
        return SetResult(platform::Win32FromErrno(e.code().value()));
    }
    return 0;
}

DWORD CSerialEx::StopListener(DWORD timeoutMs)
{
    if (!m_thread.joinable())
        return 0;
    // The flag goes first: a listener woken before it was set would take the signal for a failed
    // wait and go round again.
    m_bStopping.store(true);
    CancelWait();
    {
        std::unique_lock lk(m_doneMutex);
        if (timeoutMs == INFINITE)
            m_doneCv.wait(lk, [this] { return m_listenerDone; });
        else
            m_doneCv.wait_for(lk, std::chrono::milliseconds(timeoutMs), [this] { return m_listenerDone; });
    }
    // Woken, the listener leaves its wait at once; an OnEvent in progress is bounded.
    m_thread.join();
    // Leaves the port ready for a direct WaitEvent or a new StartListener, neither of which should
    // meet the old signal.
    m_bStopping.store(false);
    DrainWake();
    return 0;
}

void CSerialEx::ListenerLoop()
{
    while (!m_bStopping.load()) {
        DWORD r = WaitEvent(INFINITE);
        // Asked again after the wait, because a stop arrives as a failed WaitEvent and must not be
        // handled as an error.
        if (m_bStopping.load())
            break;
        if (r != 0) {
            // The round is skipped; a vanished adapter keeps failing, so do not spin on it.
            pollfd pfd{m_wakeFd, POLLIN, 0};
            ::poll(&pfd, 1, 10);
            continue;
        }
        // Taking the events clears the set for the next round. The mask is read afresh, so bits
        // removed during the wait are not delivered.
        DWORD events = TakeReceivedEvents() & m_dwEventMask.load();
        // Runs on this thread with no lock held, and the next wait starts only when it returns. It
        // should read the received bytes, or the loop comes straight back with the same event.
        if (events != 0)
            OnEvent(events, 0);
    }
}

} // namespace kovalin
