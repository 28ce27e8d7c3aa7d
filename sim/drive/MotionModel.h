#pragma once
// The moving part of the simulated drive: PC jog and point-to-point runs (0x3008/0x300B/0x3017,
// ramped by 0x301F ms per 1000 rpm),
// the speed jog (0x2000/0x1406), the state word, the emergency stop, and faults that strike at a
// chosen time. It works on the simulator's register map under the simulator's lock.
#include <chrono>
#include <cstdint>
#include <map>
#include <optional>

namespace sim {

class MotionModel
{
public:
    using Clock = std::chrono::steady_clock;
    using Registers = std::map<uint16_t, uint16_t>;

    static constexpr uint32_t kCountsPerRev = 131072;

    // Maps the motion registers with a ready, standing drive at position 0.
    void Seed(Registers& regs, bool lowWordFirst);
    // A register was written by the master.
    void OnWritten(Registers& regs, bool lowWordFirst, uint16_t address, uint16_t value,
                   Clock::time_point now);
    // Moves the axis up to `now`; fires what is due.
    void Step(Registers& regs, bool lowWordFirst, Clock::time_point now);

    enum class Strike
    {
        Fault,         // state word bits 12-13 = 3, motion stops
        EmergencyStop, // 0x2002 = 1, motion stops
        Silence        // the drive stops answering (the simulator applies it)
    };
    void Schedule(Strike what, Clock::time_point at);
    // True once when a scheduled silence became due.
    bool TakeSilence();
    std::optional<Clock::time_point> NextDue() const;
    bool Moving() const { return m_velocity != 0.0 || m_waitUntil.has_value(); }

private:
    void StopMotion(Registers& regs);
    // A run leg of `distance` counts in `dir` from where the axis stands, at 0x301E with the ramp.
    void StartLeg(const Registers& regs, int dir, double distance, Clock::time_point now);
    // Counts travelled `t` seconds into the leg.
    double LegTravel(double t) const;
    void UpdateState(Registers& regs) const;
    void PutPosition(Registers& regs, bool lowWordFirst) const;

    double m_position = 0;    // counts
    double m_velocity = 0;    // counts per second, 0 standing
    int m_runDir = 0;         // 1 positive, -1 negative, 0 no run
    double m_runTarget = 0;   // counts
    double m_legFrom = 0;     // counts
    double m_legDistance = 0; // counts, >= 0
    double m_legSpeed = 0;    // counts per second, >= 0
    double m_legAcc = 0;      // counts per second², 0: no ramp
    Clock::time_point m_legStart{};
    std::optional<Clock::time_point> m_waitUntil; // reciprocating run: pause before the return
    std::optional<Clock::time_point> m_last;
    bool m_fault = false;
    bool m_speedJogEnabled = false;
    std::map<Clock::time_point, Strike> m_strikes;
    bool m_silenceDue = false;
};

} // namespace sim
