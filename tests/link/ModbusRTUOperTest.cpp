/*
 * Exercises the register link that sits on the Modbus master, from retries and word order to
 * parameters read by code, scope blocks and block transfers, against a simulated drive on a serial
 * port. The settings object is global and holds the one master and the link, so LinkTest opens
 * that master on the simulator's port before each test and closes it afterwards. A test sets
 * registers or faults on the drive, calls through Link() and compares the result, the master's
 * m_nLastError and the number of requests the drive counted. That number tells a retry from a
 * first success, and a refused call from one that went unanswered.
 */
#include "link/kovalin/ModbusRTUOper.h"
#include "link/kovalin/ModbusRTU2.h"
#include "params/kovalin/SysParam.h"
#include "platform/Sync.h"
#include "platform/UserPrompt.h"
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

// Width is 16 or 32 bits and sign 1 means two's complement. Decimals is the power of ten the raw
// value is divided by; a negative one multiplies.
CDBPARAMETER Param(const char* code, int address, int width, int sign, int decimals)
{
    CDBPARAMETER p;
    p.m_strCode = QString::fromLatin1(code);
    p.m_nAddress = address;
    p.m_nWidth = width;
    p.m_nSign = sign;
    p.m_nDecimalPlaces = decimals;
    return p;
}

class LinkTest : public ::testing::Test
{
protected:
    // A failed ASSERT here keeps the test body from running. Word order and parameter map are
    // reset because the settings outlive each test: ReadByCodeSignAndScale, for one, ends with the
    // low word first and a filled map.
    void SetUp() override
    {
        ASSERT_TRUE(drive.Start());
        drive.SeedStatusRegisters();
        auto& sys = GetSysParam();
        ASSERT_NE(sys.m_pModbus, nullptr);
        ASSERT_TRUE(master.OpenPort(QString::fromStdString(drive.SlavePath()), 115200, 0, 2));
        sys.m_nSlaveAddr = 1;
        sys.m_bLowWordFirst = FALSE;
        sys.m_ParamMap.RemoveAll();
    }
    // The port is closed while the simulated drive, a member of the fixture, still exists. The
    // prompt handler has to go too: the one set in the pole identification test refers to a local
    // counter of that test.
    void TearDown() override
    {
        master.ClearStreamConsumer();
        master.ClosePort();
        platform::SetPromptHandler({});
    }
    CModbusRTUOper& Link() { return GetSysParam().m_ModbusOper; }
    // The requests the drive got since `from`.
    std::vector<Bytes> SentSince(size_t from)
    {
        std::vector<Bytes> out;
        auto all = drive.Requests();
        for (size_t i = from; i < all.size(); ++i)
            out.push_back(all[i].frame);
        return out;
    }

    sim::DriveSim drive;
    CModbusRTU2& master = *GetSysParam().m_pModbus; // the settings object's one master
};

} // namespace

// The count is the total number of attempts, not the extra ones: with 3 and a drive silent for 2,
// the third frame is answered; with 1 and one silence, the read fails after a single frame.
TEST_F(LinkTest, RetriesSendExactlyThatManyFrames)
{
    UINT v = 0;
    struct Case
    {
        int retries;
        int silentFor; // requests the drive ignores first
        bool ok;
        size_t sent;
    };
    const Case cases[] = {{0, 0, false, 0},
                          {1, 1, false, 1},
                          {3, sim::DriveSim::kAlways, false, 3},
                          {3, 2, true, 3},
                          {5, 0, true, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.retries << " retries, silent for " << c.silentFor);
        drive.ClearFaults();
        if (c.silentFor != 0)
            drive.SetSilent(c.silentFor);
        const size_t before = drive.RequestCount();
        EXPECT_EQ(Link().ReadReg16(0x0100, &v, c.retries), c.ok ? TRUE : FALSE);
        if (!c.ok) {
            // Silence is told from an exception reply by the error staying 0.
            EXPECT_EQ(master.m_nLastError, 0);
        }
        EXPECT_EQ(drive.RequestCount(), before + c.sent);
    }
    drive.ClearFaults();
    // The drive would answer again by now, so these fail only because a count of 0 allows no
    // attempt, for writes and 32-bit calls as for the 16-bit read.
    EXPECT_FALSE(Link().WriteReg16(0x0902, 1, 0));
    EXPECT_FALSE(Link().WriteReg32(0x0922, 1, FALSE, 0));
    EXPECT_FALSE(Link().ReadReg32(0x0922, &v, FALSE, 0));
}

// The caller's cancel scope stops a retry series between attempts: the attempt in progress ends,
// no further one starts; scopes nest and end with their block.
TEST_F(LinkTest, CancelScopeStopsRetriesBetweenAttempts)
{
    drive.SetSilent();
    std::atomic<bool> stop{false};
    UINT v = 0;
    {
        // The outer scope never cancels; the inner one must stop the series all the same.
        platform::CCancelScope outer([] { return false; });
        platform::CCancelScope scope([&] { return stop.load(); });
        // An attempt waits a little over 200 ms, so the flag set at 300 ms falls into the second
        // one. That attempt runs to its end and no third starts, hence exactly two requests below.
        std::thread stopper([&] {
            std::this_thread::sleep_for(300ms); // during the second attempt
            stop = true;
        });
        const size_t before = drive.RequestCount();
        const auto t0 = std::chrono::steady_clock::now();
        // The checks up to the join are not fatal ones: leaving the function with a joinable
        // std::thread would terminate the program.
        EXPECT_FALSE(Link().ReadReg16(0x0100, &v, 10));
        const auto took = std::chrono::steady_clock::now() - t0;
        stopper.join();
        EXPECT_EQ(drive.RequestCount(), before + 2);
        EXPECT_LT(took, 1s);                          // ten attempts would take over two seconds
        EXPECT_FALSE(master.StopContinuousUpload(1)); // nothing sent once cancelled
        EXPECT_EQ(drive.RequestCount(), before + 2);
    }
    // Both scopes ended with the block, so the same read with the same count goes through,
    // although stop is still true.
    EXPECT_FALSE(platform::CCancelScope::IsCancelled());
    drive.ClearFaults();
    EXPECT_TRUE(Link().ReadReg16(0x0100, &v, 10));
}

TEST_F(LinkTest, ExceptionRepliesAreRetriedLikeSilence)
{
    const size_t before = drive.RequestCount();
    UINT v = 0;
    // The exception code of the last attempt is what remains in m_nLastError after the series.
    EXPECT_FALSE(Link().ReadReg16(0x7777, &v, 3)); // unmapped: exception 2
    EXPECT_EQ(master.m_nLastError, 2);
    EXPECT_EQ(drive.RequestCount(), before + 3);
    // One exception uses up the first of the two attempts, and the second brings the value.
    drive.SetException(4, 1);
    drive.SetRegister(0x0904, 42);
    EXPECT_TRUE(Link().ReadReg16(0x0904, &v, 2));
    EXPECT_EQ(v, 42u);
}

TEST_F(LinkTest, ThirtyTwoBitWordOrder)
{
    const size_t before = drive.RequestCount();
    ASSERT_TRUE(Link().WriteReg32(0x0922, 0x12345678, FALSE, 3));
    ASSERT_TRUE(Link().WriteReg32(0x0922, 0x12345678, TRUE, 3));
    auto sent = SentSince(before);
    ASSERT_EQ(sent.size(), 2u);
    // Seven bytes come before the data in a function 0x10 frame: slave, function, two of address,
    // two of register count and one of byte count. The value is therefore in bytes 7 to 10.
    EXPECT_EQ(Bytes(sent[0].begin() + 7, sent[0].begin() + 11), (Bytes{0x12, 0x34, 0x56, 0x78}));
    EXPECT_EQ(Bytes(sent[1].begin() + 7, sent[1].begin() + 11), (Bytes{0x56, 0x78, 0x12, 0x34}));
    // The second write left 0x5678 in 0x0922 and 0x1234 in 0x0923. Read in the same order this
    // gives the value back; read high word first it gives 0x56781234.
    UINT v = 0;
    ASSERT_TRUE(Link().ReadReg32(0x0922, &v, TRUE, 3));
    EXPECT_EQ(v, 0x12345678u);
    ASSERT_TRUE(Link().ReadReg32(0x0922, &v, FALSE, 3));
    EXPECT_EQ(v, 0x56781234u);
}

TEST_F(LinkTest, ReadByCodeSignAndScale)
{
    struct Case
    {
        CDBPARAMETER p;
        uint32_t reg;
        bool lowWordFirst;
        double value;
        const char* text;
    };
    // The same 0xFFFF is -1 or 65535 depending on the sign. 0xFFF6 is -10, with one decimal -1.0;
    // decimals of -1 turn 12 into 120; 0xFFFFFF9C is -100, with two decimals -1.00. The text keeps
    // the full number of decimals, zeros included.
    const Case cases[] = {
        {Param("P0001", 0x0902, 16, 1, 0), 0xFFFF, false, -1.0, "-1"},
        {Param("P0002", 0x0902, 16, 0, 0), 0xFFFF, false, 65535.0, "65535"},
        {Param("P0003", 0x0902, 16, 1, 1), 0xFFF6, false, -1.0, "-1.0"},
        {Param("P0004", 0x0902, 16, 0, -1), 12, false, 120.0, "120"},
        {Param("P0005", 0x0922, 32, 1, 2), 0xFFFFFF9C, false, -1.0, "-1.00"},
        {Param("P0006", 0x0922, 32, 0, 0), 0xFFFFFFFE, true, 4294967294.0, "4294967294"},
        {Param("P0007", 0x0922, 32, 1, 0), 0x00012345, true, 74565.0, "74565"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.p.m_strCode.toStdString());
        GetSysParam().m_ParamMap.SetAt(c.p.m_strCode, c.p);
        // Link and drive must agree on the word order. With only one of them switched, 0x00012345
        // would be read as 0x23450001.
        GetSysParam().m_bLowWordFirst = c.lowWordFirst ? TRUE : FALSE;
        drive.SetLowWordFirst(c.lowWordFirst);
        if (c.p.m_nWidth == 16)
            drive.SetRegister(static_cast<uint16_t>(c.p.m_nAddress), static_cast<uint16_t>(c.reg));
        else
            drive.SetRegister32(static_cast<uint16_t>(c.p.m_nAddress), c.reg);
        double v = 0;
        ASSERT_TRUE(ReadParamByCode(&GetSysParam(), c.p.m_strCode, &Link(), &v, 3));
        EXPECT_DOUBLE_EQ(v, c.value);
        QString text;
        ASSERT_TRUE(ReadParamTextByCode(&GetSysParam(), c.p.m_strCode, &Link(), &text, 3));
        EXPECT_EQ(text.toStdString(), c.text);
        // Works on a copy, since the call stores the text in the record it is given. The record
        // has to end up with the same text as the read by code.
        CDBPARAMETER rec = c.p;
        ASSERT_TRUE(ReadParamToRecord(&GetSysParam(), &rec, &Link(), 3));
        EXPECT_EQ(rec.m_strValue.toStdString(), c.text);
    }
}

TEST_F(LinkTest, UnknownCodesTouchNothing)
{
    const size_t before = drive.RequestCount();
    double v = 0;
    QString text;
    EXPECT_FALSE(WriteParamByCode(&GetSysParam(), QStringLiteral("P9999"), &Link(), 1.0));
    EXPECT_FALSE(ReadParamByCode(&GetSysParam(), QStringLiteral("P9999"), &Link(), &v, 3));
    EXPECT_FALSE(ReadParamTextByCode(&GetSysParam(), QStringLiteral("P9999"), &Link(), &text, 3));
    // A failed lookup must not leave an empty record in the map, or the next call would find the
    // code.
    EXPECT_FALSE(GetSysParam().m_ParamMap.Contains(QStringLiteral("P9999")));
    // Gives a request sent by mistake time to reach the drive before the count is compared.
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(drive.RequestCount(), before);
}

TEST_F(LinkTest, WriteByCodeRoundsAndPicksTheWidth)
{
    GetSysParam().m_ParamMap.SetAt(QStringLiteral("P0100"), Param("P0100", 0x0902, 16, 1, 2));
    GetSysParam().m_ParamMap.SetAt(QStringLiteral("P0101"), Param("P0101", 0x0922, 32, 1, 1));
    GetSysParam().m_bLowWordFirst = TRUE;
    drive.SetLowWordFirst(true);
    // Values are scaled by their decimals, rounded and stored in two's complement: -1.25 becomes
    // -125, 0.014 becomes 1.4 and so 1, 7456.54 with one decimal becomes 74565.4 and so 74565, and
    // -0.1 becomes -1, which fills all 32 bits.
    ASSERT_TRUE(WriteParamByCode(&GetSysParam(), QStringLiteral("P0100"), &Link(), -1.25));
    EXPECT_EQ(drive.GetRegister(0x0902), 0xFF83); // -125
    ASSERT_TRUE(WriteParamByCode(&GetSysParam(), QStringLiteral("P0100"), &Link(), 0.014));
    EXPECT_EQ(drive.GetRegister(0x0902), 1);
    ASSERT_TRUE(WriteParamByCode(&GetSysParam(), QStringLiteral("P0101"), &Link(), 7456.54));
    EXPECT_EQ(drive.GetRegister32(0x0922), 74565u);
    ASSERT_TRUE(WriteParamByCode(&GetSysParam(), QStringLiteral("P0101"), &Link(), -0.1));
    EXPECT_EQ(drive.GetRegister32(0x0922), 0xFFFFFFFFu);
}

TEST_F(LinkTest, RecordTextFromSelectListOrDashesOnFailure)
{
    CDBPARAMETER p = Param("P0200", 0x0904, 16, 0, 0);
    p.m_nInput = 1;
    p.m_arrSelects = {{0, QStringLiteral("关闭")}, {2, QStringLiteral("速度模式")}};
    drive.SetRegister(0x0904, 2);
    ASSERT_TRUE(ReadParamToRecord(&GetSysParam(), &p, &Link(), 2));
    EXPECT_EQ(p.m_strValue, QStringLiteral("速度模式"));
    // 5 is not in the list: the read still succeeds, with an empty text. The dashes further down
    // are kept for a read that failed, so the two can be told apart.
    drive.SetRegister(0x0904, 5);
    ASSERT_TRUE(ReadParamToRecord(&GetSysParam(), &p, &Link(), 2));
    EXPECT_EQ(p.m_strValue, QString());
    drive.SetSilent();
    const size_t before = drive.RequestCount();
    EXPECT_FALSE(ReadParamToRecord(&GetSysParam(), &p, &Link(), 2));
    EXPECT_EQ(p.m_strValue, QStringLiteral("--"));
    EXPECT_EQ(drive.RequestCount(), before + 2);
}

TEST_F(LinkTest, ScopeBlockReadsAndItsErrors)
{
    Bytes capture(512);
    // Neighbouring blocks differ in every byte, since 128 * 7 is 128 modulo 256. Data of block 0
    // returned for block 1 would show.
    for (size_t i = 0; i < capture.size(); ++i)
        capture[i] = static_cast<BYTE>(i * 7);
    drive.SetRegister(sim::DriveSim::kRegScopePage, 0);
    drive.SetScopeData(0, capture);
    BYTE out[128] = {};
    ASSERT_TRUE(Link().ReadScopeBlock(1, out));
    EXPECT_EQ(Bytes(out, out + 128), Bytes(capture.begin() + 128, capture.begin() + 256));

    struct Case
    {
        const char* name;
        std::function<void()> fault;
        int error;
    };
    // Unlike a register read, a block read without any reply ends with LINK_ERR_SCOPE_SHORT
    // instead of 0. An error code sent by the drive comes through unchanged.
    const Case cases[] = {
        {"wrong sum", [&] { drive.SetWrongSum(); }, LINK_ERR_SCOPE_SUM},
        {"wrong sync", [&] { drive.SetWrongSync(); }, LINK_ERR_SCOPE_SYNC},
        {"short reply", [&] { drive.SetShortScope(); }, LINK_ERR_SCOPE_SHORT},
        {"no reply", [&] { drive.SetSilent(); }, LINK_ERR_SCOPE_SHORT},
        {"drive error reply", [&] { drive.SetException(0x21, sim::DriveSim::kAlways); }, 0x0021},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared before the next fault is set, so that each row is tested with its own fault
        // alone.
        drive.ClearFaults();
        c.fault();
        const size_t before = drive.RequestCount();
        EXPECT_FALSE(Link().ReadScopeBlock(0, out));
        EXPECT_EQ(master.m_nLastError, c.error);
        // The caller passes no count here: a block read makes ten attempts whatever the kind of
        // failure.
        EXPECT_EQ(drive.RequestCount(), before + 10);
    }
}

TEST_F(LinkTest, ScopeBlockTimesOutWhileAStreamConsumerIsRegistered)
{
    // The counter is atomic because the replies arrive on the master's receive worker, not on the
    // test's thread.
    struct Sink : InterfaceOSCDataChang
    {
        void OnOSCDataChange(const BYTE*, int) override { ++frames; }
        std::atomic<int> frames{0};
    } sink;
    master.SetStreamConsumer(&sink);
    BYTE out[128];
    EXPECT_FALSE(Link().ReadScopeBlock(0, out));
    EXPECT_EQ(master.m_nLastError, LINK_ERR_SCOPE_SHORT);
    // Each of the ten attempts was answered, but a registered consumer takes the frames before the
    // waiting read can. Once it is cleared, the same read succeeds.
    EXPECT_EQ(sink.frames.load(), 10); // the replies went to the consumer
    master.ClearStreamConsumer();
    EXPECT_TRUE(Link().ReadScopeBlock(0, out));
}

TEST_F(LinkTest, BlockReadsAndWrites)
{
    for (uint16_t r = 0; r < 4; ++r)
        drive.SetRegister(static_cast<uint16_t>(0x2100 + r), static_cast<uint16_t>(0x1100 + r));
    BYTE out[256] = {};
    int len = 0;
    ASSERT_TRUE(ReadRegisters(&Link(), 0x2100, 4, out, &len));
    // The length comes back in bytes, two for each register, with the high byte first as on the
    // wire.
    EXPECT_EQ(len, 8);
    EXPECT_EQ(Bytes(out, out + 8), (Bytes{0x11, 0x00, 0x11, 0x01, 0x11, 0x02, 0x11, 0x03}));

    const WORD words[] = {0x1234, 0xABCD};
    ASSERT_TRUE(WriteRegisters(&Link(), 0x2100, 2, words));
    EXPECT_EQ(drive.GetRegister(0x2100), 0x3412); // each word goes low byte first
    EXPECT_EQ(drive.GetRegister(0x2101), 0xCDAB);
    const BYTE bytes[] = {0x01, 0x02, 0x03, 0x04};
    // The count is in bytes here, 4 for two registers, where WriteRegisters takes registers. The
    // bytes go out as given, so 0x01, 0x02 arrive as 0x0102 without the swap seen above.
    ASSERT_TRUE(WriteRegisterBytes(&Link(), 0x2102, 4, bytes));
    EXPECT_EQ(drive.GetRegister(0x2102), 0x0102);
    EXPECT_EQ(drive.GetRegister(0x2103), 0x0304);

    // What does not fit the frame buffer is refused unsent.
    const size_t before = drive.RequestCount();
    // The three calls would need 1200, 300 and 400 data bytes, and the byte count in a Modbus
    // frame is a single byte.
    std::vector<WORD> many(600, 0);
    std::vector<BYTE> lots(300, 0);
    EXPECT_FALSE(WriteRegisters(&Link(), 0x2100, 600, many.data()));
    EXPECT_FALSE(WriteRegisterBytes(&Link(), 0x2100, 300, lots.data()));
    EXPECT_FALSE(ReadRegisters(&Link(), 0x2100, 200, out, &len));
    EXPECT_EQ(drive.RequestCount(), before);
}

TEST_F(LinkTest, PoleIdentifyAsksOnlyWhenTheDriveSaysSo)
{
    int asked = 0;
    // Stands in for the user and answers No. CheckPoleIdentify then returns 1, against 0 when
    // nothing was asked.
    platform::SetPromptHandler([&](const platform::PromptRequest& r) {
        ++asked;
        EXPECT_EQ(r.text, QStringLiteral("未进行磁极辨识，是否进入磁极辨识界面"));
        return platform::PromptAnswer{IDNO, {}};
    });
    struct Case
    {
        uint16_t identity;
        uint16_t identified;
        BOOL result;
        int asked;
    };
    // Identity 1234 is never asked about. The others are asked only while 0x3044 is 0, as the two
    // rows with 1300 show.
    const Case cases[] = {{1234, 0, 0, 0}, {1100, 0, 1, 1}, {1300, 0, 1, 1}, {1300, 1, 0, 0}, {100, 0, 1, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.identity);
        asked = 0;
        drive.SetRegister(0x0100, c.identity);
        drive.SetRegister(0x3044, c.identified);
        EXPECT_EQ(Link().CheckPoleIdentify(), c.result);
        EXPECT_EQ(asked, c.asked);
    }
    drive.SetSilent();
    // A drive that does not answer counts as nothing to ask, not as unidentified.
    EXPECT_EQ(Link().CheckPoleIdentify(), 0);
    drive.ClearFaults();
    // The application's own prompt replaces the default.
    drive.SetRegister(0x0100, 1100);
    // The result of the installed function is passed on as it is, here 7. The question comes up
    // because the last row of the table left 0x3044 at 0. The previous function is put back
    // afterwards, since it would otherwise stay in force for later tests.
    auto previous = SetPoleIdentifyPrompt([] { return 7; });
    EXPECT_EQ(Link().CheckPoleIdentify(), 7);
    SetPoleIdentifyPrompt(previous);
}

TEST_F(LinkTest, LinkStateAndConcurrentCallers)
{
    GetSysParam().m_bLinearMotor = TRUE;
    EXPECT_TRUE(Link().IsLinearMotor());
    GetSysParam().m_bLinearMotor = FALSE;
    EXPECT_FALSE(Link().IsLinearMotor());

    for (uint16_t t = 0; t < 4; ++t)
        drive.SetRegister(static_cast<uint16_t>(0x2200 + t), static_cast<uint16_t>(1000 + t));
    std::atomic<int> wrong{0};
    std::vector<std::thread> callers;
    // Each thread reads a register of its own with a value of its own, so a reply handed to the
    // wrong caller counts as wrong.
    for (int t = 0; t < 4; ++t)
        callers.emplace_back([&, t] {
            for (int i = 0; i < 15; ++i) {
                UINT v = 0;
                if (!Link().ReadReg16(static_cast<UINT>(0x2200 + t), &v, 3) ||
                    v != static_cast<UINT>(1000 + t))
                    ++wrong;
            }
        });
    {
        // A caller holding the bus lock around a sequence keeps the others out; the slots work inside it.
        platform::CSingleLock bus(Link().m_Lock);
        UINT a = 0;
        ASSERT_TRUE(Link().ReadReg16(0x2200, &a, 3));
        // Writes back the value just read: one of the threads is still checking 0x2200 for 1000.
        ASSERT_TRUE(Link().WriteReg16(0x2200, a, 3));
    }
    for (auto& c : callers)
        c.join();
    EXPECT_EQ(wrong.load(), 0);

    // Stopping the stream uses the settings' slave address.
    ASSERT_TRUE(Link().WriteReg16(REG_CONTINUOUS_UPLOAD, 1, 3));
    EXPECT_TRUE(drive.IsStreaming());
    {
        // This call goes to the master directly and not through the link, so the test takes the
        // bus lock itself.
        platform::CSingleLock bus(Link().m_Lock);
        EXPECT_TRUE(master.StopContinuousUpload());
    }
    EXPECT_FALSE(drive.IsStreaming());

    EXPECT_TRUE(IsLinkOpen(&Link()));
    EXPECT_TRUE(CloseLink(&Link()));
    EXPECT_FALSE(IsLinkOpen(&Link()));
    UINT v = 0;
    const size_t before = drive.RequestCount();
    // With the port closed the read fails without a frame reaching the drive, whatever the retry
    // count.
    EXPECT_FALSE(Link().ReadReg16(0x2200, &v, 2));
    EXPECT_EQ(drive.RequestCount(), before);
}

// The port is closed and opened again (disconnect, connect dialog) while a worker keeps reading
// and another asks whether the link is up: the workers see a port that is open and set up, or
// none, and the link works again after the last open.
TEST_F(LinkTest, PortReopenedUnderBusyWorkers)
{
    std::atomic<bool> stop{false};
    std::atomic<int> answered{0};
    std::thread reader([&] {
        while (!stop) {
            UINT v = 0;
            // One attempt, and a failure is not counted: reads are bound to fail while the port is
            // closed.
            if (Link().ReadReg16(0x0100, &v, 1))
                ++answered;
        }
    });
    std::thread asker([&] {
        while (!stop) {
            // The answer may be either, so it is not checked; the call only has to get along with
            // the port being closed and opened under it.
            IsLinkOpen(&Link());
            std::this_thread::sleep_for(1ms);
        }
    });
    for (int i = 0; i < 5; ++i) {
        std::this_thread::sleep_for(50ms);
        CloseLink(&Link());
        std::this_thread::sleep_for(20ms);
        ASSERT_TRUE(master.OpenPort(QString::fromStdString(drive.SlavePath()), 115200, 0, 2));
    }
    // Taken after the last open, so that only a read answered from then on can end the wait. Reads
    // from the earlier rounds prove nothing about the reopened port.
    const int before = answered.load();
    const auto until = std::chrono::steady_clock::now() + 5s;
    while (answered.load() == before && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(1ms);
    stop = true;
    reader.join();
    asker.join();
    EXPECT_GT(answered.load(), before);
    UINT identity = 0;
    EXPECT_TRUE(Link().ReadReg16(0x0100, &identity, 3));
}

// A drive late on every reply: each read's first attempt times out and its retry takes that
// attempt's reply; the next register waits for the retry's own reply, so no value is shifted.
TEST_F(LinkTest, ADriveLateOnEveryReplyStillGetsItsReadsOnARetry)
{
    // Gives each register a value that names it, 0x7B5A for 0x2100 and 0x7B5B for 0x2101, so that
    // a reply shifted by one read is noticed.
    for (WORD a = 0x2100; a < 0x2104; ++a)
        drive.SetRegister(a, static_cast<uint16_t>(a ^ 0x5A5A));
    drive.SetPacing(*sim::Pacing::FromFormat(115200, "8-N-2"));
    // Just longer than one attempt waits, so the reply to the first frame arrives when its retry
    // is already out.
    drive.SetLate(230ms);
    const size_t before = drive.RequestCount();
    for (WORD a = 0x2100; a < 0x2104; ++a) {
        UINT v = 0;
        ASSERT_TRUE(Link().ReadReg16(a, &v, 10));
        EXPECT_EQ(v, static_cast<UINT>(a ^ 0x5A5A));
    }
    // In the request log, each register's attempts follow one another and precede the next's.
    WORD last = 0x2100;
    for (const Bytes& f : SentSince(before)) {
        // Bytes 2 and 3 of a read request are the register address, high byte first. Equal
        // addresses in a row are the retries, which is why the check allows them.
        const WORD a = static_cast<WORD>((f[2] << 8) | f[3]);
        EXPECT_GE(a, last);
        last = a;
    }
}

// A trigger capture read block by block while every fifth block reply comes late: a late block
// is never taken for the next block.
TEST_F(LinkTest, ALateBlockReplyIsNeverTakenForTheNextBlock)
{
    Bytes capture(24 * 128);
    // Block b begins with b * 11, at most 23 * 11 = 253, so no two of the 24 blocks are alike even
    // after the cut to one byte.
    for (size_t i = 0; i < capture.size(); ++i)
        capture[i] = static_cast<BYTE>(i / 128 * 11 + i % 128);
    drive.SetRegister(sim::DriveSim::kRegScopePage, 0);
    drive.SetScopeData(0, capture);
    drive.SetPacing(*sim::Pacing::FromFormat(115200, "8-N-2")); // a retry's reply follows the late one
    drive.SetLate(230ms, sim::DriveSim::kAlways, 5);
    for (WORD b = 0; b < 24; ++b) {
        SCOPED_TRACE(b);
        BYTE out[128] = {};
        ASSERT_TRUE(Link().ReadScopeBlock(b, out));
        EXPECT_EQ(Bytes(out, out + 128), Bytes(capture.begin() + b * 128, capture.begin() + (b + 1) * 128));
    }
}
