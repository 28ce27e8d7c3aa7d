#pragma once
// The master drive of a gantry: its slave relay (0x093D slave register, 0x093B-0x093C the 32-bit
// data word, 0x093E command 1 read / 2 write, 3 once done, 0 release) in front of a second
// simulated drive, the slave, which is reached only through it. The slave is a DriveSim of its own
// (seeded from its own model, with its own responders and fault knobs) answering in process; its
// request log shows what the master relayed. A 32-bit slave register (0x1333, 0x223D, 0x303F by
// default) travels as a pair, every other one as a single register.
#include "sim/drive/DriveSim.h"

#include <mutex>
#include <set>

namespace sim {

class GantryResponder : public DriveBehaviour
{
public:
    enum class Completion
    {
        AtOnce,  // 3 as soon as the command is written
        Delayed, // 3 a while after the command (a repeated command keeps the first one's time)
        Never,   // the command stays as written
    };
    static constexpr uint16_t kRegData = 0x093B; // and 0x093C
    static constexpr uint16_t kRegAddress = 0x093D;
    static constexpr uint16_t kRegCommand = 0x093E;
    // The gantry communication state the wizard polls (1 = up): newer and older drives.
    static constexpr uint16_t kRegLinkV1 = 0x221E;
    static constexpr uint16_t kRegLinkOld = 0x2218;

    // Maps the relay registers on the master (and, where the model left them unmapped, the two link
    // registers up, offline running 0x2023 off and the master-slave switch 0x221B) and plugs in. The master's
    // word order is taken from `master` now.
    static std::shared_ptr<GantryResponder> Attach(DriveSim& master, DriveSim& slave);
    // For a master that is no DriveSim (the in-process test link): the caller maps kRegData..
    // kRegCommand and adds the responder; the data word is in the given word order.
    static std::shared_ptr<GantryResponder> Create(DriveSim& slave, bool masterLowWordFirst);

    void SetCompletion(Completion mode, std::chrono::milliseconds delay = std::chrono::milliseconds(15));
    // An absent slave completes nothing; with a DriveSim master the link registers follow.
    void SetSlavePresent(bool present);
    void SetPairRegisters(std::set<uint16_t> registers);
    // Also the 32-bit parameters of a model (the master knows its slave's model).
    void AddPairRegisters(const std::vector<ModelParameter>& parameters);
    // Transfers carried out (completed) so far.
    int Transfers() const;

    void OnWritten(Memory& m, uint16_t address, uint16_t value,
                   std::chrono::steady_clock::time_point now) override;
    std::optional<std::chrono::steady_clock::time_point> NextDeadline() const override;
    void OnTimer(Memory& m, std::chrono::steady_clock::time_point now) override;

    GantryResponder(DriveSim& slave, bool masterLowWordFirst)
        : m_slave(slave), m_lowWordFirst(masterLowWordFirst)
    {
    }

private:
    // Runs the command against the slave; 0x093E = 3 when the slave answered.
    void Complete(Memory& m, uint16_t command, std::chrono::steady_clock::time_point now);
    std::optional<Bytes> Ask(Bytes frame, std::chrono::steady_clock::time_point now);

    DriveSim& m_slave;
    DriveSim* m_master = nullptr;
    const bool m_lowWordFirst;
    mutable std::mutex m_mutex;
    Completion m_mode = Completion::AtOnce;
    std::chrono::milliseconds m_delay{15};
    bool m_present = true;
    std::set<uint16_t> m_pairs{0x1333, 0x223D, 0x303F};
    uint16_t m_pending = 0; // the command waiting for its delay, 0 none
    std::chrono::steady_clock::time_point m_due{};
    int m_transfers = 0;
};

} // namespace sim
