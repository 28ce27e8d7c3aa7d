// Tessvane's position and speed jogs over one slave of the drive-link fake's EtherCAT face, with a
// stepped clock: what they write and in which order, their checks, texts and alarms.
#include "motion/tessvane/PositionJog.h"
#include "motion/tessvane/SpeedJog.h"

#include "motion/TvSlaveFixture.h"

using tvtest::Write;

namespace {

// Tests the jog logic without a window: CPositionJog and CSpeedJog are called directly, and their
// requests end in a fake drive that logs what lands and in which order. A test sets fields and
// calls the handlers, then compares the log, the prompts and the posted messages. The monitor runs
// on a thread of its own and sleeps on the stepped clock, so a test advances 100 ms and waits for
// the next sleep to know that a cycle is over. Before that wait the cycle's requests may still be
// coming in.
constexpr UINT kRev = 1048576;

// The helpers bring a jog to a known state, opened or enabled with limits, so that a test body
// starts with its own subject. Positions are counted with kRev, 1048576 counts to a revolution.
class TvJogTest : public tvtest::TvSlaveTest
{
protected:
    // Seeds the registers read on opening: 3000 as the speed limit in 0x0011, 0 in 0x2200 for the
    // first encoder, and its counts per revolution in 0x0105. 0x3041 is the end report of a single
    // move and starts at 0.
    TvJogTest()
    {
        drive.Set(0x0011, 3000);
        drive.Set(0x2200, 0);
        drive.Set32(0x0105, kRev);
        drive.Set32(0x0924, 0);
        drive.Set(0x3041, 0);
    }
    // OnInitDialog reads the scale, the position register and the speed limit from the drive, so
    // it has to run before the jog is checked or enabled.
    std::unique_ptr<tessvane::CPositionJog> OpenJog()
    {
        auto jog = std::make_unique<tessvane::CPositionJog>(Env());
        jog->OnInitDialog();
        return jog;
    }
    // Enabled with limits at +10 and -10 revolutions, at position 0; logs cleared.
    std::unique_ptr<tessvane::CPositionJog> Armed()
    {
        auto jog = OpenJog();
        // The clock counts sleeps over the whole test, including those of earlier monitors, so the
        // count is taken before Enable starts a new one.
        const int sleeps = clock.Sleeps();
        EXPECT_TRUE(jog->Enable());
        for (bool positive : {true, false}) {
            // kRev is unsigned, so the product is formed in 64 bits to keep its sign. Minus ten
            // revolutions are -10485760 and go in as the 32-bit pattern 0xFF600000.
            jog->OnJogPosition(static_cast<UINT>((positive ? 10 : -10) * std::int64_t(kRev)));
            jog->OnApplyLimit(positive);
        }
        jog->OnJogPosition(0);
        EXPECT_TRUE(clock.WaitSleeps(sleeps + 1)); // this monitor's first cycle is over
        // The monitor now sleeps until the clock is moved, so nothing can slip into the log after
        // it is cleared.
        drive.ClearLog();
        prompts.clear();
        return jog;
    }
    // The landed writes without the monitor's keep-alive.
    std::vector<Write> Commands() const { return WritesWithout(0x3000, 60); }
};

TEST_F(TvJogTest, OpeningTakesTessvanesDefaultsAndScale)
{
    auto jog = OpenJog();
    EXPECT_EQ(jog->m_run.m_dScale, double(kRev));
    EXPECT_EQ(jog->m_nPosReg, 0x0924u);
    EXPECT_EQ(jog->m_nSpeedLimit, 3000);
    EXPECT_EQ(jog->m_run.m_nRunSpeed, 400); // not half the limit
    EXPECT_EQ(jog->m_run.m_nMode, 1);       // "往复"
    EXPECT_EQ(jog->m_run.m_strEncDistance, "1048576");
    EXPECT_EQ(jog->m_run.m_strUserDistance, "1.0000");
    EXPECT_EQ(jog->m_strSpeedRange, "rpm [1, 3000]");
    EXPECT_EQ(jog->m_strUserUnitRadio, "用户单位(rev)");
    EXPECT_EQ(jog->m_strUnitLabel, "rev");
    EXPECT_EQ(jog->m_strJogAccRange, "ms  [1-5000]");
    EXPECT_EQ(jog->m_strRunAccRange, "[0, 65535]");
    // no position filter goes to the drive
    const std::vector<UINT> reads = drive.ReadAddresses();
    // The whole list is compared, so one more read on opening would fail it. 0x2200 comes first,
    // since its value decides which register holds the resolution.
    EXPECT_EQ(reads, (std::vector<UINT>{0x2200, 0x0105, 0x0011}));
    jog->OnUnitSwitch(false);
    EXPECT_EQ(jog->m_strUnitLabel, "编码器单位 [0, 2^30]");

    // the second encoder; a speed limit that cannot be read
    drive.Set(0x2200, 1);
    // With 1 in 0x2200 the scale comes from 0x2203 and the position from 0x2212, in place of
    // 0x0105 and 0x0924.
    drive.Set32(0x2203, 10000);
    drive.Unmap(0x0011);
    jog = OpenJog();
    EXPECT_EQ(jog->m_run.m_dScale, 10000.0);
    EXPECT_EQ(jog->m_nPosReg, 0x2212u);
    // A limit that cannot be read becomes 1000 for the position jog; the 3000 of the first jog is
    // not carried over.
    EXPECT_EQ(jog->m_nSpeedLimit, 1000);
}

TEST_F(TvJogTest, RunChecksAndTheRampThatMustFitSixteenBits)
{
    auto jog = OpenJog();
    // Switches to encoder units, so the distances in the table are plain counts.
    jog->OnUnitSwitch(false);
    // The drive gets the ramp as acc × 1000 / speed, and that has to fit 16 bits. At 1 rpm the
    // longest time is therefore 65 ms, since 66 gives 66000, and this bound replaces 65535 in the
    // text. At 3 rpm 196 ms give 65333 and pass.
    struct Case
    {
        const char* distance;
        std::int64_t speed, acc, wait;
        const char* refusal; // null: passes
    } cases[] = {
        {"1073741824", 1000, 100, 0, nullptr},
        {"1073741825", 1000, 100, 0, "移动距离超限[0, 2^30]"},
        {"-1", 1000, 100, 0, "移动距离超限[0, 2^30]"},
        {"1000", 0, 100, 0, "最大运行速度超限[1, 3000]"},
        {"1000", 3001, 100, 0, "最大运行速度超限[1, 3000]"},
        {"1000", 1000, 65536, 0, "加减速时间超限[0, 65535]"},
        {"1000", 1, 65535, 0, "加减速时间超限[0, 65]"}, // 65 535 000 in 16 bits
        {"1000", 1, 66, 0, "加减速时间超限[0, 65]"},
        {"1000", 1, 65, 0, nullptr},  // 65000
        {"1000", 3, 196, 0, nullptr}, // 65333
        {"1000", 1000, 100, 10001, "等待时间超限[0, 10000]"},
    };
    for (const Case& c : cases) {
        prompts.clear();
        jog->m_run.m_strEncDistance = QString::fromLatin1(c.distance);
        jog->m_run.m_nRunSpeed = c.speed;
        jog->m_run.m_nRunAcc = c.acc;
        jog->m_run.m_nWait = c.wait;
        EXPECT_EQ(jog->ValidateRunParams(), c.refusal ? FALSE : TRUE) << c.distance << " " << c.speed;
        // The list must hold exactly one text or none, so a refused value gives a single prompt.
        EXPECT_EQ(prompts,
                  c.refusal ? std::vector<QString>{QString::fromUtf8(c.refusal)} : std::vector<QString>{})
            << c.distance << " " << c.speed << " " << c.acc;
    }
    // half a revolution in user units
    jog->OnUnitSwitch(true);
    // 0.5 × 1048576 = 524288 counts.
    jog->m_run.m_strUserDistance = "0.5";
    EXPECT_EQ(jog->m_run.GetRunDistance(), 524288);

    // the jog's own ranges
    prompts.clear();
    // 0 and 5001 lie just outside the range. The prompts are not cleared in between, so the list
    // compared below holds the two refusals here and the one for the speed, and nothing from the
    // 5000 that passes.
    for (int acc : {0, 5001}) {
        jog->m_nJogAcc = acc;
        EXPECT_FALSE(jog->ValidateJogParams());
    }
    jog->m_nJogAcc = 5000;
    EXPECT_TRUE(jog->ValidateJogParams());
    jog->m_nJogSpeed = 3001;
    EXPECT_FALSE(jog->ValidateJogParams());
    EXPECT_EQ(prompts, (std::vector<QString>{"JOG加减速时间超限[1, 5000]", "JOG加减速时间超限[1, 5000]",
                                             "JOG速度超限[1, 3000]"}));
}

TEST_F(TvJogTest, EnableWritesTheJogTimeAndTheKeepAliveFollowsEveryCycle)
{
    auto jog = OpenJog();
    drive.ClearLog();
    ASSERT_TRUE(jog->Enable());
    // The order matters: speed, time, cleared commands and test mode go out before 0x3008 switches
    // the servo on, so the drive has its settings by then.
    const std::vector<Write> enable{{0x3009, 60}, {0x300A, 50}, {0x300B, 0},  {0x300C, 0},
                                    {0x301D, 1},  {0x3001, 1},  {0x3000, 60}, {0x3008, 1}};
    const std::vector<Write> log = drive.Log();
    ASSERT_GE(log.size(), enable.size());
    // Just the front of the log is compared, because the monitor may already have added its first
    // requests behind the enable.
    EXPECT_EQ(std::vector<Write>(log.begin(), log.begin() + enable.size()), enable);
    EXPECT_TRUE(settings.m_bJogServoOn.load());
    EXPECT_TRUE(jog->IsCtrlEnabled(kovalin::CPositionJog::IDC_APPLY_POS));
    EXPECT_FALSE(jog->IsCtrlEnabled(kovalin::CPositionJog::IDC_JOG_ACC));
    // before the enable: ready, pole identification (none), the emergency stop [5]; then the position
    const std::vector<UINT> reads = drive.ReadAddresses();
    EXPECT_EQ(std::vector<UINT>(reads.begin(), reads.begin() + 3),
              (std::vector<UINT>{0x2028, 0x2002, 0x0924}));

    // one monitor cycle each 100 ms: alarms, the keep-alive, the position
    ASSERT_TRUE(clock.WaitSleeps(1));
    // The sleep count equals the number of cycles done, since this is the first monitor on the
    // clock. The first cycle has passed above, so the loop starts at 2.
    for (int cycle = 2; cycle <= 3; ++cycle) {
        drive.ClearLog();
        clock.Advance(100);
        ASSERT_TRUE(clock.WaitSleeps(cycle));
        std::vector<std::string> requests;
        for (const sim::DecodedRequest& r : drive.Requests())
            requests.push_back(r.Text());
        // The position is 32 bits wide and is read as two registers in one request, shown as *2.
        EXPECT_EQ(requests, (std::vector<std::string>{"R 0x2028", "R 0x2002", "W 0x3000=60", "R 0x0924*2"}));
    }
    jog->Disable();
    // Commands leaves out the keep-alive 60 that the last cycle logged. The closing 40 goes to the
    // same register and stays in the list because its value differs.
    EXPECT_EQ(Commands(), (std::vector<Write>{{0x301D, 1}, {0x3008, 0}, {0x3000, 40}}));
    EXPECT_FALSE(settings.m_bJogServoOn.load());
}

TEST_F(TvJogTest, PrechecksInTheirOrderWithTessvanesTexts)
{
    // state goes into 0x2028 and estop into 0x2002. The first three rows fail on the state, the
    // last two pass it with 0x1000 and differ in the answer to the question about the emergency
    // stop.
    struct Case
    {
        UINT state, estop;
        int answer;
        QString text;
        bool enables;
    } cases[] = {
        {0x2000, 0, IDYES, "设备使能冲突！", false},
        {0x3000, 0, IDYES, "设备故障！", false},
        {0x0000, 0, IDYES, "设备未准备好！", false},
        {0x1000, 1, IDNO, "设备处于急停状态，取消急停继续请点击“是”", false},
        {0x1000, 1, IDYES, "设备处于急停状态，取消急停继续请点击“是”", true},
    };
    for (const Case& c : cases) {
        drive.Set(0x2028, c.state);
        drive.Set(0x2002, c.estop);
        answer = c.answer;
        // Cleared before the jog is opened, so a prompt made while opening would fail the row as
        // well.
        prompts.clear();
        auto jog = OpenJog();
        drive.ClearLog();
        EXPECT_EQ(jog->Enable(), c.enables ? TRUE : FALSE) << c.state;
        EXPECT_EQ(prompts, std::vector<QString>{c.text});
        const std::vector<Write> log = drive.Log();
        if (c.enables)
            EXPECT_EQ(log.front(), (Write{0x2002, 0}));
        else
            EXPECT_TRUE(log.empty());
        // Ends the monitor that the last row has started, before the jog goes out of scope.
        jog->OnDestroy();
    }
    // no answer at all
    drive.FailRead(0x2028);
    // A failed read of the state is reported as a lost connection. It is not taken for a 0, which
    // would give the text for a drive that is not ready.
    prompts.clear();
    EXPECT_FALSE(OpenJog()->Enable());
    EXPECT_EQ(prompts, std::vector<QString>{"设备通信已断开！"});
}

TEST_F(TvJogTest, LimitsStartStopAndTheSingleMoveEnd)
{
    auto jog = OpenJog();
    ASSERT_TRUE(jog->Enable());
    ASSERT_TRUE(clock.WaitSleeps(1));
    prompts.clear();
    // The jog is enabled but has no limits yet, and a run without both of them is refused.
    jog->OnStart(true);
    EXPECT_EQ(prompts, std::vector<QString>{"正负极限位置未设定！"});
    // The first jog is shut down before Armed makes the next one, so that two monitors do not
    // share the clock and the drive.
    jog->OnDestroy();

    jog = Armed();
    // 10485760 counts divided by 1048576, shown with four decimals.
    EXPECT_EQ(jog->m_strPosLimitShown, "10.0000");
    jog->OnUnitSwitch(false);
    jog->m_run.m_strEncDistance = "1000";
    jog->m_run.m_nRunSpeed = 1000;
    jog->m_run.m_nRunAcc = 100;
    jog->m_run.m_nMode = 0;
    jog->OnStart(true);
    // The run command 0x3017 is set to 0 before the parameters and to 1 as the last write, so the
    // move starts with distance, speed and ramp in place. The ramp is 100 × 1000 / 1000 = 100.
    EXPECT_EQ(Commands(), (std::vector<Write>{{0x301D, 0},
                                              {0x3017, 0},
                                              {0x3014, 1000},
                                              {0x301E, 1000},
                                              {0x301F, 100},
                                              {0x3018, 0},
                                              {0x300C, 1},
                                              {0x300D, 1},
                                              {0x3016, 0},
                                              {0x3017, 1}}));
    // For a single move the start sets this watch, and the monitor then looks for the end report
    // in 0x3041.
    EXPECT_EQ(jog->m_nRunDoneWatch.load(), 1);
    drive.Set(0x3041, 1);
    const int sleeps = clock.Sleeps();
    clock.Advance(100);
    // The monitor posts a message instead of changing the jog's state from its thread. No window
    // delivers it here, so the test calls the handler itself further down.
    ASSERT_TRUE(posts.WaitFor(kovalin::WM_JOG_RUN_DONE));
    ASSERT_TRUE(clock.WaitSleeps(sleeps + 1));
    jog->OnJogRunDone(1);
    EXPECT_TRUE(jog->IsCtrlEnabled(kovalin::CPositionJog::IDC_START_NEG));
    EXPECT_EQ(jog->m_nRunDoneWatch.load(), 0);

    // back and forth never waits for the end; "停止" ends it
    drive.ClearLog();
    jog->m_run.m_nMode = 1;
    jog->m_run.m_nRunSpeed = 3;
    jog->m_run.m_nRunAcc = 10;
    jog->OnStart(false);
    // 10 ms at 3 rpm become 10 × 1000 / 3 = 3333, with the fraction cut off.
    EXPECT_EQ(drive.Count(0x301F, 3333), 1);
    // The test does not set the wait time: the single move above sent 0, while back and forth
    // sends 500.
    EXPECT_EQ(drive.Count(0x3018, 500), 1);
    EXPECT_EQ(jog->m_nRunDoneWatch.load(), 0);
    jog->OnStop();
    EXPECT_EQ(drive.Log().back(), (Write{0x3017, 0}));

    // a ramp the drive cannot hold writes nothing
    drive.ClearLog();
    jog->m_run.m_nRunSpeed = 1;
    // 65535 ms at 1 rpm would be 65535000. The check comes before the first write, so not even the
    // run command is touched.
    jog->m_run.m_nRunAcc = 65535;
    jog->OnStart(true);
    EXPECT_TRUE(Commands().empty());

    drive.ClearLog();
    jog->OnDestroy();
    // Closing differs from Disable, which writes 1 to 0x301D first and ends with 40 in 0x3000. The
    // full log can be compared, because the clock has not moved since it was cleared and no
    // keep-alive is due.
    EXPECT_EQ(drive.Log(), (std::vector<Write>{{0x3000, 0}, {0x3008, 0}, {0x301D, 0}}));
    EXPECT_FALSE(settings.m_bJogServoOn.load());
}

TEST_F(TvJogTest, FailedCommandsSayCommunicationFailed)
{
    auto jog = Armed();
    jog->OnUnitSwitch(false);
    jog->m_run.m_strEncDistance = "1000";
    // 0x3014 is the first parameter after the run command is cleared, so the start breaks off
    // there. The log holds landed writes, which is why the failed one does not show below.
    drive.FailWrite(0x3014);
    jog->OnStart(true);
    // the move never went out: the run command is withdrawn and the start offered again
    EXPECT_EQ(Commands(), (std::vector<Write>{{0x301D, 0}, {0x3017, 0}, {0x3017, 0}}));
    EXPECT_EQ(prompts, std::vector<QString>{"通信失败"});
    EXPECT_TRUE(jog->IsCtrlEnabled(kovalin::CPositionJog::IDC_START_POS));
    EXPECT_TRUE(jog->IsCtrlEnabled(kovalin::CPositionJog::IDC_RUN_SPEED));
    EXPECT_FALSE(jog->m_bLampsShown);

    prompts.clear();
    drive.FailWrite(0x300E);
    jog->OnApplyLimit(true);
    EXPECT_EQ(prompts, std::vector<QString>{"通信失败"});
    // The current position is 0, so a limit that had been accepted would read 0 and not 10485760.
    EXPECT_EQ(jog->m_strPosLimitEnc, QString::number(10 * kRev)); // the limit stays

    prompts.clear();
    // 0x3001 comes in the middle of the enable sequence. One failed write there makes the whole
    // enable fail with a single prompt and leaves the servo flag off.
    drive.FailWrite(0x3001);
    jog->Disable();
    EXPECT_FALSE(jog->Enable());
    EXPECT_EQ(prompts, std::vector<QString>{"设备通信异常"});
    EXPECT_FALSE(settings.m_bJogServoOn.load());
    jog->OnDestroy();
}

TEST_F(TvJogTest, AFaultEmergencyStopOrLostLinkSwitchesOffOnce)
{
    // code is what the monitor posts with WM_JOG_ALARM and what the handler turns into text: 1 for
    // a fault, 2 for the emergency stop, 3 for a lost link.
    struct Case
    {
        const char* name;
        std::function<void()> strike;
        WPARAM code;
        QString text;
    } cases[] = {
        {"fault", [this] { drive.Set(0x2028, 0x3000); }, 1, "设备故障"},
        {"emergency stop", [this] { drive.Set(0x2002, 1); }, 2, "设备急停"},
        {"link", [this] { online = false; }, 3, "通信已断开"},
    };
    for (const Case& c : cases) {
        // Undoes the strike of the row before, since Armed needs a ready drive and a working link
        // to enable.
        drive.Set(0x2028, 0x1000);
        drive.Set(0x2002, 0);
        online = true;
        auto jog = Armed();
        posts.Clear();
        c.strike();
        const int sleeps = clock.Sleeps();
        // Wakes the monitor, which finds the alarm, posts it and ends without going back to sleep.
        // That is why the sleep count taken above must stay as it is.
        clock.Advance(100);
        ASSERT_TRUE(posts.WaitFor(kovalin::WM_JOG_ALARM)) << c.name;
        clock.Advance(100);
        drive.ClearLog();
        jog->OnJogAlarm(int(c.code));                // joins the monitor
        // Compared after the join, when the thread can no longer change the count.
        EXPECT_EQ(clock.Sleeps(), sleeps) << c.name; // which ended with its alarm
        EXPECT_EQ(posts.All(), (std::vector<std::pair<UINT, WPARAM>>{{kovalin::WM_JOG_ALARM, c.code}}))
            << c.name;
        EXPECT_EQ(prompts, std::vector<QString>{c.text}) << c.name;
        // The drive is switched off in the link case too: the fixture reports the link as lost,
        // but the writes are still tried and land in the fake.
        EXPECT_EQ(drive.Log(), (std::vector<Write>{{0x301D, 1}, {0x3008, 0}, {0x3000, 40}})) << c.name;
        EXPECT_FALSE(settings.m_bJogServoOn.load()) << c.name;
        EXPECT_FALSE(jog->IsCtrlEnabled(kovalin::CPositionJog::IDC_JOG_FWD)) << c.name;
    }
}

TEST_F(TvJogTest, SpeedJogWritesTheTimesAndTheCommandWordByState)
{
    // This jog has its own entry points: Open reads the speed limit, Enable starts the monitor,
    // and Destroy ends it with a last command word.
    tessvane::CSpeedJog jog(Env());
    jog.Open();
    EXPECT_EQ(jog.m_nSpeedLimit, 3000);
    EXPECT_EQ(jog.AccRangeText(), "ms  [0-5000]");
    struct Case
    {
        int speed, time;
        const char* refusal;
    } checks[] = {{60, 0, nullptr},
                  {60, 5000, nullptr},
                  {60, 5001, "JOG加减速时间超限[0, 5000]"},
                  {0, 50, "JOG速度超限[1, 3000]"},
                  {3001, 50, "JOG速度超限[1, 3000]"}};
    for (const Case& c : checks) {
        prompts.clear();
        jog.m_nJogSpeed = c.speed;
        jog.m_nAccDec = c.time;
        // Called before the comparison to show that it leaves the entered time alone at any of
        // these speeds, even for values that the check then refuses.
        jog.UpdateAccLimit(); // a slow speed takes nothing off the time
        EXPECT_EQ(jog.m_nAccDec, c.time);
        EXPECT_EQ(jog.ValidateJogParams(), c.refusal ? FALSE : TRUE) << c.speed << " " << c.time;
        EXPECT_EQ(prompts,
                  c.refusal ? std::vector<QString>{QString::fromUtf8(c.refusal)} : std::vector<QString>{});
    }

    jog.m_nJogSpeed = 100;
    jog.m_nAccDec = 0;
    drive.ClearLog();
    ASSERT_TRUE(jog.Enable());
    ASSERT_TRUE(clock.WaitSleeps(1)); // the monitor's first cycle: the idle word
    // The one time value goes into both 0x1408 and 0x1409. The last entry, 0x01, comes from the
    // monitor and not from Enable, hence the wait before the comparison.
    EXPECT_EQ(drive.Log(), (std::vector<Write>{{0x1406, 100}, {0x1408, 0}, {0x1409, 0}, {0x2000, 0x01}}));
    // 0x0201 and 0x0202 are the Windows messages for the left button going down and up. The press
    // is remembered, and the next cycle sends it as 0x21, the idle word with bit 5 added.
    jog.OnJogButton(tessvane::CSpeedJog::kReverseButton, 0x0201);
    clock.Advance(100);
    ASSERT_TRUE(clock.WaitSleeps(2));
    EXPECT_EQ(drive.Log().back(), (Write{0x2000, 0x21}));
    drive.ClearLog();
    jog.OnJogButton(tessvane::CSpeedJog::kReverseButton, 0x0202);
    clock.Advance(100);
    ASSERT_TRUE(clock.WaitSleeps(3));
    // The release writes the speed 0 at once and the idle word follows in the cycle, so the order
    // in the log is fixed.
    EXPECT_EQ(drive.Log(), (std::vector<Write>{{0x1406, 0}, {0x2000, 0x01}}));
    drive.ClearLog();
    jog.Destroy();
    // The clock stands still, so 0x41 is the one write left; the monitor adds no idle word around
    // it.
    EXPECT_EQ(drive.Log(), (std::vector<Write>{{0x2000, 0x41}}));

    // a speed limit that cannot be read
    drive.Unmap(0x0011);
    // The limit is read when a jog is opened, so a second object is needed to meet the unmapped
    // register. Its fallback is 3000, unlike the 1000 of the position jog.
    tessvane::CSpeedJog other(Env());
    other.Open();
    EXPECT_EQ(other.m_nSpeedLimit, 3000);
}

} // namespace
