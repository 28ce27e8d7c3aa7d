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
    switch (ChoosePoleIdentifyDialog(&sys.m_ModbusOper, frame->m_bPoleIdentifyFlag != FALSE,
                                     sys.m_bLinearMotor.load() != FALSE, sys.m_bDDRMotor.load() != FALSE)) {
    case CDDRIdentifyDlg::IDD:
        return new CDDRIdentifyDlg(frame);
    case CDDAbsoluteIdentifyDlg::IDD:
        return new CDDAbsoluteIdentifyDlg(frame);
    default:
        return new CDDLAllIndentifyDlg(frame);
    }
}

void RegisterIdentifyWindows()
{
    CMainFrame::SetToolDialog(32874,
                              [](CMainFrame* frame) -> QDialog* { return new CInertiaIdentifyDlg(frame); });
    CMainFrame::SetToolDialog(32847, &CreatePoleIdentifyDialog);
    CMainFrame::SetToolDialog(32925, [](CMainFrame* frame) -> QDialog* {
        return CDDlEleLoopTuneChildDlg::CreateStandalone(frame);
    });
}

} // namespace kovalin
