#pragma once
// The drive side of gain tuning for the simulated drive: the manual test registers (mode 0x0400,
// 0x0507, test command 0x0532 with frequency, amplitude and offset 0x0533-0x0535), the self-adjust
// mode and response level 0x1A00/0x1A01, and the one-key tuning: 0x3023 = 1 starts a state script
// reported in 0x3024 (3, 3, 4, 5, 7 by default, one state per step), 0 aborts, 2 accepts. A script
// entry kFault instead raises a servo fault (state word bits 12-13 = 3). When a run reaches 7 the
// tuned values are put into their registers. 0x3006 (heartbeat) and 0x3021 (response coefficient)
// are plain registers.
#include "sim/drive/DriveSim.h"

#include <map>
#include <mutex>
#include <vector>

namespace sim {

class TuneResponder : public DriveBehaviour
{
public:
    static constexpr uint16_t kFault = 0xFFFF;
    static constexpr uint16_t kRegCommand = 0x3023;
    static constexpr uint16_t kRegState = 0x3024;

    // Maps the tuning registers where the model database left them unmapped; plugs into `drive`.
    static std::shared_ptr<TuneResponder> Attach(DriveSim& drive);

    void SetScript(std::vector<uint16_t> states,
                   std::chrono::milliseconds step = std::chrono::milliseconds(300));
    // Register values the tuning leaves behind when it reaches 7.
    void SetTunedValues(std::map<uint16_t, uint16_t> values);
    int RunsStarted() const;
    bool Running() const;

    void OnWritten(Memory& m, uint16_t address, uint16_t value,
                   std::chrono::steady_clock::time_point now) override;
    std::optional<std::chrono::steady_clock::time_point> NextDeadline() const override;
    void OnTimer(Memory& m, std::chrono::steady_clock::time_point now) override;

private:
    mutable std::mutex m_mutex;
    std::vector<uint16_t> m_script{3, 3, 4, 5, 7};
    std::chrono::milliseconds m_step{300};
    std::map<uint16_t, uint16_t> m_tuned;
    bool m_running = false;
    size_t m_next = 0;
    std::chrono::steady_clock::time_point m_due{};
    int m_runs = 0;
};

} // namespace sim
