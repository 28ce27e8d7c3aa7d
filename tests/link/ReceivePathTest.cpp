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
    return line->rfind(std::to_string(SYS_futex) + " ", 0) == 0;
}

struct Frame
{
    bool stream;
    Bytes bytes;
    bool operator==(const Frame&) const = default;
};

class RecordingSink : public CFrameSink
{
public:
    void OnResponseFrame(const BYTE* f, int n) override { Add(false, f, n); }
    void OnStreamFrame(const BYTE* f, int n) override { Add(true, f, n); }
    std::vector<Frame> Frames()
    {
        std::lock_guard lk(m);
        return frames;
    }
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
};

Bytes Cat(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const auto& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

const Bytes kRead = {0x01, 0x03, 0x02, 0x00, 0x05, 0x78, 0x47};
const Bytes kWrite = {0x01, 0x06, 0x00, 0x10, 0x00, 0x01, 0x49, 0xCF};
const Bytes kException = {0x01, 0x83, 0x02, 0xC0, 0xF1};
const Bytes kVendorError = {0x01, 0xFB, 1, 2, 3, 4, 5, 6, 7, 8};

Bytes StreamFrame()
{
    Bytes f(137, 0);
    f[0] = 0x01;
    f[1] = 0x7B;
    for (size_t i = 2; i < f.size(); ++i)
        f[i] = static_cast<BYTE>(i);
    return f;
}

} // namespace

TEST(ReceivePath, OnePassCutsWholeFramesAndKeepsTheRest)
{
    const Bytes stream = StreamFrame();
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
        {"unknown leading function byte empties the buffer",
         {0x01, 0x04, 0x02, 0x00, 0x01, 0x00, 0x00},
         {},
         {}},
        {"partial reply waits", {0x01, 0x03, 0x04, 0x00}, {}, {0x01, 0x03, 0x04, 0x00}},
        {"reply then the start of the next",
         Cat({kWrite, {0x01, 0x03, 0x02}}),
         {{false, kWrite}},
         {0x01, 0x03, 0x02}},
        {"unknown function after a frame stops the pass",
         Cat({kRead, {0x01, 0x04, 0x00, 0x00}}),
         {{false, kRead}},
         {0x01, 0x04, 0x00, 0x00}},
        {"exception and vendor error replies",
         Cat({kException, kVendorError}),
         {{false, kException}, {false, kVendorError}},
         {}},
        {"stream frame goes to the stream handler",
         Cat({stream, kRead}),
         {{true, stream}, {false, kRead}},
         {}},
        {"more than 4096 pending bytes are discarded", Cat({kRead, Bytes(4100, 0x03)}), {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingSink sink;
        CCommunicationAgent agent(&sink);
        agent.AppendReceived(c.pending.data(), static_cast<DWORD>(c.pending.size()));
        agent.ProcessReceivedData();
        EXPECT_EQ(sink.Frames(), c.frames);
        EXPECT_EQ(agent.GetPendingLength(), c.left.size());
    }
}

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
    agent.ProcessReceivedData();
    ASSERT_EQ(sink.Frames().size(), 1u);
    EXPECT_EQ(sink.Frames()[0], (Frame{true, f}));
    EXPECT_EQ(agent.GetPendingLength(), 0u);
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
    EXPECT_FALSE(p.GetInt64(&q));
    EXPECT_TRUE(p.GetDWord(&dw));
    EXPECT_EQ(dw, 0x04030201u);
    EXPECT_FALSE(p.GetDWord(&dw));
    EXPECT_FALSE(p.GetBytes(out, 4));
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
    EXPECT_EQ(s.GetReadPosition(), 0u);
    EXPECT_FALSE(s.PutBytes(nullptr, 3));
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
    EXPECT_EQ(p.GetLength(), 2u + 16u + 8u + 4u + 6u + 8u); // GBK: two bytes per character
}

TEST(ReceivePath, AgentDeliversFramesFromThePort)
{
    platform::Pty pty;
    ASSERT_TRUE(pty.Open());
    RecordingSink sink;
    CCommunicationAgent agent(&sink);
    CSerialCommParam settings;
    settings.m_strPort = QString::fromStdString(pty.SlavePath());
    settings.m_dwBaudrate = 115200;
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

TEST(ReceivePath, OversizedFramesAreRefusedUnsent)
{
    platform::Pty pty;
    ASSERT_TRUE(pty.Open());
    CCommunicationAgent agent(nullptr);
    CSerialCommParam settings;
    settings.m_strPort = QString::fromStdString(pty.SlavePath());
    ASSERT_TRUE(agent.Open(settings));
    Bytes big(CCommunicationAgent::kSendBufferSize + 1, 0x11);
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
    std::atomic<DWORD> result{12345};
    std::atomic<pid_t> tid{0};
    std::thread requester([&] {
        tid = static_cast<pid_t>(::syscall(SYS_gettid));
        result = dispatch->WaitAny(60000);
    });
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
    EXPECT_EQ(result.load(), WAIT_OBJECT_0 + CEventDispatch::kClosingEvent);
}
