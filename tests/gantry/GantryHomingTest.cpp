// The older gantry wizard's homing step without its window, on the stepped two-station bench: the
// mode list and the start-up reads, the range checks, the enable sequence of either station (the
// slave's writes through the relay), refusals before any write, the homing run and its reports, a
// drive fault, and the release and destroy words.
#include "gantry/kovalin/GantryHoming.h"
#include "gantry/GantryBench.h"
#include "sim/drive/HomingResponder.h"

#include <gtest/gtest.h>

#include <condition_variable>

using namespace kovalin;
using namespace gantrytest;
using Write = testsupport::FakeDriveLink::Write;
using Writes = std::vector<Write>;

namespace {

// The tests call CGantryHoming on their own thread while its worker is parked after one cycle.
// They run further cycles by calling StatusCycle and deliver its reports by calling
// OnStatusRefresh, so the order of writes can be compared exactly.
class GantryHomingTest : public ::testing::Test
{
protected:
    // Clears the command words of both stations, then gives the master the values the page reads
    // when it opens. Only the slave gets a homing responder; on the master the tests set the
    // result word 0x302D by hand.
    void SetUp() override
    {
        SetUILanguage(LANG_CHINESE_SIMPLIFIED);
        for (UINT a : {0x3000u, 0x3001u, 0x3008u, 0x302Du, 0x302Eu, 0x223Bu})
            bench.master.Set(a, 0);
        for (UINT a : {0x3000u, 0x3001u, 0x3008u, 0x302Du, 0x302Eu})
            bench.slave.drive.SetRegister(static_cast<uint16_t>(a), 0);
        bench.master.Set(0x132D, 0xFFFD); // -3
        bench.master.Set(0x132E, 200);
        bench.master.Set(0x132F, 20);
        bench.master.Set(0x1330, 2000);
        bench.master.Set32(0x1333, static_cast<UINT>(-5));
        bench.master.Set(0x1331, 115);
        sim::HomingResponder::Attach(bench.slave.drive);
    }
    // The worker may be waiting on m_gate with m_mutex. Both are declared after homing and would
    // be destroyed before it, so the page and its worker are ended here first.
    void TearDown() override { homing.reset(); }

    // Makes the step and runs its start-up reads, so the values are loaded on return. By default
    // it uses the codes of a drive without P2268.
    CGantryHoming& Open(bool hasP2268 = false)
    {
        MotionEnv env = bench.Env();
        if (!hasP2268)
            env.codes = &older;
        // The worker's pause holds it after its first cycle; the test runs the next ones itself.
        env.sleep = [this](int ms, const std::atomic<bool>& quit) {
            // The worker's pause is recognised by its 100 ms. Any other sleep only moves the
            // bench's clock forward and takes no real time.
            if (ms != 100) {
                bench.master.Advance(std::chrono::milliseconds(ms));
                return;
            }
            std::unique_lock l(m_mutex);
            ++m_waits;
            m_gate.notify_all();
            // Whoever sets quit does not notify m_gate, so the flag is looked at every
            // millisecond.
            while (!quit.load())
                m_gate.wait_for(l, std::chrono::milliseconds(1));
        };
        axes = std::make_unique<CGantryAxes>(env, &lock);
        homing = std::make_unique<CGantryHoming>(
            GantryHomingKindOld(), *axes,
            [this](UINT msg, WPARAM w, LPARAM) {
                // Reports can come from the worker's thread, so the list is locked. They are only
                // recorded, never delivered.
                std::lock_guard g(m_mutex);
                posts.push_back({msg, w});
            },
            [this] { ++identify; });
        homing->OnInitDialog();
        return *homing;
    }
    // Returns once the worker has finished a cycle and entered its pause. There is no time limit,
    // so call it only after a successful enable. m_waits is not reset, so it holds only for the
    // first worker of a test.
    void FirstCycle()
    {
        std::unique_lock l(m_mutex);
        m_gate.wait(l, [&] { return m_waits > 0; });
    }
    std::vector<std::pair<UINT, WPARAM>> Posts()
    {
        std::lock_guard g(m_mutex);
        return posts;
    }
    // The master's own writes, the relay's aside.
    Writes MasterWrites() const
    {
        Writes out;
        // 0x093B to 0x093E carry the relay's traffic to the slave; leaving them out shows what was
        // meant for the master itself.
        for (const Write& w : bench.master.Log())
            if (w.first < 0x093B || w.first > 0x093E)
                out.push_back(w);
        return out;
    }
    Writes SlaveWrites() const
    {
        Writes out;
        for (const auto& r : sim::DecodeRequests(bench.slave.drive))
            if (r.IsWrite())
                out.push_back({r.address, r.Value()});
        return out;
    }

    Prompts prompts;
    SteppedGantry bench;
    OlderCodes older;
    CGantryLock lock;
    // Declared before homing, which refers to it, so it is destroyed later.
    std::unique_ptr<CGantryAxes> axes;
    std::unique_ptr<CGantryHoming> homing;
    std::mutex m_mutex;
    std::condition_variable m_gate;
    int m_waits = 0;
    std::vector<std::pair<UINT, WPARAM>> posts;
    int identify = 0;
};

TEST_F(GantryHomingTest, ModeListAndStartUpReads)
{
    bench.ClearLogs();
    CGantryHoming& h = Open();
    ASSERT_EQ(h.m_mode.texts.size(), 44);
    EXPECT_EQ(h.m_mode.texts.front(), "-54");
    // From -5 at index 4 up to 35 with 0 left out there are 40 modes; with the four before them
    // that makes 44.
    EXPECT_EQ(h.m_mode.texts[4], "-5");
    EXPECT_EQ(h.m_mode.texts.back(), "35");
    EXPECT_EQ(h.m_mode.Find("0"), -1);
    EXPECT_EQ(h.m_mode.data[h.m_mode.Find("-54")], -54);
    // The master's values, read in order and shown.
    EXPECT_EQ(h.m_mode.Selected(), "-3");
    EXPECT_EQ(h.m_nHighSpeed, 200);
    EXPECT_EQ(h.m_nLowSpeed, 20);
    EXPECT_EQ(h.m_nAccDec, 2000);
    EXPECT_EQ(h.m_nOffset, -5);
    EXPECT_DOUBLE_EQ(h.m_dSearchTime, 1.15);
    EXPECT_EQ(h.m_strSpeedUnit, "mm/s");
    EXPECT_EQ(h.m_strAccUnit, "mm/s*s");
    std::vector<UINT> reads = bench.master.ReadAddresses();
    std::vector<UINT> expected = {0x132D};
    // Where the drive has an offset type, it is read second, right after the mode.
    if (h.m_bOffsetTypeKnown)
        expected.push_back(0x1335);
    for (UINT r : {0x132Eu, 0x132Fu, 0x1330u, 0x1333u, 0x1331u})
        expected.push_back(r);
    EXPECT_EQ(reads, expected);

    // A failed read ends the reading there.
    homing.reset();
    bench.ClearLogs();
    bench.master.FailRead(0x132F);
    CGantryHoming& again = Open();
    EXPECT_EQ(bench.master.Reads(0x1330), 0);
    // The read that failed comes before the one for the acceleration, so the field keeps its
    // initial 1000 and not the drive's 2000. No message is shown for it.
    EXPECT_EQ(again.m_nAccDec, 1000);
    EXPECT_TRUE(prompts.Texts().isEmpty());
}

TEST_F(GantryHomingTest, RangesAndTheSearchTimeWord)
{
    CGantryHoming& h = Open();
    // The rows try the limits and the first value beyond them: 3000 passes and 3001 is refused.
    // Each refusal must raise exactly one message.
    const struct
    {
        int acc, high, low;
        std::int64_t offset;
        double time;
        const char* refusal; // null: passes
    } cases[] = {
        {1000, 3000, 1000, 0, 500.0, nullptr},
        {1000, 3001, 10, 0, 500.0, "回零高速度超范围[0, 3000]。"},
        {1000, -1, 10, 0, 500.0, "回零高速度超范围[0, 3000]。"},
        {1000, 100, 1001, 0, 500.0, "回零低速度超范围[0, 1000]。"},
        {65536, 100, 10, 0, 500.0, "回零加减速度超范围[0, 65535]。"},
        {0, 0, 0, 1073741824, 0.0, nullptr},
        {0, 0, 0, -1073741824, 655.35, nullptr},
        {0, 0, 0, 1073741825, 1.0, "原点偏置超范围[-1073741824, 1073741824]。"},
        {0, 0, 0, 0, 655.36, "原点超时时间超范围[0.00, 655.35]。"},
        {0, 0, 0, 0, -0.01, "原点超时时间超范围[0.00, 655.35]。"},
    };
    for (const auto& c : cases) {
        prompts.Clear();
        h.m_nAccDec = c.acc;
        h.m_nHighSpeed = c.high;
        h.m_nLowSpeed = c.low;
        h.m_nOffset = c.offset;
        h.m_dSearchTime = c.time;
        EXPECT_EQ(h.ValidateHomingParams() != FALSE, c.refusal == nullptr) << c.high << " " << c.offset;
        EXPECT_EQ(prompts.Texts(), c.refusal ? QStringList{QString::fromUtf8(c.refusal)} : QStringList{});
    }
    // The word is the time in hundredths, and it has to be rounded: 0.29 * 100 is slightly below
    // 29 in floating point, so cutting it off would send 28. 1.15 has the same problem.
    for (const auto& [time, word] : {std::pair{655.35, 65535u}, {1.15, 115u}, {0.29, 29u}}) {
        h.m_dSearchTime = time;
        bench.ClearLogs();
        ASSERT_TRUE(h.WriteHomingParams());
        EXPECT_EQ(bench.master.Count(0x1331, word), 1) << time;
    }
}

TEST_F(GantryHomingTest, MasterEnableHomingAndRelease)
{
    CGantryHoming& h = Open();
    h.m_mode.sel = h.m_mode.Find("-54");
    h.m_nOffset = -1073741824;
    bench.ClearLogs();
    ASSERT_TRUE(h.OnEnable()) << prompts.Texts().join('|').toStdString();
    EXPECT_TRUE(h.IsEnabled());
    EXPECT_FALSE(h.InputsEnabled());
    // Negative values go out in two's complement: -54 is 65536 - 54 = 0xFFCA in 16 bits, and
    // -1073741824 is 0xC0000000 in 32.
    Writes expected = {{0x132D, 0xFFCA}, {0x132E, 200},         {0x132F, 20},
                       {0x1330, 2000},   {0x1333, 0xC0000000u}, {0x1331, 115}};
    if (h.m_bOffsetTypeKnown)
        expected.push_back({0x1335, 0});
    // The servo is switched on only after all parameters have been written.
    expected.insert(expected.end(), {{0x3008, 1}, {0x3001, 1}});
    FirstCycle();
    Writes sent = MasterWrites();
    ASSERT_GE(sent.size(), expected.size() + 1);
    EXPECT_EQ(Writes(sent.begin(), sent.begin() + static_cast<long>(expected.size())), expected);
    EXPECT_EQ(sent[expected.size()], (Write{0x3000, 70})); // the worker's keep-alive
    EXPECT_TRUE(SlaveWrites().empty());

    // Homing: the drive's end report, once, then the acknowledgement.
    h.OnHoming();
    EXPECT_TRUE(h.IsRunning());
    EXPECT_EQ(h.HomingText(), "停止回零");
    EXPECT_EQ(bench.master.Reg(0x302E), 1u);
    EXPECT_TRUE(h.StatusCycle());
    // As long as 0x302D is 0 the homing is under way, and a cycle reports nothing.
    EXPECT_TRUE(Posts().empty());
    bench.master.Set(0x302D, 1);
    EXPECT_TRUE(h.StatusCycle());
    EXPECT_TRUE(h.StatusCycle());
    // Two cycles saw the finished word but only one report was made. The codes are 0 for done, 1
    // for a drive fault and 2 for a failed homing.
    EXPECT_EQ(Posts(), (std::vector<std::pair<UINT, WPARAM>>{{WM_GANTRY_HOMING_STATUS, 0}}));
    EXPECT_FALSE(h.IsRunning());
    h.OnStatusRefresh(0);
    EXPECT_EQ(bench.master.Reg(0x302E), 0u);
    EXPECT_EQ(prompts.Texts(), QStringList{"回零完成"});

    // A failed run says so.
    bench.master.Set(0x302D, 2);
    h.OnHoming();
    EXPECT_TRUE(h.StatusCycle());
    EXPECT_EQ(Posts().back(), (std::pair<UINT, WPARAM>{WM_GANTRY_HOMING_STATUS, 2}));
    h.OnStatusRefresh(2);
    EXPECT_EQ(prompts.Texts().back(), "回零失败");

    bench.ClearLogs();
    // OnEnable switches both ways. The release turns homing off before the servo, and 0x3000 gets
    // its 40 last.
    ASSERT_TRUE(h.OnEnable()); // the release
    EXPECT_FALSE(h.IsEnabled());
    EXPECT_FALSE(h.IsWorkerRunning());
    EXPECT_TRUE(h.InputsEnabled());
    EXPECT_EQ(MasterWrites(), (Writes{{0x302E, 0}, {0x3008, 0}, {0x3000, 40}}));
    EXPECT_EQ(h.EnableText(), "使能ON");
}

TEST_F(GantryHomingTest, SlaveThroughTheRelay)
{
    CGantryHoming& h = Open();
    h.SelectStation(false);
    // The slave starts with another mode, so the page's -3 has to replace it.
    bench.slave.drive.SetRegister(0x132D, 7);
    bench.ClearLogs();
    ASSERT_TRUE(h.OnEnable()) << prompts.Texts().join('|').toStdString();
    FirstCycle();
    // Every write went to the slave, each as the relay's address, data and write command.
    EXPECT_TRUE(MasterWrites().empty());
    const Writes slave = SlaveWrites();
    ASSERT_GE(slave.size(), 3u);
    EXPECT_EQ(slave.front(), (Write{0x132D, 0xFFFD}));
    EXPECT_NE(std::find(slave.begin(), slave.end(), Write{0x3008, 1}), slave.end());
    EXPECT_EQ(slave.back(), (Write{0x3000, 70}));
    const Writes relay = bench.master.Log();
    const auto mode = std::find(relay.begin(), relay.end(), Write{0x093D, 0x132D});
    // Makes sure that two more writes follow the one found before they are indexed; it also fails
    // if the address was never written.
    ASSERT_GE(std::distance(mode, relay.end()), 3);
    EXPECT_EQ(mode[1], (Write{0x093B, 0xFFFD}));
    EXPECT_EQ(mode[2], (Write{0x093E, 2}));
    h.SelectStation(true); // locked while enabled
    EXPECT_FALSE(h.IsMaster());
    // Closing while the slave is enabled must release the slave, not the master.
    h.OnDestroy();
    EXPECT_EQ(bench.slave.drive.GetRegister(0x3008), uint16_t(0));
    EXPECT_EQ(bench.slave.drive.GetRegister(0x3000), uint16_t(40));
}

TEST_F(GantryHomingTest, RefusalsWriteNothing)
{
    {
        // The slave follows the master's enable: nothing is written.
        CGantryHoming& h = Open();
        h.SelectStation(false);
        bench.master.Set(0x223B, 1);
        bench.ClearLogs();
        EXPECT_FALSE(h.OnEnable());
        EXPECT_EQ(prompts.Texts(),
                  QStringList{"'从轴跟随主轴使能'处于开启状态，请在龙门向导主界面关闭该功能后，"
                              "再进行操作！"});
        EXPECT_TRUE(MasterWrites().empty());
        EXPECT_TRUE(SlaveWrites().empty());
    }
    {
        // A drive with P2268 does not look at the switch.
        CGantryHoming& h = Open(true);
        h.SelectStation(false);
        bench.ClearLogs();
        prompts.Clear();
        // The switch at 0x223B is still 1 from the block above, so the enable passes because it is
        // never read, not because it is off.
        EXPECT_TRUE(h.OnEnable());
        EXPECT_EQ(bench.master.Reads(0x223B), 0);
        // Releases the slave again before the next block opens a new step.
        h.OnEnable();
    }
    {
        // No pole identification: the wizard's identification step.
        bench.master.Set(0x3044, 0);
        CGantryHoming& h = Open();
        bench.ClearLogs();
        prompts.Clear();
        EXPECT_FALSE(h.OnEnable());
        EXPECT_EQ(prompts.Texts(), QStringList{"主轴未进行磁极辨识！"});
        EXPECT_EQ(identify, 1);
        EXPECT_TRUE(MasterWrites().empty());
        // Put back so that the next block gets past the identification check and meets the
        // refusals it is about.
        bench.master.Set(0x3044, 1);
    }
    {
        // A drive in fault, and a range refusal.
        CGantryHoming& h = Open();
        bench.master.Set(0x2028, 0x3000);
        prompts.Clear();
        bench.ClearLogs();
        EXPECT_FALSE(h.OnEnable());
        // The fault is cleared first; otherwise it would refuse the enable again and the range
        // would not be reached.
        bench.master.Set(0x2028, 0x1000);
        h.m_nHighSpeed = 3001;
        EXPECT_FALSE(h.OnEnable());
        EXPECT_EQ(prompts.Texts(), (QStringList{"设备故障！", "回零高速度超范围[0, 3000]。"}));
        EXPECT_TRUE(MasterWrites().empty());
        EXPECT_FALSE(h.IsEnabled());
    }
}

TEST_F(GantryHomingTest, FaultWhileHomingAndFailedWrites)
{
    CGantryHoming& h = Open();
    ASSERT_TRUE(h.OnEnable());
    FirstCycle();
    h.OnHoming();
    bench.master.Set(0x2028, 0x3000);
    bench.ClearLogs();
    EXPECT_FALSE(h.StatusCycle());
    EXPECT_EQ(Posts().back(), (std::pair<UINT, WPARAM>{WM_GANTRY_HOMING_STATUS, 1}));
    h.OnStatusRefresh(1);
    // The cycle still sends its keep-alive before the fault is handled. Here the 40 goes out
    // before the servo-off, unlike in a normal release.
    EXPECT_EQ(MasterWrites(), (Writes{{0x3000, 70}, {0x302E, 0}, {0x3000, 40}, {0x3008, 0}}));
    EXPECT_EQ(prompts.Texts(), QStringList{"设备故障"});
    EXPECT_FALSE(h.IsEnabled());
    EXPECT_FALSE(h.IsRunning());
    EXPECT_FALSE(h.IsWorkerRunning());
    EXPECT_TRUE(h.InputsEnabled());

    // A start the drive did not take, and a servo-off that failed: both said.
    bench.master.Set(0x2028, 0x1000);
    ASSERT_TRUE(h.OnEnable());
    prompts.Clear();
    bench.master.FailWrite(0x302E);
    h.OnHoming();
    EXPECT_FALSE(h.IsRunning());
    EXPECT_EQ(h.HomingText(), "开始回零");
    bench.master.FailWrite(0x3008);
    h.OnEnable();
    // Even when the servo-off cannot be written, the page leaves the enabled state and its inputs
    // are not left locked.
    EXPECT_FALSE(h.IsEnabled());
    EXPECT_EQ(prompts.Texts(), (QStringList{"设备通信已断开！", "设备通信已断开！"}));

    // Destroyed whatever the state: servo off, homing off, the drive back.
    bench.master.FailWrite(testsupport::FakeDriveLink::kNoRegister);
    bench.ClearLogs();
    h.OnDestroy();
    // All three words go out although the page already counts as released, since the failed
    // servo-off may have left the drive on.
    EXPECT_EQ(MasterWrites(), (Writes{{0x3008, 0}, {0x302E, 0}, {0x3000, 40}}));
}

} // namespace
