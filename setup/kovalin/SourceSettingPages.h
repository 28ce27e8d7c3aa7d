#pragma once
// The command source and limit tabs of the wiring wizards and the analog input page, as windows:
// their source lists, the buttons that jump to other pages of the function view, and the analog
// inputs' zero-drift buttons.
#include "setup/kovalin/ParamSettingPage.h"
#include "setup/kovalin/SourcePages.h"

#include <QComboBox>

class QPushButton;

namespace kovalin {

// A plain drop-down list showing a value's entries and choice; a choice of the user is passed on.
class CValueList : public QComboBox
{
    Q_OBJECT
public:
    CValueList(CParamValue& value, int id, QWidget* parent);
    // Called after the user chose an entry.
    void SetOnChosen(std::function<void()> chosen) { m_chosen = std::move(chosen); }
    // Shows the value's state (entries, choice, enabled).
    void Refresh();

private:
    CParamValue& m_value;
    std::function<void()> m_chosen;
};

// The speed (6880) and torque (6885) source tabs.
class CSourceSettingPage : public CParamWizardPage
{
    Q_OBJECT
public:
    static constexpr int IDC_MODE = 6880;
    static constexpr int IDC_SOURCE_A = 6351;
    static constexpr int IDC_SOURCE_B = 6352;
    static constexpr int IDC_PRESET_SPEED = 6881;
    static constexpr int IDC_AI_SETTING = 6882;

    CSourcePageModel& Source() const { return static_cast<CSourcePageModel&>(Model()); }
    void OnAISettingClicked();
    void OnPresetSpeedClicked();

protected:
    CSourceSettingPage(const SettingPageDesc& desc, const CSourcePageModel::Tables& tables, bool presetButton,
                       CInterfaceModbusRtu* link, const CCodeResolver* codes, QWidget* parent);
    void OnInitControls() override;

private:
    void Refresh();

    const bool m_bPresetButton;
    std::vector<CValueList*> m_lists;
    QPushButton* m_preset = nullptr;
    QPushButton* m_ai = nullptr;
};

class CSpeedSourceSettingChildDlg : public CSourceSettingPage
{
public:
    static constexpr UINT IDD = 6880;
    CSpeedSourceSettingChildDlg(CInterfaceModbusRtu* link, const CCodeResolver* codes,
                                QWidget* parent = nullptr);
};

class CTorqueSourceSettingChildDlg : public CSourceSettingPage
{
public:
    static constexpr UINT IDD = 6885;
    CTorqueSourceSettingChildDlg(CInterfaceModbusRtu* link, const CCodeResolver* codes,
                                 QWidget* parent = nullptr);
};

// The position command source tab (6823).
class CPulseSourceSettingChildDlg : public CParamWizardPage
{
    Q_OBJECT
public:
    static constexpr UINT IDD = 6823;
    static constexpr int IDC_SOURCE = 6883;
    static constexpr int IDC_PRESET_POSITION = 6884;
    CPulseSourceSettingChildDlg(CInterfaceModbusRtu* link, const CCodeResolver* codes,
                                QWidget* parent = nullptr);

    CPulseSourcePageModel& Pulse() const { return static_cast<CPulseSourcePageModel&>(Model()); }
    void OnPresetPositionClicked();

protected:
    void OnInitControls() override;

private:
    void Refresh();

    QComboBox* m_list = nullptr;
    QPushButton* m_preset = nullptr;
};

// The torque and speed limit tab (6883).
class CTorqueLimitSettingChildDlg : public CParamWizardPage
{
    Q_OBJECT
public:
    static constexpr UINT IDD = 6883;
    static constexpr int IDC_TORQUE_SOURCE = 6880;
    static constexpr int IDC_SPEED_SOURCE = 6881;
    CTorqueLimitSettingChildDlg(CInterfaceModbusRtu* link, const CCodeResolver* codes,
                                QWidget* parent = nullptr);

    CTorqueLimitPageModel& Limits() const { return static_cast<CTorqueLimitPageModel&>(Model()); }

protected:
    void OnInitControls() override;
};

// The analog input page (6183): a page with the three buttons and the page interface; 6842 and
// 6843 start AI1's and AI2's zero-drift correction when pressed (the release does not matter).
class CAnalogInputSettingChildDlg : public CParamSettingPage, public IntetrfaceDiagramSetting
{
    Q_OBJECT
public:
    static constexpr UINT IDD = 6183;
    static constexpr int IDC_ZERO_AI1 = 6842;
    static constexpr int IDC_ZERO_AI2 = 6843;
    CAnalogInputSettingChildDlg(CInterfaceModbusRtu* link, const CCodeResolver* codes,
                                QWidget* parent = nullptr);

    void DiagramHook() override {}
    BOOL ReadFromDrive(QString& error) override { return CParamSettingPage::ReadFromDrive(error); }
    BOOL WriteToDrive(QString& error) override { return CParamSettingPage::WriteToDrive(error); }
    void ShowDefaultValues() override { CParamSettingPage::ShowDefaultValues(); }

protected:
    void OnInitControls() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPushButton* m_zero[2] = {nullptr, nullptr};
};

} // namespace kovalin
