// The identification controllers on a fake link with a stepped clock: inertia, current loop,
// magnetic poles, UVW order, Hall sensors and the choice of the identification dialog.
#include "identify/kovalin/CurrentLoopTune.h"
#include "identify/kovalin/InertiaIdentify.h"
#include "identify/kovalin/LinearIdentify.h"
#include "identify/kovalin/PoleIdentify.h"
#include "motion/MotionFake.h"

#include "params/kovalin/SysParam.h"
#include "platform/UserPrompt.h"
#include "platform/kovalin/LangText.h"

#include <gtest/gtest.h>

#include <thread>

using namespace kovalin;
using namespace motiontest;

namespace {

// Adds a 16-bit parameter without decimals to the global map, where the controllers look up the
// register for a code.
void AddParam(const QString& code, int address, QList<int> choices = {})
{
    CDBPARAMETER rec;
    rec.m_strCode = code;
    rec.m_nAddress = address;
    rec.m_nWidth = 16;
    rec.m_nMax = 65535;
    for (int v : choices)
        rec.m_arrSelects.append(CSelectVal{v, QStringLiteral("method %1").arg(v)});
    GetSysParam().m_ParamMap.SetAt(code, rec);
}

// A stepped clock that knows whether the worker is asleep, so a step never lands between cycles.
class IdClock
{
public:
    // Runs on the worker's thread in place of a real sleep. It returns when the test has moved the
    // clock far enough or when quit is set.
    void Sleep(int ms, const std::atomic<bool>& quit)
    {
        std::unique_lock l(m_m);
        // Counted from the stepped clock, so one large step wakes one sleep; the next sleep starts
        // from the new time.
        const long long until = m_now + ms;
        // The counter lets Step tell a new sleep from the one it has just ended.
        ++m_entered;
        m_asleep = true;
        m_cv.notify_all();
        // Setting quit does not signal the condition variable, so the loop wakes every 2 ms of
        // real time to look at it.
        while (m_now < until && !quit.load())
            m_cv.wait_for(l, std::chrono::milliseconds(2));
        m_asleep = false;
    }
    // Waits for the worker to sleep, then moves the clock on and waits for its next sleep (or its
    // end). False when the worker was not asleep.
    bool Step(int ms)
    {
        std::unique_lock l(m_m);
        if (!m_cv.wait_for(l, std::chrono::milliseconds(2000), [&] { return m_asleep; }))
            return false;
        // Taken under the lock before the clock moves. m_asleep alone would not do, as it is still
        // true from the old sleep when the wait below begins.
        const int n = m_entered;
        // A step shorter than the sleep does not wake the worker: a 100 ms sleep needs two steps
        // of 50.
        m_now += ms;
        m_cv.notify_all();
        // A worker that has ended enters no further sleep, so this wait runs out after 300 ms of
        // real time and Step still returns true.
        m_cv.wait_for(l, std::chrono::milliseconds(300), [&] { return m_entered > n; });
        return true;
    }
    // A sleeping worker has finished its exchanges for the cycle, so a test can then check the log
    // or change registers without racing it.
    bool WaitAsleep()
    {
        std::unique_lock l(m_m);
        return m_cv.wait_for(l, std::chrono::milliseconds(2000), [&] { return m_asleep; });
    }

private:
    std::mutex m_m;
    std::condition_variable m_cv;
    // Stepped time in milliseconds, moved by Step alone.
    long long m_now = 0;
    int m_entered = 0;
    bool m_asleep = false;
};

// Holds the fake link, the stepped clock and the recorded posts that Env() hands to a controller.
// A test sets registers, lets the worker run with Cycles, checks the log of writes and then calls
// OnResult in place of the window.
class IdentifyTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetUILanguage(LANG_CHINESE_SIMPLIFIED);
        platform::SetPromptHandler([this](const platform::PromptRequest& r) {
            prompts.push_back(r.text);
            platform::PromptAnswer a;
            // Yes/no questions get the answer the test has chosen, other prompts get OK.
            a.button = (r.style & MB_YESNO) == MB_YESNO ? answer : IDOK;
            return a;
        });
        AddParam("P1E00", 0x1E00, {0, 1, 2, 3, 4});
        AddParam("P1E02", 0x1E02);
        AddParam("P1E05", 0x1E05);
        AddParam("P0121", 0x0115);
        AddParam("P0917", 0x0911);
        GetSysParam().m_bLowWordFirst = TRUE;
        GetSysParam().m_bCurrentLoopTuning.store(FALSE);
        link.Set(0x0500, 0);
        // Defaults under which no start is refused: a motor that needs no pole identification, and
        // poles reported as identified.
        link.Set(0x0100, 14003);
        link.Set(0x3044, 1);
    }
    void TearDown() override
    {
        platform::SetPromptHandler({});
        GetSysParam().m_bCurrentLoopTuning.store(FALSE);
    }
    MotionEnv Env(bool ddr = false, bool linear = false)
    {
        MotionEnv env;
        env.link = &link;
        // The worker sleeps on the stepped clock, so the long waits of the program cost almost no
        // real time.
        env.sleep = [this](int ms, const std::atomic<bool>& quit) { clock.Sleep(ms, quit); };
        env.post = [this](UINT msg, WPARAM w, LPARAM l) { posts.Post(msg, w, l); };
        env.connected = [this] { return connected.load(); };
        env.accessCode = QStringLiteral("9052");
        env.ddrMotor = ddr;
        env.linearMotor = linear;
        env.codes = &GetSysParam();
        env.currentLoopTuning = &GetSysParam().m_bCurrentLoopTuning;
        env.saveMotorParams = [] { return GetSysParam().SaveMotorParamsAndRestart(); };
        return env;
    }
    // Lets the worker run `cycles` more sleeps of any length.
    void Cycles(int cycles, int ms = 50)
    {
        // Each step covers one sleep, so ms has to be at least what the worker asks for at that
        // point.
        for (int i = 0; i < cycles; ++i)
            ASSERT_TRUE(clock.Step(ms));
    }
    static bool QTest_WaitFor(const std::function<bool()>& done)
    {
        // Up to 3 s of real time, for results that no clock step brings about.
        for (int i = 0; i < 300 && !done(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return done();
    }
    // The codes posted with msg, in order; posts from earlier runs in the same test are included.
    std::vector<WPARAM> Codes(UINT msg)
    {
        std::vector<WPARAM> out;
        for (const auto& p : posts.All())
            if (p.first == msg)
                out.push_back(p.second);
        return out;
    }

    FakeLink link;
    IdClock clock;
    Posts posts;
    // Atomic because the worker reads it while the test changes it.
    std::atomic<bool> connected{true};
    std::vector<QString> prompts;
    int answer = IDYES;
};

// ---- inertia ----

TEST_F(IdentifyTest, InertiaRefusesWhileOnlineIdentificationIsOn)
{
    // Non-zero means online identification is on. The refusal comes before any write, as the empty
    // log shows.
    link.Set(0x1A03, 1);
    CInertiaIdentify id(Env());
    id.Open();
    EXPECT_FALSE(id.OnEnableButton());
    EXPECT_EQ(prompts, std::vector<QString>{LoadResString(6275)});
    EXPECT_TRUE(link.Log().empty());
}

TEST_F(IdentifyTest, InertiaLimitsByMotorKind)
{
    // The drive offers 1500, but the limit shown and checked is held at 1000.
    link.Set(0x0012, 1500);
    CInertiaIdentify ddr(Env(true));
    ddr.Open();
    EXPECT_EQ(ddr.m_nSpeedLimit, 1000);
    EXPECT_EQ(ddr.m_nMaxSpeed, 100);
    EXPECT_EQ(ddr.SpeedGroupText(), "惯量推定时最大速度[30, 1000]");
    ddr.m_nMaxSpeed = 30;
    EXPECT_TRUE(ddr.ValidateParams());
    // The lower bound 30 is itself allowed and 29 is the first value refused.
    ddr.m_nMaxSpeed = 29;
    EXPECT_FALSE(ddr.ValidateParams());
    ddr.m_nMaxSpeed = 30;
    // With the speed valid again, the acceleration time is what fails, at 801.
    ddr.m_nAccTime = 801;
    EXPECT_FALSE(ddr.ValidateParams());
    EXPECT_EQ(prompts, (std::vector<QString>{"最大速度超限[30, 1000]", LoadResString(61446)}));

    // An unmapped register makes the read fail, and the limit falls back to 1000.
    link.Unmap(0x0012);
    CInertiaIdentify linear(Env(false, true));
    linear.Open();
    EXPECT_EQ(linear.m_nSpeedLimit, 1000);
    EXPECT_EQ(linear.m_nMaxSpeed, 400);
    EXPECT_EQ(linear.SpeedUnit(), "mm/s");
}

TEST_F(IdentifyTest, InertiaMonitorFollowsTheJogAndShowsTheRatio)
{
    link.Set(0x1A03, 0);
    link.Set(0x3031, 1234);
    CInertiaIdentify id(Env());
    id.Open();
    id.m_nMode = 1;
    ASSERT_TRUE(id.OnEnableButton());
    // Mode, maximum speed and acceleration time go out before the worker starts to jog.
    EXPECT_EQ(link.Log(), (std::vector<Write>{{0x1A05, 1}, {0x1A06, 500}, {0x1A07, 125}}));
    ASSERT_TRUE(clock.WaitAsleep());
    EXPECT_EQ(link.Count(0x200A, 0x01), 0); // the 300 ms wait comes first
    Cycles(1, 300);
    EXPECT_EQ(link.Log().back(), (Write{0x200A, 0x01}));
    ASSERT_TRUE(posts.WaitFor(CInertiaIdentify::WM_INERTIA_VALUE));
    // The raw value counts hundredths: 1234 gives 12.34.
    EXPECT_DOUBLE_EQ(id.InertiaRatio(), 12.34);
    // The button message just changes the wanted state; the worker writes it to 0x200A in its next
    // cycle.
    id.OnJogButton(6716, 0x0201);
    Cycles(1, 100);
    EXPECT_EQ(link.Log().back(), (Write{0x200A, 0x11}));
    id.OnJogButton(6716, 0x0202);
    Cycles(1, 100); // within one cycle of the release
    EXPECT_EQ(link.Log().back(), (Write{0x200A, 0x01}));
    // The button toggles and returns the new state, so false here means disabled and not refused.
    EXPECT_FALSE(id.OnEnableButton());
    EXPECT_EQ(link.Log().back(), (Write{0x200A, 0x41}));
    EXPECT_TRUE(prompts.empty());
}

TEST_F(IdentifyTest, InertiaDownloadWritesTheValueRead)
{
    CInertiaIdentify id(Env());
    // 29 and 115 catch a conversion that truncates: 0.29 * 100 is 28.999... in floating point and
    // has to be rounded to give 29 again. Zero is written like any other value.
    for (UINT raw : {29u, 115u, 1234u, 0u}) {
        link.ClearLog();
        id.SetInertiaRatio(raw / 100.0);
        EXPECT_TRUE(id.Download());
        EXPECT_EQ(link.Log(), (std::vector<Write>{{0x060A, raw}})) << raw;
    }
    EXPECT_EQ(prompts.back(), LoadResString(6279));
    // A failed write is reported with its own prompt and a false return.
    link.FailWrite(0x060A);
    EXPECT_FALSE(id.Download());
    EXPECT_EQ(prompts.back(), LoadResString(6280));
}

TEST_F(IdentifyTest, InertiaAlarmsDisable)
{
    CInertiaIdentify id(Env());
    id.Open();
    ASSERT_TRUE(id.OnEnableButton());
    Cycles(1, 300);
    // The worker notices the lost connection in its next cycle, posts alarm code 3 once and leaves
    // the reaction to OnAlarm.
    connected = false;
    Cycles(1, 100);
    ASSERT_TRUE(posts.WaitFor(CInertiaIdentify::WM_TUNE_ALARM));
    EXPECT_EQ(Codes(CInertiaIdentify::WM_TUNE_ALARM), std::vector<WPARAM>{3});
    // Called by hand in place of the window: it shows the prompt and writes the disabled state
    // 0x41.
    id.OnAlarm(3);
    EXPECT_FALSE(id.IsEnabled());
    EXPECT_EQ(id.JogState(), 3);
    EXPECT_EQ(prompts, std::vector<QString>{LoadResString(6277)});
    EXPECT_EQ(link.Log().back(), (Write{0x200A, 0x41}));
}

// ---- current loop ----

TEST_F(IdentifyTest, CurrentLoopLevelIsNinetyNineMinusTheRegister)
{
    struct Case
    {
        UINT reg;
        int level;
    } cases[] = {{0, 99}, {99, 0}, {49, 50}};
    // A level is 99 minus the register, so 0 reads as 99 and 49 as 50.
    for (const auto& c : cases) {
        link.Set(0x1E16, c.reg);
        CCurrentLoopTune tune(Env());
        tune.Open();
        EXPECT_EQ(tune.m_nLevel, c.level) << c.reg;
    }
    CCurrentLoopTune tune(Env());
    tune.m_nLevel = 0;
    // At either end the step is refused and the level stays as it is, so it keeps within 0 to 99.
    EXPECT_FALSE(tune.LevelDown());
    EXPECT_EQ(tune.m_nLevel, 0);
    tune.m_nLevel = 99;
    EXPECT_FALSE(tune.LevelUp());
    EXPECT_EQ(tune.m_nLevel, 99);
    EXPECT_TRUE(tune.LevelDown());
    EXPECT_EQ(tune.m_nLevel, 98);
}

TEST_F(IdentifyTest, CurrentLoopStartsInOrderAndEndsWhenTheCommandReadsZero)
{
    link.Set(0x1E16, 49);
    link.Set(0x2010, 0);
    CCurrentLoopTune tune(Env());
    tune.Open();
    tune.m_nLevel = 60;
    ASSERT_TRUE(tune.Start());
    // The access code comes first, then the level (99 - 60 = 39), and last the command that starts
    // the tuning.
    EXPECT_EQ(link.Log(), (std::vector<Write>{{0x0500, 9052}, {0x1E16, 39}, {0x2010, 3}}));
    EXPECT_TRUE(GetSysParam().m_bCurrentLoopTuning.load());
    EXPECT_FALSE(tune.m_bStartEnabled);
    EXPECT_EQ(tune.m_lamp, CCurrentLoopTune::Lamp::Running);
    // a failed read of the command register is no end
    link.Unmap(0x2010);
    ASSERT_TRUE(clock.WaitAsleep());
    Cycles(3);
    EXPECT_TRUE(posts.All().empty());
    // The command reads 0 again, which is the end of the run.
    link.Set(0x2010, 0);
    // The drive reports another level than the one requested, so the result text shows 99 - 37 =
    // 62 and not 60.
    link.Set(0x1E16, 37);
    Cycles(1);
    ASSERT_TRUE(posts.WaitFor(WM_IDENTIFY_RESULT));
    EXPECT_EQ(Codes(WM_IDENTIFY_RESULT), std::vector<WPARAM>{0});
    tune.OnResult(0);
    EXPECT_EQ(tune.m_strResult, "辨识等级：62");
    EXPECT_EQ(tune.m_lamp, CCurrentLoopTune::Lamp::Success);
    EXPECT_EQ(prompts, std::vector<QString>{LoadResString(35001)});
    // OnResult releases the global flag and the start button together.
    EXPECT_FALSE(GetSysParam().m_bCurrentLoopTuning.load());
    EXPECT_TRUE(tune.m_bStartEnabled);
}

TEST_F(IdentifyTest, CurrentLoopRefusals)
{
    struct Case
    {
        const char* what;
        std::map<UINT, UINT> regs;
        bool linear;
        bool accessCode;
        UINT text;
        std::vector<Write> writes;
    } cases[] = {
        {"poles not identified", {{0x0100, 14103}, {0x3044, 0}}, false, true, 35002, {{0x0500, 9052}}},
        {"linear, Hall method without a jog",
         {{0x1E00, 2}, {0x3044, 1}},
         true,
         true,
         35003,
         {{0x0500, 9052}}},
        {"no access code configured", {}, false, false, 6277, {}},
        {"fault", {{0x2028, 0x3000}}, false, true, 6283, {}},
    };
    // Each case starts from a new link, so a register not listed is not set up. The writes column
    // shows how far Start got: the pole and jog checks come after the access code, while the
    // missing code and the fault stop it before any write.
    for (const auto& c : cases) {
        FakeLink fresh;
        for (const auto& [reg, value] : c.regs)
            fresh.Set(reg, value);
        MotionEnv env = Env(false, c.linear);
        env.link = &fresh;
        if (!c.accessCode)
            env.accessCode.clear();
        prompts.clear();
        CCurrentLoopTune tune(env);
        EXPECT_FALSE(tune.Start()) << c.what;
        EXPECT_EQ(prompts, std::vector<QString>{LoadResString(c.text)}) << c.what;
        EXPECT_EQ(fresh.Log(), c.writes) << c.what;
        // A refused start must not leave the flag set, or pole identification would stay blocked.
        EXPECT_FALSE(GetSysParam().m_bCurrentLoopTuning.load());
    }
}

TEST_F(IdentifyTest, CurrentLoopFlagClearsWhenThePageGoes)
{
    // Keeps the command register off zero so the tuning cannot end by itself inside the block.
    link.Set(0x2010, 1);
    {
        CCurrentLoopTune tune(Env());
        ASSERT_TRUE(tune.Start());
        EXPECT_TRUE(GetSysParam().m_bCurrentLoopTuning.load());
    }
    EXPECT_FALSE(GetSysParam().m_bCurrentLoopTuning.load());
    EXPECT_TRUE(posts.All().empty()); // the stop posts nothing
}

// ---- poles ----

TEST_F(IdentifyTest, PoleOpeningReadsSwitchMethodsAndOffset)
{
    // 0x90000000 is 2415919104, above 2^31, so it also checks that the two words are joined as an
    // unsigned value.
    link.Set32(0x0107, 0x90000000u);
    link.Set(0x0109, 905);
    link.Set(0x1E00, 1);
    link.Set(0x0116, 1);
    CPoleIdentify dlg(CPoleIdentify::Variant::Absolute, Env(true));
    // A failed read of the switch counts as on, as the next check shows.
    dlg.Open(); // 0x1E03 unmapped: the read fails
    EXPECT_TRUE(dlg.m_bPhaseIdentify);
    EXPECT_DOUBLE_EQ(dlg.m_dOffset, 2415919104.0);
    EXPECT_DOUBLE_EQ(dlg.m_dAngle, 90.5);
    // The absolute variant takes the first two of the five configured methods.
    ASSERT_EQ(dlg.m_methods.size(), 2);
    EXPECT_EQ(dlg.m_methods[0].value, 0);
    EXPECT_EQ(dlg.m_methods[1].value, 1);
    EXPECT_EQ(dlg.m_nMethod, 1);
    EXPECT_EQ(dlg.m_strPhaseStatus, "相序状态：已调整");
    link.Set(0x1E03, 0);
    link.Set(0x0116, 0);
    CPoleIdentify general(CPoleIdentify::Variant::General, Env());
    general.Open();
    EXPECT_FALSE(general.m_bPhaseIdentify);
    // The general variant offers no method at all.
    EXPECT_TRUE(general.m_methods.isEmpty());
    EXPECT_EQ(general.m_strPhaseStatus, LoadResString(35102));
    // Near the top of the 32-bit range: 4294967280 must not appear as -16.
    general.OnPosition(0xFFFFFFF0u, 3599);
    EXPECT_DOUBLE_EQ(general.m_dOffset, 4294967280.0);
    EXPECT_DOUBLE_EQ(general.m_dAngle, 359.9);
}

TEST_F(IdentifyTest, PolePrechecks)
{
    // The same block has a different text in each variant, so both are tried while the flag is
    // set.
    GetSysParam().m_bCurrentLoopTuning.store(TRUE);
    CPoleIdentify absolute(CPoleIdentify::Variant::Absolute, Env(true));
    EXPECT_FALSE(absolute.Start());
    CPoleIdentify general(CPoleIdentify::Variant::General, Env());
    EXPECT_FALSE(general.Start());
    GetSysParam().m_bCurrentLoopTuning.store(FALSE);
    // A command register that already reads 1 means an identification is running, and a second
    // start is refused.
    link.Set(0x200B, 1);
    EXPECT_FALSE(general.Start());
    EXPECT_EQ(prompts, (std::vector<QString>{"电流环调谐中，无法启动磁极辨识", LoadResString(35203),
                                             LoadResString(35206)}));
    EXPECT_EQ(link.Count(0x200B, 1), 0);
}

TEST_F(IdentifyTest, PoleRunEndsWithTheSaveOrTheRestartQuestion)
{
    link.Set(0x200B, 0);
    link.Set(0x1E03, 1);
    link.Set(0x1E00, 0);
    link.Set32(0x0107, 0);
    link.Set(0x0109, 0);
    // The general variant ends by saving, the absolute one by asking for a restart; both run
    // against the same link and posts.
    for (bool ddr : {false, true}) {
        link.ClearLog();
        prompts.clear();
        int saves = 0;
        CPoleIdentify dlg(ddr ? CPoleIdentify::Variant::Absolute : CPoleIdentify::Variant::General, Env(ddr));
        // Replaces the save set up in Env() and counts its calls; its return value is 1 on the
        // first call.
        dlg.m_saveMotorParams = [&] { return ++saves; };
        dlg.Open();
        link.ClearLog();
        // -1 stands for no method, and then 0x1E00 is not written.
        dlg.m_nMethod = ddr ? 1 : -1;
        ASSERT_TRUE(dlg.Start());
        ASSERT_TRUE(clock.WaitAsleep());
        // The switch, and the method if there is one, are written before 0x200B starts the run.
        std::vector<Write> start{{0x0500, 9052}, {0x1E03, 1}};
        if (ddr)
            start.push_back({0x1E00, 1});
        start.push_back({0x200B, 1});
        EXPECT_EQ(link.Log(), start);
        EXPECT_FALSE(dlg.m_bStartEnabled);
        // The offset is in place before the command goes back to 0, so the worker's last reading
        // already has the result.
        link.Set32(0x0107, 4000000000u);
        link.Set(0x200B, 0);
        Cycles(1);
        // Posts are not cleared between the two passes, so the second pass waits for a second end
        // message.
        const size_t ends = ddr ? 2 : 1;
        ASSERT_TRUE(QTest_WaitFor([&] { return Codes(WM_IDENTIFY_RESULT).size() == ends; }));
        EXPECT_EQ(Codes(WM_IDENTIFY_RESULT).back(), 0u);
        dlg.OnResult(0);
        EXPECT_TRUE(dlg.m_bStartEnabled);
        if (!ddr) {
            EXPECT_EQ(link.Count(0x2006, 1), 1);
            EXPECT_EQ(saves, 1);
        } else {
            EXPECT_EQ(saves, 0);
            EXPECT_EQ(prompts, std::vector<QString>{LoadResString(35321)});
            // The prompt is answered with Yes, so the restart command goes out.
            EXPECT_EQ(link.Count(0x2004, 1), 1);
        }
    }
    // the worker showed the offset found, positive above 2^31
    EXPECT_GE(Codes(CPoleIdentify::WM_POLE_POSITION).size(), 2u);
    EXPECT_EQ(Codes(CPoleIdentify::WM_POLE_POSITION).back(), 4000000000u);
}

TEST_F(IdentifyTest, PoleStopRaisesTheEmergencyStopAndTheRunEndsWithIt)
{
    link.Set(0x200B, 0);
    CPoleIdentify dlg(CPoleIdentify::Variant::General, Env());
    link.Set(0x200B, 0);
    ASSERT_TRUE(dlg.Start());
    link.Set(0x200B, 1); // running
    ASSERT_TRUE(clock.WaitAsleep());
    // Writes the emergency stop and frees the start button at once; the worker is not stopped here
    // but notices the register in its next cycle.
    dlg.Stop();
    EXPECT_EQ(link.Log().back(), (Write{0x2002, 1}));
    EXPECT_TRUE(dlg.m_bStartEnabled);
    Cycles(1);
    ASSERT_TRUE(posts.WaitFor(WM_IDENTIFY_RESULT));
    // Code 2 marks an end by emergency stop, even though 0x200B still reads 1.
    EXPECT_EQ(Codes(WM_IDENTIFY_RESULT), std::vector<WPARAM>{2});
    dlg.OnResult(2);
    EXPECT_EQ(prompts.back(), LoadResString(32788));
}

TEST_F(IdentifyTest, DialogChoice)
{
    struct Case
    {
        std::optional<UINT> state, motor;
        bool flag, linear, ddr;
        int dialog;
    } cases[] = {
        {0x1000, 14003, false, false, false, 6055},
        {0x1000, 14003, false, true, false, 6899},
        {0x1000, 14003, false, false, true, 6899},
        {0x9000, 14003, false, false, false, 6055},
        {0x9000, 14003, false, true, false, 6151},
        {0x9000, 14003, false, false, true, 6151},
        {0x1000, 14003, true, false, true, 6151},
        {0x1000, 14103, false, false, false, 6151},
        {0x1000, 14303, false, false, true, 6151},
        {0x1000, 14203, false, false, true, 6899},
        {std::nullopt, std::nullopt, false, false, false, 6055},
        {std::nullopt, 14111, false, true, false, 6151},
    };
    // Bit 15 of 0x2028, the flag or certain motor codes lead to 6151. A linear or DDR motor
    // without any of these gets 6899, and the rest 6055. So 0x9000 with motor 14003 gives 6055 for
    // a rotary motor but 6151 for a linear one.
    for (const auto& c : cases) {
        FakeLink l;
        // Unmapped first, so a case without a state really is a failed read.
        l.Unmap(0x2028);
        if (c.state)
            l.Set(0x2028, *c.state);
        if (c.motor)
            l.Set(0x0100, *c.motor);
        EXPECT_EQ(ChoosePoleIdentifyDialog(&l, c.flag, c.linear, c.ddr), c.dialog)
            << c.state.value_or(0) << " " << c.motor.value_or(0) << " " << c.linear << c.ddr;
    }
}

// ---- linear direct drive ----

TEST_F(IdentifyTest, HallSectorsAndWarning)
{
    struct Case
    {
        int u, v, w, angle;
    } cases[] = {{0, 0, 1, 300}, {0, 1, 0, 180}, {0, 1, 1, 240}, {1, 0, 0, 60},
                 {1, 0, 1, 0},   {1, 1, 0, 120}, {0, 0, 0, 0},   {1, 1, 1, 0}};
    CHallIdentify hall(Env(false, true));
    for (const auto& c : cases) {
        // U, V and W sit in bits 13, 14 and 15, so (0, 0, 1) becomes 0x8000 and gives 300 degrees.
        const UINT word = static_cast<UINT>(c.u << 13 | c.v << 14 | c.w << 15);
        EXPECT_EQ(HallSectorAngle(c.u, c.v, c.w), c.angle);
        hall.OnHallState(word);
        EXPECT_EQ(hall.m_dPointer, c.angle);
        // Three equal signals are no valid sector. They also give angle 0, the same as the valid
        // (1, 0, 1), so the warning is what tells them apart.
        EXPECT_EQ(hall.m_bWarning, c.u == c.v && c.v == c.w);
    }
    hall.m_bReverse = true; // U from bit 15, W from bit 13
    // Bit 13 is U in the normal order but W when reversed, so the pattern is (0, 0, 1) again.
    hall.OnHallState(1u << 13);
    EXPECT_EQ(hall.m_nU, 0);
    EXPECT_EQ(hall.m_nW, 1);
    EXPECT_EQ(hall.m_dPointer, 300);
}

TEST_F(IdentifyTest, HallStartChecksBeforeItWrites)
{
    link.Set(0x0115, 0x0000); // no Hall sensors
    link.Set(0x2102, 0);
    CHallIdentify hall(Env(false, true));
    EXPECT_FALSE(hall.Start());
    // Bit 3 reports Hall sensors, so the check for their signals is now reached.
    link.Set(0x0115, 0x0008);
    EXPECT_FALSE(hall.Start()); // all signals low
    link.Set(0x2102, 0xE000);
    EXPECT_FALSE(hall.Start()); // all high
    EXPECT_EQ(prompts,
              (std::vector<QString>{LoadResString(35205), LoadResString(35204), LoadResString(35204)}));
    // Each refused start has written the access code and nothing else, so the drive's
    // identification registers are untouched.
    EXPECT_EQ(link.Log(), (std::vector<Write>{{0x0500, 9052}, {0x0500, 9052}, {0x0500, 9052}}));

    prompts.clear();
    link.ClearLog();
    // Only U is high, which is a valid pattern.
    link.Set(0x2102, 1u << 13);
    link.Set(0x1E05, 1);
    ASSERT_TRUE(hall.Start());
    // The request and the method are set before the command that starts the run.
    EXPECT_EQ(link.Log(), (std::vector<Write>{{0x0500, 9052}, {0x1E05, 1}, {0x1E00, 1}, {0x200B, 1}}));
    ASSERT_TRUE(clock.WaitAsleep());
    Cycles(1, 500); // a running identification waits 500 ms
    // The worker takes the request going back to 0 as the end.
    link.Set(0x1E05, 0);
    Cycles(1, 500);
    ASSERT_TRUE(posts.WaitFor(CHallIdentify::WM_HALL_RESULT));
    // After success the worker itself sets method 2 and orders the restart; OnResult then adds the
    // prompt and clears the request.
    EXPECT_EQ(link.Count(0x1E00, 2), 1);
    EXPECT_EQ(link.Count(0x2004, 1), 1);
    hall.OnResult(0);
    EXPECT_EQ(prompts, std::vector<QString>{LoadResString(35100)});
    EXPECT_EQ(link.Log().back(), (Write{0x1E05, 0}));
}

TEST_F(IdentifyTest, DdrOffersNoUpperMethods)
{
    link.Set(0x1E00, 3);
    CDDLIdentify ddr(Env(true));
    ddr.Open();
    ASSERT_EQ(ddr.m_methods.size(), 2);
    // The drive holds method 3, which is not among the two offered, so nothing is selected.
    EXPECT_EQ(ddr.m_nMethod, -1);
    CDDLIdentify linear(Env(false, true));
    linear.Open();
    EXPECT_EQ(linear.m_methods.size(), 5);
    EXPECT_EQ(linear.m_nMethod, 3);
    link.Set(0x2028, 0x9000); // bit 15 with a motor that needs no pole identification
    CDDLIdentify selected(Env(false, true));
    selected.Open();
    EXPECT_EQ(selected.m_methods.size(), 2);
    // This motor needs pole identification, which brings all five methods back although bit 15 is
    // still set.
    link.Set(0x0100, 14103);
    CDDLIdentify needed(Env(false, true));
    needed.Open();
    EXPECT_EQ(needed.m_methods.size(), 5);
}

TEST_F(IdentifyTest, UvwWithTheSequenceRightOnlyClearsTheRequest)
{
    link.Set(0x1E02, 1);
    link.Set(0x3045, 0);
    link.Set(0x0116, 0);
    CUVWIdentify uvw(Env(false, true));
    ASSERT_TRUE(uvw.Start());
    ASSERT_TRUE(clock.WaitAsleep());
    // 0x3045 is set to 1 as a marker: what it reads when 0x1E02 has gone back to 0 decides what
    // happens next.
    EXPECT_EQ(link.Log(), (std::vector<Write>{{0x0500, 9052}, {0x1E02, 1}, {0x3045, 1}}));
    link.ClearLog();
    // Still 1 at the end, so the sequence is right: the worker clears it and finishes without
    // touching 0x0115 or restarting.
    link.Set(0x3045, 1);
    link.Set(0x1E02, 0);
    Cycles(1);
    ASSERT_TRUE(posts.WaitFor(WM_IDENTIFY_RESULT));
    EXPECT_EQ(link.Log(), (std::vector<Write>{{0x3045, 0}}));
    uvw.OnResult(0);
    EXPECT_EQ(link.Log().back(), (Write{0x1E02, 0}));
    EXPECT_EQ(uvw.m_strStatus, LoadResString(35102));
}

TEST_F(IdentifyTest, UvwReversesTheSequenceAndRestarts)
{
    link.Set(0x1E02, 0);
    link.Set(0x3045, 0);
    link.Set(0x0115, 0x0008);
    link.Set(0x303D, 0);
    CUVWIdentify uvw(Env(false, true));
    ASSERT_TRUE(uvw.Start());
    ASSERT_TRUE(clock.WaitAsleep());
    link.ClearLog();
    // 0 at the end means the sequence has to be reversed.
    link.Set(0x3045, 0);
    link.Set(0x1E02, 0);
    Cycles(1); // 0x1E02 reads 0: the completion waits 500 ms
    // Bit 4 is flipped and the other bits are kept: 0x08 becomes 0x18. The access code is written
    // again before it.
    EXPECT_EQ(link.Log(), (std::vector<Write>{{0x0500, 9052}, {0x0115, 0x18}}));
    Cycles(1, 500); // then polls 0x303D every 100 ms
    Cycles(2, 100);
    // The restart waits until the drive confirms the new sequence through 0x303D.
    EXPECT_EQ(link.Count(0x2004, 1), 0);
    link.Set(0x303D, 1);
    Cycles(1, 100);
    ASSERT_TRUE(posts.WaitFor(WM_IDENTIFY_RESULT));
    EXPECT_EQ(Codes(WM_IDENTIFY_RESULT), std::vector<WPARAM>{0});
    EXPECT_EQ(link.Log().back(), (Write{0x2004, 1}));
}

TEST_F(IdentifyTest, UvwGivesUpWhenTheDriveNeverTakesTheSequence)
{
    link.Set(0x1E02, 0);
    link.Set(0x3045, 0);
    // Bit 4 is already set here, so the same flip clears it and 0x0008 is written.
    link.Set(0x0115, 0x0018);
    link.Set(0x303D, 0);
    CUVWIdentify uvw(Env(false, true));
    ASSERT_TRUE(uvw.Start());
    ASSERT_TRUE(clock.WaitAsleep());
    link.Set(0x3045, 0);
    link.Set(0x1E02, 0);
    Cycles(1);
    Cycles(1, 500);
    // 99 polls of 100 ms are still within the limit; the hundredth completes the 10 s.
    Cycles(99, 100);
    EXPECT_TRUE(posts.All().empty());
    Cycles(1, 100); // 10 s
    ASSERT_TRUE(posts.WaitFor(WM_IDENTIFY_RESULT));
    // Code 3 is the timeout. No restart is ordered, as the drive has not confirmed the change.
    EXPECT_EQ(Codes(WM_IDENTIFY_RESULT), std::vector<WPARAM>{3});
    EXPECT_EQ(link.Count(0x2004, 1), 0);
    EXPECT_EQ(link.Count(0x0115, 0x0008), 1);
    uvw.OnResult(3);
    EXPECT_EQ(prompts, std::vector<QString>{LoadResString(6277)});
}

TEST_F(IdentifyTest, LinearPoleEndsWithTheHostsEmergencyStop)
{
    link.Set(0x200B, 0);
    CDDLIdentify pole(Env(false, true));
    pole.Open();
    ASSERT_TRUE(pole.Start());
    link.Set(0x200B, 1);
    ASSERT_TRUE(clock.WaitAsleep());
    // A separate object that shares just the link with the pole controller, so the stop reaches
    // the worker through the drive's register alone.
    CDDLAllMonitor host(Env(false, true));
    host.RaiseEmergencyStop();
    Cycles(1);
    ASSERT_TRUE(posts.WaitFor(WM_IDENTIFY_RESULT));
    EXPECT_EQ(Codes(WM_IDENTIFY_RESULT), std::vector<WPARAM>{2});
    pole.OnResult(2);
    EXPECT_EQ(prompts, std::vector<QString>{LoadResString(32788)});
    // Here the start button is freed by OnResult, since the stop did not come through this
    // controller.
    EXPECT_TRUE(pole.m_bStartEnabled);
}

TEST_F(IdentifyTest, AQuitDuringARunPostsNothing)
{
    link.Set(0x200B, 0);
    link.Set(0x1E02, 0);
    link.Set(0x3045, 0);
    link.Set(0x0115, 0);
    // Never confirmed, so the worker stays in its wait until it is told to quit.
    link.Set(0x303D, 0);
    {
        CUVWIdentify uvw(Env(false, true));
        ASSERT_TRUE(uvw.Start());
        ASSERT_TRUE(clock.WaitAsleep());
        link.Set(0x1E02, 0);
        link.Set(0x3045, 0);
        Cycles(1); // inside the wait for 0x303D
        CDDLIdentify pole(Env(false, true));
        // Keeps the pole run from ending by itself before Destroy.
        link.Set(0x200B, 1);
        ASSERT_TRUE(pole.Start());
        // Both workers are stopped mid-run, one while polling and one just started, and neither
        // may post a result to a window that is closing.
        pole.Destroy();
        uvw.Destroy();
    }
    EXPECT_TRUE(posts.All().empty());
}

} // namespace
