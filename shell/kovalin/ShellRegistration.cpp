#include "shell/kovalin/ShellRegistration.h"

#include "params/kovalin/SysParam.h"
#include "shell/kovalin/DlgParamRealData.h"
#include "shell/kovalin/ErrorDictionaryDlg.h"
#include "shell/kovalin/ErrorManagerDlg.h"
#include "shell/kovalin/FunctionDiagramView.h"
#include "shell/kovalin/HisVersionDialog.h"
#include "shell/kovalin/MainFrame.h"
#include "shell/kovalin/ParamLoginDlg.h"

namespace kovalin {

void RegisterShellWindows()
{
    RegisterFunctionView();
    CMainFrame::SetToolDialog(32795,
                              [](CMainFrame* frame) { return new CDlgParamRealData(GetSysParam(), frame); });
    CMainFrame::SetToolDialog(
        32807, [](CMainFrame* frame) { return new CDlgParamUserLogin(GetSysParam(), frame); }, true);
    CMainFrame::SetToolDialog(
        ID_SERVO_ERRHELP, [](CMainFrame* frame) { return new CErrorManagerDlg(GetSysParam(), frame); }, true);
    CMainFrame::SetToolDialog(
        32918, [](CMainFrame* frame) { return new CErrorDictionaryDlg(GetSysParam().m_DeviceErrors, frame); },
        true);
    CMainFrame::SetToolDialog(
        32923, [](CMainFrame* frame) { return new CHisVersionDialog(frame); }, true);
}

} // namespace kovalin
