#pragma once
// The drive side of the setting pages for the simulated drive: the analog inputs' zero-drift
// correction (0x200F: 1 corrects AI1, 2 AI2, done at once; any other value is refused), the
// soft-landing motion (after 0x1F05 = 1 the done register 0x1F1E turns 1 at the k-th poll; 0x1F05
// = 0 clears it) and the MAC block 0xFFD0-0xFFD3 (no address written yet).
#include "sim/drive/DriveSim.h"

#include <atomic>

namespace sim {

class SetupResponder : public DriveBehaviour
{
public:
    static constexpr uint16_t kRegZeroDrift = 0x200F;
    static constexpr uint16_t kRegLandingStart = 0x1F05;
    static constexpr uint16_t kRegLandingDone = 0x1F1E;
    static constexpr uint16_t kRegMac = 0xFFD0; // four registers

    // Maps the registers where the model database left them unmapped; plugs into `drive`.
    static std::shared_ptr<SetupResponder> Attach(DriveSim& drive);

    // Corrections done of AI1 (input 1) or AI2 (input 2).
    int Corrections(int input) const { return input == 1 ? m_ai1.load() : input == 2 ? m_ai2.load() : 0; }

    // The poll of 0x1F1E that reads 1 after a start (default 3).
    void SetLandingPolls(int k) { m_landingPolls = k; }
    int LandingStarts() const { return m_starts.load(); }

    bool RefuseWrite(uint16_t address, uint16_t value) override;
    std::optional<bool> ReadBlock(Memory& m, uint16_t start, uint16_t count,
                                  std::vector<uint16_t>& words) override;
    void OnWritten(Memory& m, uint16_t address, uint16_t value,
                   std::chrono::steady_clock::time_point) override;

private:
    std::atomic<int> m_ai1{0};
    std::atomic<int> m_ai2{0};
    std::atomic<int> m_landingPolls{3};
    std::atomic<int> m_starts{0};
    int m_polls = -1; // polls since the start; -1: not running (the simulator's thread only)
};

} // namespace sim
