// The limit position setting, the manual tuning and the single-parameter tuning on a fake link
// with a stepped clock.
#include "motion/kovalin/PositionJog.h"
#include "tuning/TuneFixture.h"
#include "tuning/kovalin/ManualTune.h"
#include "tuning/kovalin/STune.h"
#include "tuning/kovalin/TuneLimitSetting.h"

using namespace kovalin;
using namespace motiontest;

namespace {

using LimitTest = TuneTest;

TEST_F(LimitTest, JogSpeedAndAccDecLimit)
{
    {
        // The direct drive dialog lives in its own scope and is destroyed before the next one
        // opens.
        MotionEnv env = Env();
        env.ddrMotor = TRUE;
        CTuneLimitSetting dlg(env);
        dlg.OnInitDialog();
        // A direct drive starts at jog speed 20; the ordinary motor further down starts at 60.
        EXPECT_EQ(dlg.m_nJogSpeed, 20);
        EXPECT_EQ(dlg.m_nSpeedLimit, 3000);
        EXPECT_EQ(dlg.SpeedRangeText(), "rpm [1, 3000]");
        // Jog and apply buttons stay off until the drive is enabled, while the speed can already
        // be edited.
        EXPECT_FALSE(dlg.IsCtrlEnabled(CTuneLimitSetting::IDC_JOG_FWD));
        EXPECT_FALSE(dlg.IsCtrlEnabled(CTuneLimitSetting::IDC_APPLY_NEG));
        EXPECT_TRUE(dlg.IsCtrlEnabled(CTuneLimitSetting::IDC_SPEED));
    }
    // With the limit register unreadable, the dialog falls back to 1000. The ramp range is 5 * 60
    // = 300.
    link.Unmap(0x0011);
    CTuneLimitSetting dlg(Env());
    dlg.OnInitDialog();
    EXPECT_EQ(dlg.m_nJogSpeed, 60);
    EXPECT_EQ(dlg.m_nSpeedLimit, 1000);
    EXPECT_EQ(dlg.AccRangeText(), "ms[0, 300]");
    struct Case
    {
        // The limit is five times the speed, at most 5000. A ramp time is only ever lowered: 4000
        // under a limit of 5000 stays, 9000 becomes 5000.
        int speed, acc, limit, accAfter;
    } cases[] = {{300, 2000, 1500, 1500}, {1200, 4000, 5000, 4000}, {2000, 9000, 5000, 5000}, {1, 50, 5, 5}};
    for (const auto& c : cases) {
        dlg.m_nJogSpeed = c.speed;
        dlg.m_nJogAcc = c.acc;
        dlg.UpdateJogAccLimit();
        EXPECT_EQ(dlg.m_nAccLimit, c.limit) << c.speed;
        EXPECT_EQ(dlg.m_nJogAcc, c.accAfter) << c.speed;
    }
    dlg.m_nJogSpeed = 300;
    dlg.UpdateJogAccLimit();
    EXPECT_EQ(dlg.AccRangeText(), "ms[0, 1500]");
}

// The ramp register takes the time scaled to 1000 rpm, in 16 bits. Here 2000 * 1000 / 10 = 200000
// would not fit, so Enable has to check the limit itself.
TEST_F(LimitTest, EnableRefusesARampThatWouldWrap)
{
    CTuneLimitSetting dlg(Env());
    dlg.OnInitDialog();
    // typed without leaving the speed edit: the limit of the new speed still holds
    dlg.m_nJogSpeed = 10;
    dlg.m_nJogAcc = 2000;
    EXPECT_FALSE(dlg.Enable());
    // The ramp is still 2000, yet the prompt is about the speed: the speed is checked first,
    // before a zero could be used as a divisor.
    dlg.m_nJogSpeed = 0;
    EXPECT_FALSE(dlg.Enable());
    EXPECT_EQ(prompts, (std::vector<QString>{"加减速时间超限[0, 50]", "JOG速度超限[1, 3000]"}));
    // Both refusals come before the first write, so the drive is not left half set up.
    EXPECT_TRUE(link.Log().empty());
    EXPECT_FALSE(dlg.m_bEnabled);
}

// Follows one dialog from enabling through a held jog and both limits to OK and closing. The log
// is cleared between stages, so each list shows the writes of one step only.
TEST_F(LimitTest, EnableJogApplyAndOk)
{
    link.Set32(0x0924, 1234);
    link.Set32(0x300E, 0);
    link.Set32(0x3010, 0);
    CTuneLimitSetting dlg(Env());
    dlg.OnInitDialog();
    ASSERT_TRUE(dlg.Enable());
    // The monitor's first cycle writes its keep-alive at once: look once it sleeps.
    ASSERT_TRUE(clock.WaitSleeps(1));
    // The order matters: speed and ramp go first, and both jog directions are cleared, before
    // 0x3008 switches the drive on. The final write to 0x3000 is the monitor's keep-alive.
    EXPECT_EQ(link.Log(), (std::vector<Write>{{0x3009, 60},
                                              {0x300A, 833},
                                              {0x300B, 0},
                                              {0x300C, 0},
                                              {0x301D, 1},
                                              {0x3001, 1},
                                              {0x3000, 60},
                                              {0x3008, 1},
                                              {0x3000, 60}}));
    EXPECT_EQ(dlg.m_nCurPos, 1234);
    EXPECT_TRUE(g_bPositionJogActive.load());
    EXPECT_TRUE(dlg.IsCtrlEnabled(CTuneLimitSetting::IDC_JOG_REV));
    EXPECT_FALSE(dlg.IsCtrlEnabled(CTuneLimitSetting::IDC_ACC));
    EXPECT_TRUE(posts.WaitFor(WM_JOG_POSITION, 0));

    // forward held: the monitor keeps the PC control alive and reports the positive limit
    link.ClearLog();
    dlg.OnJogCommand(CTuneLimitSetting::IDC_JOG_FWD, 0x0201);
    // 0x300B is the forward direction and 0x300C the reverse; pressing one sets the other to 0.
    EXPECT_EQ(link.Log(), (std::vector<Write>{{0x301D, 0}, {0x300B, 1}, {0x300C, 0}}));
    // Plays the drive's part: a new value in 0x300E is what the monitor notices as the positive
    // limit in its next cycle.
    link.Set32(0x300E, 777);
    clock.Advance(100);
    ASSERT_TRUE(clock.WaitSleeps(2));
    EXPECT_TRUE(posts.WaitFor(WM_JOG_LIMIT, 0));
    // One clock step gives one cycle and so exactly one keep-alive.
    EXPECT_EQ(link.Count(0x3000, 60), 1);
    dlg.OnJogLimit(1, 777);
    EXPECT_EQ(dlg.m_nPosLimit, 777);
    link.ClearLog();
    dlg.OnJogCommand(CTuneLimitSetting::IDC_JOG_FWD, 0x0202);
    // Releasing the button clears only its own direction; the drive remains enabled.
    EXPECT_EQ(link.Log(), (std::vector<Write>{{0x300B, 0}}));

    // OK needs both limits applied, the positive one above the negative one
    dlg.OnJogPosition(5000);
    // Apply takes the current position, 5000 here, as the limit and writes it to the drive.
    ASSERT_TRUE(dlg.OnApply(true));
    EXPECT_EQ(dlg.m_strPosLimit, "5000");
    EXPECT_FALSE(dlg.OnOK());
    ASSERT_TRUE(dlg.OnApply(false));
    // Both limits are now 5000. Equal limits are refused too, with a different message from the
    // missing one above.
    EXPECT_FALSE(dlg.OnOK());
    EXPECT_EQ(prompts, (std::vector<QString>{Text(6306), Text(6307)}));
    // The position travels as a 32-bit pattern. The step through UINT keeps a 64-bit WPARAM from
    // being filled with sign bits.
    dlg.OnJogPosition(static_cast<WPARAM>(static_cast<UINT>(-300)));
    ASSERT_TRUE(dlg.OnApply(false));
    EXPECT_EQ(dlg.m_strNegLimit, "-300");
    // The low word of -300: 0x10000 - 0x12C = 0xFED4.
    EXPECT_EQ(link.Reg(0x3010), 0xFED4u);
    link.ClearLog();
    ASSERT_TRUE(dlg.OnOK());
    EXPECT_EQ(link.Log(), (std::vector<Write>{{0x3000, 0}, {0x3008, 0}, {0x301D, 0}}));
    EXPECT_EQ(dlg.m_nPosLimit, 5000);
    EXPECT_EQ(dlg.m_nNegLimit, -300);
    link.ClearLog();
    dlg.OnDestroy();
    // Closing repeats the three release writes that OK already made and then sets 0x3000 to 40,
    // which OK does not do.
    EXPECT_EQ(link.Log(), (std::vector<Write>{{0x3000, 0}, {0x3008, 0}, {0x301D, 0}, {0x3000, 40}}));
    EXPECT_FALSE(g_bPositionJogActive.load());
}

// Closing without OK must release the drive by itself, clear the shared jog flag and end the
// monitor.
TEST_F(LimitTest, CancelWhileEnabledReleasesTheDrive)
{
    CTuneLimitSetting dlg(Env());
    dlg.OnInitDialog();
    ASSERT_TRUE(dlg.Enable());
    ASSERT_TRUE(clock.WaitSleeps(1));
    link.ClearLog();
    dlg.OnDestroy();
    EXPECT_EQ(link.Log(), (std::vector<Write>{{0x3000, 0}, {0x3008, 0}, {0x301D, 0}, {0x3000, 40}}));
    EXPECT_FALSE(g_bPositionJogActive.load());
    const size_t sleeps = static_cast<size_t>(clock.Sleeps());
    clock.Advance(500);
    // A live monitor would wake on the advance and sleep again, raising the count.
    EXPECT_EQ(static_cast<size_t>(clock.Sleeps()), sleeps); // the monitor is gone
}

TEST_F(LimitTest, AlarmDisablesAndApplyFailureKeepsTheField)
{
    CTuneLimitSetting dlg(Env());
    dlg.OnInitDialog();
    ASSERT_TRUE(dlg.Enable());
    ASSERT_TRUE(clock.WaitSleeps(1));
    link.Set(0x2028, 0x3000);
    clock.Advance(100);
    ASSERT_TRUE(posts.WaitFor(WM_JOG_ALARM));
    link.ClearLog();
    dlg.OnJogAlarm(1);
    // The alarm path is not the one used at closing: 0x301D is set to 1 and not 0, and 0x3000 goes
    // straight to 40.
    EXPECT_EQ(link.Log(), (std::vector<Write>{{0x301D, 1}, {0x3008, 0}, {0x3000, 40}}));
    EXPECT_FALSE(dlg.m_bEnabled);
    EXPECT_FALSE(g_bPositionJogActive.load());
    EXPECT_FALSE(dlg.IsCtrlEnabled(CTuneLimitSetting::IDC_APPLY_POS));
    link.FailWrite(0x300E);
    dlg.OnJogPosition(99);
    // The write fails, so neither the text nor the stored limit may change; the dialog must not
    // show a limit the drive did not take.
    EXPECT_FALSE(dlg.OnApply(true));
    EXPECT_TRUE(dlg.m_strPosLimit.isEmpty());
    EXPECT_EQ(dlg.m_nPosLimit, 0);
    EXPECT_EQ(prompts, (std::vector<QString>{Text(6283), Text(6277)}));
}

// ---- manual tuning ----

class ManualTest : public TuneTest
{
protected:
    void SetUp() override
    {
        TuneTest::SetUp();
        // The values differ from those a run writes in most cases, so a restore can be told from a
        // leftover.
        link.Set(0x0400, 1);
        link.Set(0x0507, 0);
    }
    std::unique_ptr<CManualTune> Open(MotionEnv env)
    {
        auto page = std::make_unique<CManualTune>(std::move(env));
        // The hook is in place before the dialog starts and reads the member at each call, so
        // later changes to servo take effect.
        page->m_servoState = [this] { return servo.load(); };
        page->OnInitDialog();
        return page;
    }
    // State 1 lets a run start; 0, 2, 3 and 4 are refused, each with its own text. Atomic, so it
    // can be read from another thread while the test changes it.
    std::atomic<int> servo{1};
};

TEST_F(ManualTest, OpeningSavesTheModeAndStepClearsFrequencyAndOffset)
{
    auto page = Open(Env());
    // Opening sends only the access code; the two modes are read, not written.
    EXPECT_EQ(link.Log(), (std::vector<Write>{{0x0500, 4660}}));
    EXPECT_EQ(page->m_saved0400, 1u);
    EXPECT_EQ(page->m_saved0507, 0u);
    EXPECT_EQ(page->ActivePage(), 6138u);
    EXPECT_EQ(page->UnitText(), Text(38206));
    EXPECT_TRUE(page->IsCtrlEnabled(CManualTune::IDC_FREQUENCY));
    page->m_strFrequency = "50";
    page->m_strOffset = "3";
    // Type 1 uses neither frequency nor offset, so both are set to "0" and locked. Without that,
    // the earlier 50 and 3 would be sent by WriteCommand.
    page->OnTypeChange(1);
    EXPECT_EQ(page->m_strFrequency, "0");
    EXPECT_EQ(page->m_strOffset, "0");
    EXPECT_FALSE(page->IsCtrlEnabled(CManualTune::IDC_FREQUENCY));
    EXPECT_FALSE(page->IsCtrlEnabled(CManualTune::IDC_OFFSET));
    link.ClearLog();
    page->m_strAmplitude = "20";
    ASSERT_TRUE(page->WriteCommand());
    // Amplitude goes out last, after frequency and offset are in place.
    EXPECT_EQ(link.Log(), (std::vector<Write>{{0x0533, 0}, {0x0535, 0}, {0x0534, 20}}));
}

TEST_F(ManualTest, SelectLoopPage)
{
    auto page = Open(Env());
    struct Case
    {
        // Several loop pages share a choice: 4 and 7 both lead to choice 2. A null unit means the
        // unit is not checked for that row.
        int page, choice;
        UINT shown;
        const char* unit;
    } cases[] = {{3, 1, 6136, "rpm"}, {4, 2, 6137, "%"}, {7, 2, 6137, "%"}, {2, 0, 6138, nullptr}};
    for (const auto& c : cases) {
        page->SelectLoopPage(c.page);
        EXPECT_EQ(page->m_nModeChoice, c.choice) << c.page;
        EXPECT_EQ(page->ActivePage(), c.shown) << c.page;
        if (c.unit) {
            EXPECT_EQ(page->UnitText(), c.unit) << c.page;
        }
    }
    MotionEnv env = Env();
    env.linearMotor = TRUE;
    auto linear = Open(env);
    linear->SelectLoopPage(3);
    EXPECT_EQ(linear->UnitText(), "mm/s");
}

TEST_F(ManualTest, RunScalesTorqueAndRestoresOnlyAtClosing)
{
    auto page = Open(Env());
    struct Case
    {
        int choice;
        const char* amplitude;
        const char* offset;
        // Choice 2 sends tenths: "1.5" becomes 15 and "-0.5" becomes -5, which is 0xFFFB in 16
        // bits. Choice 1 sends whole numbers, so "1.5" is cut to 1.
        UINT sentAmplitude, sentOffset, mode, modeRegister;
    } cases[] = {
        {2, "1.5", "-0.5", 15, 0xFFFB, 3, 2}, {1, "1.5", "2", 1, 2, 2, 0}, {0, "30", "0", 30, 0, 1, 1}};
    for (const auto& c : cases) {
        page->OnModeChange(c.choice);
        page->m_strFrequency = "5";
        page->m_strAmplitude = c.amplitude;
        page->m_strOffset = c.offset;
        link.ClearLog();
        page->OnBnClickedRun();
        ASSERT_TRUE(page->IsRunning());
        // 0x0532 starts the test and so comes last, after the values and both mode registers.
        EXPECT_EQ(link.Log(), (std::vector<Write>{{0x0533, 5},
                                                  {0x0535, c.sentOffset},
                                                  {0x0534, c.sentAmplitude},
                                                  {0x0400, c.modeRegister},
                                                  {0x0507, 1},
                                                  {0x0532, c.mode}}))
            << c.choice;
        EXPECT_FALSE(page->IsCtrlEnabled(CManualTune::IDC_MODE));
        link.ClearLog();
        page->OnBnClickedRun(); // stop: the test's mode stays until the page closes
        EXPECT_EQ(link.Log(), (std::vector<Write>{{0x0532, 0}}));
        EXPECT_TRUE(page->IsCtrlEnabled(CManualTune::IDC_MODE));
    }
    link.ClearLog();
    page->OnDestroy();
    // Closing first stops the test, then writes back the 1 and 0 saved at opening. Restoring
    // before the stop would change the mode under a running test.
    EXPECT_EQ(link.Log(), (std::vector<Write>{{0x0532, 0}, {0x0400, 1}, {0x0507, 0}}));
    EXPECT_TRUE(prompts.empty());
}

TEST_F(ManualTest, RefusalsWriteNothing)
{
    struct Case
    {
        int state;
        UINT text;
    } cases[] = {{2, 6282}, {3, 6283}, {4, 6281}, {0, 6277}};
    auto page = Open(Env());
    for (const auto& c : cases) {
        servo = c.state;
        prompts.clear();
        link.ClearLog();
        page->OnBnClickedRun();
        EXPECT_FALSE(page->IsRunning());
        EXPECT_EQ(prompts, std::vector<QString>{Text(c.text)}) << c.state;
        EXPECT_TRUE(link.Log().empty());
    }
    servo = 1;
    // The servo state is good again, so the refusal here comes from the pole answer alone.
    link.SetPoleAnswer(1);
    link.ClearLog();
    page->OnBnClickedRun();
    EXPECT_FALSE(page->IsRunning());
    EXPECT_TRUE(link.Log().empty());
}

TEST_F(ManualTest, FailedOpeningReadRestoresNothingAndRefusesRun)
{
    link.Unmap(0x0400);
    auto page = Open(Env());
    // The saved values are optional, so a failed read stays distinct from a real 0. Only the value
    // that was read is written back at closing, and a run is refused because its mode could not be
    // restored.
    EXPECT_FALSE(page->m_saved0400.has_value());
    EXPECT_TRUE(page->m_saved0507.has_value());
    link.ClearLog();
    page->OnBnClickedRun();
    EXPECT_FALSE(page->IsRunning());
    EXPECT_EQ(prompts, std::vector<QString>{Text(6277)});
    EXPECT_TRUE(link.Log().empty());
    page->OnDestroy();
    EXPECT_EQ(link.Log(), (std::vector<Write>{{0x0532, 0}, {0x0507, 0}}));

    // no access code configured: refused with a message, nothing read or written
    prompts.clear();
    link.ClearLog();
    MotionEnv env = Env();
    env.accessCode.clear();
    auto none = Open(env);
    EXPECT_EQ(prompts, std::vector<QString>{Text(38299)});
    // Without the access code the registers are not even read, so there is nothing to restore.
    EXPECT_FALSE(none->m_saved0507.has_value());
    EXPECT_TRUE(link.Log().empty());
    // link down at opening
    prompts.clear();
    connected = false;
    auto down = Open(Env());
    EXPECT_EQ(prompts, std::vector<QString>{Text(6277)});
}

TEST_F(ManualTest, FaultWhileRunningStopsAtTheNextTickOnce)
{
    auto page = Open(Env());
    page->OnBnClickedRun();
    ASSERT_TRUE(page->IsRunning());
    // A tick with the servo in order leaves the run alone.
    page->OnTimer();
    EXPECT_TRUE(page->IsRunning());
    servo = 3;
    link.ClearLog();
    page->OnTimer();
    EXPECT_FALSE(page->IsRunning());
    // A fault restores both modes at once, whereas a stop by the button leaves them until the page
    // closes.
    EXPECT_EQ(link.Log(), (std::vector<Write>{{0x0532, 0}, {0x0400, 1}, {0x0507, 0}}));
    // The run has already ended, so this tick must not bring a second prompt.
    page->OnTimer();
    EXPECT_EQ(prompts, std::vector<QString>{Text(6283)});
}

// ---- single-parameter tuning ----

using STuneTest = TuneTest;

TEST_F(STuneTest, OpeningFollowsTheSelfAdjustMode)
{
    struct Case
    {
        // Mode 7 selects P2P and mode 5 the trajectory scenario. Others, such as 0 and 3, select
        // none and leave the controls off.
        UINT mode;
        int radio;
        bool enabled;
    } cases[] = {{7, CSTune::IDC_P2P, true}, {5, CSTune::IDC_TRAJECTORY, true}, {0, 0, false}, {3, 0, false}};
    link.Set(0x1A01, 22);
    for (const auto& c : cases) {
        link.Set(0x1A00, c.mode);
        CSTune page(Env());
        page.OnInitDialog();
        EXPECT_EQ(page.m_nScenario, c.radio) << c.mode;
        // The level is read in any of these modes, even when its slider is disabled.
        EXPECT_EQ(page.m_nLevel, 22);
        for (int id : {CSTune::IDC_SLIDER, CSTune::IDC_SET, CSTune::IDC_FINISH, CSTune::IDC_POSITION_JOG})
            EXPECT_EQ(page.IsCtrlEnabled(id), c.enabled) << c.mode << " " << id;
        page.OnDestroy();
    }
    // Opening and closing only read: the mode found in the drive stays as it was through all four
    // cases.
    EXPECT_TRUE(link.Log().empty());
}

TEST_F(STuneTest, LevelBoundsSetFinishAndTheLevelThread)
{
    link.Set(0x1A00, 0);
    link.Set(0x1A01, 40);
    CSTune page(Env());
    page.OnInitDialog();
    ASSERT_TRUE(posts.WaitFor(WM_RESPONSE_LEVEL));
    // The level thread only posts; the realtime level changes when the handler runs with that
    // value.
    page.OnResponseLevel(posts.All().front().second);
    EXPECT_EQ(page.m_nRealtimeLevel, 40);
    page.OnPlus();
    // 40 is the upper end of the range and 0 the lower; a step past either end changes nothing.
    EXPECT_EQ(page.m_nLevel, 40);
    page.OnSlider(0);
    page.OnMinus();
    EXPECT_EQ(page.m_nLevel, 0);
    // Raises the level to 1, the value that OnBnClickedSetLevel later writes to 0x1A01.
    page.OnPlus();
    page.OnScenarioChange(CSTune::IDC_P2P);
    EXPECT_TRUE(page.IsCtrlEnabled(CSTune::IDC_SET));
    page.OnCommandSource(false);
    // Position jog needs the internal command source; switching the source does not write to the
    // drive.
    EXPECT_FALSE(page.IsCtrlEnabled(CSTune::IDC_POSITION_JOG));
    page.OnCommandSource(true);
    EXPECT_TRUE(page.IsCtrlEnabled(CSTune::IDC_POSITION_JOG));
    EXPECT_TRUE(page.OnBnClickedSetLevel());
    page.OnScenarioChange(CSTune::IDC_TRAJECTORY);
    EXPECT_TRUE(page.OnBnClickedFinish());
    // In order: 7 from choosing P2P, then 7 and level 1 from setting the level, 5 from choosing
    // the trajectory and 0 from finishing.
    EXPECT_EQ(link.Log(),
              (std::vector<Write>{{0x1A00, 7}, {0x1A00, 7}, {0x1A01, 1}, {0x1A00, 5}, {0x1A00, 0}}));
    EXPECT_EQ(page.m_nScenario, 0);
    EXPECT_FALSE(page.IsCtrlEnabled(CSTune::IDC_SLIDER));
    EXPECT_EQ(prompts, (std::vector<QString>{Text(38217), Text(38218)}));
    prompts.clear();
    // The failures are added one by one: first only the level write fails, then the mode write as
    // well, so each call reports its own message.
    link.FailWrite(0x1A01);
    EXPECT_FALSE(page.OnBnClickedSetLevel());
    link.FailWrite(0x1A00);
    EXPECT_FALSE(page.OnBnClickedFinish());
    page.OnScenarioChange(CSTune::IDC_P2P);
    EXPECT_EQ(prompts, (std::vector<QString>{Text(38216), Text(6277), Text(6277)}));
    // A scenario the drive did not accept must not unlock the controls.
    EXPECT_FALSE(page.IsCtrlEnabled(CSTune::IDC_SLIDER));
}

} // namespace
