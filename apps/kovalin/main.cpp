// Kovalin: the servo-drive commissioning program.
#include "frf/plotmere/ChartWrapper.h"
#include "frf/plotmereold/ChartWrapperOld.h"
#include "identify/kovalin/IdentifyRegistration.h"
#include "motion/kovalin/MultiMotionTaskSettingDlg.h"
#include "motion/kovalin/MultiPrePositionChildDialog.h"
#include "motion/kovalin/MultiPreSpeedChildDialog.h"
#include "motion/kovalin/PositionJogDlg.h"
#include "motion/kovalin/SpeedJogDlg.h"
#include "motion/kovalin/ZeroDlg.h"
#include "params/kovalin/SysParam.h"
#include "scope/kovalin/NewScopeFrame.h"
#include "shell/kovalin/DravelinApp.h"
#include "shell/kovalin/FunctionDiagramView.h"
#include "shell/kovalin/MainFrame.h"
#include "shell/kovalin/ParaView.h"
#include "shell/kovalin/ShellRegistration.h"
#include "tuning/kovalin/TuneDlg.h"

namespace {

// The areas above the shell register their windows with the frame here.
void RegisterAreaWindows()
{
    using kovalin::CMainFrame;
    const auto speedJog = [](CMainFrame* frame) -> QDialog* { return new kovalin::CSpeedJogDlg(frame); };
    CMainFrame::SetToolDialog(32776, speedJog);
    CMainFrame::SetToolDialog(32801, speedJog);
    CMainFrame::SetToolDialog(
        32824, [](CMainFrame* frame) -> QDialog* { return new kovalin::CPositionJogDlg(frame); });
    CMainFrame::SetToolDialog(32876,
                              [](CMainFrame* frame) -> QDialog* { return new kovalin::CZeroDlg(frame); });
    CMainFrame::SetToolDialog(
        32863, [](CMainFrame* frame) -> QDialog* { return new kovalin::CMultiMotionTaskSettingDlg(frame); });
    using kovalin::CFunctionDiagramView;
    CFunctionDiagramView::RegisterSettingPage(kovalin::CMultiPrePositionChildDialog::IDD, [](QWidget* host) {
        return new kovalin::CMultiPrePositionChildDialog(host);
    });
    CFunctionDiagramView::RegisterSettingPage(kovalin::CMultiPreSpeedChildDialog::IDD, [](QWidget* host) {
        return new kovalin::CMultiPreSpeedChildDialog(host);
    });

    CMainFrame::SetChildFactory(kovalin::ChildKind::Scope, [](CMainFrame* frame) -> QWidget* {
        return new kovalin::CNewScopeFrame(frame);
    });

    kovalin::RegisterIdentifyWindows();

    CMainFrame::SetToolDialog(32869,
                              [](CMainFrame* frame) -> QDialog* { return new kovalin::CTuneDlg(frame); });

    // The program owns the library wrappers for its lifetime.
    static plotmere::CChartWrapper chart;
    static plotmereold::CChartWrapperOld chartOld;
    CMainFrame::SetFrequencyResponseLibraries(
        [](kovalin::CInterfaceModbusRtu* link, QWidget* parent) { return chart.Create(link, parent); },
        [](kovalin::CInterfaceModbusRtu* link, QWidget* parent) { return chartOld.Create(link, parent); });
}

} // namespace

int main(int argc, char** argv)
{
    kovalin::CDravelinApp app(argc, argv);
    kovalin::CMainFrame::SetChildFactory(
        kovalin::ChildKind::Parameter, [](kovalin::CMainFrame* frame) -> QWidget* {
            return new kovalin::CParaFrame(kovalin::GetSysParam(), frame, frame);
        });
    kovalin::RegisterShellWindows();
    RegisterAreaWindows();
    if (!app.InitInstance())
        return 0;
    const int code = app.exec();
    return app.ExitInstance(code);
}
