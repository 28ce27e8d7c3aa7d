// Tessvane's identification controllers over one slave of the drive-link fake's EtherCAT face
// (described by the shipped model database): inertia, the rotary direct drives' pole
// identification, the UVW order, the linear pole identification, the current loop and the host's
// monitor; what they write and in which order, their checks and texts.
#include "identify/tessvane/Identification.h"

#include "motion/TvSlaveFixture.h"

using tvtest::Write;

namespace {

class TvIdentifyTest : public tvtest::TvSlaveTest
{
protected:
    TvIdentifyTest()
    {
        EXPECT_TRUE(LoadShippedModel());
        for (UINT reg :
             {0x1A03u, 0x1A05u, 0x1A06u, 0x1A07u, 0x200Au, 0x3031u, 0x060Au, 0x200Bu, 0x2108u, 0x0109u,
              0x1E02u, 0x3045u, 0x0115u, 0x303Du, 0x2004u, 0x2010u, 0x3044u, 0x0500u, 0x0911u})
            drive.Set(reg, 0);
        drive.Set32(0x0107, 0);
        drive.Set32(0x0924, 0);
        drive.Set(0x1E16, 20);
        drive.Set(0x3044, 1);
    }
    // Workers that never wait: a procedure runs to its end at once.
    kovalin::MotionEnv Quick()
    {
        kovalin::MotionEnv env = Env();
        env.sleep = [](int, const std::atomic<bool>&) {};
        return env;
    }
    // The end code the worker posted.
    WPARAM EndCode()
    {
        EXPECT_TRUE(posts.WaitFor(kovalin::WM_IDENTIFY_RESULT));
        for (const auto& p : posts.All())
            if (p.first == kovalin::WM_IDENTIFY_RESULT)
                return p.second;
        return WPARAM(-1);
    }
};

TEST_F(TvIdentifyTest, InertiaChecksItsRangesAndTheOnlineSwitch)
{
    tessvane::CInertiaIdentify id(Env());
    id.Open();
    EXPECT_EQ(id.m_nMaxSpeed, 500);
    EXPECT_EQ(id.m_nAccTime, 125);
    EXPECT_EQ(id.m_nMode, 0);
    EXPECT_EQ(id.SpeedGroupText(), "惯量推定时最大速度[100, 1000]");
    struct Case
    {
        long long speed, time;
        const char* refusal;
    } cases[] = {{99, 125, "最大速度超限[100, 1000]"},
                 {1001, 125, "最大速度超限[100, 1000]"},
                 {500, 19, "加速时间超限[20, 800]"},
                 {500, 801, "加速时间超限[20, 800]"},
                 {100, 20, nullptr},
                 {1000, 800, nullptr}};
    for (const Case& c : cases) {
        prompts.clear();
        id.m_nMaxSpeed = c.speed;
        id.m_nAccTime = c.time;
        EXPECT_EQ(id.ValidateParams(), c.refusal ? FALSE : TRUE) << c.speed << " " << c.time;
        EXPECT_EQ(prompts,
                  c.refusal ? std::vector<QString>{QString::fromUtf8(c.refusal)} : std::vector<QString>{});
    }
    // online identification on: refused before anything is written
    drive.Set(0x1A03, 1);
    prompts.clear();
    drive.ClearLog();
    EXPECT_FALSE(id.Enable());
    EXPECT_EQ(prompts,
              std::vector<QString>{"驱动器已开启在线惯量辨识模式，如需进行离线惯量辨识，请先关闭在线惯量辨识"
                                   "（P1A03=0）!"});
    EXPECT_TRUE(drive.Log().empty());
}

TEST_F(TvIdentifyTest, InertiaJogsByTheCommandWordAndDownloadsHundredths)
{
    tessvane::CInertiaIdentify id(Env());
    id.Open();
    id.m_nMode = 1;
    id.m_nMaxSpeed = 600;
    id.m_nAccTime = 100;
    drive.ClearLog();
    ASSERT_TRUE(id.Enable());
    EXPECT_EQ(drive.Log(), (std::vector<Write>{{0x1A05, 1}, {0x1A06, 600}, {0x1A07, 100}}));
    ASSERT_TRUE(clock.WaitSleeps(1)); // the 300 ms before the first command word
    clock.Advance(300);
    ASSERT_TRUE(clock.WaitSleeps(2));
    EXPECT_EQ(drive.Log().back(), (Write{0x200A, 0x01}));
    // held forward, then released: the next word is 1 again
    id.OnJogButton(kovalin::CInertiaIdentify::kForwardButton, 0x0201);
    drive.Set(0x3031, 250);
    clock.Advance(100);
    ASSERT_TRUE(clock.WaitSleeps(3));
    EXPECT_EQ(drive.Log().back(), (Write{0x200A, 0x11}));
    ASSERT_TRUE(posts.WaitFor(kovalin::CInertiaIdentify::WM_INERTIA_VALUE));
    EXPECT_DOUBLE_EQ(id.InertiaRatio(), 2.5);
    id.OnJogButton(kovalin::CInertiaIdentify::kForwardButton, 0x0202);
    clock.Advance(100);
    ASSERT_TRUE(clock.WaitSleeps(4));
    EXPECT_EQ(drive.Log().back(), (Write{0x200A, 0x01}));
    drive.ClearLog();
    id.OnEnableButton(); // stop
    EXPECT_EQ(drive.Log(), (std::vector<Write>{{0x200A, 0x41}}));

    struct Case
    {
        double ratio;
        UINT written;
    } downloads[] = {{2.5, 250}, {0.29, 29}, {2.999, 299}, {1.15, 115}};
    for (const Case& c : downloads) {
        prompts.clear();
        drive.ClearLog();
        id.SetInertiaRatio(c.ratio);
        EXPECT_TRUE(id.Download()) << c.ratio;
        EXPECT_EQ(drive.Log(), (std::vector<Write>{{0x060A, c.written}})) << c.ratio;
        EXPECT_EQ(prompts, std::vector<QString>{"惯量比更新成功！"});
    }
    prompts.clear();
    drive.FailWrite(0x060A);
    EXPECT_FALSE(id.Download());
    EXPECT_EQ(prompts, std::vector<QString>{"惯量比更新失败！"});
}

TEST_F(TvIdentifyTest, RotaryPoleIdentificationRefusesARunningDriveAndEndsWithTheSave)
{
    drive.Set32(0x0107, 3000000000u);
    drive.Set(0x0109, 1234);
    int saves = 0;
    kovalin::MotionEnv env = Quick();
    env.saveMotorParams = [&saves] { return ++saves; };
    tessvane::CDDRIdentify id(env);
    id.Open();
    EXPECT_DOUBLE_EQ(id.m_dOffset, 3000000000.0); // unsigned
    EXPECT_DOUBLE_EQ(id.m_dAngle, 123.4);

    drive.Set(0x200B, 1);
    drive.ClearLog();
    EXPECT_FALSE(id.Start());
    EXPECT_EQ(prompts, std::vector<QString>{"请确认设备是否正在运行或者故障！"});
    EXPECT_EQ(drive.Log(), (std::vector<Write>{{0x0500, 1234}}));

    // 0x426 in the fault code does not end the run; the drive clears 0x200B when it is done
    drive.Set(0x200B, 0);
    drive.Set(0x2108, 0x426);
    drive.ScriptReads(0x200B, {0, 1, 1, 0}); // the start check, then the worker's polls
    prompts.clear();
    drive.ClearLog();
    ASSERT_TRUE(id.Start());
    EXPECT_EQ(drive.Log(), (std::vector<Write>{{0x0500, 1234}, {0x200B, 1}}));
    EXPECT_EQ(EndCode(), 0u);
    EXPECT_EQ(drive.Reads(0x2108), 3);
    ASSERT_TRUE(posts.WaitFor(tessvane::CDDRIdentify::WM_POLE_POSITION));
    id.OnResult(0);
    EXPECT_EQ(saves, 1);
    EXPECT_TRUE(prompts.empty());
    EXPECT_TRUE(id.m_bStartEnabled);
}

TEST_F(TvIdentifyTest, RotaryPoleIdentificationEnds)
{
    struct Case
    {
        const char* name;
        std::function<void()> setup;
        WPARAM code;
        const char* text;
    } cases[] = {
        {"fault", [this] { drive.Set(0x2108, 0x0410); }, 1, "设备故障，磁极辨识失败"},
        {"emergency stop",
         [this] {
             drive.ScriptReads(0x2002, {0, 1});
         },
         2, "设备急停，磁极辨识中止"},
        {"status", [] {}, 3, "磁极辨识失败:通信故障或者编码器故障"},
    };
    for (const Case& c : cases) {
        drive.ClearScript();
        drive.Set(0x2108, 0);
        drive.Set(0x200B, 1);
        // idle at the start check, running afterwards; or no answer at all then
        std::vector<std::optional<UINT>> status(c.code == 3 ? 11 : 1, std::nullopt);
        status.front() = 0;
        drive.ScriptReads(0x200B, status);
        c.setup();
        posts.Clear();
        prompts.clear();
        int saves = 0;
        kovalin::MotionEnv env = Quick();
        env.saveMotorParams = [&saves] { return ++saves; };
        tessvane::CDDRIdentify id(env);
        ASSERT_TRUE(id.Start()) << c.name;
        EXPECT_EQ(EndCode(), c.code) << c.name;
        id.OnResult(int(c.code));
        EXPECT_EQ(prompts, std::vector<QString>{QString::fromUtf8(c.text)}) << c.name;
        EXPECT_EQ(saves, 0) << c.name;
    }
    // "停止" raises the emergency stop, which ends the run
    drive.ClearScript();
    tessvane::CDDRIdentify id(Env());
    drive.ClearLog();
    id.Stop();
    EXPECT_EQ(drive.Log(), (std::vector<Write>{{0x2002, 1}}));
    // a drive in emergency stop asks first; No writes nothing more
    drive.Set(0x2002, 1);
    drive.Set(0x200B, 0);
    answer = IDNO;
    prompts.clear();
    drive.ClearLog();
    EXPECT_FALSE(id.Start());
    EXPECT_EQ(prompts, std::vector<QString>{"设备处于急停状态，取消急停继续请点击“是”"});
    EXPECT_EQ(drive.Log(), (std::vector<Write>{{0x0500, 1234}}));
}

TEST_F(TvIdentifyTest, UvwOrderKeptOrReversedWithTheRestart)
{
    // the drive finds the order right: only the request is cleared
    drive.ScriptReads(0x1E02, {0}); // the run is over at the first poll
    drive.ScriptReads(0x3045, {1});
    {
        tessvane::CUVWIdentify id(Quick());
        ASSERT_TRUE(id.Start());
        EXPECT_EQ(EndCode(), 0u);
        id.OnResult(0);
    }
    EXPECT_EQ(drive.Log(),
              (std::vector<Write>{{0x0500, 1234}, {0x1E02, 1}, {0x3045, 1}, {0x3045, 0}, {0x1E02, 0}}));
    EXPECT_EQ(prompts, std::vector<QString>{"辨识完成"});

    // reversed: the phase bit toggles, the drive takes it, the drive restarts
    drive.ClearLog();
    drive.ClearScript();
    posts.Clear();
    prompts.clear();
    drive.Set(0x0115, 0x0008);
    drive.ScriptReads(0x3045, {0}); // the drive's verdict: reverse it
    drive.ScriptReads(0x303D, {0, 0, 1});
    drive.ScriptReads(0x1E02, {0});
    {
        tessvane::CUVWIdentify id(Quick());
        ASSERT_TRUE(id.Start());
        EXPECT_EQ(EndCode(), 0u);
        id.OnResult(0);
    }
    EXPECT_EQ(drive.Log(), (std::vector<Write>{{0x0500, 1234},
                                               {0x1E02, 1},
                                               {0x3045, 1},
                                               {0x0500, 1234},
                                               {0x0115, 0x0018},
                                               {0x2004, 1},
                                               {0x1E02, 0}}));
    EXPECT_EQ(drive.Reads(0x303D), 3);
}

TEST_F(TvIdentifyTest, UvwGivesUpWhenTheDriveNeverTakesTheOrder)
{
    drive.Set(0x303D, 0);
    drive.ScriptReads(0x3045, {0});
    drive.ScriptReads(0x1E02, {0});
    tessvane::CUVWIdentify id(Quick());
    ASSERT_TRUE(id.Start());
    EXPECT_EQ(EndCode(), 3u);
    // one read right after the 500 ms pause, then one every 100 ms up to 10 s
    EXPECT_EQ(drive.Reads(0x303D), 101);
    EXPECT_EQ(drive.Count(0x2004, 1), 0);
    id.OnResult(3);
    EXPECT_EQ(prompts, std::vector<QString>{"等待驱动器确认超时"});
    EXPECT_EQ(drive.Log().back(), (Write{0x1E02, 0}));

    // a start the drive refuses
    prompts.clear();
    drive.FailWrite(0x3045);
    tessvane::CUVWIdentify other(Quick());
    EXPECT_FALSE(other.Start());
    EXPECT_EQ(prompts, std::vector<QString>{"通信异常"});
}

TEST_F(TvIdentifyTest, LinearPoleIdentificationOffersEveryMethod)
{
    drive.Set(0x1E00, 3);
    tessvane::CDDLIdentify id(Quick());
    id.Open();
    ASSERT_EQ(id.m_methods.size(), 5); // 0..4: the upper ones too
    EXPECT_EQ(id.m_methods[id.m_nMethod].value, 3);
    id.m_nMethod = 1;
    drive.ClearLog();
    drive.ScriptReads(0x200B, {0});
    ASSERT_TRUE(id.Start());
    EXPECT_EQ(EndCode(), 0u);
    id.OnResult(0);
    EXPECT_EQ(drive.Log(), (std::vector<Write>{{0x1E00, 1}, {0x0500, 1234}, {0x200B, 1}}));
    EXPECT_EQ(prompts, std::vector<QString>{"辨识完成"});
}

TEST_F(TvIdentifyTest, CurrentLoopLevelThroughP1E22)
{
    tessvane::CCurrentLoopTune tune(Quick());
    tune.Open();
    EXPECT_EQ(tune.m_nLevel, 79); // P1E22 = 20
    tune.m_nLevel = 0;
    drive.ClearLog();
    drive.ScriptReads(0x2010, {0});
    ASSERT_TRUE(tune.Start());
    EXPECT_EQ(drive.Log(), (std::vector<Write>{{0x0500, 1234}, {0x1E16, 99}, {0x2010, 3}}));
    EXPECT_EQ(EndCode(), 0u);
    drive.Set(0x1E16, 20);
    tune.OnResult(0);
    EXPECT_EQ(tune.m_strResult, "辨识等级：79");
    EXPECT_EQ(prompts, std::vector<QString>{"调整完成"});
    EXPECT_EQ(tune.m_lamp, kovalin::CCurrentLoopTune::Lamp::Success);

    // the pole identification not done: refused after the access code
    drive.Set(0x3044, 0);
    prompts.clear();
    drive.ClearLog();
    EXPECT_FALSE(tune.Start());
    EXPECT_EQ(prompts, std::vector<QString>{"电流环调谐前请先进行磁极辨识!"});
    EXPECT_EQ(drive.Log(), (std::vector<Write>{{0x0500, 1234}}));
    drive.Set(0x3044, 1);
    prompts.clear();
    drive.FailWrite(0x2010);
    EXPECT_FALSE(tune.Start());
    EXPECT_EQ(prompts, std::vector<QString>{"通信失败"});
}

TEST_F(TvIdentifyTest, HostMonitorShowsAngleAndPulsesEvery200Ms)
{
    drive.Set(0x0911, 1234); // P0917, 0.1 degree
    drive.Set32(0x0924, UINT(-5));
    kovalin::CDDLAllMonitor monitor(Env());
    monitor.Start();
    ASSERT_TRUE(clock.WaitSleeps(1));
    clock.Advance(200);
    ASSERT_TRUE(clock.WaitSleeps(2));
    monitor.Stop();
    std::vector<std::pair<UINT, WPARAM>> seen = posts.All();
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0], (std::pair<UINT, WPARAM>{kovalin::WM_ELECTRIC_ANGLE, 123}));
    EXPECT_EQ(int(seen[1].second), -5);
    EXPECT_EQ(seen[1].first, kovalin::CDDLAllMonitor::WM_FEEDBACK_PULSES);
    EXPECT_EQ(drive.ReadAddresses(), (std::vector<UINT>{0x0911, 0x0924, 0x0911, 0x0924}));
}

} // namespace
