// The Modbus receive path fed from bytes, with no port: the frame splitter hands on, in order, only
// whole frames inside the bytes whose check bytes hold, and what it leaves pending is one frame
// still to be completed; the master's frame handlers take any frame the splitter hands them, in
// any chunking of the byte stream, with or without a request waiting; and the reply matching,
// with transmissions owed a late reply on a clock the input drives, takes a frame only for the
// request whose oldest owed transmission it fits, keeps every owed transmission until answered
// or out of time, and holds a request back while one of its reply shape is owed.
#include "fuzz/FuzzSupport.h"
#include "link/kovalin/CommunicationAgent.h"
#include "link/kovalin/ModbusRTU2.h"

#include "link/kovalin/ReplyMatcher.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>

using namespace kovalin;

namespace {

// Checks each frame lies inside the bytes, after the previous one, and that sound frames and
// garbled ones are told apart.
class CheckingSink : public CFrameSink
{
public:
    CheckingSink(const BYTE* data, DWORD length) : m_data(data), m_length(length) {}
    void OnResponseFrame(const BYTE* frame, int length) override { Check(frame, length, false); }
    void OnStreamFrame(const BYTE* frame, int length) override { Check(frame, length, true); }
    void OnGarbledFrame(const BYTE* frame, int length) override
    {
        const DWORD at = Inside(frame, length);
        KV_FUZZ_CHECK(!CReplyMatcher::ChecksOut(frame, length));
        m_garbledAfter = at + 1;
    }
    DWORD m_next = 0; // after the last frame handed on
    bool m_any = false;

private:
    DWORD Inside(const BYTE* frame, int length)
    {
        KV_FUZZ_CHECK(frame >= m_data + std::max(m_next, m_garbledAfter) && frame < m_data + m_length);
        const auto at = static_cast<DWORD>(frame - m_data);
        KV_FUZZ_CHECK(length > 2 && static_cast<DWORD>(length) <= m_length - at);
        KV_FUZZ_CHECK(static_cast<DWORD>(length) == CCommunicationAgent::FrameLength(m_data, m_length, at));
        return at;
    }
    void Check(const BYTE* frame, int length, bool stream)
    {
        const DWORD at = Inside(frame, length);
        KV_FUZZ_CHECK(CReplyMatcher::ChecksOut(frame, length));
        KV_FUZZ_CHECK(stream == (frame[1] == 0x7B));
        m_next = at + static_cast<DWORD>(length);
        m_any = true;
    }
    const BYTE* m_data;
    DWORD m_length;
    DWORD m_garbledAfter = 0;
};

class StreamConsumer : public InterfaceOSCDataChang
{
public:
    void OnOSCDataChange(const BYTE* data, int length) override
    {
        KV_FUZZ_CHECK(length == 137 && data[1] == 0x7B);
        ++frames;
    }
    int frames = 0;
};

// A request the master sends: the slave, function, register and count or value the input picks
// from a few, so that requests and replies of the same kind meet often.
std::vector<BYTE> PickRequest(FuzzedDataProvider& in)
{
    static constexpr WORD kAddresses[] = {0x0902, 0x0904, 0x0922};
    const BYTE slave = in.ConsumeBool() ? 1 : 2;
    const WORD address = kAddresses[in.ConsumeIntegralInRange<int>(0, 2)];
    BYTE buf[16];
    int n = 0;
    switch (in.ConsumeIntegralInRange<int>(0, 5)) {
    case 0:
        n = CModbusRTU2::BuildReadFrame(buf, slave, address, 1);
        break;
    case 1:
        n = CModbusRTU2::BuildReadFrame(buf, slave, address, 2);
        break;
    case 2:
        n = CModbusRTU2::BuildWriteSingleFrame(buf, slave, address, in.ConsumeBool() ? 1 : 2);
        break;
    case 3:
        n = CModbusRTU2::BuildWrite32Frame(buf, slave, address, 7, TRUE);
        break;
    case 4:
        n = CModbusRTU2::BuildLabelFrame(buf, slave);
        break;
    default:
        n = CModbusRTU2::BuildScopeBlockFrame(buf, slave, 3);
        break;
    }
    return {buf, buf + n};
}

void AppendWithCrc(std::vector<BYTE>* out, std::vector<BYTE> frame)
{
    const WORD crc = CModbusRTU2::Crc16(frame.data(), static_cast<int>(frame.size()));
    frame.push_back(static_cast<BYTE>(crc & 0xFF));
    frame.push_back(static_cast<BYTE>(crc >> 8));
    out->insert(out->end(), frame.begin(), frame.end());
}

// What the drive could send back for the request: its reply, its exception, or a reply of the
// same kind with a different length or echo.
void AppendReplyFor(std::vector<BYTE>* out, const std::vector<BYTE>& request, FuzzedDataProvider& in)
{
    const BYTE slave = request[0], fn = request[1];
    const int shape = in.ConsumeIntegralInRange<int>(0, 3);
    if (shape == 0 && fn != 0x7B) {
        AppendWithCrc(out, {slave, static_cast<BYTE>(fn | 0x80), in.ConsumeIntegral<BYTE>()});
        return;
    }
    std::vector<BYTE> frame{slave, fn};
    switch (fn) {
    case 0x03: {
        const int count = (request[4] << 8) | request[5];
        const int bytes = shape == 3 ? 2 * (3 - count) : 2 * count; // 3: the other read's length
        frame.push_back(static_cast<BYTE>(bytes));
        for (int i = 0; i < bytes; ++i)
            frame.push_back(in.ConsumeIntegral<BYTE>());
        break;
    }
    case 0x06:
    case 0x10:
        frame.insert(frame.end(), request.begin() + 2, request.begin() + 6);
        if (shape == 3)
            frame[5] ^= 1;
        break;
    case 0x45:
        frame.push_back(4);
        for (int i = 0; i < 4; ++i)
            frame.push_back(in.ConsumeIntegral<BYTE>());
        break;
    default: // the scope's block: 137 bytes in all
        frame.resize(135, in.ConsumeIntegral<BYTE>());
        break;
    }
    AppendWithCrc(out, frame);
}

// The frame answers the request, spelt out apart from the matcher: same slave; the function or
// its exception; a read's byte count and a write's echo as asked.
bool Answers(const std::vector<BYTE>& request, const BYTE* frame, int length)
{
    if (request.size() < 6 || length < 3 || frame[0] != request[0])
        return false;
    if (request[1] == 0x7B)
        return frame[1] == 0x7B || frame[1] == 0xFB;
    if (frame[1] == (request[1] | 0x80))
        return true;
    if (frame[1] != request[1])
        return false;
    if (request[1] == 0x03)
        return frame[2] == 2 * request[5] && request[4] == 0;
    if (request[1] == 0x06 || request[1] == 0x10)
        return length >= 6 && std::equal(frame + 2, frame + 6, request.begin() + 2);
    return true;
}

// Offers every frame the splitter cuts to the matcher and checks each verdict.
class MatchingSink : public CFrameSink
{
public:
    MatchingSink(CReplyMatcher& matcher, CReplyMatcher::Clock::time_point now)
        : m_matcher(matcher), m_now(now)
    {
    }
    void OnResponseFrame(const BYTE* frame, int length) override { Offer(frame, length); }
    void OnStreamFrame(const BYTE* frame, int length) override { Offer(frame, length); }
    void OnGarbledFrame(const BYTE* frame, int length) override { Offer(frame, length); }

    bool m_accepted = false; // in this opening of the slot
    std::vector<BYTE> m_reply;

private:
    void Offer(const BYTE* frame, int length)
    {
        const auto owed = m_matcher.OwedRequests(m_now);
        const std::vector<BYTE>& request = m_matcher.Request();
        const bool sound = CReplyMatcher::ChecksOut(frame, length);
        const auto firstOwed = std::find_if(owed.begin(), owed.end(), [&](const std::vector<BYTE>& o) {
            return CReplyMatcher::Fits(o, frame, length);
        });
        // Taken only as the reply of the oldest owed transmission it fits, when that one asked
        // what the open request asks.
        const bool expected =
            sound && m_matcher.IsOpen() && !m_accepted && firstOwed != owed.end() && *firstOwed == request;
        const bool taken = m_matcher.Offer(frame, length, m_now);
        KV_FUZZ_CHECK(taken == expected);
        if (taken) {
            KV_FUZZ_CHECK(Answers(request, frame, length));
            m_accepted = true;
            m_reply.assign(frame, frame + length);
        }
        // What the frame answered is owed no more, and neither is anything older; a frame that
        // does not check out or fits nothing retires nothing.
        const auto after = m_matcher.OwedRequests(m_now);
        if (sound && firstOwed != owed.end())
            KV_FUZZ_CHECK(std::equal(after.begin(), after.end(), firstOwed + 1, owed.end()));
        else
            KV_FUZZ_CHECK(after == owed);
    }
    CReplyMatcher& m_matcher;
    CReplyMatcher::Clock::time_point m_now;
};

// A series of requests, replies (late, early, foreign, garbled), time-outs and passing time,
// as the input orders them.
void MatchReplies(FuzzedDataProvider& in)
{
    CReplyMatcher matcher;
    auto now = CReplyMatcher::Clock::time_point{} + std::chrono::hours(1);
    std::vector<std::vector<BYTE>> sent; // what a reply may be made for
    bool accepted = false;
    std::vector<BYTE> reply;
    for (int step = 0; step < 64 && in.remaining_bytes() > 0; ++step) {
        switch (in.ConsumeIntegralInRange<int>(0, 3)) {
        case 0: { // a new request, or a retry of an earlier one
            if (matcher.IsOpen())
                break;
            std::vector<BYTE> request = !sent.empty() && in.ConsumeBool()
                                            ? sent[in.ConsumeIntegralInRange<std::size_t>(0, sent.size() - 1)]
                                            : PickRequest(in);
            // Held back while a transmission its reply could be taken for is owed; as the master
            // does, wait for the end of that window (or send anyway, as the input says).
            const auto owed = matcher.OwedRequests(now);
            const auto held = matcher.HeldUntil(request, now);
            const bool clash = std::any_of(owed.begin(), owed.end(), [&](const std::vector<BYTE>& o) {
                return o != request && CReplyMatcher::SameShape(o, request);
            });
            KV_FUZZ_CHECK(held.has_value() == clash);
            if (held && in.ConsumeBool()) {
                KV_FUZZ_CHECK(*held >= now);
                now = *held + std::chrono::milliseconds(1);
                KV_FUZZ_CHECK(!matcher.HeldUntil(request, now));
            }
            const std::size_t owedBefore = matcher.OwedRequests(now).size();
            matcher.Open(request.data(), static_cast<int>(request.size()), now);
            KV_FUZZ_CHECK(matcher.IsOpen() && matcher.Request() == request);
            const auto owedNow = matcher.OwedRequests(now);
            KV_FUZZ_CHECK(owedNow.size() == owedBefore + 1 && owedNow.back() == request);
            sent.push_back(std::move(request));
            if (sent.size() > 16)
                sent.erase(sent.begin());
            accepted = false;
            reply.clear();
            break;
        }
        case 1: { // bytes arrive: replies to requests sent so far, or the input's own
            std::vector<BYTE> bytes;
            const int frames = in.ConsumeIntegralInRange<int>(0, 3);
            for (int i = 0; i < frames && !sent.empty(); ++i)
                AppendReplyFor(&bytes, sent[in.ConsumeIntegralInRange<std::size_t>(0, sent.size() - 1)], in);
            if (in.ConsumeBool()) {
                const auto raw = in.ConsumeBytes<BYTE>(in.ConsumeIntegralInRange<std::size_t>(0, 40));
                bytes.insert(bytes.end(), raw.begin(), raw.end());
            }
            MatchingSink sink(matcher, now);
            sink.m_accepted = accepted;
            CCommunicationAgent::SplitFrames(bytes.data(), static_cast<DWORD>(bytes.size()), &sink, nullptr);
            if (sink.m_accepted && !accepted)
                reply = sink.m_reply;
            accepted = sink.m_accepted;
            break;
        }
        case 2: { // the wait ends: the reply taken, or the request owed from now on
            if (!matcher.IsOpen())
                break;
            const bool wasSent = in.ConsumeBool();
            const auto owedBefore = matcher.OwedRequests(now);
            std::vector<BYTE> out;
            KV_FUZZ_CHECK(matcher.Close(wasSent, &out, now) == accepted);
            KV_FUZZ_CHECK(!matcher.IsOpen());
            const auto owed = matcher.OwedRequests(now);
            KV_FUZZ_CHECK(out == (accepted ? reply : std::vector<BYTE>{}));
            // Sent: whatever was owed stays owed (its window starts now). Not sent: it is forgotten,
            // and so are older ones past their window that it alone kept.
            if (wasSent)
                KV_FUZZ_CHECK(owed == owedBefore);
            else
                KV_FUZZ_CHECK(owed.size() <= owedBefore.size());
            accepted = false;
            break;
        }
        default: // time passes, past the owed window or not
            now += std::chrono::milliseconds(in.ConsumeIntegralInRange<int>(0, 1500));
            break;
        }
    }
}

CModbusRTU2* Master()
{
    static CModbusRTU2* master = new CModbusRTU2; // one for the run: it is not cheap to build
    return master;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    kvfuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > 8 * CCommunicationAgent::kMaxPending)
        return 0;
    // The splitter alone over the whole input.
    {
        const auto length = static_cast<DWORD>(size);
        CheckingSink sink(data, length);
        bool dispatched = false;
        const DWORD consumed = CCommunicationAgent::SplitFrames(data, length, &sink, &dispatched);
        KV_FUZZ_CHECK(consumed >= sink.m_next && consumed <= length);
        KV_FUZZ_CHECK(dispatched == sink.m_any);
        // What is left is a few bytes or the start of a frame still to come.
        if (length - consumed > 2) {
            KV_FUZZ_CHECK(CCommunicationAgent::KnownFunction(data[consumed + 1]));
            const DWORD need = CCommunicationAgent::FrameLength(data, length, consumed);
            KV_FUZZ_CHECK(need == 0 || need > length - consumed);
        }
    }

    FuzzedDataProvider in(data, size);
    if (in.ConsumeBool()) {
        MatchReplies(in);
        return 0;
    }

    // The same bytes through the agent's buffer into the master, in chunks the input chooses,
    // with or without a stream consumer, with or without a request waiting for its reply. The
    // request is closed as not sent, so no input leaves the master owing a reply to the next.
    CModbusRTU2* master = Master();
    CCommunicationAgent* agent = master->GetAgent();
    agent->ClearPending();
    StreamConsumer consumer;
    const bool streaming = in.ConsumeBool();
    if (streaming)
        master->SetStreamConsumer(&consumer);
    const bool waiting = in.ConsumeBool();
    const std::vector<BYTE> request = waiting ? PickRequest(in) : std::vector<BYTE>{};
    if (waiting)
        master->OpenReplySlot(request.data(), static_cast<int>(request.size()));
    while (in.remaining_bytes() > 0) {
        const std::vector<BYTE> chunk = in.ConsumeBytes<BYTE>(in.ConsumeIntegralInRange<std::size_t>(1, 300));
        const DWORD before = agent->GetPendingLength();
        agent->AppendReceived(chunk.data(), static_cast<DWORD>(chunk.size()));
        KV_FUZZ_CHECK(agent->GetPendingLength() == before + chunk.size());
        agent->ProcessReceivedData();
        // Whatever is left is less than one frame.
        KV_FUZZ_CHECK(agent->GetPendingLength() <= before + chunk.size());
        KV_FUZZ_CHECK(agent->GetPendingLength() < 255 + 5); // the longest: 255 data bytes
    }
    if (waiting) {
        std::vector<BYTE> reply;
        if (master->CloseReplySlot(false, &reply)) {
            // A whole frame as the splitter cut it, answering the request.
            KV_FUZZ_CHECK(reply.size() == CCommunicationAgent::FrameLength(
                                              reply.data(), static_cast<DWORD>(reply.size()), 0));
            KV_FUZZ_CHECK(Answers(request, reply.data(), static_cast<int>(reply.size())));
            KV_FUZZ_CHECK(CReplyMatcher::ChecksOut(reply.data(), static_cast<int>(reply.size())));
        }
    }
    if (streaming)
        master->ClearStreamConsumer();
    KV_FUZZ_CHECK(!master->IsContinuousUpload());
    return 0;
}
