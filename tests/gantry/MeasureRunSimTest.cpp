// The run sequencer against the simulated drive on a pty, through the program's drive link: the
// moves of every command as the drive received them, in order, the reports the page gets, and
// where the axis ends up.
#include "gantry/kovalin/MeasureRun.h"
#include "motion/MotionFake.h"

#include "link/kovalin/ModbusRTU2.h"
#include "params/kovalin/SysParam.h"
#include "platform/UserPrompt.h"
#include "platform/kovalin/LangText.h"
#include "sim/drive/RequestLog.h"

#include <gtest/gtest.h>

#include <functional>
#include <thread>

using namespace kovalin;

namespace {

constexpr double kLead = 10.0;
constexpr std::int64_t kRev = sim::MotionModel::kCountsPerRev; // pulses per revolution

std::int64_t P(double mm)
{
    return static_cast<std::int64_t>(std::trunc(mm * kRev / kLead));
}

// Polls `done` until it holds, at most 10 s.
bool WaitUntil(const std::function<bool()>& done)
{
    for (int i = 0; i < 1000; ++i) {
        if (done())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return done();
}

struct Move
{
    std::int64_t pulses;
    bool operator==(const Move&) const = default;
};

class MeasureRunSimTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetUILanguage(LANG_CHINESE_SIMPLIFIED);
        platform::SetPromptHandler(
            [](const platform::PromptRequest& r) { return platform::DefaultAnswer(r); });
        sim.SetLowWordFirst(true);
        sim.SeedStatusRegisters();
        sim.EnableMotion();
        ASSERT_TRUE(sim.Start());
        CSysParam& sys = GetSysParam();
        sys.m_bLowWordFirst = TRUE;
        ASSERT_TRUE(
            sys.m_pModbus->OpenPort(QString::fromStdString(sim.SlavePath()), 115200, NOPARITY, TWOSTOPBITS));
        sys.m_bConnected = TRUE;
        // the page has switched the servo on
        ASSERT_TRUE(GetSysParam().m_ModbusOper.WriteReg16(0x3008, 1, 3));
        plan.start = -100;
        plan.end = 100;
        plan.interval = 20;
        plan.overRun = 5;
        plan.speed = 500; // 3000 r/min at 10 mm
        plan.accTime = 10;
        plan.dwell = 100;
        plan.loops = 1;
        RecalcPointCount(plan, false);
    }
    void TearDown() override
    {
        seq.reset();
        GetSysParam().m_bConnected = FALSE;
        CloseLink(&GetSysParam().m_ModbusOper);
        sim.Stop();
        platform::SetPromptHandler({});
    }
    CMeasureSequencer& Seq()
    {
        if (!seq) {
            MotionEnv env;
            env.link = &GetSysParam().m_ModbusOper;
            env.lowWordFirst = TRUE;
            // dwell and planned move times pass twenty times faster; the drive moves in real time
            env.sleep = [](int ms, const std::atomic<bool>& quit) { MotionEnv::RealSleep(ms / 20, quit); };
            env.post = [this](UINT msg, WPARAM w, LPARAM l) { posts.Post(msg, w, l); };
            seq = std::make_unique<CMeasureSequencer>(env);
            seq->Start();
        }
        return *seq;
    }
    // Runs `command` to its report; its result.
    int Run(int command, int timeoutMs = 20000)
    {
        const size_t before = Done();
        // as the page does before every command
        MotionEnv env;
        env.link = &GetSysParam().m_ModbusOper;
        if (!WriteMotionProfile(env, plan, MeasureScale::Revolution(kRev, kLead), LoadResString(38506)))
            return -2;
        sim.ClearRequests();
        Seq().SetCommand(command, plan, MeasureScale::Revolution(kRev, kLead));
        if (!posts.WaitForCount(WM_PM_STEP_DONE, before + 1, timeoutMs)) {
            for (const auto& r : sim::DecodeRequests(sim))
                ADD_FAILURE() << r.Text();
            return -1;
        }
        Seq().ClearCommand();
        seq->SetPosition(sim.Position());
        return static_cast<int>(LastDone());
    }
    size_t Done()
    {
        size_t n = 0;
        for (const auto& p : posts.All())
            n += p.first == WM_PM_STEP_DONE;
        return n;
    }
    WPARAM LastDone()
    {
        WPARAM w = 0;
        for (const auto& p : posts.All())
            if (p.first == WM_PM_STEP_DONE)
                w = p.second;
        return w;
    }
    // The moves the drive was told to make, from its request log: every start (0x3017 = 1 or 2)
    // must come after 0x301D = 0, 0x3017 = 0, 0x300C = 1 and the distance.
    std::vector<Move> Moves()
    {
        std::vector<Move> moves;
        const auto log = sim::DecodeRequests(sim);
        std::vector<sim::DecodedRequest> writes;
        for (const auto& r : log)
            if (r.IsWrite())
                writes.push_back(r);
        for (size_t i = 0; i < writes.size(); ++i) {
            const auto& w = writes[i];
            if (w.address != 0x3017 || (w.Value() != 1 && w.Value() != 2))
                continue;
            EXPECT_GE(i, 4u);
            if (i < 4)
                continue;
            EXPECT_EQ(writes[i - 4].Text(), "W 0x301D=0");
            EXPECT_EQ(writes[i - 3].Text(), "W 0x3017=0");
            EXPECT_EQ(writes[i - 2].Text(), "W 0x300C=1");
            const auto& d = writes[i - 1];
            EXPECT_EQ(d.address, 0x3014);
            const std::int64_t distance =
                d.values.size() == 2 ? (std::int64_t(d.values[1]) << 16 | d.values[0]) : -1;
            moves.push_back({w.Value() == 1 ? distance : -distance});
        }
        return moves;
    }
    // The texts of the reports, as the page shows them.
    std::vector<QString> Texts()
    {
        std::vector<QString> texts;
        for (const auto& p : posts.Messages())
            if (p.msg == WM_PM_SEGMENT_START || p.msg == WM_PM_SEGMENT_ARRIVED)
                texts.push_back(SegmentText(p.msg == WM_PM_SEGMENT_ARRIVED,
                                            static_cast<int>(static_cast<LPARAM>(p.w)), static_cast<int>(p.l),
                                            plan.count, [](UINT id) { return LoadResString(id); }));
        return texts;
    }

    sim::DriveSim sim;
    motiontest::Posts posts;
    MeasurePlan plan;
    std::unique_ptr<CMeasureSequencer> seq;
};

} // namespace

TEST_F(MeasureRunSimTest, SingleDirectionRunApproachesEveryPointForward)
{
    ASSERT_EQ(plan.count, 11);
    ASSERT_EQ(Run(kCmdSingle), 1);
    const std::int64_t I = P(20), O = P(5);
    std::vector<Move> expected{{P(-100)}, {-O}, {O}};
    for (int k = 1; k <= 10; ++k)
        expected.push_back({I});
    expected.push_back({O});
    expected.push_back({-O});
    EXPECT_EQ(Moves(), expected);
    // 0x3018 = 0 before the first move
    const auto log = sim::DecodeRequests(sim);
    auto first = std::find_if(log.begin(), log.end(), [](const auto& r) { return r.IsWrite(); });
    ASSERT_NE(first, log.end());
    EXPECT_EQ(first->Text(), "W 0x3018=0");
    EXPECT_EQ(sim.Position(), P(100));

    std::vector<QString> texts{"回到起始 -> 1", "1", " 1 -> 负越程", "负越程点", "负越程 -> 1", "1"};
    for (int k = 1; k <= 10; ++k) {
        texts.push_back(QStringLiteral("%1 -> %2").arg(k).arg(k + 1));
        texts.push_back(QString::number(k + 1));
    }
    for (const char* t : {" 11 -> 正越程", "正越程点", "正越程 -> 11", "11"})
        texts.push_back(QString::fromUtf8(t));
    EXPECT_EQ(Texts(), texts);
}

TEST_F(MeasureRunSimTest, AReversedPlanMovesTheOtherWay)
{
    plan.start = 100;
    plan.end = -100;
    ASSERT_EQ(Run(kCmdSingle), 1);
    const std::int64_t I = -P(20), O = -P(5);
    std::vector<Move> expected{{P(100)}, {-O}, {O}};
    for (int k = 1; k <= 10; ++k)
        expected.push_back({I});
    expected.push_back({O});
    expected.push_back({-O});
    EXPECT_EQ(Moves(), expected);
    EXPECT_EQ(sim.Position(), P(-100));
}

TEST_F(MeasureRunSimTest, BackAndForthRunsTheLoopsAndEndsAtTheStart)
{
    plan.start = -20;
    plan.end = 20;
    plan.interval = 10;
    RecalcPointCount(plan, false);
    ASSERT_EQ(plan.count, 5);
    plan.loops = 2;
    ASSERT_EQ(Run(kCmdLoop), 1);
    const std::int64_t I = P(10), O = P(5);
    std::vector<Move> expected{{P(-20)}};
    for (int l = 0; l < 2; ++l) {
        expected.insert(expected.end(), {{-O}, {O}, {I}, {I}, {I}, {I}, {O}, {-O}, {-I}, {-I}, {-I}, {-I}});
    }
    EXPECT_EQ(Moves(), expected);
    EXPECT_EQ(sim.Position(), P(-20));
    // the reverse pass names the points downwards
    const auto texts = Texts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), QStringLiteral("5 -> 4")), texts.end());

    // no loop at all: only to the start
    plan.loops = 0;
    seq->SetPosition(sim.Position());
    ASSERT_EQ(Run(kCmdLoop), 1);
    EXPECT_EQ(Moves(), (std::vector<Move>{{0}}));
}

TEST_F(MeasureRunSimTest, StopFinishesTheMoveUnderWayAndCommandsNothingMore)
{
    MotionEnv env;
    env.link = &GetSysParam().m_ModbusOper;
    ASSERT_TRUE(WriteMotionProfile(env, plan, MeasureScale::Revolution(kRev, kLead), LoadResString(38506)));
    Seq().SetCommand(kCmdSingle, plan, MeasureScale::Revolution(kRev, kLead));
    // the move that leaves point 3 is under way
    ASSERT_TRUE(WaitUntil([&] {
        for (const auto& p : posts.Messages())
            if (p.msg == WM_PM_SEGMENT_START && p.w == 3)
                return true;
        return false;
    }));
    seq->ClearCommand();
    // the move under way arrives: start, two over-runs, points 1 to 3
    ASSERT_TRUE(posts.WaitForCount(WM_PM_SEGMENT_ARRIVED, 6, 10000));
    EXPECT_EQ(Done(), 0u);
    EXPECT_EQ(sim.Position(), P(-40));
    // the worker takes the next command only once the stopped one has returned: the way back is
    // all that is moved from here, and the stopped run never reports
    seq->SetPosition(sim.Position());
    ASSERT_EQ(Run(kCmdBackToStart), 1);
    EXPECT_EQ(Done(), 1u);
    EXPECT_EQ(Moves(), (std::vector<Move>{{P(-60)}}));
    EXPECT_EQ(sim.Position(), P(-100));
    const auto texts = Texts();
    EXPECT_EQ(texts[texts.size() - 3], QStringLiteral("4")); // the run's last arrival
}

TEST_F(MeasureRunSimTest, ManualStepsMoveOnePointAndCount)
{
    ASSERT_EQ(Run(kCmdBackToStart), 1);
    EXPECT_EQ(sim.Position(), P(-100));
    EXPECT_EQ(seq->CurrentPoint(), 1);
    ASSERT_EQ(Run(kCmdNext), 1);
    ASSERT_EQ(Run(kCmdNext), 1);
    EXPECT_EQ(seq->CurrentPoint(), 3);
    EXPECT_EQ(sim.Position(), P(-60));
    ASSERT_EQ(Run(kCmdPrevious), 1);
    EXPECT_EQ(seq->CurrentPoint(), 2);
    EXPECT_EQ(Moves(), (std::vector<Move>{{-P(20)}}));
    EXPECT_EQ(sim.Position(), P(-80));
    // a drive that refuses the distance fails the step, and nothing starts
    sim.SetAddressException(0x3014, 4);
    EXPECT_EQ(Run(kCmdNext), 0);
    sim.ClearFaults();
    EXPECT_TRUE(Moves().empty());
    EXPECT_EQ(seq->CurrentPoint(), 2);
}
