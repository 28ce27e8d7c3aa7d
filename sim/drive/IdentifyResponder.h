#pragma once
// The identification procedures of the simulated drive: offline inertia estimation while the PC
// jogs (0x200A, 0x3031), the current-loop tuning (0x2010 = 3), the magnetic-pole identification
// (0x200B = 1, with the offset 0x0107 and Z angle 0x0109 moving), the UVW phase-sequence
// identification (P1E02 = 1 with 0x3045 = 1), the Hall identification (P1E05 = 1), the Hall
// inputs (0x2102 bits 13-15 from the electrical angle P0917), the parameter-save state 0x303D
// after parameters are written (registers below 0x1000: the phase sequence 0x0115 bit 4, the
// motor data), the resistance/inductance measurement (0x2011 = 2, which puts its phase values
// into P0022/P0023) and the restart (0x2004 = 1), during which the drive does not answer.
#include "sim/drive/DriveSim.h"

#include <mutex>

namespace sim {

class IdentifyResponder : public DriveBehaviour
{
public:
    // Maps the registers of the procedures (those a model database mapped keep their values) and
    // plugs the responder into `drive`.
    static std::shared_ptr<IdentifyResponder> Attach(DriveSim& drive);

    // --- Knobs (any thread) ---
    // How long each procedure runs.
    void SetProcedureTime(std::chrono::milliseconds time);
    // The load inertia ratio the estimate converges to while the axis is jogged.
    void SetInertiaRatio(double ratio);
    // The motor's wiring: when reversed, the sequence is right with 0x0115 bit 4 set.
    void SetWiringReversed(bool reversed);
    // What a pole identification ends with (0x0107 32-bit, 0x0109 in 0.1 degree).
    void SetPoleResult(uint32_t offset, uint16_t angleTenths);
    // Hall inputs all low (an unplugged Hall cable).
    void SetHallUnplugged(bool unplugged);
    // 0x303D never reads 1 after parameters were written.
    void SetSaveNeverTaken(bool never);
    // What the resistance/inductance measurement ends with: the raw phase values it puts into the
    // registers of P0022 and P0023, or a servo fault (0x2028 bits 12-13 = 3, 0x2011 stays set).
    void SetResistanceResult(uint16_t resistanceReg, uint16_t resistance, uint16_t inductanceReg,
                             uint16_t inductance);
    void SetResistanceFault(bool fault);
    // How long the drive is silent after 0x2004 = 1.
    void SetRestartSilence(std::chrono::milliseconds silence);
    int Restarts() const;

    // --- DriveBehaviour ---
    void OnWritten(Memory& m, uint16_t address, uint16_t value,
                   std::chrono::steady_clock::time_point now) override;
    std::optional<std::chrono::steady_clock::time_point> NextDeadline() const override;
    void OnTimer(Memory& m, std::chrono::steady_clock::time_point now) override;
    bool Silent(std::chrono::steady_clock::time_point now) override;

private:
    using TimePoint = std::chrono::steady_clock::time_point;
    void PutAngle(Memory& m, double degrees) const;
    void Put32(Memory& m, uint16_t address, uint32_t value) const;
    bool SequenceRight(Memory& m) const;
    void EndRestart(Memory& m);

    mutable std::mutex m_mutex;
    std::chrono::milliseconds m_time{1000};
    double m_ratio = 3.5;
    double m_estimate = 0;
    bool m_wiringReversed = true;
    uint32_t m_poleOffset = 123456;
    uint16_t m_poleAngle = 1234;
    bool m_hallUnplugged = false;
    bool m_hallChanged = false;
    bool m_saveNever = false;
    std::chrono::milliseconds m_restartSilence{300};
    bool m_lowWordFirst = true;
    uint16_t m_rReg = 0x0016, m_rValue = 617, m_lReg = 0x0017, m_lValue = 215;
    bool m_rlFault = false;
    int m_restarts = 0;

    double m_angle = 0; // electrical angle, degrees
    std::optional<TimePoint> m_tuneEnd, m_poleEnd, m_uvwEnd, m_rlEnd, m_saveTaken, m_restartEnd, m_nextTick;
};

} // namespace sim
