#pragma once
// The simulated drive's parameter save: 0x2006 = 1 starts saving the motor parameters; the
// register reads 1 while the drive is busy and 0 once done, after a set time (or never).
#include "sim/drive/DriveSim.h"

#include <mutex>

namespace sim {

class SaveResponder : public DriveBehaviour
{
public:
    static constexpr uint16_t kRegSave = 0x2006;

    void SetSaveTime(std::chrono::milliseconds time);
    // The save never ends (0x2006 stays 1).
    void SetNeverDone(bool never);
    int Saves() const;

    void OnWritten(Memory& m, uint16_t address, uint16_t value,
                   std::chrono::steady_clock::time_point now) override;
    std::optional<std::chrono::steady_clock::time_point> NextDeadline() const override;
    void OnTimer(Memory& m, std::chrono::steady_clock::time_point now) override;

private:
    mutable std::mutex m_mutex;
    std::chrono::milliseconds m_time{300};
    bool m_never = false;
    int m_saves = 0;
    std::optional<std::chrono::steady_clock::time_point> m_done;
};

} // namespace sim
