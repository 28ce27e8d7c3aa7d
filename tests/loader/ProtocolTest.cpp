/*
 * Drives CModbusRTU over a CSeriesPort opened on a pseudo-terminal and checks the bytes of each
 * request, the decoding of replies and the number of attempts. Where raw bytes or a dead line
 * matter, the test holds the far end of the terminal itself; elsewhere a simulated loader answers.
 * CountingPort goes between the protocol and the real port when a test has to know how often a
 * request was written.
 */
#include "LoaderTestUtil.h"

#include "loader/Crc16.h"
#include "loader/ModbusRTU.h"
#include "loader/SeriesPort.h"
#include "platform/Pty.h"
#include "sim/boot/BootSim.h"

#include <gtest/gtest.h>

using namespace fenwright;

namespace {

QString LogPath()
{
    return fwtest::TestDir() + QStringLiteral("/log.txt");
}

std::vector<BYTE> Hex(std::initializer_list<int> v)
{
    std::vector<BYTE> out;
    for (int b : v)
        out.push_back(static_cast<BYTE>(b));
    return out;
}

// Counts the writes that reach the real port under it.
class CountingPort : public IPort
{
public:
    explicit CountingPort(IPort& inner) : m_inner(inner) {}
    int Write(const BYTE* d, int n) override
    {
        // Counted before forwarding, so a write that fails counts as an attempt too; the test with
        // the pulled adapter relies on this.
        ++writes;
        return m_inner.Write(d, n);
    }
    int Read(BYTE* b, int n) override { return m_inner.Read(b, n); }
    BOOL Close() override { return m_inner.Close(); }
    BOOL IsOpen() override { return m_inner.IsOpen(); }
    int Queued() override { return m_inner.Queued(); }
    void WaitReadable(int ms) override { m_inner.WaitReadable(ms); }
    int writes = 0;

private:
    // Not owned: the wrapped port has to outlive this object, so the tests declare it first.
    IPort& m_inner;
};

} // namespace

TEST(BootProtocol, Crc16ModbusCheckValue)
{
    const char* check = "123456789";
    // Length 9 leaves out the string's closing zero, which would change the CRC.
    EXPECT_EQ(Crc16Modbus(reinterpret_cast<const BYTE*>(check), 9), 0x4B37);
}

// What goes on the wire for each request, for station 1 and 0x7F.
TEST(BootProtocol, RequestBytesOnTheWire)
{
    platform::Pty pty;
    ASSERT_TRUE(pty.Open());
    CSeriesPort port(LogPath());
    ASSERT_EQ(port.Open(pty.SlavePath(), 115200, 8, 0, 2), TRUE);
    CModbusRTU rtu;
    struct Case
    {
        const char* what;
        std::function<BOOL(BYTE)> call;
        // The full frame for station 1, its CRC low byte first: CC 0C at the end stands for
        // 0x0CCC.
        std::vector<BYTE> station1;
    };
    BYTE label[32];
    WORD v;
    const Case cases[] = {
        {"ReadLabel", [&](BYTE s) { return rtu.ReadLabel(s, &port, 1, label, nullptr); },
         Hex({0x01, 0x45, 0x00, 0x10, 0x00, 0x10, 0xCC, 0x0C})},
        {"ReadStatus", [&](BYTE s) { return rtu.ReadStatus(s, &port, 1, &v); },
         Hex({0x01, 0x45, 0x00, 0x04, 0x00, 0x01, 0x4C, 0x04})},
        {"RequestJump", [&](BYTE s) { return rtu.RequestJump(s, &port, 1, &v); },
         Hex({0x01, 0x46, 0x00, 0x05, 0x00, 0x01, 0x02, 0x00, 0x01, 0xE2, 0xD3})},
        {"SetBaudRate 7", [&](BYTE s) { return rtu.SetBaudRate(s, &port, 7, 1); },
         Hex({0x01, 0x56, 0x00, 0x01, 0x00, 0x07, 0x59, 0xC4})},
        {"SetRequestFormat 1,0", [&](BYTE s) { return rtu.SetRequestFormat(s, &port, 1, 0, 1); },
         Hex({0x01, 0x56, 0x00, 0x02, 0x01, 0x00, 0xE9, 0x96})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (BYTE station : {BYTE(1), BYTE(0x7F)}) {
            // Drops leftovers of the previous call, so the read below sees this request alone.
            pty.Drain();
            EXPECT_EQ(c.call(station), FALSE); // nobody answers
            EXPECT_EQ(rtu.GetLastError(), CModbusRTU::kErrorShortReply);
            std::vector<BYTE> sent(32);
            // The buffer is larger than the longest frame in the table (11 bytes), so surplus
            // bytes would show up in the comparison. Shrinking it to the count read makes the
            // lengths comparable.
            sent.resize(pty.Read(sent.data(), sent.size(), 500));
            std::vector<BYTE> want = c.station1;
            want[0] = station;
            // The station byte is part of the CRC, so it has to be replaced first; the last two
            // bytes are the CRC itself and stay out of it.
            const WORD crc = Crc16Modbus(want.data(), want.size() - 2);
            want[want.size() - 2] = static_cast<BYTE>(crc);
            want[want.size() - 1] = static_cast<BYTE>(crc >> 8);
            if (station == 1) {
                EXPECT_EQ(want, c.station1); // the table's CRC is the one we compute
            }
            EXPECT_EQ(sent, want);
        }
    }
}

TEST(BootProtocol, RepliesFromTheSimulatedLoader)
{
    sim::BootSimConfig cfg;
    cfg.SetLabel(1, 2, 3, 4, 5, 6);
    // Two different bytes, so a reply read in the wrong order would give 0x0103 and fail.
    cfg.status = 0x0301;
    cfg.jumpValue = 2;
    sim::BootSim loader(cfg);
    ASSERT_TRUE(loader.Start());
    CSeriesPort port(LogPath());
    ASSERT_EQ(port.Open(loader.SlavePath(), 115200, 8, 0, 2), TRUE);
    CModbusRTU rtu;
    BYTE label[32] = {};
    int count = 0;
    ASSERT_EQ(rtu.ReadLabel(1, &port, 5, label, &count), TRUE);
    EXPECT_EQ(count, 32);
    EXPECT_EQ(std::vector<BYTE>(label, label + 32), std::vector<BYTE>(cfg.label.begin(), cfg.label.end()));
    WORD v = 0;
    ASSERT_EQ(rtu.ReadStatus(1, &port, 5, &v), TRUE);
    EXPECT_EQ(v, 0x0301); // big-endian in the reply
    ASSERT_EQ(rtu.RequestJump(1, &port, 5, &v), TRUE);
    EXPECT_EQ(v, 2);
    // Another station gets no answer.
    EXPECT_EQ(rtu.ReadStatus(2, &port, 2, &v), FALSE);
}

TEST(BootProtocol, DroppedAndShortRepliesAreRetried)
{
    struct Case
    {
        int drop, shortReply;
    };
    // One case loses the first reply, the other cuts it short. Both must cost exactly one repeat,
    // hence two writes out of the five attempts allowed.
    for (Case c : {Case{1, 0}, Case{0, 1}}) {
        sim::BootSimConfig cfg;
        cfg.dropReply = c.drop;
        cfg.shortReply = c.shortReply;
        sim::BootSim loader(cfg);
        ASSERT_TRUE(loader.Start());
        CSeriesPort port(LogPath());
        ASSERT_EQ(port.Open(loader.SlavePath(), 115200, 8, 0, 2), TRUE);
        CountingPort counting(port);
        CModbusRTU rtu;
        WORD v = 0;
        EXPECT_EQ(rtu.ReadStatus(1, &counting, 5, &v), TRUE);
        EXPECT_EQ(counting.writes, 2);
        EXPECT_EQ(v, 0x0300);
    }
}

TEST(BootProtocol, WrongLineSettingsGetNoAnswer)
{
    // One loader serves both cases, so its error count adds up: one attempt in each gives 2.
    sim::BootSim loader;
    ASSERT_TRUE(loader.Start());
    struct Case
    {
        int baud, stop;
    };
    // Each case is wrong in one setting only, first the rate, then the stop bits. The port is
    // created inside the loop because an open port keeps its first settings.
    for (Case c : {Case{9600, 2}, Case{115200, 0}}) {
        CSeriesPort port(LogPath());
        ASSERT_EQ(port.Open(loader.SlavePath(), c.baud, 8, 0, c.stop), TRUE);
        CModbusRTU rtu;
        WORD v;
        EXPECT_EQ(rtu.ReadStatus(1, &port, 1, &v), FALSE);
    }
    EXPECT_EQ(loader.LineErrors(), 2);
}

// A failed write ends the label read at once; the status read makes all its attempts.
TEST(BootProtocol, WriteFailureEndsLabelReadButNotStatusRead)
{
    platform::Pty pty;
    ASSERT_TRUE(pty.Open());
    CSeriesPort port(LogPath());
    ASSERT_EQ(port.Open(pty.SlavePath(), 115200, 8, 0, 2), TRUE);
    pty.CloseMaster(); // the adapter is pulled: writes fail
    CountingPort counting(port);
    CModbusRTU rtu;
    BYTE label[32];
    EXPECT_EQ(rtu.ReadLabel(1, &counting, 5, label, nullptr), FALSE);
    EXPECT_EQ(rtu.GetLastError(), CModbusRTU::kErrorWriteFailed);
    EXPECT_EQ(counting.writes, 1);
    // Reset so that the five attempts of the status read are counted without the label read's
    // single one.
    counting.writes = 0;
    WORD v;
    EXPECT_EQ(rtu.ReadStatus(1, &counting, 5, &v), FALSE);
    EXPECT_EQ(counting.writes, 5);
    EXPECT_EQ(rtu.GetLastError(), CModbusRTU::kErrorWriteFailed);
}
