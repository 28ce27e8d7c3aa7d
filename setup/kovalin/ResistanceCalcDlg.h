#pragma once
// Dialog 6903 "制动电阻判定": the braking-resistor calculator of command 32924. No drive needed:
// motor type, drive series and model from the data files, the motion figures in, the braking
// energy and the judgement out.
#include "platform/WinTypes.h"
#include "setup/kovalin/ResistanceCalc.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;

namespace kovalin {

class CResistanceCalcDlg : public QDialog
{
    Q_OBJECT
public:
    static constexpr UINT IDD = 6903;
    static constexpr int IDC_MOTOR_TYPE = 6350;
    static constexpr int IDC_CYCLE = 6605;
    static constexpr int IDC_SPEED = 6634;
    static constexpr int IDC_RATIO = 6950;
    static constexpr int IDC_MASS = 6839;
    static constexpr int IDC_ENERGY = 6951;
    static constexpr int IDC_SERIES = 6952;
    static constexpr int IDC_MODEL = 6953;
    static constexpr int IDC_INNER_POWER = 6840;
    static constexpr int IDC_CAPACITOR = 6368;
    static constexpr int IDC_OUTER_MIN = 6842;
    static constexpr int IDC_JUDGE = 6559;
    static constexpr int IDC_LINE1 = 6954;
    static constexpr int IDC_LINE2 = 6955;
    static constexpr int IDC_LINE3 = 6956;

    // The data files below `programDir` (empty: the program folder).
    explicit CResistanceCalcDlg(QWidget* parent = nullptr, const QString& programDir = QString());

    void OnJudge();
    QString Line(int index) const;

private:
    void FillMotorTypes();
    void ApplyMotorType();
    void FillModels();
    void ApplyModel();
    void ComputeEnergy();
    bool TakeFigures(DriveFigures& figures);

    QString m_dir;
    QStringList m_series;
    QList<ServoResist> m_models;
    DriveFigures m_figures;
    QComboBox* m_type = nullptr;
    QComboBox* m_seriesList = nullptr;
    QComboBox* m_modelList = nullptr;
    QLineEdit* m_cycle = nullptr;
    QLineEdit* m_speed = nullptr;
    QLineEdit* m_ratio = nullptr;
    QLineEdit* m_mass = nullptr;
    QLineEdit* m_energy = nullptr;
    QLineEdit* m_inner = nullptr;
    QLineEdit* m_capacitor = nullptr;
    QLineEdit* m_outer = nullptr;
    QLabel* m_speedUnit = nullptr;
    QLabel* m_massLabel = nullptr;
    QLabel* m_massUnit = nullptr;
    QLabel* m_lines[3] = {};
};

} // namespace kovalin
