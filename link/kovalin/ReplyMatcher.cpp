/*
 * Matches received frames against a list of sent requests kept in sending order. Open resets the
 * slot and adds an entry, Offer checks a frame and removes the entry it answers together with the
 * older ones, and Close gives an unanswered entry its time limit. The list outlives the slot, so a
 * late frame is still recognised between two requests. HeldUntil reads the same list to tell
 * whether a new request could be confused with an older one.
 */
#include "ReplyMatcher.h"

#include "link/kovalin/ModbusRTU2.h"

#include <algorithm>

namespace kovalin {

namespace {

constexpr BYTE kSync[4] = {0xAA, 0x0F, 0x55, 0xF0};

// The 16-bit sum of the bytes before the last two equals those two, low byte first.
bool SumHolds(const BYTE* frame, int length)
{
    WORD sum = 0;
    for (int i = 0; i < length - 2; ++i)
        sum = static_cast<WORD>(sum + frame[i]);
    return sum == static_cast<WORD>(frame[length - 2] | (frame[length - 1] << 8));
}

} // namespace

bool CReplyMatcher::Fits(const std::vector<BYTE>& request, const BYTE* frame, int length)
{
    // Slave and function are the least that can be compared, so both sides need two bytes.
    if (request.size() < 2 || !frame || length < 2 || frame[0] != request[0])
        return false;
    const BYTE fn = frame[1];
    const BYTE want = request[1];
    if (want == 0x7B)
        return fn == 0x7B || fn == 0xFB;
    // Bit 7 marks an exception: 0x83 still belongs to a request with 0x03.
    if ((fn & 0x7F) != want)
        return false;
    if (fn & 0x80)
        return true; // an exception names only the function
    switch (want) {
    case 0x03:
        // Bytes 4 and 5 of the request are the register count: 00 03 asks for 3 registers, so the
        // reply's byte count must be 6.
        return request.size() >= 6 && length >= 3 && frame[2] == 2 * ((request[4] << 8) | request[5]);
    case 0x06:
    case 0x10:
        return request.size() >= 6 && length >= 6 && std::equal(frame + 2, frame + 6, request.begin() + 2);
    default:
        return true;
    }
}

bool CReplyMatcher::ChecksOut(const BYTE* frame, int length)
{
    if (!frame || length < 4)
        return false;
    if (frame[1] == 0x7B || frame[1] == 0xFB) {
        if (length >= 6 && std::equal(frame + 2, frame + 6, kSync))
            return true;
        if (SumHolds(frame, length))
            return true;
        if (frame[1] == 0x7B)
            return false; // a block carries no CRC
    }
    // A CRC run over a frame together with its own CRC comes out as zero. An FB frame that failed
    // both scope checks is tried here too.
    return CModbusRTU2::Crc16(frame, length) == 0;
}

bool CReplyMatcher::SameShape(const std::vector<BYTE>& a, const std::vector<BYTE>& b)
{
    if (a.size() < 6 || b.size() < 6 || a[0] != b[0] || a[1] != b[1])
        return false;
    switch (a[1]) {
    case 0x03:
        // The start address is left out because the reply does not carry it: two reads of 4
        // registers at different addresses look alike.
        return std::equal(a.begin() + 4, a.begin() + 6, b.begin() + 4);
    case 0x06:
    case 0x10:
        return std::equal(a.begin() + 2, a.begin() + 6, b.begin() + 2);
    default:
        return true;
    }
}

std::vector<CReplyMatcher::Clock::time_point> CReplyMatcher::Windows() const
{
    // A transmission past its window still counts while a later one of its shape is owed: its
    // late reply, if it ever comes, comes before that one's.
    std::vector<Clock::time_point> until(m_owed.size());
    // Runs from newest to oldest, so until[j] is already final when an older entry takes it over.
    // If two entries of one shape end at 100 and 400 ms, both count until 400; while the newer one
    // is open, the older does not expire.
    for (size_t i = m_owed.size(); i-- > 0;) {
        until[i] = m_owed[i].open ? Clock::time_point::max() : m_owed[i].until;
        for (size_t j = i + 1; j < m_owed.size(); ++j)
            if (SameShape(m_owed[j].request, m_owed[i].request))
                until[i] = std::max(until[i], until[j]);
    }
    return until;
}

void CReplyMatcher::DropExpired(Clock::time_point now)
{
    // Worked out for the whole list before anything is erased, since an entry's end can depend on
    // the ones after it.
    const std::vector<Clock::time_point> until = Windows();
    size_t i = 0;
    std::erase_if(m_owed, [&](const Owed&) { return now > until[i++]; });
}

void CReplyMatcher::Open(const BYTE* request, int length, Clock::time_point now)
{
    DropExpired(now);
    m_open = true;
    m_filled = false;
    m_garbled = false;
    m_reply.clear();
    if (request && length > 0)
        m_request.assign(request, request + length);
    else
        m_request.clear();
    // A shorter request is not listed, as Fits could never match a frame to it.
    if (m_request.size() >= 2)
        m_owed.push_back({m_request, true, Clock::time_point::max()});
}

bool CReplyMatcher::Offer(const BYTE* frame, int length, Clock::time_point now)
{
    if (!frame || length < 1)
        return false;
    if (!ChecksOut(frame, length)) {
        if (m_open && !m_filled && Fits(m_request, frame, length))
            m_garbled = true;
        return false;
    }
    DropExpired(now);
    const auto owed = std::find_if(m_owed.begin(), m_owed.end(),
                                   [&](const Owed& o) { return Fits(o.request, frame, length); });
    if (owed == m_owed.end())
        return false; // nobody asked for it
    // The slot's own transmission, or an earlier one of the very same request.
    const bool answersOpen = m_open && !m_filled && owed->request == m_request;
    // Replies come in order, so the entries before this one go too. The comparison above has to
    // come first, because erasing invalidates `owed`.
    m_owed.erase(m_owed.begin(), owed + 1);
    if (!answersOpen)
        return false;
    m_reply.assign(frame, frame + std::min(length, kReplyCapacity));
    m_filled = true;
    return true;
}

bool CReplyMatcher::Close(bool sent, std::vector<BYTE>* reply, Clock::time_point now, bool* garbled)
{
    const bool filled = m_open && m_filled;
    if (filled && reply)
        *reply = m_reply;
    if (garbled)
        *garbled = m_open && !m_filled && m_garbled;
    // No entry is open once its own reply has removed it. If an earlier attempt's reply filled the
    // slot, the entry is still here and gets its window now.
    const auto own = std::find_if(m_owed.begin(), m_owed.end(), [](const Owed& o) { return o.open; });
    if (own != m_owed.end()) {
        if (sent) {
            own->open = false;
            own->until = now + std::chrono::milliseconds(kOwedReplyMs);
        } else {
            m_owed.erase(own);
        }
    }
    m_open = false;
    m_filled = false;
    m_garbled = false;
    m_reply.clear();
    return filled;
}

std::optional<CReplyMatcher::Clock::time_point> CReplyMatcher::HeldUntil(const std::vector<BYTE>& request,
                                                                         Clock::time_point now)
{
    DropExpired(now);
    const std::vector<Clock::time_point> until = Windows();
    std::optional<Clock::time_point> held;
    // An identical request holds nothing back, since its late reply would answer this one as well.
    for (size_t i = 0; i < m_owed.size(); ++i)
        if (m_owed[i].request != request && SameShape(m_owed[i].request, request))
            held = held ? std::max(*held, until[i]) : until[i];
    return held;
}

std::vector<std::vector<BYTE>> CReplyMatcher::OwedRequests(Clock::time_point now)
{
    DropExpired(now);
    std::vector<std::vector<BYTE>> out;
    for (const Owed& o : m_owed)
        out.push_back(o.request);
    return out;
}

} // namespace kovalin
