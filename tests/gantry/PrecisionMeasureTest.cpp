// The precision measurement page without its window on the drive-link fake with a stepped clock:
// the readiness checks, the plan tables, the motion profile, enabling with its writes, the mode
// worker's cadence and homing states, jogs, the refused manual steps, alarms and closing.
#include "gantry/kovalin/PrecisionMeasure.h"
#include "motion/MotionFake.h"

#include "motion/kovalin/ServoReady.h"
#include "platform/UserPrompt.h"
#include "platform/kovalin/LangText.h"
#include "support/TestEnv.h"

#include <QFile>

#include <gtest/gtest.h>

#include <thread>

using namespace kovalin;
using namespace motiontest;
using M = CPrecisionMeasure;

namespace {

// The page starts real worker threads against the fake link, and they sleep on the step clock, so
// the tests alternate between moving the clock and waiting for the threads to sleep again. What
// the workers post stays in `posts` until Dispatch hands it to the page on the test's thread.
class PrecisionMeasureTest : public ::testing::Test
{
protected:
    // These registers fix the starting page: resolution 131072, a lead of 1000 hundredths (10.00
    // mm) and homing mode 35. The speeds and ramp times expected in the tests follow from that
    // lead.
    void SetUp() override
    {
        SetUILanguage(LANG_CHINESE_SIMPLIFIED);
        // Prompts are recorded and answered with their default, so no test blocks on a dialog. The
        // lock guards the list because worker threads run beside the test.
        platform::SetPromptHandler([this](const platform::PromptRequest& r) {
            std::lock_guard g(m);
            prompts.push_back(r.text);
            return platform::DefaultAnswer(r);
        });
        link.Set(0x2200, 0);
        link.Set32(0x0105, 131072);
        link.Set32(0x0924, 0);
        link.Set(0x1A51, 1000);
        link.Set(0x132D, 35);
        link.Set(0x3028, 0);
        link.Set(0x3041, 0);
        link.Set(0x302D, 0);
        settings = testenv::ScratchDir("precision-measure") + "/Correct.ini";
    }
    // The handler captures this fixture, so it has to be gone before the fixture is destroyed.
    void TearDown() override { platform::SetPromptHandler({}); }

    MotionEnv Env() { return MakeEnv(link, clock, posts, connected); }
    // The page comes back with its status worker running, which makes one sleeper on the clock.
    // Enable adds the mode and the run worker, hence the count of 3 in the waits that follow it.
    std::unique_ptr<M> Open()
    {
        auto page = std::make_unique<M>(MeasureAxis::BallScrew, Env());
        page->OnInitDialog(settings);
        return page;
    }
    std::vector<QString> Prompts()
    {
        std::lock_guard g(m);
        return prompts;
    }
    void ClearPrompts()
    {
        std::lock_guard g(m);
        prompts.clear();
    }
    // Hands the posted messages to the page as the window would, from `from` on; returns the count.
    size_t Dispatch(M& page, size_t from = 0)
    {
        // The messages are copied once, so whatever a handler posts during the loop is left for a
        // later call that starts at the returned index.
        const auto all = posts.Messages();
        for (size_t i = from; i < all.size(); ++i) {
            const auto& p = all[i];
            switch (p.msg) {
            case WM_PM_HOME_STATE:
                page.OnHomeState(p.w);
                break;
            case WM_PM_POSITION:
                page.OnPosition(p.w, p.l);
                break;
            case WM_PM_STEP_DONE:
                page.OnStepDone(p.w);
                break;
            case WM_PM_SEGMENT_START:
            case WM_PM_SEGMENT_ARRIVED:
                // Start and arrival share one handler; its first argument tells them apart.
                page.OnSegment(p.msg == WM_PM_SEGMENT_ARRIVED, p.w, p.l);
                break;
            case WM_PM_WORKER_STOPPED:
                page.OnWorkerStopped(p.w);
                break;
            case WM_PM_HOMING_RESULT:
                page.OnHomingResult(p.w);
                break;
            default:
                break;
            }
        }
        return all.size();
    }
    // Moves the clock on in 10 ms steps, each time until the `workers` are asleep again.
    void Run(int ms, size_t workers)
    {
        // Run(50, 3) makes five advances of 10 ms. Small steps let a worker that sleeps several
        // times within one cycle wake at its own times, which one jump of 50 ms would blur.
        for (int t = 0; t < ms; t += 10) {
            clock.Advance(10);
            // A failed ASSERT leaves Run and not the calling test, which goes on with its next
            // statement.
            ASSERT_TRUE(clock.WaitIdle(workers));
        }
    }
    std::vector<Write> WritesFrom(size_t from) const
    {
        const auto all = link.Log();
        // The clamp turns an index past the end of the log into an empty list instead of an
        // iterator beyond it.
        return {all.begin() + static_cast<std::ptrdiff_t>(std::min(from, all.size())), all.end()};
    }

    FakeLink link;
    StepClock clock;
    Posts posts;
    // Atomic because a test drops the flag while the page's workers are running.
    std::atomic<bool> connected{true};
    std::mutex m;
    std::vector<QString> prompts;
    QString settings;
};

} // namespace

// Both checks refuse the same states but word them differently: the first takes its text from the
// resources in the current language, the second shows the same Chinese text in either language.
// That is why each case expects two prompts.
TEST_F(PrecisionMeasureTest, ReadinessChecksNameTheState)
{
    struct Case
    {
        std::optional<UINT> state; // nullopt: the drive does not answer
        UINT id;
        const char* fixed;
    } cases[] = {{0x2000, 6282, "设备使能冲突！"},
                 {0x3000, 6283, "设备故障！"},
                 {0x0000, 6281, "设备未准备好！"},
                 {std::nullopt, 6277, "设备通信已断开！"}};
    for (LANGID language : {LANG_CHINESE_SIMPLIFIED, LANG_ENGLISH_US}) {
        SetUILanguage(language);
        for (const auto& c : cases) {
            ClearPrompts();
            // Set in each round, so a case with a state also revives a link that the silent case
            // of the previous language left dead.
            link.SetDead(!c.state);
            if (c.state)
                link.Set(0x2028, *c.state);
            EXPECT_FALSE(CheckServoReady(nullptr, &link));
            EXPECT_FALSE(CheckDeviceReady(nullptr, &link));
            EXPECT_EQ(Prompts(),
                      (std::vector<QString>{LoadResString(c.id, language), QString::fromUtf8(c.fixed)}));
        }
    }
    // Pins the English resource itself; the loop compares the prompt with the same lookup and
    // would not notice a table that returned Chinese for both languages.
    EXPECT_EQ(LoadResString(6283, LANG_ENGLISH_US), QString::fromUtf8("Servo Error！"));
    // The last case leaves the link dead, so it is revived before the ready state is tried.
    link.SetDead(false);
    link.Set(0x2028, 0x1000);
    ClearPrompts();
    EXPECT_TRUE(CheckServoReady(nullptr, &link));
    EXPECT_TRUE(CheckDeviceReady(nullptr, &link));
    EXPECT_TRUE(Prompts().empty());
    EXPECT_TRUE(link.Log().empty()); // the checks only read
}

// The count is the number of whole intervals in the span plus one, and the end moves back to the
// last point. From -100 to 100 by 30 there are 6 whole intervals, so 7 points and an end of -100 +
// 6 × 30 = 80. A falling range works alike: 100 - 180 = -80.
TEST_F(PrecisionMeasureTest, PointCountFollowsThePlan)
{
    struct Case
    {
        double start, end, interval;
        // A negative interval loses its sign when the user has just edited it. Otherwise it keeps
        // the sign, and the count goes by its size: -20 still gives 11 points over 200 mm.
        bool intervalEdited;
        int count;
        double newEnd, newInterval;
    } cases[] = {
        {-100, 100, 20, false, 11, 100, 20},   {-100, 100, 30, false, 7, 80, 30},
        {0, 100, 30, false, 4, 90, 30},        {0, 100, 0.5, false, 99, 100, 0.5},
        {0, 100, 0, false, 99, 100, 0},        {-100, 100, -20, true, 11, 100, 20},
        {-100, 100, -20, false, 11, 100, -20}, {0, 3, 1.5, false, 3, 3, 1.5},
        {100, -100, 30, false, 7, -80, 30},    {5, 5, 2, false, 1, 5, 2},
    };
    for (const auto& c : cases) {
        MeasurePlan p;
        p.start = c.start;
        p.end = c.end;
        p.interval = c.interval;
        // A marker: where a case expects 99, as for the intervals 0.5 and 0, the count must have
        // been left untouched.
        p.count = 99;
        RecalcPointCount(p, c.intervalEdited);
        EXPECT_EQ(p.count, c.count) << c.start << " " << c.end << " " << c.interval;
        EXPECT_DOUBLE_EQ(p.end, c.newEnd) << c.start << " " << c.end << " " << c.interval;
        EXPECT_DOUBLE_EQ(p.interval, c.newInterval);
    }
}

// The arguments are the distance in mm, the speed in mm/s and the ramp time in ms; the result is
// in ms.
TEST_F(PrecisionMeasureTest, MoveTimeIsATrapezoidOrATriangle)
{
    // A full trapezoid lasts distance / speed plus one ramp time: 20 / 20 s + 0.2 s = 1200 ms.
    EXPECT_EQ(EstimateMoveTime(20, 20, 200), 1200);  // 4 mm of ramps < 20 mm
    EXPECT_EQ(EstimateMoveTime(-20, 20, 200), 1200); // the sign does not count
    EXPECT_EQ(EstimateMoveTime(2, 20, 200), 283);    // ceil(1000 sqrt(4 × 2 × 0.2 / 20))
    // At the boundary both formulas agree: sqrt(4 × 4 × 0.2 / 20) = 0.4 s, and 4 / 20 + 0.2 = 0.4
    // s, so the estimate does not jump there.
    EXPECT_EQ(EstimateMoveTime(4, 20, 200), 400);    // exactly the ramps: a triangle
    EXPECT_EQ(EstimateMoveTime(0, 20, 200), 0);
    EXPECT_EQ(EstimateMoveTime(20, 0, 200), 0); // no speed: no estimate
}

// The drive takes speed in r/min and ramps in ms per 1000 r/min. With a lead of 10 mm, 1 mm/s is
// 0.1 r/s or 6 r/min, and 20 ms up to that speed scales to 20 × 1000 / 6 = 3333, cut to a whole
// number.
TEST_F(PrecisionMeasureTest, MotionProfileInRevolutions)
{
    const QString range = LoadResString(38506);
    MeasurePlan plan;
    plan.speed = 1;
    plan.accTime = 20;
    ASSERT_TRUE(WriteMotionProfile(Env(), plan, MeasureScale::Revolution(131072, 10), range));
    EXPECT_EQ(link.Log(), (std::vector<Write>{{0x3009, 6}, {0x301E, 6}, {0x301F, 3333}}));
    link.ClearLog();
    plan.accTime = 200; // 33333 ms per 1000 rpm is more than the drive takes
    ASSERT_TRUE(WriteMotionProfile(Env(), plan, MeasureScale::Revolution(131072, 10), range));
    // The ramp is clamped to 5000 without a prompt, and the call still succeeds.
    EXPECT_EQ(link.Log().back(), (Write{0x301F, 5000}));
    link.ClearLog();

    // The upper limit in the text is the motor's speed turned into mm/s: 3000 × 10 / 60 = 500, and
    // with a lead of 100 mm 5000. A speed that comes to less than one whole r/min is refused with
    // the same text, because the ramp is divided by it.
    struct Refusal
    {
        int speed;
        double lead;
        const char* text;
    } refusals[] = {{501, 10, "曲线速度超出范围[1, 500]"},
                    {0, 10, "曲线速度超出范围[1, 500]"},
                    {1, 100, "曲线速度超出范围[1, 5000]"}, // 0.6 r/min: never divided by
                    {5, 0, "曲线速度超出范围[1, 0]"}};
    for (const auto& r : refusals) {
        ClearPrompts();
        plan.speed = r.speed;
        EXPECT_FALSE(WriteMotionProfile(Env(), plan, MeasureScale::Revolution(131072, r.lead), range));
        EXPECT_EQ(Prompts(), std::vector<QString>{QString::fromUtf8(r.text)});
    }
    // The speed is checked before the first register is written, so a refusal leaves the drive's
    // earlier profile whole.
    EXPECT_TRUE(link.Log().empty());
    // without 0x0011 the motor is taken for 3000 r/min
    link.Unmap(0x0011);
    plan.speed = 20;
    EXPECT_TRUE(WriteMotionProfile(Env(), plan, MeasureScale::Revolution(131072, 10), range));
    // 20 mm/s at 10 mm per turn is 2 r/s, or 120 r/min.
    EXPECT_EQ(link.Log().front(), (Write{0x3009, 120}));
}

// A plain segment carries the number of the point it leaves: 3 with direction 1 goes to 4, and 11
// with direction 0 goes to 10. The over-run segments mirror each other: direction 0 leaves point 1
// at the start, direction 1 leaves point 11 at the end, and the opposite direction returns. On
// arrival the text names the destination alone.
TEST_F(PrecisionMeasureTest, SegmentTexts)
{
    // The lookup is handed in as a function; here it reads the resources in the language SetUp
    // chose, which the Chinese texts rely on.
    auto text = [](UINT id) { return LoadResString(id); };
    struct Case
    {
        bool arrived;
        int segment, direction;
        const char* expected;
    } cases[] = {{false, kSegToStart, 1, "回到起始 -> 1"},
                 {true, kSegToStart, 1, "1"},
                 {false, kSegStartOverRun, 0, " 1 -> 负越程"},
                 {true, kSegStartOverRun, 0, "负越程点"},
                 {false, kSegStartOverRun, 1, "负越程 -> 1"},
                 {true, kSegStartOverRun, 1, "1"},
                 {false, 3, 1, "3 -> 4"},
                 {true, 3, 1, "4"},
                 {false, kSegEndOverRun, 1, " 11 -> 正越程"},
                 {true, kSegEndOverRun, 1, "正越程点"},
                 {false, kSegEndOverRun, 0, "正越程 -> 11"},
                 {true, kSegEndOverRun, 0, "11"},
                 {false, 11, 0, "11 -> 10"},
                 {true, 11, 0, "10"}};
    for (const auto& c : cases)
        EXPECT_EQ(SegmentText(c.arrived, c.segment, c.direction, 11, text), QString::fromUtf8(c.expected));
}

// The value of 0x2200 decides which pair of registers gives the resolution and the position.
// Reading the wrong pair would spoil the scale as well as the position shown, so both are checked.
TEST_F(PrecisionMeasureTest, OpeningReadsTheScaleAndTheLead)
{
    MotionEnv env = Env();
    env.accessCode = "9052";
    struct Case
    {
        UINT source;
        UINT resolutionReg, positionReg;
    } cases[] = {{0, 0x0105, 0x0924}, {1, 0x2203, 0x2212}};
    for (const auto& c : cases) {
        link.Set(0x2200, c.source);
        // The resolution differs between the cases (10000 and 10001), so a value left from the
        // first one cannot pass for the second.
        link.Set32(c.resolutionReg, 10000 + c.source);
        link.Set(0x1A51, 500);
        link.ClearLog();
        M page(MeasureAxis::BallScrew, env);
        page.OnInitDialog(settings);
        // The access code goes out as a number and before any other write.
        EXPECT_EQ(link.Log().front(), (Write{0x0500, 9052}));
        EXPECT_DOUBLE_EQ(page.m_dResolution, 10000 + c.source);
        EXPECT_EQ(page.m_nPosReg, c.positionReg);
        EXPECT_DOUBLE_EQ(page.m_dLead, 5.0);
        // 3000 r/min × 5 mm / 60 = 250 mm/s.
        EXPECT_EQ(page.m_strSpeedRange, "[1, 250]");
        // The upper end is the longest ramp that escapes the clamp at 5000 ms per 1000 r/min: 5000
        // × 240 / 1000 = 1200 ms.
        EXPECT_EQ(page.m_strAccRange, "[0, 1200]"); // 20 mm/s at 5 mm: 240 r/min
        EXPECT_EQ(page.m_homingModes.size(), 38);
        // The selection is an index into the mode list and not the drive's mode number, so it has
        // to be looked up.
        EXPECT_EQ(page.m_homingModes[page.m_nHomingSel], 35);
        EXPECT_FALSE(page.IsCtrlEnabled(M::IDC_RUN));
        EXPECT_FALSE(page.IsCtrlEnabled(M::IDC_JOG_FWD));
        EXPECT_TRUE(page.IsCtrlShown(M::IDC_RUN));
        EXPECT_FALSE(page.IsCtrlShown(M::IDC_NEXT));
        // The worker must be asleep before the clock moves; an advance made earlier could pass
        // before its sleep begins, and the read would not be due.
        ASSERT_TRUE(clock.WaitIdle(1));
        clock.Advance(500); // the status worker reads the position register of the source
        ASSERT_TRUE(clock.WaitIdle(1));
        EXPECT_EQ(link.ReadAddresses().back(), c.positionReg);
    }
    // no code configured: nothing goes to 0x0500
    link.ClearLog();
    // This environment carries no code. The page is a temporary and is destroyed at the end of the
    // statement.
    Open();
    EXPECT_EQ(link.Count(0x0500, 9052), 0);
}

TEST_F(PrecisionMeasureTest, EnableWritesTheModeAndTheWorkerKeepsItFresh)
{
    auto page = Open();
    // The register is 16 bits wide, so mode -2 goes out as 65536 - 2 = 0xFFFE in the list below.
    page->m_nHomingSel = page->m_homingModes.indexOf(-2);
    link.ClearLog();
    ASSERT_TRUE(page->Enable());
    EXPECT_TRUE(Prompts().empty());
    // status, mode and run worker asleep: the mode worker's first word is out
    ASSERT_TRUE(clock.WaitIdle(3));
    // The order is the contract: the motion profile, the homing mode, the jog words and the rest
    // of the set-up come before 0x3008 switches the servo on, and the 10 at the end is the mode
    // worker's. The ramp is 200 × 1000 / 120 = 1666.
    EXPECT_EQ(WritesFrom(0), (std::vector<Write>{{0x3009, 120},
                                                 {0x301E, 120},
                                                 {0x301F, 1666},
                                                 {0x132D, 0xFFFE},
                                                 {0x300B, 0},
                                                 {0x300C, 0},
                                                 {0x301D, 1},
                                                 {0x3001, 1},
                                                 {0x3000, 60},
                                                 {0x300D, 0},
                                                 {0x3016, 0},
                                                 {0x3008, 1},
                                                 {0x3000, 10}}));
    EXPECT_TRUE(page->IsCtrlEnabled(M::IDC_HOMING));
    // The lead and the homing set-up are locked while the servo is on, since the values already
    // written were worked out from them.
    EXPECT_FALSE(page->IsCtrlEnabled(M::IDC_LEAD));
    EXPECT_FALSE(page->IsCtrlEnabled(M::IDC_HOMING_SETUP));
    // then one mode word 10 in every 50 ms
    const int first = link.Count(0x3000, 10);
    for (int cycle = 1; cycle <= 10; ++cycle) {
        Run(50, 3);
        // An exact count catches a doubled word as well as a missed one.
        EXPECT_EQ(link.Count(0x3000, 10), first + cycle);
    }
    page->Disable();
    // The last three writes of the log. The 40 has to be the final one: a late word from the mode
    // worker would overwrite it.
    const auto tail = WritesFrom(link.Log().size() - 3);
    EXPECT_EQ(tail, (std::vector<Write>{{0x301D, 1}, {0x3008, 0}, {0x3000, 40}}));
    EXPECT_TRUE(page->IsCtrlEnabled(M::IDC_LEAD));
    EXPECT_FALSE(page->IsCtrlEnabled(M::IDC_HOMING));
}

// The refusals stop at different depths: a wrong lead after the profile, a missing scale before
// any write, and a failed register in the middle of the servo-on sequence.
TEST_F(PrecisionMeasureTest, EnableRefusals)
{
    // the drive holds another lead than the page: the profile goes out, nothing of the servo-on
    link.Set(0x1A51, 1000);
    auto page = Open();
    // The page now says 5 mm while the drive holds 10.00 mm.
    page->m_dLead = 5.0;
    link.ClearLog();
    EXPECT_FALSE(page->Enable());
    EXPECT_EQ(Prompts(),
              std::vector<QString>{QString::fromUtf8(
                  "电机旋转一圈负载移动距离与伺服当前值不同，\n请点击“写入”按钮将设定值下载至伺服。")});
    // The profile is worked out from the page's lead: 20 × 60 / 5 = 240 r/min and 200 × 1000 / 240
    // = 833.
    EXPECT_EQ(WritesFrom(0), (std::vector<Write>{{0x3009, 240}, {0x301E, 240}, {0x301F, 833}}));
    // 1.15 mm written as 115 matches it
    link.Set(0x1A51, 115);
    // 1.15 × 100 is 114.999… in a double, so a comparison that cut the product to a whole number
    // would get 114 and refuse a matching lead.
    page->m_dLead = 1.15;
    ClearPrompts();
    link.ClearLog();
    page->m_plan.speed = 2;
    ASSERT_TRUE(page->Enable());
    EXPECT_TRUE(Prompts().empty());
    EXPECT_EQ(link.Count(0x3008, 1), 1);
    page->Disable();

    // a drive that reports a resolution of 0
    link.Set32(0x0105, 0);
    // The resolution is read when a page opens, so the changed register needs a new page.
    auto zero = Open();
    ClearPrompts();
    link.ClearLog();
    EXPECT_FALSE(zero->Enable());
    EXPECT_EQ(Prompts(), std::vector<QString>{LoadResString(6277)});
    EXPECT_TRUE(link.Log().empty());
    link.Set32(0x0105, 131072);

    // a failed servo-on write names the link; a homing mode outside the list is left alone
    link.Set(0x132D, 77);
    auto other = Open();
    // Mode 77 has no place in the list, which leaves nothing selected; the homing mode must then
    // not be written at all.
    EXPECT_EQ(other->m_nHomingSel, -1);
    // 0x3001 comes before 0x3008 in the servo-on order, so the failure must keep the servo from
    // being switched on.
    link.FailWrite(0x3001);
    ClearPrompts();
    link.ClearLog();
    EXPECT_FALSE(other->Enable());
    EXPECT_EQ(Prompts(), std::vector<QString>{LoadResString(6277)});
    EXPECT_EQ(link.Count(0x3008, 1), 0);
    EXPECT_EQ(link.Count(0x132D, 77), 0);
    for (const auto& w : link.Log())
        EXPECT_NE(w.first, 0x132Du);
}

TEST_F(PrecisionMeasureTest, HomingThroughTheModeWorker)
{
    auto page = Open();
    ASSERT_TRUE(page->Enable());
    ASSERT_TRUE(clock.WaitIdle(3));
    // The button leaves the drive's words to the mode worker, so they appear as the clock
    // advances.
    page->OnHomingButton();
    EXPECT_EQ(page->m_nHomingText, 38503u);
    EXPECT_FALSE(page->IsCtrlEnabled(M::IDC_JOG_FWD));
    link.ClearLog();
    Run(150, 3); // state 3 at 50 ms: 10, 20 ms, the start, 70; state 4 at 120 ms: 0x302D reads 0, 70
    auto writes = WritesFrom(0);
    // Writes to other registers are dropped; the order of the mode words around the start word is
    // what matters here.
    writes.erase(std::remove_if(writes.begin(), writes.end(),
                                [](const Write& w) { return w.first != 0x3000 && w.first != 0x302E; }),
                 writes.end());
    EXPECT_EQ(writes, (std::vector<Write>{{0x3000, 10}, {0x302E, 1}, {0x3000, 70}, {0x3000, 70}}));
    EXPECT_EQ(page->ModeState(), M::kModeHoming);

    // the drive reports a failure: the result, then word 10 again
    link.Set(0x302D, 2);
    // One cycle of 50 ms is enough for the worker to read the result register.
    Run(50, 3);
    // The prompt and the buttons change when the message is dispatched. The returned index keeps
    // this result from being handled again by the next Dispatch.
    size_t seen = Dispatch(*page);
    EXPECT_EQ(Prompts(), std::vector<QString>{LoadResString(38511)});
    EXPECT_EQ(link.Log().back(), (Write{0x302E, 0}));
    EXPECT_EQ(page->m_nHomingText, 38502u);
    EXPECT_TRUE(page->IsCtrlEnabled(M::IDC_JOG_FWD));
    // A failed homing gives the jogs back but keeps the run closed, since the run needs a finished
    // homing.
    EXPECT_FALSE(page->IsCtrlEnabled(M::IDC_RUN));
    const int tens = link.Count(0x3000, 10);
    Run(50, 3);
    EXPECT_EQ(link.Count(0x3000, 10), tens + 1);

    // again, and the drive finishes: result 0, 10, then 60 from now on
    link.Set(0x302D, 0);
    // 0x302D was put back to 0 first; a 2 left over from the failure would end the new homing as
    // failed at its next check.
    page->OnHomingButton();
    Run(100, 3);
    link.Set(0x302D, 1);
    Run(50, 3); // 4 -> 6
    EXPECT_EQ(page->ModeState(), M::kModeHomed);
    link.ClearLog();
    Run(100, 3); // 6: the result, 10, 20 ms, 60
    EXPECT_EQ(page->ModeState(), M::kModeMoving);
    ClearPrompts();
    Dispatch(*page, seen);
    EXPECT_EQ(Prompts(), std::vector<QString>{LoadResString(38510)});
    EXPECT_TRUE(page->IsCtrlEnabled(M::IDC_RUN));
    EXPECT_FALSE(page->IsCtrlEnabled(M::IDC_NEXT));
    writes = WritesFrom(0);
    writes.erase(
        std::remove_if(writes.begin(), writes.end(), [](const Write& w) { return w.first != 0x3000; }),
        writes.end());
    // The mode goes from 70 through 10 to 60 and not straight there, and 0x302E is cleared by the
    // end.
    EXPECT_EQ(writes, (std::vector<Write>{{0x3000, 10}, {0x3000, 60}}));
    EXPECT_EQ(link.Log().back(), (Write{0x302E, 0}));
    // manual operation opens the steps instead of the run
    page->OnOperation(true);
    EXPECT_FALSE(page->IsCtrlEnabled(M::IDC_RUN));
    EXPECT_TRUE(page->IsCtrlEnabled(M::IDC_NEXT));
    EXPECT_TRUE(page->IsCtrlEnabled(M::IDC_BACK));
    EXPECT_TRUE(page->IsCtrlShown(M::IDC_NEXT));
    EXPECT_FALSE(page->IsCtrlShown(M::IDC_RUN));
    page->Disable();
}

TEST_F(PrecisionMeasureTest, JogsAndTheirRelease)
{
    auto page = Open();
    ASSERT_TRUE(page->Enable());
    ASSERT_TRUE(clock.WaitIdle(3));
    link.ClearLog();
    // 0x0201 and 0x0202 are the Windows messages for the left button going down and up: a jog
    // lasts as long as the button is held.
    page->OnJogCommand(M::IDC_JOG_REV, 0x0201);
    // A press writes the profile again, so a changed speed counts at once. The other direction's
    // word is cleared before the reverse word 2 goes out.
    EXPECT_EQ(WritesFrom(0),
              (std::vector<Write>{
                  {0x3009, 120}, {0x301E, 120}, {0x301F, 1666}, {0x300C, 0}, {0x301D, 0}, {0x300B, 2}}));
    EXPECT_EQ(page->ModeState(), M::kModeMoving);
    page->OnJogCommand(M::IDC_JOG_REV, 0x0202);
    EXPECT_EQ(link.Log().back(), (Write{0x300B, 0}));
    link.ClearLog();
    page->OnJogCommand(M::IDC_JOG_FWD, 0x0201);
    // The first three writes are the profile, the same as above.
    EXPECT_EQ(WritesFrom(3), (std::vector<Write>{{0x301D, 0}, {0x300B, 1}, {0x300C, 0}}));
    // a refused press still stops on release
    page->m_plan.speed = 1000;
    link.ClearLog();
    page->OnJogCommand(M::IDC_JOG_FWD, 0x0201);
    EXPECT_TRUE(link.Log().empty());
    page->OnJogCommand(M::IDC_JOG_FWD, 0x0202);
    EXPECT_EQ(link.Log(), (std::vector<Write>{{0x300B, 0}}));
    page->Disable();
}

// The handlers are called directly, without the homing that enables their buttons, so the refusals
// come from the handlers themselves.
TEST_F(PrecisionMeasureTest, ManualStepsRefusedAtTheEnds)
{
    auto page = Open();
    ASSERT_TRUE(page->Enable());
    ASSERT_TRUE(clock.WaitIdle(3));
    page->OnOperation(true);
    link.ClearLog();
    page->OnPrevious();
    // With a single point the first is also the last, so a step forward is refused too.
    page->m_plan.count = 1;
    page->OnNext();
    EXPECT_EQ(Prompts(), (std::vector<QString>{LoadResString(38507), LoadResString(38508)}));
    EXPECT_TRUE(link.Log().empty());
    // A refused step must leave no command behind for the run worker to pick up.
    EXPECT_EQ(page->RunCommand(), kCmdNone);
    page->m_plan.count = 11;
    page->OnNext();
    EXPECT_EQ(page->RunCommand(), kCmdNext);
    EXPECT_EQ(link.Log().front(), (Write{0x3018, 0}));
    page->Disable();
}

// The run worker is held waiting for arrival when the servo is switched off. It has to find the
// command gone and leave its wait without reporting a finished step.
TEST_F(PrecisionMeasureTest, DisableDuringARunClearsTheCommandFirst)
{
    auto page = Open();
    ASSERT_TRUE(page->Enable());
    ASSERT_TRUE(clock.WaitIdle(3));
    page->OnRunButton();
    EXPECT_EQ(page->RunCommand(), kCmdLoop);
    EXPECT_EQ(page->m_nRunText, 38505u);
    EXPECT_FALSE(page->IsCtrlEnabled(M::IDC_START));
    EXPECT_FALSE(page->IsCtrlEnabled(M::IDC_AUTO));
    // the run worker takes the command and waits for the drive (0x3041 stays 0)
    Run(100, 3);
    // The message comes from the run worker's thread, so the test waits for it before dispatching.
    ASSERT_TRUE(posts.WaitFor(WM_PM_SEGMENT_START));
    Dispatch(*page);
    EXPECT_EQ(page->m_strPoint, LoadResString(38525));
    link.ClearLog();
    page->Disable();
    EXPECT_EQ(page->RunCommand(), kCmdNone);
    // Nothing but the servo-off words: the interrupted run may not start another move.
    EXPECT_EQ(link.Log(), (std::vector<Write>{{0x301D, 1}, {0x3008, 0}, {0x3000, 40}}));
    EXPECT_EQ(page->m_strPoint, "--");
    EXPECT_FALSE(page->m_bRunning);
    EXPECT_TRUE(page->IsCtrlEnabled(M::IDC_START));
    EXPECT_TRUE(page->IsCtrlEnabled(M::IDC_AUTO));
    for (const auto& p : posts.All())
        EXPECT_NE(p.first, WM_PM_STEP_DONE);
}

// The mode worker notices the alarm, ends and posts a message; the page switches the servo off
// when that message is handled. Prompts and writes are therefore counted from Dispatch on.
TEST_F(PrecisionMeasureTest, AlarmsEndTheServoMode)
{
    struct Case
    {
        const char* name;
        // Run once the servo is on, so the change meets a running worker instead of blocking
        // Enable.
        std::function<void()> strike;
        UINT text;
        bool silent;
    } cases[] = {{"fault", [this] { link.Set(0x2028, 0x3000); }, 6283, false},
                 {"emergency stop", [this] { link.Set(0x2002, 1); }, 32788, false},
                 // the drive falls silent and the program's status poll drops the link flag
                 {"silent drive",
                  [this] {
                      link.SetDead(true);
                      connected = false;
                  },
                  6277, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto page = Open();
        ASSERT_TRUE(page->Enable());
        ASSERT_TRUE(clock.WaitIdle(3));
        posts.Clear();
        c.strike();
        // One cycle of the mode worker. Two sleepers remain, the status and the run worker.
        Run(50, 2); // the mode worker ends
        ASSERT_TRUE(posts.WaitFor(WM_PM_WORKER_STOPPED));
        ClearPrompts();
        link.ClearLog();
        Dispatch(*page);
        EXPECT_FALSE(page->m_bEnabled);
        EXPECT_EQ(Prompts(),
                  std::vector<QString>{LoadResString(c.text)}); // said once, also when nothing lands
        if (c.silent)
            EXPECT_TRUE(link.Log().empty());
        else
            EXPECT_EQ(link.Log(), (std::vector<Write>{{0x301D, 1}, {0x3008, 0}, {0x3000, 40}}));
        EXPECT_FALSE(page->IsCtrlEnabled(M::IDC_HOMING));
        // The drive is healthy again before this page is destroyed and before the next case opens
        // its own.
        link.SetDead(false);
        link.Set(0x2028, 0x1000);
        link.Set(0x2002, 0);
        connected = true;
    }
    // the servo-off write fails too: that is said as well
    auto page = Open();
    ASSERT_TRUE(page->Enable());
    ASSERT_TRUE(clock.WaitIdle(3));
    posts.Clear();
    link.Set(0x2028, 0x3000);
    // Set after Enable, which writes the same register to switch the servo on.
    link.FailWrite(0x3008);
    Run(50, 2);
    ASSERT_TRUE(posts.WaitFor(WM_PM_WORKER_STOPPED));
    ClearPrompts();
    Dispatch(*page);
    // The cause comes first, then the lost link that kept the servo-off from landing.
    EXPECT_EQ(Prompts(), (std::vector<QString>{LoadResString(6283), LoadResString(6277)}));
    link.FailWrite(FakeLink::kNoRegister);
}

TEST_F(PrecisionMeasureTest, ClosingStopsTheWorkersSavesAndReleases)
{
    auto page = Open();
    ASSERT_TRUE(page->Enable());
    ASSERT_TRUE(clock.WaitIdle(3));
    page->m_plan.start = 0.1;
    page->m_plan.speed = 30;
    link.ClearLog();
    page->OnDestroy();
    // Closing has its own order, unlike Disable: 0x3000 is zeroed first and 0x301D gets 0 instead
    // of 1. The exact list also shows that no worker writes in between.
    EXPECT_EQ(link.Log(), (std::vector<Write>{{0x3000, 0}, {0x3008, 0}, {0x301D, 0}, {0x3000, 40}}));
    MeasurePlan read;
    LoadMeasureSettings(read, MeasureAxis::BallScrew, settings);
    // The start passes through single precision on its way to the settings file, so it comes back
    // as 0.1f and not as 0.1.
    EXPECT_DOUBLE_EQ(read.start, static_cast<double>(0.1f));
    EXPECT_EQ(read.speed, 30);
    // a failed release is said
    auto again = Open();
    link.FailWrite(0x3008);
    ClearPrompts();
    // This page was not enabled, yet closing it still writes 0x3008, and the failure is reported.
    again->OnDestroy();
    EXPECT_EQ(Prompts(), std::vector<QString>{LoadResString(6277)});
    link.FailWrite(FakeLink::kNoRegister);
}
