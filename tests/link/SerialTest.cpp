#include "link/kovalin/Serial.h"
#include "platform/Pty.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>

#include <sys/ioctl.h>

using namespace kovalin;
using Clock = std::chrono::steady_clock;

namespace {

class SerialTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(pty.Open()); }
    QString Path() const { return QString::fromStdString(pty.SlavePath()); }
    platform::Pty pty;
};

class RecordingPort : public CSerialEx
{
public:
    ~RecordingPort() override { Close(); }
    void OnEvent(DWORD events, DWORD) override
    {
        BYTE buf[256];
        DWORD n = 0;
        Read(buf, sizeof buf, &n);
        std::lock_guard lk(m);
        lastEvents = events;
        data.append(reinterpret_cast<char*>(buf), n);
    }
    std::string Data()
    {
        std::lock_guard lk(m);
        return data;
    }
    std::mutex m;
    DWORD lastEvents = 0;
    std::string data;
};

} // namespace

TEST_F(SerialTest, SecondOpenIsRefusedAndFirstHandleStillWorks)
{
    CSerial port;
    ASSERT_EQ(port.Open(Path()), 0u);
    EXPECT_EQ(port.Open(Path()), ERROR_ALREADY_INITIALIZED);
    EXPECT_EQ(port.GetLastError(), ERROR_ALREADY_INITIALIZED);
    EXPECT_EQ(port.Write("abc"), 0u);
    char buf[8] = {};
    EXPECT_EQ(pty.Read(buf, 3, 2000, true), 3u);
    EXPECT_EQ(std::string(buf, 3), "abc");
    // Another object cannot share the device either.
    CSerial other;
    EXPECT_NE(other.Open(Path()), 0u);
    EXPECT_FALSE(other.IsOpen());
}

TEST_F(SerialTest, ClosedPortAnswersInvalidHandle)
{
    CSerial port;
    BYTE b = 0;
    EXPECT_EQ(port.Write(&b, 1), ERROR_INVALID_HANDLE);
    EXPECT_EQ(port.Read(&b, 1), ERROR_INVALID_HANDLE);
    EXPECT_EQ(port.Setup(9600, 8, 0, 0), ERROR_INVALID_HANDLE);
    EXPECT_EQ(port.SetupHandshaking(0), ERROR_INVALID_HANDLE);
    EXPECT_EQ(port.WaitEvent(10), ERROR_INVALID_HANDLE);
    EXPECT_EQ(port.GetBaudrate(), -1);
    EXPECT_EQ(port.GetParity(), -1);
    EXPECT_EQ(port.GetEventMask(), 0u);
    EXPECT_EQ(port.Close(), 0u);
    EXPECT_EQ(port.Open(QStringLiteral("/dev/kv-no-such-port")), ERROR_FILE_NOT_FOUND);
    EXPECT_FALSE(port.IsOpen());
}

TEST_F(SerialTest, NonBlockingReadOnIdlePortReturnsAtOnceEmpty)
{
    CSerial port;
    ASSERT_EQ(port.Open(Path()), 0u);
    BYTE buf[16];
    DWORD n = 99;
    EXPECT_EQ(port.Read(buf, sizeof buf, &n), 0u);
    EXPECT_EQ(n, 0u);
    // What is there comes back, without waiting for the rest of the buffer.
    ASSERT_TRUE(pty.Write("\x01\x02", 2));
    // The pty hands the bytes over asynchronously: wait until both are queued.
    int queued = 0;
    for (auto until = Clock::now() + std::chrono::seconds(5);
         Clock::now() < until && (::ioctl(port.Handle(), FIONREAD, &queued) != 0 || queued < 2);)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(port.Read(buf, sizeof buf, &n), 0u);
    EXPECT_EQ(n, 2u);
}

TEST_F(SerialTest, BlockingReadTimesOutWith1460)
{
    CSerial port;
    ASSERT_EQ(port.Open(Path()), 0u);
    ASSERT_EQ(port.SetupReadTimeouts(CSerial::ReadTimeoutBlocking), 0u);
    EXPECT_EQ(port.SetupReadTimeouts(2), E_INVALIDARG);
    ASSERT_TRUE(pty.Write("x", 1));
    BYTE buf[4];
    DWORD n = 0;
    EXPECT_EQ(port.Read(buf, sizeof buf, &n, 50), ERROR_TIMEOUT);
    EXPECT_EQ(n, 1u);
}

// A pty keeps speed and stop bits but forces 8 data bits without parity, so only those two are
// read back here.
TEST_F(SerialTest, LineSettingsRoundTrip)
{
    struct Case
    {
        DWORD baud;
        BYTE bits;
        DWORD parity;
        BYTE stop;
    };
    const Case cases[] = {
        {9600, 8, NOPARITY, ONESTOPBIT},    {19200, 8, EVENPARITY, ONESTOPBIT},
        {115200, 8, NOPARITY, TWOSTOPBITS}, {57600, 7, ODDPARITY, TWOSTOPBITS},
        {38400, 8, MARKPARITY, ONESTOPBIT}, {4800, 8, SPACEPARITY, ONESTOPBIT},
    };
    CSerial port;
    ASSERT_EQ(port.Open(Path()), 0u);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.baud);
        ASSERT_EQ(port.Setup(c.baud, c.bits, c.parity, c.stop), 0u);
        EXPECT_EQ(port.GetBaudrate(), static_cast<int>(c.baud));
        EXPECT_EQ(port.GetStopBits(), c.stop);
    }
}

TEST_F(SerialTest, RefusedSettingsLeaveTheLineUnchanged)
{
    CSerial port;
    ASSERT_EQ(port.Open(Path()), 0u);
    ASSERT_EQ(port.Setup(19200, 8, EVENPARITY, TWOSTOPBITS), 0u);
    ASSERT_EQ(port.SetupHandshaking(CSerial::HandshakeSoftware), 0u);
    EXPECT_EQ(port.Setup(9600, 8, NOPARITY, ONE5STOPBITS), E_INVALIDARG);
    EXPECT_EQ(port.Setup(9600, 9, NOPARITY, ONESTOPBIT), E_INVALIDARG);
    EXPECT_EQ(port.SetupHandshaking(3), E_INVALIDARG);
    EXPECT_EQ(port.GetLastError(), E_INVALIDARG);
    EXPECT_EQ(port.GetBaudrate(), 19200);
    EXPECT_EQ(port.GetStopBits(), TWOSTOPBITS);
    EXPECT_EQ(port.GetHandshaking(), CSerial::HandshakeSoftware);
}

TEST_F(SerialTest, HandshakingModesReadBack)
{
    CSerial port;
    ASSERT_EQ(port.Open(Path()), 0u);
    for (int mode : {CSerial::HandshakeSoftware, CSerial::HandshakeOff, CSerial::HandshakeSoftware}) {
        ASSERT_EQ(port.SetupHandshaking(mode), 0u);
        EXPECT_EQ(port.GetHandshaking(), mode);
    }
    EXPECT_EQ(port.GetEventMask(), EV_DEFAULT_MASK);
    ASSERT_EQ(port.SetEventChar('\n', true), 0u);
    EXPECT_EQ(port.GetEventMask(), EV_DEFAULT_MASK | EV_RXFLAG);
    EXPECT_EQ(port.GetEventChar(), '\n');
}

TEST_F(SerialTest, ListenerDeliversArrivingBytes)
{
    RecordingPort port;
    ASSERT_EQ(port.Open(Path(), 0, 0, true), 0u);
    EXPECT_EQ(port.StartListener(), 0u); // already running
    ASSERT_TRUE(pty.Write("hello", 5));
    auto until = Clock::now() + std::chrono::seconds(5);
    while (port.Data().size() < 5 && Clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    EXPECT_EQ(port.Data(), "hello");
    EXPECT_EQ(port.lastEvents, EV_RXCHAR);
}

TEST_F(SerialTest, StopListenerReturnsWhileTheListenerWaits)
{
    RecordingPort port;
    ASSERT_EQ(port.Open(Path(), 0, 0, true), 0u);
    std::this_thread::sleep_for(std::chrono::milliseconds(30)); // let it block in its wait
    auto t0 = Clock::now();
    EXPECT_EQ(port.StopListener(200), 0u);
    EXPECT_LT(Clock::now() - t0, std::chrono::seconds(2));
    EXPECT_FALSE(port.IsListening());
    // It can be started again and still sees data.
    ASSERT_EQ(port.StartListener(), 0u);
    ASSERT_TRUE(pty.Write("z", 1));
    auto until = Clock::now() + std::chrono::seconds(5);
    while (port.Data().empty() && Clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    EXPECT_EQ(port.Data(), "z");
}

TEST_F(SerialTest, PulledAdapterReadsAsAccessDenied)
{
    RecordingPort port;
    ASSERT_EQ(port.Open(Path(), 0, 0, true), 0u);
    pty.CloseMaster();
    BYTE b = 0x55;
    DWORD n = 7;
    EXPECT_EQ(port.Write(&b, 1, &n), ERROR_ACCESS_DENIED);
    EXPECT_EQ(n, 0u);
    EXPECT_EQ(port.Close(), 0u); // the listener, failing its waits, still stops
}

TEST_F(SerialTest, WriteThatCannotCompleteTimesOutWith1460)
{
    CSerial port;
    ASSERT_EQ(port.Open(Path()), 0u);
    // Nobody reads the far end, so the tty's queue fills up.
    std::string big(1 << 20, 'x');
    DWORD written = 0;
    EXPECT_EQ(port.Write(big.data(), static_cast<DWORD>(big.size()), &written, 100), ERROR_TIMEOUT);
    EXPECT_LT(written, big.size());
    // After the far end drains, the port writes again.
    pty.Drain();
    EXPECT_EQ(port.Write("ok", nullptr, 2000), 0u);
}

TEST_F(SerialTest, TimedUseOfANonOverlappedPortWorksSynchronouslyAndSays1)
{
    CSerial port;
    ASSERT_EQ(port.Open(Path(), 0, 0, false), 0u);
    DWORD written = 0;
    EXPECT_EQ(port.Write("ab", &written, 100), ERROR_INVALID_FUNCTION);
    EXPECT_EQ(written, 2u);
    char buf[4] = {};
    EXPECT_EQ(pty.Read(buf, 2, 2000, true), 2u);
    EXPECT_EQ(port.Write("c", &written), 0u); // an infinite wait is fine
    ASSERT_TRUE(pty.Write("z", 1));
    EXPECT_EQ(port.WaitEvent(100), ERROR_INVALID_FUNCTION);
    EXPECT_EQ(port.TakeReceivedEvents(), EV_RXCHAR);
    DWORD n = 0;
    EXPECT_EQ(port.Read(buf, sizeof buf, &n, 100), ERROR_INVALID_FUNCTION);
    EXPECT_EQ(n, 1u);
}
