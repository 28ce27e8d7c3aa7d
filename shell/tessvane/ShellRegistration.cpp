/*
 * Ties the shell's command ids and the parameter child window to functions that create their
 * windows. The functions capture nothing and take the settings from the frame they are given, so
 * each window is built from the state at the time it is opened. Tool dialogs get the frame as
 * their parent.
 */
#include "shell/tessvane/ShellRegistration.h"

#include "params/tessvane/SysParam.h"
#include "shell/tessvane/DIDOStatusDlg.h"
#include "shell/tessvane/DlgParamCompare.h"
#include "shell/tessvane/DlgParamRealData.h"
#include "shell/tessvane/ErrorManagerDlg.h"
#include "shell/tessvane/ParaView.h"
#include "shell/tessvane/ParamCompareDlg.h"

namespace tessvane {

void RegisterShellWindows(CMainFrameRegistry& windows)
{
    windows.SetToolDialog(
        ID_SERVO_ERRHELP, [](CMainFrame* frame) { return new CErrorManagerDlg(frame->Settings(), frame); },
        true);
    // The series is tested inside the function, so the page follows the drive selected at opening.
    // The return type is spelled out because the two branches return different pointer types,
    // which a lambda cannot deduce to one.
    windows.SetToolDialog(ID_DIDO_STATUS, [](CMainFrame* frame) -> QDialog* {
        CSysParam& settings = frame->Settings();
        if (settings.IsEtherCATSeries())
            return new CDIDOStatusDlg(settings, frame);
        return new CDIDOStatusPDlg(settings, frame);
    });
    // Both commands open the same dialog, so they are registered with the same function and flag.
    for (int command : {ID_PARAM_FILE_COMPARE, ID_PARAM_FILE_COMPARE_MENU})
        windows.SetToolDialog(
            command, [](CMainFrame* frame) { return new CDlgParamCompare(frame->Settings(), frame); }, true);
    windows.SetChildFactory(ChildKind::Parameter,
                            [](CMainFrame* frame) { return new CParaFrame(frame->Settings()); });
    windows.SetToolDialog(ID_PARA_REALDATA_DISPLAY,
                          [](CMainFrame* frame) { return new CDlgParamRealData(frame->Settings(), frame); });
    windows.SetToolDialog(ID_PARAM_COMPARE,
                          [](CMainFrame* frame) { return new CParamCompareDlg(frame->Settings(), frame); });
}

} // namespace tessvane
