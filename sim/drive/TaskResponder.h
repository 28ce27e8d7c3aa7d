#pragma once
// The drive side of the preset tables for the simulated drive: the position task table
// 0x1700-0x175C, the speed table 0x1600-0x1643, the gear 0x1303/0x1305 and the run word 0x302F.
// Writing 90 to 0x302F starts the position task at segment 0x1705 (0-based) for 0x1701 segments,
// once (0x1700 = 0) or round and round (1); 0x175C reads the running segment's number (1-based)
// while it runs, each segment taking its ramps, its move at its speed and its wait (at least
// 100 ms). The PC keeps the run alive by writing 50010 and 858 in turn; without them for half a
// second the task stops, unless offline running (0x0536 = 65535, P0554) is on. 0 stops it.
#include "sim/drive/DriveSim.h"

#include <mutex>

namespace sim {

class TaskResponder : public DriveBehaviour
{
public:
    static constexpr uint16_t kRegRun = 0x302F;
    static constexpr uint16_t kRegRunning = 0x175C;
    static constexpr uint16_t kRegOffline = 0x0536;

    struct Word
    {
        std::chrono::steady_clock::time_point at;
        uint16_t value;
    };

    // Maps what the model database left unmapped (the gear as 1048576 / 10000 in the drive's
    // word order) and plugs into `drive`.
    static std::shared_ptr<TaskResponder> Attach(DriveSim& drive);

    bool Running() const;
    int SegmentsRun() const;
    // Every value written to 0x302F, in order.
    std::vector<Word> RunWordLog() const;
    void ClearRunWordLog();

    void OnWritten(Memory& m, uint16_t address, uint16_t value,
                   std::chrono::steady_clock::time_point now) override;
    std::optional<std::chrono::steady_clock::time_point> NextDeadline() const override;
    void OnTimer(Memory& m, std::chrono::steady_clock::time_point now) override;

private:
    void EnterSegment(Memory& m, int segment, std::chrono::steady_clock::time_point now);
    static uint16_t Reg(const Memory& m, uint16_t address);

    mutable std::mutex m_mutex;
    bool m_lowWordFirst = true;
    bool m_running = false;
    int m_segment = 0;
    int m_first = 0, m_count = 1;
    int m_segmentsRun = 0;
    std::chrono::steady_clock::time_point m_segmentEnd{};
    std::chrono::steady_clock::time_point m_lastKeepAlive{};
    std::vector<Word> m_log;
};

} // namespace sim
