/*
 * Plays a drive's boot loader on the master end of a pty, in one thread. Run gathers bytes and
 * hands them to Process, which cuts them into frames for HandleCommand or HandleYModem; m_mode,
 * moved on by these two, decides how the next bytes are read. A finished batch goes through
 * FinishImage to whoever sits in WaitForImages. m_mutex guards the mode and the records that the
 * getters copy out, and it is released before sending, since a paced send sleeps.
 */
#include "sim/boot/BootSim.h"

#include "loader/Crc16.h"
#include "platform/Pty.h"

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace sim {

using fenwright::Crc16Modbus;

namespace {

double NowMs()
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void SleepUntil(double ms)
{
    double left = ms - NowMs();
    if (left > 0)
        std::this_thread::sleep_for(std::chrono::microseconds(static_cast<long>(left * 1000)));
}

// termios speeds are symbolic constants, not rates, so they are mapped one by one. An unlisted
// speed gives 0, which matches no expected rate, and LineOk then refuses the line.
int RateOf(speed_t s)
{
    switch (s) {
    case B1200:
        return 1200;
    case B2400:
        return 2400;
    case B4800:
        return 4800;
    case B9600:
        return 9600;
    case B19200:
        return 19200;
    case B38400:
        return 38400;
    case B57600:
        return 57600;
    case B115200:
        return 115200;
    case B230400:
        return 230400;
    case B460800:
        return 460800;
    default:
        return 0;
    }
}

constexpr BYTE SOH = 0x01, STX = 0x02, EOT = 0x04, ACK = 0x06, NAK = 0x15, CREQ = 0x43;

} // namespace

// Writes the six words low byte first into bytes 0 to 11 and leaves the other 20 bytes zero:
// 0x1234 is stored as 0x34, 0x12.
void BootSimConfig::SetLabel(WORD company, WORD line, WORD series, WORD model, WORD mcu, WORD fpga)
{
    label.fill(0);
    WORD w[6] = {company, line, series, model, mcu, fpga};
    for (int i = 0; i < 6; ++i) {
        label[2 * i] = static_cast<BYTE>(w[i]);
        label[2 * i + 1] = static_cast<BYTE>(w[i] >> 8);
    }
}

BootSim::BootSim(BootSimConfig config) : m_cfg(config) {}

BootSim::~BootSim()
{
    Stop();
}

bool BootSim::Start()
{
    m_pty = std::make_unique<platform::Pty>();
    if (!m_pty->Open())
        return false;
    m_paths.push_back(m_pty->SlavePath());
    m_stop = false;
    m_thread = std::thread([this] { Run(); });
    return true;
}

void BootSim::Stop()
{
    // The thread uses both ptys, so it is joined before they are destroyed; the joinable test lets
    // the destructor call this again.
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
    m_oldPty.reset();
    m_pty.reset();
}

std::string BootSim::SlavePath() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_paths.empty() ? std::string() : m_paths.back();
}

std::vector<std::string> BootSim::Paths() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_paths;
}

std::vector<ReceivedImage> BootSim::Images() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_images;
}

std::vector<std::pair<BYTE, BYTE>> BootSim::RequestFormats() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_formats;
}

std::vector<int> BootSim::BaudCodes() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_baudCodes;
}

std::vector<int> BootSim::BlockNumbers() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_blockNumbers;
}

std::vector<int> BootSim::Commands() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_commands;
}

int BootSim::EotCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_eots;
}

int BootSim::HeaderCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_headers;
}

int BootSim::LineErrors() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_lineErrors;
}

bool BootSim::InBootMode() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_mode != Mode::App;
}

int BootSim::ExpectedBaud() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_expectedBaud;
}

// Images already in count at once. FinishImage also wakes this for an incomplete image, which the
// predicate does not count.
bool BootSim::WaitForImages(std::size_t n, int timeoutMs) const
{
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_cv.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] {
        std::size_t complete = 0;
        for (const auto& i : m_images)
            complete += i.complete ? 1 : 0;
        return complete >= n;
    });
}

void BootSim::Run()
{
    std::vector<BYTE> buf;
    while (!m_stop) {
        const double now = NowMs();
        if (m_oldPty && now >= m_vanishAt)
            m_oldPty.reset(); // the old device node goes away
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            // The request for a header repeats every 1000 ms; HandleCommand sets m_nextC to 0 so
            // that the first one goes out on the next pass.
            if (m_mode == Mode::WaitHeader && !m_cfg.neverSendC && now >= m_nextC) {
                m_nextC = now + 1000;
                lock.unlock();
                SendRaw(&CREQ, 1);
            }
        }
        pollfd pfd{m_pty->MasterFd(), POLLIN, 0};
        if (::poll(&pfd, 1, 10) > 0 && (pfd.revents & POLLIN)) {
            BYTE chunk[4096];
            ssize_t n = ::read(m_pty->MasterFd(), chunk, sizeof chunk);
            if (n > 0) {
                // The pty delivers bytes at once, so the time they would take on the line is
                // booked here and a reply waits for it: 8 bytes of 11 bits at 9600 take about 9.2
                // ms.
                if (m_cfg.paceBaud > 0)
                    m_lineFreeAt = std::max(m_lineFreeAt, NowMs()) + static_cast<double>(n) * CharTimeMs();
                buf.insert(buf.end(), chunk, chunk + n);
                Process(buf);
            }
        } else if (pfd.revents & (POLLHUP | POLLERR)) {
            // Nobody has the slave open: idle until someone does.
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
}

// A character is a start bit, 8 data bits, an optional parity bit and one or two stop bits. The
// callers test paceBaud first, since 0 would divide by zero.
double BootSim::CharTimeMs()
{
    termios tio{};
    int bits = 11;
    int rate = m_cfg.paceBaud;
    if (::tcgetattr(m_pty->MasterFd(), &tio) == 0) {
        bits = 1 + 8 + ((tio.c_cflag & PARENB) ? 1 : 0) + ((tio.c_cflag & CSTOPB) ? 2 : 1);
    }
    return bits * 1000.0 / rate;
}

// On a pty the master end reports the settings made on the slave end, which is how the sender's
// rate and stop bits are seen. Takes m_mutex itself, so the caller must not hold it.
bool BootSim::LineOk()
{
    termios tio{};
    if (::tcgetattr(m_pty->MasterFd(), &tio) != 0)
        return false;
    const int rate = RateOf(cfgetospeed(&tio));
    std::lock_guard<std::mutex> lock(m_mutex);
    bool ok = rate == m_expectedBaud && (tio.c_cflag & CSTOPB) && !(tio.c_cflag & PARENB) &&
              (tio.c_cflag & CSIZE) == CS8;
    if (!ok)
        ++m_lineErrors;
    return ok;
}

// When paced, sleeps until the last character would have left the line and then writes the data in
// one go.
void BootSim::SendRaw(const BYTE* data, std::size_t len)
{
    if (m_cfg.paceBaud > 0) {
        m_lineFreeAt = std::max(m_lineFreeAt, NowMs());
        SleepUntil(m_lineFreeAt + static_cast<double>(len) * CharTimeMs());
    }
    m_pty->Write(data, len);
}

// A dropped reply still takes a number, so dropReply = 2 loses only the second. The single-byte
// answers of HandleYModem go through SendRaw and are not counted.
void BootSim::Reply(std::vector<BYTE> frame)
{
    int n;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        n = ++m_replies;
    }
    if (n == m_cfg.dropReply)
        return;
    if (n == m_cfg.shortReply)
        frame.resize(frame.size() / 2);
    SendRaw(frame.data(), frame.size());
}

// Takes complete frames off the front of the buffer and leaves a partial one for the next read to
// finish. The mode is read again on each pass because the frame just handled may have changed it.
void BootSim::Process(std::vector<BYTE>& buf)
{
    while (!buf.empty()) {
        Mode mode;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            mode = m_mode;
        }
        // In these modes only 0x56 commands are looked for. With station 1 the address equals SOH,
        // so a block numbered 86 (0x56) starts like one; the CRC tells them apart and a mismatch
        // goes on to HandleYModem.
        const bool ymodem = mode == Mode::WaitHeader || mode == Mode::Data || mode == Mode::AfterFirstEot ||
                            mode == Mode::WaitNullHeader;
        // A boot command: station, function, fixed length, valid CRC (low byte first).
        if (buf[0] == m_cfg.station && (!ymodem || (buf.size() >= 2 && buf[1] == 0x56))) {
            if (buf.size() < 2)
                return;
            const int len = buf[1] == 0x45 ? 8 : buf[1] == 0x46 ? 11 : buf[1] == 0x56 ? 8 : 0;
            if (len > 0) {
                if (static_cast<int>(buf.size()) < len)
                    return;
                const WORD crc = Crc16Modbus(buf.data(), static_cast<std::size_t>(len - 2));
                if (buf[len - 2] == (crc & 0xFF) && buf[len - 1] == (crc >> 8)) {
                    std::vector<BYTE> frame(buf.begin(), buf.begin() + len);
                    buf.erase(buf.begin(), buf.begin() + len);
                    {
                        std::lock_guard<std::mutex> lock(m_mutex);
                        m_commands.push_back(frame[1]);
                    }
                    if (LineOk())
                        HandleCommand(frame.data(), len);
                    continue;
                }
            }
            if (!ymodem) {
                // Dropping a single byte lets the search resume at the next one, so that a frame
                // after noise is still found.
                buf.erase(buf.begin());
                continue;
            }
        }
        if (!ymodem) {
            buf.erase(buf.begin());
            continue;
        }
        const int used = HandleYModem(buf);
        if (used == 0)
            return;
        buf.erase(buf.begin(), buf.begin() + used);
    }
}

bool BootSim::HandleCommand(const BYTE* f, int len)
{
    (void)len;
    const BYTE s = m_cfg.station;
    Mode mode;
    bool silent;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        mode = m_mode;
        silent = m_silent;
    }
    if (silent)
        return false;
    auto withCrc = [](std::vector<BYTE> v) {
        const WORD crc = Crc16Modbus(v.data(), v.size());
        v.push_back(static_cast<BYTE>(crc & 0xFF));
        v.push_back(static_cast<BYTE>(crc >> 8));
        return v;
    };
    if (mode == Mode::App) {
        // Asking for 0x10 words gives 0x20 label bytes, a reply of 3 + 32 + 2 = 37 bytes.
        if (f[1] == 0x45 && f[2] == 0x00 && f[3] == 0x10 && f[5] == 0x10) {
            std::vector<BYTE> r{s, 0x45, 0x20};
            r.insert(r.end(), m_cfg.label.begin(), m_cfg.label.end());
            Reply(withCrc(r));
            return true;
        }
        if (f[1] == 0x45 && f[2] == 0x00 && f[3] == 0x04 && f[5] == 0x01) {
            Reply(withCrc(
                {s, 0x45, 0x02, static_cast<BYTE>(m_cfg.status >> 8), static_cast<BYTE>(m_cfg.status)}));
            return true;
        }
        if (f[1] == 0x46 && f[2] == 0x00 && f[3] == 0x05 && f[8] == 0x01) {
            Reply(withCrc({s, 0x46, 0x00, 0x05, static_cast<BYTE>(m_cfg.jumpValue >> 8),
                           static_cast<BYTE>(m_cfg.jumpValue)}));
            // The reply goes out before the mode changes; a jump value other than 1 leaves the
            // simulator in application mode.
            if (m_cfg.jumpValue != 1)
                return true;
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                m_mode = Mode::BootCommands;
                m_silent = m_cfg.silentAfterJump;
                m_transferred = false;
                m_expectedBaud = 115200;
            }
            if (m_cfg.reappearAfterJump) {
                auto fresh = std::make_unique<platform::Pty>();
                if (fresh->Open()) {
                    // The old pty carried the reply and stays open until m_vanishAt, when Run
                    // destroys it; from here on only the new one is read.
                    m_oldPty = std::move(m_pty);
                    m_pty = std::move(fresh);
                    m_vanishAt = NowMs() + m_cfg.vanishAfterMs;
                    std::lock_guard<std::mutex> lock(m_mutex);
                    m_paths.push_back(m_pty->SlavePath());
                }
            }
            return true;
        }
        return false;
    }
    if (f[1] != 0x56)
        return false;
    if (f[2] == 0x00 && f[3] == 0x01) {
        int n;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            n = ++m_baudRequests;
        }
        if (n <= m_cfg.refuseBaudSwitch)
            return false;
        const int code = (f[4] << 8) | f[5];
        // Echoes the frame, whose CRC still fits. The new rate is expected only after the reply:
        // code 3 means 19200, and a code above 7 is answered but leaves the rate alone.
        Reply(std::vector<BYTE>(f, f + 8));
        std::lock_guard<std::mutex> lock(m_mutex);
        m_baudCodes.push_back(code);
        if (code >= 0 && code < 8)
            m_expectedBaud = kRates[code];
        return true;
    }
    if (f[2] == 0x00 && f[3] == 0x02) {
        {
            // Recorded before the reply: whoever got the reply finds it in the list.
            std::lock_guard<std::mutex> lock(m_mutex);
            m_formats.emplace_back(f[4], f[5]);
        }
        Reply(std::vector<BYTE>(f, f + 8));
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_transferred) {
            m_pendingChip = f[5];
            m_mode = Mode::WaitHeader;
            m_nextC = 0;
            m_dataBlocks = 0;
            m_nakDone = 0;
            m_lastBlock = 0;
            m_current = {};
        } else {
            // The request after the transfer: the loader starts the program (or waits) and
            // answers as the application again, at the rate the line now has.
            m_mode = Mode::App;
            m_transferred = false;
        }
        return true;
    }
    return false;
}

int BootSim::HandleYModem(std::vector<BYTE>& buf)
{
    const BYTE first = buf[0];
    if (first == EOT) {
        Mode mode;
        int eots;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            mode = m_mode;
            eots = ++m_eots;
        }
        (void)eots;
        // The end runs Data, first EOT, AfterFirstEot, second EOT, WaitNullHeader; with
        // nakFirstEot the first is NAKed but the mode still moves on.
        if (mode == Mode::Data || mode == Mode::WaitHeader) {
            if (m_cfg.nakFirstEot) {
                SendRaw(&NAK, 1);
            } else {
                SendRaw(&ACK, 1);
            }
            std::lock_guard<std::mutex> lock(m_mutex);
            m_mode = Mode::AfterFirstEot;
        } else if (mode == Mode::AfterFirstEot) {
            SendRaw(&ACK, 1);
            std::lock_guard<std::mutex> lock(m_mutex);
            m_mode = Mode::WaitNullHeader;
        } else {
            SendRaw(&ACK, 1);
        }
        return 1;
    }
    if (first != SOH && first != STX)
        return 1;
    // A block is the start byte, the number, its complement, the data and two CRC bytes, so 133 or
    // 1029 bytes.
    const std::size_t area = first == SOH ? 128 : 1024;
    if (buf.size() < area + 5)
        return 0;
    const BYTE number = buf[1];
    const BYTE complement = buf[2];
    const BYTE* data = buf.data() + 3;
    const WORD crc = Crc16Modbus(data, area);
    const bool crcOk = buf[3 + area] == (crc >> 8) && buf[4 + area] == (crc & 0xFF);
    const int used = static_cast<int>(area + 5);
    // Number and complement add up to 0xFF: 0x56 goes with 0xA9. A bad block is consumed whole and
    // asked for again.
    if (static_cast<BYTE>(number + complement) != 0xFF || !crcOk) {
        SendRaw(&NAK, 1);
        return used;
    }
    std::unique_lock<std::mutex> lock(m_mutex);
    if (m_mode == Mode::WaitHeader || m_mode == Mode::WaitNullHeader || m_mode == Mode::AfterFirstEot) {
        if (number != 0) {
            lock.unlock();
            SendRaw(&NAK, 1);
            return used;
        }
        if (data[0] == 0) {
            // The null header ends the batch.
            const bool hadHeader = m_mode != Mode::WaitHeader;
            m_mode = Mode::BootCommands;
            if (hadHeader)
                FinishImage();
            lock.unlock();
            SendRaw(&ACK, 1);
            return used;
        }
        ++m_headers;
        m_current = {};
        // strnlen stops at the block's end when the name has no terminator. The size is decimal
        // text after the name's zero byte; strtol stops at the first non-digit, and a name that
        // fills the block gives size 0.
        m_current.name.assign(reinterpret_cast<const char*>(data),
                              strnlen(reinterpret_cast<const char*>(data), area));
        const char* sizeText = reinterpret_cast<const char*>(data) + m_current.name.size() + 1;
        m_current.size = m_current.name.size() + 1 < area ? std::strtol(sizeText, nullptr, 10) : 0;
        m_current.chipType = m_pendingChip;
        m_mode = Mode::Data;
        lock.unlock();
        std::this_thread::sleep_for(std::chrono::milliseconds(m_cfg.eraseMs));
        SendRaw(&ACK, 1);
        return used;
    }
    if (m_mode != Mode::Data) {
        lock.unlock();
        SendRaw(&NAK, 1);
        return used;
    }
    m_blockNumbers.push_back(number);
    // m_lastBlock counts on past 255 while the wire number wraps, so block 256 arrives as 0. The
    // m_dataBlocks test keeps a repeated header, number 0, from passing as a resend before any
    // data came.
    if (number == static_cast<BYTE>(m_lastBlock) && m_dataBlocks > 0) {
        lock.unlock(); // a resend of a block already taken: its ACK was lost
        SendRaw(&ACK, 1);
        return used;
    }
    if (number != static_cast<BYTE>(m_lastBlock + 1)) {
        lock.unlock();
        SendRaw(&NAK, 1);
        return used;
    }
    const int index = m_dataBlocks + 1;
    // A NAKed block moves neither counter, so its repeat has the same index; m_nakDone lets it
    // through then unless nakAlways is set.
    if (index == m_cfg.nakBlock && (m_cfg.nakAlways || m_nakDone == 0)) {
        ++m_nakDone;
        lock.unlock();
        SendRaw(&NAK, 1);
        return used;
    }
    m_dataBlocks = index;
    m_lastBlock = index;
    m_current.data.insert(m_current.data.end(), data, data + area);
    lock.unlock();
    SendRaw(&ACK, 1);
    return used;
}

void BootSim::FinishImage()
{
    // Called with the lock held.
    ReceivedImage img = m_current;
    // With 1000 bytes announced and one 1024-byte block received, 1024 >= 1000, so the image is
    // complete and its padding is cut off. A short one is stored as it came.
    img.complete = static_cast<long>(img.data.size()) >= img.size && img.size > 0;
    if (img.complete)
        img.data.resize(static_cast<std::size_t>(img.size));
    m_images.push_back(std::move(img));
    // Makes the next format request return to application mode instead of starting a transfer.
    m_transferred = true;
    m_current = {};
    m_cv.notify_all();
}

} // namespace sim
