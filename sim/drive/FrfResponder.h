#pragma once
// The drive side of the frequency-response test for the simulated drive: the test registers, the
// excitation started by 0x3008 = 1 and 0x3036 = 1, four recorded blocks per run that become ready
// (0x3037 = 0x0003) one after the other, and the recorded banks served through the scope block
// reads of page 0x3107 (0: excitation, 1: response). The response is that of a plant: for the
// mechanical test (0x3038 = 3) a falling characteristic with resonances (800 and 1800 Hz by
// default), for the closed-loop tests a low-pass. Samples are int16 scaled so that the test's own
// conversion (excitation / 9.766, response / 8) measures the plant itself.
#include "sim/drive/DriveSim.h"

#include <complex>
#include <mutex>
#include <set>

namespace sim {

class FrfResponder : public DriveBehaviour
{
public:
    static constexpr int kBankSamples = 4096;
    static constexpr int kBlocks = 4;

    // Maps the test registers (ready drive, test permitted, 0x3033 = 16384, suppression
    // frequencies 5000, capability 0x303C with 0x10 set) and plugs the responder into `drive`.
    static std::shared_ptr<FrfResponder> Attach(DriveSim& drive);

    // --- Knobs (any thread) ---
    void SetResonances(std::vector<double> hz);
    void SetReadyDelay(std::chrono::milliseconds delay);
    // Instead of the next ready block, 0x3037 reads with bit 2 set (a test error).
    void SetTestError(bool on);
    // Transfer `transfer` (0..63) of bank `bank` fails on every attempt (block -1: in every block).
    void FailTransfer(int bank, int transfer, int block = -1);
    void ClearFailures();
    // Writes of this register are answered with exception 4.
    void RefuseWritesOf(uint16_t address);

    // The plant the test measures at f Hz for excitation mode `mode` (value of 0x3038).
    std::complex<double> Plant(int mode, double hz) const;
    int RunsStarted() const;
    int BlocksAcknowledged() const;

    // --- DriveBehaviour ---
    void OnWritten(Memory& m, uint16_t address, uint16_t value,
                   std::chrono::steady_clock::time_point now) override;
    std::optional<std::chrono::steady_clock::time_point> NextDeadline() const override;
    void OnTimer(Memory& m, std::chrono::steady_clock::time_point now) override;
    bool RefuseWrite(uint16_t address, uint16_t value) override;
    bool FailScopeBlock(uint16_t page, uint16_t block) override;

private:
    void FillBlock(Memory& m, int block);

    mutable std::mutex m_mutex;
    std::vector<double> m_resonances{800.0, 1800.0};
    std::chrono::milliseconds m_readyDelay{150};
    bool m_testError = false;
    struct Failure
    {
        int bank, transfer, block;
    };
    std::vector<Failure> m_failures;
    std::set<uint16_t> m_refused;

    bool m_running = false;
    int m_block = 0;
    int m_runs = 0;
    int m_acks = 0;
    std::optional<std::chrono::steady_clock::time_point> m_readyDue;
};

} // namespace sim
