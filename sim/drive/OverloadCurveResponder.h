#pragma once
// The overload curve store of the simulated drive: the 60-register block from 0xFFC0, the drive's
// and the motor's curve memories, and the transfer command 0x3003 (1 block -> drive memory,
// 2 block -> motor memory, 3 drive memory -> block, 4 motor memory -> block), which reads the
// command while it runs and then 0 (done) or 5 (failed); the compression multiple 0x0817, the
// overload gain 0x080E and the curve selection 0x0825.
#include "sim/drive/DriveSim.h"

#include <array>
#include <mutex>

namespace sim {

class OverloadCurveResponder : public DriveBehaviour
{
public:
    static constexpr uint16_t kRegBlock = 0xFFC0;
    static constexpr int kBlockRegisters = 60;
    static constexpr uint16_t kRegCommand = 0x3003;
    using Memory120 = std::array<uint8_t, 120>;

    // Maps the registers (those a model database mapped keep their values), fills the drive's
    // memory with a factory curve and plugs the responder into `drive`.
    static std::shared_ptr<OverloadCurveResponder> Attach(DriveSim& drive);

    // --- Knobs (any thread) ---
    // How long a transfer takes.
    void SetTransferTime(std::chrono::milliseconds time);
    // What a transfer ends with: 0 done, 5 failed; nullopt: it never ends (0x3003 keeps the command).
    void SetOutcome(std::optional<uint16_t> outcome);
    Memory120 DriveMemory() const;
    Memory120 MotorMemory() const;

    // --- DriveBehaviour ---
    void OnWritten(Memory& m, uint16_t address, uint16_t value,
                   std::chrono::steady_clock::time_point now) override;
    std::optional<std::chrono::steady_clock::time_point> NextDeadline() const override;
    void OnTimer(Memory& m, std::chrono::steady_clock::time_point now) override;

private:
    mutable std::mutex m_mutex;
    std::chrono::milliseconds m_time{300};
    std::optional<uint16_t> m_outcome{0};
    Memory120 m_drive{};
    Memory120 m_motor{};
    uint16_t m_command = 0;
    std::optional<std::chrono::steady_clock::time_point> m_end;
};

} // namespace sim
