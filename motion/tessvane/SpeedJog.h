#pragma once
// Tessvane's speed jog: Kovalin's controller with a fixed jog-time range of 0 to 5000 ms written as
// it is to both ramp registers, and no enable word before the speed.
#include "motion/kovalin/SpeedJog.h"

namespace tessvane {

class CSpeedJog : public kovalin::CSpeedJog
{
public:
    static constexpr int kJogTimeMax = 5000;

    explicit CSpeedJog(kovalin::MotionEnv env) : kovalin::CSpeedJog(std::move(env)) {}

    void Open() override;
    void UpdateAccLimit() override { m_nAccLimit = kJogTimeMax; }
    BOOL ValidateJogParams() override;
    QString AccRangeText() const override { return QStringLiteral("ms  [0-5000]"); }

protected:
    BOOL WriteJogSettings() override;
};

} // namespace tessvane
