/*
 * Plays a parameter save as one deadline: OnWritten sets it, NextDeadline reports it and OnTimer
 * clears the register once it has passed. The mutex covers the settings, the counter and the
 * deadline.
 */
#include "sim/drive/SaveResponder.h"

namespace sim {

void SaveResponder::SetSaveTime(std::chrono::milliseconds time)
{
    std::lock_guard lock(m_mutex);
    m_time = time;
}

void SaveResponder::SetNeverDone(bool never)
{
    std::lock_guard lock(m_mutex);
    m_never = never;
}

int SaveResponder::Saves() const
{
    std::lock_guard lock(m_mutex);
    return m_saves;
}

void SaveResponder::OnWritten(Memory&, uint16_t address, uint16_t value,
                              std::chrono::steady_clock::time_point now)
{
    if (address != kRegSave || value != 1)
        return;
    std::lock_guard lock(m_mutex);
    ++m_saves;
    // Another write of 1 during a save restarts the full time; without a deadline OnTimer leaves
    // the register alone.
    m_done = m_never ? std::nullopt : std::optional(now + m_time);
}

std::optional<std::chrono::steady_clock::time_point> SaveResponder::NextDeadline() const
{
    std::lock_guard lock(m_mutex);
    return m_done;
}

void SaveResponder::OnTimer(Memory& m, std::chrono::steady_clock::time_point now)
{
    std::lock_guard lock(m_mutex);
    if (m_done && now >= *m_done) {
        m_done.reset();
        m.regs[kRegSave] = 0;
    }
}

} // namespace sim
