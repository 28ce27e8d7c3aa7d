/*
 * Feeds the receive side of a CCommunicationAgent with hand-built byte sequences and checks which
 * frames reach its sink and how many bytes stay pending. Some tests drive the agent directly,
 * calling AppendReceived and then ProcessReceivedData; others open it on a pseudo-terminal, where
 * bytes are received and dispatched while the test thread merely polls. A mutex-guarded recording
 * sink serves both ways, and small builders append the checksums that make a frame sound. The
 * remaining tests cover the bounds and encoding of CDataParser, the refusals of Write, and the
 * waking of a thread blocked in CEventDispatch when the dispatcher is deleted.
 */
#include "link/kovalin/CommunicationAgent.h"
#include "link/kovalin/EventDispatch.h"
#include "platform/Pty.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <sys/syscall.h>
#include <unistd.h>

using namespace kovalin;
using Bytes = std::vector<BYTE>;
using Clock = std::chrono::steady_clock;

namespace {

// Whether thread `tid` of this process sleeps in futex() (a mutex or condition wait); empty when
// the kernel does not tell.
std::optional<bool> SleepsInFutex(pid_t tid)
{
    const std::optional<std::string> line = testenv::SyscallLine("/proc/self/task/" + std::to_string(tid));
    if (!line)
        return std::nullopt;
    // rfind with position 0 is a prefix test. The trailing space makes the whole number match:
    // with futex as 202 on x86-64, a line starting "202 " counts, while a longer number that
    // begins with 202 does not.
    return line->rfind(std::to_string(SYS_futex) + " ", 0) == 0;
}

// Equality covers the flag as well as the bytes, so a frame with the right content that went to
// the wrong handler still fails a comparison.
struct Frame
{
    bool stream;
    Bytes bytes;
    bool operator==(const Frame&) const = default;
};

// Copies every frame it is handed, so the records do not depend on the agent's buffer once the
// callback returns. The mutex is needed because with an open port the callbacks arrive while the
// test thread is sleeping or reading the records.
class RecordingSink : public CFrameSink
{
public:
    void OnResponseFrame(const BYTE* f, int n) override { Add(false, f, n); }
    void OnStreamFrame(const BYTE* f, int n) override { Add(true, f, n); }
    void OnGarbledFrame(const BYTE* f, int n) override
    {
        std::lock_guard lk(m);
        garbled.emplace_back(f, f + n);
    }
    // Returns a copy made under the lock; a reference would let the test read the vector while a
    // callback is growing it.
    std::vector<Frame> Frames()
    {
        std::lock_guard lk(m);
        return frames;
    }
    std::vector<Bytes> Garbled()
    {
        std::lock_guard lk(m);
        return garbled;
    }
    // Polls for up to five seconds and returns as soon as at least count frames are there. Garbled
    // frames do not count, and success does not show that no further frame will come, so callers
    // compare the full list afterwards.
    bool WaitFor(size_t count)
    {
        auto until = Clock::now() + std::chrono::seconds(5);
        while (Clock::now() < until) {
            if (Frames().size() >= count)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }

private:
    void Add(bool stream, const BYTE* f, int n)
    {
        std::lock_guard lk(m);
        frames.push_back({stream, Bytes(f, f + n)});
    }
    std::mutex m;
    std::vector<Frame> frames;
    std::vector<Bytes> garbled;
};

// The agent's side of a pty, as a serial port at 115200 baud.
CSerialCommParam PtyPort(const platform::Pty& pty)
{
    CSerialCommParam settings;
    settings.m_strPort = QString::fromStdString(pty.SlavePath());
    settings.m_dwBaudrate = 115200;
    return settings;
}

Bytes Cat(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const auto& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

// CRC-16 as Modbus RTU uses it: start value 0xFFFF, reflected polynomial 0xA001, low byte appended
// first. For 01 03 02 00 05 the result is 0x4778, so 78 47 is appended, which gives exactly kRead.
Bytes WithCrc(Bytes f)
{
    WORD crc = 0xFFFF;
    for (BYTE b : f) {
        crc ^= b;
        for (int k = 0; k < 8; ++k)
            crc = (crc & 1) ? static_cast<WORD>((crc >> 1) ^ 0xA001) : static_cast<WORD>(crc >> 1);
    }
    f.push_back(static_cast<BYTE>(crc & 0xFF));
    f.push_back(static_cast<BYTE>(crc >> 8));
    return f;
}

// A plain 16-bit sum of all preceding bytes, wrapping at 65536, low byte first. The eight bytes of
// kVendorError add up to 795, or 0x031B, so 1B 03 is appended.
Bytes WithSum(Bytes f)
{
    WORD sum = 0;
    for (BYTE b : f)
        sum = static_cast<WORD>(sum + b);
    f.push_back(static_cast<BYTE>(sum & 0xFF));
    f.push_back(static_cast<BYTE>(sum >> 8));
    return f;
}

const Bytes kRead = {0x01, 0x03, 0x02, 0x00, 0x05, 0x78, 0x47};
const Bytes kWrite = {0x01, 0x06, 0x00, 0x10, 0x00, 0x01, 0x49, 0xCF};
const Bytes kException = {0x01, 0x83, 0x02, 0xC0, 0xF1};
// Carries the same four bytes AA 0F 55 F0 as a stream frame but 0xFB instead of 0x7B before them.
// That byte must decide the route: this one is expected at the response handler.
const Bytes kVendorError = WithSum({0x01, 0xFB, 0xAA, 0x0F, 0x55, 0xF0, 0x00, 0x21});

// A scope block: sync bytes, sequence, data, sum.
Bytes StreamFrame()
{
    // Six leading bytes, then filler up to index 134, then the two sum bytes: 137 bytes in all.
    // Each filler byte equals its own index, so a lost or shifted piece changes the content.
    Bytes f{0x01, 0x7B, 0xAA, 0x0F, 0x55, 0xF0};
    for (size_t i = f.size(); i < 135; ++i)
        f.push_back(static_cast<BYTE>(i));
    return WithSum(f);
}

} // namespace

// Each case gets a fresh agent, one append and one processing pass, so everything that can be cut
// must be cut in that single pass.
TEST(ReceivePath, OnePassCutsWholeFramesAndKeepsTheRest)
{
    const Bytes stream = StreamFrame();
    Bytes badSum = stream;
    badSum[40] ^= 1; // the block's own checks report it
    Bytes badCrc = WithCrc({1, 3, 2, 0, 9});
    // Flips one bit in the high CRC byte; the five bytes before it still look like a normal read
    // reply, so only the CRC check can reject it.
    badCrc.back() ^= 1;
    struct Case
    {
        const char* name;
        Bytes pending;
        std::vector<Frame> frames;
        Bytes left;
    };
    const Case cases[] = {
        {"two replies in one chunk, in order", Cat({kRead, kWrite}), {{false, kRead}, {false, kWrite}}, {}},
        {"exactly two bytes are kept", {0x01, 0x03}, {}, {0x01, 0x03}},
        {"bytes that start no frame go one at a time",
         {0x01, 0x04, 0x02, 0x00, 0x01, 0x00, 0x00},
         {},
         {0, 0}},
        {"partial reply waits", {0x01, 0x03, 0x04, 0x00}, {}, {0x01, 0x03, 0x04, 0x00}},
        {"reply then the start of the next",
         Cat({kWrite, {0x01, 0x03, 0x02}}),
         {{false, kWrite}},
         {0x01, 0x03, 0x02}},
        {"garbage between frames",
         Cat({kRead, {0x01, 0x04, 0x00}, kWrite}),
         {{false, kRead}, {false, kWrite}},
         {}},
        {"a reply whose CRC fails is no frame", Cat({badCrc, kRead}), {{false, kRead}}, {}},
        // A data byte that looks like a read's function byte claims 245 bytes: the sound reply
        // after it is not kept waiting for them.
        {"a sound frame after a claim of hundreds of bytes",
         Cat({{0x55, 0x03, 0xF0}, kRead}),
         {{false, kRead}},
         {}},
        {"a stream frame in progress is waited for",
         Cat({Bytes(stream.begin(), stream.begin() + 40), kRead}),
         {},
         Cat({Bytes(stream.begin(), stream.begin() + 40), kRead})},
        {"exception and vendor error replies",
         Cat({kException, kVendorError}),
         {{false, kException}, {false, kVendorError}},
         {}},
        {"stream frame goes to the stream handler",
         Cat({stream, kRead}),
         {{true, stream}, {false, kRead}},
         {}},
        {"more than 4096 pending bytes are discarded", Cat({kRead, Bytes(4100, 0x03)}), {}, {}},
        {"a block with a wrong sum but its sync bytes still goes out", badSum, {{true, badSum}}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingSink sink;
        CCommunicationAgent agent(&sink);
        agent.AppendReceived(c.pending.data(), static_cast<DWORD>(c.pending.size()));
        agent.ProcessReceivedData();
        EXPECT_EQ(sink.Frames(), c.frames);
        // Only the number of pending bytes is compared, so the content of left documents the
        // expectation without being checked.
        EXPECT_EQ(agent.GetPendingLength(), c.left.size());
    }
}

// The pieces add up to 3, 43, 103 and 136 bytes, the last total being one short of the 137-byte
// frame. At each stop nothing may be dispatched and nothing may be dropped.
TEST(ReceivePath, StreamFrameInPiecesIsDispatchedOnceWhenComplete)
{
    RecordingSink sink;
    CCommunicationAgent agent(&sink);
    const Bytes f = StreamFrame();
    size_t sent = 0;
    for (size_t piece : {3u, 40u, 60u, 33u}) {
        agent.AppendReceived(f.data() + sent, static_cast<DWORD>(piece));
        sent += piece;
        agent.ProcessReceivedData();
        EXPECT_TRUE(sink.Frames().empty()) << sent;
        EXPECT_EQ(agent.GetPendingLength(), sent);
    }
    agent.AppendReceived(f.data() + sent, static_cast<DWORD>(f.size() - sent));
    agent.ProcessReceivedData();
    // A second pass without new data must not deliver the frame again, which shows that
    // dispatching also removed it from the pending bytes.
    agent.ProcessReceivedData();
    ASSERT_EQ(sink.Frames().size(), 1u);
    EXPECT_EQ(sink.Frames()[0], (Frame{true, f}));
    EXPECT_EQ(agent.GetPendingLength(), 0u);
}

// Garbage in front of each reply and bytes arriving one at a time, a few at a time or all at
// once: every reply is found, none is spoilt by what an earlier one left pending.
TEST(ReceivePath, FindsEveryReplyAfterGarbageInAnyChunks)
{
    // Used below without its last byte. The nine-byte candidate then borrows the 0x01 that opens
    // the next reply as its final CRC byte, fails, and the agent has to find that reply from a
    // byte it had already counted into the failed one.
    const Bytes bad = WithCrc({1, 3, 4, 0, 0, 0, 0});
    const struct
    {
        const char* name;
        Bytes garbage;
    } cases[] = {{"a byte pair no frame starts with", {0x55, 0x04}},
                 {"a zero slave, an unknown function", {0x00, 0x04, 0x00}},
                 {"a count claiming 245 bytes", {0x55, 0x03, 0xF0}},
                 {"a write's function byte", {0x55, 0x06}},
                 {"a reply whose CRC fails", Bytes(bad.begin(), bad.end() - 1)}};
    for (const auto& c : cases)
        for (size_t chunk : {1u, 3u, 1000u}) {
            SCOPED_TRACE(testing::Message() << c.name << ", chunks of " << chunk);
            std::vector<Frame> want;
            Bytes line;
            // The counter k makes the five replies differ, so a lost, repeated or reordered one
            // shows up in the comparison.
            for (BYTE k = 0; k < 5; ++k) {
                const Bytes reply = WithCrc({1, 0x03, 4, 0, k, 0, 2}); // 9 bytes, as a 32-bit read's
                want.push_back({false, reply});
                line = Cat({line, c.garbage, reply});
            }
            RecordingSink sink;
            CCommunicationAgent agent(&sink);
            for (size_t at = 0; at < line.size(); at += chunk) {
                // The last chunk may be shorter. The loop condition keeps at below line.size(), so
                // the unsigned subtraction cannot wrap; 1000 exceeds every line built here and
                // delivers it in one piece.
                const size_t n = std::min(chunk, line.size() - at);
                agent.AppendReceived(line.data() + at, static_cast<DWORD>(n));
                agent.ProcessReceivedData();
            }
            EXPECT_EQ(sink.Frames(), want);
            EXPECT_EQ(agent.GetPendingLength(), 0u);
        }
}

TEST(ReceivePath, AReplyGarbledOnTheLineIsReportedNotDispatched)
{
    RecordingSink sink;
    CCommunicationAgent agent(&sink);
    Bytes bad = kRead;
    // Turns the data byte 0x05 into 0x15 and leaves the CRC as it was, so the length still fits
    // but the check fails.
    bad[4] ^= 0x10;
    const Bytes line = Cat({bad, kWrite});
    agent.AppendReceived(line.data(), static_cast<DWORD>(line.size()));
    agent.ProcessReceivedData();
    EXPECT_EQ(sink.Frames(), (std::vector<Frame>{{false, kWrite}}));
    ASSERT_FALSE(sink.Garbled().empty());
    // Looks at the first report alone; how many more follow while the agent searches on is left
    // open.
    EXPECT_EQ(sink.Garbled().front(), bad);
}

// What a port left pending (a pulled adapter's partial frame) is gone once the port is closed,
// and an agent opened again starts afresh: the first reply on the new port is dispatched.
TEST(ReceivePath, ClosingAndOpeningDropPendingBytes)
{
    platform::Pty pty;
    ASSERT_TRUE(pty.Open());
    RecordingSink sink;
    CCommunicationAgent agent(&sink);
    const CSerialCommParam settings = PtyPort(pty);
    ASSERT_TRUE(agent.Open(settings));
    // The count byte 4 announces a reply of 3 + 4 + 2 = 9 bytes, so these four stay pending
    // instead of being cut or thrown away.
    const Bytes partial = {0x01, 0x03, 0x04, 0x00};
    ASSERT_TRUE(pty.Write(partial.data(), partial.size()));
    for (const auto until = Clock::now() + std::chrono::seconds(5);
         agent.GetPendingLength() < partial.size() && Clock::now() < until;)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_EQ(agent.GetPendingLength(), partial.size());
    EXPECT_TRUE(agent.Close());
    EXPECT_EQ(agent.GetPendingLength(), 0u);

    agent.AppendReceived(partial.data(), static_cast<DWORD>(partial.size())); // left by a dropped port
    // Open has to clear the buffer by itself here, as the bytes were added after Close. Were they
    // kept, the first five bytes of kRead would be tried as the rest of the nine-byte reply.
    ASSERT_TRUE(agent.Open(settings));
    EXPECT_EQ(agent.GetPendingLength(), 0u);
    ASSERT_TRUE(pty.Write(kRead.data(), kRead.size()));
    ASSERT_TRUE(sink.WaitFor(1));
    EXPECT_EQ(sink.Frames(), (std::vector<Frame>{{false, kRead}}));
}

TEST(ReceivePath, ReadersNeverGoPastTheEnd)
{
    const BYTE data[] = {1, 2, 3, 4, 5, 6, 7};
    CDataParser p;
    p.Attach(data, sizeof data);
    DWORD dw = 0;
    WORD w = 0;
    BYTE b = 0;
    std::int64_t q = 0;
    BYTE out[8] = {};
    // Eight bytes are wanted and seven exist. The failed read must leave the position at 0, or the
    // GetDWord that follows would not yield the first four bytes, low byte first.
    EXPECT_FALSE(p.GetInt64(&q));
    EXPECT_TRUE(p.GetDWord(&dw));
    EXPECT_EQ(dw, 0x04030201u);
    EXPECT_FALSE(p.GetDWord(&dw));
    EXPECT_FALSE(p.GetBytes(out, 4));
    // Three bytes remain after the first four, so both four-byte reads failed without moving. The
    // word then takes 5 and 6, and the last byte is 7.
    EXPECT_EQ(p.GetReadPosition(), 4u);
    EXPECT_TRUE(p.GetWord(&w));
    EXPECT_TRUE(p.GetByte(&b));
    EXPECT_EQ(b, 7);
    EXPECT_FALSE(p.GetByte(&b));
    // A string whose count claims more than there is fails without moving.
    CDataParser s;
    s.PutDWord(100);
    s.PutByte('x');
    QString text;
    EXPECT_FALSE(s.GetString(&text));
    // The count itself was readable, yet the position is back at its start, so a caller can retry
    // or read the data another way.
    EXPECT_EQ(s.GetReadPosition(), 0u);
    EXPECT_FALSE(s.PutBytes(nullptr, 3));
    // Writing zero bytes is refused, whereas reading zero bytes, further down, succeeds.
    EXPECT_FALSE(s.PutBytes(data, 0));
    // A zero-length read of a buffer that holds no memory at all succeeds and moves nothing.
    CDataParser empty;
    EXPECT_TRUE(empty.GetBytes(out, 0));
    EXPECT_EQ(empty.GetReadPosition(), 0u);
}

TEST(ReceivePath, TypedValuesRoundTrip)
{
    CDataParser p;
    const TimeRecord t = {2026, 12, 4, 31, 23, 59, 58, 999};
    p.PutWord(0xBEEF);
    p.PutTime(t);
    p.PutDouble(-2.5);
    p.PutString(QStringLiteral("速度环"));
    p.PutInt64(-7);
    WORD w = 0;
    TimeRecord t2{};
    double d = 0;
    QString s;
    std::int64_t q = 0;
    EXPECT_TRUE(p.GetWord(&w));
    EXPECT_TRUE(p.GetTime(&t2));
    EXPECT_TRUE(p.GetDouble(&d));
    EXPECT_TRUE(p.GetString(&s));
    EXPECT_TRUE(p.GetInt64(&q));
    EXPECT_EQ(w, 0xBEEF);
    EXPECT_EQ(t2, t);
    EXPECT_EQ(d, -2.5);
    EXPECT_EQ(s, QStringLiteral("速度环"));
    EXPECT_EQ(q, -7);
    // The terms follow the order of the Put calls, with the string as a four-byte count plus six
    // bytes of text. The sum is 44 even after everything was read: reading moves the position and
    // does not shrink the length.
    EXPECT_EQ(p.GetLength(), 2u + 16u + 8u + 4u + 6u + 8u); // GBK: two bytes per character
}

TEST(ReceivePath, AgentDeliversFramesFromThePort)
{
    platform::Pty pty;
    ASSERT_TRUE(pty.Open());
    RecordingSink sink;
    CCommunicationAgent agent(&sink);
    const CSerialCommParam settings = PtyPort(pty);
    ASSERT_TRUE(agent.Open(settings));
    EXPECT_TRUE(agent.HasOpenPort());
    EXPECT_FALSE(agent.Open(settings)); // already open
    const Bytes both = Cat({kRead, kWrite});
    ASSERT_TRUE(pty.Write(both.data(), both.size()));
    ASSERT_TRUE(sink.WaitFor(2));
    EXPECT_EQ(sink.Frames(), (std::vector<Frame>{{false, kRead}, {false, kWrite}}));
    // The request side reaches the far end as written.
    DWORD written = 0;
    EXPECT_EQ(agent.Write(kWrite.data(), static_cast<DWORD>(kWrite.size()), &written), 0u);
    EXPECT_EQ(written, kWrite.size());
    BYTE echo[16] = {};
    EXPECT_EQ(pty.Read(echo, kWrite.size(), 2000, true), kWrite.size());
    EXPECT_EQ(Bytes(echo, echo + kWrite.size()), kWrite);
    EXPECT_TRUE(agent.Close());
    EXPECT_FALSE(agent.HasOpenPort());
    EXPECT_EQ(agent.Write(kWrite.data(), 8), ERROR_ACCESS_DENIED);
    // Reopening after Close works (the port object is created again).
    ASSERT_TRUE(agent.Open(settings));
    EXPECT_TRUE(agent.HasOpenPort());
}

// One byte over the limit must be rejected as a whole: no part of it may reach the far end, and
// the port stays open.
TEST(ReceivePath, OversizedFramesAreRefusedUnsent)
{
    platform::Pty pty;
    ASSERT_TRUE(pty.Open());
    CCommunicationAgent agent(nullptr);
    CSerialCommParam settings;
    settings.m_strPort = QString::fromStdString(pty.SlavePath());
    ASSERT_TRUE(agent.Open(settings));
    Bytes big(CCommunicationAgent::kSendBufferSize + 1, 0x11);
    // Starts at a nonzero value so that the check for 0 proves that Write resets the count on
    // refusal.
    DWORD written = 5;
    EXPECT_EQ(agent.Write(big.data(), static_cast<DWORD>(big.size()), &written), E_INVALIDARG);
    EXPECT_EQ(written, 0u);
    BYTE b;
    EXPECT_EQ(pty.Read(&b, 1, 50), 0u);
    EXPECT_TRUE(agent.HasOpenPort());
}

TEST(ReceivePath, WriteAfterThePulledAdapterDropsThePort)
{
    platform::Pty pty;
    ASSERT_TRUE(pty.Open());
    CCommunicationAgent agent(nullptr);
    CSerialCommParam settings;
    settings.m_strPort = QString::fromStdString(pty.SlavePath());
    ASSERT_TRUE(agent.Open(settings));
    pty.CloseMaster();
    // The first write meets the hung-up terminal and drops the port as a side effect. The second
    // finds no port and returns the same error, so callers handle both situations alike.
    EXPECT_EQ(agent.Write(kWrite.data(), 8), ERROR_ACCESS_DENIED);
    EXPECT_EQ(agent.GetPort(), nullptr);
    EXPECT_FALSE(agent.HasOpenPort());
    EXPECT_EQ(agent.Write(kWrite.data(), 8), ERROR_ACCESS_DENIED);
}

TEST(ReceivePath, DestroyingTheDispatcherWakesAWaitingRequest)
{
    auto* dispatch = new CEventDispatch;
    EXPECT_EQ(dispatch->GetEventCount(), 2);
    EXPECT_EQ(dispatch->WaitAny(10), WAIT_TIMEOUT);
    dispatch->Set(CEventDispatch::kReplyEvent);
    EXPECT_EQ(dispatch->WaitAny(10), WAIT_OBJECT_0);
    EXPECT_EQ(dispatch->WaitAny(10), WAIT_TIMEOUT); // auto reset
    // A value that differs from the expected result, so the final check cannot pass unless WaitAny
    // has returned and stored its own.
    std::atomic<DWORD> result{12345};
    std::atomic<pid_t> tid{0};
    std::thread requester([&] {
        tid = static_cast<pid_t>(::syscall(SYS_gettid));
        result = dispatch->WaitAny(60000);
    });
    // The id is published before WaitAny is entered, so a nonzero value proves only that the
    // thread has started; the loop below establishes that it is waiting.
    while (tid == 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // Deleted only once the requester sleeps in its wait: earlier, it would wait on a freed object.
    for (const auto until = Clock::now() + std::chrono::seconds(10); Clock::now() < until;) {
        const std::optional<bool> sleeping = SleepsInFutex(tid);
        if (!sleeping) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20)); // the kernel does not tell
            break;
        }
        if (*sleeping)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    delete dispatch;
    requester.join();
    // The requester must be woken by the closing event, well before its 60-second timeout, and can
    // tell this from a reply by the index added to WAIT_OBJECT_0.
    EXPECT_EQ(result.load(), WAIT_OBJECT_0 + CEventDispatch::kClosingEvent);
}
