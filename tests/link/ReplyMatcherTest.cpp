// Reply matching with requests owed a late reply, on a clock the test moves: the owed window and
// the bound on what is remembered, which the simulated drive cannot show without waiting.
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

// A one-register read's reply: it does not say which register.
Bytes ReadReply(WORD value)
{
    Bytes f{1, 0x03, 2, static_cast<BYTE>(value >> 8), static_cast<BYTE>(value & 0xFF)};
    const WORD crc = CModbusRTU2::Crc16(f.data(), static_cast<int>(f.size()));
    f.push_back(static_cast<BYTE>(crc & 0xFF));
    f.push_back(static_cast<BYTE>(crc >> 8));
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
    // Opens the request, offers the frame, closes; whether the frame was its reply.
    bool Ask(const Bytes& request, const Bytes& frame)
    {
        matcher.Open(request.data(), static_cast<int>(request.size()), now);
        const bool taken = matcher.Offer(frame.data(), static_cast<int>(frame.size()), now);
        Bytes reply;
        EXPECT_EQ(matcher.Close(true, &reply, now), taken);
        EXPECT_EQ(reply, taken ? frame : Bytes{});
        return taken;
    }
};

} // namespace

TEST(ReplyMatcher, AnOwedReadsLateReplyIsTakenOnlyByItsRetryOrAfterTheWindow)
{
    const struct
    {
        const char* name;
        WORD next;   // the register read while 0x0902 is owed
        int afterMs; // since 0x0902 timed out
        bool taken;
    } cases[] = {{"another register, at once", 0x0904, 0, false},
                 {"another register, at the window's end", 0x0904, 1000, false},
                 {"another register, past the window", 0x0904, 1001, true},
                 {"the same register (a retry)", 0x0902, 0, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Timeline t;
        t.TimeOut(Read(0x0902));
        t.now += std::chrono::milliseconds(c.afterMs);
        EXPECT_EQ(t.Ask(Read(c.next), ReadReply(0x1234)), c.taken);
        // 0x0902 is owed no more (answered or expired); the read refused its reply is owed now.
        EXPECT_EQ(t.matcher.OwedRequests(t.now),
                  c.taken ? std::vector<Bytes>{} : std::vector<Bytes>{Read(c.next)});
    }
}

TEST(ReplyMatcher, OwedRequestsAreBoundedAndAReplyClearsThem)
{
    Timeline t;
    for (WORD a = 0; a < CReplyMatcher::kOwedMax + 3; ++a)
        t.TimeOut(Read(static_cast<WORD>(0x0100 + a)));
    auto owed = t.matcher.OwedRequests(t.now);
    ASSERT_EQ(owed.size(), CReplyMatcher::kOwedMax);
    EXPECT_EQ(owed.front(), Read(0x0103)); // the oldest went first
    EXPECT_EQ(owed.back(), Read(0x010A));

    // A write's echo names its register: it is its own reply, and the drive, answering in
    // order, owes nothing older any more.
    BYTE buf[8];
    const Bytes write(buf, buf + CModbusRTU2::BuildWriteSingleFrame(buf, 1, 0x0200, 5));
    EXPECT_TRUE(t.Ask(write, write));
    EXPECT_TRUE(t.matcher.OwedRequests(t.now).empty());
}
