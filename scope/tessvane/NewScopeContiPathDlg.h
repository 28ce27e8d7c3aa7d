#pragma once
// The folder continuous recordings are saved into (dialog 187): a directory tree, the path edit,
// "设 定" writes it to config/scope.ini, "关 闭" closes.
#include <QDialog>

class CDirTreeCtrl;
class QLineEdit;

namespace tessvane {

constexpr int IDD_SCOPE_CONTI_PATH = 187;
constexpr int IDC_CONTI_PATH_EDIT = 1094;
constexpr int IDC_CONTI_PATH_TREE = 1096;

class CNewScopeContiPathDlg : public QDialog
{
    Q_OBJECT
public:
    // `exeDir`: the program folder, with its trailing '/'.
    CNewScopeContiPathDlg(const QString& exeDir, QWidget* parent = nullptr);

    void OnInitDialog();
    void OnSelChanged();
    void OnOK();

    QString m_strPath;
    // "设 定" wrote the path at least once.
    bool m_bSaved = false;
    QLineEdit* m_edtPath = nullptr;
    CDirTreeCtrl* m_treeDirs = nullptr;

private:
    QString m_strExeDir;
};

} // namespace tessvane
