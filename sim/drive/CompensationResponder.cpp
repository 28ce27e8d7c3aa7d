/*
 * Stores a compensation table written through a block window and, while the mode register is not
 * 0, shows the table point that belongs to the axis position. A mode write reaches OnWritten,
 * which makes the timer due at once; OnTimer then runs FollowPosition and sets the next due time
 * 50 ms on. The table keeps each word in line byte order, so Words, SetWords and FollowPosition
 * swap it. m_mutex guards the table, the reset count and the timer state.
 */
#include "sim/drive/CompensationResponder.h"

#include <cmath>

namespace sim {

namespace {

constexpr auto kFollowPeriod = std::chrono::milliseconds(50);

// 0x1234 becomes 0x3412; the cast drops the bits that the shift moves above the 16th.
uint16_t Swap(uint16_t w)
{
    return static_cast<uint16_t>(w << 8 | w >> 8);
}

uint16_t Get(const std::map<uint16_t, uint16_t>& regs, uint16_t a)
{
    auto it = regs.find(a);
    return it == regs.end() ? 0 : it->second;
}

// With the high word first, 0x0001 and 0x86A0 give 100000. An unmapped half counts as 0.
uint32_t Get32(const std::map<uint16_t, uint16_t>& regs, bool lowWordFirst, uint16_t a)
{
    const uint32_t first = Get(regs, a), second = Get(regs, static_cast<uint16_t>(a + 1));
    return lowWordFirst ? (second << 16 | first) : (first << 16 | second);
}

} // namespace

void CompensationResponder::Seed(std::map<uint16_t, uint16_t>& regs)
{
    for (uint16_t a :
         {kRegMode, kRegCount, kRegStart, static_cast<uint16_t>(kRegStart + 1), kRegInterval, kRegPoint,
          kRegError, kRegBacklash, uint16_t(0x1A53), uint16_t(0x1A54), uint16_t(0x2004)})
        regs.try_emplace(a, 0);
}

// The responder copies the drive's word order and keeps it for good, so the order has to be set on
// the drive first. The register list must stay the same as in Seed.
std::shared_ptr<CompensationResponder> CompensationResponder::Attach(DriveSim& drive)
{
    for (uint16_t a :
         {kRegMode, kRegCount, kRegStart, static_cast<uint16_t>(kRegStart + 1), kRegInterval, kRegPoint,
          kRegError, kRegBacklash, uint16_t(0x1A53), uint16_t(0x1A54), uint16_t(0x2004)})
        if (!drive.GetRegister(a))
            drive.SetRegister(a, 0);
    auto responder = std::make_shared<CompensationResponder>(drive.LowWordFirst());
    drive.AddBehaviour(responder);
    return responder;
}

std::vector<int16_t> CompensationResponder::Words(size_t count) const
{
    std::lock_guard g(m_mutex);
    std::vector<int16_t> words;
    for (size_t i = 0; i < count && i < kTableWords; ++i)
        words.push_back(static_cast<int16_t>(Swap(m_table[i])));
    return words;
}

void CompensationResponder::SetWords(const std::vector<int16_t>& words)
{
    std::lock_guard g(m_mutex);
    for (size_t i = 0; i < words.size() && i < kTableWords; ++i)
        m_table[i] = Swap(static_cast<uint16_t>(words[i]));
}

int CompensationResponder::Resets() const
{
    std::lock_guard g(m_mutex);
    return m_resets;
}

// The window has 2000 / 100 = 20 blocks, 0xFFE0 to 0xFFF3: 0xFFE2 gives word 200, 0xFFF4 gives
// nullopt.
std::optional<size_t> CompensationResponder::Block(uint16_t start)
{
    if (start < kTableWindow || start >= kTableWindow + kTableWords / kBlockWords)
        return std::nullopt;
    return size_t{static_cast<uint16_t>(start - kTableWindow)} * kBlockWords;
}

std::optional<bool> CompensationResponder::WriteBlock(Memory&, uint16_t start,
                                                      const std::vector<uint16_t>& words,
                                                      std::chrono::steady_clock::time_point)
{
    const auto first = Block(start);
    if (!first)
        return std::nullopt;
    // False and not nullopt: nullopt would pass the request on to the plain register map.
    if (words.size() > kBlockWords || *first + words.size() > kTableWords)
        return false;
    std::lock_guard g(m_mutex);
    for (size_t i = 0; i < words.size(); ++i)
        m_table[*first + i] = words[i];
    return true;
}

std::optional<bool> CompensationResponder::ReadBlock(Memory&, uint16_t start, uint16_t count,
                                                     std::vector<uint16_t>& words)
{
    const auto first = Block(start);
    if (!first)
        return std::nullopt;
    if (count > kBlockWords || *first + count > kTableWords)
        return false;
    std::lock_guard g(m_mutex);
    words.assign(m_table.begin() + static_cast<std::ptrdiff_t>(*first),
                 m_table.begin() + static_cast<std::ptrdiff_t>(*first + count));
    return true;
}

void CompensationResponder::OnWritten(Memory& m, uint16_t address, uint16_t value,
                                      std::chrono::steady_clock::time_point now)
{
    std::lock_guard g(m_mutex);
    if (address == 0x2004 && value == 1)
        ++m_resets;
    if (address != kRegMode)
        return;
    m_active = value != 0;
    // Due at once, so the first point does not wait for a period to pass.
    m_next = now;
    if (!m_active) {
        m.regs[kRegPoint] = 0;
        m.regs[kRegError] = 0;
    }
}

std::optional<std::chrono::steady_clock::time_point> CompensationResponder::NextDeadline() const
{
    std::lock_guard g(m_mutex);
    if (!m_active)
        return std::nullopt;
    return m_next;
}

void CompensationResponder::OnTimer(Memory& m, std::chrono::steady_clock::time_point now)
{
    std::lock_guard g(m_mutex);
    if (!m_active)
        return;
    FollowPosition(m);
    m_next = now + kFollowPeriod;
}

// Needs m_mutex held, as OnTimer does; the mutex is not recursive, so this must not lock it again.
void CompensationResponder::FollowPosition(Memory& m) const
{
    const int count = Get(m.regs, kRegCount);
    const double interval = static_cast<int16_t>(Get(m.regs, kRegInterval)) / 100.0;
    const double resolution = Get32(m.regs, m_lowWordFirst, 0x0105);
    // Without points, interval or resolution no point can be worked out, and the two result
    // registers keep their last values.
    if (count < 1 || interval == 0 || resolution <= 0)
        return;
    const double start = static_cast<int32_t>(Get32(m.regs, m_lowWordFirst, kRegStart)) / 100.0;
    const double lead = Get(m.regs, 0x1A51) / 100.0;
    const double position = static_cast<int32_t>(Get32(m.regs, m_lowWordFirst, 0x0924)) * lead / resolution;
    // With resolution 10000, lead 10, start 0 and interval 10, a position of 24000 is 24 units:
    // 2.4 rounds to 2, so the point is 3 and its word is m_table[2]. With a count of 2 it is held
    // at point 2. A negative interval counts the points downwards.
    long point = std::lround((position - start) / interval) + 1;
    point = std::max(1L, std::min<long>(point, std::min<long>(count, long{kTableWords})));
    m.regs[kRegPoint] = static_cast<uint16_t>(point);
    m.regs[kRegError] = Swap(m_table[static_cast<size_t>(point - 1)]);
}

} // namespace sim
