#pragma once
// The drive side of a trigger capture for the simulated drive: 0x3114 = 1 (with a trigger code
// 0..4 or 10 in 0x310A) arms it, 2 stops it; 0x3115 follows a script (values for a while each,
// then 2, or never 2); at the end the capture memory is generated from per-address waveforms
// around the trigger (sample A of 0x3113 is the trigger; a move starts there and the DO coin bit
// rises when it has settled), laid out by the code's channel widths (each slot's words one block
// after the other), stored ring-rotated at W and served by pass (0x3107) and block; 0x3116 = W and
// 0x3117 = B. Writes of chosen registers and chosen blocks can fail. The same waveforms fill the
// payloads of stream frames for the continuous codes (5..9, 11).
#include "sim/drive/DriveSim.h"

#include <functional>
#include <mutex>
#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace sim {

class ScopeCapture : public DriveBehaviour
{
public:
    static constexpr uint16_t kRegHalf = 0x3107;
    static constexpr uint16_t kRegType = 0x310A;
    static constexpr uint16_t kRegCh12 = 0x310C;
    static constexpr uint16_t kRegCh34 = 0x310D;
    static constexpr uint16_t kRegPreTrigger = 0x3113;
    static constexpr uint16_t kRegCommand = 0x3114;
    static constexpr uint16_t kRegState = 0x3115;
    static constexpr uint16_t kRegRing = 0x3116;
    static constexpr uint16_t kRegValid = 0x3117;

    struct Step
    {
        uint16_t state;
        std::chrono::milliseconds duration;
    };

    explicit ScopeCapture(int points = 4096);
    // Maps the scope registers (0x303C with bit 2, 0x3107-0x311A) and plugs the capture into `drive`.
    static std::shared_ptr<ScopeCapture> Attach(DriveSim& drive, int points = 4096);

    // --- Knobs (any thread) ---
    void SetPoints(int points); // P: the record is P * 4 bytes, N = P / 4 samples per channel
    int Points() const;
    // 0x3115 while armed: each step's value for its time, then 2; with completes false it never
    // gets there. Default: 1 for 100 ms, then 2.
    void SetStateScript(std::vector<Step> steps, bool completes = true);
    // W of the next record; unset: (A + N / 3) % N.
    void SetRingPosition(std::optional<uint16_t> ring);
    void SetValidCount(uint16_t valid); // B, 0 by default
    // Record r (0, 1, 2, ...) adds r * step to every analog value, so repeated captures differ.
    void SetRunVariation(int32_t step);
    // Writes of this register are answered with exception 4.
    void RefuseWritesOf(uint16_t address);
    // Block `block` (-1: every block) of half `half` fails with a scope error.
    void FailBlock(uint16_t half, int block);
    void ClearFailures();

    int Arms() const;    // starts seen
    int Records() const; // records generated
    bool IsArmed() const;

    // The chronological sample k of the waveform of channel address `address` in a record of n
    // samples whose trigger is at index a; coinBit is the DO bit of the coin output.
    static int32_t Sample(int address, int k, int n, int a, int coinBit);

    // The channel widths of a decoder code: (slot 0..3, bytes 2 or 4) in memory order; empty for a
    // code with no layout. A continuous code has the layout of its trigger code (code - 5, 11: 10).
    static std::vector<std::pair<int, int>> Layout(uint16_t code);
    // One pass holds 2 * points bytes; code 10 takes two passes, the others one.
    static int Passes(uint16_t code) { return code == 10 ? 2 : 1; }
    // The 128 payload bytes of stream frame `frame` for a continuous code and the four channel
    // addresses: samples frame * r .. frame * r + r - 1 of each slot, r = 128 / bytes per sample.
    static void StreamPayload(uint16_t code, const int addresses[4], uint32_t frame, uint8_t* payload);
    // Memory index of chronological sample k for ring position w and trigger index a.
    static int RingIndex(int k, int n, int w, int a);

    // --- DriveBehaviour ---
    void OnWritten(Memory& m, uint16_t address, uint16_t value,
                   std::chrono::steady_clock::time_point now) override;
    std::optional<std::chrono::steady_clock::time_point> NextDeadline() const override;
    void OnTimer(Memory& m, std::chrono::steady_clock::time_point now) override;
    bool RefuseWrite(uint16_t address, uint16_t value) override;
    bool FailScopeBlock(uint16_t page, uint16_t block) override;

private:
    void Complete(Memory& m);
    void ApplyScript(Memory& m, std::chrono::steady_clock::time_point now);

    mutable std::mutex m_mutex;
    int m_points = 4096;
    std::vector<Step> m_script{{1, std::chrono::milliseconds(100)}};
    bool m_completes = true;
    std::optional<uint16_t> m_ring;
    uint16_t m_valid = 0;
    int32_t m_runStep = 0;
    std::set<uint16_t> m_refused;
    struct Failure
    {
        uint16_t half;
        int block;
    };
    std::vector<Failure> m_failures;

    bool m_armed = false;
    std::chrono::steady_clock::time_point m_armedAt;
    std::optional<std::chrono::steady_clock::time_point> m_nextAt; // end of the current step
    int m_arms = 0;
    int m_records = 0;
};

} // namespace sim
