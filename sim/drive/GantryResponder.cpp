/*
 * Relays single register reads and writes from a master drive's registers to a second simulated
 * drive by exchanging Modbus frames with it in process. A command written to the master is carried
 * out at once, held until a deadline or left alone, depending on the completion mode. Complete
 * builds the request, Ask sends it and checks the reply, and only a good reply sets the command
 * register to 3. The mutex covers the settings and the pending command but is released before
 * Complete, which takes it again itself.
 */
#include "sim/drive/GantryResponder.h"

namespace sim {

namespace {

void PutWord(Bytes& f, uint16_t v)
{
    f.push_back(static_cast<uint8_t>(v >> 8));
    f.push_back(static_cast<uint8_t>(v & 0xFF));
}

uint16_t WordAt(const Bytes& f, size_t i)
{
    // The caller must make sure that i + 1 is inside the frame.
    return static_cast<uint16_t>(f[i] << 8 | f[i + 1]);
}

uint16_t RegOf(const DriveBehaviour::Memory& m, uint16_t a)
{
    // Looking up with find leaves an unmapped register unmapped; it reads as 0.
    const auto it = m.regs.find(a);
    return it == m.regs.end() ? uint16_t(0) : it->second;
}

} // namespace

std::shared_ptr<GantryResponder> GantryResponder::Attach(DriveSim& master, DriveSim& slave)
{
    for (uint16_t a = kRegData; a <= kRegCommand; ++a)
        if (!master.GetRegister(a))
            master.SetRegister(a, 0);
    for (uint16_t a : {kRegLinkV1, kRegLinkOld})
        if (!master.GetRegister(a))
            master.SetRegister(a, 1);
    // Offline running 0x2023 (1 off) and the master-slave mode switch 0x221B of the trial run.
    for (auto [a, v] : {std::pair<uint16_t, uint16_t>{0x2023, 1}, {0x221B, 0}})
        if (!master.GetRegister(a))
            master.SetRegister(a, v);
    // The slave's gantry offset (32-bit) and the sync switch the inertia download reads.
    for (uint16_t a : {uint16_t(0x223D), uint16_t(0x223E)})
        if (!slave.GetRegister(a))
            slave.SetRegister(a, 0);
    if (!master.GetRegister(0x2217))
        master.SetRegister(0x2217, 0);
    // The responder keeps a reference to the slave and a plain pointer to the master, so both
    // drives must outlive its use.
    auto responder = std::make_shared<GantryResponder>(slave, master.LowWordFirst());
    responder->m_master = &master;
    master.AddBehaviour(responder);
    return responder;
}

std::shared_ptr<GantryResponder> GantryResponder::Create(DriveSim& slave, bool masterLowWordFirst)
{
    return std::make_shared<GantryResponder>(slave, masterLowWordFirst);
}

void GantryResponder::SetCompletion(Completion mode, std::chrono::milliseconds delay)
{
    std::lock_guard g(m_mutex);
    m_mode = mode;
    m_delay = delay;
    // A command still waiting for its delay is dropped here and completes only if it is written
    // again.
    m_pending = 0;
}

void GantryResponder::SetSlavePresent(bool present)
{
    {
        std::lock_guard g(m_mutex);
        m_present = present;
    }
    // After Create there is no m_master, so the link registers are left to the caller. The calls
    // into the master are made without m_mutex, which the master's callbacks into this class take
    // too.
    if (m_master)
        for (uint16_t a : {kRegLinkV1, kRegLinkOld})
            m_master->SetRegister(a, present ? 1 : 0);
}

void GantryResponder::SetPairRegisters(std::set<uint16_t> registers)
{
    // Replaces the whole set, defaults included, whereas AddPairRegisters extends it.
    std::lock_guard g(m_mutex);
    m_pairs = std::move(registers);
}

void GantryResponder::AddPairRegisters(const std::vector<ModelParameter>& parameters)
{
    std::lock_guard g(m_mutex);
    for (const ModelParameter& p : parameters)
        if (p.width == 32)
            m_pairs.insert(p.address);
}

int GantryResponder::Transfers() const
{
    std::lock_guard g(m_mutex);
    return m_transfers;
}

void GantryResponder::OnWritten(Memory& m, uint16_t address, uint16_t value,
                                std::chrono::steady_clock::time_point now)
{
    if (address != kRegCommand)
        return;
    Completion mode;
    {
        std::lock_guard g(m_mutex);
        if (value != 1 && value != 2) {
            m_pending = 0; // released
            return;
        }
        if (m_mode == Completion::Delayed) {
            // Repeating the same command does not push the deadline back, so a program that keeps
            // rewriting it still gets its answer. Changing from 1 to 2 starts the delay anew.
            if (m_pending != value) {
                m_pending = value;
                m_due = now + m_delay;
            }
            return;
        }
        m_pending = 0;
        mode = m_mode;
    }
    if (mode == Completion::AtOnce)
        Complete(m, value, now);
}

std::optional<std::chrono::steady_clock::time_point> GantryResponder::NextDeadline() const
{
    std::lock_guard g(m_mutex);
    if (m_pending == 0)
        return std::nullopt;
    return m_due;
}

void GantryResponder::OnTimer(Memory& m, std::chrono::steady_clock::time_point now)
{
    uint16_t command = 0;
    {
        std::lock_guard g(m_mutex);
        if (m_pending == 0 || now < m_due)
            return;
        command = m_pending;
        m_pending = 0;
    }
    // Only when the command register still holds it: the program may have released it.
    if (RegOf(m, kRegCommand) == command)
        Complete(m, command, now);
}

std::optional<Bytes> GantryResponder::Ask(Bytes frame, std::chrono::steady_clock::time_point now)
{
    AppendCrc(frame);
    auto reply = m_slave.Exchange(frame, now);
    // An exception reply has the top bit of the function code set, 0x83 for a request of 0x03, so
    // it fails the comparison and counts as no answer. The size check comes first because the
    // later tests index into the reply.
    if (!reply || reply->size() < 5 || !CrcOk(*reply) || (*reply)[1] != frame[1])
        return std::nullopt;
    return reply;
}

void GantryResponder::Complete(Memory& m, uint16_t command, std::chrono::steady_clock::time_point now)
{
    bool pair = false;
    {
        std::lock_guard g(m_mutex);
        // The command register keeps its 1 or 2, so the master sees a transfer that does not
        // finish.
        if (!m_present)
            return;
        pair = m_pairs.count(RegOf(m, kRegAddress)) != 0;
    }
    const uint16_t reg = RegOf(m, kRegAddress);
    const uint8_t station = m_slave.SlaveAddress();
    const bool slaveLowFirst = m_slave.LowWordFirst();
    const uint16_t d0 = RegOf(m, kRegData), d1 = RegOf(m, kRegData + 1);
    // Master and slave may order their words differently, so the value is assembled here and split
    // again for the slave. With 0x0002 in 0x093B and 0x0001 in 0x093C it is 0x00010002 low word
    // first, 0x00020001 otherwise.
    const uint32_t data = m_lowWordFirst ? (uint32_t{d1} << 16 | d0) : (uint32_t{d0} << 16 | d1);
    Bytes frame{station};
    if (command == 2) {
        if (pair) {
            frame.push_back(0x10);
            PutWord(frame, reg);
            PutWord(frame, 2);
            frame.push_back(4);
            const auto lo = static_cast<uint16_t>(data & 0xFFFF), hi = static_cast<uint16_t>(data >> 16);
            PutWord(frame, slaveLowFirst ? lo : hi);
            PutWord(frame, slaveLowFirst ? hi : lo);
        } else {
            frame.push_back(0x06);
            PutWord(frame, reg);
            // A single register takes the low word, which a master with the high word first holds
            // in 0x093C.
            PutWord(frame, static_cast<uint16_t>(data & 0xFFFF));
        }
        if (!Ask(frame, now))
            return;
    } else {
        frame.push_back(0x03);
        PutWord(frame, reg);
        PutWord(frame, pair ? 2 : 1);
        const auto reply = Ask(frame, now);
        // Five bytes surround the data (station, function, byte count and two of CRC), so a pair
        // needs at least 9. On a mismatch the master's data word stays untouched.
        if (!reply || (*reply)[2] != (pair ? 4 : 2) || reply->size() < size_t{5} + (*reply)[2])
            return;
        uint32_t value = WordAt(*reply, 3);
        if (pair) {
            const uint16_t w0 = WordAt(*reply, 3), w1 = WordAt(*reply, 5);
            value = slaveLowFirst ? (uint32_t{w1} << 16 | w0) : (uint32_t{w0} << 16 | w1);
        }
        const auto lo = static_cast<uint16_t>(value & 0xFFFF), hi = static_cast<uint16_t>(value >> 16);
        // A single register is not sign-extended: 0xFFFF arrives as 0x0000FFFF, with 0 in the high
        // word.
        m.regs[kRegData] = m_lowWordFirst ? lo : hi;
        m.regs[kRegData + 1] = m_lowWordFirst ? hi : lo;
    }
    // Set after the data word is in place, since 3 tells the master that it can be read.
    m.regs[kRegCommand] = 3;
    std::lock_guard g(m_mutex);
    ++m_transfers;
}

} // namespace sim
