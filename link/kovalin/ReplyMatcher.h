#pragma once
// Decides which received frame is the reply to the serial master's one outstanding request.
// RTU replies carry no transaction number and a read's reply does not name its register, so every
// transmission is owed a reply until one comes or its window runs out. The drive answers in order:
// an arriving reply belongs to the oldest owed transmission it fits, and every owed one before that
// will not be answered. The waiting request takes it only when that transmission asked the very same
// question (an earlier attempt's late reply answers a retry as well); the retry then stays owed, so
// its own reply is recognised and dropped when it comes.
// Not thread-safe: the master calls it under its reply lock. The caller passes the time, so the
// owed windows can be driven without waiting.
#include "platform/WinTypes.h"

#include <chrono>
#include <cstddef>
#include <optional>
#include <vector>

namespace kovalin {

class CReplyMatcher
{
public:
    using Clock = std::chrono::steady_clock;
    static constexpr int kReplyCapacity = 4096;
    // How long after its wait a reply is still expected: longer than the drive ever takes.
    static constexpr int kOwedReplyMs = 1000;

    CReplyMatcher() { m_reply.reserve(kReplyCapacity); }

    // Whether the frame can be the reply to the request: same slave and function (or its
    // exception), a 03 reply with the byte count asked for, a 06/10 reply echoing address and
    // value/count, a 7B reply for a scope request.
    static bool Fits(const std::vector<BYTE>& request, const BYTE* frame, int length);
    // Whether the frame's check bytes hold: its CRC; a scope frame (7B, FB) its sum or its sync
    // bytes, so that a block with a wrong sum or wrong sync still reaches the reader's checks.
    static bool ChecksOut(const BYTE* frame, int length);
    // Whether one reply could answer either request: same slave and function, same count (03),
    // same echo (06, 10).
    static bool SameShape(const std::vector<BYTE>& a, const std::vector<BYTE>& b);

    // Opens the slot for a request about to be sent; it is owed a reply from now on.
    void Open(const BYTE* request, int length, Clock::time_point now);
    // A whole frame from the receive worker. True when it is taken as the reply of the open
    // request (at most one per opening); the caller then wakes the waiting request. A frame whose
    // check bytes fail retires nothing; one shaped as the open request's reply is remembered.
    bool Offer(const BYTE* frame, int length, Clock::time_point now);
    // Closes the slot and says whether a reply was taken (copied to *reply). A request that was
    // sent and not answered stays owed for kOwedReplyMs; one that was not sent is forgotten.
    // *garbled: a frame shaped as its reply came with bad check bytes.
    bool Close(bool sent, std::vector<BYTE>* reply, Clock::time_point now, bool* garbled = nullptr);

    // When the request may be sent: nullopt at once, else the time the last owed transmission of
    // its reply shape runs out (one that is not the same request; a reply may free it sooner).
    std::optional<Clock::time_point> HeldUntil(const std::vector<BYTE>& request, Clock::time_point now);

    bool IsOpen() const { return m_open; }
    const std::vector<BYTE>& Request() const { return m_request; }
    // The transmissions still owed a reply at now, oldest first (the open one included).
    std::vector<std::vector<BYTE>> OwedRequests(Clock::time_point now);

private:
    // Each owed transmission's end of window, a later one of its shape's included.
    std::vector<Clock::time_point> Windows() const;
    void DropExpired(Clock::time_point now);

    bool m_open = false;
    bool m_filled = false;
    bool m_garbled = false;
    std::vector<BYTE> m_request;
    std::vector<BYTE> m_reply;
    struct Owed
    {
        std::vector<BYTE> request;
        bool open; // the slot's own transmission: no window yet
        Clock::time_point until;
    };
    std::vector<Owed> m_owed;
};

} // namespace kovalin
