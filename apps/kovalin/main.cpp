// Kovalin: the servo-drive commissioning program.
#include "params/kovalin/SysParam.h"
#include "shell/kovalin/DravelinApp.h"
#include "shell/kovalin/MainFrame.h"
#include "shell/kovalin/ParaView.h"
#include "shell/kovalin/ShellRegistration.h"

int main(int argc, char** argv)
{
    kovalin::CDravelinApp app(argc, argv);
    kovalin::CMainFrame::SetChildFactory(
        kovalin::ChildKind::Parameter, [](kovalin::CMainFrame* frame) -> QWidget* {
            return new kovalin::CParaFrame(kovalin::GetSysParam(), frame, frame);
        });
    kovalin::RegisterShellWindows();
    if (!app.InitInstance())
        return 0;
    const int code = app.exec();
    return app.ExitInstance(code);
}
