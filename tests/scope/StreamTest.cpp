/*
 * Follows uploaded scope packets from the raw frame to the saved wave file. The first tests feed
 * hand-built frames to a decoder, which yields a report with an accepted flag, a loss count and
 * samples; ApplyStreamReport then appends that report to a scope model, filling gaps and saving
 * full traces. The later tests run a session against a simulated drive, where a worker produces
 * the reports and the test thread takes them. They all use the link of the one shared settings
 * object, so each run has to be stopped and its consumer cleared before the port closes.
 */
#include "scope/kovalin/StreamDecoder.h"
#include "scope/kovalin/StreamSession.h"
#include "scope/kovalin/WaveFileRecord.h"

#include "link/kovalin/ModbusRTU2.h"
#include "link/kovalin/ModbusRTUOper.h"
#include "params/kovalin/SysParam.h"
#include "scope/kovalin/ScopeModel.h"
#include "sim/drive/DriveSim.h"
#include "support/TestEnv.h"

#include <QFile>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

using namespace kovalin;
using namespace std::chrono_literals;
using Bytes = std::vector<BYTE>;

namespace {

// The address decides where a slot's data goes: 0 is an empty slot, 0x45 fills the DI word, 0x02
// the DO word, and addresses such as 130 an analog trace. With sign 1 the raw value 0xFFFFFFFF
// reads as -1 before scaling.
CChannelInfo Channel(int address, int sign = 1, double scale = 1.0)
{
    CChannelInfo c;
    c.nAddress = address;
    c.nSign = sign;
    c.dScale = scale;
    return c;
}

// A frame as the drive sends it: sample j of channel k is base + 8 * k + j.
Bytes Packet(int seq, int base = 0)
{
    // Seven head bytes, the last of them the sequence number, then 4 x 8 values of four bytes
    // each, low byte first, and two checksum bytes: 7 + 128 + 2 = 137. With base 100, CH4 starts
    // at 100 + 8 * 3 = 124.
    Bytes f{1, 0x7B, 0xAA, 0x0F, 0x55, 0xF0, BYTE(seq)};
    for (int k = 0; k < 4; ++k)
        for (int j = 0; j < 8; ++j) {
            const UINT v = UINT(base + 8 * k + j);
            for (int b = 0; b < 4; ++b)
                f.push_back(BYTE(v >> (8 * b)));
        }
    // The checksum is the plain sum of all bytes before it, head included, and is sent low byte
    // first.
    unsigned sum = 0;
    for (BYTE b : f)
        sum += b;
    f.push_back(BYTE(sum & 0xFF));
    f.push_back(BYTE(sum >> 8));
    return f;
}

// Four analog slots, so no packet data ends up in the bit words.
const StreamChannels kAnalog4 = {Channel(130), Channel(131), Channel(132), Channel(133)};

// Runs decoder and model together on the test thread, without a session. The save callback holds
// this object's address, so a Fill must not be copied or moved.
struct Fill
{
    CScopeModel model;
    StreamFillContext context;
    CStreamDecoder decoder;
    int saves = 0;
    std::vector<int> savedCounts;

    explicit Fill(const StreamChannels& channels)
    {
        context.channels = channels;
        context.saveAndReset = [this] {
            ++saves;
            // The length is noted before the traces are cleared, since afterwards it would be 0.
            savedCounts.push_back(model.GetMaxSampleCount());
            for (auto& c : model.m_Channels) {
                c.m_arrSamples.RemoveAll();
                // The array goes back to full capacity right after being emptied, because samples
                // are stored by index and m_nCount alone tells how many are valid.
                c.m_arrSamples.SetSize(kScopeSampleCapacity);
                c.m_nCount = 0;
            }
            for (auto& w : model.m_BitChannels)
                w.Reset();
        };
    }
    // A rejected packet is applied too, as its loss count still adds filler samples. Duplicates
    // are not filtered here: that takes a separate call to IsDuplicate.
    StreamReport Feed(const Bytes& packet)
    {
        StreamReport r;
        r.accepted = decoder.CheckStreamPacket(context.channels, packet.data(), r.lost, r.samples);
        ApplyStreamReport(model, context, r);
        return r;
    }
    std::vector<double> Tail(int channel, int n) const
    {
        const CChannel& c = model.m_Channels[channel];
        std::vector<double> out;
        // Gives fewer than n values when the trace is shorter.
        for (int i = std::max(0, c.m_nCount - n); i < c.m_nCount; ++i)
            out.push_back(c.m_arrSamples[i]);
        return out;
    }
};

} // namespace

TEST(StreamPacket, SequenceAndChecksum)
{
    CStreamDecoder d;
    StreamSamples s;
    // Starts at a value no packet yields, so a loss count that was never written shows up.
    int lost = -1;
    const struct
    {
        int seq;
        bool corrupt;
        BOOL accepted;
        int lost;
    } steps[] = {{200, false, TRUE, 0}, // the first packet of a run never reports a loss
                 {201, false, TRUE, 0},   {204, false, TRUE, 2}, {255, false, TRUE, 50}, {0, false, TRUE, 0},
                 {2, false, TRUE, 1},     {3, true, FALSE, 1}, // rejected: one lost, the sequence stays
                 {4, false, TRUE, 0},                          // the rejected packet was filled already
                 {6, true, FALSE, 1},     {8, false, TRUE, 2}, // three missing, one of them filled
                 {255, false, TRUE, 246}, {1, false, TRUE, 1}};
    // The loss is the gap in the sequence modulo 256, less the rejected packets already filled.
    // From 204 to 255 that is 255 - 204 - 1 = 50, and from 255 to 0 it is none. After 4 and a
    // rejected 6, packet 8 misses 5, 6 and 7; one was filled, so 2 remain.
    for (const auto& step : steps) {
        Bytes p = Packet(step.seq);
        // The bit is flipped after the checksum was formed, so the sum is off by one.
        if (step.corrupt)
            p[60] ^= 0x01;
        EXPECT_EQ(d.CheckStreamPacket(kAnalog4, p.data(), lost, s), step.accepted) << step.seq;
        EXPECT_EQ(lost, step.lost) << step.seq;
    }
    EXPECT_EQ(d.m_nLastStreamSeq, 1);
    // The same number with other data is taken without a loss; a step back counts as a long gap.
    const struct
    {
        int seq, base, lost;
    } repeats[] = {{1, 500, 0}, {1, 600, 0}, {0, 700, 254}};
    for (const auto& r : repeats) {
        const Bytes p = Packet(r.seq, r.base);
        // A duplicate must match in its data as well, not just in its number. The answer turns
        // true only once this very packet has been taken.
        EXPECT_FALSE(d.IsDuplicate(p.data()));
        EXPECT_TRUE(d.CheckStreamPacket(kAnalog4, p.data(), lost, s));
        EXPECT_EQ(lost, r.lost) << r.base;
        EXPECT_TRUE(d.IsDuplicate(p.data()));
    }
    // Without the reset, going from 0 to 90 would count as 89 lost packets.
    d.Reset();
    Bytes p = Packet(90);
    EXPECT_TRUE(d.CheckStreamPacket(kAnalog4, p.data(), lost, s));
    EXPECT_EQ(lost, 0);
}

TEST(StreamPacket, UnpackBySlot)
{
    // The payload is passed to the unpacker directly, so overwriting bytes without renewing the
    // checksum does no harm.
    Bytes p = Packet(1, 0);
    // CH1 sample 0 = 0xFFFFFFFF.
    for (int b = 0; b < 4; ++b)
        p[7 + b] = 0xFF;
    // One slot of each kind: scaled signed, empty, DI word and scaled with sign 0. The DI word is
    // the third block and so holds 16..23; the last value of CH4 is 31 * 2.0 = 62.
    const StreamChannels channels = {Channel(130, 1, 0.5), Channel(0), Channel(0x45), Channel(140, 0, 2.0)};
    StreamSamples s;
    UnpackStreamType11(channels, p.data() + 7, s);
    ASSERT_EQ(s.ch[0].size(), 8u);
    EXPECT_DOUBLE_EQ(s.ch[0][0], -0.5);
    EXPECT_DOUBLE_EQ(s.ch[0][1], 0.5);
    EXPECT_TRUE(s.ch[1].empty());
    EXPECT_TRUE(s.ch[2].empty());
    EXPECT_EQ(s.di, (std::vector<unsigned>{16, 17, 18, 19, 20, 21, 22, 23}));
    EXPECT_EQ(s.ch[3][7], 2.0 * 31);
    EXPECT_TRUE(s.dout.empty());
    EXPECT_TRUE(StreamChecksumOk(Packet(7).data()));
}

TEST(StreamFill, LostPacketsAreFilledWithTheLastSample)
{
    Fill f({Channel(130), Channel(0), Channel(0x45), Channel(0x02)});
    f.Feed(Packet(10, 100));
    EXPECT_EQ(f.model.m_Channels[0].m_nCount, 8);
    EXPECT_EQ(f.model.m_BitChannels[0].m_nCount, 8);
    EXPECT_EQ(f.model.m_BitChannels[1].m_nCount, 8);
    EXPECT_EQ(f.model.m_Channels[1].m_nCount, 0); // empty slot untouched
    EXPECT_EQ(f.model.m_Channels[2].m_nCount, 0); // CH3 carries the DI word

    // From 10 to 13 two packets are missing, so 16 filler samples precede the 8 new ones: 8 + 16 +
    // 8 = 32. The filler repeats 107, the last value of the first packet.
    const StreamReport r = f.Feed(Packet(13, 200));
    EXPECT_TRUE(r.accepted);
    EXPECT_EQ(r.lost, 2);
    EXPECT_EQ(f.model.m_Channels[0].m_nCount, 32);
    std::vector<double> expected(16, 107.0);
    for (int j = 0; j < 8; ++j)
        expected.push_back(200 + j);
    EXPECT_EQ(f.Tail(0, 24), expected);
    // Bit words are filled the same way. The last DO word of the first packet was 100 + 31, and
    // index 8 is the first filler.
    EXPECT_EQ(f.model.m_BitChannels[1].m_arrSamples[8], 100 + 31);

    Bytes bad = Packet(14, 300);
    bad[100] ^= 0x10;
    const StreamReport rejected = f.Feed(bad);
    EXPECT_FALSE(rejected.accepted);
    EXPECT_EQ(rejected.lost, 1);
    // Nothing of the corrupt packet's own data is stored; eight copies of 207 stand in for it.
    EXPECT_EQ(f.Tail(0, 8), std::vector<double>(8, 207.0));
    EXPECT_EQ(f.model.m_Channels[0].m_nCount, 40);
    // The next packet counts the rejected one as filled.
    EXPECT_EQ(f.Feed(Packet(15, 400)).lost, 0);
    EXPECT_EQ(f.model.m_Channels[0].m_nCount, 48);

    // The window follows the newest samples; the scroll bar too.
    EXPECT_EQ(f.model.m_nLast - f.model.m_nFirst, 10 * f.model.m_nSamplesPerDiv);
    // The largest scroll position is the index of the last sample, 48 - 1.
    EXPECT_EQ(f.model.m_scroll.nMax, 47);
}

TEST(StreamFill, LossOnEmptyTracesFillsZerosAndAllKeepsTheDivision)
{
    Fill f(kAnalog4);
    f.model.m_nSamplesPerDiv = 20;
    StreamReport r;
    // Made by hand: a run whose very first packet is rejected, so there is no earlier sample to
    // repeat.
    r.accepted = FALSE;
    r.lost = 1;
    ApplyStreamReport(f.model, f.context, r);
    EXPECT_EQ(f.Tail(3, 8), std::vector<double>(8, 0.0));
    EXPECT_EQ(f.model.m_nSamplesPerDiv, 20); // "ALL" selected
    // The page is ten divisions wide, 10 * 20.
    EXPECT_EQ(f.model.m_scroll.nPage, 200);
    f.context.nDivisionSelection = 50;
    f.Feed(Packet(0));
    EXPECT_EQ(f.model.m_nSamplesPerDiv, 50);
    EXPECT_EQ(f.model.m_nFirst, 8 - 500);
}

TEST(StreamFill, FullTracesAreSavedAndTheRemainderKept)
{
    Fill f({Channel(130), Channel(131), Channel(0), Channel(0x02)});
    // Only the counts are moved up to just below the capacity. Four of the next packet's eight
    // samples still fit.
    for (auto* c : {&f.model.m_Channels[0], &f.model.m_Channels[1]})
        c->m_nCount = 59996;
    f.model.m_BitChannels[1].m_nCount = 59996;
    // The DO names and colours also come with the context, so that they can be put back after the
    // callback has reset the bit channels.
    f.context.doBits = 1;
    f.context.doNames = QStringList{QStringLiteral("Coin")};
    f.context.doColors = {RGB(1, 2, 3)};
    f.Feed(Packet(5, 1000));
    ASSERT_EQ(f.saves, 1);
    EXPECT_EQ(f.savedCounts, std::vector<int>{60000});
    EXPECT_EQ(f.model.m_Channels[0].m_nCount, 4);
    // Samples 1000..1003 completed the saved recording; 1004..1007 open the new one.
    EXPECT_EQ(f.Tail(0, 4), (std::vector<double>{1004, 1005, 1006, 1007}));
    EXPECT_EQ(f.model.m_Channels[1].m_nCount, 4);
    EXPECT_EQ(f.model.m_BitChannels[1].m_nCount, 4);
    // The DO word splits at the same sample as the analog traces: CH4's block starts at 1000 + 24,
    // and its first four values were saved.
    EXPECT_EQ(f.model.m_BitChannels[1].m_arrSamples[0], 1000 + 24 + 4);
    EXPECT_EQ(f.model.m_BitChannels[1].m_arrNames, QStringList{QStringLiteral("Coin")});
    EXPECT_EQ(f.model.m_Channels[2].m_nCount, 0);
    EXPECT_EQ(f.model.m_scroll.nMax, 3);
}

namespace {

// The settings object's link on a simulated drive over a pty.
class StreamRun : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The drive has to run before the port is opened, as the path of its pty comes from it.
        ASSERT_TRUE(drive.Start());
        drive.SeedStatusRegisters();
        drive.SetStreamInterval(2ms);
        auto& sys = GetSysParam();
        ASSERT_NE(sys.m_pModbus, nullptr);
        ASSERT_TRUE(master.OpenPort(QString::fromStdString(drive.SlavePath()), 115200, 0, 2));
        sys.m_nSlaveAddr = 1;
    }
    void TearDown() override
    {
        // The order matters: first the worker, then the consumer, then the port they depend on.
        // The worker's callbacks use members of this fixture, so it must have ended before the
        // fixture is destroyed. This also covers tests that failed half-way.
        session.StopStreamWorker();
        master.ClearStreamConsumer();
        master.ClosePort();
    }
    CModbusRTUOper& Link() { return GetSysParam().m_ModbusOper; }

    void Start(const StreamChannels& channels)
    {
        // The consumer is registered before the drive starts sending. Frames that arrive before
        // ClearStreamRecords are dropped, and the worker begins with an empty queue.
        session.Register(&master);
        ASSERT_TRUE(StartContinuousUpload(&Link(), channels, 10));
        session.ClearStreamRecords();
        // The callbacks can come from the worker's thread, which is why the counters and linkUp
        // are atomic.
        session.StartStreamWorker(
            channels, [this](BOOL, int) { ++notified; }, [this] { ++linkDowns; },
            [this] { return linkUp.load(); });
    }
    // Reports until one satisfies `done` (and `extra` more arrived) or 5 s passed.
    template <class Pred> std::vector<StreamReport> CollectUntil(Pred done, size_t extra = 0)
    {
        std::vector<StreamReport> out;
        // Index of the first match plus one, so 0 means not found yet.
        size_t hit = 0;
        const auto until = std::chrono::steady_clock::now() + 5s;
        while (std::chrono::steady_clock::now() < until) {
            // New reports are added behind those already in the list, so nothing taken earlier is
            // lost.
            session.TakeStreamReports(out);
            if (!hit)
                for (size_t i = 0; i < out.size(); ++i)
                    if (done(out[i])) {
                        hit = i + 1;
                        break;
                    }
            if (hit && out.size() >= hit + extra)
                break;
            std::this_thread::sleep_for(1ms);
        }
        // A timeout returns whatever has arrived, so callers check the content or the size
        // themselves.
        return out;
    }
    // Reports until `count` arrived or 5 s passed.
    std::vector<StreamReport> Collect(size_t count)
    {
        std::vector<StreamReport> out;
        const auto until = std::chrono::steady_clock::now() + 5s;
        while (out.size() < count && std::chrono::steady_clock::now() < until) {
            session.TakeStreamReports(out);
            std::this_thread::sleep_for(1ms);
        }
        return out;
    }
    // Function 06 writes the drive got, as (register, value).
    std::vector<std::pair<int, int>> Writes(size_t from = 0) const
    {
        std::vector<std::pair<int, int>> out;
        auto all = drive.Requests();
        for (size_t i = from; i < all.size(); ++i) {
            const Bytes& f = all[i].frame;
            // Eight bytes: address, function, register and value with the high byte first, and the
            // CRC. A caller passes an earlier request count as `from` to see only later writes.
            if (f.size() == 8 && f[1] == 0x06)
                out.push_back({f[2] << 8 | f[3], f[4] << 8 | f[5]});
        }
        return out;
    }

    sim::DriveSim drive;
    CModbusRTU2& master = *GetSysParam().m_pModbus;
    CStreamSession session;
    std::atomic<int> notified{0};
    std::atomic<int> linkDowns{0};
    std::atomic<bool> linkUp{true};
};

} // namespace

TEST_F(StreamRun, StartWritesTheSetUpInOrderAndStopsAtTheFirstFailure)
{
    // The drive answers every write to 0x310C with an exception, which breaks the set-up at its
    // third register.
    drive.SetAddressException(0x310C, 4);
    EXPECT_FALSE(StartContinuousUpload(&Link(), kAnalog4, 10));
    drive.ClearFaults();
    const auto w = Writes();
    ASSERT_GE(w.size(), 3u);
    EXPECT_EQ(w[0], (std::pair<int, int>{0x310A, 11}));
    EXPECT_EQ(w[1], (std::pair<int, int>{0x310B, 10}));
    for (size_t i = 2; i < w.size(); ++i)
        EXPECT_EQ(w[i].first, 0x310C); // its attempts, then nothing: 0x3114 stays unwritten
    EXPECT_FALSE(drive.IsStreaming());

    drive.ClearRequests();
    EXPECT_TRUE(
        StartContinuousUpload(&Link(), {Channel(130), Channel(131), Channel(0x01), Channel(0x02)}, 3));
    // Each channel register holds two addresses, the first in the high byte: 130 and 131 give
    // 0x8283. The start command 1 to 0x3114 comes last, when the rest of the set-up is in place.
    EXPECT_EQ(Writes(),
              (std::vector<std::pair<int, int>>{
                  {0x310A, 11}, {0x310B, 3}, {0x310C, 130 << 8 | 131}, {0x310D, 0x0102}, {0x3114, 1}}));
    EXPECT_TRUE(drive.IsStreaming());
    EXPECT_EQ(ContinuousTriggerWords(kAnalog4, 7),
              (std::array<int, 4>{11, 7, 130 << 8 | 131, 132 << 8 | 133}));
}

TEST_F(StreamRun, ARunReportsLossesAndRejectsAndStopsCleanly)
{
    Start(kAnalog4);
    auto first = Collect(5);
    ASSERT_GE(first.size(), 5u);
    EXPECT_TRUE(first[0].accepted);
    EXPECT_EQ(first[0].lost, 0);
    for (const auto& r : first) {
        EXPECT_TRUE(r.accepted);
        EXPECT_EQ(r.lost, 0);
        EXPECT_EQ(r.samples.ch[0].size(), 8u);
    }

    drive.SkipStreamSequence(3);
    // Two more reports are awaited, so that a loss counted twice would show in the sum.
    auto skipped = CollectUntil([](const StreamReport& r) { return r.lost != 0; }, 2);
    int lost = 0;
    for (const auto& r : skipped)
        lost += r.lost;
    EXPECT_EQ(lost, 3);

    drive.CorruptStreamFrames(1);
    auto more = CollectUntil([](const StreamReport& r) { return !r.accepted; }, 3);
    int rejected = 0, lostAfter = 0;
    for (const auto& r : more) {
        rejected += r.accepted ? 0 : 1;
        // Losses of accepted packets are summed apart: the rejected frame reports its own loss of
        // 1, and the packet after it must not report it again.
        lostAfter += r.accepted ? r.lost : 0;
        if (!r.accepted) {
            EXPECT_EQ(r.lost, 1);
        }
    }
    EXPECT_EQ(rejected, 1);
    EXPECT_EQ(lostAfter, 0); // the rejected frame is not counted again

    // Taken before the stop, so that the writes of the start are left out below.
    const size_t before = drive.RequestCount();
    session.StopRun(&Link());
    EXPECT_FALSE(master.IsContinuousUpload());
    EXPECT_FALSE(drive.IsStreaming());
    EXPECT_EQ(Writes(before), (std::vector<std::pair<int, int>>{{0x3114, 2}}));
    // Nothing reaches the session once the consumer is cleared.
    std::vector<StreamRecord> records;
    // Empties what was still queued from the run, so that any record found later must be new.
    session.TakeStreamRecords(records);
    // Starts the drive again behind the session's back: frames do arrive, but no consumer is there
    // to take them.
    ASSERT_TRUE(Link().WriteReg16(0x3114, 1, 3));
    std::this_thread::sleep_for(50ms);
    records.clear();
    session.TakeStreamRecords(records);
    EXPECT_TRUE(records.empty());
    EXPECT_TRUE(drive.IsStreaming());
    // StopContinuousUpload is called on the master directly, so the link's lock is taken here by
    // hand.
    std::lock_guard bus(Link().m_Lock);
    master.StopContinuousUpload();
}

TEST_F(StreamRun, ARepeatedFrameIsDroppedUncounted)
{
    Start(kAnalog4);
    ASSERT_GE(Collect(3).size(), 3u);
    // Drops the reports from before the repeat, so that the next six show how it is handled.
    session.ClearStreamReports();
    // Steps the sequence back by one, so the drive sends its last frame a second time.
    drive.SkipStreamSequence(-1);
    const auto reports = Collect(6);
    ASSERT_GE(reports.size(), 6u);
    for (size_t i = 0; i < reports.size(); ++i) {
        EXPECT_TRUE(reports[i].accepted);
        EXPECT_EQ(reports[i].lost, 0);
        // The ramp goes on: no packet twice.
        if (i > 0) {
            // A packet carries eight samples of a ramp that rises by one, so neighbouring packets
            // differ by 8. A repeat let through would give 0.
            EXPECT_EQ(reports[i].samples.ch[0][0] - reports[i - 1].samples.ch[0][0], 8.0);
        }
    }
    session.StopRun(&Link());
    EXPECT_EQ(session.m_nFramesRejected.load(), 0);
    EXPECT_EQ(session.m_nPacketsLost.load(), 0);
}

TEST_F(StreamRun, EveryRunStartsWithoutLossAndFiller)
{
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        Start(kAnalog4);
        auto reports = Collect(3);
        ASSERT_FALSE(reports.empty());
        EXPECT_TRUE(reports[0].accepted);
        // In the second run the drive's number has jumped by 40. The loss is still 0 because each
        // run starts with a fresh sequence.
        EXPECT_EQ(reports[0].lost, 0);
        session.StopRun(&Link());
        session.ClearStreamReports();
        // The drive's sequence goes on between runs: the gap is not a loss of the new run.
        drive.SkipStreamSequence(40);
    }
}

TEST_F(StreamRun, LinkDownEndsTheWorkerWithOneReport)
{
    Start(kAnalog4);
    ASSERT_FALSE(Collect(1).empty());
    // The worker asks linkUp as it goes and ends by itself once it reads false.
    linkUp = false;
    const auto until = std::chrono::steady_clock::now() + 3s;
    while (linkDowns.load() == 0 && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(1ms);
    EXPECT_EQ(linkDowns.load(), 1);
    // Unlike StopRun, this ends the run on this side only and writes nothing to the drive, which
    // goes on sending.
    session.AbortRun(&Link());
    EXPECT_FALSE(master.IsContinuousUpload());
    // The drive was not told to stop.
    EXPECT_TRUE(drive.IsStreaming());
    std::lock_guard bus(Link().m_Lock);
    master.StopContinuousUpload();
}

TEST_F(StreamRun, StoppingWhileTheWorkerReportsDoesNotWaitForTheUi)
{
    // Frames every millisecond and a UI that takes none of the reports.
    drive.SetStreamInterval(1ms);
    Start(kAnalog4);
    ASSERT_FALSE(Collect(3).empty());
    const auto t0 = std::chrono::steady_clock::now();
    // Must return although reports pile up and no one takes them; a worker waiting for the UI
    // would block it here.
    session.StopRun(&Link());
    const auto took = std::chrono::steady_clock::now() - t0;
    EXPECT_LT(took, 1500ms);
    EXPECT_FALSE(session.HasStreamWorker());
}

TEST_F(StreamRun, AContinuousRunSavesItsFileOnStop)
{
    drive.SetStreamPayload([](uint32_t index, uint8_t* payload) {
        for (int k = 0; k < 4; ++k)
            for (int j = 0; j < 8; ++j) {
                // The ramp runs on across packets: packet 2, sample 3 is 19 in CH1 and 1019 in
                // CH2. The DO word in the fourth slot gets no offset.
                const uint32_t v = index * 8 + uint32_t(j) + (k == 3 ? 0 : 1000u * uint32_t(k));
                for (int b = 0; b < 4; ++b)
                    payload[32 * k + 4 * j + b] = uint8_t(v >> (8 * b));
            }
    });
    const StreamChannels channels = {Channel(130, 1, 0.5), Channel(131), Channel(0), Channel(0x02)};
    Start(channels);
    Fill f(channels);
    // At least ten packets of eight samples.
    while (f.model.GetMaxSampleCount() < 80) {
        std::vector<StreamReport> reports = Collect(1);
        ASSERT_FALSE(reports.empty());
        for (const auto& r : reports)
            ApplyStreamReport(f.model, f.context, r);
    }
    session.StopRun(&Link());
    std::vector<StreamReport> rest;
    // Reports still queued when the run stopped belong to the recording and are applied before
    // saving.
    session.TakeStreamReports(rest);
    for (const auto& r : rest)
        ApplyStreamReport(f.model, f.context, r);

    const QString dir = testenv::ScratchDir(QStringLiteral("stream-save"));
    const QString path = AutoSaveWaveName(dir, QDateTime(QDate(2024, 12, 9), QTime(14, 5, 7)));
    EXPECT_TRUE(path.endsWith(QStringLiteral("/2024_1209_14-05-07.rscope")));
    WaveFileRecord record;
    // The same set-up words that Start sent: type 11, interval 10, then two channel addresses per
    // word. 0x0002 is the empty third slot with the DO word in the fourth.
    record.words = {11, 10, 130 << 8 | 131, 0x0002, 0, 0, 0, 0, 0, 0};
    TakeSamplesFromTraces(record, f.model);
    ASSERT_TRUE(WriteWaveFileBytes(path, ComposeWaveFile(record, LANG_ENGLISH_US)));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    WaveFileRecord back;
    ASSERT_EQ(ParseWaveFile(file.readAll(), LANG_ENGLISH_US, back), WaveParse::Ok);
    EXPECT_EQ(back.nSamples, f.model.GetMaxSampleCount());
    EXPECT_TRUE(back.analog[2].empty());
    // Consecutive samples: CH2 ramps by one, the DO word too; CH1 by a half.
    for (int i = 1; i < back.nSamples; ++i) {
        // Only differences are compared, because the index of the run's first packet is not known.
        // CH1 rises by 0.5 through its scale.
        EXPECT_DOUBLE_EQ(back.analog[1][i] - back.analog[1][i - 1], 1.0) << i;
        EXPECT_DOUBLE_EQ(back.analog[0][i] - back.analog[0][i - 1], 0.5) << i;
        EXPECT_EQ(back.dout[i] - back.dout[i - 1], 1) << i;
    }
}

TEST_F(StreamRun, PausedStreamsAndADroppedLinkSendNothing)
{
    Start(kAnalog4);
    ASSERT_FALSE(Collect(1).empty());
    for (int knob = 0; knob < 2; ++knob) {
        SCOPED_TRACE(knob);
        knob == 0 ? drive.PauseStream(true) : drive.DropLink(true);
        // Lets frames already under way arrive, so that the clearing below removes them too.
        std::this_thread::sleep_for(30ms);
        session.ClearStreamReports();
        const uint32_t sent = drive.StreamFramesSent();
        // At one frame every 2 ms, about 30 frames would be sent in this time.
        std::this_thread::sleep_for(60ms);
        EXPECT_EQ(drive.StreamFramesSent(), sent);
        if (knob == 1) {
            UINT v = 0;
            EXPECT_FALSE(Link().ReadReg16(0x3107, &v, 1)); // nothing is answered either
        }
        knob == 0 ? drive.PauseStream(false) : drive.DropLink(false);
        // linkUp stayed true all along, so the same worker carries on after the interruption.
        auto reports = Collect(2);
        ASSERT_FALSE(reports.empty());
        EXPECT_TRUE(reports[0].accepted);
        EXPECT_EQ(reports[0].lost, 0); // a pause skips no sequence number
    }
    session.StopRun(&Link());
}
