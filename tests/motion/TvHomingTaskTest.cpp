// Tessvane's homing and preset position task over one slave of the drive-link fake's EtherCAT
// face, with a stepped clock: the 33-method table and its cascade, the checks, what is read and
// written in which order, the end reports, the task's conversions, load, run and keep-alive.
#include "motion/tessvane/Homing.h"
#include "motion/tessvane/MotionTask.h"

#include "motion/TvSlaveFixture.h"

#include <thread>

using tvtest::Write;

namespace {

// Exercises Tessvane's homing dialog and its multi-segment motion task against a fake drive,
// comparing exact register traffic, prompts and control states. Each fixture's constructor loads
// the registers that the dialog reads on opening, so a test changes a register first and then
// calls Open(). Enabling homing or starting a task run launches a monitor that cycles every 100 ms
// of stepped time and posts messages. Nothing dispatches those messages, so the tests pass them to
// the handlers themselves.
const QString kCurrent = QString::fromUtf8("直接以当前位置为原点");
const QString kLimit = QString::fromUtf8("以外部限位开关为原点");
const QString kSwitch = QString::fromUtf8("以外部原点开关为原点");
const QString kNeg = QString::fromUtf8("负方向");
const QString kPos = QString::fromUtf8("正方向");
const QString kRev = QString::fromUtf8("反转");

class TvHomingTest : public tvtest::TvSlaveTest
{
protected:
    TvHomingTest()
    {
        // In order: method, high speed, low speed, ramp, offset and search time. The offset is a
        // 32-bit value stored as two's complement, and the search time is in hundredths of a
        // second, so 1234 reads as 12.34.
        drive.Set(0x132D, 17);
        drive.Set(0x132E, 200);
        drive.Set(0x132F, 20);
        drive.Set(0x1330, 500);
        drive.Set32(0x1333, static_cast<UINT>(-1000));
        drive.Set(0x1331, 1234);
    }
    // Builds a new dialog on each call, so a second call shows how changed registers are read.
    std::unique_ptr<tessvane::CZeroHoming> Open()
    {
        auto h = std::make_unique<tessvane::CZeroHoming>(Env());
        h->OnInitDialog(kovalin::LANG_CHINESE_SIMPLIFIED);
        return h;
    }
};

TEST_F(TvHomingTest, ThirtyThreeMethodsAndTheOpeningReads)
{
    auto h = Open();
    std::vector<int> modes;
    for (const auto& item : h->m_table)
        modes.push_back(item->nMode);
    // The gaps are part of the expectation: 32, 31, 16 and 15 are missing, which is why method 15
    // serves as the unknown one below.
    EXPECT_EQ(modes, (std::vector<int>{35, 34, 33, 30, 29, 28, 27, 26, 25, 24, 23, 22, 21, 20, 19, 18, 17,
                                       14, 13, 12, 11, 10, 9,  8,  7,  6,  5,  4,  3,  2,  1,  -1, -2}));
    EXPECT_EQ(h->m_table[1]->strSignal, QString::fromUtf8("电机z信号\t"));
    EXPECT_EQ(h->m_origin.texts.size(), 7);
    // The exact sequence is checked, so an extra, missing or reordered read fails here. The
    // download later writes the same registers in the same order.
    EXPECT_EQ(drive.ReadAddresses(), (std::vector<UINT>{0x132D, 0x132E, 0x132F, 0x1330, 0x1333, 0x1331}));
    EXPECT_EQ(h->m_mode.Selected(), "17");
    EXPECT_EQ(h->m_origin.Selected(), kLimit);
    EXPECT_EQ(h->m_direction.Selected(), kNeg);
    EXPECT_EQ(h->m_reversal.Selected(), kRev);
    EXPECT_EQ(h->m_signal.Selected(), QString::fromUtf8("负向限位开关下降沿"));
    EXPECT_EQ(h->m_nPicture, 6824u);
    EXPECT_EQ(h->m_nOffset, -1000);
    EXPECT_DOUBLE_EQ(h->m_dSearchTime, 12.34);
    EXPECT_TRUE(h->m_offsetType.texts.isEmpty());

    // The method register is a signed 16-bit value: 0xFFFE means -2, not 65534.
    drive.Set(0x132D, 0xFFFE);
    EXPECT_EQ(Open()->m_pCurrent->nMode, -2);

    // a method the table lacks: nothing chosen, and enabling stays off without a word
    drive.Set(0x132D, 15);
    h = Open();
    EXPECT_EQ(h->m_mode.sel, -1);
    EXPECT_EQ(h->m_pCurrent, nullptr);
    EXPECT_EQ(h->m_nPicture, 0u);
    drive.ClearLog();
    // With no current method there is nothing to download, so the click must end before any prompt
    // or write.
    h->OnBnClickedEnable();
    EXPECT_FALSE(h->m_bEnabled);
    EXPECT_TRUE(prompts.empty());
    EXPECT_TRUE(drive.Log().empty());
}

TEST_F(TvHomingTest, TheCascade)
{
    auto h = Open();
    // Handlers take a combo index, so the test looks the text up first. Picking this origin leaves
    // each lower combo with one blank entry, not an empty list, and settles on method 35.
    h->OnOriginChanged(h->m_origin.Find(kCurrent));
    for (const kovalin::ZeroCombo* c : {&h->m_direction, &h->m_reversal, &h->m_signal})
        EXPECT_EQ(c->texts, QStringList{QString()});
    EXPECT_EQ(h->m_pCurrent->nMode, 35);
    EXPECT_EQ(h->m_nPicture, 6838u);

    h->OnModeSelected(h->m_mode.Find("30"));
    // Changing the direction keeps the origin and the reversal and moves to the method that fits,
    // 30 to 26; the mode combo, signal and picture must follow it.
    h->OnDirectionChanged(h->m_direction.Find(kPos));
    EXPECT_EQ(h->m_pCurrent->nMode, 26);
    EXPECT_EQ(h->m_mode.Selected(), "26");
    EXPECT_EQ(h->m_origin.Selected(), kSwitch);
    EXPECT_EQ(h->m_reversal.Selected(), kRev);
    EXPECT_EQ(h->m_signal.Selected(), QString::fromUtf8("原点开关正方向侧下降沿"));
    EXPECT_EQ(h->m_nPicture, 6840u);
}

TEST_F(TvHomingTest, ChecksInTheirOrderAndWhatIsWritten)
{
    auto h = Open();
    // The first two rows sit on the upper and lower bounds and pass. The offset is 64 bits wide so
    // that values just outside the 32-bit range can be tried at all.
    const struct
    {
        int acc, high, low;
        std::int64_t offset;
        double search;
        const char* refusal; // null: passes
    } cases[] = {
        {65535, 3000, 1000, 2147483647, 655.35, nullptr},
        {0, 0, 0, -2147483648LL, 0.0, nullptr},
        {65536, 3001, 1001, 2147483648LL, 655.36, "回零加减速度超范围[0, 65535]。"}, // the first wins
        {-1, 0, 0, 0, 1, "回零加减速度超范围[0, 65535]。"},
        {0, 3001, 1001, 0, 1, "回零高速度超范围[0, 3000]。"},
        {0, 0, 1001, 0, 1, "回零低速度超范围[0, 1000]。"},
        {0, 0, 0, 2147483648LL, 1, "原点偏置超范围[-2147483648, 2147483647]。"},
        {0, 0, 0, -2147483649LL, 1, "原点偏置超范围[-2147483648, 2147483647]。"},
        {0, 0, 0, 0, 655.36, "原点超时时间超范围[0.00, 655.35]。"},
        {0, 0, 0, 0, -0.01, "原点超时时间超范围[0.00, 655.35]。"},
    };
    // One dialog serves all rows, so every field is set again each time. A refused row must give
    // exactly one prompt, however many fields are out of range.
    for (const auto& c : cases) {
        prompts.clear();
        h->m_nAccDec = c.acc;
        h->m_nHighSpeed = c.high;
        h->m_nLowSpeed = c.low;
        h->m_nOffset = c.offset;
        h->m_dSearchTime = c.search;
        EXPECT_EQ(h->ValidateHomingParams() != FALSE, !c.refusal)
            << c.acc << " " << c.offset << " " << c.search;
        EXPECT_EQ(prompts,
                  c.refusal ? std::vector<QString>{QString::fromUtf8(c.refusal)} : std::vector<QString>{});
    }

    // hundredths truncated after a tiny epsilon
    for (const auto& [seconds, raw] : std::vector<std::pair<double, UINT>>{
             {1.239, 123}, {8.2, 820}, {1.15, 115}, {655.35, 65535}, {0.29, 29}}) {
        // 1.15 × 100 comes out just under 115 in binary, so plain truncation would give 114; the
        // epsilon lifts it to 115. Rounding is ruled out by 1.239, which must give 123 and not
        // 124.
        EXPECT_EQ(h->SearchTimeRegister(seconds), raw) << seconds;
    }

    h->OnModeSelected(h->m_mode.Find("-1"));
    // The rows above left the fields at their last refused values, so all five are set again
    // before the download.
    h->m_nAccDec = 1000;
    h->m_nHighSpeed = 100;
    h->m_nLowSpeed = 10;
    h->m_nOffset = -2147483648LL;
    h->m_dSearchTime = 8.2;
    prompts.clear();
    drive.ClearLog();
    h->OnBnClickedWrite();
    // Negative values go out as two's complement: method -1 as 0xFFFF in 16 bits, and the lowest
    // offset as 0x80000000 in 32.
    EXPECT_EQ(drive.Log(), (std::vector<Write>{{0x132D, 0xFFFF},
                                               {0x132E, 100},
                                               {0x132F, 10},
                                               {0x1330, 1000},
                                               {0x1333, 0x80000000u},
                                               {0x1331, 820}}));
    EXPECT_EQ(prompts, std::vector<QString>{QString::fromUtf8("回零参数下载成功！")});
    // The fourth of the six writes fails, and the user must see the failure text alone, without
    // the success message.
    drive.FailWrite(0x1330);
    prompts.clear();
    h->OnBnClickedWrite();
    EXPECT_EQ(prompts, std::vector<QString>{QString::fromUtf8("下载参数失败，请检查连接是否断开！")});
}

TEST_F(TvHomingTest, EnableStartTheEndReportsAndDisable)
{
    auto h = Open();
    drive.ClearLog();
    h->OnBnClickedEnable();
    ASSERT_TRUE(h->m_bEnabled) << (prompts.empty() ? "" : prompts.front().toStdString());
    // the monitor may already have run its first cycle: after the enable only its test mode follows
    ASSERT_TRUE(clock.WaitSleeps(1));
    // Enabling downloads the complete parameter set first and only then writes 0x3008 and 0x3001,
    // so the drive holds the current values before it is enabled.
    const std::vector<Write> enable{
        {0x132D, 17},   {0x132E, 200}, {0x132F, 20}, {0x1330, 500}, {0x1333, static_cast<UINT>(-1000)},
        {0x1331, 1234}, {0x3008, 1},   {0x3001, 1}};
    // A single snapshot is taken because the monitor may still add to the live log between the
    // checks.
    const std::vector<Write> written = drive.Log();
    ASSERT_GE(written.size(), enable.size());
    EXPECT_EQ(std::vector<Write>(written.begin(), written.begin() + enable.size()), enable);
    for (size_t i = enable.size(); i < written.size(); ++i)
        EXPECT_EQ(written[i], (Write{0x3000, 70}));
    EXPECT_TRUE(h->IsCtrlEnabled(kovalin::CZeroHoming::IDC_START));
    EXPECT_FALSE(h->IsCtrlEnabled(kovalin::CZeroHoming::IDC_ORIGIN));

    // a start the drive never took: "通信失败", and homing does not begin
    drive.FailWrite(0x302E);
    h->OnBnClickedStartHoming();
    EXPECT_EQ(prompts, std::vector<QString>{QString::fromUtf8("通信失败")});
    EXPECT_FALSE(h->m_bRunning || h->m_bAnimating);
    EXPECT_EQ(h->m_nStartText, 6286u);
    // Naming no register lifts the write failure set above.
    drive.FailWrite(testsupport::FakeDriveLink::kNoRegister);

    // each cycle: the test mode, the state, and while homing the end report, asked once
    ASSERT_TRUE(clock.WaitSleeps(1));
    drive.Set(0x302D, 0);
    // With this read failing, a retry within the cycle would show up as a second "R 0x302D" in the
    // request list.
    drive.FailRead(0x302D);
    h->OnBnClickedStartHoming();
    EXPECT_TRUE(h->m_bRunning && h->m_bAnimating);
    EXPECT_EQ(drive.Reg(0x302E), 1u);
    // The sleep count is cumulative, so it is taken before the step; waiting for one more limits
    // the log to a single cycle.
    const int sleeps = clock.Sleeps();
    drive.ClearLog();
    clock.Advance(100);
    ASSERT_TRUE(clock.WaitSleeps(sleeps + 1));
    std::vector<std::string> requests;
    for (const sim::DecodedRequest& r : drive.Requests())
        requests.push_back(r.Text());
    EXPECT_EQ(requests, (std::vector<std::string>{"W 0x3000=70", "R 0x2028", "R 0x302D"}));
    drive.ClearScript();

    for (UINT end : {1u, 2u}) {
        // The report is zeroed before a new start, or the previous end value would be taken as the
        // result of this one. On the first pass homing is still running from above and needs no
        // start.
        drive.Set(0x302D, 0);
        if (!h->m_bRunning)
            h->OnBnClickedStartHoming();
        const size_t before = posts.All().size();
        drive.Set(0x302D, end);
        ASSERT_TRUE(CycleUntilPosted(clock, posts, before));
        // the drive keeps its report; no second message however long it stays
        for (int i = 0; i < 5; ++i) {
            const int n = clock.Sleeps();
            clock.Advance(100);
            ASSERT_TRUE(clock.WaitSleeps(n + 1));
        }
        ASSERT_EQ(posts.All().size(), before + 1);
        // The posted value is not the drive's own: report 1 becomes 0 for success and report 2
        // stays 2 for failure. The value 1 is used for a device fault, as the next test shows.
        EXPECT_EQ(posts.All().back(),
                  (std::pair<UINT, WPARAM>{kovalin::WM_HOMING_RESULT, end == 1 ? 0u : 2u}));
        prompts.clear();
        drive.ClearLog();
        h->OnHomingResult(posts.All().back().second);
        EXPECT_EQ(prompts, std::vector<QString>{QString::fromUtf8(end == 1 ? "回零完成" : "回零失败")});
        // Finishing withdraws the start command but keeps the drive enabled, so the second pass
        // can start again without another enable.
        EXPECT_EQ(drive.Log(), (std::vector<Write>{{0x302E, 0}}));
        EXPECT_TRUE(h->m_bEnabled);
        EXPECT_FALSE(h->m_bAnimating);
    }

    drive.ClearLog();
    // The same button disables when homing is enabled. The monitor must have stopped by then,
    // otherwise a late cycle could write test mode 70 after the 40 that leaves it.
    h->OnBnClickedEnable();
    EXPECT_FALSE(h->m_bEnabled);
    EXPECT_FALSE(h->IsMonitorRunning());
    EXPECT_EQ(drive.Log(), (std::vector<Write>{{0x302E, 0}, {0x3008, 0}, {0x3000, 40}}));
}

TEST_F(TvHomingTest, AFaultWhileHomingEndsItOnceAndClosingLeavesTheTestMode)
{
    auto h = Open();
    h->OnBnClickedEnable();
    ASSERT_TRUE(h->m_bEnabled);
    drive.Set(0x302D, 0);
    h->OnBnClickedStartHoming();
    ASSERT_TRUE(h->m_bRunning);
    drive.Set(0x2028, 0x3000);
    ASSERT_TRUE(CycleUntilPosted(clock, posts, 0));
    // The message is posted shortly before the worker ends, so the test polls for up to 3000 waits
    // of 1 ms in real time; the stepped clock plays no part here.
    for (int i = 0; i < 3000 && h->IsMonitorRunning(); ++i) // the cycle that posted ends the worker
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_FALSE(h->IsMonitorRunning());
    ASSERT_EQ(posts.All(), (std::vector<std::pair<UINT, WPARAM>>{{kovalin::WM_HOMING_RESULT, 1}}));
    drive.ClearLog();
    h->OnHomingResult(1);
    EXPECT_EQ(prompts, std::vector<QString>{QString::fromUtf8("设备故障")});
    // The same three registers are written as on a normal disable, but with the last two in the
    // other order.
    EXPECT_EQ(drive.Log(), (std::vector<Write>{{0x302E, 0}, {0x3000, 40}, {0x3008, 0}}));
    EXPECT_FALSE(h->m_bEnabled || h->m_bRunning || h->m_bAnimating);
    EXPECT_TRUE(h->IsCtrlEnabled(kovalin::CZeroHoming::IDC_ORIGIN));
    EXPECT_FALSE(h->IsCtrlEnabled(kovalin::CZeroHoming::IDC_START));

    drive.ClearLog();
    h->OnClose();
    h->OnDestroy();
    // Closing sends both off commands although the fault handler has already disabled everything.
    EXPECT_EQ(drive.Log(), (std::vector<Write>{{0x3008, 0}, {0x302E, 0}}));
}

class TvTaskTest : public tvtest::TvSlaveTest
{
protected:
    // The registers are the ones OnInitDialog reads. The keep-alive flag is global and outlives a
    // test, so it is set here to make every run begin with 50010.
    TvTaskTest()
    {
        drive.Set32(0x0105, 1048576);
        drive.Set32(0x1303, 1048576);
        drive.Set32(0x1305, 10000);
        drive.Set(0x0011, 3000);
        kovalin::g_bTaskKeepAliveHigh = true;
    }
    // Takes the environment by value, so a test can alter its own copy, such as the linear motor
    // flag, before opening.
    std::unique_ptr<tessvane::CMultiMotionTask> Open(kovalin::MotionEnv env)
    {
        auto t = std::make_unique<tessvane::CMultiMotionTask>(std::move(env));
        t->OnInitDialog();
        return t;
    }
    std::unique_ptr<tessvane::CMultiMotionTask> Open() { return Open(Env()); }
    // The keep-alive words the run wrote, in order.
    std::vector<UINT> KeepAlives() const
    {
        // 0x302F also carries 0 for stop and 90 for run, so those two are left out and the
        // alternating words remain.
        std::vector<UINT> words;
        for (const Write& w : drive.Log())
            if (w.first == 0x302F && w.second != 0 && w.second != 90)
                words.push_back(w.second);
        return words;
    }
};

TEST_F(TvTaskTest, OpeningDefaultsAndTheConversion)
{
    auto t = Open();
    EXPECT_EQ(drive.ReadAddresses(), (std::vector<UINT>{0x0105, 0x1303, 0x1305, 0x0011}));
    EXPECT_EQ(drive.Log(), std::vector<Write>{});
    EXPECT_EQ(t->m_nSpeedLimit, 3000);
    EXPECT_EQ(t->m_strSpeedRange, "rpm [1, 3000]");
    EXPECT_EQ(t->m_strDistanceUnit, "rev");
    EXPECT_FALSE(t->m_bOfflineCapable);
    EXPECT_FALSE(t->m_bFileButtons);
    for (const kovalin::MotionTaskSegment& s : t->m_segments)
        EXPECT_EQ(std::vector<std::int64_t>({s.distance, s.speed, s.accDec, s.wait}),
                  std::vector<std::int64_t>({10000, 200, 10, 10}));
    // 0x1305 holds 10000 and the two other scale registers are equal, so 25000 units are 25000 /
    // 10000 = 2.50 revolutions.
    t->m_nDistance = 25000;
    t->OnBnClickedConvert();
    EXPECT_EQ(t->m_strUserDistance, "2.50");

    // no speed limit to read
    drive.Unmap(0x0011);
    // The fallback is 1000 here, not the 3000 that the jog controller uses for the same register.
    EXPECT_EQ(Open()->m_nSpeedLimit, 1000);

    // a linear motor: the access code, then the scale from P0030
    ASSERT_TRUE(LoadShippedModel());
    kovalin::MotionEnv env = Env();
    env.linearMotor = true;
    drive.ClearLog();
    t = Open(env);
    EXPECT_EQ(drive.Log().front(), (Write{0x0500, 1234}));
    // The parameter number is decimal: P0030 is address 30, which is 0x1E.
    EXPECT_EQ(drive.ReadAddresses().front(), 0x001Eu); // P0030
    EXPECT_EQ(t->m_strDistanceUnit, " mm");
}

TEST_F(TvTaskTest, EditorChecks)
{
    auto t = Open();
    // The distance range is lopsided: 2^30 = 1073741824 passes, but its negative is one too low.
    // The ramp limit depends on the speed, as the rows for speed 1 and speed 3000 show.
    const struct
    {
        std::int64_t distance, speed, acc, wait;
        const char* refusal;
    } cases[] = {
        {-1073741823, 200, 10, 10, nullptr},
        {-1073741824, 200, 10, 10, "移动距离超限[-(2^30-1), 2^30]"},
        {1073741824, 200, 10, 10, nullptr},
        {1073741825, 200, 10, 10, "移动距离超限[-(2^30-1), 2^30]"},
        {0, 0, 10, 10, "最大运行速度超限[1, 3000]"},
        {0, 3001, 10, 10, "最大运行速度超限[1, 3000]"},
        {0, 3000, 65535, 10, nullptr},
        {0, 1, 65, 10, nullptr},                 // 65000
        {0, 1, 66, 10, "加减速时间超限[0, 65]"}, // 66000 would not fit 16 bits
        {0, 3000, 65536, 10, "加减速时间超限[0, 65535]"},
        {0, 200, 10, 10001, "等待时间超限[0, 10000]"},
        {0, 200, 10, -1, "等待时间超限[0, 10000]"},
    };
    for (const auto& c : cases) {
        prompts.clear();
        t->m_nDistance = c.distance;
        t->m_nSpeed = c.speed;
        t->m_nAccDec = c.acc;
        t->m_nWait = c.wait;
        t->UpdateAccLimit();
        // The limit is worked out from the speed just set. The ramp is then assigned again, so
        // that the check sees the row's own value even if UpdateAccLimit has pulled it down.
        t->m_nAccDec = c.acc;
        EXPECT_EQ(t->ValidateTask() != FALSE, !c.refusal) << c.distance << " " << c.speed << " " << c.acc;
        EXPECT_EQ(prompts,
                  c.refusal ? std::vector<QString>{QString::fromUtf8(c.refusal)} : std::vector<QString>{});
    }
}

TEST_F(TvTaskTest, RunOrderKeepAliveAndStop)
{
    auto t = Open();
    // The index counts from 0 while the drive counts from 1, so 3 goes out as 4 in register
    // 0x1701.
    t->m_nEnd = 3; // end segment 4
    t->UpdateRangeFlags();
    drive.Set(0x175C, 3);
    drive.ClearLog();
    t->OnBnClickedRun();
    ASSERT_TRUE(t->m_bRunning) << (prompts.empty() ? "" : prompts.front().toStdString());
    // All 16 segments are downloaded, not just the four to be run. Each takes five registers: a
    // 32-bit distance in two, then speed, ramp and wait. The ramp is scaled as 10 × 1000 / 200 =
    // 50.
    std::vector<Write> expected;
    for (UINT i = 0; i < 16; ++i)
        for (const Write& w : std::vector<Write>{
                 {0x170C + 5 * i, 10000}, {0x170E + 5 * i, 200}, {0x170F + 5 * i, 50}, {0x1710 + 5 * i, 10}})
            expected.push_back(w);
    for (const Write& w :
         std::vector<Write>{{0x1700, 0}, {0x1705, 0}, {0x1701, 4}, {0x1704, 0}, {0x302F, 0}, {0x302F, 90}})
        expected.push_back(w);
    // The monitor may have sent its first keep-alive already, so that word is filtered out before
    // the comparison.
    std::vector<Write> log = WritesWithout(0x302F, 50010);
    EXPECT_EQ(log, expected);
    EXPECT_FALSE(t->IsCtrlEnabled(kovalin::CMultiTaskTable::IDC_LOAD_DRIVE));
    EXPECT_EQ(t->m_nRunText, 38014u);

    // every 100 ms: the running segment, then the keep-alive in turn
    ASSERT_TRUE(clock.WaitSleeps(1));
    for (int cycle = 2; cycle <= 3; ++cycle) {
        clock.Advance(100);
        ASSERT_TRUE(clock.WaitSleeps(cycle));
    }
    // Three cycles have run by now, one at the start and one for each step, so the alternation
    // shows once each way.
    EXPECT_EQ(KeepAlives(), (std::vector<UINT>{50010, 858, 50010}));
    const std::vector<motiontest::Posts::Message> m = posts.Messages();
    // Each cycle posts the segment read from 0x175C, with 1 in the first argument; a 0 there
    // reports a failed keep-alive instead.
    ASSERT_EQ(m.size(), 3u);
    EXPECT_EQ(m[0].msg, kovalin::WM_TASK_SEGMENT);
    EXPECT_EQ(m[0].w, 1u);
    EXPECT_EQ(m[0].l, 3);
    t->OnRunSegment(3);
    EXPECT_EQ(t->m_nRunningSegment, 3);
    EXPECT_EQ(t->m_strRunning, "3");

    drive.ClearLog();
    // Run is a toggle: clicked during a run, it sends the stop word 0 and unlocks the controls.
    t->OnBnClickedRun();
    EXPECT_FALSE(t->m_bRunning);
    EXPECT_EQ(drive.Log(), (std::vector<Write>{{0x302F, 0}}));
    EXPECT_TRUE(t->IsCtrlEnabled(kovalin::CMultiTaskTable::IDC_LOAD_DRIVE));
    // a stop the drive did not take leaves the run controls off
    t->OnBnClickedRun();
    ASSERT_TRUE(t->m_bRunning);
    drive.FailWrite(0x302F);
    prompts.clear();
    t->OnBnClickedRun();
    EXPECT_EQ(prompts, std::vector<QString>{QString::fromUtf8("下载参数失败，请检查通信是否正常。")});
    EXPECT_FALSE(t->IsCtrlEnabled(kovalin::CMultiTaskTable::IDC_APPLY));
    drive.FailWrite(testsupport::FakeDriveLink::kNoRegister);

    drive.ClearLog();
    t->OnDestroy();
    // Closing sends the stop word again, since the earlier attempt did not reach the drive.
    EXPECT_EQ(drive.Log(), (std::vector<Write>{{0x302F, 0}}));
}

TEST_F(TvTaskTest, AKeepAliveThatDoesNotGoOutEndsTheRun)
{
    auto t = Open();
    t->OnBnClickedRun();
    ASSERT_TRUE(t->m_bRunning);
    ASSERT_TRUE(clock.WaitSleeps(1));
    // The first cycle has already delivered 50010, so it is the second word, 858, that fails.
    drive.FailWrite(0x302F);
    ASSERT_TRUE(CycleUntilPosted(clock, posts, posts.All().size()));
    EXPECT_EQ(posts.All().back(), (std::pair<UINT, WPARAM>{kovalin::WM_TASK_SEGMENT, 0}));
    EXPECT_FALSE(kovalin::g_bTaskKeepAliveHigh.load()); // 858 is still due: only a landed word flips it
    drive.FailWrite(testsupport::FakeDriveLink::kNoRegister);
    prompts.clear();
    t->OnKeepAliveFailed();
    EXPECT_FALSE(t->m_bRunning);
    // The text is compared exactly and, unlike the one for a failed stop, has no closing full
    // stop.
    EXPECT_EQ(prompts, std::vector<QString>{QString::fromUtf8("下载参数失败，请检查通信是否正常")});
    EXPECT_TRUE(t->IsCtrlEnabled(kovalin::CMultiTaskTable::IDC_APPLY));
    // a report that comes after a stop changes nothing
    prompts.clear();
    t->OnKeepAliveFailed();
    EXPECT_TRUE(prompts.empty());
}

TEST_F(TvTaskTest, LoadConvertsTheRampBackAndRefusesWhatWouldNotRun)
{
    auto t = Open();
    // The drive's ramp value is turned back with the segment's speed: 300 × 200 / 1000 = 60.
    for (UINT i = 0; i < 16; ++i) {
        drive.Set32(0x170C + 5 * i, static_cast<UINT>(-100));
        drive.Set(0x170E + 5 * i, 200);
        drive.Set(0x170F + 5 * i, 300);
        drive.Set(0x1710 + 5 * i, 7);
    }
    drive.Set(0x170E + 5 * 5, 0); // segment 6 has no speed
    drive.ClearLog();
    t->LoadFromDrive();
    // Loading takes the segment data and leaves these four run settings unread.
    for (const UINT reg : {0x1700u, 0x1701u, 0x1704u, 0x1705u})
        EXPECT_EQ(drive.Reads(reg), 0) << reg;
    EXPECT_EQ(t->m_segments[0].distance, -100);
    EXPECT_EQ(t->m_segments[0].accDec, 60);
    // With speed 0 the conversion yields 0, and loading accepts the segment as it is; the refusal
    // comes when the run is started.
    EXPECT_EQ(t->m_segments[5].accDec, 0);

    drive.ClearLog();
    t->OnBnClickedRun();
    EXPECT_FALSE(t->m_bRunning);
    EXPECT_EQ(prompts, std::vector<QString>{QString::fromUtf8("任务段6：最大运行速度超限[1, 3000]")});
    // Segments are checked before the first write, so one bad segment leaves the drive untouched.
    // The prompt counts from 1, so index 5 is named as 6.
    EXPECT_TRUE(drive.Log().empty());

    t->m_segments[5].speed = 200;
    t->m_segments[5].accDec = 60;
    t->OnBnClickedRun();
    ASSERT_TRUE(t->m_bRunning);
    // Loading and running again must not change the ramp: 60 × 1000 / 200 gives back 300 in every
    // segment.
    for (UINT i = 0; i < 16; ++i)
        EXPECT_EQ(drive.Reg(0x170F + 5 * i), 300u) << i;
}

} // namespace
