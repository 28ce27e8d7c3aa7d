// Tessvane's precision compensation and measurement without their windows, over one slave of the
// EtherCAT line: the table pages through a line that moves blocks and the failure after the header
// registers on one that does not, the upload's interval in hundredths and its count bound, the
// switch written without a servo check; the measurement's P0030 scale and its refusal, the run's
// moves, a fault before a move stopping everything once, and the JOG block's words.
#include "gantry/TvScaleCodes.h"
#include "gantry/kovalin/PrecisionCompensate.h"
#include "gantry/tessvane/PrecisionMeasure.h"
#include "motion/TvSlaveFixture.h"
#include "sim/drive/CompensationResponder.h"

#include <mutex>

using namespace kovalin;
using tvtest::Write;

namespace {

// The compensation registers start at 0, and a responder attached to the drive holds the table
// behind the page registers. The fixture shares it with the drive, so a test can look at the
// stored words and count the resets.
class TvCompensation : public tvtest::TvSlaveTest
{
protected:
    TvCompensation()
    {
        for (UINT r = 0x1A48; r <= 0x1A4E; ++r)
            drive.Set(r, 0);
        drive.Set(0x2004, 0);
        table = std::make_shared<sim::CompensationResponder>(true);
        drive.AddBehaviour(table);
    }
    std::unique_ptr<CPrecisionCompensate> Page()
    {
        auto page = std::make_unique<CPrecisionCompensate>(CompensationAxis::Linear, Env());
        // With this off, the compensation switch is written without asking for the servo state
        // first.
        page->m_bActivateChecksServo = false;
        return page;
    }
    // Positions start at 10 mm and step by 2.5 mm; the compensations repeat every seven rows from
    // -3.25 to 2.75, so they cover both signs and hundredths.
    static gantry::CompensationTable Rows(int n)
    {
        gantry::CompensationTable t;
        for (int i = 0; i < n; ++i)
            t.push_back({i + 1, 10.0 + 2.5 * i, (i % 7) - 3.25});
        return t;
    }
    // The block writes of the line: (first register, word count).
    std::vector<std::pair<uint16_t, uint16_t>> BlockWrites() const
    {
        std::vector<std::pair<uint16_t, uint16_t>> out;
        // 0x10 is the Modbus function that writes several registers. The address bound leaves out
        // block writes to ordinary registers.
        for (const auto& r : drive.Requests())
            if (r.function == 0x10 && r.address >= 0xFFE0)
                out.push_back({r.address, r.count});
        return out;
    }
    std::shared_ptr<sim::CompensationResponder> table;
};

TEST_F(TvCompensation, PagesThroughALineThatMovesBlocks)
{
    line.ServeBlocks(true);
    const std::string dir = testenv::ScratchDir(QStringLiteral("tv_precision")).toStdString();
    const QString file = QString::fromStdString(dir + "/table.cps");
    ASSERT_TRUE(gantry::WriteCompensationFile(file, Rows(250)));
    auto page = Page();
    ASSERT_TRUE(page->Load(file));
    // The count and the interval are worked out from the rows of the file.
    EXPECT_EQ(page->m_settings.count, 250);
    EXPECT_DOUBLE_EQ(page->m_settings.interval, 2.5);
    drive.ClearRequests();
    page->Download();
    EXPECT_EQ(prompts, (std::vector<QString>{"下载补偿参数成功，软件将执行复位操作！"}));
    // 250 points go out as pages of 100, 100 and 50 words, and the first register rises by one
    // with the page, not with the words.
    EXPECT_EQ(BlockWrites(),
              (std::vector<std::pair<uint16_t, uint16_t>>{{0xFFE0, 100}, {0xFFE1, 100}, {0xFFE2, 50}}));
    EXPECT_EQ(drive.Reg(0x1A49), 250u);
    // The interval of 2.5 mm in hundredths; that it equals the point count is chance.
    EXPECT_EQ(drive.Reg(0x1A4C), 250u);
    // One reset for the whole table, not one for a page.
    EXPECT_EQ(table->Resets(), 1);
    // Compensations are stored as signed hundredths: -3.25 becomes -325.
    EXPECT_EQ(table->Words(3), (std::vector<int16_t>{-325, -225, -125}));

    // Read back: the interval keeps its hundredths, the table its values.
    prompts.clear();
    // A new page, so that what it shows can come only from the drive and not from the loaded file.
    auto again = Page();
    again->Upload();
    EXPECT_EQ(prompts, (std::vector<QString>{"上传补偿参数成功！"}));
    EXPECT_DOUBLE_EQ(again->m_settings.interval, 2.5);
    EXPECT_DOUBLE_EQ(again->m_settings.start, 10.0);
    const auto read = again->Table();
    ASSERT_EQ(read.size(), 250u);
    EXPECT_DOUBLE_EQ(read[249].position, 10.0 + 2.5 * 249);
    EXPECT_DOUBLE_EQ(read[6].compensation, 2.75);

    // A count beyond the drive's table fails like none, before any page is read.
    prompts.clear();
    // One more than the 2000 points the page allows.
    drive.Set(0x1A49, 2001);
    drive.ClearRequests();
    again->Upload();
    EXPECT_EQ(prompts, (std::vector<QString>{"上传补偿参数失败！"}));
    for (const auto& r : drive.Requests())
        EXPECT_LT(r.address, 0xFFE0) << r.Text();
    // The failed upload keeps the table of the last good one.
    EXPECT_EQ(again->Table().size(), 250u);
}

// This line does not carry the page blocks, so both directions fail there, after the header
// registers have gone through.
TEST_F(TvCompensation, TheEtherCATLineFailsAfterTheHeader)
{
    auto page = Page();
    // The values just outside the allowed range of 2 to 2000.
    for (int n : {1, 2001}) {
        prompts.clear();
        page->m_settings = {};
        page->m_settings.count = n;
        page->Download();
        EXPECT_EQ(prompts, (std::vector<QString>{"纠正点数设置超范围[2, 2000]"})) << n;
    }
    const std::string dir = testenv::ScratchDir(QStringLiteral("tv_precision_ecat")).toStdString();
    const QString file = QString::fromStdString(dir + "/t.cps");
    ASSERT_TRUE(gantry::WriteCompensationFile(file, Rows(3)));
    ASSERT_TRUE(page->Load(file));
    prompts.clear();
    drive.ClearRequests();
    page->Download();
    EXPECT_EQ(prompts, (std::vector<QString>{"下载补偿参数失败！"}));
    std::vector<UINT> written;
    for (const Write& w : drive.Log())
        written.push_back(w.first);
    // Of the writes that got through, the count in 0x1A49 and the interval in 0x1A4C are among the
    // last; the first page then fails.
    EXPECT_EQ(written, (std::vector<UINT>{0x1A4A, 0x1A49, 0x1A4C}));
    // The reset must follow a complete table, so a broken download leaves it out.
    EXPECT_EQ(table->Resets(), 0);
    prompts.clear();
    page->Upload();
    EXPECT_EQ(prompts, (std::vector<QString>{"上传补偿参数失败！"}));
}

TEST_F(TvCompensation, SwitchWithoutServoCheck)
{
    auto page = Page();
    // 0x2000 is the state that the readiness checks refuse as a conflict; here it must not matter.
    drive.Set(0x2028, 0x2000); // servo on
    page->OnActivate(true);
    EXPECT_TRUE(page->m_bActive);
    EXPECT_EQ(drive.Reg(0x1A48), 1u);
    EXPECT_TRUE(prompts.empty());
    drive.FailWrite(0x1A48);
    page->m_bActive = false;
    page->OnActivate(true);
    EXPECT_FALSE(page->m_bActive);
    EXPECT_TRUE(prompts.empty()); // a failed switch-on only clears the box
    page->m_bActive = true;
    page->OnActivate(false);
    // The switch-off did not reach the drive, so the box stays ticked to match it. Unlike a failed
    // switch-on, this one is also reported. The write failure set above is still in force.
    EXPECT_TRUE(page->m_bActive);
    EXPECT_EQ(prompts, (std::vector<QString>{"设备不在线"}));
}

// The drive reports a finished move at once and sleeps are cut short, so a complete run passes
// quickly on real threads. The tests wait for posted messages instead of stepping a clock.
class TvMeasure : public tvtest::TvSlaveTest
{
protected:
    TvMeasure()
    {
        drive.Set(0x001E, 1); // 1 um per unit
        drive.Set(0x3041, 1); // every move is done at once
        drive.Set32(0x0924, 0);
        drive.Set(0x3028, 0);
        drive.Set(0x3044, 1);
    }
    MotionEnv QuickEnv()
    {
        MotionEnv env = Env();
        env.codes = &codes;
        env.sleep = [](int ms, const std::atomic<bool>& quit) {
            // Sleeps are capped at 1 ms of real time; the quit flag is passed on, so a worker can
            // still be stopped.
            MotionEnv::RealSleep(std::min(ms, 1), quit);
        };
        return env;
    }
    std::unique_ptr<CPrecisionMeasure> Open()
    {
        // The shared measurement page gets Tessvane's controller here; that is what makes its
        // moves and texts differ.
        auto page = std::make_unique<CPrecisionMeasure>(MeasureAxis::Linear, QuickEnv(),
                                                        tessvane::MeasurePageEdition().controller);
        page->OnInitDialog(QString());
        return page;
    }
    // Rebuilds the signed moves from the requests: 0x3014 holds the size, and a following 0x3017
    // starts it, with 1 for forward and 2 for backward. A 0 there is a stop and is not counted.
    std::vector<std::int64_t> Moves() const
    {
        std::vector<std::int64_t> moves;
        std::int64_t distance = 0;
        for (const auto& r : drive.Requests()) {
            // The distance is one 32-bit value in two registers, low word first: {4464, 1} is
            // 65536 + 4464 = 70000.
            if (r.function == 0x10 && r.address == 0x3014 && r.values.size() == 2)
                distance = std::int64_t(r.values[1]) << 16 | r.values[0];
            if (r.IsWrite() && r.address == 0x3017 && (r.Value() == 1 || r.Value() == 2))
                moves.push_back(r.Value() == 1 ? distance : -distance);
        }
        return moves;
    }
    tvtest::ScaleCodes codes;
};

TEST_F(TvMeasure, ScaleFromP0030AndItsRefusal)
{
    auto page = Open();
    // 1 um per unit is 0.001 mm.
    EXPECT_DOUBLE_EQ(page->m_dMmPerPulse, 0.001);
    EXPECT_EQ(page->m_plan.dwell, 500);
    EXPECT_EQ(page->m_plan.count, 11);
    EXPECT_TRUE(page->m_homingModes.isEmpty());
    EXPECT_EQ(drive.Reads(0x0031), 0);
    page->OnDestroy();

    // A failed read of the scale does not keep the page from opening; Enable refuses instead,
    // before any write.
    drive.FailRead(0x001E);
    auto unscaled = Open();
    drive.ClearRequests();
    EXPECT_FALSE(unscaled->Enable());
    EXPECT_EQ(prompts, (std::vector<QString>{"读取编码器分辨率失败"}));
    EXPECT_TRUE(drive.Log().empty());
    unscaled->OnDestroy();
}

TEST_F(TvMeasure, LoopMovesThenAFaultStopsEverything)
{
    auto page = Open();
    page->m_plan.start = 0;
    page->m_plan.end = 2;
    page->m_plan.interval = 1;
    page->m_plan.overRun = 0.5;
    page->m_plan.dwell = 1;
    // From 0 to 2 mm by 1 mm makes 3 points.
    RecalcPointCount(page->m_plan, false);
    ASSERT_EQ(page->m_plan.count, 3);
    ASSERT_TRUE(page->Enable()) << (prompts.empty() ? "" : prompts.front().toStdString());
    page->m_bAuto = true;
    page->m_bSingle = false;
    drive.ClearRequests();
    page->OnRunButton();
    ASSERT_TRUE(posts.WaitFor(WM_PM_STEP_DONE, 10000));
    // In drive units of 0.001 mm: the interval of 1 mm is 1000 and the over-run of 0.5 mm is 500.
    const std::int64_t S = 1000, V = 500;
    std::vector<std::int64_t> moves = Moves();
    ASSERT_EQ(moves.size(), 9u); // to the start point first
    moves.erase(moves.begin());
    // Out below point 1 and back, forward to points 2 and 3, out past point 3 and back, then home
    // over point 2. The moves add up to 0, so the axis ends where it began.
    EXPECT_EQ(moves, (std::vector<std::int64_t>{-V, V, S, S, V, -V, -S, -S}));
    // There is no window to deliver the message, so the test calls the handler itself.
    page->OnStepDone(1);
    EXPECT_EQ(prompts, (std::vector<QString>{"测量完成！"}));

    // A fault before the next move: no move, the run ends with the alarm, which stops everything.
    prompts.clear();
    // Drops the first run's messages; its finished step would otherwise fail the check at the end.
    posts.Clear();
    drive.Set(0x2028, 0x3000);
    drive.ClearRequests();
    page->OnRunButton();
    ASSERT_TRUE(posts.WaitFor(WM_PM_WORKER_STOPPED, 10000));
    // The state is read before a move is started, so not even the first one goes out.
    EXPECT_TRUE(Moves().empty());
    page->OnWorkerStopped(1);
    EXPECT_FALSE(page->m_bEnabled);
    EXPECT_EQ(prompts, (std::vector<QString>{"设备故障"}));
    std::vector<Write> tail;
    for (const Write& w : drive.Log())
        if (w.first == 0x3017 || w.first == 0x301D || w.first == 0x3008 || w.first == 0x3000)
            tail.push_back(w);
    ASSERT_GE(tail.size(), 4u);
    // The move is stopped before the servo goes off, and the mode word comes last.
    EXPECT_EQ(std::vector<Write>(tail.end() - 4, tail.end()),
              (std::vector<Write>{{0x3017, 0}, {0x301D, 1}, {0x3008, 0}, {0x3000, 40}}));
    for (const auto& p : posts.All())
        EXPECT_NE(p.first, WM_PM_STEP_DONE);
    page->OnDestroy();
}

// This block runs on the step clock and not on the shortened sleeps, so its cycles of 100 ms can
// be counted one by one.
TEST_F(TvMeasure, JogBlockWords)
{
    tessvane::CMeasureJog jog(Env());
    jog.Open();
    // One above the limit; the refusal comes before the block is enabled.
    jog.m_nJogSpeed = 1001;
    EXPECT_FALSE(jog.OnEnableButton());
    EXPECT_EQ(prompts, (std::vector<QString>{"JOG速度超限[1, 1000]"}));
    jog.m_nJogSpeed = 80;
    drive.ClearRequests();
    ASSERT_TRUE(jog.OnEnableButton());
    ASSERT_TRUE(clock.WaitSleeps(1));
    jog.OnJogButton(6716, 0x0201);
    clock.Advance(100);
    // The number is the running total of sleeps, so it rises by one for each cycle waited for.
    ASSERT_TRUE(clock.WaitSleeps(2));
    clock.Advance(100);
    ASSERT_TRUE(clock.WaitSleeps(3));
    jog.OnJogButton(6716, 0x0202);
    clock.Advance(100);
    ASSERT_TRUE(clock.WaitSleeps(4));
    // The same button pressed again switches the block off.
    jog.OnEnableButton();
    std::vector<Write> words;
    for (const Write& w : drive.Log())
        if (w.first == 0x2000 || w.first == 0x1406)
            words.push_back(w);
    // Enabling sends the speed and word 1. While the button is held, 17 is repeated in both
    // cycles; the release sends speed 0 before the word falls back to 1, and 65 ends the block.
    EXPECT_EQ(words, (std::vector<Write>{{0x1406, 80},
                                         {0x2000, 1},
                                         {0x1406, 80},
                                         {0x2000, 17},
                                         {0x2000, 17},
                                         {0x1406, 0},
                                         {0x2000, 1},
                                         {0x2000, 65}}));
}

} // namespace
