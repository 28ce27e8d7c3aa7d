// The identification procedures run to their end against the simulated drive on a pty, through the
// program's drive link and with real time.
#include "identify/kovalin/CurrentLoopTune.h"
#include "identify/kovalin/InertiaIdentify.h"
#include "identify/kovalin/LinearIdentify.h"
#include "identify/kovalin/PoleIdentify.h"
#include "motion/MotionFake.h"

#include "link/kovalin/ModbusRTU2.h"
#include "params/kovalin/SysParam.h"
#include "platform/UserPrompt.h"
#include "platform/kovalin/LangText.h"
#include "sim/drive/IdentifyResponder.h"

#include <gtest/gtest.h>

#include <thread>

using namespace kovalin;
using namespace std::chrono_literals;

namespace {

// Puts a parameter record into the global map, from which the controllers resolve codes to
// registers. The choice texts are made up, since these tests select a method by its value.
void AddParam(const QString& code, int address, int width = 16, QList<int> choices = {}, int decimals = 0)
{
    CDBPARAMETER rec;
    rec.m_strCode = code;
    rec.m_nAddress = address;
    rec.m_nWidth = width;
    rec.m_nMax = 65535;
    rec.m_nDecimalPlaces = decimals;
    for (int v : choices)
        rec.m_arrSelects.append(CSelectVal{v, QStringLiteral("method %1").arg(v)});
    GetSysParam().m_ParamMap.SetAt(code, rec);
}

// Each test gets its own simulator and responder, while the parameter map and the link in
// CSysParam are global. The controllers post their end messages into posts, and the test plays the
// window's part by calling OnResult itself.
class IdentifySimTest : public ::testing::Test
{
protected:
    // Once for the suite is enough, because the map is global and no test changes it.
    static void SetUpTestSuite()
    {
        SetUILanguage(LANG_CHINESE_SIMPLIFIED);
        AddParam("P1E00", 0x1E00, 16, {0, 1, 2, 3, 4});
        AddParam("P1E02", 0x1E02);
        AddParam("P1E05", 0x1E05);
        AddParam("P0121", 0x0115);
        AddParam("P0917", 0x0911, 16, {}, 1);
        AddParam("P0936", 0x0924, 32);
    }
    void SetUp() override
    {
        platform::SetPromptHandler([this](const platform::PromptRequest& r) {
            // Prompts may be raised on a thread other than the test's, so the list is guarded and
            // Prompts() hands out a copy.
            std::lock_guard g(m);
            prompts.push_back(r.text);
            return platform::DefaultAnswer(r); // Yes to every question
        });
        // Must match m_bLowWordFirst below, or 32-bit values arrive with their halves swapped.
        sim.SetLowWordFirst(true);
        sim.SeedStatusRegisters();
        sim.EnableMotion();
        // The responder is attached and configured before the simulator starts to serve requests.
        responder = sim::IdentifyResponder::Attach(sim);
        responder->SetProcedureTime(300ms);
        responder->SetRestartSilence(200ms);
        sim.SetSaveOutcome(0, 100ms);
        ASSERT_TRUE(sim.Start());
        CSysParam& sys = GetSysParam();
        sys.m_bLowWordFirst = TRUE;
        ASSERT_TRUE(
            sys.m_pModbus->OpenPort(QString::fromStdString(sim.SlavePath()), 57600, NOPARITY, TWOSTOPBITS));
        sys.m_bConnected = TRUE;
        // The flag is global, so one left over from an earlier test would block a pole
        // identification.
        GetSysParam().m_bCurrentLoopTuning.store(FALSE);
    }
    void TearDown() override
    {
        // Flag first, then the link, then the drive behind it; the prompt handler goes last
        // because it captures this fixture.
        GetSysParam().m_bConnected = FALSE;
        CloseLink(&GetSysParam().m_ModbusOper);
        sim.Stop();
        platform::SetPromptHandler({});
    }
    // Wires a controller to the real link, real sleeps and the recording posts. The pointers lead
    // into CSysParam, and the lambda for post captures the fixture, so a controller must not
    // outlive the test.
    MotionEnv Env(bool linear = false)
    {
        MotionEnv env;
        env.link = &GetSysParam().m_ModbusOper;
        env.sleep = &MotionEnv::RealSleep;
        env.post = [this](UINT msg, WPARAM w, LPARAM l) { posts.Post(msg, w, l); };
        env.connected = [] { return GetSysParam().m_bConnected.load() != FALSE; };
        env.accessCode = QStringLiteral("9052");
        env.linearMotor = linear;
        env.codes = &GetSysParam();
        env.currentLoopTuning = &GetSysParam().m_bCurrentLoopTuning;
        // The real save, so the pole test also covers its exchange with the drive.
        env.saveMotorParams = [] { return GetSysParam().SaveMotorParamsAndRestart(); };
        return env;
    }
    // The code of the first end message `msg`, or -1 after 5 s.
    int End(UINT msg)
    {
        if (!posts.WaitFor(msg, 5000))
            return -1;
        // The first match decides; a second end message would go unnoticed here.
        for (const auto& p : posts.All())
            if (p.first == msg)
                return static_cast<int>(p.second);
        return -1;
    }
    std::vector<QString> Prompts()
    {
        std::lock_guard g(m);
        return prompts;
    }

    sim::DriveSim sim;
    std::shared_ptr<sim::IdentifyResponder> responder;
    motiontest::Posts posts;
    // Guards prompts and nothing else.
    std::mutex m;
    std::vector<QString> prompts;
};

TEST_F(IdentifySimTest, CurrentLoopTuning)
{
    CCurrentLoopTune tune(Env());
    tune.Open();
    EXPECT_EQ(tune.m_nLevel, 50);
    tune.m_nLevel = 60;
    ASSERT_TRUE(tune.Start());
    // 99 - 60 = 39.
    EXPECT_EQ(sim.GetRegister(0x1E16), uint16_t(39));
    // The worker has posted its end, but the texts and prompts follow when OnResult is called.
    ASSERT_EQ(End(WM_IDENTIFY_RESULT), 0);
    tune.OnResult(0);
    EXPECT_EQ(tune.m_strResult, "辨识等级：60");
    EXPECT_EQ(Prompts(), std::vector<QString>{LoadResString(35001)});
}

TEST_F(IdentifySimTest, PoleIdentificationSavesAndRestarts)
{
    // Above 2^31, to show that the offset stays unsigned all the way.
    responder->SetPoleResult(3000000000u, 1234);
    CPoleIdentify pole(CPoleIdentify::Variant::General, Env());
    pole.Open();
    ASSERT_TRUE(pole.Start());
    ASSERT_EQ(End(WM_IDENTIFY_RESULT), 0);
    // the last position shown is the one found
    WPARAM offset = 0;
    // Positions are posted repeatedly during the run, so the loop keeps overwriting and ends with
    // the last one.
    for (const auto& p : posts.All())
        if (p.first == CPoleIdentify::WM_POLE_POSITION)
            offset = p.second;
    // The angle is given by hand, as the loop collects just the offset.
    pole.OnPosition(offset, 1234);
    EXPECT_DOUBLE_EQ(pole.m_dOffset, 3000000000.0);
    pole.OnResult(0); // 0x2006 = 1, the save's progress, the restart question
    EXPECT_EQ(Prompts(), std::vector<QString>{LoadResString(35321)});
    EXPECT_EQ(responder->Restarts(), 1);
}

TEST_F(IdentifySimTest, UvwReversesTheSequenceAndTheDriveRestarts)
{
    responder->SetWiringReversed(true); // 0x0115 bit 4 clear: the sequence needs a change
    CUVWIdentify uvw(Env(true));
    uvw.RefreshStatus();
    EXPECT_EQ(uvw.m_strStatus, LoadResString(35102));
    ASSERT_TRUE(uvw.Start());
    ASSERT_EQ(End(WM_IDENTIFY_RESULT), 0);
    // The restart is counted before OnResult is called, so the worker orders it itself.
    EXPECT_EQ(responder->Restarts(), 1);
    EXPECT_EQ(sim.GetRegister(0x0115).value_or(0) & 0x10, 0x10);
    // Longer than the 200 ms of silence, since OnResult reads the phase status from the drive.
    std::this_thread::sleep_for(300ms); // the restart
    uvw.OnResult(0);
    EXPECT_EQ(uvw.m_strStatus, LoadResString(35101));
    EXPECT_EQ(sim.GetRegister(0x1E02), uint16_t(0));
}

TEST_F(IdentifySimTest, UvwTimesOutWhenTheDriveNeverTakesTheSequence)
{
    responder->SetSaveNeverTaken(true);
    CUVWIdentify uvw(Env(true));
    ASSERT_TRUE(uvw.Start());
    // the real bound is 10 s; the worker stops within one exchange when asked
    std::this_thread::sleep_for(1000ms);
    // The worker is still polling after a second, as the drive does not confirm the new sequence.
    EXPECT_TRUE(uvw.IsRunning());
    uvw.Destroy();
    EXPECT_FALSE(uvw.IsRunning());
    // A worker stopped from outside posts no result, so a closing window gets no late message.
    EXPECT_TRUE(posts.All().empty());
}

TEST_F(IdentifySimTest, HallIdentification)
{
    CHallIdentify hall(Env(true));
    hall.StartMonitor();
    // The first state message proves that the monitor has read the Hall signals.
    ASSERT_TRUE(posts.WaitFor(CHallIdentify::WM_HALL_STATE));
    ASSERT_TRUE(hall.Start());
    ASSERT_EQ(End(CHallIdentify::WM_HALL_RESULT), 0);
    // The worker switches the method to 2 after success, before the end message.
    EXPECT_EQ(sim.GetRegister(0x1E00), uint16_t(2));
    EXPECT_EQ(responder->Restarts(), 1);
    std::this_thread::sleep_for(300ms);
    hall.OnResult(0);
    EXPECT_EQ(sim.GetRegister(0x1E05), uint16_t(0));

    // Without sensors the signals no longer form a valid pattern and Start refuses with 35204, the
    // text also used for all-low and all-high signals.
    responder->SetHallUnplugged(true);
    std::this_thread::sleep_for(100ms);
    EXPECT_FALSE(hall.Start());
    EXPECT_EQ(Prompts().back(), LoadResString(35204));
}

TEST_F(IdentifySimTest, LinearPoleThenCurrentLoopNeedsAJog)
{
    CDDLIdentify pole(Env(true));
    pole.Open();
    // Method 2 is what makes the tuning below demand a jog first.
    pole.m_nMethod = 2; // Hall sensors
    ASSERT_TRUE(pole.Start());
    ASSERT_EQ(End(WM_IDENTIFY_RESULT), 0);
    pole.OnResult(0);
    CCurrentLoopTune tune(Env(true));
    EXPECT_FALSE(tune.Start()); // 0x1E00 = 2 and no jog yet
    EXPECT_EQ(Prompts().back(), LoadResString(35003));
}

TEST_F(IdentifySimTest, InertiaEstimateConvergesWhileJogging)
{
    responder->SetInertiaRatio(4.0);
    CInertiaIdentify inertia(Env());
    inertia.Open();
    EXPECT_EQ(inertia.m_nSpeedLimit, 1000);
    ASSERT_TRUE(inertia.OnEnableButton());
    // 0x0201 and 0x0202 are the Windows messages for left button down and up; 6716 is the forward
    // button.
    inertia.OnJogButton(6716, 0x0201);
    std::this_thread::sleep_for(1500ms);
    inertia.OnJogButton(6716, 0x0202);
    // Gives the worker up to a second (100 times 10 ms) to notice the release; the check after the
    // loop reports a timeout.
    for (int i = 0; i < 100 && sim.GetRegister(0x200A) != uint16_t(0x01); ++i)
        std::this_thread::sleep_for(10ms);
    EXPECT_EQ(sim.GetRegister(0x200A), uint16_t(0x01));
    // The estimate is still on its way to 4.0, so passing half of it is enough.
    EXPECT_GT(inertia.InertiaRatio(), 2.0);
    inertia.OnEnableButton();
    // Disabling writes 0x41 before it returns, so no wait is needed.
    EXPECT_EQ(sim.GetRegister(0x200A), uint16_t(0x41));
    ASSERT_TRUE(inertia.Download());
    EXPECT_EQ(sim.GetRegister(0x060A), sim.GetRegister(0x3031));
}

} // namespace
