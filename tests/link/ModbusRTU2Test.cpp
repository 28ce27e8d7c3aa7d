#include "link/kovalin/ModbusRTU2.h"
#include "LibmodbusSlave.h"
#include "sim/drive/DriveSim.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

using namespace kovalin;
using namespace std::chrono_literals;
using Bytes = std::vector<BYTE>;

namespace {

Bytes Frame(const BYTE* buf, int n)
{
    return Bytes(buf, buf + n);
}

// Counts the response frames the receive worker has handed over (kept or dropped).
class CountingMaster : public CModbusRTU2
{
public:
    ~CountingMaster() override { ClosePort(); } // stops the receive worker before this part goes
    void OnResponseFrame(const BYTE* frame, int length) override
    {
        CModbusRTU2::OnResponseFrame(frame, length);
        ++responses;
    }
    bool WaitForResponses(int count, std::chrono::milliseconds timeout) const
    {
        const auto until = std::chrono::steady_clock::now() + timeout;
        while (responses < count && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(1ms);
        return responses >= count;
    }
    std::atomic<int> responses{0};
};

class DriveSimTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(drive.Start());
        drive.SeedStatusRegisters();
        ASSERT_TRUE(master.OpenPort(QString::fromStdString(drive.SlavePath()), 115200, 0, 2));
    }
    sim::DriveSim drive;
    CountingMaster master;
};

} // namespace

TEST(ModbusFrames, CrcAndRequestLayouts)
{
    const BYTE probe[] = {0x01, 0x03, 0x00, 0x00, 0x00, 0x01};
    EXPECT_EQ(CModbusRTU2::Crc16(probe, 6), 0x0A84); // 84 0A on the wire
    BYTE buf[1024];
    struct Case
    {
        const char* name;
        Bytes frame;
        Bytes body; // without the CRC
    };
    const WORD words[] = {0x1234, 0xABCD};
    const BYTE bytes[] = {1, 2, 3, 4};
    const Case cases[] = {
        {"read one",
         Frame(buf, CModbusRTU2::BuildReadFrame(buf, 1, 0x0100, 1)),
         {1, 0x03, 0x01, 0x00, 0x00, 0x01}},
        {"write single",
         Frame(buf, CModbusRTU2::BuildWriteSingleFrame(buf, 2, 0x3114, 2)),
         {2, 0x06, 0x31, 0x14, 0, 2}},
        {"32-bit high word first",
         Frame(buf, CModbusRTU2::BuildWrite32Frame(buf, 1, 0x0922, 0x12345678, FALSE)),
         {1, 0x10, 0x09, 0x22, 0, 2, 4, 0x12, 0x34, 0x56, 0x78}},
        {"32-bit low word first",
         Frame(buf, CModbusRTU2::BuildWrite32Frame(buf, 1, 0x0922, 0x12345678, TRUE)),
         {1, 0x10, 0x09, 0x22, 0, 2, 4, 0x56, 0x78, 0x12, 0x34}},
        {"words low byte first",
         Frame(buf, CModbusRTU2::BuildWriteWordsFrame(buf, 1024, 1, 0x2000, 2, words)),
         {1, 0x10, 0x20, 0x00, 0, 2, 4, 0x34, 0x12, 0xCD, 0xAB}},
        {"bytes as given",
         Frame(buf, CModbusRTU2::BuildWriteBytesFrame(buf, 1024, 1, 0x2000, 4, bytes)),
         {1, 0x10, 0x20, 0x00, 0, 2, 4, 1, 2, 3, 4}},
        {"device label", Frame(buf, CModbusRTU2::BuildLabelFrame(buf, 1)), {1, 0x45, 0x00, 0x10, 0x00, 0x10}},
        {"scope block",
         Frame(buf, CModbusRTU2::BuildScopeBlockFrame(buf, 1, 0x0102)),
         {1, 0x7B, 0xAD, 0x02, 0x01, 0x40}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(c.frame.size(), c.body.size() + 2);
        EXPECT_EQ(Bytes(c.frame.begin(), c.frame.end() - 2), c.body);
        EXPECT_EQ(CModbusRTU2::Crc16(c.frame.data(), static_cast<int>(c.frame.size())), 0);
    }
    // What does not fit is refused.
    std::vector<WORD> many(128, 0);
    EXPECT_EQ(CModbusRTU2::BuildWriteWordsFrame(buf, 1024, 1, 0, 128, many.data()), 0);
    EXPECT_EQ(CModbusRTU2::BuildWriteWordsFrame(buf, 12, 1, 0, 2, words), 0);
    EXPECT_EQ(CModbusRTU2::BuildWriteBytesFrame(buf, 1024, 1, 0, 256, buf), 0);
    EXPECT_EQ(CModbusRTU2::BuildWriteWordsFrame(buf, 1024, 1, 0, 0, words), 0);
}

TEST(ModbusAgainstLibmodbus, ReadsWritesAndExceptions)
{
    LibmodbusSlave slave(1, 0x0100, 0x40);
    ASSERT_TRUE(slave.Ok());
    CModbusRTU2 master;
    ASSERT_TRUE(master.OpenPort(QString::fromStdString(slave.Path()), 115200, 0, 0));
    slave.Set(0x0100, 0xFFFF);
    slave.Set(0x0110, 0x1234);
    slave.Set(0x0111, 0x5678);

    DWORD v = 0;
    ASSERT_TRUE(master.ReadHoldingRegister(0x0100, 1, &v));
    EXPECT_EQ(v, 0xFFFFu);
    ASSERT_TRUE(master.ReadHoldingRegisterPair(0x0110, 1, &v, FALSE));
    EXPECT_EQ(v, 0x12345678u);
    ASSERT_TRUE(master.ReadHoldingRegisterPair(0x0110, 1, &v, TRUE));
    EXPECT_EQ(v, 0x56781234u);

    ASSERT_TRUE(master.WriteSingleRegister(1, 0x0105, 0xBEEF));
    EXPECT_EQ(slave.Get(0x0105), 0xBEEF);

    BYTE frame[32];
    for (BOOL lowFirst : {FALSE, TRUE}) {
        int n = CModbusRTU2::BuildWrite32Frame(frame, 1, 0x0120, 0xCAFEF00D, lowFirst);
        ASSERT_TRUE(master.Exchange(frame, n, 200, nullptr));
        EXPECT_EQ(slave.Get(0x0120), lowFirst ? 0xF00D : 0xCAFE);
        EXPECT_EQ(slave.Get(0x0121), lowFirst ? 0xCAFE : 0xF00D);
        ASSERT_TRUE(master.ReadHoldingRegisterPair(0x0120, 1, &v, lowFirst));
        EXPECT_EQ(v, 0xCAFEF00Du);
    }
    const WORD words[] = {0x1234};
    int n = CModbusRTU2::BuildWriteWordsFrame(frame, sizeof frame, 1, 0x0130, 1, words);
    ASSERT_TRUE(master.Exchange(frame, n, 600, nullptr));
    EXPECT_EQ(slave.Get(0x0130), 0x3412); // each word travels low byte first

    // An unmapped register answers exception 2.
    EXPECT_FALSE(master.ReadHoldingRegister(0x0200, 1, &v));
    EXPECT_EQ(master.m_nLastError, 2);
    EXPECT_FALSE(master.WriteSingleRegister(1, 0x0200, 1));
    EXPECT_EQ(master.m_nLastError, 2);
    // Another slave address gets no answer: silence leaves the error at 0.
    EXPECT_FALSE(master.ReadHoldingRegister(0x0100, 7, &v));
    EXPECT_EQ(master.m_nLastError, 0);
}

TEST_F(DriveSimTest, FaultsSetTheLastError)
{
    drive.SetRegister(0x0902, 321);
    DWORD v = 0;
    ASSERT_TRUE(master.ReadHoldingRegister(0x0902, 1, &v));
    EXPECT_EQ(v, 321u);

    drive.SetBadCrc(1);
    EXPECT_FALSE(master.ReadHoldingRegister(0x0902, 1, &v));
    EXPECT_EQ(master.m_nLastError, LINK_ERR_CRC);

    drive.SetException(3, 1);
    EXPECT_FALSE(master.WriteSingleRegister(1, 0x0902, 5));
    EXPECT_EQ(master.m_nLastError, 3);

    drive.SetSilent(1);
    const size_t before = drive.RequestCount();
    EXPECT_FALSE(master.ReadHoldingRegister(0x0902, 1, &v));
    EXPECT_EQ(master.m_nLastError, 0);
    EXPECT_EQ(drive.RequestCount(), before + 1);

    // Garbage in front of a reply is skipped: the reply behind it is found.
    drive.SetGarbage({0x55, 0x04}, 1);
    v = 0;
    ASSERT_TRUE(master.ReadHoldingRegister(0x0902, 1, &v));
    EXPECT_EQ(v, 321u);
}

TEST_F(DriveSimTest, LateReplyIsDroppedAndNeverSatisfiesTheNextRequest)
{
    drive.SetRegister(0x0902, 111);
    DWORD v = 0;
    // Late reply arriving with no request outstanding.
    drive.SetLate(300ms, 1);
    const int before = master.responses;
    EXPECT_FALSE(master.ReadHoldingRegister(0x0902, 1, &v));
    // Until it has come and gone: arriving during the next read, it would answer that one.
    ASSERT_TRUE(master.WaitForResponses(before + 1, 10s));
    drive.SetSilent(1);
    EXPECT_FALSE(master.ReadHoldingRegister(0x0902, 1, &v));
    EXPECT_EQ(master.m_nLastError, 0);

    // Late reply arriving while the next (different) request waits.
    drive.SetLate(300ms, 1);
    EXPECT_FALSE(master.ReadHoldingRegister(0x0902, 1, &v));
    drive.SetSilent(1);
    EXPECT_FALSE(master.WriteSingleRegister(1, 0x0904, 9));

    std::this_thread::sleep_for(150ms);
    ASSERT_TRUE(master.ReadHoldingRegister(0x0902, 1, &v));
    EXPECT_EQ(v, 111u);

    // Late reply arriving while the next read of the same kind (another register) waits: a read's
    // reply does not name its register, so the late one must not pass for the next one's.
    drive.SetRegister(0x0904, 222);
    drive.SetLate(300ms, 1);
    EXPECT_FALSE(master.ReadHoldingRegister(0x0902, 1, &v));
    v = 0;
    ASSERT_TRUE(master.ReadHoldingRegister(0x0904, 1, &v));
    EXPECT_EQ(v, 222u);
    ASSERT_TRUE(master.ReadHoldingRegister(0x0902, 1, &v));
    EXPECT_EQ(v, 111u);
    ASSERT_TRUE(master.ReadHoldingRegister(0x0904, 1, &v));
    EXPECT_EQ(v, 222u);
}

// The drive answers a read of 0x0902 late, while the next read (of 0x0904, same kind) waits; that
// read's own reply is lost, comes at once after the late one, or 80 ms after it. The late reply
// does not name its register: the read of 0x0904 gets 0x0904's value or fails, never 0x0902's.
TEST_F(DriveSimTest, LateReplyOfAnotherReadIsNeverTheAnswer)
{
    drive.SetRegister(0x0902, 111);
    drive.SetRegister(0x0904, 222);
    struct Case
    {
        const char* name;
        bool secondLost;
        std::chrono::milliseconds secondLate; // after the second request arrived
        bool mustSucceed;
    };
    const Case cases[] = {{"second request dropped", true, 0ms, false},
                          {"second reply right after the late one", false, 0ms, true},
                          {"second reply 80 ms after the late one", false, 180ms, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DWORD v = 0;
        drive.SetLate(300ms, 1);
        EXPECT_FALSE(master.ReadHoldingRegister(0x0902, 1, &v));
        if (c.secondLost)
            drive.SetSilent(1);
        else if (c.secondLate > 0ms)
            drive.SetLate(c.secondLate, 1);
        v = 0;
        const BOOL ok = master.ReadHoldingRegister(0x0904, 1, &v);
        EXPECT_NE(v, 111u);
        if (ok) {
            EXPECT_EQ(v, 222u);
        }
        if (c.mustSucceed) {
            EXPECT_TRUE(ok);
        }
        if (c.secondLost) {
            EXPECT_FALSE(ok);
        }
        // Once the line is quiet both registers read right; a reply still owed may cost the
        // first attempt, never the value.
        std::this_thread::sleep_for(300ms);
        for (const auto& [reg, want] : {std::pair<WORD, DWORD>{0x0902, 111}, {0x0904, 222}}) {
            v = 0;
            ASSERT_TRUE(master.ReadHoldingRegister(reg, 1, &v) || master.ReadHoldingRegister(reg, 1, &v));
            EXPECT_EQ(v, want);
        }
    }
}

// Replies that do not answer the request as sent are refused: a 03 reply with another byte count,
// a 06 or 10 reply echoing another address.
TEST_F(DriveSimTest, ReplyNotShapedForTheRequestIsRefused)
{
    auto withCrc = [](Bytes f) {
        const WORD crc = CModbusRTU2::Crc16(f.data(), static_cast<int>(f.size()));
        f.push_back(static_cast<BYTE>(crc & 0xFF));
        f.push_back(static_cast<BYTE>(crc >> 8));
        return f;
    };
    drive.SetRegister(0x0902, 111);
    drive.SetRegister32(0x0922, 0x00010002);
    DWORD v = 0;
    drive.SetRawReply(withCrc({1, 0x03, 4, 0, 1, 0, 2}), 1); // two registers for a read of one
    EXPECT_FALSE(master.ReadHoldingRegister(0x0902, 1, &v));
    drive.SetRawReply(withCrc({1, 0x03, 2, 0, 7}), 1); // one register for a read of two
    EXPECT_FALSE(master.ReadHoldingRegisterPair(0x0922, 1, &v, FALSE));
    drive.SetRawReply(withCrc({1, 0x06, 0x09, 0x04, 0, 9}), 1); // echoes 0x0904 for a write of 0x0902
    EXPECT_FALSE(master.WriteSingleRegister(1, 0x0902, 9));
    BYTE frame[16];
    const int n = CModbusRTU2::BuildWrite32Frame(frame, 1, 0x0922, 5, FALSE);
    drive.SetRawReply(withCrc({1, 0x10, 0x09, 0x20, 0, 2}), 1); // echoes 0x0920
    EXPECT_FALSE(master.Exchange(frame, n, 200, nullptr));
    ASSERT_TRUE(master.ReadHoldingRegister(0x0902, 1, &v));
    EXPECT_EQ(v, 111u);
    ASSERT_TRUE(master.ReadHoldingRegisterPair(0x0922, 1, &v, FALSE));
    EXPECT_EQ(v, 0x00010002u);
}

TEST_F(DriveSimTest, DeviceLabelCopyIsBounded)
{
    drive.SetLabel(std::string("KV620R-0123456789"));
    BYTE out[32] = {};
    int len = 0;
    ASSERT_TRUE(master.ReadDeviceLabel(&len, 1, out, sizeof out));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(out), static_cast<size_t>(len)), "KV620R-0123456789");
    BYTE small[6] = {};
    BYTE guard = 0xEE;
    (void)guard;
    ASSERT_TRUE(master.ReadDeviceLabel(&len, 1, small, 4));
    EXPECT_EQ(len, 4);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(small), 4), "KV62");
    EXPECT_EQ(small[4], 0);
}

namespace {

class CountingConsumer : public InterfaceOSCDataChang
{
public:
    void OnOSCDataChange(const BYTE* data, int length) override
    {
        if (cleared.load())
            lateCalls.fetch_add(1);
        if (length == 137 && data[1] == 0x7B)
            frames.fetch_add(1);
        else
            badFrames.fetch_add(1);
        std::this_thread::sleep_for(100us); // a consumer that takes its time
    }
    std::atomic<bool> cleared{false};
    std::atomic<int> frames{0}, badFrames{0}, lateCalls{0};
};

} // namespace

TEST_F(DriveSimTest, StreamFramesReachTheConsumerAndStopAfterClear)
{
    drive.SetStreamInterval(1ms);
    CountingConsumer consumer;
    master.SetStreamConsumer(&consumer);
    EXPECT_TRUE(master.IsContinuousUpload());
    ASSERT_TRUE(master.WriteSingleRegister(1, REG_CONTINUOUS_UPLOAD, 1));
    auto until = std::chrono::steady_clock::now() + 5s;
    while (consumer.frames.load() < 20 && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(1ms);
    EXPECT_GE(consumer.frames.load(), 20);
    EXPECT_EQ(consumer.badFrames.load(), 0);

    // While the stream is routed to the consumer a scope block read gets no reply.
    BYTE req[8];
    int n = CModbusRTU2::BuildScopeBlockFrame(req, 1, 0);
    std::vector<BYTE> reply;
    EXPECT_EQ(master.Transact(req, n, 200, &reply), CModbusRTU2::Outcome::NoReply);

    // Registering and clearing repeatedly while frames keep coming: once Clear returns, never again.
    for (int i = 0; i < 50; ++i) {
        CountingConsumer other;
        master.SetStreamConsumer(&other);
        std::this_thread::sleep_for(std::chrono::microseconds(200 * (i % 5)));
        master.ClearStreamConsumer();
        other.cleared = true;
        std::this_thread::sleep_for(std::chrono::microseconds(100));
        EXPECT_EQ(other.lateCalls.load(), 0);
    }
    master.ClearStreamConsumer();
    consumer.cleared = true;
    EXPECT_FALSE(master.IsContinuousUpload());
    EXPECT_TRUE(master.StopContinuousUpload(1));
    EXPECT_FALSE(drive.IsStreaming());
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(consumer.lateCalls.load(), 0);
}

TEST_F(DriveSimTest, StopContinuousUploadNeedsAnOpenPortAndGivesUpAfterFive)
{
    drive.SetSilent();
    const size_t before = drive.RequestCount();
    EXPECT_FALSE(master.StopContinuousUpload(1));
    EXPECT_TRUE(drive.WaitForRequests(before + 5, 10s));
    EXPECT_EQ(drive.RequestCount(), before + 5);
    drive.ClearFaults();
    EXPECT_TRUE(master.ClosePort());
    EXPECT_FALSE(master.IsPortOpen());
    EXPECT_FALSE(master.StopContinuousUpload(1));
    EXPECT_EQ(drive.RequestCount(), before + 5);
}

namespace {

// Register a holds a value of its own, so that a reply given to the wrong read shows.
WORD ValueOf(WORD address)
{
    return static_cast<WORD>(address * 7 + 3);
}

} // namespace

// Every third reply comes after the read's wait: its retry takes the late reply (the same question,
// the right answer), and the retry's own reply, coming later still, is not given to the next read.
TEST_F(DriveSimTest, LateRepliesNeverAnswerAnotherRegister)
{
    for (WORD a = 0x0100; a < 0x0108; ++a)
        drive.SetRegister(a, ValueOf(a));
    drive.SetPacing(*sim::Pacing::FromFormat(115200, "8-N-2")); // a retry's reply follows the late one
    drive.SetLate(30ms, sim::DriveSim::kAlways, 3);
    int wrong = 0, failed = 0;
    for (int i = 0; i < 96; ++i) {
        const WORD address = static_cast<WORD>(0x0100 + i % 8);
        BYTE req[8];
        const int n = CModbusRTU2::BuildReadFrame(req, 1, address, 1);
        std::vector<BYTE> r;
        bool ok = false;
        for (int attempt = 0; attempt < 5 && !ok; ++attempt) // the link's retry: the same frame again
            ok = master.Exchange(req, n, 20, &r) != FALSE;
        if (!ok)
            ++failed;
        else if (((r[3] << 8) | r[4]) != ValueOf(address))
            ++wrong;
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(failed, 0);
}

// One read goes unanswered among reads of the same length: the next read's reply is not taken
// for the lost one's, and every later read gets its own value.
TEST_F(DriveSimTest, OneSilentReadLeavesEveryLaterReadRight)
{
    for (WORD a = 0x0100; a < 0x0106; ++a)
        drive.SetRegister(a, ValueOf(a));
    const size_t before = drive.RequestCount();
    for (int i = 0; i < 12; ++i) {
        const WORD address = static_cast<WORD>(0x0100 + i % 6);
        if (i == 4)
            drive.SetSilent(1);
        DWORD v = 0;
        const BOOL ok = master.ReadHoldingRegister(address, 1, &v);
        SCOPED_TRACE(i);
        EXPECT_EQ(ok, i == 4 ? FALSE : TRUE);
        if (ok) {
            EXPECT_EQ(v, ValueOf(address));
        }
    }
    EXPECT_EQ(drive.RequestCount(), before + 12); // one attempt each
}

// Garbage in front of every reply, some of it looking like the start of a long frame.
TEST_F(DriveSimTest, GarbageBetweenRepliesLosesNoReply)
{
    for (WORD a = 0x0100; a < 0x0104; ++a)
        drive.SetRegister(a, ValueOf(a));
    for (const Bytes& garbage : {Bytes{0x55, 0x03, 0xF0}, Bytes{0x55, 0x04}, Bytes{0x00, 0x10}}) {
        SCOPED_TRACE(static_cast<int>(garbage[1]));
        drive.SetGarbage(garbage);
        for (WORD a = 0x0100; a < 0x0104; ++a) {
            DWORD v = 0;
            EXPECT_TRUE(master.ReadHoldingRegister(a, 1, &v));
            EXPECT_EQ(v, ValueOf(a));
        }
    }
}
