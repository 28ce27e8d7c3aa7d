/*
 * Hands the main frame one factory for each identification command, so a dialog is built when its
 * factory is called and not at registration. The pole factory picks among three dialogs from the
 * motor flags and the frame's own flag.
 */
#include "identify/kovalin/IdentifyRegistration.h"

#include "identify/kovalin/DDLIdentifyDlgs.h"
#include "identify/kovalin/DDlEleLoopTuneChildDlg.h"
#include "identify/kovalin/InertiaIdentifyDlg.h"
#include "identify/kovalin/PoleIdentifyDlg.h"
#include "params/kovalin/SysParam.h"
#include "shell/kovalin/MainFrame.h"

namespace kovalin {

QDialog* CreatePoleIdentifyDialog(CMainFrame* frame)
{
    CSysParam& sys = GetSysParam();
    // The flags are read on each call, so a motor kind that changed since registration is
    // respected the next time the dialog is created.
    switch (ChoosePoleIdentifyDialog(&sys.m_ModbusOper, frame->m_bPoleIdentifyFlag != FALSE,
                                     sys.m_bLinearMotor.load() != FALSE, sys.m_bDDRMotor.load() != FALSE)) {
    case CDDRIdentifyDlg::IDD:
        return new CDDRIdentifyDlg(frame);
    case CDDAbsoluteIdentifyDlg::IDD:
        return new CDDAbsoluteIdentifyDlg(frame);
    // Whatever the choice returns besides the two absolute and DDR ids ends here, so the caller
    // gets a dialog in every case.
    default:
        return new CDDLAllIndentifyDlg(frame);
    }
}

void RegisterIdentifyWindows(CMainFrameRegistry& windows)
{
    windows.SetToolDialog(ID_INERTIA_IDENTIFY,
                          [](CMainFrame* frame) -> QDialog* { return new CInertiaIdentifyDlg(frame); });
    windows.SetToolDialog(ID_IDENTIFY, &CreatePoleIdentifyDialog);
    windows.SetToolDialog(ID_CURRENT_LOOP_TUNE, [](CMainFrame* frame) -> QDialog* {
        return CDDlEleLoopTuneChildDlg::CreateStandalone(frame);
    });
}

} // namespace kovalin
