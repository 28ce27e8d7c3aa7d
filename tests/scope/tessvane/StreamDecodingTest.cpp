// The continuous recording's frames end to end: frames as the simulated drive builds them, checked
// and decoded by the layout of the recording, appended to the traces with the filler for lost and
// rejected frames, the automatic save when the traces are full, and the worker that does it off
// the user-interface thread.
#include "scope/tessvane/NewScopeViewModel.h"

#include "sim/drive/DriveSim.h"
#include "sim/drive/ScopeCapture.h"
#include "tests/support/TestEnv.h"

#include "tests/scope/tessvane/ScopeTestUtil.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <chrono>
#include <thread>

using namespace tessvane;
using tvscopetest::Entry;

namespace {

struct Recording : ::testing::Test
{
    Recording()
    {
        model.m_ChannelTable = {Entry("NULL", 0),
                                Entry("DI", 1, 0),
                                Entry("DO", 2, 0),
                                Entry("Position", 130, 1),
                                Entry("Feedback", 131, 1),
                                Entry("Speed", 134, 1, 0.1),
                                Entry("Torque", 139, 1, 0.1)};
        model.m_saveWave = [this](const QString& path) {
            saved.push_back(path);
            savedCounts.push_back(model.m_pScope->GetSampleCount());
            QFile f(path);
            EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        };
        model.m_now = [] { return QDateTime(QDate(2024, 4, 2), QTime(6, 37, 47)); };
        model.m_strContinuousFolder = testenv::ScratchDir(QStringLiteral("tv_stream"));
        model.m_nInterval = 60;
        model.m_dBasePeriod = 0.125;
        Use(0, {"Position", "Feedback", "Speed", "Torque"});
    }
    // The view's combos and the recording's parameters for a layout.
    void Use(int layout, std::array<const char*, 4> names)
    {
        model.m_nLayout = layout;
        for (int k = 0; k < 4; ++k)
            model.m_strChannel[k] = QString::fromLatin1(names[size_t(k)]);
        ASSERT_TRUE(model.BuildContinuousParams(model.m_ContinuousParams));
        decoder.Reset();
    }
    // A frame of the simulated drive for the recording's code and channels.
    std::vector<BYTE> Frame(int sequence, uint32_t index = 0)
    {
        const ScopeCaptureParams& p = model.m_ContinuousParams;
        const int addresses[4] = {p.channels[0].nAddress, p.channels[1].nAddress, p.channels[2].nAddress,
                                  p.channels[3].nAddress};
        uint8_t payload[128];
        sim::ScopeCapture::StreamPayload(uint16_t(p.nType), addresses, index, payload);
        return sim::MakeStreamFrame(1, uint8_t(sequence), payload);
    }
    // Decodes one frame and appends it, as the worker and the view's message handler do.
    std::pair<BOOL, int> Feed(const std::vector<BYTE>& frame)
    {
        int lost = 0;
        const BOOL decoded = DecodeStreamFrame(decoder, model.m_ContinuousParams, frame.data(), lost, stores);
        model.AppendStreamSamples(decoded, lost, stores);
        return {decoded, lost};
    }
    int Count(int trace) const { return model.m_pScope->m_Channels[trace].m_nCount; }
    double At(int trace, int i) const { return model.m_pScope->m_Channels[trace].m_Samples[i]; }

    ScopeProgramState state;
    CNewScopeViewModel model{state};
    kovalin::CStreamDecoder decoder;
    ScopeSampleStores stores;
    QStringList saved;
    std::vector<int> savedCounts;
};

} // namespace

TEST_F(Recording, EachLayoutAddsItsSamplesPerFrame)
{
    struct Case
    {
        int layout;
        std::array<const char*, 4> names;
        int counts[4];
    };
    for (const Case& c : {Case{0, {"Position", "Feedback", "Speed", "Torque"}, {16, 16, 16, 16}},
                          Case{3, {"Position", "Feedback", "Speed", "Torque"}, {64, 0, 0, 0}},
                          Case{4, {"Speed", "Feedback", "Speed", "Torque"}, {32, 0, 0, 0}},
                          Case{5, {"Position", "Feedback", "Speed", "Torque"}, {8, 8, 8, 8}},
                          Case{2, {"Position", "Feedback", "Speed", "Torque"}, {16, 0, 16, 0}}}) {
        model.ClearTraces();
        Use(c.layout, c.names);
        EXPECT_EQ(Feed(Frame(7, 0)), (std::pair<BOOL, int>{TRUE, 0}));
        EXPECT_EQ(Feed(Frame(8, 1)), (std::pair<BOOL, int>{TRUE, 0}));
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(Count(k), 2 * c.counts[k]) << "layout " << c.layout << " trace " << k;
    }
    // The values are the drive's waveform, scaled: speed command samples 0.1 rpm.
    Use(3, {"Speed", "NULL", "NULL", "NULL"});
    model.ClearTraces();
    Feed(Frame(1, 0));
    for (int j : {0, 17, 63})
        EXPECT_DOUBLE_EQ(At(0, j), sim::ScopeCapture::Sample(134, j, 4096, 0, 3) * 0.1) << j;
    EXPECT_EQ(model.m_pScope->m_Channels[0].m_strName, "Speed");
    EXPECT_EQ(model.m_pScope->m_Channels[0].m_crColor, 0x0000FFu);
    EXPECT_DOUBLE_EQ(model.m_pScope->m_dSamplePeriod, 7.5);
    EXPECT_TRUE(model.m_bHasData);
}

TEST_F(Recording, LostAndRejectedFramesAreFilledWithTheLastSample)
{
    struct Step
    {
        int sequence;
        bool corrupt;
        int lost;     // reported
        int appended; // samples per trace, r = 16
    };
    const std::vector<std::vector<Step>> runs = {
        {{10, false, 0, 16}, {13, false, 2, 48}},                    // two frames lost
        {{255, false, 0, 16}, {0, false, 0, 16}},                    // the wrap is no loss
        {{254, false, 0, 16}, {1, false, 2, 48}},                    // a loss across the wrap
        {{10, false, 0, 16}, {11, true, 1, 16}, {12, false, 0, 16}}, // a bad sum fills its frame once
        {{10, false, 0, 16}, {11, true, 1, 16}, {13, false, 1, 32}}, // ... and counts once
    };
    for (const auto& run : runs) {
        model.ClearTraces();
        decoder.Reset();
        for (const Step& s : run) {
            std::vector<BYTE> f = Frame(s.sequence, uint32_t(s.sequence));
            if (s.corrupt)
                f[40] ^= 0x01;
            const int before = Count(0);
            const double last = before ? At(0, before - 1) : 0;
            const auto [decoded, lost] = Feed(f);
            EXPECT_EQ(decoded, BOOL(!s.corrupt)) << s.sequence;
            EXPECT_EQ(lost, s.lost) << s.sequence;
            EXPECT_EQ(Count(0) - before, s.appended) << s.sequence;
            for (int i = before; i < before + 16 * s.lost; ++i)
                EXPECT_EQ(At(0, i), last) << s.sequence << " filler " << i;
        }
    }
    // A wrong sum leaves the sequence as it was.
    EXPECT_EQ(decoder.m_nLastStreamSeq, 13);
}

TEST_F(Recording, BitWordSlotsFillTheDiAndDoTraces)
{
    state.diSelection = {0x0003, {QStringLiteral("DI1"), QStringLiteral("DI2")}, {0x80FF00, 0xFF8000}};
    Use(0, {"Position", "Feedback", "DI", "DO"});
    Feed(Frame(1, 0));
    Feed(Frame(3, 1)); // one frame lost: 16 copies of the last word
    const CDIDOChannel& di = model.m_pScope->m_DIChannel;
    EXPECT_EQ(di.m_nCount, 48);
    EXPECT_EQ(model.m_pScope->m_Channels[2].m_nCount, 0);
    EXPECT_EQ(model.m_pScope->m_DOChannel.m_nCount, 48);
    EXPECT_EQ(di.GetBitCount(), 2);
    EXPECT_EQ(di.m_arrNames, (QStringList{"DI1", "DI2"}));
    for (int i = 16; i < 32; ++i)
        EXPECT_EQ(di.m_arrSamples[i], di.m_arrSamples[15]);
    EXPECT_EQ(di.m_arrSamples[32], sim::ScopeCapture::Sample(1, 16, 4096, 0, 3));
}

TEST_F(Recording, FullTracesAreSavedAndTheRestStartsTheNextFile)
{
    for (CChannel& c : model.m_pScope->m_Channels) {
        c.m_nCount = 0;
        c.AppendSamples(std::vector<double>(59990, 1.5), 59990);
    }
    model.m_nSamplesPerDiv = 100;
    Feed(Frame(1, 0)); // 16 samples: 10 fill the traces, 6 start the next ones
    ASSERT_EQ(saved.size(), 1);
    EXPECT_EQ(savedCounts, std::vector<int>{60000});
    EXPECT_EQ(QFileInfo(saved[0]).fileName(), "2024_0402_06-37-47.csv");
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(Count(k), 6) << k;
    EXPECT_EQ(At(0, 0), sim::ScopeCapture::Sample(130, 10, 4096, 0, 3));
    EXPECT_EQ(model.m_Scroll.nMax, 5);
    EXPECT_EQ(model.m_Scroll.nPage, 1000);
    EXPECT_EQ(model.m_Scroll.nPos, 0);
    EXPECT_TRUE(model.m_Scroll.IsCovered());

    // A second save in the same second does not overwrite the first file.
    for (CChannel& c : model.m_pScope->m_Channels) {
        c.m_nCount = 0;
        c.AppendSamples(std::vector<double>(59999, 2.5), 59999);
    }
    Feed(Frame(2, 1));
    ASSERT_EQ(saved.size(), 2);
    EXPECT_EQ(QFileInfo(saved[1]).fileName(), "2024_0402_06-37-47_1.csv");
    EXPECT_EQ(Count(0), 15);
}

TEST_F(Recording, TheWindowFollowsTheNewestSamples)
{
    model.m_nSamplesPerDiv = 10;
    for (int i = 0; i < 20; ++i)
        Feed(Frame(i, uint32_t(i)));
    // The window ends where the traces ended before the last frame.
    EXPECT_EQ(model.m_pScope->m_nEnd, 19 * 16);
    EXPECT_EQ(model.m_pScope->m_nStart, 19 * 16 - 100);
    EXPECT_EQ(model.m_Scroll.nMax, 20 * 16 - 1);
    EXPECT_EQ(model.m_Scroll.nPos, 20 * 16 - 100);
}

TEST_F(Recording, TheWorkerDecodesQueuedFramesAndEachStartCountsAfresh)
{
    auto waitHandled = [this](long long n) {
        for (int i = 0; i < 5000 && model.StreamSession().m_nFramesHandled.load() < n; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_EQ(model.StreamSession().m_nFramesHandled.load(), n);
    };
    model.ClearFrameQueue();
    ASSERT_EQ(model.StartStreamWorker(), 1);
    EXPECT_EQ(model.StartStreamWorker(), 0) << "one worker at a time";
    for (int s : {10, 11, 14}) {
        const std::vector<BYTE> f = Frame(s, uint32_t(s));
        model.OnOSCDataChange(f.data(), int(f.size()));
    }
    waitHandled(3);
    model.OnStreamFrame(0, 0);
    EXPECT_EQ(Count(0), 16 * 3 + 16 * 2);
    model.StopStreamWorker();
    EXPECT_FALSE(model.HasStreamWorker());

    // A second recording: its first frame reports no loss, whatever its number.
    model.ClearTraces();
    ASSERT_EQ(model.StartStreamWorker(), 1);
    const std::vector<BYTE> f = Frame(200, 0);
    model.OnOSCDataChange(f.data(), int(f.size()));
    waitHandled(4);
    model.OnStreamFrame(0, 0);
    EXPECT_EQ(Count(0), 16);
    model.StopStreamWorker();
}
