#pragma once
// Tessvane's preset position task: Kovalin's table and run with Tessvane's differences: segment
// defaults of 200 whatever the motor, no run settings taken on load, no task files, no offline
// switch, an acceleration time whose value must fit the drive's 16 bits, the scale of a linear
// motor from P0030 alone, a monitor that only reports the running segment and keeps the run alive
// (a keep-alive that does not go out ends the run), and Tessvane's failure texts.
#include "motion/kovalin/MultiTask.h"

namespace tessvane {

class CMultiMotionTask : public kovalin::CMultiMotionTask
{
public:
    explicit CMultiMotionTask(kovalin::MotionEnv env);
    ~CMultiMotionTask() override;

    // At most 65535 ms, and no longer than trunc(time × 1000 / speed) fits 16 bits.
    std::int64_t AccLimit(std::int64_t speed) const override;

protected:
    void ReadMotorData() override;
    bool MonitorCycle() override;
    QString DownloadFailedText() const override;
    QString KeepAliveFailedText() const override;
};

} // namespace tessvane
