#pragma once
// The drive side of the setting pages for the simulated drive: the analog inputs' zero-drift
// correction (0x200F: 1 corrects AI1, 2 AI2, done at once; any other value is refused).
#include "sim/drive/DriveSim.h"

#include <atomic>

namespace sim {

class SetupResponder : public DriveBehaviour
{
public:
    static constexpr uint16_t kRegZeroDrift = 0x200F;

    // Maps the registers where the model database left them unmapped; plugs into `drive`.
    static std::shared_ptr<SetupResponder> Attach(DriveSim& drive);

    // Corrections done of AI1 (input 1) or AI2 (input 2).
    int Corrections(int input) const { return input == 1 ? m_ai1.load() : input == 2 ? m_ai2.load() : 0; }

    bool RefuseWrite(uint16_t address, uint16_t value) override;
    void OnWritten(Memory& m, uint16_t address, uint16_t value,
                   std::chrono::steady_clock::time_point) override;

private:
    std::atomic<int> m_ai1{0};
    std::atomic<int> m_ai2{0};
};

} // namespace sim
