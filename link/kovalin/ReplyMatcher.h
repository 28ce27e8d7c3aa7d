#pragma once
// Decides which received frame is the reply to the serial master's one outstanding request.
// RTU replies carry no transaction number and a read's reply does not name its register, so
// requests that timed out are remembered for a while: a frame that fits one of them is that one's
// late reply (the drive answers in order), unless the waiting request is a retry of the same
// request; the waiting request then needs a reply of its own.
// Not thread-safe: the master calls it under its reply lock. The caller passes the time, so the
// owed windows can be driven without waiting.
#include "platform/WinTypes.h"

#include <chrono>
#include <cstddef>
#include <vector>

namespace kovalin {

class CReplyMatcher
{
public:
    using Clock = std::chrono::steady_clock;
    static constexpr int kReplyCapacity = 4096;
    // How long after its time-out a reply is still expected, and how many such requests are
    // remembered.
    static constexpr int kOwedReplyMs = 1000;
    static constexpr std::size_t kOwedMax = 8;

    CReplyMatcher() { m_reply.reserve(kReplyCapacity); }

    // Whether the frame can be the reply to the request: same slave and function (or its
    // exception), a 03 reply with the byte count asked for, a 06/10 reply echoing address and
    // value/count, a 7B reply for a scope request.
    static bool Fits(const std::vector<BYTE>& request, const BYTE* frame, int length);

    // Opens the slot for a request about to be sent; owed requests past their window are dropped.
    void Open(const BYTE* request, int length, Clock::time_point now);
    // A whole frame from the receive worker. True when it is taken as the reply of the open
    // request (at most one per opening); the caller then wakes the waiting request.
    bool Offer(const BYTE* frame, int length, Clock::time_point now);
    // Closes the slot and says whether a reply was taken (copied to *reply). A request that was
    // sent and got none is owed from now on; a reply clears what was owed, since the drive answers
    // in order.
    bool Close(bool sent, std::vector<BYTE>* reply, Clock::time_point now);

    bool IsOpen() const { return m_open; }
    const std::vector<BYTE>& Request() const { return m_request; }
    // The requests still owed at now, oldest first.
    std::vector<std::vector<BYTE>> OwedRequests(Clock::time_point now) const;

private:
    void DropExpired(Clock::time_point now);

    bool m_open = false;
    bool m_filled = false;
    std::vector<BYTE> m_request;
    std::vector<BYTE> m_reply;
    struct Owed
    {
        std::vector<BYTE> request;
        Clock::time_point until;
    };
    std::vector<Owed> m_owed;
};

} // namespace kovalin
