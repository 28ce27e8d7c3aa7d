#pragma once
// The drive's digital inputs and outputs for the simulators: the state words 0x0912 (DI) and
// 0x0914 (DO), one bit per terminal, a set bit reading as the terminal low (inactive), and the
// forcing registers 0x031E (mode: 1 inputs, 2 outputs, 3 both), 0x031F (DI levels: a set bit
// forces the input low) and 0x0320 (DO levels: a set bit forces the output high). While inputs are
// forced the DI word shows the DI levels; while outputs are forced the DO word shows the
// complement of the DO levels over the five outputs.
#include "sim/drive/DriveSim.h"

#include <atomic>

namespace sim {

class DIDOResponder : public DriveBehaviour
{
public:
    static constexpr uint16_t kRegMode = 0x031E, kRegInputForce = 0x031F, kRegOutputForce = 0x0320;
    static constexpr uint16_t kRegInputs = 0x0912, kRegOutputs = 0x0914;

    // The terminals' own levels as the state words show them without forcing (default: every
    // terminal low, 0x01FF and 0x001F). Taken at the next request.
    void SetInputs(uint16_t word);
    void SetOutputs(uint16_t word);
    uint16_t Inputs() const { return m_inputs; }
    uint16_t Outputs() const { return m_outputs; }

    void OnWritten(Memory& m, uint16_t address, uint16_t value,
                   std::chrono::steady_clock::time_point) override;
    std::optional<std::chrono::steady_clock::time_point> NextDeadline() const override;
    void OnTimer(Memory& m, std::chrono::steady_clock::time_point) override;

private:
    void Update(Memory& m);

    std::atomic<uint16_t> m_inputs{0x01FF};
    std::atomic<uint16_t> m_outputs{0x001F};
    std::atomic<bool> m_dirty{true};
};

} // namespace sim
