#pragma once
// The trigger condition dialog (179 "触发设置"): conditions A and B on trigger objects with their
// levels, their combination and the pre-trigger position; it writes nothing to the drive.
#include "scope/tessvane/TriggerDialogModel.h"

#include <QDialog>

class CXTipComboBox;
class QComboBox;
class QLabel;
class QLineEdit;

namespace tessvane {

constexpr int IDD_TRIGGER = 179;
enum : int
{
    IDC_TRIG_OBJECT_A = 1036,
    IDC_TRIG_CONDITION_A = 1037,
    IDC_TRIG_LEVEL_A = 1038,
    IDC_TRIG_RANGE_A = 1039,
    IDC_TRIG_OBJECT_B = 1040,
    IDC_TRIG_CONDITION_B = 1041,
    IDC_TRIG_LEVEL_B = 1042,
    IDC_TRIG_RANGE_B = 1043,
    IDC_TRIG_PRETRIGGER = 1044,
    IDC_TRIG_COMBINATION = 1045
};

class CNewTrigerDlg : public QDialog
{
    Q_OBJECT
public:
    // `inputs`: the drive's side of the object list. `reset` clears the kept choices first.
    CNewTrigerDlg(const std::vector<TrigerObj>& sources, int samples, bool reset, TriggerObjectInputs inputs,
                  QWidget* parent = nullptr);

    void OnInitDialog();
    void OnObjectAChanged();
    void OnObjectBChanged();
    void OnOK();

    QComboBox* m_cmbConditionB = nullptr;
    CXTipComboBox* m_cmbObjectB = nullptr;
    QComboBox* m_cmbConditionA = nullptr;
    CXTipComboBox* m_cmbObjectA = nullptr;
    QComboBox* m_cmbCombination = nullptr;
    std::vector<TrigerObj> m_Sources;
    int m_nSamples = 0;
    std::vector<CTrigerObject> m_Objects;
    QLineEdit* m_edtLevelA = nullptr;
    QLineEdit* m_edtLevelB = nullptr;
    QLineEdit* m_edtPreTrigger = nullptr;
    QLabel* m_lblRangeA = nullptr;
    QLabel* m_lblRangeB = nullptr;
    TriggerResults m_Results;

private:
    const CTrigerObject& EntryOf(const QString& name) const;
    void FillConditions(QComboBox* combo, int kind, int firstKey);
    void FillCombination(bool withB);
    void ShowRange(QLabel* label, const QString& name);
    TriggerObjectInputs m_inputs;
};

} // namespace tessvane
