/*
 * Supplies a drive environment with owner and message sink cleared, so that a page can put its own
 * window there, and builds the compensation page on it when none is given.
 */
#include "gantry/tessvane/PrecisionCompensate.h"

#include "motion/tessvane/MotionKit.h"

namespace tessvane {

kovalin::MotionEnv PrecisionPageEnv()
{
    kovalin::MotionEnv env = ProgramMotionEnv(nullptr, 0);
    env.owner = nullptr;
    env.post = nullptr;
    return env;
}

CPrecisionCompensateDialog::CPrecisionCompensateDialog(QWidget* parent, std::optional<kovalin::MotionEnv> env)
    : kovalin::CPrecisionCompensatePage(kovalin::CompensationAxis::Linear, IDD, parent,
                                        env ? std::move(env) : std::optional(PrecisionPageEnv()))
{
    Page().m_bActivateChecksServo = false;
}

} // namespace tessvane
