// Kovalin: the servo-drive commissioning program.
#include "frf/plotmere/ChartWrapper.h"
#include "frf/plotmereold/ChartWrapperOld.h"
#include "gantry/kovalin/GantrySettingWizardChildDlg.h"
#include "gantry/kovalin/PrecisionRegistration.h"
#include "identify/kovalin/IdentifyRegistration.h"
#include "motion/kovalin/MultiMotionTaskSettingDlg.h"
#include "motion/kovalin/MultiPrePositionChildDialog.h"
#include "motion/kovalin/MultiPreSpeedChildDialog.h"
#include "motion/kovalin/PositionJogDlg.h"
#include "motion/kovalin/SpeedJogDlg.h"
#include "motion/kovalin/ZeroDlg.h"
#include "params/kovalin/SysParam.h"
#include "scope/kovalin/NewScopeFrame.h"
#include "setup/kovalin/MtDlg.h"
#include "setup/kovalin/SetupPages.h"
#include "shell/kovalin/DravelinApp.h"
#include "shell/kovalin/FunctionDiagramView.h"
#include "shell/kovalin/MainFrame.h"
#include "shell/kovalin/ParaView.h"
#include "shell/kovalin/ShellRegistration.h"
#include "tuning/kovalin/TuneDlg.h"

namespace {

// The areas above the shell register their windows with the frame here.
void RegisterAreaWindows(kovalin::CMainFrameRegistry& windows)
{
    using kovalin::CMainFrame;
    // One factory serves both command IDs below, so either of them opens the same class of dialog.
    // It builds a new dialog on each call, with the frame as its parent.
    const auto speedJog = [](CMainFrame* frame) -> QDialog* { return new kovalin::CSpeedJogDlg(frame); };
    windows.SetToolDialog(kovalin::ID_JOG, speedJog);
    windows.SetToolDialog(kovalin::ID_SPEED_JOG, speedJog);
    windows.SetToolDialog(kovalin::ID_POSITION_JOG,
                          [](CMainFrame* frame) -> QDialog* { return new kovalin::CPositionJogDlg(frame); });
    windows.SetToolDialog(kovalin::ID_HOMING,
                          [](CMainFrame* frame) -> QDialog* { return new kovalin::CZeroDlg(frame); });
    windows.SetToolDialog(kovalin::ID_MULTI_MOTION, [](CMainFrame* frame) -> QDialog* {
        return new kovalin::CMultiMotionTaskSettingDlg(frame);
    });
    // Pages are looked up by their IDD and get only a host widget, where the tool dialogs get the
    // frame itself.
    windows.Pages().Register(kovalin::CMultiPrePositionChildDialog::IDD,
                             [](QWidget* host) { return new kovalin::CMultiPrePositionChildDialog(host); });
    windows.Pages().Register(kovalin::CMultiPreSpeedChildDialog::IDD,
                             [](QWidget* host) { return new kovalin::CMultiPreSpeedChildDialog(host); });

    kovalin::RegisterSetupWindows(windows);
    kovalin::RegisterMotorWindows(windows);

    // Only the recipe is stored here. No scope window exists until the frame calls it.
    windows.SetChildFactory(kovalin::ChildKind::Scope,
                            [](CMainFrame* frame) -> QWidget* { return new kovalin::CNewScopeFrame(frame); });

    kovalin::RegisterGantryPages(windows.Pages());
    kovalin::RegisterPrecisionWindows(windows);

    kovalin::RegisterIdentifyWindows(windows);

    windows.SetToolDialog(kovalin::ID_TUNE,
                          [](CMainFrame* frame) -> QDialog* { return new kovalin::CTuneDlg(frame); });

    // The program owns the library wrappers for its lifetime.
    static plotmere::CChartWrapper chart;
    // Static, so the lambdas below can use both wrappers without capturing them and still find
    // them after this function has returned. As locals they would be gone by the time a chart is
    // created.
    static plotmereold::CChartWrapperOld chartOld;
    // Both factories have the same signature, so the compiler wouldn't notice if they were
    // swapped: the first uses chart, the second chartOld.
    windows.SetFrequencyResponseLibraries(
        [](kovalin::CInterfaceModbusRtu* link, QWidget* parent) { return chart.Create(link, parent); },
        [](kovalin::CInterfaceModbusRtu* link, QWidget* parent) { return chartOld.Create(link, parent); });
}

} // namespace

int main(int argc, char** argv)
{
    // Comes first because it owns the registry that is filled below, and because Qt needs the
    // application object before any widget is made.
    kovalin::CDravelinApp app(argc, argv);
    kovalin::CMainFrameRegistry& windows = app.Registry();
    // GetSysParam is called when the factory runs, not at this registration.
    windows.SetChildFactory(kovalin::ChildKind::Parameter, [](kovalin::CMainFrame* frame) -> QWidget* {
        return new kovalin::CParaFrame(kovalin::GetSysParam(), frame, frame);
    });
    kovalin::RegisterShellWindows(windows);
    RegisterAreaWindows(windows);
    // The windows are registered before this call, so the factories are in place when start-up
    // needs them. On false the program ends with 0, without an event loop and without
    // ExitInstance.
    if (!app.InitInstance())
        return 0;
    const int code = app.exec();
    // Receives the event loop's code, and what it returns becomes the exit code of the process.
    return app.ExitInstance(code);
}
