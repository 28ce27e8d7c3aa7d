#include "identify/tessvane/IdentifyRegistration.h"

#include "identify/tessvane/IdentifyWindows.h"
#include "shell/tessvane/CommandIds.h"
#include "shell/tessvane/MainFrame.h"

namespace tessvane {

void RegisterIdentifyWindows(CMainFrameRegistry& windows)
{
    windows.SetToolDialog(ID_INERTIA_IDENTIFY, [](CMainFrame* frame) -> QDialog* {
        auto* dialog = new CInertiaIdentifyDlg(frame);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        return dialog;
    });
    windows.SetToolDialog(ID_POLE_IDENTIFY,
                          [](CMainFrame* frame) { return CreatePoleIdentifyDialog(frame); });
}

} // namespace tessvane
