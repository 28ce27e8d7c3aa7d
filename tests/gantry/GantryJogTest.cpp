// The gantry's trial run and its homing method dialog without their windows, on the stepped
// two-station bench: checks, the enable, jog, run and disable sequences, the worker's homing
// machine and the older master-slave mode, offline running, and the homing parameters written to
// both drives.
#include "gantry/GantryBench.h"
#include "gantry/kovalin/GantryPositionJog.h"
#include "gantry/kovalin/GantryZero.h"
#include "params/kovalin/DBParameter.h"
#include "sim/drive/HomingResponder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <optional>

using namespace kovalin;
using namespace gantrytest;
using Write = testsupport::FakeDriveLink::Write;
using Writes = std::vector<Write>;

namespace {

// Stands in for the wizard that the dialog asks to change page. It keeps the step numbers in order
// of arrival and answers TRUE, so the caller takes the change as accepted.
struct StepChange : InterfaceSetpChange
{
    BOOL ChangeStep(int step) override
    {
        steps.push_back(step);
        return TRUE;
    }
    std::vector<int> steps;
};

// The controller with its worker's cycle at hand.
struct TestJog : CGantryPositionJog
{
    using CGantryPositionJog::CGantryPositionJog;
    using CGantryPositionJog::MonitorCycle;
};

class GantryJogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetUILanguage(LANG_CHINESE_SIMPLIFIED);
        // The ranges are cleared first and the single values set afterwards, because 0x132D and
        // 0x1331 lie inside the second range: the other way round, the method 30 and the 50000
        // would be lost.
        for (UINT a = 0x3000; a <= 0x3041; ++a)
            bench.master.Set(a, 0);
        for (UINT a = 0x132D; a <= 0x1335; ++a)
            bench.master.Set(a, 0);
        bench.master.Set(0x132D, 30);
        bench.master.Set(0x1331, 50000);
        bench.master.Set(0x2023, 1);
        bench.master.Set(0x221B, 0);
        // This 32-bit value is what EnableJogRunAndDisable later finds in m_nCurPos, once the
        // worker has made a cycle.
        bench.master.Set32(0x0924, 5000);
        bench.slave.drive.SetRegister(0x3008, 0);
        sim::HomingResponder::Attach(bench.slave.drive);
    }
    // The controller has to go while the whole fixture still exists. Its worker waits on m_gate
    // under m_gateMutex, and both are declared after jog, so the fixture's own destruction would
    // remove them before it.
    void TearDown() override { jog.reset(); }
    // Builds the controller on the stepped bench and opens its dialog. The bench's sleep and post
    // are replaced here, so a test decides when the worker goes on and sees what it would have
    // sent to a window. A family other than V1 also gets the older code table.
    std::unique_ptr<TestJog>& Open(const GantryFamily& family = GantryFamilyV1())
    {
        MotionEnv env = bench.Env();
        if (!family.v1)
            env.codes = &older;
        // The worker's 100 ms pause waits for the test: one cycle runs, then the test steps it.
        env.sleep = [this](int ms, const std::atomic<bool>& quit) {
            // A 100 ms pause counts itself, wakes FirstCycle and then holds the worker until it is
            // told to quit. A worker started by Enable therefore makes one cycle and writes
            // nothing more while the test looks at the logs.
            if (ms == 100) {
                std::unique_lock l(m_gateMutex);
                ++m_waits;
                m_gate.notify_all();
                // Nobody signals a stop: look at the flag now and then.
                while (!quit.load())
                    m_gate.wait_for(l, std::chrono::milliseconds(1));
                return;
            }
            std::lock_guard g(bench.m_sleepMutex);
            // Each pause is stored with the number of requests the master had received when it
            // began. The entry {4, 500} thus means 500 ms after the fourth request and before the
            // fifth.
            bench.sleeps.push_back({bench.master.Requests().size(), ms});
            bench.master.Advance(std::chrono::milliseconds(ms));
        };
        // Messages are collected, not delivered. A test that wants their effect calls the handler
        // itself, such as OnHomingResult or OnJogAlarm.
        env.post = [this](UINT msg, WPARAM w, LPARAM) {
            std::lock_guard g(m_gateMutex);
            posts.push_back({msg, w});
        };
        axes = std::make_unique<CGantryAxes>(env, &lock);
        jog = std::make_unique<TestJog>(family, *axes, env, &steps);
        jog->OnInitDialog();
        // Dropping the traffic of the opening lets the tests compare whole write sequences from
        // the first entry.
        bench.ClearLogs();
        return jog;
    }
    // Waits until the worker sits in its first pause.
    void FirstCycle()
    {
        // There is no time limit here: without a started worker this blocks. m_waits is not reset
        // either, so a second call in the same test returns at once.
        std::unique_lock l(m_gateMutex);
        m_gate.wait(l, [&] { return m_waits > 0; });
    }
    // The master's writes, the relay's aside.
    Writes Sent() const
    {
        Writes out;
        for (const Write& w : bench.master.Log())
            if (w.first < 0x093B || w.first > 0x093E)
                out.push_back(w);
        return out;
    }
    // Returns a copy taken under the lock, since the worker may be adding a message at the same
    // moment.
    std::vector<std::pair<UINT, WPARAM>> Posts()
    {
        std::lock_guard g(m_gateMutex);
        return posts;
    }

    Prompts prompts;
    SteppedGantry bench;
    OlderCodes older;
    CGantryLock lock;
    StepChange steps;
    std::unique_ptr<CGantryAxes> axes;
    std::unique_ptr<TestJog> jog;
    // Guards m_waits and posts, which the worker and the test thread share. The bench's list of
    // sleeps has its own mutex.
    std::mutex m_gateMutex;
    std::condition_variable m_gate;
    int m_waits = 0;
    std::vector<std::pair<UINT, WPARAM>> posts;
};

TEST_F(GantryJogTest, ChecksOfTheRunAndTheJog)
{
    auto& j = Open();
    EXPECT_EQ(j->m_nSpeedLimit, 3000);
    EXPECT_EQ(j->m_run.m_nRunSpeed, 1500);
    EXPECT_EQ(j->m_run.m_dScale, 131072.0); // rotary: 0x2200 = 0, 0x0105
    j->m_run.m_bUserUnits = false;
    // The limit is 2^30 = 1073741824 counts, inclusive. The last case is 2^32 + 1, which would
    // turn into an acceptable 1 if the text were cut to 32 bits before the check.
    const struct
    {
        const char* distance;
        bool ok;
    } distances[] = {{"1073741824", true}, {"1073741825", false}, {"-1", false}, {"4294967297", false}};
    j->m_run.m_nRunSpeed = 500;
    j->UpdateRunAccLimit();
    for (const auto& d : distances) {
        j->m_run.m_strEncDistance = QString::fromLatin1(d.distance);
        EXPECT_EQ(j->ValidateRunParams() != FALSE, d.ok) << d.distance;
    }
    // A distance of 2^40 counts typed in revolutions does not wrap into range.
    j->m_run.m_bUserUnits = true;
    // 8388608 is 2^23 revolutions, and at 2^17 = 131072 counts each that makes 2^40. The low 32
    // bits of this product are 0, so a check after narrowing would let it pass.
    j->m_run.m_strUserDistance = QStringLiteral("8388608");
    EXPECT_FALSE(j->ValidateRunParams());
    // Four messages: three from the refused encoder distances in the table and one from the
    // distance in revolutions.
    EXPECT_EQ(prompts.Texts().count(LoadResString(6299)), 4);

    // The ramp limits follow the speed, at most 5000 ms; a longer ramp is lowered to them.
    EXPECT_EQ(j->m_nRunAccLimit, 2500);
    j->m_run.m_nRunAcc = 3000;
    j->UpdateRunAccLimit();
    EXPECT_EQ(j->m_run.m_nRunAcc, 2500);
    // At speed 500 the limit was 2500, five times the speed. At 2000 the same factor would give
    // 10000, so the cap of 5000 applies.
    j->m_run.m_nRunSpeed = 2000;
    j->UpdateRunAccLimit();
    EXPECT_EQ(j->m_nRunAccLimit, 5000);
    j->m_run.m_nRunAcc = 0; // a run without ramp is allowed
    j->m_run.m_strUserDistance = QStringLiteral("1");
    prompts.Clear();
    EXPECT_TRUE(j->ValidateRunParams()) << prompts.Texts().join(",").toStdString();
    // The run accepted a ramp of 0 just above, but the jog refuses it, and its message carries the
    // jog's own upper limit.
    j->m_nJogAcc = 0; // a jog is not
    prompts.Clear();
    EXPECT_FALSE(j->ValidateJogParams());
    EXPECT_EQ(prompts.Texts(),
              QStringList{FormatText(LoadResString(6304), {QString::number(j->m_nJogAccLimit)})});
    // Equal limits pass.
    j->m_strPosLimitShown = j->m_strNegLimitShown = QStringLiteral("0");
    j->m_nPosLimit = j->m_nNegLimit = 7;
    EXPECT_TRUE(j->CheckLimitPositions());
}

TEST_F(GantryJogTest, EnableJogRunAndDisable)
{
    auto& j = Open();
    bench.slave.drive.ClearRequests();
    ASSERT_TRUE(j->Enable());
    // From here on the worker is parked in its pause, so the writes seen after each ClearLogs come
    // from the calls the test makes itself.
    FirstCycle();
    // Both axes' pole identification first, the slave's through the relay.
    EXPECT_EQ(bench.slave.drive.Requests().size(), 1u);
    const Writes enable{{0x3009, 60}, {0x300A, 833}, {0x300B, 0},  {0x300C, 0},
                        {0x301D, 1},  {0x3001, 1},   {0x3000, 60}, {0x3008, 1}};
    Writes sent = Sent();
    // The worker's first cycle adds writes of its own behind the enable sequence, so the first
    // eight are compared and a longer log is accepted.
    ASSERT_GE(sent.size(), enable.size());
    EXPECT_EQ(Writes(sent.begin(), sent.begin() + 8), enable);
    {
        // 10 ms between 0x3000 = 60 and 0x3008 = 1.
        const auto requests = bench.master.Requests();
        // Finds the index of the first 0x3000 = 60. When the pause right after it begins, the
        // master has received keep + 1 requests, which is the number looked for in the list of
        // sleeps. The next request must then be 0x3008 = 1.
        size_t keep = 0;
        while (keep < requests.size() && requests[keep].Text() != "W 0x3000=60")
            ++keep;
        std::lock_guard g(bench.m_sleepMutex);
        EXPECT_NE(std::find(bench.sleeps.begin(), bench.sleeps.end(), std::pair<size_t, int>{keep + 1, 10}),
                  bench.sleeps.end());
        EXPECT_EQ(requests[keep + 1].Text(), "W 0x3008=1");
    }
    EXPECT_EQ(j->m_nCurPos.load(), 5000);
    EXPECT_TRUE(j->IsCtrlEnabled(CGantryPositionJog::IDC_HOMING));

    // Jogs, in the two orders of the two buttons.
    bench.ClearLogs();
    // For each button 0x0201 is the press and 0x0202 the release. The first button clears 0x301D,
    // sets the direction and clears 0x300C last; the second clears 0x300C and 0x301D before it
    // sets the direction. Both releases write 0x300B = 0.
    j->OnJogCommand(6716, 0x0201);
    j->OnJogCommand(6716, 0x0202);
    j->OnJogCommand(6715, 0x0201);
    j->OnJogCommand(6715, 0x0202);
    EXPECT_EQ(Sent(), (Writes{{0x301D, 0},
                              {0x300B, 1},
                              {0x300C, 0},
                              {0x300B, 0},
                              {0x300C, 0},
                              {0x301D, 0},
                              {0x300B, 2},
                              {0x300B, 0}}));

    // A run forward within the limits: its registers in order; a V1 run ends homing.
    j->OnApplyLimit(true);
    // The limits are taken from the current position: the 5000 read by the worker for the first,
    // this -5000 for the second. With the position then put back to 0, a forward run of 4000 stays
    // between them.
    j->m_nCurPos = -5000;
    j->OnApplyLimit(false);
    j->m_nCurPos = 0;
    j->m_run.m_bUserUnits = false;
    j->m_run.m_strEncDistance = QStringLiteral("4000");
    j->m_run.m_nRunSpeed = 400;
    j->m_run.m_nRunAcc = 100;
    j->m_run.m_nMode = 0;
    // Set by hand, so that the change to HomingOff after the start can be seen.
    j->m_nHomingState = CGantryPositionJog::HomingRunning;
    bench.ClearLogs();
    ASSERT_TRUE(j->OnStart(true));
    // 0x3017 goes to 0 before the values and to 1 after them, so the run starts with its registers
    // complete. The 250 in 0x301F agrees with the ramp of 100 scaled by 1000 / 400.
    EXPECT_EQ(Sent(), (Writes{{0x301D, 0},
                              {0x3017, 0},
                              {0x3014, 4000},
                              {0x301E, 400},
                              {0x301F, 250},
                              {0x3018, 0},
                              {0x300C, 1},
                              {0x300D, 1},
                              {0x3016, 0},
                              {0x3017, 1}}));
    EXPECT_EQ(j->m_nHomingState.load(), CGantryPositionJog::HomingOff);
    // A single run keeps the editing locked until the drive reports its end.
    EXPECT_FALSE(j->IsCtrlEnabled(CPositionJog::IDC_START_POS));
    // An argument of 0 leaves the controls locked; the 1 that follows releases them.
    j->OnJogRunDone(0);
    EXPECT_FALSE(j->IsCtrlEnabled(CPositionJog::IDC_RUN_SPEED));
    j->OnJogRunDone(1);
    EXPECT_TRUE(j->IsCtrlEnabled(CPositionJog::IDC_START_POS));

    // Disable: the master's registers, 500 ms, then the slave's servo off.
    bench.ClearLogs();
    j->Disable();
    EXPECT_EQ(Sent(), (Writes{{0x221B, 0}, {0x301D, 1}, {0x3008, 0}, {0x3000, 40}}));
    EXPECT_EQ(bench.slave.drive.GetRegister(0x3008), uint16_t(0));
    std::vector<std::string> slaveWrites;
    for (const auto& r : sim::DecodeRequests(bench.slave.drive))
        if (r.IsWrite())
            slaveWrites.push_back(r.Text());
    EXPECT_EQ(slaveWrites, std::vector<std::string>{"W 0x3008=0"});
    std::lock_guard g(bench.m_sleepMutex);
    // The pause begins after exactly four master requests. The servo-off for the slave, which
    // travels through the master's relay registers, therefore comes after the wait.
    EXPECT_EQ(bench.sleeps.front(), (std::pair<size_t, int>{4, 500}));
}

TEST_F(GantryJogTest, RefusalsOfTheEnable)
{
    auto& j = Open();
    bench.slave.drive.SetRegister(0x3044, 0);
    EXPECT_FALSE(j->Enable());
    EXPECT_EQ(prompts.Texts(), QStringList{"从轴未进行磁极辨识！"});
    // A refusal for missing pole identification also asks the wizard for step 1.
    EXPECT_EQ(steps.steps, std::vector<int>{1});
    bench.slave.drive.SetRegister(0x3044, 1);
    // The slave is restored first: its check comes before the master's and would otherwise answer
    // again.
    bench.master.Set(0x3044, 0);
    prompts.Clear();
    EXPECT_FALSE(j->Enable());
    EXPECT_EQ(prompts.Texts(), QStringList{"主轴未进行磁极辨识！"});
    bench.master.Set(0x3044, 1);
    // 0x3001 is written before 0x3008 in the enable sequence, so a failure there must end it with
    // the servo still off.
    bench.master.FailWrite(0x3001);
    prompts.Clear();
    EXPECT_FALSE(j->Enable());
    EXPECT_EQ(prompts.Texts(), QStringList{"设备通信异常"});
    EXPECT_FALSE(j->m_bEnabled);
    EXPECT_EQ(bench.master.Count(0x3008, 1), 0);
}

TEST_F(GantryJogTest, HomingMachine)
{
    auto& j = Open();
    // No worker is started in this test. It calls the cycle itself, so each call shows the writes
    // of exactly one pass through the homing machine.
    const auto cycle = [&] {
        bench.ClearLogs();
        EXPECT_TRUE(j->MonitorCycle());
        return Sent();
    };
    const auto lastResult = [&] {
        std::optional<WPARAM> result;
        for (const auto& p : Posts())
            if (p.first == WM_JOG_HOMING_RESULT)
                result = p.second;
        return result;
    };
    EXPECT_EQ(cycle(), (Writes{{0x3000, 10}})); // idle
    // The button only leaves a request. The writes that start homing come from the next cycle,
    // after its idle 0x3000 = 10 and with a 20 ms pause in it.
    j->OnHomingButton();
    EXPECT_EQ(j->m_nHomingButton, 38503u);
    EXPECT_EQ(cycle(), (Writes{{0x3000, 10}, {0x302E, 1}, {0x3000, 70}}));
    EXPECT_EQ(j->m_nHomingState.load(), CGantryPositionJog::HomingRunning);
    {
        std::lock_guard g(bench.m_sleepMutex);
        EXPECT_EQ(bench.sleeps.back().second, 20);
    }
    EXPECT_EQ(cycle(), (Writes{{0x3000, 70}})); // 0x302D still 0
    bench.master.Set(0x302D, 1);
    EXPECT_EQ(cycle(), (Writes{{0x3000, 70}}));
    EXPECT_EQ(j->m_nHomingState.load(), CGantryPositionJog::HomingDone);
    // The finished state lasts one cycle: this one returns to 0x3000 = 60, posts the result 0 and
    // switches the machine off.
    EXPECT_EQ(cycle(), (Writes{{0x3000, 10}, {0x3000, 60}}));
    EXPECT_EQ(j->m_nHomingState.load(), CGantryPositionJog::HomingOff);
    EXPECT_EQ(lastResult(), std::optional<WPARAM>(0));
    bench.ClearLogs();
    j->OnHomingResult(0);
    EXPECT_EQ(Sent(), (Writes{{0x302E, 0}}));
    EXPECT_EQ(prompts.Texts(), QStringList{LoadResString(38510)});
    EXPECT_FALSE(j->m_bHomingRunning);

    // A failure: the result 2 and back to idle; a stop asked: 0x302E = 0.
    j->m_nHomingState = CGantryPositionJog::HomingRunning;
    bench.master.Set(0x302D, 2);
    cycle();
    EXPECT_EQ(j->m_nHomingState.load(), CGantryPositionJog::HomingFailed);
    EXPECT_EQ(lastResult(), std::optional<WPARAM>(2));
    // With this flag set the same button means stop, which the next cycle carries out.
    j->m_bHomingRunning = true;
    j->OnHomingButton();
    EXPECT_EQ(cycle(), (Writes{{0x302E, 0}, {0x3000, 10}}));
    EXPECT_EQ(j->m_nHomingState.load(), CGantryPositionJog::HomingOff);
}

TEST_F(GantryJogTest, OlderDrivesSwitchOnTheMasterSlaveMode)
{
    auto& j = Open(GantryFamilyOld());
    EXPECT_TRUE(j->m_bMasterSlaveRadio);
    EXPECT_FALSE(j->HomingAvailable());
    j->m_bMasterSlave = true;
    bench.master.Set(0x2231, 0);
    EXPECT_TRUE(j->MonitorCycle());
    EXPECT_TRUE(j->MonitorCycle()); // waits for 0x2231 = 2
    bench.master.Set(0x2231, 2);
    EXPECT_TRUE(j->MonitorCycle());
    EXPECT_TRUE(j->MonitorCycle());
    // The writes of four cycles: 0x221B = 1 in the first, then waiting, then 0x221A = 1 once
    // 0x2231 reads 2. The fourth shows that 0x221A is not written again, while 0x3000 = 60 goes
    // out in each cycle.
    EXPECT_EQ(Sent(),
              (Writes{{0x221B, 1}, {0x3000, 60}, {0x3000, 60}, {0x221A, 1}, {0x3000, 60}, {0x3000, 60}}));
    // Its disable also switches the mode off.
    bench.ClearLogs();
    j->DisableGantry();
    EXPECT_EQ(Sent(), (Writes{{0x221B, 0}, {0x221A, 0}, {0x301D, 1}, {0x3008, 0}, {0x3000, 40}}));
    // The dual photo switch mode makes homing available again.
    j->OnRunModeRadio(false);
    EXPECT_TRUE(j->HomingAvailable());
    EXPECT_TRUE(j->IsCtrlEnabled(CGantryPositionJog::IDC_HOMING_DETAILS));
}

TEST_F(GantryJogTest, WorkerFaultOfflineAndClosing)
{
    auto& j = Open();
    // The worker's fault: its message, the gantry disabled.
    bench.master.Set(0x2028, 0x3000);
    EXPECT_FALSE(j->MonitorCycle());
    EXPECT_EQ(Posts().back(), (std::pair<UINT, WPARAM>{WM_JOG_ALARM, 1}));
    j->OnJogAlarm(1);
    EXPECT_EQ(prompts.Texts(), QStringList{"设备故障！"});
    EXPECT_EQ(bench.master.Count(0x3000, 40), 1);
    // Takes the fault away again, or the worker started by the Enable further down would end on
    // it.
    bench.master.Set(0x2028, 0x1000);

    // Offline running: 65535 on, 1 off; a failed write keeps the state and says so.
    ASSERT_TRUE(j->OnOffline(true));
    EXPECT_EQ(bench.master.Reg(0x2023), 65535u);
    bench.master.FailWrite(0x2023);
    prompts.Clear();
    EXPECT_FALSE(j->OnOffline(false));
    EXPECT_TRUE(j->m_bOffline);
    EXPECT_EQ(prompts.Texts(), QStringList{"设备通信异常"});
    bench.master.ClearScript();

    // Closing while enabled with offline running writes nothing: the drive goes on.
    ASSERT_TRUE(j->Enable());
    FirstCycle();
    bench.ClearLogs();
    j->OnDestroy();
    EXPECT_TRUE(Sent().empty());
    // Without it the close stops the gantry.
    j->m_bOffline = false;
    // The first OnDestroy has already run, so the enabled state is set again by hand before the
    // second close.
    j->m_bEnabled = true;
    j->OnDestroy();
    const Writes closing = Sent();
    ASSERT_GE(closing.size(), 4u);
    EXPECT_EQ(Writes(closing.begin(), closing.begin() + 4),
              (Writes{{0x3000, 0}, {0x3008, 0}, {0x301D, 0}, {0x221B, 0}}));
}

// --- the homing method dialog ----------------------------------------------------------------

class GantryZeroTest : public GantryJogTest
{
protected:
    // Opens the homing method dialog the way the gantry does and hands it to the caller, while
    // zero and axes stay in the fixture. Its argument decides whether the code table has P2268,
    // and with it which list of methods appears.
    std::unique_ptr<CZeroHoming> Homing(bool hasP2268 = true)
    {
        MotionEnv env = bench.Env();
        if (!hasP2268)
            env.codes = &older;
        axes = std::make_unique<CGantryAxes>(env, &lock);
        zero = std::make_unique<CGantryZero>(*axes);
        auto homing = std::make_unique<CZeroHoming>(env);
        zero->OnInitDialog(*homing);
        bench.ClearLogs();
        return homing;
    }
    std::unique_ptr<CGantryZero> zero;
};

TEST_F(GantryZeroTest, MethodTablesAndCascade)
{
    auto older = Homing(false);
    EXPECT_EQ(older->m_mode.texts, (QStringList{"-51", "-52", "-53", "-54", "-55", "-56"}));
    auto h = Homing();
    EXPECT_EQ(h->m_mode.texts.size(), 34);
    // The master's method 30, read at opening.
    EXPECT_EQ(h->m_origin.Selected(), "以外部原点开关为原点");
    EXPECT_EQ(h->m_direction.Selected(), "负方向");
    EXPECT_EQ(h->m_reversal.Selected(), "反转");
    EXPECT_EQ(h->m_signal.Selected(), "原点开关负方向侧下降沿");
    EXPECT_EQ(h->m_nPicture, 6835u);
    for (const char* mode : {"35", "-5"}) {
        h->OnModeSelected(h->m_mode.Find(mode));
        EXPECT_EQ(h->m_direction.texts, QStringList{""}) << mode;
        EXPECT_EQ(h->m_reversal.texts, QStringList{""}) << mode;
        EXPECT_EQ(h->m_signal.texts, QStringList{""}) << mode;
    }
}

TEST_F(GantryZeroTest, WritesBothDrives)
{
    auto h = Homing();
    // 0.29 * 100 is slightly below 29 in a double. Expecting 29 in the register shows that the
    // value is rounded; cutting it off would give 28.
    h->m_dSearchTime = 0.29;
    h->m_nOffset = -1073741824;
    ASSERT_TRUE(zero->OnWrite(*h));
    EXPECT_EQ(bench.master.Reg(0x1331), 29u);
    EXPECT_EQ(bench.slave.drive.GetRegister(0x1331), uint16_t(29));
    EXPECT_EQ(bench.slave.drive.GetRegister32(0x1333), uint32_t(-1073741824));
    EXPECT_EQ(bench.slave.drive.GetRegister(0x132D), uint16_t(30));
    EXPECT_EQ(prompts.Texts(), QStringList{"回零参数下载成功！"});
    // The bounds are inclusive; one beyond is refused in Chinese whatever the language.
    SetUILanguage(LANG_ENGLISH_US);
    // 655.35 s becomes 65535, the largest value of a 16-bit register, and 655.36 would need one
    // more. The offsets go one past 2^30 on either side.
    const struct
    {
        double search;
        std::int64_t offset;
        bool ok;
    } cases[] = {
        {655.35, 1073741824, true}, {655.36, 0, false}, {1, 1073741825, false}, {1, -1073741825, false}};
    for (const auto& c : cases) {
        prompts.Clear();
        h->m_dSearchTime = c.search;
        h->m_nOffset = c.offset;
        EXPECT_EQ(zero->OnWrite(*h) != FALSE, c.ok) << c.search << " " << c.offset;
        if (!c.ok) {
            EXPECT_TRUE(prompts.Texts().front().contains(QStringLiteral("超范围"))) << c.search;
        }
    }
    // The register still holds the value of the one accepted case, so the three refused ones did
    // not reach it.
    EXPECT_EQ(bench.master.Reg(0x1331), 65535u);

    // A master that does not answer: its message, the slave untouched.
    bench.ClearLogs();
    bench.master.SetDead(true);
    prompts.Clear();
    h->m_dSearchTime = 1;
    h->m_nOffset = 0;
    EXPECT_FALSE(zero->OnWrite(*h));
    EXPECT_EQ(prompts.Texts(), QStringList{"主轴下载参数失败，请检查连接是否断开！"});
    EXPECT_TRUE(bench.slave.drive.Requests().empty());
}

TEST_F(GantryZeroTest, AFailedFirstReadLeavesNoMethod)
{
    // The failure is arranged before the dialog opens, because the method is read during its
    // initialisation. With no selection OnWrite refuses before its first write.
    bench.master.FailRead(0x132D);
    auto h = Homing();
    EXPECT_EQ(h->m_mode.sel, -1);
    EXPECT_FALSE(zero->OnWrite(*h));
    EXPECT_EQ(prompts.Texts(), QStringList{"主轴下载参数失败，请检查连接是否断开！"});
    EXPECT_TRUE(bench.master.Log().empty());
}

} // namespace
