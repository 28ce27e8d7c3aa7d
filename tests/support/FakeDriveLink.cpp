#include "support/FakeDriveLink.h"

#include <algorithm>
#include <cstring>

namespace testsupport {

FakeDriveLink::FakeDriveLink() : m_now(Clock::now()) {}

void FakeDriveLink::SetRegister(uint16_t address, uint16_t value)
{
    std::lock_guard lock(m_mutex);
    m_regs[address] = value;
}

std::optional<uint16_t> FakeDriveLink::GetRegister(uint16_t address) const
{
    std::lock_guard lock(m_mutex);
    auto it = m_regs.find(address);
    return it == m_regs.end() ? std::nullopt : std::optional(it->second);
}

void FakeDriveLink::AddBehaviour(std::shared_ptr<sim::DriveBehaviour> behaviour)
{
    std::lock_guard lock(m_mutex);
    m_behaviours.push_back(std::move(behaviour));
}

void FakeDriveLink::SeedScopeRegisters()
{
    std::lock_guard lock(m_mutex);
    m_regs[0x303C] = 0x0014;
    for (uint16_t a = 0x3107; a <= 0x311A; ++a)
        m_regs[a] = 0;
    m_regs[0x3109] = 8000;
}

void FakeDriveLink::SetDead(bool dead)
{
    std::lock_guard lock(m_mutex);
    m_dead = dead;
}

void FakeDriveLink::UseSteppedClock(std::chrono::milliseconds step)
{
    std::lock_guard lock(m_mutex);
    m_stepped = true;
    m_step = step;
    m_now = Clock::now();
}

void FakeDriveLink::Advance(std::chrono::milliseconds by)
{
    std::lock_guard lock(m_mutex);
    m_now += by;
}

FakeDriveLink::Clock::time_point FakeDriveLink::Now() const
{
    std::lock_guard lock(m_mutex);
    return m_stepped ? m_now : Clock::now();
}

std::vector<sim::DecodedRequest> FakeDriveLink::Requests() const
{
    std::lock_guard lock(m_mutex);
    return m_log;
}

void FakeDriveLink::ClearRequests()
{
    std::lock_guard lock(m_mutex);
    m_log.clear();
}

FakeDriveLink::Clock::time_point FakeDriveLink::Tick()
{
    Clock::time_point now = Clock::now();
    if (m_stepped) {
        m_now += m_step;
        now = m_now;
    }
    sim::DriveBehaviour::Memory memory{m_regs, m_scope};
    for (auto& b : m_behaviours)
        if (auto due = b->NextDeadline(); due && now >= *due)
            b->OnTimer(memory, now);
    return now;
}

bool FakeDriveLink::Write(const std::vector<uint16_t>& words, uint16_t reg, uint8_t function)
{
    std::lock_guard lock(m_mutex);
    const auto now = Tick();
    sim::DecodedRequest r;
    r.function = function;
    r.address = reg;
    r.count = static_cast<uint16_t>(words.size());
    r.values = words;
    m_log.push_back(r);
    if (m_dead)
        return false;
    for (size_t i = 0; i < words.size(); ++i) {
        const auto a = static_cast<uint16_t>(reg + i);
        if (!m_regs.count(a))
            return false;
        for (auto& b : m_behaviours)
            if (b->RefuseWrite(a, words[i]))
                return false;
    }
    sim::DriveBehaviour::Memory memory{m_regs, m_scope};
    for (size_t i = 0; i < words.size(); ++i) {
        const auto a = static_cast<uint16_t>(reg + i);
        m_regs[a] = words[i];
        for (auto& b : m_behaviours)
            b->OnWritten(memory, a, words[i], now);
    }
    return true;
}

BOOL FakeDriveLink::WriteReg16(UINT reg, UINT value, int)
{
    return Write({static_cast<uint16_t>(value)}, static_cast<uint16_t>(reg), 0x06);
}

BOOL FakeDriveLink::WriteReg32(UINT reg, UINT value, BOOL lowWordFirst, int)
{
    const auto lo = static_cast<uint16_t>(value & 0xFFFF), hi = static_cast<uint16_t>(value >> 16);
    return Write(lowWordFirst ? std::vector<uint16_t>{lo, hi} : std::vector<uint16_t>{hi, lo},
                 static_cast<uint16_t>(reg), 0x10);
}

BOOL FakeDriveLink::ReadReg16(UINT reg, UINT* value, int)
{
    std::lock_guard lock(m_mutex);
    Tick();
    sim::DecodedRequest r;
    r.function = 0x03;
    r.address = static_cast<uint16_t>(reg);
    m_log.push_back(r);
    auto it = m_regs.find(static_cast<uint16_t>(reg));
    if (m_dead || it == m_regs.end())
        return FALSE;
    *value = it->second;
    return TRUE;
}

BOOL FakeDriveLink::ReadReg32(UINT reg, UINT* value, BOOL lowWordFirst, int)
{
    std::lock_guard lock(m_mutex);
    Tick();
    sim::DecodedRequest r;
    r.function = 0x03;
    r.address = static_cast<uint16_t>(reg);
    r.count = 2;
    m_log.push_back(r);
    auto a = m_regs.find(static_cast<uint16_t>(reg)), b = m_regs.find(static_cast<uint16_t>(reg + 1));
    if (m_dead || a == m_regs.end() || b == m_regs.end())
        return FALSE;
    *value = lowWordFirst ? UINT(b->second) << 16 | a->second : UINT(a->second) << 16 | b->second;
    return TRUE;
}

BOOL FakeDriveLink::ReadScopeBlock(WORD block, BYTE* out)
{
    std::lock_guard lock(m_mutex);
    Tick();
    sim::DecodedRequest r;
    r.function = 0x7B;
    r.address = block;
    m_log.push_back(r);
    if (m_dead)
        return FALSE;
    const uint16_t page = m_regs.count(0x3107) ? m_regs[0x3107] : 0;
    for (auto& b : m_behaviours)
        if (b->FailScopeBlock(page, block))
            return FALSE;
    std::memset(out, 0, 128);
    if (auto it = m_scope.find(page); it != m_scope.end()) {
        const size_t from = size_t{block} * 128;
        for (size_t i = 0; i < 128 && from + i < it->second.size(); ++i)
            out[i] = it->second[from + i];
    }
    return TRUE;
}

} // namespace testsupport
