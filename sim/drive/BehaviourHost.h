#pragma once
// The drive behaviours (sim::DriveBehaviour) run over a register map and scope pages outside the
// serial simulator: the in-process test link and the simulated EtherCAT slaves hold one each. Not
// thread-safe: its owner locks.
#include "sim/drive/DriveSim.h"

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace sim {

class BehaviourHost
{
public:
    using Clock = std::chrono::steady_clock;

    std::map<uint16_t, uint16_t>& Regs() { return m_regs; }
    const std::map<uint16_t, uint16_t>& Regs() const { return m_regs; }
    std::map<uint16_t, std::vector<uint8_t>>& ScopePages() { return m_scope; }
    const std::map<uint16_t, std::vector<uint8_t>>& ScopePages() const { return m_scope; }
    void Add(std::shared_ptr<DriveBehaviour> behaviour);
    const std::vector<std::shared_ptr<DriveBehaviour>>& Behaviours() const { return m_behaviours; }

    // The timers that are due at `now`.
    void RunTimers(Clock::time_point now);
    // True: a request arriving now goes unanswered.
    bool Silent(Clock::time_point now);
    // Writes `words` from `reg` on and tells the behaviours, word by word; false, and nothing
    // written, when a register is unmapped (unless `mapNew`) or a behaviour refuses a word.
    bool Write(uint16_t reg, const std::vector<uint16_t>& words, Clock::time_point now, bool mapNew = false);
    // False when one of the registers is unmapped.
    bool Read(uint16_t reg, size_t count, std::vector<uint16_t>& words) const;
    // A block request: a behaviour's own table when one serves it, else Write / Read.
    bool WriteBlock(uint16_t reg, const std::vector<uint16_t>& words, Clock::time_point now,
                    bool mapNew = false);
    bool ReadBlock(uint16_t reg, size_t count, std::vector<uint16_t>& words);
    // A scope block request of the page 0x3107 selects: its 128 bytes (zero past the page's
    // end); false when a behaviour fails it.
    bool ReadScopeBlock(uint16_t block, uint8_t* out);

private:
    std::map<uint16_t, uint16_t> m_regs;
    std::map<uint16_t, std::vector<uint8_t>> m_scope;
    std::vector<std::shared_ptr<DriveBehaviour>> m_behaviours;
};

} // namespace sim
