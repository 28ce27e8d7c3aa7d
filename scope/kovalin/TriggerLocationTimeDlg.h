#pragma once
// The result window of the locate-time measurement: the settling time and the position deviation
// that the scope view computes from the recorded position command and the DO coin signal.
#include <QDialog>
#include <QString>

class QLineEdit;

namespace kovalin {

class CNewScopeView;

constexpr int IDD_LOCATE_TIME = 6207;
constexpr int IDC_LOCATE_TIME = 1031;
constexpr int IDC_LOCATE_OFFSET = 6727;
constexpr int IDC_LOCATE_UNIT = 6759;
constexpr int IDC_LOCATE_CALC = 6782;

class CTriggerLocationTimeDlg : public QDialog
{
    Q_OBJECT
public:
    CTriggerLocationTimeDlg(CNewScopeView* view, QWidget* parent);

    // TRUE: the edits into the fields; FALSE: the fields into the edits.
    void UpdateData(bool save);
    void OnCalc();

    QString m_strTime;
    QString m_strOffset;
    CNewScopeView* m_pView; // not owned

    QLineEdit* m_edtTime = nullptr;
    QLineEdit* m_edtOffset = nullptr;
};

} // namespace kovalin
