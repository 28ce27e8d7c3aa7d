/*
 * Runs a list of drive behaviours over one register map and one set of scope pages, which they all
 * receive by reference as a Memory. Block requests go to the behaviours first, in the order they
 * were added, and fall back to the word by word Write or Read when none serves them. Nothing runs
 * on its own: the caller supplies the time, and a deadline is noticed only at its next RunTimers
 * call.
 */
#include "sim/drive/BehaviourHost.h"

#include <cstring>

namespace sim {

void BehaviourHost::Add(std::shared_ptr<DriveBehaviour> behaviour)
{
    m_behaviours.push_back(std::move(behaviour));
}

void BehaviourHost::RunTimers(Clock::time_point now)
{
    DriveBehaviour::Memory memory{m_regs, m_scope};
    for (auto& b : m_behaviours)
        if (auto due = b->NextDeadline(); due && now >= *due)
            b->OnTimer(memory, now);
}

bool BehaviourHost::Silent(Clock::time_point now)
{
    for (auto& b : m_behaviours)
        if (b->Silent(now))
            return true;
    return false;
}

// Checks every word before storing the first, so a refusal of the third word leaves the first two
// unwritten. Addresses wrap at 16 bits: two words from 0xFFFF go to 0xFFFF and 0x0000.
bool BehaviourHost::Write(uint16_t reg, const std::vector<uint16_t>& words, Clock::time_point now,
                          bool mapNew)
{
    for (size_t i = 0; i < words.size(); ++i) {
        const auto a = static_cast<uint16_t>(reg + i);
        if (!mapNew && !m_regs.count(a))
            return false;
        for (auto& b : m_behaviours)
            if (b->RefuseWrite(a, words[i]))
                return false;
    }
    DriveBehaviour::Memory memory{m_regs, m_scope};
    for (size_t i = 0; i < words.size(); ++i) {
        const auto a = static_cast<uint16_t>(reg + i);
        m_regs[a] = words[i];
        for (auto& b : m_behaviours)
            b->OnWritten(memory, a, words[i], now);
    }
    return true;
}

bool BehaviourHost::Read(uint16_t reg, size_t count, std::vector<uint16_t>& words) const
{
    words.clear();
    for (size_t i = 0; i < count; ++i) {
        auto it = m_regs.find(static_cast<uint16_t>(reg + i));
        if (it == m_regs.end())
            return false;
        words.push_back(it->second);
    }
    return true;
}

bool BehaviourHost::WriteBlock(uint16_t reg, const std::vector<uint16_t>& words, Clock::time_point now,
                               bool mapNew)
{
    DriveBehaviour::Memory memory{m_regs, m_scope};
    for (auto& b : m_behaviours)
        if (auto served = b->WriteBlock(memory, reg, words, now))
            return *served;
    return Write(reg, words, now, mapNew);
}

bool BehaviourHost::ReadBlock(uint16_t reg, size_t count, std::vector<uint16_t>& words)
{
    DriveBehaviour::Memory memory{m_regs, m_scope};
    // The behaviour gets count cut to 16 bits, so 65537 asks it for 1 word; the comparison with
    // the full count then fails the request.
    for (auto& b : m_behaviours)
        if (auto served = b->ReadBlock(memory, reg, static_cast<uint16_t>(count), words))
            return *served && words.size() == count;
    return Read(reg, count, words);
}

bool BehaviourHost::ReadScopeBlock(uint16_t block, uint8_t* out)
{
    const auto pageReg = m_regs.find(DriveSim::kRegScopePage);
    const uint16_t page = pageReg == m_regs.end() ? 0 : pageReg->second;
    for (auto& b : m_behaviours)
        if (b->FailScopeBlock(page, block))
            return false;
    std::memset(out, 0, 128);
    if (auto it = m_scope.find(page); it != m_scope.end()) {
        // Block 2 starts at byte 256: a page of 300 bytes supplies 44 bytes and the rest stays
        // zero.
        const size_t from = size_t{block} * 128;
        for (size_t i = 0; i < 128 && from + i < it->second.size(); ++i)
            out[i] = it->second[from + i];
    }
    return true;
}

} // namespace sim
