#include "shell/kovalin/ShellRegistration.h"

#include "shell/kovalin/FunctionDiagramView.h"
#include "shell/kovalin/HisVersionDialog.h"
#include "shell/kovalin/MainFrame.h"

namespace kovalin {

void RegisterShellWindows()
{
    RegisterFunctionView();
    CMainFrame::SetToolDialog(
        32923, [](CMainFrame* frame) { return new CHisVersionDialog(frame); }, true);
}

} // namespace kovalin
