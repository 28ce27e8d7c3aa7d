#pragma once
// What a drive in use shows behind a slave's register objects: the factory access 0x0500 reads 1
// after the access code was written (any non-zero value when no code is set) and 0 after any
// other value; while live, torque 0x0902 and speed 0x0904 move every period on the slave's clock
// as a running drive's do, and the position 0x0922 (32-bit) follows the speed.
#include "sim/ethercat/EcatDriveHook.h"

#include <chrono>
#include <memory>
#include <mutex>
#include <optional>

namespace sim {

class EcatDriveStatus : public DriveBehaviour
{
public:
    static std::shared_ptr<EcatDriveStatus>
    Attach(EcatDriveHook& hook, std::optional<uint16_t> accessCode, bool live,
           std::chrono::milliseconds period = std::chrono::milliseconds(200));

    EcatDriveStatus(std::optional<uint16_t> accessCode, bool live, std::chrono::milliseconds period);

    void OnWritten(Memory& m, uint16_t address, uint16_t value,
                   std::chrono::steady_clock::time_point) override;
    std::optional<std::chrono::steady_clock::time_point> NextDeadline() const override;
    void OnTimer(Memory& m, std::chrono::steady_clock::time_point now) override;

private:
    const std::optional<uint16_t> m_accessCode;
    const bool m_live;
    const std::chrono::milliseconds m_period;
    mutable std::mutex m_lock;
    std::chrono::steady_clock::time_point m_next{}; // the first request moves them
    uint32_t m_tick = 0;
};

} // namespace sim
