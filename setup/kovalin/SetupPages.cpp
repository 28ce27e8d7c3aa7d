/*
 * Sets up the holding-brake tab and registers this area's pages and windows with the program.
 * Registration stores one factory function per page or command number; the pages themselves are
 * made only when a factory is called. Each factory that needs the drive link or the parameter map
 * fetches the shared CSysParam at that moment.
 */
#include "setup/kovalin/SetupPages.h"

#include "setup/kovalin/BackAndRestoryChildDlg.h"
#include "setup/kovalin/ControlGlobalSettingDlg.h"
#include "setup/kovalin/DigitalIOPages.h"
#include "setup/kovalin/GearRateSettingChildDlg.h"
#include "setup/kovalin/MiscSettingPages.h"
#include "setup/kovalin/ResistanceCalcDlg.h"
#include "setup/kovalin/SettingWizardPage.h"
#include "setup/kovalin/SourceSettingPages.h"

#include "params/kovalin/SysParam.h"
#include "platform/kovalin/LangText.h"
#include "shell/controls/ControlTarget.h"
#include "shell/kovalin/MainFrame.h"

#include <QCheckBox>

namespace kovalin {

// The model must be a CBrakePageModel, because Brake() casts Model() to that type without a check.
CBrakeSettingChildDlg::CBrakeSettingChildDlg(CInterfaceModbusRtu* link, const CCodeResolver* codes,
                                             QWidget* parent)
    : CParamWizardPage(std::make_unique<CBrakePageModel>(link, codes), parent)
{
}

void CBrakeSettingChildDlg::OnInitControls()
{
    m_check = new QCheckBox(Tr("开启抱闸", "Open Brake"), this);
    SetDlgCtrlID(m_check, IDC_OPEN_BRAKE);
    m_check->setGeometry(20, 10, 200, 24);
    // Set before the click handler is connected, from the state the model holds at this point.
    m_check->setChecked(Brake().BrakeOn());
    // a read only sets the box; the values are shown or hidden by a click
    Brake().SetObserver([this] {
        if (m_check->isChecked() != Brake().BrakeOn())
            m_check->setChecked(Brake().BrakeOn());
    });
    // Uses clicked, not toggled: setChecked in the observer does not emit clicked, so a value
    // coming from the model is not written back to it. Only a press by the user calls SetBrakeOn
    // and changes which values are visible.
    connect(m_check, &QCheckBox::clicked, this, [this](bool checked) {
        Brake().SetBrakeOn(checked);
        for (CBaseVariableControl* control : Controls())
            control->setVisible(checked);
    });
}

namespace {

// A function-view page over the program's link and parameter map.
template <class Page> void RegisterPage(shell::CSettingPages& pages)
{
    // The page type needs an IDD and a constructor taking link, code resolver and host; CSysParam
    // itself serves as the resolver. Pages with other constructors get their own factory below.
    pages.Register(Page::IDD, [](QWidget* host) -> TCard* {
        CSysParam& sys = GetSysParam();
        return new Page(&sys.m_ModbusOper, &sys, host);
    });
}

} // namespace

void RegisterSetupPages(shell::CSettingPages& pages)
{
    RegisterPage<CAnalogOutputSettingChildDlg>(pages);
    RegisterPage<CControlSettingWizardChildDlg>(pages);
    RegisterPage<CBrakeResistanceSettingChildDlg>(pages);
    RegisterPage<CTempratureSettingChildDlg>(pages);
    RegisterPage<CAnalogInputSettingChildDlg>(pages);
    RegisterPage<CGearRateSettingChildDlg>(pages);
    RegisterPage<CCommonSettingWizardChildDlg>(pages);
    RegisterPage<CPulseSettingWizardChildDlg>(pages);
    RegisterPage<CSpeedSettingWizardChildDlg>(pages);
    RegisterPage<CTorqueSettingWizardChildDlg>(pages);
    pages.Register(CControlGlobalSettingDlg::IDD,
                   [](QWidget* host) { return new CControlGlobalSettingDlg(host); });
    pages.Register(CDigitalSettingChildDlg::IDD, [](QWidget* host) -> TCard* {
        CSysParam& sys = GetSysParam();
        return new CDigitalSettingChildDlg(&sys.m_ModbusOper, &sys, sys.m_arrDIs, sys.m_arrDOs, host);
    });
    pages.Register(CBackAndRestoryChildDlg::IDD, [](QWidget* host) -> TCard* {
        return new CBackAndRestoryChildDlg(GetSysParam(), nullptr, host);
    });
    pages.Register(CSoftLaddingChildDlg::IDD, [](QWidget* host) { return new CSoftLaddingChildDlg(host); });
    // The language is read when the page is made, so the page starts from the setting of that
    // moment, not the one at registration.
    pages.Register(CLanguageSettingChildDlg::IDD, [](QWidget* host) {
        return new CLanguageSettingChildDlg(GetSysParam().m_Settings.m_strLanguage, QString(), host);
    });
    pages.Register(CMACSettingChildDialog::IDD, [](QWidget* host) {
        return new CMACSettingChildDialog(&GetSysParam().m_ModbusOper, host);
    });
}

void RegisterSetupWindows(CMainFrameRegistry& windows)
{
    RegisterSetupPages(windows.Pages());
    windows.SetToolDialog(ID_DIDO_STATUS, [](CMainFrame* frame) -> QDialog* {
        CSysParam& sys = GetSysParam();
        return new CDIDOStatusDlg(&sys.m_ModbusOper, &sys, sys.m_arrDIs, sys.m_arrDOs, frame);
    });
    // The closing true makes this window modal, unlike the DI/DO monitor. Giving no directory lets
    // the calculator look for its data files in the program folder.
    windows.SetToolDialog(
        32924, [](CMainFrame* frame) -> QDialog* { return new CResistanceCalcDlg(frame); }, true);
}

} // namespace kovalin
