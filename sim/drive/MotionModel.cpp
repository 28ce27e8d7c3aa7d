#include "sim/drive/MotionModel.h"

#include <algorithm>
#include <cmath>

namespace sim {

namespace {

constexpr uint16_t kState = 0x2028;
constexpr uint16_t kEstop = 0x2002;
constexpr uint16_t kSpeedJogWord = 0x2000;
constexpr uint16_t kSpeedJogSpeed = 0x1406;
constexpr uint16_t kPcEnable = 0x3008;
constexpr uint16_t kJogSpeed = 0x3009;
constexpr uint16_t kJogCommand = 0x300B;
constexpr uint16_t kRunDistance = 0x3014; // 32-bit
constexpr uint16_t kRunMode = 0x3016;
constexpr uint16_t kRunCommand = 0x3017;
constexpr uint16_t kRunWait = 0x3018;
constexpr uint16_t kRunSpeed = 0x301E;
constexpr uint16_t kRunRamp = 0x301F; // ms per 1000 rpm
constexpr uint16_t kRunDone = 0x3041;

void Put32(MotionModel::Registers& regs, bool lowWordFirst, uint16_t a, uint32_t v)
{
    auto hi = static_cast<uint16_t>(v >> 16), lo = static_cast<uint16_t>(v & 0xFFFF);
    regs[a] = lowWordFirst ? lo : hi;
    regs[static_cast<uint16_t>(a + 1)] = lowWordFirst ? hi : lo;
}

uint32_t Get32(const MotionModel::Registers& regs, bool lowWordFirst, uint16_t a)
{
    auto x = regs.find(a), y = regs.find(static_cast<uint16_t>(a + 1));
    uint32_t first = x == regs.end() ? 0 : x->second, second = y == regs.end() ? 0 : y->second;
    return lowWordFirst ? (second << 16 | first) : (first << 16 | second);
}

uint16_t Get(const MotionModel::Registers& regs, uint16_t a)
{
    auto it = regs.find(a);
    return it == regs.end() ? 0 : it->second;
}

double CountsPerSecond(uint16_t rpm)
{
    return static_cast<int16_t>(rpm) * static_cast<double>(MotionModel::kCountsPerRev) / 60.0;
}

} // namespace

void MotionModel::Seed(Registers& regs, bool lowWordFirst)
{
    // What a model database seeded stays: its parameters keep their own values (and ranges).
    regs.try_emplace(0x0011, 3000); // speed limit, rpm
    regs.try_emplace(0x0031, 1000); // linear motors: encoder units per millimetre
    if (!regs.count(0x0105) && !regs.count(0x0106))
        Put32(regs, lowWordFirst, 0x0105, kCountsPerRev);
    regs.try_emplace(0x2200, 0);    // position source: 0x0105 / 0x0924
    regs.try_emplace(0x1A51, 1000); // load travel per revolution, 0.01 mm
    if (!regs.count(0x2203) && !regs.count(0x2204))
        Put32(regs, lowWordFirst, 0x2203, kCountsPerRev);
    regs[kSpeedJogWord] = 0;
    // the speed jog starts at rest; the speed command's digital value and ramp keep the model's
    regs[0x1406] = 0;
    for (uint16_t a = 0x1407; a <= 0x1409; ++a)
        regs.try_emplace(a, 0);
    for (uint16_t a = 0x3000; a <= 0x301F; ++a)
        regs.try_emplace(a, 0);
    regs[kRunDone] = 0;
    regs.try_emplace(kEstop, 0);
    regs.try_emplace(0x0100, 2000);
    regs.try_emplace(0x3044, 1);
    m_position = 0;
    PutPosition(regs, lowWordFirst);
    // A fault the drive reports already (raised before the first request) stays.
    m_fault = (Get(regs, kState) & 0x3000) == 0x3000;
    UpdateState(regs);
}

void MotionModel::PutPosition(Registers& regs, bool lowWordFirst) const
{
    auto p = static_cast<uint32_t>(static_cast<int64_t>(std::trunc(m_position)) & 0xFFFFFFFF);
    Put32(regs, lowWordFirst, 0x0924, p);
    Put32(regs, lowWordFirst, 0x2212, p);
}

void MotionModel::UpdateState(Registers& regs) const
{
    // The PC's own enable leaves the drive "ready": the state word tells only a fault apart, so
    // that a second PC procedure's readiness check still passes.
    uint16_t s = Get(regs, kState) & ~0x3000;
    s |= m_fault ? 0x3000 : 0x1000;
    regs[kState] = s;
}

void MotionModel::StopMotion(Registers& regs)
{
    m_velocity = 0;
    m_runDir = 0;
    m_waitUntil.reset();
    regs[kRunCommand] = 0;
    regs[kJogCommand] = 0;
}

void MotionModel::OnWritten(Registers& regs, bool lowWordFirst, uint16_t address, uint16_t value,
                            Clock::time_point now)
{
    Step(regs, lowWordFirst, now);
    const bool blocked = m_fault || Get(regs, kEstop) != 0;
    switch (address) {
    case kEstop:
        if (value != 0)
            StopMotion(regs);
        break;
    case 0x2003: // fault reset
        if (value == 1)
            m_fault = false;
        break;
    case kPcEnable:
        if (value != 1)
            StopMotion(regs);
        break;
    case kJogCommand:
        if (m_runDir == 0 && !m_waitUntil)
            m_velocity = (value == 1 || value == 2) && Get(regs, kPcEnable) == 1 && !blocked
                             ? CountsPerSecond(Get(regs, kJogSpeed)) * (value == 1 ? 1 : -1)
                             : 0;
        break;
    case kRunCommand:
        m_waitUntil.reset();
        if ((value == 1 || value == 2) && Get(regs, kPcEnable) == 1 && !blocked) {
            StartLeg(regs, value == 1 ? 1 : -1, static_cast<double>(Get32(regs, lowWordFirst, kRunDistance)),
                     now);
            regs[kRunDone] = 0;
        } else {
            m_runDir = 0;
            m_velocity = 0;
        }
        break;
    case kSpeedJogWord:
        // 0x80 enables; the idle word 1 does too, for a master that sends no enable word first
        if (value == 0x80 || value == 0x01)
            m_speedJogEnabled = true;
        else if (value == 0x41)
            m_speedJogEnabled = false;
        m_velocity = m_speedJogEnabled && !blocked && (value == 0x11 || value == 0x21)
                         ? CountsPerSecond(Get(regs, kSpeedJogSpeed)) * (value == 0x11 ? 1 : -1)
                         : 0;
        break;
    default:
        break;
    }
    UpdateState(regs);
}

void MotionModel::StartLeg(const Registers& regs, int dir, double distance, Clock::time_point now)
{
    m_runDir = dir;
    m_legFrom = m_position;
    m_legDistance = distance;
    m_runTarget = m_position + dir * distance;
    m_legSpeed = std::abs(CountsPerSecond(Get(regs, kRunSpeed)));
    const uint16_t ramp = Get(regs, kRunRamp);
    m_legAcc = ramp == 0 ? 0.0 : CountsPerSecond(1000) / (ramp / 1000.0);
    m_legStart = now;
    m_velocity = m_legSpeed * dir;
}

double MotionModel::LegTravel(double t) const
{
    const double d = m_legDistance, v = m_legSpeed, a = m_legAcc;
    if (v <= 0 || t <= 0)
        return 0;
    if (a <= 0)
        return std::min(d, v * t);
    double ta = v / a; // time to full speed
    double total = 0;
    if (v * ta < d) {
        total = d / v + ta; // trapezoid
    } else {
        ta = std::sqrt(d / a); // triangle: the peak halfway
        total = 2 * ta;
    }
    if (t >= total)
        return d;
    if (t < ta)
        return 0.5 * a * t * t;
    if (t > total - ta)
        return d - 0.5 * a * (total - t) * (total - t);
    return 0.5 * a * ta * ta + v * (t - ta);
}

void MotionModel::Step(Registers& regs, bool lowWordFirst, Clock::time_point now)
{
    if ((Get(regs, kState) & 0x3000) == 0x3000 && !m_fault) {
        m_fault = true; // a fault set from outside
        StopMotion(regs);
    }
    while (!m_strikes.empty() && m_strikes.begin()->first <= now) {
        switch (m_strikes.begin()->second) {
        case Strike::Fault:
            m_fault = true;
            StopMotion(regs);
            break;
        case Strike::EmergencyStop:
            regs[kEstop] = 1;
            StopMotion(regs);
            break;
        case Strike::Silence:
            m_silenceDue = true;
            break;
        }
        m_strikes.erase(m_strikes.begin());
    }
    const double dt = m_last ? std::chrono::duration<double>(now - *m_last).count() : 0.0;
    m_last = now;
    if (m_waitUntil && now >= *m_waitUntil) {
        // the return leg of a reciprocating run
        const Clock::time_point legStart = *m_waitUntil;
        m_waitUntil.reset();
        StartLeg(regs, -m_runDir, static_cast<double>(Get32(regs, lowWordFirst, kRunDistance)), legStart);
    }
    if (m_runDir != 0 && !m_waitUntil && m_velocity != 0.0) {
        const double t = std::chrono::duration<double>(now - m_legStart).count();
        const double travelled = LegTravel(t);
        m_position = m_legFrom + m_runDir * travelled;
        if (travelled >= m_legDistance) {
            m_position = m_runTarget;
            m_velocity = 0;
            if (Get(regs, kRunMode) == 0) {
                m_runDir = 0;
                regs[kRunDone] = 1;
            } else {
                m_waitUntil = now + std::chrono::milliseconds(Get(regs, kRunWait));
            }
        }
    } else if (m_velocity != 0.0 && dt > 0) {
        m_position += m_velocity * dt; // the jogs
    }
    PutPosition(regs, lowWordFirst);
    UpdateState(regs);
}

void MotionModel::Schedule(Strike what, Clock::time_point at)
{
    while (m_strikes.count(at))
        at += std::chrono::nanoseconds(1);
    m_strikes.emplace(at, what);
}

bool MotionModel::TakeSilence()
{
    bool due = m_silenceDue;
    m_silenceDue = false;
    return due;
}

std::optional<MotionModel::Clock::time_point> MotionModel::NextDue() const
{
    if (!m_strikes.empty())
        return m_strikes.begin()->first;
    return std::nullopt;
}

} // namespace sim
