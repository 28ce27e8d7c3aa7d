// Reply matching with transmissions owed a late reply, on a clock the test moves: the owed
// windows, retries and their own replies, which the simulated drive cannot show without waiting.
#include "link/kovalin/ReplyMatcher.h"
#include "link/kovalin/ModbusRTU2.h"

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

using namespace kovalin;
using namespace std::chrono_literals;
using Bytes = std::vector<BYTE>;

namespace {

Bytes Read(WORD address)
{
    BYTE buf[8];
    return Bytes(buf, buf + CModbusRTU2::BuildReadFrame(buf, 1, address, 1));
}

Bytes Block(WORD block)
{
    BYTE buf[8];
    return Bytes(buf, buf + CModbusRTU2::BuildScopeBlockFrame(buf, 1, block));
}

Bytes WithCrc(Bytes f)
{
    const WORD crc = CModbusRTU2::Crc16(f.data(), static_cast<int>(f.size()));
    f.push_back(static_cast<BYTE>(crc & 0xFF));
    f.push_back(static_cast<BYTE>(crc >> 8));
    return f;
}

// A one-register read's reply: it does not say which register.
Bytes ReadReply(WORD value)
{
    return WithCrc({1, 0x03, 2, static_cast<BYTE>(value >> 8), static_cast<BYTE>(value & 0xFF)});
}

// A scope block: sync bytes, sequence, 128 data bytes, sum.
Bytes BlockReply(BYTE fill)
{
    Bytes f{1, 0x7B, 0xAA, 0x0F, 0x55, 0xF0, 0};
    f.resize(135, fill);
    WORD sum = 0;
    for (BYTE b : f)
        sum = static_cast<WORD>(sum + b);
    f.push_back(static_cast<BYTE>(sum & 0xFF));
    f.push_back(static_cast<BYTE>(sum >> 8));
    return f;
}

struct Timeline
{
    CReplyMatcher matcher;
    CReplyMatcher::Clock::time_point now = CReplyMatcher::Clock::time_point{} + 1h;

    void TimeOut(const Bytes& request)
    {
        matcher.Open(request.data(), static_cast<int>(request.size()), now);
        EXPECT_FALSE(matcher.Close(true, nullptr, now));
    }
    bool Offer(const Bytes& frame)
    {
        return matcher.Offer(frame.data(), static_cast<int>(frame.size()), now);
    }
    // Opens the request, offers the frame `replyAfter` later, closes; whether it was its reply.
    bool Ask(const Bytes& request, const Bytes& frame, std::chrono::milliseconds replyAfter = 0ms)
    {
        matcher.Open(request.data(), static_cast<int>(request.size()), now);
        now += replyAfter;
        const bool taken = Offer(frame);
        Bytes reply;
        EXPECT_EQ(matcher.Close(true, &reply, now), taken);
        EXPECT_EQ(reply, taken ? frame : Bytes{});
        return taken;
    }
    std::vector<Bytes> Owed() { return matcher.OwedRequests(now); }
};

} // namespace

TEST(ReplyMatcher, AnOwedReadsLateReplyIsTakenOnlyByAnAttemptOfTheSameRead)
{
    const struct
    {
        const char* name;
        WORD next;   // the register read after 0x0902 timed out
        int sentMs;  // since 0x0902 timed out
        int replyMs; // since the next read went out
        bool taken;
        std::vector<Bytes> owedAfter;
    } cases[] = {
        {"another register, at once", 0x0904, 0, 0, false, {Read(0x0904)}},
        {"another register, sent at the window's end", 0x0904, 1000, 0, false, {Read(0x0904)}},
        // Sent while 0x0902 was owed: a reply past that window still comes in turn, before its own.
        {"another register, the reply past the window", 0x0904, 0, 1001, false, {Read(0x0904)}},
        {"another register, sent past the window", 0x0904, 1001, 0, true, {}},
        // The retry keeps waiting for its own reply, so that this one is recognised when it comes.
        {"the same register (a retry)", 0x0902, 0, 0, true, {Read(0x0902)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Timeline t;
        t.TimeOut(Read(0x0902));
        t.now += std::chrono::milliseconds(c.sentMs);
        EXPECT_EQ(t.Ask(Read(c.next), ReadReply(0x1234), std::chrono::milliseconds(c.replyMs)), c.taken);
        EXPECT_EQ(t.Owed(), c.owedAfter);
    }
}

TEST(ReplyMatcher, ARetrysOwnReplyIsDroppedAndHoldsTheNextReadOfItsShape)
{
    Timeline t;
    t.TimeOut(Read(0x0902));
    t.now += 10ms;
    ASSERT_TRUE(t.Ask(Read(0x0902), ReadReply(111))); // the first attempt's late reply
    EXPECT_EQ(t.Owed(), std::vector<Bytes>{Read(0x0902)});
    // The retry's own reply is still to come: a read of another register must wait for it.
    auto held = t.matcher.HeldUntil(Read(0x0904), t.now);
    ASSERT_TRUE(held.has_value());
    EXPECT_EQ(*held, t.now + std::chrono::milliseconds(CReplyMatcher::kOwedReplyMs));
    EXPECT_FALSE(t.matcher.HeldUntil(Read(0x0902), t.now).has_value()); // another retry may go
    BYTE buf[8];
    const Bytes pair(buf, buf + CModbusRTU2::BuildReadFrame(buf, 1, 0x0922, 2));
    EXPECT_FALSE(t.matcher.HeldUntil(pair, t.now).has_value()); // its reply has another length
    // Had the read gone out anyway, the retry's reply would not pass for its own.
    EXPECT_FALSE(t.Ask(Read(0x0904), ReadReply(111)));
    EXPECT_EQ(t.Owed(), std::vector<Bytes>{Read(0x0904)});
    // Its own reply, when it comes, is its own.
    EXPECT_TRUE(t.Ask(Read(0x0904), ReadReply(222)));
    EXPECT_EQ(t.Owed(), std::vector<Bytes>{Read(0x0904)});
    EXPECT_FALSE(t.Offer(ReadReply(222))); // the second attempt's own reply, with nothing open
    EXPECT_TRUE(t.Owed().empty());
    EXPECT_FALSE(t.matcher.HeldUntil(Read(0x0906), t.now).has_value());
}

TEST(ReplyMatcher, OwedTransmissionsAreKeptUntilAnsweredOrOutOfTime)
{
    Timeline t;
    std::vector<Bytes> sent;
    for (WORD a = 0; a < 20; ++a) {
        sent.push_back(Read(static_cast<WORD>(0x0100 + a)));
        t.TimeOut(sent.back());
    }
    EXPECT_EQ(t.Owed(), sent); // none dropped for room
    // A garbled reply retires nothing and tells the waiting request.
    t.matcher.Open(Block(1).data(), 8, t.now);
    Bytes bad = ReadReply(7);
    bad.back() ^= 0x40;
    EXPECT_FALSE(t.Offer(bad));
    EXPECT_EQ(t.Owed().size(), sent.size() + 1);
    // Block reads are owed like the others, and a block that does not check out is not taken.
    Bytes garbledBlock = BlockReply(5);
    garbledBlock[3] ^= 1;
    garbledBlock[40] ^= 1;
    EXPECT_FALSE(t.Offer(garbledBlock));
    bool garbled = false;
    EXPECT_FALSE(t.matcher.Close(true, nullptr, t.now, &garbled));
    EXPECT_TRUE(garbled);
    ASSERT_TRUE(t.matcher.HeldUntil(Block(2), t.now).has_value());
    // Block 1's late reply: the drive answers in order, so no read before it will be answered.
    EXPECT_FALSE(t.Ask(Block(2), BlockReply(1)));
    EXPECT_EQ(t.Owed(), std::vector<Bytes>{Block(2)});
    EXPECT_TRUE(t.Ask(Block(2), BlockReply(2)));
    EXPECT_EQ(t.Owed(), std::vector<Bytes>{Block(2)}); // the second attempt's reply is to come
    // The window: still owed at its end, gone just after; a request not sent is not owed.
    t.now += std::chrono::milliseconds(CReplyMatcher::kOwedReplyMs);
    EXPECT_EQ(t.Owed().size(), 1u);
    t.now += 1ms;
    EXPECT_TRUE(t.Owed().empty());
    t.matcher.Open(sent[0].data(), 8, t.now);
    t.matcher.Close(false, nullptr, t.now);
    EXPECT_TRUE(t.Owed().empty());
}
