#pragma once
// The fixed parameter pages: function-view pages with the three page buttons, and the wizard tabs
// the setting wizards place in their tab windows. Each takes the drive link and the parameter
// map; what it shows and does is its description's (ParamPage).
#include "setup/kovalin/ParamSettingPage.h"
#include "shell/FrameRegistry.h"

class QCheckBox;

namespace kovalin {

// A page that is its description and nothing more.
template <class Base, UINT Id, const SettingPageDesc& (*Desc)()> class CDescribedPage : public Base
{
public:
    static constexpr UINT IDD = Id;
    CDescribedPage(CInterfaceModbusRtu* link, const CCodeResolver* codes, QWidget* parent = nullptr)
        : Base(std::make_unique<CParamPageModel>(Desc(), link, codes), parent)
    {
    }
};

// Function-view pages.
class CAnalogOutputSettingChildDlg : public CDescribedPage<CParamSettingPage, 6818, &AnalogOutputPage>
{
    using CDescribedPage::CDescribedPage;
};
class CTempratureSettingChildDlg : public CDescribedPage<CParamSettingPage, 6896, &TemperaturePage>
{
    using CDescribedPage::CDescribedPage;
};
class CBrakeResistanceSettingChildDlg : public CDescribedPage<CParamSettingPage, 6895, &BrakeResistancePage>
{
    using CDescribedPage::CDescribedPage;
};
class CControlSettingWizardChildDlg : public CDescribedPage<CParamSettingPage, 6876, &ControlModePage>
{
    using CDescribedPage::CDescribedPage;
};

// Wizard tabs without buttons: run direction, stop settings, position command filters (over
// picture 6208), divided output, speed ramp, speed limits, torque command filters.
class CRunDirectionSettingChildDlg : public CDescribedPage<CParamWizardPage, 6875, &RunDirectionPage>
{
    using CDescribedPage::CDescribedPage;
};
class CStopSettingChildDlg : public CDescribedPage<CParamWizardPage, 6874, &StopPage>
{
    using CDescribedPage::CDescribedPage;
};
class CFilterParamSettingChildDlg : public CDescribedPage<CParamWizardPage, 6865, &FilterParamPage>
{
    using CDescribedPage::CDescribedPage;
};
class CFrequencyOutputSettingChildDlg : public CDescribedPage<CParamWizardPage, 6866, &FrequencyOutputPage>
{
    using CDescribedPage::CDescribedPage;
};
class CSpeedSlopSettingChildDlg : public CDescribedPage<CParamWizardPage, 6878, &SpeedSlopPage>
{
    using CDescribedPage::CDescribedPage;
};
class CSpeedLimitSettingChildDlg : public CDescribedPage<CParamWizardPage, 6879, &SpeedLimitPage>
{
    using CDescribedPage::CDescribedPage;
};
class CTorqueFilterSettingChildDlg : public CDescribedPage<CParamWizardPage, 6884, &TorqueFilterPage>
{
    using CDescribedPage::CDescribedPage;
};

// The holding brake: check box 6270 stands for P0512 and shows or hides the four values.
class CBrakeSettingChildDlg : public CParamWizardPage
{
public:
    static constexpr UINT IDD = 6873;
    static constexpr int IDC_OPEN_BRAKE = 6270;
    CBrakeSettingChildDlg(CInterfaceModbusRtu* link, const CCodeResolver* codes, QWidget* parent = nullptr);

    CBrakePageModel& Brake() const { return static_cast<CBrakePageModel&>(Model()); }
    QCheckBox* OpenBrake() const { return m_check; }

protected:
    void OnInitControls() override;

private:
    QCheckBox* m_check = nullptr;
};

// Registers the function-view pages over the program's link and map: 6818, 6876, 6895, 6896, 6183,
// the wizards 6872, 6863, 6877, 6886, 6821, 6902, soft landing 6913, language 6914, MAC 6209, and
// 6197 and 6829, which no tree item shows.
void RegisterSetupPages(shell::CSettingPages& pages);

struct CMainFrameRegistry;
// The pages, and the main frame's windows of this area (the DI/DO monitor of command 32859, the
// braking-resistor calculator of 32924, modal).
void RegisterSetupWindows(CMainFrameRegistry& windows);

} // namespace kovalin
