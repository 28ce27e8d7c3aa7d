/*
 * Lets behaviours that work on 16-bit registers answer a slave's object requests. Each request in
 * the handled ranges copies the objects into the registers, runs the due timers, passes on the
 * write or block read, and copies the registers back. Within this code timers run only when such a
 * request arrives. One mutex covers the whole round as well as the adding of behaviours, and the
 * attach functions prepare the objects before they add theirs.
 */
#include "sim/ethercat/EcatDriveHook.h"

namespace sim {

namespace {
constexpr uint32_t kFirst = 0x2000u << 8, kEnd = 0x2100u << 8;

// The dictionary key is index * 256 + subindex: register 0x303C gives 0x2030:3D, key 0x20303D.
// Register 0x30FF wraps to subindex 0.
uint32_t Key(uint16_t reg)
{
    return (uint32_t(0x2000 + (reg >> 8)) << 8) | uint8_t((reg & 0xFF) + 1);
}
} // namespace

std::shared_ptr<EcatDriveHook> EcatDriveHook::Attach(EcatSlave& slave)
{
    auto hook = std::make_shared<EcatDriveHook>();
    slave.SetObjectHook(hook);
    return hook;
}

void EcatDriveHook::AddBehaviour(std::shared_ptr<DriveBehaviour> behaviour)
{
    std::lock_guard lock(m_lock);
    m_host.Add(std::move(behaviour));
}

std::map<uint16_t, std::vector<uint8_t>> EcatDriveHook::ScopePages() const
{
    std::lock_guard lock(m_lock);
    return m_host.ScopePages();
}

// Rebuilds the registers from nothing, so an object that has gone leaves no stale register. A
// 4-byte object 01 00 02 00 at 0x2031:10 becomes 0x310F = 1 and 0x3110 = 2. Objects of other sizes
// are skipped.
void EcatDriveHook::Load(const Objects& objects)
{
    auto& regs = m_host.Regs();
    regs.clear();
    m_wide.clear();
    for (auto it = objects.lower_bound(kFirst); it != objects.end() && it->first < kEnd; ++it) {
        const auto& b = it->second;
        const uint16_t reg = RegisterOf(uint16_t(it->first >> 8), uint8_t(it->first));
        if (b.size() == 2) {
            regs[reg] = uint16_t(b[0] | (b[1] << 8));
            m_wide[reg] = false;
        } else if (b.size() == 4) {
            regs[reg] = uint16_t(b[0] | (b[1] << 8));
            regs[uint16_t(reg + 1)] = uint16_t(b[2] | (b[3] << 8));
            m_wide[reg] = true;
        }
    }
}

void EcatDriveHook::Store(Objects& objects) const
{
    const auto& regs = m_host.Regs();
    for (const auto& [reg, value] : regs) {
        auto w = m_wide.find(reg);
        // Both words go back into one 4-byte object, so its size survives the round trip.
        if (w != m_wide.end() && w->second) {
            const auto hi = regs.find(uint16_t(reg + 1));
            const uint16_t high = hi == regs.end() ? 0 : hi->second;
            objects[Key(reg)] = {uint8_t(value), uint8_t(value >> 8), uint8_t(high), uint8_t(high >> 8)};
            continue;
        }
        if (w == m_wide.end() && reg > 0) {
            // The high word of a 32-bit register lives in its object.
            const auto low = m_wide.find(uint16_t(reg - 1));
            if (low != m_wide.end() && low->second)
                continue;
        }
        objects[Key(reg)] = {uint8_t(value), uint8_t(value >> 8)}; // a register the behaviours mapped
    }
}

// The caller holds m_lock, which is not recursive, so it must not be taken again here.
EcatObjectHook::Answer EcatDriveHook::ScopeBlock(Objects& objects, bool upload, uint16_t index,
                                                 std::vector<uint8_t>& data, uint32_t& abortCode,
                                                 std::chrono::steady_clock::time_point now)
{
    Load(objects);
    m_host.RunTimers(now);
    Answer answer = Answer::Done;
    if (m_host.Silent(now)) {
        answer = Answer::Silent;
    } else if (!upload) {
        abortCode = kAbortReadOnly;
        answer = Answer::Abort;
    } else {
        data.assign(128, 0);
        if (!m_host.ReadScopeBlock(uint16_t(index - kScopeBlockObject), data.data())) {
            abortCode = kAbortRefused;
            answer = Answer::Abort;
        }
    }
    // Stored whatever the answer, since the timers may have changed registers.
    Store(objects);
    return answer;
}

EcatObjectHook::Answer EcatDriveHook::Sdo(Objects& objects, bool upload, uint16_t index, uint8_t subindex,
                                          std::vector<uint8_t>& data, uint32_t& abortCode,
                                          std::chrono::steady_clock::time_point now)
{
    if (index >= kScopeBlockObject && index < kScopeBlockEnd && subindex == 1) {
        std::lock_guard lock(m_lock);
        return ScopeBlock(objects, upload, index, data, abortCode, now);
    }
    if (index < 0x2000 || index > 0x20FF)
        return Answer::Pass;
    std::lock_guard lock(m_lock);
    Load(objects);
    m_host.RunTimers(now);
    const bool silent = m_host.Silent(now);
    Answer answer = Answer::Pass; // an upload, a missing object, a wrong size: the dictionary answers
    const uint16_t reg = RegisterOf(index, subindex);
    const auto width = m_wide.find(reg);
    if (silent) {
        // The size must match the object exactly. A 4-byte write reaches the behaviours as one
        // write of two words, so they never see half a value.
        answer = Answer::Silent;
    } else if (!upload && width != m_wide.end() && data.size() == (width->second ? 4u : 2u)) {
        std::vector<uint16_t> words{uint16_t(data[0] | (data[1] << 8))};
        if (width->second)
            words.push_back(uint16_t(data[2] | (data[3] << 8)));
        if (m_host.Write(reg, words, now)) {
            answer = Answer::Done;
        } else {
            abortCode = kAbortRefused;
            answer = Answer::Abort;
        }
    }
    // Also needed for Pass: an upload is then answered from a dictionary that holds what the
    // timers just changed.
    Store(objects);
    return answer;
}

std::shared_ptr<ScopeCapture> AttachScopeCapture(EcatSlave& slave, EcatDriveHook& hook, int points)
{
    auto reg16 = [&slave](uint16_t reg) -> std::optional<uint16_t> {
        const auto b = slave.Object(uint16_t(0x2000 + (reg >> 8)), uint8_t((reg & 0xFF) + 1));
        if (!b || b->size() != 2)
            return std::nullopt;
        return uint16_t((*b)[0] | ((*b)[1] << 8));
    };
    auto set16 = [&slave](uint16_t reg, uint16_t value) {
        slave.SetObject16(uint16_t(0x2000 + (reg >> 8)), uint8_t((reg & 0xFF) + 1), value);
    };
    // The trigger levels are 32-bit registers: one 4-byte object each, their high words inside.
    for (uint16_t reg : {uint16_t(0x310F), uint16_t(0x3119)}) {
        // An object of the right size keeps its value; any other is replaced by a 4-byte zero.
        const auto b = slave.Object(uint16_t(0x2000 + (reg >> 8)), uint8_t((reg & 0xFF) + 1));
        if (!b || b->size() != 4)
            slave.SetObject32(uint16_t(0x2000 + (reg >> 8)), uint8_t((reg & 0xFF) + 1), 0);
    }
    // The trigger levels and their high words are left out: a 2-byte object at 0x3110 would
    // overwrite the high word of 0x310F at each load.
    for (uint16_t reg = ScopeCapture::kRegHalf; reg <= 0x311A; ++reg)
        if (reg != 0x310F && reg != 0x3110 && reg != 0x3119 && reg != 0x311A && !reg16(reg))
            set16(reg, 0);
    // Zero counts as unset, because the loop above has just put 0 into missing registers.
    if (reg16(0x3109).value_or(0) == 0)
        set16(0x3109, 8000);
    // Only bit 2 is added, so 0x0001 becomes 0x0005.
    set16(0x303C, uint16_t(reg16(0x303C).value_or(0) | 0x0004));
    auto capture = std::make_shared<ScopeCapture>(points);
    hook.AddBehaviour(capture);
    return capture;
}

std::shared_ptr<DIDOResponder> AttachDIDO(EcatSlave& slave, EcatDriveHook& hook)
{
    // Unlike the scope registers, these are set to 0 even if they already hold a value.
    for (uint16_t reg :
         {DIDOResponder::kRegMode, DIDOResponder::kRegInputForce, DIDOResponder::kRegOutputForce,
          DIDOResponder::kRegInputs, DIDOResponder::kRegOutputs})
        slave.SetObject16(uint16_t(0x2000 + (reg >> 8)), uint8_t((reg & 0xFF) + 1), 0);
    auto dido = std::make_shared<DIDOResponder>();
    hook.AddBehaviour(dido);
    return dido;
}

} // namespace sim
