#include "sim/ethercat/EcatMotion.h"

#include "sim/ethercat/EcatDriveModel.h"

namespace sim {

namespace {
// The registers the model moves and what a drive the model database does not describe holds there:
// ready, 3000 rpm, identified; 32-bit ones as one 4-byte object (their high words are no objects).
std::vector<StatusRegister> MotionRegisters()
{
    std::vector<StatusRegister> regs = {{0x0011, 3000, false}, {0x0031, 1000, false},
                                        {0x0100, 2000, false}, {0x0105, MotionModel::kCountsPerRev, true},
                                        {0x0924, 0, true},     {0x2000, 0, false},
                                        {0x2002, 0, false},    {0x2028, 0x1000, false},
                                        {0x2200, 0, false},    {0x2203, MotionModel::kCountsPerRev, true},
                                        {0x2212, 0, true},     {0x300E, 0, true},
                                        {0x3010, 0, true},     {0x3014, 0, true},
                                        {0x3041, 0, false},    {0x3044, 1, false}};
    for (uint16_t a = 0x1406; a <= 0x1409; ++a)
        regs.push_back({a, 0, false});
    for (uint16_t a = 0x3000; a <= 0x301F; ++a)
        if (a != 0x300E && a != 0x300F && a != 0x3010 && a != 0x3011 && a != 0x3014 && a != 0x3015)
            regs.push_back({a, 0, false});
    return regs;
}
} // namespace

std::shared_ptr<EcatMotion> EcatMotion::Attach(EcatSlave& slave, EcatDriveHook& hook)
{
    EcatDriveModel::SeedMissing(slave, MotionRegisters());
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
