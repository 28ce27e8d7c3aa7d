#include "tuning/tessvane/TuningRegistration.h"

#include "shell/tessvane/CommandIds.h"
#include "shell/tessvane/MainFrame.h"
#include "tuning/tessvane/TuneWindows.h"

namespace tessvane {

void RegisterTuningWindows(CMainFrameRegistry& windows)
{
    windows.SetToolDialog(ID_TUNE, [](CMainFrame* frame) -> QDialog* {
        auto* dialog = new CTuneDlg(frame);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        return dialog;
    });
}

} // namespace tessvane
