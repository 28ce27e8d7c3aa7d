#include "loader/SeriesPort.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace fenwright {

namespace {

speed_t SpeedOf(int baud)
{
    switch (baud) {
    case 1200:
        return B1200;
    case 2400:
        return B2400;
    case 4800:
        return B4800;
    case 9600:
        return B9600;
    case 19200:
        return B19200;
    case 38400:
        return B38400;
    case 57600:
        return B57600;
    case 115200:
        return B115200;
    case 230400:
        return B230400;
    case 460800:
        return B460800;
    case 921600:
        return B921600;
    default:
        return 0;
    }
}

} // namespace

QByteArray FormatTrafficLine(const QDateTime& when, bool write, const BYTE* data, int count)
{
    const QDate d = when.date();
    const QTime t = when.time();
    QByteArray line = QString::asprintf("%04d-%02d-%02d %02d:%02d:%02d:%04d", d.year(), d.month(), d.day(),
                                        t.hour(), t.minute(), t.second(), t.msec())
                          .toLatin1();
    line += QString::asprintf(write ? " writeData:len:%d:" : " readData:len:%d:", count).toLatin1();
    static const char hex[] = "0123456789ABCDEF";
    for (int i = 0; data && i < count; ++i) {
        line += hex[data[i] >> 4];
        line += hex[data[i] & 0x0F];
        line += ' ';
    }
    line += '\n';
    return line;
}

QString DefaultTrafficLogPath()
{
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (base.isEmpty())
        base = QDir::tempPath();
    const QString dir = base + QStringLiteral("/Fenwright");
    QDir().mkpath(dir);
    return dir + QStringLiteral("/log.txt");
}

CSeriesPort::CSeriesPort() : CSeriesPort(DefaultTrafficLogPath()) {}

CSeriesPort::CSeriesPort(const QString& logPath, std::int64_t rotateBytes)
    : m_logPath(logPath), m_rotateBytes(rotateBytes)
{
    m_log.Open(m_logPath, FALSE, CMemoryFile::OPEN_ALWAYS);
}

CSeriesPort::~CSeriesPort()
{
    Close();
}

BOOL CSeriesPort::Open(const std::string& device, int baud, int dataBits, int parity, int stopBits)
{
    m_openError = None;
    if (m_bOpen)
        return TRUE;
    m_device = device;
    m_baud = baud;
    m_dataBits = dataBits;
    m_parity = parity;
    m_stopBits = stopBits;

    int fd = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        m_openError = errno == ENOENT                       ? NotFound
                      : (errno == EACCES || errno == EBUSY) ? AccessDenied
                                                            : OtherOpenFailure;
        return FALSE;
    }
    // Exclusive use, as a COM port is: a second opener finds it in use.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        m_openError = AccessDenied;
        return FALSE;
    }
    termios tio{};
    const speed_t speed = SpeedOf(baud);
    bool ok = speed != 0 && ::tcgetattr(fd, &tio) == 0;
    if (ok) {
        // Binary line: no echo, no line editing, no character translation.
        cfmakeraw(&tio);
        tio.c_cflag |= CLOCAL | CREAD;
        tio.c_cflag &= ~(CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS);
        tio.c_cflag |= dataBits == 5 ? CS5 : dataBits == 6 ? CS6 : dataBits == 7 ? CS7 : CS8;
        switch (parity) {
        case 1:
            tio.c_cflag |= PARENB | PARODD;
            break;
        case 2:
            tio.c_cflag |= PARENB;
            break;
        case 3:
            tio.c_cflag |= PARENB | PARODD | CMSPAR;
            break;
        case 4:
            tio.c_cflag |= PARENB | CMSPAR;
            break;
        default:
            break;
        }
        // Linux has no one and a half stop bits; it gets two, as the UART does with 6 to 8 data bits.
        if (stopBits != 0)
            tio.c_cflag |= CSTOPB;
        tio.c_iflag &= ~(IXON | IXOFF | IXANY);
        tio.c_cc[VMIN] = 0;
        tio.c_cc[VTIME] = 0;
        ok = ::cfsetispeed(&tio, speed) == 0 && ::cfsetospeed(&tio, speed) == 0 &&
             ::tcsetattr(fd, TCSANOW, &tio) == 0;
    }
    if (!ok) {
        ::close(fd);
        m_openError = SettingFailed;
        return FALSE;
    }
    ::tcflush(fd, TCIOFLUSH);
    m_fd = fd;
    m_bOpen = TRUE;
    m_bLastWrite = TRUE;
    m_openError = None;
    return TRUE;
}

BOOL CSeriesPort::Close()
{
    if (m_bOpen) {
        ::close(m_fd);
        m_fd = -1;
        m_bOpen = FALSE;
        m_bLastWrite = FALSE;
    }
    return TRUE;
}

int CSeriesPort::Write(const BYTE* data, int count)
{
    int result = 0;
    if (m_bOpen && data && count > 0) {
        // Unread input is discarded before every request. Output is not purged: write() returns
        // before the bytes have left, and the previous request must still go out whole.
        ::tcflush(m_fd, TCIFLUSH);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(5000);
        int done = 0;
        while (done < count) {
            ssize_t n = ::write(m_fd, data + done, static_cast<size_t>(count - done));
            if (n > 0) {
                done += static_cast<int>(n);
                continue;
            }
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0 && errno == EAGAIN) {
                auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                                deadline - std::chrono::steady_clock::now())
                                .count();
                if (left <= 0)
                    break;
                pollfd pfd{m_fd, POLLOUT, 0};
                ::poll(&pfd, 1, static_cast<int>(left));
                continue;
            }
            break;
        }
        result = done == count ? count : 0;
    }
    m_bLastWrite = result == count ? TRUE : FALSE;
    Log(true, data, count);
    return result;
}

int CSeriesPort::Read(BYTE* buffer, int maxCount)
{
    int got = 0;
    if (m_bOpen && buffer && maxCount > 0) {
        int queued = Queued();
        int want = queued < maxCount ? queued : maxCount;
        while (want > 0) {
            ssize_t n = ::read(m_fd, buffer + got, static_cast<size_t>(want));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            got += static_cast<int>(n);
            want -= static_cast<int>(n);
        }
    }
    Log(false, buffer, got);
    return got;
}

int CSeriesPort::Queued()
{
    if (!m_bOpen)
        return -1;
    int n = 0;
    if (::ioctl(m_fd, FIONREAD, &n) != 0)
        return -1;
    return n;
}

void CSeriesPort::WaitReadable(int timeoutMs)
{
    if (!m_bOpen || timeoutMs <= 0)
        return;
    pollfd pfd{m_fd, POLLIN, 0};
    int r = ::poll(&pfd, 1, timeoutMs);
    // A hung-up line reports at once; do not spin on it.
    if (r > 0 && (pfd.revents & (POLLHUP | POLLERR)) && !(pfd.revents & POLLIN))
        ::usleep(static_cast<useconds_t>((timeoutMs < 50 ? timeoutMs : 50) * 1000));
}

void CSeriesPort::Log(bool write, const BYTE* data, int count)
{
    if (!m_log.IsOpen())
        return;
    const QByteArray line = FormatTrafficLine(QDateTime::currentDateTime(), write, data, count);
    if (m_rotateBytes > 0 && m_log.GetSize() + line.size() > m_rotateBytes && m_log.GetSize() > 0) {
        m_log.Close();
        QFile::remove(m_logPath + QStringLiteral(".1"));
        QFile::rename(m_logPath, m_logPath + QStringLiteral(".1"));
        m_log.Open(m_logPath, FALSE, CMemoryFile::OPEN_ALWAYS);
    }
    m_log.Append(line.constData(), static_cast<std::size_t>(line.size()));
}

} // namespace fenwright
