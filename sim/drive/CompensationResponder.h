#pragma once
// The drive side of precision compensation for the simulated drive: the mode, count, start and
// interval registers 0x1A48-0x1A4C, the applied point and error 0x1A4D/0x1A4E, the backlash
// registers 0x1A52-0x1A54, and the table window: a function-16 write of up to 100 registers at
// 0xFFE0 + b stores table words b × 100 on, a function-3 read there returns them, each register as
// it came over the line (the program sends every word low byte first). While the mode is above 0
// the applied point follows the axis position (the nearest point of start and interval, its word).
#include "sim/drive/DriveSim.h"

#include <array>
#include <mutex>

namespace sim {

class CompensationResponder : public DriveBehaviour
{
public:
    static constexpr uint16_t kRegMode = 0x1A48;
    static constexpr uint16_t kRegCount = 0x1A49;
    static constexpr uint16_t kRegStart = 0x1A4A; // 32-bit, hundredths
    static constexpr uint16_t kRegInterval = 0x1A4C;
    static constexpr uint16_t kRegPoint = 0x1A4D;
    static constexpr uint16_t kRegError = 0x1A4E;
    static constexpr uint16_t kRegBacklash = 0x1A52;
    static constexpr uint16_t kTableWindow = 0xFFE0;
    static constexpr size_t kTableWords = 2000;
    static constexpr size_t kBlockWords = 100;

    explicit CompensationResponder(bool lowWordFirst) : m_lowWordFirst(lowWordFirst) {}
    // Maps the registers (all 0) where they are unmapped and plugs into `drive`.
    static std::shared_ptr<CompensationResponder> Attach(DriveSim& drive);
    // The same on a bare register map (the in-process test link).
    static void Seed(std::map<uint16_t, uint16_t>& regs);

    // The table words as the drive uses them (each register's bytes swapped back).
    std::vector<int16_t> Words(size_t count) const;
    void SetWords(const std::vector<int16_t>& words);
    // Writes of 0x2004 = 1 (a reset) seen.
    int Resets() const;

    std::optional<bool> WriteBlock(Memory& m, uint16_t start, const std::vector<uint16_t>& words,
                                   std::chrono::steady_clock::time_point now) override;
    std::optional<bool> ReadBlock(Memory& m, uint16_t start, uint16_t count,
                                  std::vector<uint16_t>& words) override;
    void OnWritten(Memory& m, uint16_t address, uint16_t value,
                   std::chrono::steady_clock::time_point now) override;
    std::optional<std::chrono::steady_clock::time_point> NextDeadline() const override;
    void OnTimer(Memory& m, std::chrono::steady_clock::time_point now) override;

private:
    // The first register of the block window a request starts at; nullopt when it is not one.
    static std::optional<size_t> Block(uint16_t start);
    void FollowPosition(Memory& m) const;

    mutable std::mutex m_mutex;
    const bool m_lowWordFirst;
    std::array<uint16_t, kTableWords> m_table{}; // as on the line
    int m_resets = 0;
    bool m_active = false;
    std::chrono::steady_clock::time_point m_next{};
};

} // namespace sim
