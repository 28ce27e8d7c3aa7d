// Trigger capture without widgets: the ring rotation and unpacking, the set-up writes, and the
// upload against the simulated drive's scope capture behind the in-process link.
#include "scope/kovalin/TriggerSampler.h"

#include "sim/drive/ScopeCapture.h"
#include "support/FakeDriveLink.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <cstring>
#include <numeric>

using namespace kovalin;
using sim::DecodedRequest;

namespace {

std::vector<UINT> Iota(size_t n)
{
    std::vector<UINT> v(n);
    std::iota(v.begin(), v.end(), 0u);
    return v;
}

CChannelInfo Channel(int address, int sign = 1, double scale = 1.0)
{
    CChannelInfo c;
    c.nAddress = address;
    c.nSign = sign;
    c.dScale = scale;
    return c;
}

SampleParamBlock Block(int a1, int a2, int a3, int a4)
{
    SampleParamBlock b;
    b.channels[0] = Channel(a1);
    b.channels[1] = Channel(a2);
    b.channels[2] = Channel(a3);
    b.channels[3] = Channel(a4);
    return b;
}

std::vector<std::string> Texts(const std::vector<DecodedRequest>& log)
{
    std::vector<std::string> out;
    for (const auto& r : log)
        out.push_back(r.Text());
    return out;
}

struct Drive
{
    testsupport::FakeDriveLink link;
    std::shared_ptr<sim::ScopeCapture> capture = std::make_shared<sim::ScopeCapture>(4096);
    std::atomic<BOOL> running{TRUE};
    bool connected = true;
    std::vector<int> progress;
    Drive()
    {
        link.SeedScopeRegisters();
        link.AddBehaviour(capture);
    }
    // Arms a record of the given channels with the pre-trigger count `a`.
    void Arm(int ch12, int ch34, int a)
    {
        link.WriteReg16(0x310A, 10, 10);
        link.WriteReg16(0x310C, static_cast<UINT>(ch12), 10);
        link.WriteReg16(0x310D, static_cast<UINT>(ch34), 10);
        link.WriteReg16(0x3113, static_cast<UINT>(a), 10);
        link.WriteReg16(0x3114, 1, 10);
        link.ClearRequests();
    }
    CaptureEnv Env()
    {
        CaptureEnv env;
        env.link = &link;
        env.connected = [this] { return connected; };
        env.running = &running;
        env.progress = [this](int p) { progress.push_back(p); };
        env.sleep = [this](int ms) { link.Advance(std::chrono::milliseconds(ms)); };
        return env;
    }
};

} // namespace

TEST(TriggerSamples, RingRotation)
{
    struct Case
    {
        UINT w, a;
        UINT first, atA; // old index now first, old index now at A
    };
    for (const Case& c : {Case{10, 300, 734, 10}, Case{700, 300, 400, 700}, Case{300, 300, 0, 300}}) {
        auto v = Iota(1024);
        RotateRingSamples(v, c.w, c.a);
        EXPECT_EQ(v.front(), c.first) << c.w << "/" << c.a;
        EXPECT_EQ(v[c.a], c.atA) << c.w << "/" << c.a;
        EXPECT_EQ(v.size(), 1024u);
    }
    // Positions outside the memory leave the record as uploaded.
    for (auto [w, a] : {std::pair<UINT, UINT>{1024, 300}, {10, 1024}, {5000, 7000}}) {
        auto v = Iota(1024);
        RotateRingSamples(v, w, a);
        EXPECT_EQ(v, Iota(1024));
    }
}

TEST(TriggerSamples, UnpackScalesSignsAndBitWords)
{
    const size_t n = 1024;
    std::vector<BYTE> record(16 * n);
    auto put = [&](int slot, size_t i, UINT v) { std::memcpy(&record[(slot * n + i) * 4], &v, 4); };
    for (size_t i = 0; i < n; ++i) {
        put(0, i, 0xFFFFFFFF);
        put(1, i, 0xFFFFFFFF);
        put(2, i, 0x00010000u | static_cast<UINT>(i)); // DI words
        put(3, i, static_cast<UINT>(i));
    }
    put(3, 1, 0x04030201); // bytes low first
    SampleParamBlock block;
    block.channels[0] = Channel(130, 0, 0.1);
    block.channels[1] = Channel(131, 1, 0.1);
    block.channels[2] = Channel(1, 0, 0.1);
    block.channels[3] = Channel(0);
    ScopeSamples out;
    UnpackTriggerSamples(block, record, 0, 0, out);
    ASSERT_EQ(out.ch[0].size(), n);
    EXPECT_DOUBLE_EQ(out.ch[0][0], 4294967295.0 * 0.1);
    EXPECT_DOUBLE_EQ(out.ch[1][0], -0.1);
    EXPECT_TRUE(out.ch[2].empty());
    ASSERT_EQ(out.di.size(), n);
    EXPECT_EQ(out.di[5], 0x00010005u);                  // unscaled
    EXPECT_TRUE(out.ch[3].empty() && out.dout.empty()); // address 0: nothing

    block.channels[3] = Channel(134, 1, 1.0);
    out.Clear();
    UnpackTriggerSamples(block, record, 0, 0, out);
    EXPECT_DOUBLE_EQ(out.ch[3][1], double(0x04030201));
    block.channels[3] = Channel(2);
    out.Clear();
    UnpackTriggerSamples(block, record, 10, 300, out);
    ASSERT_EQ(out.dout.size(), n);
    EXPECT_EQ(out.dout[300], 10u);
    EXPECT_EQ(out.dout[0], 734u);
}

TEST(TriggerSamples, PointCountsAndWindows)
{
    for (auto [in, out] : std::vector<std::pair<int, int>>{{4096, 4096},
                                                           {8192, 8192},
                                                           {4160, 4160},
                                                           {240000, 240000},
                                                           {2048, 4096},
                                                           {4100, 4096},
                                                           {240064, 4096},
                                                           {0, 4096},
                                                           {-4096, 4096}})
        EXPECT_EQ(ValidScopePoints(in), out) << in;
    EXPECT_EQ(ScopeShownCount(4096), 1000);
    EXPECT_EQ(ScopeShownCount(8192), 2000);
    EXPECT_EQ(ScopeShownCount(16384), 4000);
    EXPECT_EQ(FirstValidIndex(300, 100), 201);
    EXPECT_EQ(FirstValidIndex(300, 0), 0);
    EXPECT_EQ(FirstValidIndex(100, 300), 0);
    EXPECT_EQ(FirstValidIndex(100, 100), 0);
}

TEST(TriggerSetup, WordsGoOutInOrderAndStopAtTheFirstFailure)
{
    TriggerSetting t;
    t.nSourceA = 1;
    t.nConditionA = 1;
    t.nLevelA = -2; // low 32 bits
    t.nSourceB = 33;
    t.nConditionB = 0;
    t.nLevelB = 0x1'0000'0005;
    t.nLogic = 2;
    t.nPreTrigger = 300;
    const TriggerWords words = MakeTriggerWords(10, Block(130, 133, 1, 2), t);
    EXPECT_EQ(words, (TriggerWords{10, 10, 130 << 8 | 133, 1 << 8 | 2, 0x0101, -2, 33 << 8, 5, 2, 300, 1}));

    Drive drive;
    EXPECT_EQ(WriteTriggerWords(drive.link, words, TRUE), -1);
    EXPECT_EQ(
        Texts(drive.link.Requests()),
        (std::vector<std::string>{"W 0x310A=10", "W 0x310B=10", "W 0x310C=33413", "W 0x310D=258",
                                  "W 0x310E=257", "W 0x310F=0xFFFE,0xFFFF", "W 0x3118=8448",
                                  "W 0x3119=0x0005,0x0000", "W 0x3112=2", "W 0x3113=300", "W 0x3114=1"}));
    EXPECT_TRUE(drive.capture->IsArmed());

    Drive failing;
    failing.capture->RefuseWritesOf(0x3118);
    EXPECT_EQ(WriteTriggerWords(failing.link, words, TRUE), 6);
    const auto log = failing.link.Requests();
    ASSERT_EQ(log.size(), 7u);
    EXPECT_EQ(log.back().address, 0x3118);
    EXPECT_FALSE(failing.capture->IsArmed());
    EXPECT_EQ(failing.capture->Arms(), 0);
}

TEST(TriggerSetup, FeatureBitTwo)
{
    Drive drive;
    EXPECT_TRUE(CheckScopeSupport(drive.link));
    drive.link.SetRegister(0x303C, 0x0010);
    EXPECT_FALSE(CheckScopeSupport(drive.link));
    drive.link.SetDead(true);
    drive.link.SetRegister(0x303C, 0x0014);
    EXPECT_FALSE(CheckScopeSupport(drive.link));
}

TEST(TriggerUpload, ReadsBothHalvesBlockByBlockAndUnpacksTheRecord)
{
    Drive drive;
    drive.link.UseSteppedClock();
    drive.capture->SetStateScript({{0, std::chrono::milliseconds(30)}, {1, std::chrono::milliseconds(60)}});
    drive.capture->SetRingPosition(700);
    drive.capture->SetValidCount(100);
    drive.Arm(130 << 8 | 134, 1 << 8 | 2, 300);
    const SampleParamBlock block = Block(130, 134, 1, 2);
    CaptureOutcome out = ScopeSampleThread(block, 4096, drive.Env());
    ASSERT_EQ(out.end, CaptureOutcome::Complete);
    EXPECT_EQ(out.pretrigger, 300u);
    EXPECT_EQ(out.ring, 700u);
    EXPECT_EQ(out.valid, 100u);

    std::vector<std::string> expected;
    const auto log = Texts(drive.link.Requests());
    size_t polls = 0;
    while (polls < log.size() && log[polls] == "R 0x3115")
        ++polls;
    EXPECT_GE(polls, 4u); // 0 while waiting, 1 polled more slowly, then 2
    for (int h = 0; h < 2; ++h) {
        expected.push_back("W 0x3107=" + std::to_string(h));
        for (int i = 0; i < 64; ++i)
            expected.push_back("B " + std::to_string(i));
    }
    for (const char* tail : {"W 0x3107=0", "R 0x3113", "R 0x3116", "R 0x3117"})
        expected.push_back(tail);
    EXPECT_EQ(std::vector<std::string>(log.begin() + static_cast<std::ptrdiff_t>(polls), log.end()),
              expected);
    std::vector<int> progress(128);
    std::iota(progress.begin(), progress.end(), 1);
    EXPECT_EQ(drive.progress, progress);

    // The record comes back in the drive's chronological order, the trigger sample at A.
    const int n = 1024;
    ASSERT_EQ(out.samples.ch[0].size(), size_t(n));
    ASSERT_EQ(out.samples.dout.size(), size_t(n));
    for (int k : {0, 1, 299, 300, 301, 700, 1023}) {
        EXPECT_EQ(out.samples.ch[0][static_cast<size_t>(k)], sim::ScopeCapture::Sample(130, k, n, 300, 3))
            << k;
        EXPECT_EQ(out.samples.ch[1][static_cast<size_t>(k)], sim::ScopeCapture::Sample(134, k, n, 300, 3))
            << k;
        EXPECT_EQ(out.samples.di[static_cast<size_t>(k)], UINT(sim::ScopeCapture::Sample(1, k, n, 300, 3)));
    }
    EXPECT_EQ(out.samples.ch[0][299], 0.0);
    EXPECT_GT(out.samples.ch[0][301], 0.0); // the move starts at the trigger
}

TEST(TriggerUpload, FailuresAndStops)
{
    const SampleParamBlock block = Block(130, 131, 133, 134);
    {
        // A block that fails ends the run as failed.
        Drive drive;
        drive.capture->SetStateScript({});
        drive.capture->FailBlock(1, 5);
        drive.Arm(130 << 8 | 131, 133 << 8 | 134, 0);
        EXPECT_EQ(ScopeSampleThread(block, 4096, drive.Env()).end, CaptureOutcome::Failed);
        EXPECT_EQ(drive.progress.size(), 64u + 5u);
        EXPECT_EQ(drive.link.Requests().back().Text(), "B 5");
    }
    {
        // The link drops while the drive has not finished.
        Drive drive;
        drive.link.UseSteppedClock();
        drive.capture->SetStateScript({{1, std::chrono::milliseconds(10)}}, false);
        drive.Arm(0, 0, 0);
        CaptureEnv env = drive.Env();
        int polls = 0;
        env.sleep = [&](int) {
            if (++polls == 6)
                drive.connected = false;
        };
        EXPECT_EQ(ScopeSampleThread(block, 4096, env).end, CaptureOutcome::Failed);
        EXPECT_TRUE(drive.progress.empty());
    }
    {
        // A stop during the poll ends it quietly, and one during the upload after its block.
        Drive drive;
        drive.capture->SetStateScript({{1, std::chrono::milliseconds(10)}}, false);
        drive.Arm(0, 0, 0);
        CaptureEnv env = drive.Env();
        env.sleep = [&](int) { drive.running = FALSE; };
        EXPECT_EQ(ScopeSampleThread(block, 4096, env).end, CaptureOutcome::Stopped);
        drive.capture->SetStateScript({});
        drive.running = TRUE;
        drive.link.WriteReg16(0x3114, 1, 10);
        env = drive.Env();
        env.progress = [&](int p) {
            if (p == 10)
                drive.running = FALSE;
        };
        EXPECT_EQ(ScopeSampleThread(block, 4096, env).end, CaptureOutcome::Stopped);
        EXPECT_EQ(drive.link.Requests().back().Text(), "B 9");
    }
}

TEST(TriggerUpload, TheWorkerRunsOneUploadAtATime)
{
    Drive drive;
    drive.capture->SetStateScript({});
    drive.Arm(130 << 8 | 131, 0, 0);
    std::mutex m;
    std::condition_variable cv;
    std::vector<CTriggerSampler::Event> events;
    bool release = false;
    CaptureEnv env;
    env.link = &drive.link;
    env.running = &drive.running;
    env.sleep = [](int) {};
    CTriggerSampler sampler;
    auto sink = [&](CTriggerSampler::Event e) {
        std::unique_lock lock(m);
        events.push_back(std::move(e));
        cv.notify_all();
        cv.wait(lock, [&] { return release; }); // holds the worker inside its run
    };
    ASSERT_TRUE(sampler.Start(Block(130, 131, 0, 0), 4096, 7, env, sink));
    {
        std::unique_lock lock(m);
        cv.wait(lock, [&] { return !events.empty(); });
    }
    EXPECT_TRUE(sampler.IsBusy());
    EXPECT_FALSE(sampler.Start(Block(130, 131, 0, 0), 4096, 8, env, sink)); // refused
    {
        std::lock_guard lock(m);
        release = true;
        cv.notify_all();
    }
    sampler.Join();
    EXPECT_FALSE(sampler.IsBusy());
    ASSERT_EQ(events.size(), 129u);
    for (const auto& e : events)
        EXPECT_EQ(e.runId, 7);
    EXPECT_EQ(events.back().msg, WM_SCOPE_DATA_READY);
    ASSERT_TRUE(events.back().samples);
    EXPECT_EQ(events.back().samples->ch[0].size(), 1024u);
    EXPECT_TRUE(events.back().samples->ch[2].empty());
}
