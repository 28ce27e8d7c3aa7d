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

void RegisterShellWindows(CMainFrameRegistry& windows)
{
    RegisterFunctionView(windows);
    windows.SetToolDialog(ID_PARA_REALDATA_DISPLAY,
                          [](CMainFrame* frame) { return new CDlgParamRealData(GetSysParam(), frame); });
    windows.SetToolDialog(
        ID_USER_LOGIN, [](CMainFrame* frame) { return new CDlgParamUserLogin(GetSysParam(), frame); }, true);
    windows.SetToolDialog(
        ID_SERVO_ERRHELP, [](CMainFrame* frame) { return new CErrorManagerDlg(GetSysParam(), frame); }, true);
    windows.SetToolDialog(
        ID_FAULT_DICTIONARY,
        [](CMainFrame* frame) { return new CErrorDictionaryDlg(GetSysParam().m_DeviceErrors, frame); }, true);
    windows.SetToolDialog(
        ID_VERSION_HISTORY, [](CMainFrame* frame) { return new CHisVersionDialog(frame); }, true);
}

} // namespace kovalin
