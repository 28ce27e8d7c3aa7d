// The view model's trigger capture against the simulated drive behind a slave of the in-process
// segment: the set-up writes in order, the upload worker's polls, passes, blocks and progress, the
// record bound into the traces, the stop during the poll and the failures, read back from the
// slave's SDO log.
#include "scope/tessvane/NewScopeViewModel.h"

#include "link/ethercat/Adapters.h"
#include "link/tessvane/ECATMaster.h"
#include "platform/LangText.h"
#include "platform/UserPrompt.h"
#include "platform/tessvane/LangText.h"
#include "sim/drive/ScopeCapture.h"
#include "sim/ethercat/EcatDriveHook.h"
#include "tests/ethercat/EcatTestUtil.h"
#include "tests/scope/tessvane/ScopeSlave.h"
#include "tests/scope/tessvane/ScopeTestUtil.h"
#include "tests/support/TestEnv.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

using namespace tessvane;
using tvscopetest::Access;
using tvscopetest::Entry;

namespace {
const QString kDesc = QStringLiteral("capture line");
// One pass moves 64 points per block, so 4096 points make 64 blocks, and with four traces in
// layout 0 each gets 4096 / 4 = 1024 values.
constexpr int kPoints = 4096;

// Fixture that joins the view model to a simulated slave. Select() fills the form's fields, Run()
// takes one capture from preparation to the joined worker, and Accesses() reads back what reached
// the slave. Slave 1 has a working capture; slave 2 answers the registers but has no sample blocks
// to upload.
struct CaptureLine : ::testing::Test
{
    CaptureLine() : line(2)
    {
        // The master below opens its link by this adapter description, so the simulated adapter
        // has to be registered before the master is created.
        ecat::SetSimulatedAdapters({{ecattest::kSimAdapter, kDesc.toStdString()}});
        hook = sim::EcatDriveHook::Attach(line.segment.Slave(1));
        capture = sim::AttachScopeCapture(line.segment.Slave(1), *hook, kPoints);
        // The status reads 1 for the first 20 ms, so the worker meets an unfinished capture before
        // it may upload.
        capture->SetStateScript({{1, std::chrono::milliseconds(20)}});
        // Slave 2 has the scope registers, reports its capture complete, but has no capture objects.
        tvscopetest::SeedScopeRegisters(line.segment.Slave(2));
        // The two trigger levels are written as 32-bit objects, so after the general seeding they
        // are set again at that width.
        for (UINT reg : {0x310Fu, 0x3119u})
            line.segment.Slave(2).SetObject32(RegisterIndex(reg), RegisterSubindex(reg), 0);
        // 0x3115 is the status that the worker polls. With 2 already there the poll ends and the
        // first block read is reached.
        line.segment.Slave(2).SetObject16(RegisterIndex(0x3115), RegisterSubindex(0x3115), 2);
        line.segment.Slave(2).SetObject16(RegisterIndex(0x3109), RegisterSubindex(0x3109), 8000);
        master = std::make_unique<CECATMaster>(kDesc);
        // A constructor cannot hold ASSERT_TRUE, which returns from the function, so a failed open
        // is recorded and construction goes on.
        EXPECT_TRUE(master->Open());
        state.settings.points = kPoints;
        // The callbacks read `master` and `slave` at the time of the call, so a test can switch to
        // slave 2 after the model has been built.
        model.m_drive = {[this] { return master.get(); }, [this] { return slave; }, [] { return true; },
                         [] { return TRUE; }};
        model.m_ChannelTable = {Entry("NULL", 0),         Entry("DI", 1),       Entry("DO", 2),
                                Entry("Pos", 130, 1),     Entry("Fbk", 131, 1), Entry("Err", 133, 1),
                                Entry("Spd", 134, 1, 0.1)};
        // Answers the bit selection with fixed values. The two names and two colours match the two
        // bits of the mask 0x0003 saved below for DI, whose code is 1.
        model.m_collectSelection = [](bool, int mask) {
            return ScopeBitSelection{DWORD(mask), {"b0", "b1"}, {1, 2}};
        };
        state.savedMasks = {BitSetCh{1, 0x0003}};
        platform::SetLanguageTextFile(testenv::BinDir() +
                                      QStringLiteral("/tessvane/RoruZiza/english_US.ini"));
        // Prompts are collected and answered with their default, so a failure text can be checked
        // without anyone closing a box. The earlier handler is kept for the destructor.
        previous = platform::SetPromptHandler([this](const platform::PromptRequest& r) {
            shown << r.text;
            return platform::DefaultAnswer(r);
        });
    }
    ~CaptureLine() override
    {
        // A test that leaves at a failed ASSERT may still have a worker polling. Clearing the flag
        // first lets the poll end; joining before that could wait as long as the status stays at
        // 1. The master goes after the join because the worker reads the slave through it.
        ScopeCaptureRunFlag() = 0;
        model.JoinCaptureWorker();
        platform::SetPromptHandler(previous);
        platform::SetLanguageTextFile(QString());
        master.reset();
        ecat::SetSimulatedAdapters({});
    }
    // Call this before PrepareCapture(), which takes layout, interval and names from the model. A
    // name must match one in the channel table above.
    void Select(int layout, std::array<const char*, 4> names, UINT interval = 1)
    {
        model.m_nLayout = layout;
        model.m_nInterval = interval;
        for (int k = 0; k < 4; ++k)
            model.m_strChannel[k] = QString::fromUtf8(names[size_t(k)]);
    }
    // Every register access of the slave since the last clear.
    std::vector<Access> Accesses(int position = 1)
    {
        return tvscopetest::Accesses(line.segment.Slave(position));
    }
    // Prepares, writes the set-up and runs the worker to its end; the events it sent.
    std::vector<kovalin::CTriggerSampler::Event> Run()
    {
        double period = 0;
        EXPECT_TRUE(model.PrepareCapture(state.captureParams, period, model.m_Record));
        EXPECT_TRUE(model.WriteCaptureSetup(model.m_Record));
        // A cleared flag ends the worker's poll, so it has to be set before the worker starts.
        ScopeCaptureRunFlag() = 1;
        EXPECT_TRUE(model.StartCaptureWorker(7, [this](kovalin::CTriggerSampler::Event e) {
            // The callback runs on the worker's thread while the fixture belongs to the test's
            // thread, hence the mutex around `events`.
            std::lock_guard lock(mutex);
            events.push_back(std::move(e));
        }));
        model.JoinCaptureWorker();
        std::lock_guard lock(mutex);
        return events;
    }
    // Keeps the block numbers in order of arrival, so a lost, repeated or swapped progress event
    // shows as a difference from Range().
    static std::vector<int> Progress(const std::vector<kovalin::CTriggerSampler::Event>& events)
    {
        std::vector<int> out;
        for (const auto& e : events)
            if (e.msg == kovalin::WM_SCOPE_PROGRESS)
                out.push_back(int(e.wParam));
        return out;
    }

    // Members are destroyed in reverse order: the model goes before the state it refers to, and
    // the segment goes last, after everything attached to its slaves.
    ecattest::InProcessLine line;
    std::shared_ptr<sim::EcatDriveHook> hook;
    std::shared_ptr<sim::ScopeCapture> capture;
    std::unique_ptr<CECATMaster> master;
    BYTE slave = 1;
    ScopeProgramState state;
    CNewScopeViewModel model{state};
    std::mutex mutex;
    std::vector<kovalin::CTriggerSampler::Event> events;
    QStringList shown;
    platform::PromptHandler previous;
};

// Both ends are included, so Range(1, 64) has 64 entries.
std::vector<int> Range(int from, int to)
{
    std::vector<int> v;
    for (int i = from; i <= to; ++i)
        v.push_back(i);
    return v;
}

} // namespace

TEST_F(CaptureLine, LayoutZeroUploadsOnePassAndBindsAThousandPoints)
{
    Select(0, {"Pos", "Fbk", "DI", "Err"});
    // Six different values, so that a mix-up shows: 0x1001 goes to 0x310E, -12345 to 0x310F,
    // 0x1201 to 0x3118, 77 to 0x3119, 1 to 0x3112 and 300 to 0x3113.
    state.trigger = {0x1001, -12345, 0x1201, 77, 1, 300};
    line.segment.Slave(1).ClearRequests();
    const auto got = Run();
    // The set-up: eleven writes in register order, the levels as 32-bit objects.
    std::vector<Access> setup;
    // Status polls of 0x3115 lie in this range too, but they are reads and drop out here.
    for (const Access& a : Accesses())
        if (a.write && a.reg >= 0x310A && a.reg <= 0x3119)
            setup.push_back(a);
    // Two channel codes share a register, the first in the high byte: 130 << 8 | 131 is 33411 for
    // Pos and Fbk. The 1 in 0x3114 starts the capture and so comes last, when channels and trigger
    // are in place.
    const std::vector<Access> expected = {{0x310A, true, 0},
                                          {0x310B, true, 1},
                                          {0x310C, true, 130 << 8 | 131},
                                          {0x310D, true, 1 << 8 | 133},
                                          {0x310E, true, 0x1001},
                                          {0x310F, true, UINT(-12345)},
                                          {0x3118, true, 0x1201},
                                          {0x3119, true, 77},
                                          {0x3112, true, 1},
                                          {0x3113, true, 300},
                                          {0x3114, true, 1}};
    EXPECT_EQ(setup, expected);
    // -12345 would fit into 16 bits as well, so the value alone does not show the width; the four
    // bytes do.
    EXPECT_EQ(line.segment.Slave(1).Object(RegisterIndex(0x310F), RegisterSubindex(0x310F))->size(), 4u);
    // 64 blocks of one pass, no pass selection; progress 1..64; then T, E, K.
    int blocks = 0;
    for (const Access& a : Accesses()) {
        blocks += a.reg >= 0x5000;
        EXPECT_NE(a.reg, 0x3107u) << "no pass selection outside layout 5";
    }
    EXPECT_EQ(blocks, 64);
    EXPECT_EQ(Progress(got), Range(1, 64));
    ASSERT_EQ(got.back().msg, kovalin::WM_SCOPE_DATA_READY);
    // The event hands back the 300 that was written to 0x3113, from which the first valid sample
    // is worked out.
    EXPECT_EQ(got.back().wParam, 300u);
    ASSERT_TRUE(got.back().samples);
    ScopeSampleStores stores;
    // The event carries the base part of the stores, so that part alone is assigned and the rest
    // keeps its initial state.
    static_cast<kovalin::ScopeSamples&>(stores) = *got.back().samples;
    EXPECT_EQ(stores.ChannelValues(1).size(), 1024u);

    // 300 - 100 + 1 makes 201 the first valid index. The third slot reports false because DI is
    // bound to the bit trace and not to an analog one.
    const auto bound = model.BindCapturedTraces(kovalin::FirstValidIndex(300, 100), stores);
    EXPECT_EQ(bound, (std::array<bool, 4>{true, true, false, true}));
    CScopeModel& traces = *model.m_pScope;
    // Of the 1024 uploaded values 1000 are bound; the 24 left over are not shown.
    EXPECT_EQ(traces.m_Channels[0].m_nCount, 1000);
    EXPECT_EQ(traces.m_Channels[0].m_strName, "Pos");
    EXPECT_EQ(traces.m_DIChannel.m_nCount, 1000);
    EXPECT_EQ(traces.m_nFirstSample, 201);
    // In milliseconds: 1000 / 8000 Hz at interval 1.
    EXPECT_DOUBLE_EQ(traces.m_dSamplePeriod, 0.125);
    EXPECT_TRUE(model.m_bHasData);
    EXPECT_EQ(model.m_Scroll.nMax, 999);
    // The samples are the drive's, in order from the oldest.
    const std::int32_t sample = sim::ScopeCapture::Sample(130, 10, 1024, 300, 3);
    // The drive's sample has 32 bits, while this layout's single pass brings the low 16, read as
    // signed: 0xFFFF counts as -1.
    EXPECT_DOUBLE_EQ(traces.m_Channels[0].m_Samples[10], double(std::int16_t(sample & 0xFFFF)));
}

TEST_F(CaptureLine, LayoutFiveSelectsBothPasses)
{
    Select(5, {"Pos", "Fbk", "Err", "Spd"});
    line.segment.Slave(1).ClearRequests();
    const auto got = Run();
    std::vector<UINT> passes;
    int blocks = 0;
    for (const Access& a : Accesses()) {
        if (a.write && a.reg == 0x3107)
            passes.push_back(a.value);
        blocks += a.reg >= 0x5000;
    }
    // 0 and 1 select the two halves of the upload, and the closing 0 puts the selection back.
    EXPECT_EQ(passes, (std::vector<UINT>{0, 1, 0}));
    EXPECT_EQ(blocks, 128);
    // Progress runs on through the second pass, 2 * 64 = 128, instead of starting again at 1.
    EXPECT_EQ(Progress(got), Range(1, 128));
    ASSERT_EQ(got.back().msg, kovalin::WM_SCOPE_DATA_READY);
    // The buffer is shared by the traces and cut to whole thousands: 4096 / 4 = 1024 gives 1000,
    // 4096 / 1 gives 4000 and 4096 / 2 = 2048 gives 2000.
    EXPECT_EQ(CNewScopeViewModel::PointsPerChannel(4096, 5), 1000);
    EXPECT_EQ(CNewScopeViewModel::PointsPerChannel(4096, 3), 4000);
    EXPECT_EQ(CNewScopeViewModel::PointsPerChannel(4096, 4), 2000);
}

TEST_F(CaptureLine, FewerThanSixtyFourPointsReadNoBlock)
{
    // 32 / 64 is 0 blocks. The capture still ends with the data-ready event, with no progress
    // before it and no samples to bind.
    state.settings.points = 32;
    Select(0, {"Pos", "Fbk", "Err", "Spd"});
    line.segment.Slave(1).ClearRequests();
    const auto got = Run();
    for (const Access& a : Accesses())
        EXPECT_LT(a.reg, 0x5000u);
    ASSERT_EQ(got.size(), 1u);
    ASSERT_EQ(got[0].msg, kovalin::WM_SCOPE_DATA_READY);
    ScopeSampleStores stores;
    static_cast<kovalin::ScopeSamples&>(stores) = *got[0].samples;
    model.BindCapturedTraces(0, stores);
    EXPECT_EQ(model.m_pScope->GetSampleCount(), 0);
    // The first valid sample.
    EXPECT_EQ(kovalin::FirstValidIndex(300, 100), 201);
    // The difference plus one applies between the limits. A second value of 0 would give 301 and
    // an equal one 1, but both yield 0, the start of the record.
    EXPECT_EQ(kovalin::FirstValidIndex(300, 0), 0);
    EXPECT_EQ(kovalin::FirstValidIndex(300, 300), 0);
}

TEST_F(CaptureLine, ASetUpFailingAtTheCombinationWritesNothingAfterIt)
{
    Select(0, {"Pos", "Fbk", "Err", "Spd"});
    capture->RefuseWritesOf(0x3112);
    double period = 0;
    ASSERT_TRUE(model.PrepareCapture(state.captureParams, period, model.m_Record));
    // Cleared after the preparation, so the log holds just what WriteCaptureSetup() sends.
    line.segment.Slave(1).ClearRequests();
    EXPECT_FALSE(model.WriteCaptureSetup(model.m_Record));
    EXPECT_EQ(shown, QStringList{QString::fromUtf8("设置触发条件失败，请检查通信是否异常")});
    std::vector<UINT> written;
    for (const Access& a : Accesses())
        if (a.write)
            written.push_back(a.reg);
    // The refused write itself is logged, as the last one. Without 0x3114 the capture is not
    // started on half a set-up.
    EXPECT_EQ(written.back(), 0x3112u);
    EXPECT_EQ(std::count(written.begin(), written.end(), 0x3113u), 0);
    EXPECT_EQ(std::count(written.begin(), written.end(), 0x3114u), 0);
}

TEST_F(CaptureLine, AStopDuringThePollEndsTheWorkerWithoutUpload)
{
    // A status of 1 for an hour leaves the run flag as the worker's way out within the test.
    capture->SetStateScript({{1, std::chrono::hours(1)}}, false);
    Select(0, {"Pos", "Fbk", "Err", "Spd"});
    double period = 0;
    ASSERT_TRUE(model.PrepareCapture(state.captureParams, period, model.m_Record));
    ASSERT_TRUE(model.WriteCaptureSetup(model.m_Record));
    // Dropping the set-up from the log makes a read of 0x3115 found below the worker's own poll.
    line.segment.Slave(1).ClearRequests();
    ScopeCaptureRunFlag() = 1;
    ASSERT_TRUE(model.StartCaptureWorker(3, [this](kovalin::CTriggerSampler::Event e) {
        std::lock_guard lock(mutex);
        events.push_back(std::move(e));
    }));
    // Wait (on the drive's log, not on a clock) until the worker has polled the status.
    bool polled = false;
    while (!polled) {
        for (const Access& a : Accesses())
            polled = polled || (!a.write && a.reg == 0x3115);
        std::this_thread::yield();
    }
    EXPECT_FALSE(model.StartCaptureWorker(4, {})); // one capture at a time
    // The drive is told to stop first, by a 2 in 0x3114; then the flag ends the poll and the join
    // waits for the thread.
    model.WriteCaptureStop();
    ScopeCaptureRunFlag() = 0;
    model.JoinCaptureWorker();
    // Read without the mutex: after the join no other thread writes to the list.
    EXPECT_TRUE(events.empty());
    bool stopWritten = false;
    for (const Access& a : Accesses()) {
        EXPECT_LT(a.reg, 0x5000u) << "no block after the stop";
        stopWritten = stopWritten || (a.write && a.reg == 0x3114 && a.value == 2);
    }
    EXPECT_TRUE(stopWritten);
}

TEST_F(CaptureLine, ASlaveWithoutTheCaptureObjectFailsTheFirstBlock)
{
    slave = 2;
    Select(0, {"Pos", "Fbk", "Err", "Spd"});
    const auto got = Run();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].msg, kovalin::WM_SCOPE_FAILED);
    EXPECT_EQ(got[0].failure, int(kovalin::CaptureOutcome::Block));
    // 0 means that the link reported no error; it is the number filled into the message below.
    EXPECT_EQ(got[0].linkError, 0);
    EXPECT_EQ(model.CaptureFailureText(got[0].failure, got[0].linkError),
              FormatText(GetLangString("IDS_NewScopeView_53"), {"0"}));
    // A lost link yields an empty text from here, unlike the other two outcomes.
    EXPECT_TRUE(model.CaptureFailureText(int(kovalin::CaptureOutcome::LinkDown), 0).isEmpty());
    EXPECT_EQ(model.CaptureFailureText(int(kovalin::CaptureOutcome::PassSelect), 0),
              QString::fromUtf8("0x3107写失败!"));
}
