#pragma once
// The motor overload page (6897) of the function view: the curve chart 6621, the point table 1088,
// the curve's inner ID and power or current, its file, drive and motor transfers, the compression
// values and the curve selection, over COverloadCurvePage.
#include "setup/kovalin/MotorOverload.h"
#include "shell/controls/ListCtrlEdit.h"
#include "shell/controls/TCard.h"

class QComboBox;
class QCustomPlot;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace kovalin {

class CMotorOverloadSettingDialog : public TCard, public ICurvePointOwner
{
    Q_OBJECT
public:
    static constexpr UINT IDD = 6897;
    static constexpr int IDC_CHART = 6621;
    static constexpr int IDC_POINTS = 1088;
    static constexpr int IDC_INNER_ID = 6928;
    static constexpr int IDC_POWER = 6925;
    static constexpr int IDC_GAIN = 6911;
    static constexpr int IDC_MULTIPLE = 6926;
    static constexpr int IDC_SELECTION = 6946;
    static constexpr int IDC_DRIVE = 6933;
    static constexpr int IDC_MOTOR = 6934;
    static constexpr int IDC_UNIT = 6935;
    static constexpr int IDC_POWER_CAPTION = 6936;
    static constexpr int IDC_LOAD = 6703;
    static constexpr int IDC_SAVE = 6661;
    static constexpr int IDC_UPLOAD = 6630;
    static constexpr int IDC_DOWNLOAD = 6623;
    static constexpr int IDC_GENERATE = 6927;
    static constexpr int IDC_COMPRESSION_DOWNLOAD = 6624;
    static constexpr int IDC_SELECTION_READ = 6948;
    static constexpr int IDC_SELECTION_WRITE = 6947;

    // `env`: the program's link and settings (a null parent: a page of its own).
    explicit CMotorOverloadSettingDialog(MotionEnv env, QWidget* parent = nullptr);

    BOOL OnInitDialog() override;
    BOOL SetCurvePointValue(int row, int column, const QString& text) override;
    COverloadCurvePage& Page() { return m_page; }
    QCustomPlot* Chart() const { return m_chart; }
    CListCtrlEdit* Points() const { return m_table; }

    void OnLoadFile();
    void OnSaveFile();

private:
    void ShowValues();
    void ShowChart();
    void ShowTable();

    COverloadCurvePage m_page;
    QCustomPlot* m_chart = nullptr;
    CListCtrlEdit* m_table = nullptr;
    QLineEdit* m_innerId = nullptr;
    QLineEdit* m_power = nullptr;
    QLineEdit* m_gain = nullptr;
    QLineEdit* m_multiple = nullptr;
    QComboBox* m_selection = nullptr;
    QRadioButton* m_drive = nullptr;
    QRadioButton* m_motor = nullptr;
};

} // namespace kovalin
