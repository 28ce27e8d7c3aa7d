#pragma once
// The fixed parameter pages: function-view pages with the three page buttons, and the wizard tabs
// the setting wizards place in their tab windows. Each takes the drive link and the parameter
// map; what it shows and does is its description's (ParamPage).
#include "setup/kovalin/ParamSettingPage.h"
#include "shell/FrameRegistry.h"

class QCheckBox;

namespace kovalin {

// Function-view pages.
class CAnalogOutputSettingChildDlg : public CParamSettingPage
{
public:
    static constexpr UINT IDD = 6818;
    CAnalogOutputSettingChildDlg(CInterfaceModbusRtu* link, const CCodeResolver* codes,
                                 QWidget* parent = nullptr);
};

class CTempratureSettingChildDlg : public CParamSettingPage
{
public:
    static constexpr UINT IDD = 6896;
    CTempratureSettingChildDlg(CInterfaceModbusRtu* link, const CCodeResolver* codes,
                               QWidget* parent = nullptr);
};

class CBrakeResistanceSettingChildDlg : public CParamSettingPage
{
public:
    static constexpr UINT IDD = 6895;
    CBrakeResistanceSettingChildDlg(CInterfaceModbusRtu* link, const CCodeResolver* codes,
                                    QWidget* parent = nullptr);
};

class CControlSettingWizardChildDlg : public CParamSettingPage
{
public:
    static constexpr UINT IDD = 6876;
    CControlSettingWizardChildDlg(CInterfaceModbusRtu* link, const CCodeResolver* codes,
                                  QWidget* parent = nullptr);
};

// Wizard tabs without buttons.
// The run direction (P0401).
class CRunDirectionSettingChildDlg : public CParamWizardPage
{
public:
    static constexpr UINT IDD = 6875;
    CRunDirectionSettingChildDlg(CInterfaceModbusRtu* link, const CCodeResolver* codes,
                                 QWidget* parent = nullptr);
};

// The stop settings (P0410-P0415).
class CStopSettingChildDlg : public CParamWizardPage
{
public:
    static constexpr UINT IDD = 6874;
    CStopSettingChildDlg(CInterfaceModbusRtu* link, const CCodeResolver* codes, QWidget* parent = nullptr);
};

// The position command filters (P0700, P0701) over picture 6208.
class CFilterParamSettingChildDlg : public CParamWizardPage
{
public:
    static constexpr UINT IDD = 6865;
    CFilterParamSettingChildDlg(CInterfaceModbusRtu* link, const CCodeResolver* codes,
                                QWidget* parent = nullptr);
};

// The divided output (P1316, P1315, P0523).
class CFrequencyOutputSettingChildDlg : public CParamWizardPage
{
public:
    static constexpr UINT IDD = 6866;
    CFrequencyOutputSettingChildDlg(CInterfaceModbusRtu* link, const CCodeResolver* codes,
                                    QWidget* parent = nullptr);
};

// The speed ramp (P1408, P1409).
class CSpeedSlopSettingChildDlg : public CParamWizardPage
{
public:
    static constexpr UINT IDD = 6878;
    CSpeedSlopSettingChildDlg(CInterfaceModbusRtu* link, const CCodeResolver* codes,
                              QWidget* parent = nullptr);
};

// The speed limits (P1403-P1405).
class CSpeedLimitSettingChildDlg : public CParamWizardPage
{
public:
    static constexpr UINT IDD = 6879;
    CSpeedLimitSettingChildDlg(CInterfaceModbusRtu* link, const CCodeResolver* codes,
                               QWidget* parent = nullptr);
};

// The torque command filters (P0702, P0703).
class CTorqueFilterSettingChildDlg : public CParamWizardPage
{
public:
    static constexpr UINT IDD = 6884;
    CTorqueFilterSettingChildDlg(CInterfaceModbusRtu* link, const CCodeResolver* codes,
                                 QWidget* parent = nullptr);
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

// Registers the function-view pages (6818, 6876, 6895, 6896) over the program's link and map.
void RegisterSetupPages(shell::CSettingPages& pages);

} // namespace kovalin
