#include "ReplyMatcher.h"

#include <algorithm>

namespace kovalin {

bool CReplyMatcher::Fits(const std::vector<BYTE>& request, const BYTE* frame, int length)
{
    if (request.size() < 2 || !frame || length < 2 || frame[0] != request[0])
        return false;
    const BYTE fn = frame[1];
    const BYTE want = request[1];
    if (want == 0x7B)
        return fn == 0x7B || fn == 0xFB;
    if ((fn & 0x7F) != want)
        return false;
    if (fn & 0x80)
        return true; // an exception names only the function
    switch (want) {
    case 0x03:
        return request.size() >= 6 && length >= 3 && frame[2] == 2 * ((request[4] << 8) | request[5]);
    case 0x06:
    case 0x10:
        return request.size() >= 6 && length >= 6 && std::equal(frame + 2, frame + 6, request.begin() + 2);
    default:
        return true;
    }
}

void CReplyMatcher::DropExpired(Clock::time_point now)
{
    std::erase_if(m_owed, [now](const Owed& o) { return now > o.until; });
}

void CReplyMatcher::Open(const BYTE* request, int length, Clock::time_point now)
{
    m_open = true;
    m_filled = false;
    m_reply.clear();
    if (request && length > 0)
        m_request.assign(request, request + length);
    else
        m_request.clear();
    DropExpired(now);
}

bool CReplyMatcher::Offer(const BYTE* frame, int length, Clock::time_point now)
{
    if (!frame || length < 1)
        return false;
    DropExpired(now);
    // The oldest owed request this frame can answer: the drive answers in order, so it is that
    // one's late reply, and every owed request before it has lost its reply.
    const auto owed = std::find_if(m_owed.begin(), m_owed.end(),
                                   [&](const Owed& o) { return Fits(o.request, frame, length); });
    const bool fitsOwed = owed != m_owed.end();
    const bool retryOfOwed = fitsOwed && m_open && owed->request == m_request;
    if (fitsOwed)
        m_owed.erase(m_owed.begin(), owed + 1);
    if (!m_open || m_filled || !Fits(m_request, frame, length))
        return false;
    if (fitsOwed && !retryOfOwed)
        return false; // the late reply of another request; this one needs its own
    m_reply.assign(frame, frame + std::min(length, kReplyCapacity));
    m_filled = true;
    return true;
}

bool CReplyMatcher::Close(bool sent, std::vector<BYTE>* reply, Clock::time_point now)
{
    const bool filled = m_open && m_filled;
    if (filled && reply)
        *reply = m_reply;
    if (filled) {
        m_owed.clear(); // whatever was owed before has come or never will
    } else if (m_open && sent && m_request.size() >= 2 && m_request[1] != 0x7B) {
        if (m_owed.size() >= kOwedMax)
            m_owed.erase(m_owed.begin());
        m_owed.push_back({m_request, now + std::chrono::milliseconds(kOwedReplyMs)});
    }
    m_open = false;
    m_filled = false;
    m_reply.clear();
    return filled;
}

std::vector<std::vector<BYTE>> CReplyMatcher::OwedRequests(Clock::time_point now) const
{
    std::vector<std::vector<BYTE>> out;
    for (const Owed& o : m_owed)
        if (now <= o.until)
            out.push_back(o.request);
    return out;
}

} // namespace kovalin
