/*
 * Runs a table of motion segments on the clock alone: no position is computed, just how long each
 * segment would take. A start written to the run register makes EnterSegment load the first
 * segment and its end time, and OnTimer then moves on, loops or stops. A run also depends on
 * repeated keep-alive writes, so two deadlines compete in NextDeadline. The mutex guards the run
 * state and the log.
 */
#include "sim/drive/TaskResponder.h"

#include "sim/drive/MotionModel.h"

#include <algorithm>
#include <cmath>

namespace sim {

namespace {
constexpr auto kKeepAliveLimit = std::chrono::milliseconds(500);
constexpr auto kShortest = std::chrono::milliseconds(100);
} // namespace

std::shared_ptr<TaskResponder> TaskResponder::Attach(DriveSim& drive)
{
    for (uint16_t reg = 0x1700; reg <= 0x175C; ++reg)
        if (!drive.GetRegister(reg))
            drive.SetRegister(reg, 0);
    for (uint16_t reg = 0x1600; reg <= 0x1643; ++reg)
        if (!drive.GetRegister(reg))
            drive.SetRegister(reg, 0);
    if (!drive.GetRegister(0x1303))
        drive.SetRegister32(0x1303, 1048576);
    if (!drive.GetRegister(0x1305))
        drive.SetRegister32(0x1305, 10000);
    if (!drive.GetRegister(kRegRun))
        drive.SetRegister(kRegRun, 0);
    auto responder = std::make_shared<TaskResponder>();
    // EnterSegment needs the drive's word order to join the 32-bit distance; it is read once,
    // here.
    responder->m_lowWordFirst = drive.LowWordFirst();
    drive.AddBehaviour(responder);
    return responder;
}

bool TaskResponder::Running() const
{
    std::lock_guard g(m_mutex);
    return m_running;
}

int TaskResponder::SegmentsRun() const
{
    std::lock_guard g(m_mutex);
    return m_segmentsRun;
}

std::vector<TaskResponder::Word> TaskResponder::RunWordLog() const
{
    std::lock_guard g(m_mutex);
    return m_log;
}

void TaskResponder::ClearRunWordLog()
{
    std::lock_guard g(m_mutex);
    m_log.clear();
}

uint16_t TaskResponder::Reg(const Memory& m, uint16_t address)
{
    auto it = m.regs.find(address);
    return it == m.regs.end() ? 0 : it->second;
}

void TaskResponder::EnterSegment(Memory& m, int segment, std::chrono::steady_clock::time_point now)
{
    m_segment = segment;
    // A segment takes five registers: two for the distance, then speed, ramp time and wait.
    // Segment 2 starts at 0x1716.
    const uint16_t base = static_cast<uint16_t>(0x170C + 5 * segment);
    const uint32_t lo = Reg(m, base), hi = Reg(m, static_cast<uint16_t>(base + 1));
    const auto distance = static_cast<int32_t>(m_lowWordFirst ? (hi << 16 | lo) : (lo << 16 | hi));
    const double speed = Reg(m, static_cast<uint16_t>(base + 2));
    // The ramp register holds milliseconds per 1000 rpm: 100 at 600 rpm gives 60 ms.
    const double accMs = Reg(m, static_cast<uint16_t>(base + 3)) * speed / 1000.0;
    const double waitMs = Reg(m, static_cast<uint16_t>(base + 4));
    double moveMs = 0;
    if (speed > 0)
        moveMs =
            std::fabs(static_cast<double>(distance)) / (speed * MotionModel::kCountsPerRev / 60.0) * 1000.0;
    // Ten turns at 600 rpm with 60 ms ramps and a wait of 200 ms take 120 + 1000 + 200 = 1320 ms.
    // At speed 0 the travel time counts as zero.
    const auto total = std::chrono::milliseconds(static_cast<long long>(2 * accMs + moveMs + waitMs));
    // The lower limit keeps an empty segment from ending at once, which would make a looping task
    // fire its timer without pause.
    m_segmentEnd = now + std::max<std::chrono::steady_clock::duration>(total, kShortest);
    m.regs[kRegRunning] = static_cast<uint16_t>(segment + 1);
}

void TaskResponder::OnWritten(Memory& m, uint16_t address, uint16_t value,
                              std::chrono::steady_clock::time_point now)
{
    if (address != kRegRun)
        return;
    std::lock_guard g(m_mutex);
    m_log.push_back({now, value});
    if (value == 50010 || value == 858) {
        m_lastKeepAlive = now;
    } else if (value == 0) {
        // A start during a run is logged but neither restarts it nor renews the keep-alive.
        m_running = false;
    } else if (value == 90 && !m_running) {
        m_first = std::min<int>(Reg(m, 0x1705), 15);
        // The run stays within the 16 segments: first 14 with a count of 5 runs 2. Capping the
        // first at 15 keeps the upper bound at 1 or more, as clamp requires.
        m_count = std::clamp<int>(Reg(m, 0x1701), 1, 16 - m_first);
        m_running = true;
        m_lastKeepAlive = now;
        EnterSegment(m, m_first, now);
    }
}

std::optional<std::chrono::steady_clock::time_point> TaskResponder::NextDeadline() const
{
    std::lock_guard g(m_mutex);
    if (!m_running)
        return std::nullopt;
    return std::min(m_segmentEnd, m_lastKeepAlive + kKeepAliveLimit);
}

void TaskResponder::OnTimer(Memory& m, std::chrono::steady_clock::time_point now)
{
    std::lock_guard g(m_mutex);
    if (!m_running)
        return;
    // Checked before the segment end, so if both are due the run stops and the segment is not
    // counted.
    if (now >= m_lastKeepAlive + kKeepAliveLimit) {
        if (Reg(m, kRegOffline) != 65535) {
            m_running = false; // the PC went away: stop
            return;
        }
        // Without this renewal NextDeadline would keep returning a time already past.
        m_lastKeepAlive = now; // offline running goes on by itself
    }
    if (now < m_segmentEnd)
        return;
    ++m_segmentsRun;
    int next = m_segment + 1;
    // First 2 with a count of 3 runs segments 2, 3 and 4, then ends or returns to 2.
    if (next >= m_first + m_count) {
        if (Reg(m, 0x1700) != 1) {
            m_running = false; // a single run ends on its last segment
            return;
        }
        next = m_first;
    }
    EnterSegment(m, next, now);
}

} // namespace sim
