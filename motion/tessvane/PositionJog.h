#pragma once
// Tessvane's position jog: Kovalin's controller with Tessvane's opening (no position filter, the
// run speed 400, linear scale from P0030 alone), fixed ranges for the two ramp times, the jog time
// written as it is, a failed start that also writes 0x3017 = 0, and a close that only switches off.
#include "motion/kovalin/PositionJog.h"

namespace tessvane {

class CPositionJog : public kovalin::CPositionJog
{
public:
    static constexpr int kJogTimeMax = 5000;
    static constexpr int kRunAccMax = 65535;

    explicit CPositionJog(kovalin::MotionEnv env) : kovalin::CPositionJog(std::move(env)) {}

    void OnInitDialog() override;
    BOOL ValidateJogParams() override;
    // The run checks, and an acceleration value that must fit the drive's 16 bits.
    BOOL ValidateRunParams() override;
    void OnDestroy() override;

protected:
    BOOL WriteJogSettings() override;
    void OnStartFailed() override;
};

} // namespace tessvane
