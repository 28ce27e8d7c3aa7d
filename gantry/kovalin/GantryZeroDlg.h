#pragma once
// Dialog 6901 "龙门回原设置": the homing method by its descriptions with its picture and the homing
// parameters, written to both drives of the gantry. Modal, from the gantry jog window.
#include "gantry/kovalin/GantryZero.h"
#include "motion/kovalin/ZeroDlg.h"

namespace kovalin {

class CGantryZeroDlg : public CZeroDlg
{
    Q_OBJECT
public:
    static constexpr int IDD = 6901;
    CGantryZeroDlg(QWidget* parent, const CGantryAxes& axes);

private:
    static Variant MakeVariant(const CGantryAxes& axes);
    static MotionEnv WindowEnv(const CGantryAxes& axes);
};

} // namespace kovalin
