// Tessvane's gain tuning controllers over one slave of the drive-link fake's EtherCAT face with a
// stepped clock: easy tuning, the limits page, self-tuning and the manual test; what they write
// and in which order, their checks and texts.
#include "tuning/tessvane/GainTuning.h"

#include "motion/TvSlaveFixture.h"
#include "tuning/kovalin/STune.h"

using tvtest::Write;

namespace {

// The controllers run without windows or a message loop: the tests call the handlers directly and
// read the drive's log, the prompts and the posted messages. Monitors run beside the test and
// sleep on the stepped clock, so a test synchronises with them by counting sleeps.
class TvTuneTest : public tvtest::TvSlaveTest
{
protected:
    TvTuneTest()
    {
        // The opened page takes its speed limit from 0x0011 and its coefficient from 0x3021. The
        // registers are set in the constructor, so they are in place before a test builds a page.
        drive.Set(0x0011, 2500);
        drive.Set(0x3021, 80);
        drive.Set(0x3024, 0);
        drive.Set32(0x0924, 0);
        drive.Set32(0x300E, 0);
        drive.Set32(0x3010, 0);
    }
    std::unique_ptr<tessvane::CETune> OpenEasy()
    {
        auto page = std::make_unique<tessvane::CETune>(Env());
        // Counted before the page opens, since the monitor may already be asleep by the time the
        // wait begins.
        const int sleeps = clock.Sleeps();
        page->OnInitDialog();
        EXPECT_TRUE(clock.WaitSleeps(sleeps + 1)); // the position monitor's first cycle
        // Cleared only after the first cycle, so nothing from the opening gets into a test's log.
        drive.ClearLog();
        return page;
    }
    // The easy tuning started with valid limits, speed and time; logs cleared.
    std::unique_ptr<tessvane::CETune> Running()
    {
        auto page = OpenEasy();
        page->SetLimits(1000, -1000);
        const int sleeps = clock.Sleeps();
        page->OnBnClickedStart();
        EXPECT_EQ(page->m_nRunState, 1);
        EXPECT_TRUE(clock.WaitSleeps(sleeps + 1)); // the tuning monitor's first cycle
        // The start's own writes are dropped here, so a test sees only what follows them.
        drive.ClearLog();
        prompts.clear();
        return page;
    }
    // The tuning monitor's next cycle (the position monitor sleeps too: two sleeps a round).
    void Cycle()
    {
        const int sleeps = clock.Sleeps();
        clock.Advance(100);
        ASSERT_TRUE(clock.WaitSleeps(sleeps + 2));
    }
};

TEST_F(TvTuneTest, EasyTuningChecksItsInputsBeforeAnyWrite)
{
    auto page = OpenEasy();
    EXPECT_EQ(page->m_nCoefficient, 80);
    EXPECT_EQ(page->m_nSpeedLimit, 2500);
    EXPECT_EQ(page->m_nSpeed, 1000);
    EXPECT_EQ(page->SpeedRangeText(), "rpm [1, 2500]");
    EXPECT_EQ(page->AccRangeText(), "ms[0, 65535]");
    struct Case
    {
        // Each bound is tried on both sides. Equal limits are refused, as are speeds 0 and 2501
        // against the drive's limit of 2500; times 0 and 65535 pass while -1 and 65536 do not.
        std::int64_t pos, neg, speed, acc;
        const char* refusal; // null: starts
    } cases[] = {
        {0, 0, 1000, 100, "正极限位置必须大于负极限位置，请点击‘极限位置设定’按钮进行极限位置重新设定！"},
        {1000, -1000, 0, 100, "最大运行速度超限[1, 2500]"},
        {1000, -1000, 2501, 100, "最大运行速度超限[1, 2500]"},
        {1000, -1000, 1000, 65536, "加减速时间超限[0, 65535]"},
        {1000, -1000, 1000, -1, "加减速时间超限[0, 65535]"},
        {1000, -1000, 1000, 0, nullptr},
        {1000, -1000, 1000, 65535, nullptr},
    };
    for (const Case& c : cases) {
        prompts.clear();
        drive.ClearLog();
        page->SetLimits(c.pos, c.neg);
        page->m_nSpeed = c.speed;
        page->m_nAccDec = c.acc;
        page->OnBnClickedStart();
        if (c.refusal) {
            EXPECT_EQ(prompts, std::vector<QString>{QString::fromUtf8(c.refusal)}) << c.speed << " " << c.acc;
            // A refused start must leave the drive untouched, so the log is checked as well as the
            // text.
            EXPECT_TRUE(drive.Log().empty());
            EXPECT_EQ(page->m_nRunState, 0);
            continue;
        }
        EXPECT_TRUE(prompts.empty()) << c.acc;
        // the acc-dec time goes as it is, then the start twice (the monitor's heartbeat aside)
        EXPECT_EQ(WritesWithout(0x3006), (std::vector<Write>{{0x3020, 0},
                                                             {0x301E, 1000},
                                                             {0x301F, UINT(c.acc)},
                                                             {0x3022, 0x40},
                                                             {0x3023, 1},
                                                             {0x3023, 1}}));
        EXPECT_EQ(page->m_nRunState, 1);
        // The same handler starts when idle and aborts when running. The abort also returns the
        // page to idle, which lets the next case start on the same page.
        page->OnBnClickedStart(); // abort
        EXPECT_EQ(drive.Log().back(), (Write{0x3023, 0}));
    }
    // a fault the status display shows
    prompts.clear();
    drive.ClearLog();
    // The inputs are still those of the last accepted case, so the fault is the only reason left
    // to refuse.
    faultText = "Er.201";
    page->OnBnClickedStart();
    EXPECT_EQ(prompts, std::vector<QString>{"设备报警"});
    EXPECT_TRUE(drive.Log().empty());
}

TEST_F(TvTuneTest, SceneAndLevelWord)
{
    struct Case
    {
        // The scene fills the low bits and the level starts at bit 6: scene 1 with level 2 gives 1
        // + 2 * 64 = 129, which is 0x81.
        int scene, level;
        UINT word;
    } cases[] = {{0, 0, 0}, {1, 2, 0x81}, {0, 1, 0x40}, {1, 0, 1}};
    for (const Case& c : cases) {
        auto page = OpenEasy();
        page->SetLimits(10, -10);
        page->m_nScenario = c.scene;
        page->m_nLevel = c.level;
        page->OnBnClickedStart();
        EXPECT_EQ(drive.Count(0x3022, c.word), 1) << c.scene << c.level;
    }
}

TEST_F(TvTuneTest, StagesProgressFinishAndTheCoefficient)
{
    auto page = Running();
    struct Step
    {
        // A repeated stage 3 stays at 30, and stage 6 keeps the 80 of stage 5. Stage 7 alone
        // brings 100 and run state 2.
        int stage, progress, state;
    } steps[] = {{3, 30, 1}, {3, 30, 1}, {4, 50, 1}, {5, 80, 1}, {6, 80, 1}, {7, 100, 2}};
    for (const Step& s : steps) {
        // The stages are passed in by hand, so the progress does not depend on the monitor's
        // timing.
        page->OnTuneState(WPARAM(s.stage));
        EXPECT_EQ(page->m_nProgress, s.progress) << s.stage;
        EXPECT_EQ(page->m_nRunState, s.state) << s.stage;
    }
    EXPECT_TRUE(page->IsCtrlShown(kovalin::CETune::IDC_DONE_TEXT));
    EXPECT_TRUE(page->IsCtrlEnabled(kovalin::CETune::IDC_SET));
    EXPECT_EQ(page->m_nStartText, 38213u); // "完成"
    page->m_nCoefficient = 85;
    EXPECT_TRUE(page->OnBnClickedSetCoefficient());
    EXPECT_EQ(prompts, std::vector<QString>{"响应系数更新成功！"});
    // From 85, twenty steps run past the top, and the value must stop at 100.
    for (int i = 0; i < 20; ++i)
        page->OnPlus();
    EXPECT_EQ(page->m_nCoefficient, 100);
    page->OnBnClickedStart(); // finish
    // The log holds 85 and not 100: stepping changes the page's value only, and just the set
    // button sends it. The finish then writes 2.
    EXPECT_EQ(WritesWithout(0x3006), (std::vector<Write>{{0x3021, 85}, {0x3023, 2}}));
    EXPECT_EQ(page->m_nRunState, 0);
    EXPECT_FALSE(page->IsCtrlEnabled(kovalin::CETune::IDC_SET));
    // closing while idle still withdraws the command
    drive.ClearLog();
    page->OnDestroy();
    EXPECT_EQ(drive.Log(), (std::vector<Write>{{0x3023, 0}}));
}

TEST_F(TvTuneTest, TheMonitorsCycleHeartbeatAndAFaultEndsTheRunOnce)
{
    // Set just below the wrap and before the page starts, as the monitor counts on from this
    // global.
    kovalin::g_nTuneHeartbeat = 65533;
    auto page = Running();
    drive.Set(0x3024, 4);
    for (int i = 0; i < 2; ++i)
        Cycle();
    // each cycle: state [3], emergency stop [1], the heartbeat, the stage (and the position monitor)
    std::vector<UINT> beats;
    for (const Write& w : drive.Log())
        if (w.first == 0x3006)
            beats.push_back(w.second);
    // Guards the end() - 2 below, which would be invalid with fewer than two beats.
    ASSERT_GE(beats.size(), 2u);
    // The last two beats are 65534 and then 0, so the counter wraps without ever sending 65535.
    EXPECT_EQ(std::vector<UINT>(beats.end() - 2, beats.end()), (std::vector<UINT>{65534, 0}));
    ASSERT_TRUE(posts.WaitFor(kovalin::WM_TUNE_PROGRESS));

    // Emptied so that the alarm count at the end covers the fault alone.
    posts.Clear();
    // Bits 12 and 13 of this register hold the servo state, and 0x3000 sets them to 3, a fault.
    drive.Set(0x2028, 0x3000);
    clock.Advance(100);
    // Waits for the message instead of calling Cycle(), which would need the tuning monitor to
    // sleep once more after its alarm.
    ASSERT_TRUE(posts.WaitFor(kovalin::WM_TUNE_ALARM));
    drive.ClearLog();
    // No message loop runs here, so the test delivers the posted alarm itself.
    page->OnTuneAlarm(1);
    EXPECT_EQ(prompts, std::vector<QString>{"设备故障"});
    EXPECT_EQ(page->m_nRunState, 0);
    EXPECT_TRUE(WritesWithout(0x3006).empty()); // the drive is not told
    int alarms = 0;
    for (const auto& p : posts.All())
        alarms += p.first == kovalin::WM_TUNE_ALARM;
    EXPECT_EQ(alarms, 1);
}

TEST_F(TvTuneTest, AStartCommandThatFailsLeavesThePageIdle)
{
    auto page = OpenEasy();
    page->SetLimits(10, -10);
    // This register is the last in the start sequence, so the settings before it have gone out
    // when the start fails.
    drive.FailWrite(0x3023);
    page->OnBnClickedStart();
    EXPECT_EQ(prompts, std::vector<QString>{"通信失败"});
    EXPECT_EQ(page->m_nRunState, 0);
    // Now the speed, an earlier write, fails; the user sees the same text.
    drive.FailWrite(0x301E);
    prompts.clear();
    page->OnBnClickedStart();
    EXPECT_EQ(prompts, std::vector<QString>{"通信失败"});
}

TEST_F(TvTuneTest, TheLimitsPageWaitsForThePositionJog)
{
    auto page = OpenEasy();
    // This flag in the shared settings keeps the two jog pages apart. The limits page sets the
    // same flag in Enable() and clears it when it goes.
    settings.m_bJogServoOn = 1;
    EXPECT_FALSE(page->CanOpenLimitSetting());
    EXPECT_EQ(prompts, std::vector<QString>{"请先关闭位置jog界面后，再进行此操作！"});
    settings.m_bJogServoOn = 0;
    EXPECT_TRUE(page->CanOpenLimitSetting());
}

TEST_F(TvTuneTest, LimitsPageChecksJogsAndGivesTheDriveBack)
{
    tessvane::CTuneLimitSetting limits(Env());
    limits.OnInitDialog();
    EXPECT_EQ(limits.SpeedRangeText(), "rpm [1, 2500]");
    EXPECT_EQ(limits.AccRangeText(), "ms  [1-5000]");
    struct Case
    {
        // Both ranges include their ends: 1 and 2500 for the speed, 1 and 5000 for the time. The
        // accepted pairs use exactly these ends.
        int speed, time;
        const char* refusal;
    } cases[] = {{0, 50, "JOG速度超限[1, 2500]"},
                 {2501, 50, "JOG速度超限[1, 2500]"},
                 {60, 0, "JOG加减速时间超限[1, 5000]"},
                 {60, 5001, "JOG加减速时间超限[1, 5000]"},
                 {1, 1, nullptr},
                 {2500, 5000, nullptr}};
    for (const Case& c : cases) {
        prompts.clear();
        limits.m_nJogSpeed = c.speed;
        limits.m_nJogAcc = c.time;
        limits.UpdateJogAccLimit(); // the speed takes nothing off the time
        EXPECT_EQ(limits.m_nJogAcc, c.time);
        EXPECT_EQ(limits.ValidateJogParams(), c.refusal ? FALSE : TRUE) << c.speed << " " << c.time;
        EXPECT_EQ(prompts,
                  c.refusal ? std::vector<QString>{QString::fromUtf8(c.refusal)} : std::vector<QString>{});
    }
    limits.m_nJogSpeed = 100;
    limits.m_nJogAcc = 300;
    drive.Set32(0x300E, 500);
    // Limits are signed 32-bit values: -500 is stored as 0xFFFFFE0C and has to come back as -500.
    drive.Set32(0x3010, UINT(-500));
    drive.ClearLog();
    ASSERT_TRUE(limits.Enable());
    EXPECT_EQ(limits.m_nPosLimit, 500);
    EXPECT_EQ(limits.m_nNegLimit, -500);
    // The order matters: speed and time go first and both jog commands are zeroed, so the servo
    // comes on with 0x3008 last, when no movement is pending.
    const std::vector<Write> enable{{0x3009, 100}, {0x300A, 300}, {0x300B, 0},  {0x300C, 0},
                                    {0x301D, 1},   {0x3001, 1},   {0x3000, 60}, {0x3008, 1}};
    const std::vector<Write> log = drive.Log();
    ASSERT_GE(log.size(), enable.size());
    // Only the front of the log is compared, because the page's monitor may already have added
    // writes of its own. The size check above keeps the range valid.
    EXPECT_EQ(std::vector<Write>(log.begin(), log.begin() + enable.size()), enable);
    EXPECT_TRUE(settings.m_bJogServoOn.load());
    ASSERT_TRUE(clock.WaitSleeps(1));

    // any notification but the press is a release
    drive.ClearLog();
    limits.OnJogCommand(kovalin::CTuneLimitSetting::IDC_JOG_REV, 0x0201);
    limits.OnJogCommand(kovalin::CTuneLimitSetting::IDC_JOG_REV, 0x0000);
    limits.OnJogCommand(kovalin::CTuneLimitSetting::IDC_JOG_FWD, 0x0202);
    // The reverse press clears 0x300C and 0x301D, then puts 2 in 0x300B. The two other
    // notifications each write 0 to 0x300B, also the one from the forward button. Repeated writes
    // of 60 to 0x3000 are left out.
    EXPECT_EQ(WritesWithout(0x3000, 60),
              (std::vector<Write>{{0x300C, 0}, {0x301D, 0}, {0x300B, 2}, {0x300B, 0}, {0x300B, 0}}));

    // equal limits refuse the OK; a failed apply says so
    prompts.clear();
    limits.OnJogPosition(7);
    // Both limits take the same position, 7, so the positive one is not above the negative one and
    // OnOK() has to refuse.
    ASSERT_TRUE(limits.OnApply(true));
    ASSERT_TRUE(limits.OnApply(false));
    EXPECT_FALSE(limits.OnOK());
    EXPECT_EQ(prompts, std::vector<QString>{"正极限位置必须大于负极限位置。"});
    prompts.clear();
    drive.FailWrite(0x300E);
    EXPECT_FALSE(limits.OnApply(true));
    EXPECT_EQ(prompts, std::vector<QString>{"通信失败"});

    // Cancel while on: the window goes
    drive.FailWrite(testsupport::FakeDriveLink::kNoRegister);
    drive.ClearLog();
    limits.OnDestroy();
    // Closing while enabled resets 0x3000 first, then switches the servo off and clears 0x301D;
    // the shared jog flag falls as well.
    EXPECT_EQ(drive.Log(), (std::vector<Write>{{0x3000, 0}, {0x3008, 0}, {0x301D, 0}}));
    EXPECT_FALSE(settings.m_bJogServoOn.load());
}

TEST_F(TvTuneTest, SelfTuningFollowsTheDrivesMode)
{
    drive.Set(0x1A01, 40);
    // The drive is in mode 3 at opening, for which the page selects scenario 0 and keeps its
    // controls locked.
    drive.Set(0x1A00, 3);
    kovalin::CSTune page(Env());
    page.OnInitDialog();
    EXPECT_EQ(page.m_nScenario, 0);
    EXPECT_FALSE(page.IsCtrlEnabled(kovalin::CSTune::IDC_SET));
    EXPECT_FALSE(page.IsCtrlEnabled(kovalin::CSTune::IDC_POSITION_JOG));
    page.OnPlus();
    // With the controls locked a step changes nothing, and the level stays at the 40 read from the
    // drive.
    EXPECT_EQ(page.m_nLevel, 40);
    ASSERT_TRUE(clock.WaitSleeps(1));
    ASSERT_TRUE(posts.WaitFor(kovalin::WM_RESPONSE_LEVEL));

    drive.ClearLog();
    page.OnScenarioChange(kovalin::CSTune::IDC_TRAJECTORY);
    EXPECT_TRUE(page.IsCtrlEnabled(kovalin::CSTune::IDC_SET));
    page.m_nLevel = 12;
    EXPECT_TRUE(page.OnBnClickedSetLevel());
    EXPECT_TRUE(page.OnBnClickedFinish());
    // The choice writes mode 5. Setting the level writes the mode again ahead of the level 12, and
    // finishing writes mode 0.
    EXPECT_EQ(drive.Log(), (std::vector<Write>{{0x1A00, 5}, {0x1A00, 5}, {0x1A01, 12}, {0x1A00, 0}}));
    EXPECT_EQ(prompts, (std::vector<QString>{"响应等级更新成功！", "自调整结束"}));
    EXPECT_FALSE(page.IsCtrlEnabled(kovalin::CSTune::IDC_SET));

    prompts.clear();
    drive.FailWrite(0x1A00);
    page.OnScenarioChange(kovalin::CSTune::IDC_P2P);
    EXPECT_EQ(prompts, std::vector<QString>{"通信失败"});
    page.OnDestroy();
}

class TvManualTuneTest : public TvTuneTest
{
protected:
    TvManualTuneTest()
    {
        // These two values are kept when the page opens and put back when it closes, so the tests
        // below expect 1 and 0 at the end.
        drive.Set(0x0400, 1);
        drive.Set(0x0507, 0);
        drive.Set(0x0500, 0);
    }
    std::unique_ptr<tessvane::CManualTune> Open()
    {
        auto page = std::make_unique<tessvane::CManualTune>(Env());
        page->OnInitDialog();
        // Drops the access code written at opening, so the tests see the run's writes only.
        drive.ClearLog();
        return page;
    }
};

TEST_F(TvManualTuneTest, OpeningWritesTheAccessCodeAndKeepsTheModes)
{
    // Values unlike the fixture's, so the kept ones must have been read from this drive.
    drive.Set(0x0400, 0);
    drive.Set(0x0507, 3);
    auto page = std::make_unique<tessvane::CManualTune>(Env());
    page->OnInitDialog();
    EXPECT_EQ(drive.Log(), (std::vector<Write>{{0x0500, 1234}}));
    // Zero is a valid kept mode, so an empty optional, not 0, means that nothing was read.
    EXPECT_EQ(page->m_saved0400, std::optional<UINT>(0));
    EXPECT_EQ(page->m_saved0507, std::optional<UINT>(3));

    struct Case
    {
        const char* name;
        // Breaks one condition of the opening. The loop first restores all three, so the cases do
        // not add up.
        std::function<void()> setup;
        const char* text;
    } cases[] = {{"offline", [this] { online = false; }, "设备离线"},
                 {"no code", [this] { accessCode.clear(); }, "未配置厂家访问码（access.ini），操作被拒绝。"},
                 {"code refused", [this] { drive.FailWrite(0x0500); }, "通信失败"}};
    for (const Case& c : cases) {
        online = true;
        accessCode = "1234";
        drive.FailWrite(testsupport::FakeDriveLink::kNoRegister);
        c.setup();
        prompts.clear();
        drive.ClearLog();
        // Built after setup, so its environment already reflects the case.
        tessvane::CManualTune other(Env());
        other.OnInitDialog();
        EXPECT_EQ(prompts, std::vector<QString>{QString::fromUtf8(c.text)}) << c.name;
        EXPECT_FALSE(other.m_saved0400.has_value()) << c.name;
        // nothing was kept: a run still goes, and nothing is put back afterwards
        drive.FailWrite(testsupport::FakeDriveLink::kNoRegister);
        online = true;
        drive.ClearLog();
        other.OnBnClickedRun();
        EXPECT_TRUE(other.IsRunning()) << c.name;
        drive.ClearLog();
        other.OnDestroy();
        EXPECT_EQ(drive.Log(), (std::vector<Write>{{0x0532, 0}})) << c.name;
    }
}

TEST_F(TvManualTuneTest, RunWritesTheCommandThenTheModeAndTheTest)
{
    // Mode 2 sends tenths and drops the rest: 1.25 becomes 12 and 2.5 becomes 25. Mode 0 sends
    // whole numbers, 1 and 2. In the last case an offset of 7 is entered, yet 0 goes out. 0x0532
    // gets the mode plus one and comes last, when the command and the control mode are already in
    // place.
    struct Case
    {
        int mode, type;
        const char *amplitude, *offset;
        std::vector<Write> writes;
    } cases[] = {
        {2,
         0,
         "1.25",
         "2.5",
         {{0x0533, 1}, {0x0535, 25}, {0x0534, 12}, {0x0400, 2}, {0x0507, 1}, {0x0532, 3}}},
        {0, 0, "1.25", "2.5", {{0x0533, 1}, {0x0535, 2}, {0x0534, 1}, {0x0400, 1}, {0x0507, 1}, {0x0532, 1}}},
        {1, 1, "30", "7", {{0x0533, 0}, {0x0535, 0}, {0x0534, 30}, {0x0400, 0}, {0x0507, 1}, {0x0532, 2}}},
    };
    for (const Case& c : cases) {
        auto page = Open();
        page->OnModeChange(c.mode);
        page->m_strOffset = QString::fromLatin1(c.offset);
        page->OnTypeChange(c.type);
        page->m_strAmplitude = QString::fromLatin1(c.amplitude);
        page->OnBnClickedRun();
        EXPECT_TRUE(page->IsRunning()) << c.mode;
        EXPECT_EQ(drive.Log(), c.writes) << c.mode;
        // stop keeps the test's mode; the close puts the kept values back
        drive.ClearLog();
        // During a run the same handler stops the test.
        page->OnBnClickedRun();
        EXPECT_EQ(drive.Log(), (std::vector<Write>{{0x0532, 0}}));
        drive.ClearLog();
        page->OnDestroy();
        EXPECT_EQ(drive.Log(), (std::vector<Write>{{0x0532, 0}, {0x0400, 1}, {0x0507, 0}}));
    }
}

TEST_F(TvManualTuneTest, RefusalsAndFailedCommands)
{
    auto page = Open();
    struct Case
    {
        // The fixture runs with state 1; each of these other states is refused with its own text
        // and without a write.
        int state;
        const char* text;
    } states[] = {{2, "设备使能冲突！"}, {3, "设备故障！"}, {4, "设备未准备好！"}, {0, "设备通信已断开！"}};
    for (const Case& c : states) {
        servoState = c.state;
        prompts.clear();
        page->OnBnClickedRun();
        EXPECT_EQ(prompts, std::vector<QString>{QString::fromUtf8(c.text)});
        EXPECT_TRUE(drive.Log().empty());
    }
    servoState = 1;
    prompts.clear();
    drive.FailWrite(0x0534);
    page->OnBnClickedRun();
    EXPECT_EQ(prompts, std::vector<QString>{"下载指令参数失败"});
    EXPECT_FALSE(page->IsRunning());
    // The command could not be loaded, so the test itself must not have been started.
    EXPECT_EQ(drive.Count(0x0532, 1), 0);

    prompts.clear();
    drive.ClearLog();
    // Here the command and the mode are already written and just the final start fails. The page
    // must return to idle with the mode selectable again.
    drive.FailWrite(0x0532);
    page->OnBnClickedRun();
    EXPECT_EQ(prompts, std::vector<QString>{"通信失败"});
    EXPECT_FALSE(page->IsRunning());
    EXPECT_TRUE(page->IsCtrlEnabled(kovalin::CManualTune::IDC_MODE));

    // a fault the status poll reports during a run
    drive.FailWrite(testsupport::FakeDriveLink::kNoRegister);
    page->OnBnClickedRun();
    ASSERT_TRUE(page->IsRunning());
    prompts.clear();
    drive.ClearLog();
    // The handler of the page's timer is called by hand and finds the changed state.
    servoState = 3;
    page->OnTimer();
    EXPECT_EQ(prompts, std::vector<QString>{"设备故障！"});
    // Unlike a plain stop, a fault also puts both kept modes back at once, without waiting for the
    // page to close.
    EXPECT_EQ(drive.Log(), (std::vector<Write>{{0x0532, 0}, {0x0400, 1}, {0x0507, 0}}));
    EXPECT_FALSE(page->IsRunning());
}

} // namespace
