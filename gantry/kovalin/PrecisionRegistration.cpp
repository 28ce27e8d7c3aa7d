/*
 * Registers a factory for the compensation command; the motor flags are read when the factory
 * runs, not at registration, so the axis follows the settings at that moment.
 */
#include "gantry/kovalin/PrecisionRegistration.h"

#include "gantry/kovalin/PrecisionManageDlg.h"
#include "params/kovalin/SysParam.h"
#include "shell/kovalin/CommandIds.h"
#include "shell/kovalin/MainFrame.h"

namespace kovalin {

void RegisterPrecisionWindows(CMainFrameRegistry& windows)
{
    windows.SetToolDialog(ID_PRECISION_COMPENSATION, [](CMainFrame* frame) -> QDialog* {
        CSysParam& sys = GetSysParam();
        return CreatePrecisionManageDialog(PrecisionAxisOf(sys.m_bLinearMotor.load(), sys.m_bDDRMotor.load()),
                                           frame);
    });
}

} // namespace kovalin
