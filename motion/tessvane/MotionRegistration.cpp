#include "motion/tessvane/MotionRegistration.h"

#include "motion/tessvane/JogDialogs.h"
#include "motion/tessvane/MotionDialogs.h"
#include "shell/tessvane/CommandIds.h"
#include "shell/tessvane/MainFrame.h"

namespace tessvane {

namespace {
template <class Dialog> QDialog* Create(CMainFrame* frame)
{
    auto* dialog = new Dialog(frame);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    return dialog;
}
} // namespace

void RegisterMotionWindows(CMainFrameRegistry& windows)
{
    windows.SetToolDialog(ID_SPEED_JOG, &Create<CSpeedJogDlg>);
    windows.SetToolDialog(ID_POSITION_JOG, &Create<CPositionJogDlg>);
    windows.SetToolDialog(ID_HOMING, &Create<CZeroDlg>);
    windows.SetToolDialog(ID_MULTI_MOTION, &Create<CMultiMotionTaskSettingDlg>);
}

} // namespace tessvane
