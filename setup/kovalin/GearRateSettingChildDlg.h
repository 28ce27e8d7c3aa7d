#pragma once
// The electronic gear ratio page (6197): the ratio typed by hand or proposed from one of five
// mechanism calculators shown in a page host, and its transfers through the page interface.
#include "platform/WinTypes.h"
#include "setup/kovalin/GearRatio.h"
#include "setup/kovalin/IntetrfaceDiagramSetting.h"
#include "shell/controls/TCard.h"

#include <QString>

#include <optional>

class CPictureCtrl;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TStackedDialog;

namespace kovalin {

class InterfaceGearRateCalc
{
public:
    virtual ~InterfaceGearRateCalc() = default;
    // The command units per motor revolution; FALSE when no value comes out (a field that is no
    // number, a mechanical ratio or increment that is not positive, a count beyond 32 bits).
    virtual BOOL CalcUnitsPerRevolution(DWORD& units) = 0;
};

// One mechanism's calculator page.
class CGearCalcChildDlg : public TCard, public InterfaceGearRateCalc
{
    Q_OBJECT
public:
    static constexpr int IDC_PICTURE = 1134;
    static constexpr int IDC_N = 6836;
    static constexpr int IDC_M = 6837;
    static constexpr int IDC_P = 6368;
    static constexpr int IDC_INCREMENT = 6856;
    static constexpr int IDC_LOAD_UNITS = 6855;
    static constexpr int IDC_INCREMENT_MODE = 6853;
    static constexpr int IDC_DIRECT_MODE = 6854;

    BOOL OnInitDialog() override;
    BOOL CalcUnitsPerRevolution(DWORD& units) override;
    // The fields as the controls hold them; nullopt (after the exchange's message) when one is
    // no number.
    std::optional<GearCalcFields> TakeFields();
    Mechanism GetMechanism() const { return m_mechanism; }
    UINT PictureId() const { return m_nPicture; }

protected:
    CGearCalcChildDlg(Mechanism mechanism, UINT picture, QWidget* parent);

private:
    void ApplyEnableRule();

    const Mechanism m_mechanism;
    const UINT m_nPicture;
    QLineEdit* m_n = nullptr;
    QLineEdit* m_m = nullptr;
    QLineEdit* m_p = nullptr;
    QLineEdit* m_increment = nullptr;
    QLineEdit* m_loadUnits = nullptr;
    QRadioButton* m_incrementMode = nullptr;
    QRadioButton* m_directMode = nullptr;
};

class CBallSettingChildDlg : public CGearCalcChildDlg
{
public:
    static constexpr UINT IDD = 6824;
    explicit CBallSettingChildDlg(QWidget* parent = nullptr)
        : CGearCalcChildDlg(Mechanism::BallScrew, 6187, parent)
    {
    }
};
class CDiscSettingChildDlg : public CGearCalcChildDlg
{
public:
    static constexpr UINT IDD = 6825;
    explicit CDiscSettingChildDlg(QWidget* parent = nullptr)
        : CGearCalcChildDlg(Mechanism::Disc, 6195, parent)
    {
    }
};
class CBeltSettingChildDlg : public CGearCalcChildDlg
{
public:
    static constexpr UINT IDD = 6826;
    explicit CBeltSettingChildDlg(QWidget* parent = nullptr)
        : CGearCalcChildDlg(Mechanism::Pulley, 6199, parent)
    {
    }
};
class CGearSettingChildDlg : public CGearCalcChildDlg
{
public:
    static constexpr UINT IDD = 6827;
    explicit CGearSettingChildDlg(QWidget* parent = nullptr)
        : CGearCalcChildDlg(Mechanism::RackAndPinion, 6200, parent)
    {
    }
};
class CRoolSettingChildDlg : public CGearCalcChildDlg
{
public:
    static constexpr UINT IDD = 6828;
    explicit CRoolSettingChildDlg(QWidget* parent = nullptr)
        : CGearCalcChildDlg(Mechanism::RollerBelt, 6201, parent)
    {
    }
};

class CGearRateSettingChildDlg : public TCard, public IntetrfaceDiagramSetting
{
    Q_OBJECT
public:
    static constexpr UINT IDD = 6197;
    static constexpr int IDC_HOST = 6746;
    static constexpr int IDC_MECHANISM = 6852;
    static constexpr int IDC_MANUAL_NUM = 6836;
    static constexpr int IDC_MANUAL_DEN = 6837;
    static constexpr int IDC_MANUAL_RATIO = 6732;
    static constexpr int IDC_CALC_NUM = 6839;
    static constexpr int IDC_CALC_DEN = 6840;
    static constexpr int IDC_CALC_RATIO = 6841;
    static constexpr int IDC_MANUAL = 6850;
    static constexpr int IDC_CALCULATED = 6851;
    static constexpr int IDC_CALC = 6782;

    CGearRateSettingChildDlg(CInterfaceModbusRtu* link, const CCodeResolver* codes,
                             QWidget* parent = nullptr);
    ~CGearRateSettingChildDlg() override;

    BOOL OnInitDialog() override;
    void OnDestroy() override;

    void DiagramHook() override {}
    BOOL ReadFromDrive(QString& error) override;
    BOOL WriteToDrive(QString& error) override;
    void ShowDefaultValues() override;

    void OnCalc();
    void OnMechanismChanged(int index);
    CGearRatioModel& Gear() { return m_gear; }
    TStackedDialog* Host() const { return m_host; }

private:
    void ApplyModeRule();
    bool TakeManual(); // the data exchange of the two manual edits
    void ShowValues();

    CGearRatioModel m_gear;
    TStackedDialog* m_host = nullptr;
    QComboBox* m_mechanism = nullptr;
    QLineEdit* m_edits[6] = {};
    QRadioButton* m_manual = nullptr;
    QRadioButton* m_calculated = nullptr;
    QPushButton* m_calc = nullptr;
};

} // namespace kovalin
