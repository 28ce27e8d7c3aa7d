/*
 * Plays a scripted tuning run: a write of 1 to the command register sets a deadline, and each
 * timer call that finds it passed moves the next script entry into the state register. The command
 * write, the deadline query and the timer share the run's position and due time under one mutex.
 */
#include "sim/drive/TuneResponder.h"

namespace sim {

std::shared_ptr<TuneResponder> TuneResponder::Attach(DriveSim& drive)
{
    const std::pair<uint16_t, uint16_t> defaults[] = {
        {0x0400, 1}, {0x0507, 0},  {0x0532, 0},  {0x0533, 0}, {0x0534, 0}, {0x0535, 0},
        {0x1A00, 0}, {0x1A01, 16}, {0x3006, 0},  {0x300E, 0}, {0x300F, 0}, {0x3010, 0},
        {0x3011, 0}, {0x3020, 0},  {0x3021, 80}, {0x3022, 0}, {0x3023, 0}, {0x3024, 0}};
    for (const auto& [reg, value] : defaults)
        if (!drive.GetRegister(reg))
            drive.SetRegister(reg, value);
    auto responder = std::make_shared<TuneResponder>();
    drive.AddBehaviour(responder);
    return responder;
}

void TuneResponder::SetScript(std::vector<uint16_t> states, std::chrono::milliseconds step)
{
    std::lock_guard lock(m_mutex);
    m_script = std::move(states);
    m_step = step;
}

void TuneResponder::SetTunedValues(std::map<uint16_t, uint16_t> values)
{
    std::lock_guard lock(m_mutex);
    m_tuned = std::move(values);
}

int TuneResponder::RunsStarted() const
{
    std::lock_guard lock(m_mutex);
    return m_runs;
}

bool TuneResponder::Running() const
{
    std::lock_guard lock(m_mutex);
    return m_running;
}

void TuneResponder::OnWritten(Memory& m, uint16_t address, uint16_t value,
                              std::chrono::steady_clock::time_point now)
{
    if (address != kRegCommand)
        return;
    std::lock_guard lock(m_mutex);
    if (value == 1) {
        // the second start of the pair changes nothing
        if (m_running)
            return;
        m_running = true;
        m_next = 0;
        m_due = now + m_step;
        ++m_runs;
        m.regs[kRegState] = 0;
    } else {
        m_running = false;
        m.regs[kRegState] = 0;
    }
}

std::optional<std::chrono::steady_clock::time_point> TuneResponder::NextDeadline() const
{
    std::lock_guard lock(m_mutex);
    // After the last entry the run still counts as running but has no deadline; a command other
    // than 1 ends it.
    if (!m_running || m_next >= m_script.size())
        return std::nullopt;
    return m_due;
}

void TuneResponder::OnTimer(Memory& m, std::chrono::steady_clock::time_point now)
{
    std::lock_guard lock(m_mutex);
    while (m_running && m_next < m_script.size() && now >= m_due) {
        const uint16_t state = m_script[m_next++];
        // Counting from the old due time, not from `now`, lets a late call catch up: with 300 ms
        // steps, a call at 650 ms takes the entries due at 300 and 600 and leaves 900.
        m_due += m_step;
        // A fault ends the run with the state register still at the entry before it.
        if (state == kFault) {
            m.regs[0x2028] = static_cast<uint16_t>((m.regs[0x2028] & ~0x3000) | 0x3000);
            m_running = false;
            return;
        }
        m.regs[kRegState] = state;
        if (state == 7)
            for (const auto& [reg, value] : m_tuned)
                m.regs[reg] = value;
    }
}

} // namespace sim
