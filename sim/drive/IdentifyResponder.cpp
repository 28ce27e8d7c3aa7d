#include "sim/drive/IdentifyResponder.h"

#include <algorithm>
#include <cmath>

namespace sim {

namespace {

using namespace std::chrono_literals;

constexpr uint16_t kRegEstop = 0x2002, kRegRestart = 0x2004, kRegPole = 0x200B, kRegTune = 0x2010;
constexpr uint16_t kRegInertiaCmd = 0x200A, kRegInertia = 0x3031, kRegMethod = 0x1E00, kRegUvw = 0x1E02;
constexpr uint16_t kRegHall = 0x1E05, kRegSequence = 0x0115, kRegSequenceStatus = 0x0116;
constexpr uint16_t kRegSaveTaken = 0x303D, kRegPoleState = 0x3044, kRegUvwRequest = 0x3045;
constexpr uint16_t kRegOffset = 0x0107, kRegZAngle = 0x0109, kRegHallInputs = 0x2102;
constexpr uint16_t kRegElectricAngle = 0x0911; // P0917, 0.1 degree
constexpr uint16_t kRegResistance = 0x2011, kRegState = 0x2028;
constexpr auto kTick = 50ms;

uint16_t Reg(DriveBehaviour::Memory& m, uint16_t address)
{
    auto it = m.regs.find(address);
    return it == m.regs.end() ? 0 : it->second;
}

} // namespace

std::shared_ptr<IdentifyResponder> IdentifyResponder::Attach(DriveSim& drive)
{
    const auto mapIfMissing = [&drive](uint16_t reg, uint16_t value) {
        if (!drive.GetRegister(reg))
            drive.SetRegister(reg, value);
    };
    // inertia identification
    mapIfMissing(0x0012, 1000);
    for (uint16_t reg : {0x1A03, 0x3031})
        mapIfMissing(reg, 0);
    mapIfMissing(0x1A05, 2);
    mapIfMissing(0x1A06, 500);
    mapIfMissing(0x1A07, 125);
    mapIfMissing(kRegInertiaCmd, 0x41);
    mapIfMissing(0x060A, 100);
    // current loop, poles, UVW and Hall
    for (uint16_t reg : {kRegMethod, kRegUvw, kRegHall, kRegTune, kRegPole, kRegSequenceStatus,
                         kRegResistance, kRegUvwRequest, kRegElectricAngle, kRegZAngle})
        mapIfMissing(reg, 0);
    mapIfMissing(kRegHallInputs, 0xA000); // U and W high: the sector of electrical angle 0
    mapIfMissing(0x1E03, 1);
    mapIfMissing(0x1E16, 49);
    mapIfMissing(kRegSequence, 0x0008); // Hall sensors fitted
    mapIfMissing(kRegSaveTaken, 1);
    mapIfMissing(kRegPoleState, 1);
    for (uint16_t reg : {0x2002, 0x2004, 0x2006})
        mapIfMissing(reg, 0);
    if (!drive.GetRegister(kRegOffset) || !drive.GetRegister(kRegOffset + 1))
        drive.SetRegister32(kRegOffset, 0);
    auto responder = std::make_shared<IdentifyResponder>();
    responder->m_lowWordFirst = drive.LowWordFirst();
    drive.AddBehaviour(responder);
    return responder;
}

void IdentifyResponder::SetProcedureTime(std::chrono::milliseconds time)
{
    std::lock_guard lock(m_mutex);
    m_time = time;
}

void IdentifyResponder::SetInertiaRatio(double ratio)
{
    std::lock_guard lock(m_mutex);
    m_ratio = ratio;
}

void IdentifyResponder::SetWiringReversed(bool reversed)
{
    std::lock_guard lock(m_mutex);
    m_wiringReversed = reversed;
}

void IdentifyResponder::SetPoleResult(uint32_t offset, uint16_t angleTenths)
{
    std::lock_guard lock(m_mutex);
    m_poleOffset = offset;
    m_poleAngle = angleTenths;
}

void IdentifyResponder::SetHallUnplugged(bool unplugged)
{
    std::lock_guard lock(m_mutex);
    m_hallUnplugged = unplugged;
    m_hallChanged = true; // the inputs follow at the next timer
}

void IdentifyResponder::SetSaveNeverTaken(bool never)
{
    std::lock_guard lock(m_mutex);
    m_saveNever = never;
}

void IdentifyResponder::SetResistanceResult(uint16_t resistanceReg, uint16_t resistance,
                                            uint16_t inductanceReg, uint16_t inductance)
{
    std::lock_guard lock(m_mutex);
    m_rReg = resistanceReg;
    m_rValue = resistance;
    m_lReg = inductanceReg;
    m_lValue = inductance;
}

void IdentifyResponder::SetResistanceFault(bool fault)
{
    std::lock_guard lock(m_mutex);
    m_rlFault = fault;
}

void IdentifyResponder::SetRestartSilence(std::chrono::milliseconds silence)
{
    std::lock_guard lock(m_mutex);
    m_restartSilence = silence;
}

int IdentifyResponder::Restarts() const
{
    std::lock_guard lock(m_mutex);
    return m_restarts;
}

void IdentifyResponder::Put32(Memory& m, uint16_t address, uint32_t value) const
{
    const auto low = static_cast<uint16_t>(value & 0xFFFF), high = static_cast<uint16_t>(value >> 16);
    m.regs[address] = m_lowWordFirst ? low : high;
    m.regs[static_cast<uint16_t>(address + 1)] = m_lowWordFirst ? high : low;
}

void IdentifyResponder::PutAngle(Memory& m, double degrees) const
{
    const double a = std::fmod(std::fmod(degrees, 360.0) + 360.0, 360.0);
    m.regs[kRegElectricAngle] = static_cast<uint16_t>(std::lround(a * 10) % 3600);
    // Hall patterns (U, V, W in bits 13, 14, 15) of the six 60-degree sectors.
    static constexpr int kPatterns[6] = {0b101, 0b100, 0b110, 0b010, 0b011, 0b001};
    const int p = kPatterns[std::clamp(static_cast<int>(a / 60.0), 0, 5)];
    uint16_t word = Reg(m, kRegHallInputs) & 0x1FFF;
    if (!m_hallUnplugged)
        word |= static_cast<uint16_t>(((p >> 2) & 1) << 13 | ((p >> 1) & 1) << 14 | (p & 1) << 15);
    m.regs[kRegHallInputs] = word;
}

bool IdentifyResponder::SequenceRight(Memory& m) const
{
    return ((Reg(m, kRegSequence) & 0x10) != 0) == m_wiringReversed;
}

void IdentifyResponder::OnWritten(Memory& m, uint16_t address, uint16_t value, TimePoint now)
{
    std::lock_guard lock(m_mutex);
    switch (address) {
    case kRegTune:
        if (value == 3)
            m_tuneEnd = now + m_time;
        break;
    case kRegPole:
        if (value == 1)
            m_poleEnd = now + m_time;
        break;
    case kRegUvw:
        if (value == 1)
            m_uvwEnd = now + m_time;
        break;
    case kRegResistance:
        if (value == 2)
            m_rlEnd = now + m_time;
        break;
    case kRegRestart:
        if (value == 1) {
            ++m_restarts;
            m_restartEnd = now + m_restartSilence;
            m_tuneEnd.reset();
            m_poleEnd.reset();
            m_uvwEnd.reset();
            m_rlEnd.reset();
        }
        break;
    case kRegEstop:
        if (value != 0) { // the drive aborts what it runs
            if (m_poleEnd) {
                m_poleEnd.reset();
                m.regs[kRegPole] = 0;
            }
            if (m_tuneEnd) {
                m_tuneEnd.reset();
                m.regs[kRegTune] = 0;
            }
        }
        break;
    case kRegInertiaCmd:
        if (value == 0x11 || value == 0x21) {
            m_estimate += (m_ratio - m_estimate) * 0.2;
            m.regs[kRegInertia] =
                static_cast<uint16_t>(std::clamp(std::lround(m_estimate * 100), 0L, 65535L));
            m_angle += value == 0x11 ? 20 : -20;
            PutAngle(m, m_angle);
        }
        [[fallthrough]];
    case 0x300B:
    case 0x2000:
        // A method that uses the Hall sensors counts the poles found once the axis has moved.
        if ((value == 0x11 || value == 0x21 || (address == 0x300B && value != 0)) && Reg(m, kRegMethod) == 2)
            m.regs[kRegPoleState] = 2;
        break;
    default:
        break;
    }
    // Parameters written (the phase sequence, motor data): 0x303D reads 0 until the drive took them.
    if (address < 0x1000 && address != 0x0500) {
        m.regs[kRegSaveTaken] = 0;
        m_saveTaken = m_saveNever ? std::nullopt : std::optional<TimePoint>(now + 200ms);
    }
    if (!m_nextTick && (m_tuneEnd || m_poleEnd || m_uvwEnd))
        m_nextTick = now + kTick;
}

std::optional<IdentifyResponder::TimePoint> IdentifyResponder::NextDeadline() const
{
    std::lock_guard lock(m_mutex);
    std::optional<TimePoint> next;
    if (m_hallChanged)
        return TimePoint::min();
    for (const auto& t : {m_tuneEnd, m_poleEnd, m_uvwEnd, m_rlEnd, m_saveTaken, m_restartEnd, m_nextTick})
        if (t && (!next || *t < *next))
            next = t;
    return next;
}

void IdentifyResponder::OnTimer(Memory& m, TimePoint now)
{
    std::lock_guard lock(m_mutex);
    if (m_hallChanged) {
        m_hallChanged = false;
        PutAngle(m, m_angle);
    }
    if (m_nextTick && now >= *m_nextTick) {
        // The rotor field turns while a procedure runs.
        m_angle += 37.5;
        PutAngle(m, m_angle);
        if (m_poleEnd) {
            m.regs[kRegZAngle] = static_cast<uint16_t>(std::lround(std::fmod(m_angle, 360.0) * 10));
            Put32(m, kRegOffset, static_cast<uint32_t>(m_angle * 100));
        }
        m_nextTick =
            (m_tuneEnd || m_poleEnd || m_uvwEnd) ? std::optional<TimePoint>(now + kTick) : std::nullopt;
    }
    if (m_tuneEnd && now >= *m_tuneEnd) {
        m_tuneEnd.reset();
        m.regs[kRegTune] = 0;
    }
    if (m_poleEnd && now >= *m_poleEnd) {
        m_poleEnd.reset();
        m.regs[kRegPole] = 0;
        m.regs[kRegHall] = 0;
        Put32(m, kRegOffset, m_poleOffset);
        m.regs[kRegZAngle] = m_poleAngle;
        m.regs[kRegPoleState] = 1;
    }
    if (m_uvwEnd && now >= *m_uvwEnd) {
        m_uvwEnd.reset();
        m.regs[kRegUvw] = 0;
        m.regs[kRegUvwRequest] = SequenceRight(m) ? 1 : 0;
    }
    if (m_rlEnd && now >= *m_rlEnd) {
        m_rlEnd.reset();
        if (m_rlFault) {
            m.regs[kRegState] = static_cast<uint16_t>((Reg(m, kRegState) & ~0x3000) | 0x3000);
        } else {
            m.regs[kRegResistance] = 0;
            m.regs[m_rReg] = m_rValue;
            m.regs[m_lReg] = m_lValue;
        }
    }
    if (m_saveTaken && now >= *m_saveTaken) {
        m_saveTaken.reset();
        m.regs[kRegSaveTaken] = 1;
    }
    if (m_restartEnd && now >= *m_restartEnd)
        EndRestart(m);
}

void IdentifyResponder::EndRestart(Memory& m)
{
    m_restartEnd.reset();
    m.regs[kRegRestart] = 0;
    m.regs[kRegPole] = 0;
    m.regs[kRegTune] = 0;
    m.regs[kRegUvw] = 0;
    m.regs[kRegResistance] = 0;
    m.regs[kRegEstop] = 0;
    m.regs[kRegSequenceStatus] = SequenceRight(m) ? 1 : 0;
    if (Reg(m, kRegMethod) == 2)
        m.regs[kRegPoleState] = 1; // the Hall method needs a jog before the current loop is tuned
}

bool IdentifyResponder::Silent(TimePoint now)
{
    std::lock_guard lock(m_mutex);
    return m_restartEnd && now < *m_restartEnd;
}

} // namespace sim
