// The compensation transfer against the simulated drive on a pty, through the program's drive link:
// the registers and table blocks in the request log with their values and order, the words the
// drive holds, the refusals that write nothing, the upload, the mode and the status report.
#include "gantry/kovalin/CompensationTransfer.h"
#include "motion/MotionFake.h"

#include "link/kovalin/ModbusRTU2.h"
#include "params/kovalin/SysParam.h"
#include "platform/UserPrompt.h"
#include "sim/drive/CompensationResponder.h"
#include "sim/drive/RequestLog.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace kovalin;
using gantry::CompensationTable;

namespace {

// Runs transfers over a serial link opened on the simulated drive's pty, so a check can compare
// both the requests sent and the registers left behind. Download() empties the request log before
// it transfers, and Writes() then reads back what that transfer sent. The link lives in the
// process-wide settings object, so SetUp() and TearDown() have to leave it closed and marked
// unconnected between tests. The report tests at the end use an in-process fake link instead of
// this fixture.
class CompensationTransferTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Both ends must agree on the word order: the drive is set here and the program through
        // m_bLowWordFirst below. Otherwise 32-bit values such as the start position would arrive
        // with their halves swapped.
        sim.SetLowWordFirst(true);
        sim.SeedStatusRegisters();
        table = sim::CompensationResponder::Attach(sim);
        // The simulation must run before the port is opened, because the link connects to the path
        // that SlavePath() reports.
        ASSERT_TRUE(sim.Start());
        CSysParam& sys = GetSysParam();
        sys.m_bLowWordFirst = TRUE;
        ASSERT_TRUE(
            sys.m_pModbus->OpenPort(QString::fromStdString(sim.SlavePath()), 115200, NOPARITY, TWOSTOPBITS));
        sys.m_bConnected = TRUE;
    }
    void TearDown() override
    {
        GetSysParam().m_bConnected = FALSE;
        // The link is closed while the simulated drive still exists, and only then is the drive
        // stopped.
        CloseLink(&GetSysParam().m_ModbusOper);
        sim.Stop();
    }
    CInterfaceModbusRtu* Link() { return &GetSysParam().m_ModbusOper; }
    DownloadResult Download(CompensationAxis axis, const CompensationTable& t, const CompensationSettings& s)
    {
        sim.ClearRequests();
        return DownloadCompensation(Link(), TRUE, axis, t, s);
    }
    // Leaves out the reads and shortens writes to the table window, which starts at 0xFFE0. A
    // function 0x10 request of 50 words to 0xFFE2 becomes "B 2x50", block 2 with 50 words; other
    // writes keep their full text with the values.
    std::vector<std::string> Writes()
    {
        std::vector<std::string> texts;
        for (const auto& r : sim::DecodeRequests(sim))
            if (r.IsWrite())
                texts.push_back(r.function == 0x10 && r.address >= 0xFFE0
                                    ? "B " + std::to_string(r.address - 0xFFE0) + "x" +
                                          std::to_string(r.count)
                                    : r.Text());
        return texts;
    }
    // Points are numbered from 1 and stand 2 apart from position 0, which matches the default
    // interval of Settings(). All carry the same compensation.
    static CompensationTable OneWay(int n, double comp = 1.0)
    {
        CompensationTable t;
        for (int i = 0; i < n; ++i)
            t.push_back({i + 1, i * 2.0, comp});
        return t;
    }
    static CompensationSettings Settings(int count, double start = 0, double interval = 2)
    {
        CompensationSettings s;
        s.count = count;
        s.start = start;
        s.interval = interval;
        return s;
    }

    sim::DriveSim sim;
    std::shared_ptr<sim::CompensationResponder> table;
};

} // namespace

// The header registers go out before the table, and values travel in hundredths: interval 2
// becomes 200 and compensation 1.0 becomes 100. 250 points split into 100, 100 and 50 words, while
// 200 points end with the second full block and send no empty third one.
TEST_F(CompensationTransferTest, BlocksOfAHundredWords)
{
    ASSERT_EQ(Download(CompensationAxis::Linear, OneWay(250), Settings(250)), DownloadResult::Done);
    EXPECT_EQ(Writes(), (std::vector<std::string>{"W 0x1A4A=0x0000,0x0000", "W 0x1A49=250", "W 0x1A4C=200",
                                                  "B 0x100", "B 1x100", "B 2x50"}));
    EXPECT_EQ(table->Words(250), std::vector<int16_t>(250, 100));
    ASSERT_EQ(Download(CompensationAxis::Linear, OneWay(200), Settings(200)), DownloadResult::Done);
    EXPECT_EQ(Writes(), (std::vector<std::string>{"W 0x1A4A=0x0000,0x0000", "W 0x1A49=200", "W 0x1A4C=200",
                                                  "B 0x100", "B 1x100"}));
}

TEST_F(CompensationTransferTest, TwoWayTableAndItsUpload)
{
    // A ball screw table holds a forward run and then a reverse run listed from the far end back,
    // so a count of 3 means 6 rows.
    const CompensationTable two{{1, 0, 1}, {2, 10, 2}, {3, 20, 3}, {3, 20, 6}, {2, 10, 5}, {1, 0, 4}};
    CompensationSettings s = Settings(3, 0, 10);
    s.backlash = 3;
    ASSERT_EQ(Download(CompensationAxis::BallScrew, two, s), DownloadResult::Done);
    EXPECT_EQ(Writes(), (std::vector<std::string>{"W 0x1A4A=0x0000,0x0000", "W 0x1A49=3", "W 0x1A4C=1000",
                                                  "W 0x1A52=300", "B 0x6"}));
    // the reverse run in ascending positions
    EXPECT_EQ(table->Words(6), (std::vector<int16_t>{100, 200, 300, 400, 500, 600}));
    // Starts with a row that belongs to no table, so the comparison below fails if the upload
    // appends instead of replacing.
    CompensationTable back{{9, 9, 9}};
    CompensationSettings read;
    ASSERT_TRUE(UploadCompensation(Link(), TRUE, CompensationAxis::BallScrew, back, read));
    // The upload turns the reverse run round again: the drive's 400, 500, 600 come back as 6, 5, 4
    // at positions 20, 10, 0.
    EXPECT_EQ(back,
              (CompensationTable{{1, 0, 1}, {2, 10, 2}, {3, 20, 3}, {3, 20, 6}, {2, 10, 5}, {1, 0, 4}}));
    EXPECT_EQ(read.count, 3);
    EXPECT_EQ(read.interval, 10);
}

// Each compensation must fit a signed 16-bit word after scaling. Linear values are multiplied by
// 100, so 327.67 gives 32767 and just fits, while 400 would give 40000. The rotary scale is far
// larger: 0.5 gives 22918, so 1 would need about 45836 and is refused.
TEST_F(CompensationTransferTest, ValuesTheDriveCannotHoldChangeNothing)
{
    struct Case
    {
        CompensationAxis axis;
        double comp;
        bool ok;
        int16_t word;
    } cases[] = {
        {CompensationAxis::Linear, 400, false, 0},       {CompensationAxis::Linear, -400, false, 0},
        {CompensationAxis::Linear, 327.67, true, 32767}, {CompensationAxis::Linear, -327.68, true, -32768},
        {CompensationAxis::Rotary, 1, false, 0},         {CompensationAxis::Rotary, 0.5, true, 22918}};
    for (const auto& c : cases) {
        const auto result = Download(c.axis, OneWay(2, c.comp), Settings(2));
        EXPECT_EQ(result, c.ok ? DownloadResult::Done : DownloadResult::Failed) << c.comp;
        if (c.ok)
            EXPECT_EQ(table->Words(1).front(), c.word) << c.comp;
        else
            EXPECT_TRUE(Writes().empty()) << c.comp;
    }
    // fewer points than the count announces: nothing written
    EXPECT_EQ(Download(CompensationAxis::Linear, OneWay(3), Settings(4)), DownloadResult::ShortTable);
    // Two runs of 3 points need 6 rows, so 5 are one short although they exceed the count.
    EXPECT_EQ(Download(CompensationAxis::BallScrew, OneWay(5), Settings(3)), DownloadResult::ShortTable);
    EXPECT_TRUE(Writes().empty());
    // an interval the 16-bit register cannot hold
    EXPECT_EQ(Download(CompensationAxis::Linear, OneWay(2), Settings(2, 0, 400)), DownloadResult::Failed);
    EXPECT_TRUE(Writes().empty());
}

TEST_F(CompensationTransferTest, StartAndIntervalInHundredths)
{
    struct Case
    {
        double start, interval;
        int32_t startRaw;
        int16_t intervalRaw;
    } cases[] = {{12.345, 2.345, 1234, 234}, {0.29, 1, 29, 100}, {-0.29, -1.5, -29, -150}};
    for (const auto& c : cases) {
        ASSERT_EQ(Download(CompensationAxis::Linear, OneWay(2), Settings(2, c.start, c.interval)),
                  DownloadResult::Done);
        // The start is a 32-bit pair and the interval a single register. Both are read back as
        // signed, so that -29 and -150 compare correctly.
        EXPECT_EQ(static_cast<int32_t>(*sim.GetRegister32(0x1A4A)), c.startRaw) << c.start;
        EXPECT_EQ(static_cast<int16_t>(*sim.GetRegister(0x1A4C)), c.intervalRaw) << c.interval;
    }
}

// The limit is 2000 words, not 2000 points. A ball screw uses two words per point, so a count of
// 1000 fits exactly and 1001 would need 2002; a linear axis may go up to 2000. A count of zero is
// refused as well.
TEST_F(CompensationTransferTest, UploadRefusesWhatTheBufferCannotHold)
{
    CompensationTable t{{1, 1, 1}};
    CompensationSettings s = Settings(7);
    struct Case
    {
        CompensationAxis axis;
        uint16_t count;
        bool ok;
    } cases[] = {{CompensationAxis::Linear, 0, false},
                 {CompensationAxis::BallScrew, 1001, false},
                 {CompensationAxis::BallScrew, 1000, true},
                 {CompensationAxis::Linear, 2000, true},
                 {CompensationAxis::Linear, 2001, false}};
    for (const auto& c : cases) {
        // Sets the count in the drive directly, so the upload meets announcements that no download
        // would have produced.
        sim.SetRegister(0x1A49, c.count);
        CompensationTable before = t;
        const BOOL ok = UploadCompensation(Link(), TRUE, c.axis, t, s);
        EXPECT_EQ(ok != FALSE, c.ok) << c.count;
        if (!ok) {
            EXPECT_EQ(t, before); // a failed upload keeps the table
            EXPECT_EQ(s.count, 7);
        } else {
            // Both accepted cases fill the limit: 2 x 1000 rows for the ball screw and 2000 for
            // the linear axis.
            EXPECT_EQ(t.size(), size_t{2000});
        }
        // A successful upload replaces the table and the settings, so both are put back before the
        // next case.
        t = {{1, 1, 1}};
        s = Settings(7);
    }
    // a block the drive does not answer
    sim.SetRegister(0x1A49, 150);
    // 150 points span two blocks, and the exception hits the second, at 0xFFE1. Data already
    // received from the first must not reach the caller's table, which keeps its single row.
    sim.SetAddressException(0xFFE1, 4);
    EXPECT_FALSE(UploadCompensation(Link(), TRUE, CompensationAxis::Linear, t, s));
    EXPECT_EQ(t.size(), 1u);
}

// For options of 0 or 1 the mode is pitch plus twice backlash, so 1 and 1 give 3. As soon as
// either option is outside that range, the mode is 4.
TEST_F(CompensationTransferTest, ModeOptionsAndTheServoRefusal)
{
    struct Entry
    {
        int pitch, backlash;
        UINT mode;
    } entries[] = {{0, 0, 0}, {1, 0, 1}, {0, 1, 2}, {1, 1, 3}, {2, 0, 4}, {2, 1, 4}, {-1, 0, 4}, {0, -1, 4}};
    for (const auto& e : entries)
        EXPECT_EQ(CompensationModeOf(e.pitch, e.backlash), e.mode);
    EXPECT_EQ(WriteCompensationMode(Link(), 3), DriveWriteResult::Done);
    EXPECT_EQ(sim.GetRegister(0x1A48), uint16_t(3));
    EXPECT_EQ(WriteBacklashOption(Link(), 0x1A54, true), DriveWriteResult::Done);
    EXPECT_EQ(sim.GetRegister(0x1A54), uint16_t(1));
    // With this value in 0x2028 both writes report ServoOn and send no write request.
    sim.SetRegister(0x2028, 0x2000);
    sim.ClearRequests();
    EXPECT_EQ(WriteCompensationMode(Link(), 1), DriveWriteResult::ServoOn);
    EXPECT_EQ(WriteBacklashOption(Link(), 0x1A53, true), DriveWriteResult::ServoOn);
    EXPECT_TRUE(Writes().empty());
    UINT mode = 0;
    ASSERT_TRUE(ReadCompensationMode(Link(), &mode));
    // Still the 3 written earlier, so the refused attempt to set 1 left the mode alone.
    EXPECT_EQ(mode, 3u);
}

TEST_F(CompensationTransferTest, StatusReportFollowsTheAxis)
{
    // 0, 10, 20 mm with 1, 2, 3 um; the axis stands at 20 mm (two revolutions of 10 mm)
    ASSERT_EQ(Download(CompensationAxis::Linear, {{1, 0, 1}, {2, 10, 2}, {3, 20, 3}}, Settings(3, 0, 10)),
              DownloadResult::Done);
    const auto idle = ReadCompensationReport(Link(), TRUE, CompensationAxis::Linear);
    ASSERT_TRUE(idle);
    EXPECT_FALSE(idle->active);
    sim.SetRegister32(0x0105, sim::MotionModel::kCountsPerRev);
    sim.SetRegister(0x1A51, 1000);
    sim.SetRegister32(0x0924, 2 * sim::MotionModel::kCountsPerRev);
    ASSERT_TRUE(Link()->WriteReg16(0x1A48, 1, 3));
    std::optional<CompensationReport> r;
    // The simulated drive may need some time to reach the third point, so the report is polled up
    // to 200 times. If it never gets there, the last report remains in r and the position check
    // below fails.
    for (int i = 0; i < 200; ++i) {
        r = ReadCompensationReport(Link(), TRUE, CompensationAxis::Linear);
        if (r && r->position == "20.00")
            break;
    }
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->active);
    EXPECT_EQ(r->position, "20.00");
    EXPECT_EQ(r->error, "3.00");
}

// The position is computed from the point index in 0x1A4D as start + (index - 1) * interval. Here
// that is -1050 + 2 * 250 = -550, shown as "-5.50".
TEST(CompensationReportTest, TextsOfTheReport)
{
    motiontest::FakeLink link;
    link.Set(0x1A48, 4);
    link.Set(0x1A4D, 3);
    link.Set32(0x1A4A, static_cast<UINT>(-1050)); // -10.5
    link.Set(0x1A4C, 250);                        // 2.5
    // A negative error is stored as a 16-bit two's complement word; -800 must read back with its
    // sign as "-8.00".
    link.Set(0x1A4E, static_cast<UINT>(-800) & 0xFFFF);
    auto r = ReadCompensationReport(&link, TRUE, CompensationAxis::BallScrew);
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->active);
    EXPECT_EQ(r->position, "-5.50");
    EXPECT_EQ(r->error, "-8.00");
    r = ReadCompensationReport(&link, TRUE, CompensationAxis::Rotary);
    // The same word uses another scale on a rotary axis: -800 comes out as "-0.06".
    EXPECT_EQ(r->error, QString::asprintf("%.2f", -800 * M_PI * 3600 / 144000000)); // arc seconds
    // Index 0 stands for no point, so the position stays blank but a report is still returned.
    link.Set(0x1A4D, 0);
    EXPECT_EQ(ReadCompensationReport(&link, TRUE, CompensationAxis::Linear)->position, "");
    // a failed read leaves both texts empty; the mode unread gives no report
    link.FailRead(0x1A4E);
    r = ReadCompensationReport(&link, TRUE, CompensationAxis::Linear);
    EXPECT_TRUE(r->active);
    EXPECT_TRUE(r->error.isEmpty() && r->position.isEmpty());
    link.FailRead(0x1A48);
    EXPECT_FALSE(ReadCompensationReport(&link, TRUE, CompensationAxis::Linear));
    // Removes the scripted read failures, so the mode can be read again.
    link.ClearScript();
    link.Set(0x1A48, 0);
    r = ReadCompensationReport(&link, TRUE, CompensationAxis::Linear);
    EXPECT_FALSE(r->active);
    EXPECT_EQ(link.ReadAddresses().back(), 0x1A48u); // inactive: nothing else read
}

TEST(CompensationReportTest, TheWatchPostsNumberedReports)
{
    motiontest::FakeLink link;
    motiontest::StepClock clock;
    motiontest::Posts posts;
    std::atomic<bool> connected{true};
    link.Set(0x1A48, 1);
    link.Set(0x1A4D, 1);
    link.Set32(0x1A4A, 100);
    link.Set(0x1A4C, 100);
    link.Set(0x1A4E, 5);
    // Declared after the link, clock, posts and flag, so the watch is destroyed before the objects
    // its environment was built from.
    CCompensationWatch watch(motiontest::MakeEnv(link, clock, posts, connected), CompensationAxis::Linear);
    watch.Start();
    watch.Start(); // a second start does nothing
    // The first reading must be finished before the mode changes below, or it could already see
    // the axis as inactive.
    ASSERT_TRUE(clock.WaitIdle(1));
    link.Set(0x1A48, 0);
    // Moving the stepped clock on by 500 ms brings the second reading without any real waiting.
    clock.Advance(500);
    ASSERT_TRUE(clock.WaitIdle(1));
    watch.Stop();
    const auto messages = posts.Messages();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].msg, WM_COMP_STATUS);
    // The first parameter carries the active state, 1 and then 0; the second carries the number
    // that Take() needs to fetch the report.
    EXPECT_EQ(messages[0].w, 1u);
    EXPECT_EQ(messages[1].w, 0u);
    const auto second = watch.Take(messages[1].l); // the first is dropped with it
    ASSERT_TRUE(second);
    EXPECT_FALSE(second->active);
    // Taking the newer report discarded this older one, so a receiver that handles messages late
    // must expect an empty result.
    EXPECT_FALSE(watch.Take(messages[0].l));
}
