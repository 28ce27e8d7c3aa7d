#pragma once
// The drive side of homing for the simulated drive: the homing parameters 0x132D-0x1334 (and the
// offset type 0x1335 when the model has it), the command 0x302E and the end status 0x302D. A run
// starts when 0x302E = 1 is written while the PC holds the servo (0x3008 = 1): 0x302D reads 0
// until the run ends, then 1 (finished) or 2 (failed) as the end script says. A run ends failed
// when the PC's keep-alive (0x3000 = 70) stays away for a second; 0x302E = 0 abandons it. 0x3028
// reads 1 while the axis is homed: from a finished run until the next run starts.
#include "sim/drive/DriveSim.h"

#include <deque>
#include <mutex>

namespace sim {

class HomingResponder : public DriveBehaviour
{
public:
    struct End
    {
        uint16_t status = 1; // 1 finished, 2 failed
        std::chrono::milliseconds after{400};
    };
    static constexpr uint16_t kRegMode = 0x132D;
    static constexpr uint16_t kRegCommand = 0x302E;
    static constexpr uint16_t kRegStatus = 0x302D;
    static constexpr uint16_t kRegHomed = 0x3028;

    // Maps the homing registers with their usual defaults (mode 35, 100/10 rpm, 1000 rpm/s,
    // 500.00 s, offset 0) where the model database left them unmapped; plugs into `drive`.
    static std::shared_ptr<HomingResponder> Attach(DriveSim& drive);

    // The ends of the next runs, in order; when the script is used up runs finish after 400 ms.
    void SetEndScript(std::vector<End> ends);
    int RunsStarted() const;
    bool Running() const;

    void OnWritten(Memory& m, uint16_t address, uint16_t value,
                   std::chrono::steady_clock::time_point now) override;
    std::optional<std::chrono::steady_clock::time_point> NextDeadline() const override;
    void OnTimer(Memory& m, std::chrono::steady_clock::time_point now) override;

private:
    mutable std::mutex m_mutex;
    std::deque<End> m_script;
    bool m_running = false;
    uint16_t m_endStatus = 1;
    std::chrono::steady_clock::time_point m_endDue{};
    std::chrono::steady_clock::time_point m_lastKeepAlive{};
    int m_runs = 0;
};

} // namespace sim
