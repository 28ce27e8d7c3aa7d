/*
 * Adapts the shared homing dialog to a gantry by passing it a variant whose init and write
 * callbacks go to CGantryZero.
 */
#include "gantry/kovalin/GantryZeroDlg.h"

#include "platform/kovalin/LangText.h"

namespace kovalin {

CZeroDlg::Variant CGantryZeroDlg::MakeVariant(const CGantryAxes& axes)
{
    const CGantryZero zero(axes);
    Variant v;
    v.idd = IDD;
    v.title = Tr("龙门回原设置", "Gantry Setback");
    v.writeText = Tr("写入(主从轴)", "WRITE (MASTER-SLAVE SHAFT)");
    // Each lambda holds its own copy of zero, but that copy still refers to axes, which must
    // outlive the dialog.
    v.init = [zero](CZeroHoming& homing) { zero.OnInitDialog(homing); };
    v.write = [zero](CZeroHoming& homing) { zero.OnWrite(homing); };
    return v;
}

MotionEnv CGantryZeroDlg::WindowEnv(const CGantryAxes& axes)
{
    MotionEnv env = axes.MasterEnv();
    env.owner = nullptr; // the dialog's own messages belong to it
    return env;
}

CGantryZeroDlg::CGantryZeroDlg(QWidget* parent, const CGantryAxes& axes)
    : CZeroDlg(parent, WindowEnv(axes), MakeVariant(axes))
{
}

} // namespace kovalin
