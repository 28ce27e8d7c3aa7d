// The speed jog controller and the motion kit on a fake link with a stepped clock.
#include "motion/kovalin/SpeedJog.h"
#include "motion/MotionFake.h"
#include "motion/kovalin/ServoReady.h"

#include "platform/UserPrompt.h"
#include "platform/kovalin/LangText.h"

#include <gtest/gtest.h>

using namespace kovalin;
using namespace motiontest;

namespace {

// Drives the speed jog controller through its limits, refusals, enable sequence, buttons and
// alarms, and compares the exact register writes and prompts. The fixture owns the fake link, the
// stepped clock, the posted messages and the connection flag, and hands them to each controller
// through Env(). A monitor cycle runs at once on enabling and then once per 100 ms of stepped
// time, so tests wait for a sleep count before they read the log. Prompts are answered by a
// handler that records their text.
class SpeedJogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetUILanguage(LANG_CHINESE_SIMPLIFIED);
        // Yes/no questions get the test's `answer` and other prompts get OK, so no test blocks on
        // a dialog. The handler captures this fixture, which is why TearDown has to remove it.
        platform::SetPromptHandler([this](const platform::PromptRequest& r) {
            prompts.push_back(r.text);
            platform::PromptAnswer a;
            a.button = (r.style & MB_YESNO) == MB_YESNO ? answer : IDOK;
            return a;
        });
    }
    void TearDown() override { platform::SetPromptHandler({}); }
    MotionEnv Env() { return MakeEnv(link, clock, posts, connected); }

    FakeLink link;
    StepClock clock;
    Posts posts;
    // Atomic because a test changes it while the monitor is reading it.
    std::atomic<bool> connected{true};
    std::vector<QString> prompts;
    int answer = IDYES;
};

TEST_F(SpeedJogTest, AccLimitFollowsTheSpeed)
{
    CSpeedJog jog(Env());
    jog.Open();
    EXPECT_EQ(jog.m_nSpeedLimit, 3000);
    EXPECT_EQ(jog.SpeedRangeText(), "rpm [1, 3000]");
    // The limit is speed × 65535 / 1000, truncated and capped at 65535: 60 gives 3932.1, hence
    // 3932, and 3000 hits the cap.
    struct Case
    {
        int speed, limit;
    } cases[] = {{100, 6553}, {1000, 65535}, {3000, 65535}, {60, 3932}, {1, 65}};
    for (const auto& c : cases) {
        jog.m_nJogSpeed = c.speed;
        jog.UpdateAccLimit();
        EXPECT_EQ(jog.m_nAccLimit, c.limit) << c.speed;
    }
    jog.m_nJogSpeed = 1;
    jog.m_nAccDec = 500;
    jog.UpdateAccLimit();
    // UpdateAccLimit also pulls a ramp above the new limit down to it, here from 500 to 65.
    EXPECT_EQ(jog.m_nAccDec, 65);
    EXPECT_EQ(jog.AccRangeText(), "ms[0, 65]");
}

TEST_F(SpeedJogTest, SpeedLimitDefaultsAndRefusals)
{
    // With the limit register unreadable, Open falls back to 3000.
    link.Unmap(0x0011);
    CSpeedJog jog(Env());
    jog.Open();
    EXPECT_EQ(jog.m_nSpeedLimit, 3000);
    jog.m_nJogSpeed = 0;
    EXPECT_FALSE(jog.Enable());
    jog.m_nJogSpeed = 60;
    jog.m_nAccDec = 5000;
    // Enable refuses an excessive ramp instead of clamping it, and quotes the limit for speed 60
    // although the test never calls UpdateAccLimit.
    EXPECT_FALSE(jog.Enable());
    EXPECT_EQ(prompts, (std::vector<QString>{"JOG速度超限[1, 3000]", "加减速时间超限[0, 3932]"}));
    EXPECT_TRUE(link.Log().empty());
}

TEST_F(SpeedJogTest, PrechecksStopAtTheFirstRefusal)
{
    struct Case
    {
        UINT state;
        UINT prompt;
    } cases[] = {{0x2000, 6282}, {0x3000, 6283}, {0x0000, 6281}};
    for (const auto& c : cases) {
        prompts.clear();
        link.Set(0x2028, c.state);
        CSpeedJog jog(Env());
        jog.Open();
        EXPECT_FALSE(jog.Enable());
        EXPECT_EQ(prompts, std::vector<QString>{LoadResString(c.prompt)});
    }
    link.Set(0x2028, 0x1000);
    link.SetDead(true);
    prompts.clear();
    // Called directly, without a controller: a dead link gives the communication text even though
    // the state register holds the value that passes.
    EXPECT_FALSE(CheckServoReady(nullptr, &link));
    EXPECT_EQ(prompts, std::vector<QString>{LoadResString(6277)});
    link.SetDead(false);
    // pole identification outstanding
    link.SetPoleAnswer(1);
    prompts.clear();
    CSpeedJog jog(Env());
    jog.Open();
    EXPECT_FALSE(jog.Enable());
    // This refusal raises no prompt of its own, unlike the state refusals above.
    EXPECT_TRUE(prompts.empty());
    link.SetPoleAnswer(0);
    // emergency stop: No stops, Yes clears it and goes on
    link.Set(0x2002, 1);
    answer = IDNO;
    EXPECT_FALSE(jog.Enable());
    EXPECT_EQ(prompts, std::vector<QString>{LoadResString(6276)});
    EXPECT_TRUE(link.Log().empty());
    answer = IDYES;
    EXPECT_TRUE(jog.Enable());
    ASSERT_FALSE(link.Log().empty());
    // Clearing the emergency stop has to be the first write, ahead of the enable sequence.
    EXPECT_EQ(link.Log().front(), (Write{0x2002, 0}));
    jog.Destroy();
}

TEST_F(SpeedJogTest, EnableJogReleaseAndClose)
{
    CSpeedJog jog(Env());
    jog.Open();
    ASSERT_TRUE(jog.Enable());
    // The monitor's first cycle writes the command word at once: look once it sleeps.
    ASSERT_TRUE(clock.WaitSleeps(1));
    // The last entry comes from the monitor, the others from Enable. 833 is what a 50 ms ramp
    // gives at speed 60: 50 × 1000 / 60, truncated.
    EXPECT_EQ(link.Log(), (std::vector<Write>{
                              {0x2000, 0x80}, {0x1406, 60}, {0x1408, 833}, {0x1409, 833}, {0x2000, 0x01}}));
    link.ClearLog();
    // reverse held: the speed at once, the command word with the next cycle
    jog.OnJogButton(CSpeedJog::kReverseButton, 0x0201);
    // Read before the clock moves, so the command word cannot be in the log yet; 0x0201 and 0x0202
    // are the Windows left-button down and up messages.
    EXPECT_EQ(link.Log(), (std::vector<Write>{{0x1406, 60}}));
    clock.Advance(100);
    ASSERT_TRUE(clock.WaitSleeps(2));
    EXPECT_EQ(link.Log().back(), (Write{0x2000, 0x21}));
    link.ClearLog();
    jog.OnJogButton(CSpeedJog::kReverseButton, 0x0202);
    clock.Advance(100);
    ASSERT_TRUE(clock.WaitSleeps(3));
    // Release zeroes the speed straight away, and the next cycle drops the direction bit, 0x21
    // back to 0x01.
    EXPECT_EQ(link.Log(), (std::vector<Write>{{0x1406, 0}, {0x2000, 0x01}}));
    jog.OnJogButton(CSpeedJog::kForwardButton, 0x0201);
    clock.Advance(100);
    ASSERT_TRUE(clock.WaitSleeps(4));
    EXPECT_EQ(link.Log().back(), (Write{0x2000, 0x11}));
    link.ClearLog();
    jog.Destroy();
    // Closing with forward still held sends a single 0x41, with no separate speed write.
    EXPECT_EQ(link.Log(), (std::vector<Write>{{0x2000, 0x41}}));
    EXPECT_FALSE(jog.IsEnabled());
}

TEST_F(SpeedJogTest, AlarmsEndTheMonitorOnce)
{
    struct Case
    {
        const char* what;
        int code;
        UINT text;
    } cases[] = {{"fault", 1, 6283}, {"estop", 2, 32788}, {"link", 3, 6277}};
    for (const auto& c : cases) {
        // Messages and clock are new for each case, so sleep counts start from zero and an earlier
        // alarm cannot satisfy the wait; the shared link and flag are reset by hand.
        Posts p;
        StepClock k;
        link.Set(0x2028, 0x1000);
        link.Set(0x2002, 0);
        connected = true;
        MotionEnv env = MakeEnv(link, k, p, connected);
        CSpeedJog jog(env);
        jog.Open();
        ASSERT_TRUE(jog.Enable());
        ASSERT_TRUE(k.WaitSleeps(1));
        if (c.code == 1)
            link.Set(0x2028, 0x3000);
        else if (c.code == 2)
            link.Set(0x2002, 1);
        else
            connected = false;
        k.Advance(100);
        ASSERT_TRUE(p.WaitFor(WM_JOG_ALARM)) << c.what;
        // Five more periods pass with the cause still present, and the list must still hold one
        // message.
        k.Advance(500);
        EXPECT_EQ(p.All(), (std::vector<std::pair<UINT, WPARAM>>{{WM_JOG_ALARM, WPARAM(c.code)}})) << c.what;
        prompts.clear();
        link.ClearLog();
        // The posted message is only recorded, so the test calls the handler itself. It sends 0x41
        // even for the link alarm, where the fake still takes writes.
        jog.OnAlarm(c.code);
        EXPECT_EQ(prompts, std::vector<QString>{LoadResString(c.text)});
        EXPECT_EQ(link.Log(), (std::vector<Write>{{0x2000, 0x41}}));
        EXPECT_FALSE(jog.IsEnabled());
    }
}

TEST_F(SpeedJogTest, FailedEnableWriteShowsTheCommunicationText)
{
    // 0x1408 comes after the first command word and the speed, so the enable fails half way and
    // must still leave the controller disabled.
    link.FailWrite(0x1408);
    CSpeedJog jog(Env());
    jog.Open();
    EXPECT_FALSE(jog.Enable());
    EXPECT_EQ(prompts, std::vector<QString>{LoadResString(6277)});
    EXPECT_FALSE(jog.IsEnabled());
}

} // namespace
