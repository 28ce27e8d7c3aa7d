// The rotary and linear measurement pages without their windows on the drive-link fake: the rotary
// carry of fractional point steps, the linear scale, profile, "Ladder" and its settle time, the
// rotary lead, both acceleration rules, the readiness check and the fixed texts.
#include "gantry/kovalin/PrecisionMeasure.h"
#include "motion/MotionFake.h"

#include "params/kovalin/SysParam.h"
#include "platform/UserPrompt.h"
#include "platform/kovalin/LangText.h"
#include "sim/drive/RequestLog.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <numeric>
#include <thread>

using namespace kovalin;
using namespace motiontest;
using M = CPrecisionMeasure;

namespace {

CDBPARAMETER Record(const char* code, int address)
{
    CDBPARAMETER r;
    r.m_strCode = code;
    r.m_nAddress = address;
    r.m_nWidth = 16;
    r.m_nMax = 65535;
    return r;
}

class MeasurePagesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetUILanguage(LANG_CHINESE_SIMPLIFIED);
        platform::SetPromptHandler([this](const platform::PromptRequest& r) {
            std::lock_guard g(m);
            prompts.push_back(r.text);
            return platform::DefaultAnswer(r);
        });
        GetSysParam().m_ParamMap.SetAt("P0030", Record("P0030", 0x001E));
        link.Set(0x2200, 0);
        link.Set32(0x0105, 1048576);
        link.Set32(0x0924, 0);
        link.Set(0x1A51, 1000);
        link.Set(0x0031, 1000); // 1 um per pulse
        link.Set(0x132D, 35);
        link.Set(0x3041, 1); // every move is done at once
        settings = testenv::ScratchDir("measure-pages") + "/Correct.ini";
    }
    void TearDown() override
    {
        platform::SetPromptHandler({});
        GetSysParam().m_ParamMap.RemoveAll();
    }
    // A quick sleeper that keeps what was asked for.
    MotionEnv QuickEnv()
    {
        MotionEnv env = MakeEnv(link, clock, posts, connected);
        env.sleep = [this](int ms, const std::atomic<bool>& quit) {
            {
                std::lock_guard g(m);
                sleeps.emplace_back(ms, link.Requests().size());
            }
            MotionEnv::RealSleep(std::min(ms, 1), quit);
        };
        return env;
    }
    std::vector<QString> Prompts()
    {
        std::lock_guard g(m);
        return prompts;
    }
    // Runs `command` on a sequencer to its report.
    int Run(int command, const MeasurePlan& plan, const MeasureScale& scale)
    {
        CMeasureSequencer seq(QuickEnv());
        seq.Start();
        link.ClearRequests();
        seq.SetCommand(command, plan, scale);
        if (!posts.WaitFor(WM_PM_STEP_DONE, 10000))
            return -1;
        seq.Stop();
        for (const auto& p : posts.All())
            if (p.first == WM_PM_STEP_DONE)
                return static_cast<int>(p.second);
        return -1;
    }
    // The moves of the request log, as signed pulses.
    std::vector<std::int64_t> Moves()
    {
        std::vector<std::int64_t> moves;
        std::int64_t distance = 0;
        for (const auto& r : link.Requests()) {
            if (r.function == 0x10 && r.address == 0x3014 && r.values.size() == 2)
                distance = std::int64_t(r.values[1]) << 16 | r.values[0];
            if (r.IsWrite() && r.address == 0x3017 && (r.Value() == 1 || r.Value() == 2))
                moves.push_back(r.Value() == 1 ? distance : -distance);
        }
        return moves;
    }
    static MeasurePlan Plan(double start, double end, double interval, double overRun = 5)
    {
        MeasurePlan p;
        p.start = start;
        p.end = end;
        p.interval = interval;
        p.overRun = overRun;
        p.speed = 30;
        p.accTime = 100;
        p.dwell = 100;
        p.loops = 1;
        RecalcPointCount(p, false);
        return p;
    }

    FakeLink link;
    StepClock clock;
    Posts posts;
    std::atomic<bool> connected{true};
    std::mutex m;
    std::vector<QString> prompts;
    std::vector<std::pair<int, size_t>> sleeps; // ms asked, requests made before
    QString settings;
};

} // namespace

TEST_F(MeasurePagesTest, RotaryBackAndForthCarriesTheFraction)
{
    const MeasurePlan plan = Plan(0, 360, 36);
    ASSERT_EQ(plan.count, 11);
    const MeasureScale scale = MeasureScale::Rotary(1048576); // 104857.6 pulses a step
    ASSERT_EQ(Run(kCmdLoop, plan, scale), 1);
    const auto moves = Moves();
    ASSERT_EQ(moves.size(), 1u + 2 + 10 + 2 + 10);
    const std::vector<std::int64_t> forward(moves.begin() + 3, moves.begin() + 13);
    const std::vector<std::int64_t> reverse(moves.begin() + 15, moves.end());
    for (std::int64_t n : forward)
        EXPECT_TRUE(n == 104857 || n == 104858) << n;
    for (std::int64_t n : reverse)
        EXPECT_TRUE(n == -104857 || n == -104858) << n;
    EXPECT_EQ(std::accumulate(forward.begin(), forward.end(), std::int64_t{0}), 1048576);
    EXPECT_EQ(std::accumulate(reverse.begin(), reverse.end(), std::int64_t{0}), -1048576);
    EXPECT_EQ(moves[1], -14563); // the over-run: trunc(5 × 1048576 / 360)
    // one way: every step the same whole number
    posts.Clear();
    ASSERT_EQ(Run(kCmdSingle, plan, scale), 1);
    const auto one = Moves();
    ASSERT_EQ(one.size(), 15u);
    for (size_t i = 3; i < 13; ++i)
        EXPECT_EQ(one[i], 104857);
}

TEST_F(MeasurePagesTest, RotaryCarryDownwardsEndsEachPassWithinAPulse)
{
    const MeasurePlan plan = Plan(350, 10, 34); // 11 points down: -34 degrees a step
    ASSERT_EQ(plan.count, 11);
    const MeasureScale scale = MeasureScale::Rotary(1048576);
    MeasurePlan twice = plan;
    twice.loops = 2;
    ASSERT_EQ(Run(kCmdLoop, twice, scale), 1);
    const auto moves = Moves();
    ASSERT_EQ(moves.size(), 1u + 2 * 24);
    const double exact = -34.0 * 1048576 / 360 * 10; // a pass
    std::int64_t travelled = 0;
    for (int pass = 0; pass < 4; ++pass) {
        const size_t first = 1 + (pass / 2) * 24 + (pass % 2 ? 14 : 2);
        const std::int64_t sum =
            std::accumulate(moves.begin() + static_cast<std::ptrdiff_t>(first),
                            moves.begin() + static_cast<std::ptrdiff_t>(first + 10), std::int64_t{0});
        travelled += sum;
        EXPECT_LE(std::abs(static_cast<double>(sum) - (pass % 2 ? -exact : exact)), 1.0) << pass;
        // after every pass the axis stands within a pulse of its point
        EXPECT_LE(std::abs(static_cast<double>(travelled) - (pass % 2 ? 0.0 : exact)), 1.0) << pass;
    }
}

TEST_F(MeasurePagesTest, LinearLadderStepsOnBackAndOn)
{
    MeasurePlan plan = Plan(0, 2, 1, 0.5); // 3 points
    ASSERT_EQ(plan.count, 3);
    ASSERT_EQ(Run(kCmdLadder, plan, MeasureScale::Linear(0.001)), 1);
    EXPECT_EQ(Moves(),
              (std::vector<std::int64_t>{0, -500, 500, 1000, -1000, 1000, 1000, -1000, 1000, 500, -500}));
    // the texts: every move of a ladder step leaves point k forward
    std::vector<int> segments;
    for (const auto& p : posts.Messages())
        if (p.msg == WM_PM_SEGMENT_START)
            segments.push_back(static_cast<int>(static_cast<LPARAM>(p.w)));
    EXPECT_EQ(segments, (std::vector<int>{kSegToStart, kSegStartOverRun, kSegStartOverRun, 1, 1, 1, 2, 2, 2,
                                          kSegEndOverRun, kSegEndOverRun}));
    // the first in-position poll comes 20 ms after the planned wait
    const auto log = link.Requests();
    bool found = false;
    for (const auto& [ms, before] : sleeps) {
        if (before == 0 || before > log.size())
            continue;
        const auto& last = log[before - 1];
        if (last.address == 0x3017 && last.Value() != 0) {
            EXPECT_EQ(ms, plan.dwell + EstimateMoveTime(0, plan.speed, plan.accTime) + 20); // to the start
            EXPECT_EQ(log[before].address, 0x3041u);
            found = true;
            break;
        }
    }
    EXPECT_TRUE(found);
}

TEST_F(MeasurePagesTest, LinearScaleProfileAndRefusals)
{
    M page(MeasureAxis::Linear, MakeEnv(link, clock, posts, connected));
    page.OnInitDialog(settings);
    EXPECT_DOUBLE_EQ(page.m_dMmPerPulse, 0.001);
    EXPECT_EQ(page.m_nPosReg, 0x0924u);
    EXPECT_EQ(page.m_plan.overRun, 5); // the file's default; the page starts with 20
    EXPECT_TRUE(page.m_strSpeedRange.isEmpty());
    EXPECT_EQ(page.m_strAccRange, "[0, 2000]"); // five times the speed
    for (UINT reg : link.ReadAddresses())
        EXPECT_TRUE(reg != 0x2200 && reg != 0x0105 && reg != 0x2203 && reg != 0x1A51) << std::hex << reg;
    EXPECT_FALSE(page.IsCtrlEnabled(M::IDC_RUN_MODE)); // only for a single direction
    page.OnDirection(true);
    EXPECT_TRUE(page.IsCtrlEnabled(M::IDC_RUN_MODE));
    EXPECT_FALSE(page.IsCtrlEnabled(M::IDC_LOOPS));
    // 400 mm/s, 100 ms
    link.ClearLog();
    EXPECT_TRUE(WriteMotionProfile(MakeEnv(link, clock, posts, connected), page.m_plan, page.Scale(),
                                   page.Text(38506)));
    EXPECT_EQ(link.Log(), (std::vector<Write>{{0x3009, 400}, {0x301E, 400}, {0x301F, 250}}));
    page.m_plan.speed = 0;
    link.ClearLog();
    EXPECT_FALSE(page.Enable());
    EXPECT_EQ(Prompts(), std::vector<QString>{QString::fromUtf8("曲线速度超出范围[1, 32767]")});
    EXPECT_TRUE(link.Log().empty());
    page.m_plan.speed = 400;
    ASSERT_TRUE(page.Enable());
    EXPECT_EQ(link.Count(0x1A51, 36000), 0);
    page.Disable();

    // 0x0031 reads 0: P0030 / 1000
    link.Set(0x0031, 0);
    link.Set(0x001E, 5);
    M p0030(MeasureAxis::Linear, MakeEnv(link, clock, posts, connected));
    p0030.OnInitDialog(settings);
    EXPECT_DOUBLE_EQ(p0030.m_dMmPerPulse, 0.005);
    // neither: enabling is refused before anything is written
    link.Unmap(0x001E);
    M none(MeasureAxis::Linear, MakeEnv(link, clock, posts, connected));
    none.OnInitDialog(settings);
    link.ClearLog();
    prompts.clear();
    EXPECT_FALSE(none.Enable());
    EXPECT_EQ(Prompts().size(), 1u);
    EXPECT_TRUE(link.Log().empty());
}

TEST_F(MeasurePagesTest, RotaryLeadRangesReadinessAndTexts)
{
    M page(MeasureAxis::Rotary, MakeEnv(link, clock, posts, connected));
    page.OnInitDialog(settings);
    EXPECT_EQ(page.m_plan.end, 360);
    EXPECT_EQ(page.m_strSpeedRange, "[6, 18000]");
    EXPECT_EQ(page.m_strAccRange, "[0, 25]"); // trunc(30 × 300000 / 360 / 1000)
    for (UINT reg : link.ReadAddresses())
        EXPECT_NE(reg, 0x1A51u);
    // readiness with the fixed texts
    link.Set(0x2028, 0x2000);
    EXPECT_FALSE(page.Enable());
    EXPECT_EQ(Prompts(), std::vector<QString>{QString::fromUtf8("设备使能冲突！")});
    link.Set(0x2028, 0x1000);
    link.ClearLog();
    ASSERT_TRUE(page.Enable());
    // the profile in r/min of 360 degrees, then 360.00 as the load travel
    EXPECT_EQ(link.Log()[0], (Write{0x3009, 5}));
    EXPECT_EQ(link.Log()[3], (Write{0x1A51, 36000}));
    EXPECT_EQ(page.Text(38510), QString::fromUtf8("回零完成"));
    EXPECT_EQ(page.Text(38509), QString::fromUtf8("测量完成！"));
    EXPECT_EQ(page.Text(38503), QString::fromUtf8("停止回零"));
    EXPECT_EQ(page.Text(6278), QString::fromUtf8("使能OFF"));
    SetUILanguage(LANG_ENGLISH_US);
    EXPECT_EQ(page.Text(38505), QString::fromUtf8("停止")); // Chinese whatever the language
    SetUILanguage(LANG_CHINESE_SIMPLIFIED);
    // a failed run and a failed step write have their own texts
    prompts.clear();
    page.OnStepDone(0);
    page.OnOperation(true);
    link.FailWrite(0x3018);
    page.OnNext();
    EXPECT_EQ(Prompts(), (std::vector<QString>{QString::fromUtf8("通信失败，请检查设备连接！"),
                                               QString::fromUtf8("设备离线")}));
    link.FailWrite(FakeLink::kNoRegister);
    page.Disable();
}
