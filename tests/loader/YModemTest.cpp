/*
 * Checks the YModem sender, first block by block on the bytes it builds, then in whole transfers
 * to a simulated loader. A transfer test sets the loader's misbehaviour in a BootSimConfig, lets
 * Session bring the loader to where it expects a header, sends, and compares the result with the
 * loader's records and the notifications kept by Callback. The last test uses a hand-written peer
 * thread instead, because it needs control over the exact reply bytes.
 */
#include "LoaderTestUtil.h"

#include "loader/Crc16.h"
#include "loader/SeriesPort.h"
#include "loader/YModemProtocol.h"
#include "platform/Pty.h"
#include "sim/boot/BootSim.h"

#include <QStringEncoder>

#include <gtest/gtest.h>

#include <atomic>

using namespace fenwright;
using Y = CYModemProtocol;

namespace {

// Records what the sender reports. Progress values are kept as they come; other notifications
// become one signed number, positive when `first` is 1 and negative otherwise, so {19, -21} means
// that 19 succeeded and 21 failed. The tests read both lists only after Transfer has returned.
class Callback : public ICallbackEvent
{
public:
    void Notify(int type, int first, int second) override
    {
        std::lock_guard<std::mutex> lock(m);
        if (type == kProgress)
            progress.push_back(second);
        else
            log.push_back(first == 1 ? second : -second);
        // Asks to quit from within the first progress report, which fixes the moment of the abort
        // without any timing.
        if (type == kProgress && quitAfterProgress)
            quit = true;
    }
    BOOL IsQuit() override { return quit ? TRUE : FALSE; }
    std::mutex m;
    std::vector<int> progress, log;
    bool quitAfterProgress = false;
    // Atomic because IsQuit reads it without taking the lock.
    std::atomic<bool> quit{false};
};

// A loader, a port connected to it and a callback, ready for Send. The order of the members
// matters: the port opens the loader's terminal and is destroyed before the loader.
struct Session
{
    explicit Session(sim::BootSimConfig cfg)
        : loader(cfg), port(fwtest::TestDir() + QStringLiteral("/log.txt"))
    {
        // EXPECT rather than ASSERT, since the fatal form returns from the function and cannot be
        // used in a constructor. A failed setup is reported and the test runs on.
        EXPECT_TRUE(loader.Start());
        EXPECT_EQ(port.Open(loader.SlavePath(), 115200, 8, 0, 2), TRUE);
        // Bring the loader to the point where it waits for the header, as the boot protocol does.
        CModbusRTU rtu;
        BYTE label[32];
        WORD v;
        EXPECT_EQ(rtu.ReadLabel(1, &port, 5, label, nullptr), TRUE);
        EXPECT_EQ(rtu.RequestJump(1, &port, 5, &v), TRUE);
        EXPECT_EQ(rtu.SetRequestFormat(1, &port, 0, 0, 5), TRUE);
    }
    // Returns once the sender is done; the payload is passed by pointer and stays alive through
    // the call. Each call uses a new sender but the same callback, so notifications would add up
    // over several sends.
    BOOL Send(const std::vector<BYTE>& payload, const QString& name = QStringLiteral("app.bin"))
    {
        Y y(&cb);
        return y.Transfer(static_cast<std::int64_t>(payload.size()), &port, name, payload.data());
    }
    sim::BootSim loader;
    CSeriesPort port;
    Callback cb;
};

// Strips the start byte, the block number and its complement in front and the two CRC bytes
// behind: 133 bytes give 128, 1029 give 1024. The packet must have at least those 5 bytes.
std::vector<BYTE> Area(const std::vector<BYTE>& packet)
{
    return std::vector<BYTE>(packet.begin() + 3, packet.end() - 2);
}

} // namespace

TEST(YModemBlocks, ChunksPaddingAndKind)
{
    struct Case
    {
        std::size_t chunk;
        BYTE start;
        std::size_t size;
    };
    // 128 and 129 are the edge between the two block sizes: 128 bytes fill a short block, one more
    // takes a long block with 895 bytes of padding.
    for (Case c : {Case{1024, Y::STX, 1029}, Case{1, Y::SOH, 133}, Case{128, Y::SOH, 133},
                   Case{129, Y::STX, 1029}, Case{476, Y::STX, 1029}}) {
        SCOPED_TRACE(c.chunk);
        const auto data = fwtest::Pattern(c.chunk);
        const auto block = Y::BuildDataBlock(7, data.data(), data.size());
        ASSERT_EQ(block.size(), c.size);
        EXPECT_EQ(block[0], c.start);
        EXPECT_EQ(block[1], 7);
        // The complement of the block number: 0xFF - 7 = 0xF8.
        EXPECT_EQ(block[2], 0xF8);
        const auto area = Area(block);
        EXPECT_TRUE(std::equal(data.begin(), data.end(), area.begin()));
        // Counts 0x1A in the tail only and wants as many as the tail is long, so every padding
        // byte is checked. Pattern bytes of the same value cannot disturb the count.
        EXPECT_EQ(
            static_cast<std::size_t>(std::count(area.begin() + static_cast<long>(c.chunk), area.end(), 0x1A)),
            area.size() - c.chunk);
        // CRC-16/MODBUS of the area, high byte first.
        const WORD crc = Crc16Modbus(area.data(), area.size());
        EXPECT_EQ(block[block.size() - 2], crc >> 8);
        EXPECT_EQ(block[block.size() - 1], crc & 0xFF);
    }
    const BYTE one = 0x55;
    // The number on the wire is one byte, so block 256 goes out as 0x00 with 0xFF as its
    // complement.
    const auto b256 = Y::BuildDataBlock(256, &one, 1);
    EXPECT_EQ(b256[1], 0x00);
    EXPECT_EQ(b256[2], 0xFF);
}

TEST(YModemBlocks, HeaderAndNullHeader)
{
    auto h = Y::BuildHeaderBlock(QStringLiteral("app.bin"), 1500);
    ASSERT_EQ(h.size(), 133u);
    EXPECT_EQ(std::vector<BYTE>(h.begin(), h.begin() + 3), std::vector<BYTE>({0x01, 0x00, 0xFF}));
    // The length is given because the text contains a zero: 7 + 1 + 4 = 12. The literal is split
    // since "\01500" would be read as an octal escape.
    const std::string expect("app.bin\0"
                             "1500",
                             12);
    auto area = Area(h);
    EXPECT_EQ(std::string(area.begin(), area.begin() + 12), expect);
    EXPECT_TRUE(std::all_of(area.begin() + 12, area.end(), [](BYTE b) { return b == 0; }));

    // A name too long for the area is shortened; name, zero, size and a closing zero always fit.
    area = Area(Y::BuildHeaderBlock(QString(300, QLatin1Char('n')), 300000));
    // The size takes 6 digits and two zeros enclose it, which leaves 128 - 8 = 120 bytes for the
    // name.
    EXPECT_EQ(std::string(area.begin(), area.begin() + 120), std::string(120, 'n'));
    EXPECT_EQ(std::string(area.begin() + 120, area.end()), std::string("\0"
                                                                       "300000\0",
                                                                       8));
    // Shortened by whole characters in the ANSI code page (two bytes each here).
    area = Area(Y::BuildHeaderBlock(QString(100, QChar(0x56FA)), 12));
    // With a two-digit size 128 - 4 = 124 bytes remain, room for 62 of the 100 characters.
    const QByteArray gbk = QStringEncoder("GBK")(QString(62, QChar(0x56FA)));
    EXPECT_EQ(std::string(area.begin(), area.begin() + 124), gbk.toStdString());
    EXPECT_EQ(std::string(area.begin() + 124, area.end()), std::string("\0"
                                                                       "12\0",
                                                                       4));

    const auto null = Y::BuildNullHeader();
    EXPECT_EQ(null.size(), 133u);
    EXPECT_EQ(null[131], 0xFB);
    EXPECT_EQ(null[132], 0xFE);
}

TEST(YModemTransfer, DeliversPayloadsByteForByte)
{
    // One byte, a full block, a full block plus one byte, a mixed size, and 258 blocks so that the
    // one-byte block number wraps.
    for (std::size_t n : {std::size_t(1), std::size_t(1024), std::size_t(1025), std::size_t(1500),
                          std::size_t(257 * 1024 + 5)}) {
        SCOPED_TRACE(n);
        Session s({});
        const auto payload = fwtest::Pattern(n, static_cast<unsigned>(n));
        EXPECT_EQ(s.Send(payload), TRUE);
        // The loader runs on its own and may still be storing the image when Send returns.
        ASSERT_TRUE(s.loader.WaitForImages(1, 30000));
        const auto img = s.loader.Images().at(0);
        EXPECT_EQ(img.name, "app.bin");
        EXPECT_EQ(img.size, static_cast<long>(n));
        EXPECT_TRUE(img.data == payload);
        EXPECT_EQ(s.cb.log, std::vector<int>({19, 20}));
        EXPECT_EQ(s.cb.progress.front(), 0);
        EXPECT_TRUE(std::is_sorted(s.cb.progress.begin(), s.cb.progress.end()));
        // Progress may repeat a value but never falls, and it stays below 100 even after the last
        // block.
        EXPECT_LT(s.cb.progress.back(), 100);
        EXPECT_EQ(s.loader.EotCount(), 2);
        const auto numbers = s.loader.BlockNumbers();
        // Numbering starts at 1, so index 254 holds block 255 and the next one wraps to 0. This
        // holds only while no block is resent.
        if (numbers.size() > 256) {
            EXPECT_EQ(numbers[254], 255);
            EXPECT_EQ(numbers[255], 0);
            EXPECT_EQ(numbers[256], 1);
        }
    }
}

TEST(YModemTransfer, NakOnceIsResentAndTaken)
{
    sim::BootSimConfig cfg;
    // 3000 bytes make three blocks. The second is refused once, so it shows twice in the list but
    // only once in the image.
    cfg.nakBlock = 2;
    Session s(cfg);
    const auto payload = fwtest::Pattern(3000);
    EXPECT_EQ(s.Send(payload), TRUE);
    EXPECT_EQ(s.loader.BlockNumbers(), std::vector<int>({1, 2, 2, 3}));
    ASSERT_TRUE(s.loader.WaitForImages(1, 30000));
    EXPECT_TRUE(s.loader.Images()[0].data == payload);
}

TEST(YModemTransfer, NakAlwaysFailsAfterThreeTriesAndStillEnds)
{
    sim::BootSimConfig cfg;
    cfg.nakBlock = 1;
    cfg.nakAlways = true;
    Session s(cfg);
    EXPECT_EQ(s.Send(fwtest::Pattern(2000)), FALSE);
    // Three tries of the same block, then the sender gives up without touching block 2. Both EOTs
    // still follow, so the loader is not left waiting for data.
    EXPECT_EQ(s.loader.BlockNumbers(), std::vector<int>({1, 1, 1}));
    EXPECT_EQ(s.loader.EotCount(), 2);
    EXPECT_TRUE(s.cb.progress.empty());
}

TEST(YModemTransfer, NoCFailsWithEraseErrorAndSendsTheEndSequence)
{
    sim::BootSimConfig cfg;
    cfg.neverSendC = true;
    Session s(cfg);
    EXPECT_EQ(s.Send(fwtest::Pattern(100)), FALSE);
    EXPECT_EQ(s.cb.log, std::vector<int>({19, -21}));
    EXPECT_GE(s.loader.EotCount(), 1);
}

TEST(YModemTransfer, EraseLongerThanTheSenderWaitsFails)
{
    sim::BootSimConfig cfg;
    // Taken from the sender's own limit, so the test still overruns it by half a second if that
    // limit changes.
    cfg.eraseMs = CYModemProtocol::kWaitErase + 500;
    Session s(cfg);
    EXPECT_EQ(s.Send(fwtest::Pattern(100)), FALSE);
    EXPECT_EQ(s.cb.log, std::vector<int>({19, -21}));
    EXPECT_TRUE(s.loader.BlockNumbers().empty());
}

TEST(YModemTransfer, NakedFirstEotFailsTheTransfer)
{
    sim::BootSimConfig cfg;
    cfg.nakFirstEot = true;
    Session s(cfg);
    EXPECT_EQ(s.Send(fwtest::Pattern(100)), FALSE);
    EXPECT_EQ(s.loader.EotCount(), 1); // the end sequence stops at the first step that fails
}

TEST(YModemTransfer, QuitBetweenBlocksEndsWithTheEndSequence)
{
    Session s({});
    s.cb.quitAfterProgress = true;
    EXPECT_EQ(s.Send(fwtest::Pattern(5000)), FALSE);
    // 5000 bytes would take five blocks; the quit raised by the first progress report stops the
    // sender before the second.
    EXPECT_EQ(s.loader.BlockNumbers(), std::vector<int>({1}));
    EXPECT_EQ(s.loader.EotCount(), 2);
}

TEST(YModemTransfer, NothingToSendStillEndsTheBatch)
{
    Session s({});
    // An empty name is what makes this nothing to send, even with 10 bytes of payload: the
    // transfer fails without a notification, yet both EOTs go out.
    EXPECT_EQ(s.Send(fwtest::Pattern(10), QString()), FALSE);
    EXPECT_TRUE(s.cb.log.empty());
    EXPECT_EQ(s.loader.EotCount(), 2);
}

// A 'C' ahead of the awaited ACK in the same read does not disturb the wait.
TEST(YModemTransfer, CBeforeAckIsSkipped)
{
    platform::Pty pty;
    ASSERT_TRUE(pty.Open());
    std::atomic<bool> stop{false}, sawNullHeader{false};
    std::vector<BYTE> seen;
    std::thread peer([&] {
        std::vector<BYTE> buf;
        bool started = false;
        int eots = 0;
        while (!stop && !sawNullHeader) {
            // Repeated until the first whole packet arrives, because the sender may not be
            // listening yet when the first 'C' goes out.
            if (!started)
                pty.Write("C", 1);
            BYTE chunk[2048];
            size_t n = pty.Read(chunk, sizeof chunk, 20);
            buf.insert(buf.end(), chunk, chunk + n);
            while (!buf.empty()) {
                // The start byte tells the packet's length; anything else, such as an EOT, is a
                // single byte. An incomplete packet stays in the buffer for the next read.
                size_t need = buf[0] == 0x01 ? 133 : buf[0] == 0x02 ? 1029 : 1;
                if (buf.size() < need)
                    break;
                seen.push_back(buf[0]);
                started = true;
                eots += buf[0] == 0x04;
                // The header and the last short data block start with 0x01 as well, so only one
                // that follows both EOTs is the null header.
                if (eots == 2 && buf[0] == 0x01)
                    sawNullHeader = true;
                buf.erase(buf.begin(), buf.begin() + static_cast<long>(need));
                // One write, so that both 'C's stand ahead of the ACK when the sender reads.
                pty.Write("CC\x06", 3);
            }
        }
    });
    CSeriesPort port(fwtest::TestDir() + QStringLiteral("/log.txt"));
    ASSERT_EQ(port.Open(pty.SlavePath(), 115200, 8, 0, 2), TRUE);
    Callback cb;
    Y y(&cb);
    const auto payload = fwtest::Pattern(2100);
    EXPECT_EQ(
        y.Transfer(static_cast<std::int64_t>(payload.size()), &port, QStringLiteral("a"), payload.data()),
        TRUE);
    // The null header is on the line when Transfer returns, but the peer may not have read it yet.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!sawNullHeader && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // Ends the peer even if the null header never came; without it join would block for good.
    // `seen` belongs to the peer thread and may be read only after the join.
    stop = true;
    peer.join();
    EXPECT_EQ(seen, std::vector<BYTE>({0x01, 0x02, 0x02, 0x01, 0x04, 0x04, 0x01})); // 2100 = 1024 + 1024 + 52
}
