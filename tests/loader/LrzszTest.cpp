// lrzsz's `rb` as an independent YModem receiver. The boot loader's block CRC is not standard, so a
// small proxy between our sender and `rb` rewrites each block's CRC to CRC-16/XMODEM (checking the
// CRC-16/MODBUS on the way), answers both EOTs itself while passing the first one on to `rb`, and
// hands the null header to `rb` when it asks for the next file.
#include "LoaderTestUtil.h"

#include "loader/Crc16.h"
#include "loader/SeriesPort.h"
#include "loader/YModemProtocol.h"
#include "platform/Pty.h"

#include <QFile>

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <deque>
#include <fcntl.h>
#include <optional>
#include <poll.h>
#include <string>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace fenwright;

namespace {

WORD Crc16Xmodem(const BYTE* p, std::size_t n)
{
    WORD crc = 0;
    for (std::size_t i = 0; i < n; ++i) {
        crc ^= static_cast<WORD>(p[i] << 8);
        for (int b = 0; b < 8; ++b)
            crc = (crc & 0x8000) ? static_cast<WORD>((crc << 1) ^ 0x1021) : static_cast<WORD>(crc << 1);
    }
    return crc;
}

// Whether `pid` sleeps in read() on its standard input; empty when the kernel does not tell.
// rb discards its tty input right after each byte it sends (ACK, 'C', NAK), so whatever reaches it
// before then is lost.
std::optional<bool> BlockedInStdinRead(pid_t pid)
{
    const std::optional<std::string> line = testenv::SyscallLine("/proc/" + std::to_string(pid));
    if (!line)
        return std::nullopt;
    const std::string& s = *line;
    if (s.rfind("running", 0) == 0)
        return false;
    return s.rfind(std::to_string(SYS_read) + " 0x0 ", 0) == 0;
}

class Proxy
{
public:
    Proxy(platform::Pty& sender, platform::Pty& rb) : m_sender(sender), m_rb(rb) {}
    ~Proxy() { Stop(); }
    void Start(pid_t rbPid)
    {
        m_rbPid = rbPid;
        m_thread = std::thread([this] { Run(); });
    }
    void Stop()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
    }
    // Waits (bounded) until rb has sent its first byte on to the sender.
    bool WaitRbStarted(int timeoutMs) const
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (m_fromRb == 0 && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return m_fromRb > 0;
    }
    std::atomic<int> badCrc{0};
    std::atomic<bool> rbAckedEot{false};

private:
    // rb never reads between sending and purging, so once it sleeps in read() the purge of what it
    // sent last is done.
    bool RbReadsNow()
    {
        const std::optional<bool> reading = BlockedInStdinRead(m_rbPid);
        if (!reading)
            std::this_thread::sleep_for(std::chrono::milliseconds(50)); // cannot see it: give it time
        return !reading || *reading;
    }

    void Run()
    {
        std::vector<BYTE> fromSender;
        // One packet at a time goes to rb, each once rb has answered the one before: should the
        // sender resend a block whose ACK came late, the copies still reach rb one by one.
        std::deque<std::vector<BYTE>> toRb;
        bool rbAnswered = true;
        bool eotFromSender = false, eot1Written = false, eot1Acked = false, rbWantsHeader = false;
        std::vector<BYTE> nullHeader;
        while (!m_stop) {
            pollfd fds[2] = {{m_rb.MasterFd(), POLLIN, 0}, {m_sender.MasterFd(), POLLIN, 0}};
            const bool waitingForRb = rbAnswered && (!toRb.empty() || (rbWantsHeader && !nullHeader.empty()));
            ::poll(fds, 2, waitingForRb ? 1 : 20);
            BYTE buf[4096];
            // From rb to the sender, until the sender's first EOT.
            size_t n = m_rb.Read(buf, sizeof buf, 0);
            m_fromRb += static_cast<int>(n);
            if (n > 0)
                rbAnswered = true;
            for (size_t i = 0; i < n; ++i) {
                if (!eotFromSender)
                    m_sender.Write(&buf[i], 1);
                if (!eot1Acked && eot1Written && buf[i] == 0x06)
                    eot1Acked = rbAckedEot = true;
                else if (eot1Acked && buf[i] == 'C')
                    rbWantsHeader = true;
            }
            n = m_sender.Read(buf, sizeof buf, 0);
            fromSender.insert(fromSender.end(), buf, buf + n);
            while (!fromSender.empty()) {
                const BYTE first = fromSender[0];
                if (first == 0x04) {
                    fromSender.erase(fromSender.begin());
                    // Both EOTs are answered here: rb acknowledges its one EOT only after a quiet
                    // second, half of the sender's wait. That rb took it shows in rbAckedEot.
                    if (!eotFromSender) {
                        eotFromSender = true;
                        toRb.push_back({first});
                    }
                    const BYTE ack = 0x06;
                    m_sender.Write(&ack, 1);
                    continue;
                }
                const size_t area = first == 0x01 ? 128 : first == 0x02 ? 1024 : 0;
                if (area == 0) {
                    fromSender.erase(fromSender.begin());
                    continue;
                }
                if (fromSender.size() < area + 5)
                    break;
                std::vector<BYTE> packet(fromSender.begin(),
                                         fromSender.begin() + static_cast<long>(area + 5));
                fromSender.erase(fromSender.begin(), fromSender.begin() + static_cast<long>(area + 5));
                const WORD modbus = Crc16Modbus(packet.data() + 3, area);
                if (packet[area + 3] != (modbus >> 8) || packet[area + 4] != (modbus & 0xFF))
                    ++badCrc;
                const WORD x = Crc16Xmodem(packet.data() + 3, area);
                packet[area + 3] = static_cast<BYTE>(x >> 8);
                packet[area + 4] = static_cast<BYTE>(x & 0xFF);
                if (eotFromSender)
                    nullHeader = packet;
                else
                    toRb.push_back(std::move(packet));
            }
            if (!rbAnswered)
                continue;
            if (!toRb.empty()) {
                if (RbReadsNow()) {
                    m_rb.Write(toRb.front().data(), toRb.front().size());
                    eot1Written = eot1Written || toRb.front() == std::vector<BYTE>{0x04};
                    toRb.pop_front();
                    rbAnswered = false;
                }
            } else if (eot1Acked && rbWantsHeader && !nullHeader.empty() && RbReadsNow()) {
                // Kept: should rb time out and ask again, it gets the null header again.
                m_rb.Write(nullHeader.data(), nullHeader.size());
                rbWantsHeader = false;
                rbAnswered = false;
            }
        }
    }

    platform::Pty& m_sender;
    platform::Pty& m_rb;
    pid_t m_rbPid = -1;
    std::atomic<int> m_fromRb{0};
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
};

class NoCallback : public ICallbackEvent
{
public:
    void Notify(int, int, int) override {}
    BOOL IsQuit() override { return FALSE; }
};

pid_t StartRb(const std::string& tty, const std::string& dir)
{
    const std::string errPath = dir + "/rb.log";
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::setsid();
        int fd = ::open(tty.c_str(), O_RDWR);
        int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0 || err < 0 || ::chdir(dir.c_str()) != 0)
            ::_exit(126);
        ::dup2(fd, 0);
        ::dup2(fd, 1);
        ::dup2(err, 2);
        ::execl("/usr/bin/rb", "rb", "-vv", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    return pid;
}

int WaitExit(pid_t pid, int timeoutMs)
{
    for (int waited = 0; waited < timeoutMs; waited += 10) {
        int status = 0;
        if (::waitpid(pid, &status, WNOHANG) == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    return -2;
}

} // namespace

class Lrzsz : public ::testing::TestWithParam<std::size_t>
{
};

TEST_P(Lrzsz, RbReceivesByteIdenticalFile)
{
    if (::access("/usr/bin/rb", X_OK) != 0)
        GTEST_SKIP() << "lrzsz is not installed";
    {
        const std::size_t n = GetParam();
        const QString dir = testenv::ScratchDir(QStringLiteral("fw_lrzsz_%1").arg(n));
        platform::Pty senderSide, rbSide;
        ASSERT_TRUE(senderSide.Open());
        ASSERT_TRUE(rbSide.Open());
        CSeriesPort port(dir + QStringLiteral("/log.txt"));
        ASSERT_EQ(port.Open(senderSide.SlavePath(), 115200, 8, 0, 2), TRUE);
        const pid_t rb = StartRb(rbSide.SlavePath(), dir.toStdString());
        ASSERT_GT(rb, 0);
        Proxy proxy(senderSide, rbSide);
        proxy.Start(rb);
        // rb listens for a quiet second before its first 'C'; the sender waits for it only
        // kWaitC, so it starts once the 'C' is queued on its port.
        EXPECT_TRUE(proxy.WaitRbStarted(30000));

        const auto payload = fwtest::Pattern(n, static_cast<unsigned>(n));
        NoCallback cb;
        CYModemProtocol sender(&cb);
        EXPECT_EQ(sender.Transfer(static_cast<std::int64_t>(n), &port, QStringLiteral("fw%1.bin").arg(n),
                                  payload.data()),
                  TRUE);
        EXPECT_EQ(WaitExit(rb, 15000), 0);
        proxy.Stop();
        EXPECT_EQ(proxy.badCrc.load(), 0);
        EXPECT_TRUE(proxy.rbAckedEot.load());
        if (HasFailure()) {
            QFile rbLog(dir + QStringLiteral("/rb.log"));
            if (rbLog.open(QIODevice::ReadOnly))
                ADD_FAILURE() << "rb said: " << rbLog.readAll().replace('\r', '\n').toStdString();
            QFile traffic(dir + QStringLiteral("/log.txt"));
            if (traffic.open(QIODevice::ReadOnly)) {
                const QList<QByteArray> lines = traffic.readAll().split('\n');
                std::string tail;
                for (qsizetype i = lines.size() > 12 ? lines.size() - 12 : 0; i < lines.size(); ++i)
                    tail += lines[i].left(90).toStdString() + "\n";
                ADD_FAILURE() << "the sender's last traffic:\n" << tail;
            }
        }
        QFile got(dir + QStringLiteral("/fw%1.bin").arg(n));
        ASSERT_TRUE(got.open(QIODevice::ReadOnly));
        const QByteArray bytes = got.readAll();
        EXPECT_EQ(bytes,
                  QByteArray(reinterpret_cast<const char*>(payload.data()), static_cast<qsizetype>(n)));
    }
}

INSTANTIATE_TEST_SUITE_P(Payloads, Lrzsz, ::testing::Values(1, 1024, 1025, 300000));
