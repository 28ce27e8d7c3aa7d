#pragma once
// The moving part of the simulated drive (sim::MotionModel: PC jog and point-to-point runs, the
// speed jog, the state word, the emergency stop, strikes at a chosen time) behind a slave's
// register objects. Attach gives the slave the motion registers it lacks, each at its width, and
// the model moves the axis on the slave's clock with every request.
#include "sim/drive/MotionModel.h"
#include "sim/ethercat/EcatDriveHook.h"

#include <memory>
#include <mutex>

namespace sim {

class EcatMotion : public DriveBehaviour
{
public:
    static std::shared_ptr<EcatMotion> Attach(EcatSlave& slave, EcatDriveHook& hook);

    // A fault, an emergency stop or silence strikes at `at` on the slave's clock.
    void Schedule(MotionModel::Strike what, std::chrono::steady_clock::time_point at);
    bool Moving() const;

    void OnWritten(Memory& m, uint16_t address, uint16_t value,
                   std::chrono::steady_clock::time_point now) override;
    std::optional<std::chrono::steady_clock::time_point> NextDeadline() const override;
    void OnTimer(Memory& m, std::chrono::steady_clock::time_point now) override;
    bool Silent(std::chrono::steady_clock::time_point now) override;

private:
    void SeedOnce(Memory& m);

    mutable std::mutex m_lock;
    MotionModel m_model;
    bool m_seeded = false;
    bool m_silent = false;
};

} // namespace sim
