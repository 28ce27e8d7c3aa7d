#pragma once
// Tessvane's homing: Kovalin's controller with Tessvane's table of 33 methods (no nearest-z
// method), no offset type, the whole 32-bit offset range, the search time in hundredths truncated
// after an epsilon, the end report read once a cycle, a monitor that watches the drive's fault
// state alone (not the link), a close that leaves the test mode alone and a start that did not go
// out reported as a failed exchange.
#include "motion/kovalin/ZeroHoming.h"

namespace tessvane {

class CZeroHoming : public kovalin::CZeroHoming
{
public:
    explicit CZeroHoming(kovalin::MotionEnv env);

    BOOL ValidateHomingParams() override;
    // seconds × 100 truncated after an epsilon: 1.239 s gives 123, 8.2 s gives 820.
    UINT SearchTimeRegister(double seconds) const override;

protected:
    QString StartFailedText() const override;
};

} // namespace tessvane
