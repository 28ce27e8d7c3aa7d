// The position jog controller on a fake link with a stepped clock: scale, checks, the enable, run,
// stop and close sequences, the monitor and its alarms.
#include "motion/kovalin/PositionJog.h"
#include "motion/MotionFake.h"

#include "params/kovalin/SysParam.h"
#include "platform/UserPrompt.h"
#include "platform/kovalin/LangText.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace kovalin;
using namespace motiontest;

namespace {

// Checks the jog controller mainly by the register writes it makes and their order. The fixture
// supplies parameter records and the registers read at opening; Open gives a controller as it
// first appears, and Armed one that is enabled with both limits stored. Once enabled, a monitor
// cycle runs beside the test, writes 60 to 0x3000 as keep-alive and posts positions, alarms and
// the end of a run, which tests hand to the handlers themselves. As that cycle shares the write
// log, several tests remove its entries before comparing. PositionRun works on the conversions
// alone.
CDBPARAMETER Record(const char* code, int address, int decimals, std::int64_t max)
{
    CDBPARAMETER r;
    r.m_strCode = QString::fromLatin1(code);
    r.m_nAddress = address;
    r.m_nWidth = 16;
    // Places the decimal point in the raw register value: with one place, 15 stands for 1.5.
    r.m_nDecimalPlaces = decimals;
    r.m_nMax = max;
    return r;
}

class PositionJogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetUILanguage(LANG_CHINESE_SIMPLIFIED);
        platform::SetPromptHandler([this](const platform::PromptRequest& r) {
            prompts.push_back(r.text);
            platform::PromptAnswer a;
            // Yes/no questions get the answer the test has chosen, yes by default; plain messages
            // are confirmed with OK. A test that refuses must set answer before the call that
            // asks.
            a.button = (r.style & MB_YESNO) == MB_YESNO ? answer : IDOK;
            return a;
        });
        CParamMap& map = GetSysParam().m_ParamMap;
        map.RemoveAll();
        map.SetAt("P0701", Record("P0701", 0x0701, 1, 1280));
        // The maximum 5000 feeds the acceleration limits the tests expect, as speed × 5000 / 1000.
        map.SetAt("P3010", Record("P3010", 0x300A, 0, 5000));
        map.SetAt("P3031", Record("P3031", 0x301F, 0, 5000));
        // Selects the position source: with 0 the position is read from 0x0924 and the scale from
        // 0x0105, with 1 from 0x2212 and 0x2203.
        link.Set(0x2200, 0);
        link.Set32(0x0105, 131072);
        link.Set32(0x0924, 0);
        link.Set(0x0701, 15); // 1.5 ms
        link.Set(0x3041, 0);
        // A global that a test may leave set when it stops early, so it is cleared here.
        g_bPositionJogActive = FALSE;
    }
    void TearDown() override
    {
        platform::SetPromptHandler({});
        GetSysParam().m_ParamMap.RemoveAll();
    }
    std::unique_ptr<CPositionJog> Open(bool linear = false)
    {
        MotionEnv env = MakeEnv(link, clock, posts, connected);
        // Motor type and access code have to be in the environment before the controller is built
        // from it.
        env.linearMotor = linear;
        env.accessCode = accessCode;
        auto jog = std::make_unique<CPositionJog>(env);
        jog->OnInitDialog();
        return jog;
    }
    // Enabled, with limits stored at -10 and +10 revolutions, position 0.
    std::unique_ptr<CPositionJog> Armed()
    {
        auto jog = Open();
        EXPECT_TRUE(jog->Enable());
        // A limit is stored from the current position, so the position is moved to each end before
        // OnApplyLimit; true stores the positive limit. The cast to UINT carries the negative end
        // as two's complement, as a position message would.
        jog->OnJogPosition(static_cast<UINT>(10 * 131072));
        jog->OnApplyLimit(true);
        jog->OnJogPosition(static_cast<UINT>(-10 * 131072));
        jog->OnApplyLimit(false);
        jog->OnJogPosition(0);
        // Without this wait the first cycle could still write after the log is cleared.
        EXPECT_TRUE(clock.WaitSleeps(1)); // the first monitor cycle is over
        link.ClearLog();
        prompts.clear();
        return jog;
    }

    FakeLink link;
    StepClock clock;
    Posts posts;
    std::atomic<bool> connected{true};
    std::vector<QString> prompts;
    int answer = IDYES;
    QString accessCode;
};

TEST_F(PositionJogTest, OpeningReadsScaleLimitsAndDefaults)
{
    auto jog = Open();
    EXPECT_EQ(jog->m_run.m_dScale, 131072.0);
    EXPECT_EQ(jog->m_run.m_nFactor1, 1000000);
    EXPECT_EQ(jog->m_run.m_nFactor2, 131072);
    EXPECT_EQ(jog->m_nPosReg, 0x0924u);
    // Comes from 0x0011, which the fake link provides; further down the register is unmapped and
    // the limit falls back to 1000.
    EXPECT_EQ(jog->m_nSpeedLimit, 3000);
    EXPECT_EQ(jog->m_run.m_nRunSpeed, 1500);
    EXPECT_EQ(jog->m_dFilter, 1.5);
    EXPECT_EQ(jog->m_run.m_strEncDistance, "131072"); // one revolution
    EXPECT_EQ(jog->m_run.m_strUserDistance, "1.0000");
    EXPECT_EQ(jog->m_strSpeedRange, "rpm [1, 3000]");
    EXPECT_EQ(jog->m_strUserUnitRadio, LoadResString(6298));
    EXPECT_EQ(jog->m_strJogAccRange, "ms[0, 300]"); // 60 × 5000 / 1000
    EXPECT_EQ(jog->m_strRunAccRange, "[0, 5000]");  // 1500 × 5000 / 1000 = 7500, capped
    // Before enabling, the start buttons are off and the jog settings can be edited; enabling
    // swaps the two.
    EXPECT_FALSE(jog->IsCtrlEnabled(CPositionJog::IDC_START_POS));
    EXPECT_TRUE(jog->IsCtrlEnabled(CPositionJog::IDC_JOG_SPEED));

    // the other position source; a speed limit that cannot be read
    link.Set(0x2200, 1);
    link.Set32(0x2203, 10000);
    link.Unmap(0x0011);
    // The source and the speed limit are read at opening, so changed registers need a new
    // controller.
    jog = Open();
    EXPECT_EQ(jog->m_run.m_dScale, 10000.0);
    EXPECT_EQ(jog->m_nPosReg, 0x2212u);
    EXPECT_EQ(jog->m_nSpeedLimit, 1000);
}

TEST_F(PositionJogTest, LinearScaleAndTheAccessCode)
{
    GetSysParam().m_ParamMap.SetAt("P0030", Record("P0030", 0x001E, 0, 65535));
    GetSysParam().m_ParamMap.SetAt("P0029", Record("P0029", 0x001D, 0, 10000));
    link.Set(0x001E, 5);  // 5 µm
    // On a linear motor the scale is the length of one count in mm: 5 / 1000 = 0.005.
    link.Set(0x001D, 10); // 10 mm
    link.Set(0x0031, 0);
    accessCode = "0x1234";
    auto jog = Open(true);
    // The configured text is taken as a hexadecimal number and is the first thing written on
    // opening.
    EXPECT_EQ(link.Log().front(), (Write{0x0500, 0x1234}));
    EXPECT_DOUBLE_EQ(jog->m_run.m_dScale, 0.005); // 0x0031 gave 0: P0030 / 1000
    // The default distance is P0029, 10 mm, in counts: 10 / 0.005 = 2000.
    EXPECT_EQ(jog->m_run.m_strEncDistance, "2000");
    EXPECT_EQ(jog->m_strSpeedRange, "mm/s [1, 3000]");
    link.Set(0x0031, 1000);
    // A count per mm in 0x0031 goes before P0030: 1 / 1000 = 0.001.
    EXPECT_DOUBLE_EQ(Open(true)->m_run.m_dScale, 0.001);
    // no code configured: nothing goes to 0x0500 and P0030 serves
    accessCode.clear();
    link.ClearLog();
    // 0x0031 still holds 1000 here, so the result shows that it is not used without a code.
    EXPECT_DOUBLE_EQ(Open(true)->m_run.m_dScale, 0.005);
    EXPECT_EQ(link.Count(0x0500, 0x1234), 0);
    // P0030 unreadable: the default stays; P0030 = 0 refuses to enable
    link.Unmap(0x001E);
    EXPECT_DOUBLE_EQ(Open(true)->m_run.m_dScale, 1048576.0);
    link.Set(0x001E, 0);
    jog = Open(true);
    link.ClearLog();
    // A scale of 0 cannot convert distances, so enabling is refused before the first register is
    // written.
    EXPECT_FALSE(jog->Enable());
    EXPECT_EQ(prompts, std::vector<QString>{LoadResString(6277)});
    EXPECT_TRUE(link.Log().empty());
}

TEST_F(PositionJogTest, ChecksAndTheirMessages)
{
    auto jog = Open();
    jog->m_nJogAcc = 0;
    EXPECT_FALSE(jog->ValidateJogParams());
    jog->m_nJogAcc = 50;
    jog->m_nJogSpeed = 3001;
    EXPECT_FALSE(jog->ValidateJogParams());
    EXPECT_EQ(prompts, (std::vector<QString>{"加减速时间超限[0, 300]", "JOG速度超限[1, 3000]"}));
    jog->m_nJogSpeed = 2000;
    jog->m_nJogAcc = 9000;
    jog->UpdateJogAccLimit();
    // 2000 × 5000 / 1000 would be 10000; the limit stops at the parameter's maximum of 5000, and
    // the 9000 entered is cut to it.
    EXPECT_EQ(jog->m_nJogAccLimit, 5000);
    EXPECT_EQ(jog->m_nJogAcc, 5000);

    // With encoder units selected the check takes m_strEncDistance. 2^30 = 1073741824 is the
    // largest distance accepted.
    jog->OnUnitSwitch(false);
    prompts.clear();
    jog->m_run.m_strEncDistance = "1073741824";
    EXPECT_TRUE(jog->ValidateRunParams());
    jog->m_run.m_strEncDistance = "1073741825";
    EXPECT_FALSE(jog->ValidateRunParams());
    EXPECT_EQ(prompts, std::vector<QString>{LoadResString(6299)});

    prompts.clear();
    EXPECT_FALSE(jog->CheckLimitPositions());
    // Limits that are stored but equal leave no room to move and get their own message, different
    // from the one for limits that are not stored yet.
    jog->m_strPosLimitShown = jog->m_strNegLimitShown = "5";
    jog->m_nPosLimit = jog->m_nNegLimit = 5;
    EXPECT_FALSE(jog->CheckLimitPositions());
    EXPECT_EQ(prompts, (std::vector<QString>{LoadResString(6306), LoadResString(6307)}));
}

TEST_F(PositionJogTest, MaxByReferenceIsReadFromTheDrive)
{
    CDBPARAMETER r = Record("P3010", 0x300A, 0, 0);
    r.m_nUpperLmtFlag = 1;
    // With the flag set the maximum is read from this register and the 0 passed as m_nMax does not
    // count: 60 × 2000 / 1000 = 120.
    r.m_nMaxRef = 0x1234;
    GetSysParam().m_ParamMap.SetAt("P3010", r);
    link.Set(0x1234, 2000);
    EXPECT_EQ(Open()->m_nJogAccLimit, 120);
    link.Unmap(0x1234);
    EXPECT_EQ(Open()->m_nJogAccLimit, 300); // unreadable: as if missing, 5000
}

TEST_F(PositionJogTest, UnitsSwitchBothWaysAndTruncate)
{
    auto jog = Open();
    jog->m_run.m_strUserDistance = "0.50001";
    jog->OnUnitSwitch(false);
    EXPECT_EQ(jog->m_run.m_strEncDistance, "65537"); // 65537.31 truncated
    EXPECT_EQ(jog->m_strUnitLabel, LoadResString(6308));
    jog->OnUnitSwitch(true);
    // 65537 / 131072 is 0.5000076, which four decimals show as 0.5000.
    EXPECT_EQ(jog->m_run.m_strUserDistance, "0.5000"); // back through the encoder value
    jog->m_run.m_strEncDistance = "abc";
    // In user units the encoder text is ignored: 0.5000 × 131072 = 65536, one count less than
    // before, because the four decimals lost the rest. In encoder units the same unreadable text
    // counts as 0.
    EXPECT_EQ(jog->m_run.GetRunDistance(), 65536);
    jog->OnUnitSwitch(false);
    jog->m_run.m_strEncDistance = "abc";
    EXPECT_EQ(jog->m_run.GetRunDistance(), 0);
}

TEST_F(PositionJogTest, EnableWritesTheSequenceAndTheKeepAliveRuns)
{
    auto jog = Open();
    link.ClearLog();
    ASSERT_TRUE(jog->Enable());
    // The order matters: filter, jog speed and acceleration are set first, and 0x3008 is switched
    // on last. 833 is 50 × 1000 / 60 with the fraction dropped.
    const std::vector<Write> enable{{0x0701, 15}, {0x3009, 60}, {0x300A, 833}, {0x300B, 0}, {0x300C, 0},
                                    {0x301D, 1},  {0x3001, 1},  {0x3000, 60},  {0x3008, 1}};
    auto log = link.Log();
    // The monitor may already have added its keep-alive, so just the beginning of the log is
    // compared.
    ASSERT_GE(log.size(), enable.size());
    EXPECT_EQ(std::vector<Write>(log.begin(), log.begin() + enable.size()), enable);
    EXPECT_TRUE(g_bPositionJogActive.load());
    EXPECT_TRUE(jog->IsCtrlEnabled(CPositionJog::IDC_START_POS));
    EXPECT_FALSE(jog->IsCtrlEnabled(CPositionJog::IDC_JOG_SPEED));
    for (int cycle = 1; cycle <= 3; ++cycle) {
        ASSERT_TRUE(clock.WaitSleeps(cycle));
        // One write of 60 comes from enabling itself, the others from the completed cycles.
        EXPECT_EQ(link.Count(0x3000, 60), 1 + cycle); // one keep-alive per 100 ms cycle
        clock.Advance(100);
    }
    ASSERT_TRUE(posts.WaitFor(WM_JOG_POSITION));
    // JOG press and release
    link.ClearLog();
    // 0x0201 and 0x0202 are the Windows messages for the left button going down and up. Button
    // 6716 jogs with 1 in 0x300B and button 6715 with 2; release writes 0.
    jog->OnJogCommand(6716, 0x0201);
    jog->OnJogCommand(6716, 0x0202);
    jog->OnJogCommand(6715, 0x0201);
    auto jogs = link.Log();
    // The last clock step released another cycle, whose keep-alive can fall anywhere between the
    // jog writes.
    jogs.erase(std::remove(jogs.begin(), jogs.end(), Write{0x3000, 60}), jogs.end());
    EXPECT_EQ(
        jogs,
        (std::vector<Write>{
            {0x301D, 0}, {0x300B, 1}, {0x300C, 0}, {0x300B, 0}, {0x300C, 0}, {0x301D, 0}, {0x300B, 2}}));
    EXPECT_EQ(jog->m_nJogDir, 2);
    jog->Disable();
    EXPECT_FALSE(g_bPositionJogActive.load());
}

TEST_F(PositionJogTest, FailedEnableWriteStaysDisabled)
{
    // The sequence stops at the first failed write. 0x3001 comes before 0x3008, so the final
    // switch-on is not reached.
    link.FailWrite(0x3001);
    auto jog = Open();
    EXPECT_FALSE(jog->Enable());
    EXPECT_EQ(prompts, std::vector<QString>{LoadResString(6277)});
    EXPECT_FALSE(g_bPositionJogActive.load());
    EXPECT_EQ(link.Count(0x3008, 1), 0);
}

TEST_F(PositionJogTest, RunWritesInOrderAndASingleRunEndsOnTheFlag)
{
    auto jog = Armed();
    jog->m_run.m_nMode = 0;
    jog->OnStart(true);
    auto log = link.Log();
    log.erase(std::remove(log.begin(), log.end(), Write{0x3000, 60}), log.end());
    // 0x3017 is cleared first and set last, so the move starts after distance, speed and the other
    // settings have arrived. 131072 is the default distance of one revolution.
    EXPECT_EQ(log, (std::vector<Write>{{0x301D, 0},
                                       {0x3017, 0},
                                       {0x3014, 131072},
                                       {0x301E, 1500},
                                       {0x301F, 66},
                                       {0x3018, 0},
                                       {0x300C, 1},
                                       {0x300D, 1},
                                       {0x3016, 0},
                                       {0x3017, 1}}));
    EXPECT_FALSE(jog->IsCtrlEnabled(CPositionJog::IDC_START_POS));
    EXPECT_TRUE(jog->m_bLampsShown);
    // Marks that the monitor should look for the end of the run; a back and forth run leaves it at
    // 0.
    EXPECT_EQ(jog->m_nRunDoneWatch.load(), 1);
    link.Set(0x3041, 1);
    // Read before the clock moves, so that waiting for one more sleep means the cycle that saw the
    // flag in 0x3041 has finished.
    const int sleeps = clock.Sleeps();
    clock.Advance(100);
    ASSERT_TRUE(posts.WaitFor(WM_JOG_RUN_DONE));
    ASSERT_TRUE(clock.WaitSleeps(sleeps + 1));
    jog->OnJogRunDone(1);
    EXPECT_TRUE(jog->IsCtrlEnabled(CPositionJog::IDC_START_POS));
    EXPECT_TRUE(jog->IsCtrlEnabled(CPositionJog::IDC_MODE));
    EXPECT_EQ(jog->m_nRunDoneWatch.load(), 0);

    // back and forth: the wait goes to 0x3018, Stop ends it
    link.ClearLog();
    jog->m_run.m_nMode = 1;
    jog->OnStart(false);
    EXPECT_EQ(link.Count(0x3018, 500), 1);
    // A start in the negative direction writes 2 where the positive one writes 1.
    EXPECT_EQ(link.Count(0x3017, 2), 1);
    EXPECT_EQ(jog->m_nRunDoneWatch.load(), 0);
    jog->OnStop();
    EXPECT_EQ(link.Log().back(), (Write{0x3017, 0}));
    EXPECT_TRUE(jog->IsCtrlEnabled(CPositionJog::IDC_START_NEG));
    jog->OnDestroy();
}

TEST_F(PositionJogTest, TargetBeyondALimitAsksAndNoWritesNothing)
{
    auto jog = Armed();
    jog->OnUnitSwitch(false);
    // Eleven revolutions from position 0 go past the limit stored at ten. Encoder units are
    // selected above so that this text is the one used.
    jog->m_run.m_strEncDistance = QString::number(11 * 131072);
    answer = IDNO;
    jog->OnStart(true);
    EXPECT_EQ(prompts, std::vector<QString>{LoadResString(6305)});
    auto log = link.Log();
    log.erase(std::remove(log.begin(), log.end(), Write{0x3000, 60}), log.end());
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(jog->IsCtrlEnabled(CPositionJog::IDC_START_POS));
    jog->OnDestroy();
}

TEST_F(PositionJogTest, FailedRunWriteSaysSoAndOffersTheStartAgain)
{
    auto jog = Armed();
    // 0x3016 is written just before the start word, so the failure leaves the run prepared but not
    // started, and the controls go back to idle.
    link.FailWrite(0x3016);
    jog->OnStart(true);
    EXPECT_EQ(prompts, std::vector<QString>{LoadResString(6277)});
    EXPECT_TRUE(jog->IsCtrlEnabled(CPositionJog::IDC_START_POS));
    EXPECT_FALSE(jog->m_bLampsShown);
    jog->OnDestroy();
}

TEST_F(PositionJogTest, ClosingDuringARunKeepsTheSequence)
{
    auto jog = Armed();
    jog->OnStart(true);
    link.ClearLog();
    jog->OnDestroy();
    // Compared without removing keep-alives: the monitor is asleep on a stopped clock, so a stray
    // 60 here would mean a cycle ran during closing.
    EXPECT_EQ(
        link.Log(),
        (std::vector<Write>{{0x3000, 0}, {0x3008, 0}, {0x301D, 0}, {0x301D, 1}, {0x3008, 0}, {0x3000, 40}}));
    EXPECT_FALSE(g_bPositionJogActive.load());
}

TEST_F(PositionJogTest, AlarmsWhileEnabledReportOnceAndClearTheFlag)
{
    struct Case
    {
        int code;
        UINT text;
    } cases[] = {{1, 6283}, {2, 32788}, {3, 6277}};
    for (const auto& c : cases) {
        // The link is shared by the cases, so the state that raises no alarm is put back before
        // the next one.
        link.Set(0x2028, 0x1000);
        link.Set(0x2002, 0);
        connected = true;
        // Own posts and clock for each case, so that messages and sleep counts start from zero.
        // They are declared before jog and are therefore destroyed after it.
        Posts p;
        StepClock k;
        MotionEnv env = MakeEnv(link, k, p, connected);
        CPositionJog jog(env);
        jog.OnInitDialog();
        ASSERT_TRUE(jog.Enable());
        ASSERT_TRUE(k.WaitSleeps(1));
        // Code 1 follows from the changed value in 0x2028, code 2 from a nonzero 0x2002, and code
        // 3 from the lost connection.
        if (c.code == 1)
            link.Set(0x2028, 0x3000);
        else if (c.code == 2)
            link.Set(0x2002, 1);
        else
            connected = false;
        k.Advance(100);
        ASSERT_TRUE(p.WaitFor(WM_JOG_ALARM));
        // Leaves the cause in place for a further 300 ms, in which the alarm must not be posted
        // again.
        k.Advance(300);
        int alarms = 0;
        for (const auto& m : p.All())
            alarms += m.first == WM_JOG_ALARM;
        EXPECT_EQ(alarms, 1);
        prompts.clear();
        jog.OnJogAlarm(c.code);
        EXPECT_EQ(prompts, std::vector<QString>{LoadResString(c.text)});
        EXPECT_FALSE(g_bPositionJogActive.load());
        EXPECT_FALSE(jog.m_bEnabled);
    }
}

TEST_F(PositionJogTest, PositionMovesTrackbarAndLamps)
{
    auto jog = Armed();
    jog->OnStart(true); // sets the trackbar range to the limits
    jog->OnJogPosition(static_cast<UINT>(11 * 131072));
    EXPECT_EQ(jog->m_nLeftLamp, CPositionJog::kIconOutside);
    EXPECT_EQ(jog->m_nRightLamp, CPositionJog::kIconInside);
    // The trackbar runs the other way, so the position is stored negated: +11 revolutions become
    // -1441792. Passing the positive limit changes the left lamp, passing the negative one the
    // right lamp.
    EXPECT_EQ(jog->m_nTrackPos, -11 * 131072);
    EXPECT_EQ(jog->m_strCurPosEnc, QString::number(11 * 131072));
    EXPECT_EQ(jog->m_strCurPosShown, "11.0000");
    jog->OnJogPosition(static_cast<UINT>(-11 * 131072));
    EXPECT_EQ(jog->m_nRightLamp, CPositionJog::kIconOutside);
    jog->OnDestroy();
}

} // namespace

// The run conversions the position jog and the gantry jogs share.
TEST(PositionRun, ConversionsAndDistances)
{
    CPositionRun linear;
    linear.m_bLinearMotor = TRUE;
    // For a linear motor the scale is the length of a count, so user values are divided by it: 2.5
    // mm / (1 / 1024) = 2560 counts.
    linear.m_dScale = 1.0 / 1024; // 0x0031 = 1024 counts per mm
    linear.m_nFactor1 = linear.m_nFactor2 = 1;
    EXPECT_EQ(linear.UserToEncoderText(2.5), "2560");
    EXPECT_EQ(linear.EncoderToUserText(2560), "2.5000");
    CPositionRun rotary;
    rotary.m_bLinearMotor = FALSE;
    // For a rotary motor the scale is the reverse, counts per unit, so user values are multiplied:
    // 0.0003 × 10000 = 3.
    rotary.m_dScale = 10000; // counts per revolution
    rotary.m_nFactor1 = 1000000;
    rotary.m_nFactor2 = 10000;
    EXPECT_EQ(rotary.EncoderToUserText(3), "0.0003");
    // A whole number of counts typed in revolutions stays whole; a fraction is still cut off.
    EXPECT_EQ(rotary.UserToEncoderText(0.0003), "3");
    // 0.00035 × 10000 is 3.5 and is cut to 3. The whole-number case above needs care because a
    // product in floating point can land just below 3, where plain cutting would give 2.
    EXPECT_EQ(rotary.UserToEncoderText(0.00035), "3");
    EXPECT_EQ(rotary.UserToEncoderText(-0.0003), "-3");
    // Distances: 2^30 as it is; values beyond 32 bits are kept whole for the range checks.
    rotary.m_bUserUnits = false;
    // 4294967297 is 2^32 + 1: cut to 32 bits it would become 1 and pass the range check as a tiny
    // move. Text that is not a number gives 0.
    const struct
    {
        const char* text;
        std::int64_t distance;
    } encoder[] = {{"1073741824", 1073741824},
                   {"1073741825", 1073741825},
                   {"-1", -1},
                   {"4294967297", 4294967297LL},
                   {"x", 0}};
    for (const auto& c : encoder) {
        rotary.m_strEncDistance = QString::fromLatin1(c.text);
        EXPECT_EQ(rotary.GetRunDistance(), c.distance) << c.text;
    }
    rotary.m_bUserUnits = true;
    // 2^40 / 10000 is 109951162.7776, so four decimals hold it exactly.
    rotary.m_strUserDistance = QString::number(std::ldexp(1.0, 40) / 10000, 'f', 4); // 2^40 counts
    EXPECT_GT(rotary.GetRunDistance(), 1LL << 39); // not wrapped into the allowed range
    rotary.m_strUserDistance = "107374.1824";      // 2^30 counts exactly
    EXPECT_EQ(rotary.GetRunDistance(), 1073741824);
    rotary.m_strUserDistance = "1e300";
    // 1e300 does not fit into 64 bits, and converting such a double directly is undefined in C++.
    // The result must still be a large positive number so that the range check refuses it.
    EXPECT_GT(rotary.GetRunDistance(), 1LL << 40);
}
