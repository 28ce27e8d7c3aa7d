#include "sim/drive/HomingResponder.h"

namespace sim {

namespace {
constexpr auto kKeepAliveLimit = std::chrono::milliseconds(1000);
}

std::shared_ptr<HomingResponder> HomingResponder::Attach(DriveSim& drive)
{
    const std::pair<uint16_t, uint16_t> defaults[] = {
        {kRegMode, 35}, {0x132E, 100},   {0x132F, 10},     {0x1330, 1000}, {0x1331, 50000},
        {0x1332, 0},    {0x1333, 0},     {0x1334, 0},      {0x3001, 0},    {0x3000, 0},
        {0x3008, 0},    {kRegStatus, 0}, {kRegCommand, 0}, {kRegHomed, 0}};
    for (auto [reg, value] : defaults)
        if (!drive.GetRegister(reg))
            drive.SetRegister(reg, value);
    auto responder = std::make_shared<HomingResponder>();
    drive.AddBehaviour(responder);
    return responder;
}

void HomingResponder::SetEndScript(std::vector<End> ends)
{
    std::lock_guard g(m_mutex);
    m_script.assign(ends.begin(), ends.end());
}

int HomingResponder::RunsStarted() const
{
    std::lock_guard g(m_mutex);
    return m_runs;
}

bool HomingResponder::Running() const
{
    std::lock_guard g(m_mutex);
    return m_running;
}

void HomingResponder::OnWritten(Memory& m, uint16_t address, uint16_t value,
                                std::chrono::steady_clock::time_point now)
{
    std::lock_guard g(m_mutex);
    if (address == 0x3000 && value == 70) {
        m_lastKeepAlive = now;
        return;
    }
    if (address == 0x3008 && value == 0) {
        m_running = false; // the servo went back to the drive
        return;
    }
    if (address != kRegCommand)
        return;
    if (value == 0) {
        m_running = false;
        return;
    }
    if (value != 1 || m_running)
        return;
    auto pc = m.regs.find(0x3008);
    if (pc == m.regs.end() || pc->second != 1)
        return; // the drive does not home a servo the PC does not hold
    End end;
    if (!m_script.empty()) {
        end = m_script.front();
        m_script.pop_front();
    }
    m_running = true;
    ++m_runs;
    m_endStatus = end.status;
    m_endDue = now + end.after;
    m_lastKeepAlive = now;
    m.regs[kRegStatus] = 0;
    m.regs[kRegHomed] = 0;
}

std::optional<std::chrono::steady_clock::time_point> HomingResponder::NextDeadline() const
{
    std::lock_guard g(m_mutex);
    if (!m_running)
        return std::nullopt;
    return std::min(m_endDue, m_lastKeepAlive + kKeepAliveLimit);
}

void HomingResponder::OnTimer(Memory& m, std::chrono::steady_clock::time_point now)
{
    std::lock_guard g(m_mutex);
    if (!m_running)
        return;
    if (now >= m_lastKeepAlive + kKeepAliveLimit) {
        m_running = false;
        m.regs[kRegStatus] = 2;
    } else if (now >= m_endDue) {
        m_running = false;
        m.regs[kRegStatus] = m_endStatus;
        if (m_endStatus == 1)
            m.regs[kRegHomed] = 1;
    }
}

} // namespace sim
