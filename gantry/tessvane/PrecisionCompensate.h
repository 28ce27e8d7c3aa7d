#pragma once
// Tessvane's precision compensation page 6083 "精度补偿": Kovalin's linear-axis page over one
// EtherCAT slave (the table pages travel through the link's multi-register slots, which the
// EtherCAT master refuses), switching compensation on without asking the servo state first.
#include "gantry/kovalin/PrecisionCompensateDlg.h"

namespace tessvane {

class CPrecisionCompensateDialog : public kovalin::CPrecisionCompensatePage
{
    Q_OBJECT
public:
    static constexpr int IDD = 6083;
    // Without an environment: the program's link and selected slave.
    explicit CPrecisionCompensateDialog(QWidget* parent = nullptr,
                                        std::optional<kovalin::MotionEnv> env = std::nullopt);
};

// The program's slave for a page that routes its own messages: no owner and no message sink yet.
kovalin::MotionEnv PrecisionPageEnv();

} // namespace tessvane
