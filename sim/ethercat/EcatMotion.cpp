#include "sim/ethercat/EcatMotion.h"

#include "sim/ethercat/EcatDriveModel.h"

namespace sim {

namespace {
// The registers the model moves, 32-bit ones as one 4-byte object (their high words are no objects).
bool Wide(uint16_t reg)
{
    switch (reg) {
    case 0x0105:
    case 0x0924:
    case 0x2203:
    case 0x2212:
    case 0x300E:
    case 0x3010:
    case 0x3014:
        return true;
    default:
        return false;
    }
}

// What a drive that the model database does not describe holds: ready, 3000 rpm, identified.
uint16_t Default16(uint16_t reg)
{
    switch (reg) {
    case 0x0011:
        return 3000;
    case 0x0031:
        return 1000;
    case 0x0100:
        return 2000;
    case 0x2028:
        return 0x1000;
    case 0x3044:
        return 1;
    default:
        return 0;
    }
}

std::vector<uint16_t> MotionRegisters()
{
    std::vector<uint16_t> regs = {0x0011, 0x0031, 0x0100, 0x0105, 0x0924, 0x2000, 0x2002,
                                  0x2028, 0x2200, 0x2203, 0x2212, 0x3041, 0x3044};
    for (uint16_t a = 0x1406; a <= 0x1409; ++a)
        regs.push_back(a);
    for (uint16_t a = 0x3000; a <= 0x301F; ++a)
        if (a != 0x300F && a != 0x3011 && a != 0x3015)
            regs.push_back(a);
    return regs;
}
} // namespace

std::shared_ptr<EcatMotion> EcatMotion::Attach(EcatSlave& slave, EcatDriveHook& hook)
{
    for (uint16_t reg : MotionRegisters()) {
        const uint16_t index = EcatDriveModel::ObjectIndex(reg);
        const uint8_t sub = EcatDriveModel::ObjectSubindex(reg);
        if (slave.Object(index, sub))
            continue; // the model database's own value and width
        if (Wide(reg))
            slave.SetObject32(index, sub, reg == 0x0105 || reg == 0x2203 ? MotionModel::kCountsPerRev : 0);
        else
            slave.SetObject16(index, sub, Default16(reg));
    }
    auto motion = std::make_shared<EcatMotion>();
    hook.AddBehaviour(motion);
    return motion;
}

void EcatMotion::Schedule(MotionModel::Strike what, std::chrono::steady_clock::time_point at)
{
    std::lock_guard lock(m_lock);
    m_model.Schedule(what, at);
}

bool EcatMotion::Moving() const
{
    std::lock_guard lock(m_lock);
    return m_model.Moving();
}

void EcatMotion::SeedOnce(Memory& m)
{
    if (m_seeded)
        return;
    m_seeded = true;
    m_model.Seed(m.regs, true);
}

void EcatMotion::OnWritten(Memory& m, uint16_t address, uint16_t value,
                           std::chrono::steady_clock::time_point now)
{
    std::lock_guard lock(m_lock);
    SeedOnce(m);
    m_model.OnWritten(m.regs, true, address, value, now);
}

std::optional<std::chrono::steady_clock::time_point> EcatMotion::NextDeadline() const
{
    // The axis moves between requests: every request brings it up to date.
    return std::chrono::steady_clock::time_point::min();
}

void EcatMotion::OnTimer(Memory& m, std::chrono::steady_clock::time_point now)
{
    std::lock_guard lock(m_lock);
    SeedOnce(m);
    m_model.Step(m.regs, true, now);
    if (m_model.TakeSilence())
        m_silent = true;
}

bool EcatMotion::Silent(std::chrono::steady_clock::time_point)
{
    std::lock_guard lock(m_lock);
    return m_silent;
}

} // namespace sim
