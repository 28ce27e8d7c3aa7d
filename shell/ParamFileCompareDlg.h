#pragma once
// The window that sets two parameter recipe files side by side (dialog 140): two paths with their
// browse buttons, the compare button and the list of differences. Each edition reads and compares
// the files with its own model and messages.
#include <QDialog>
#include <QStringList>

class QLineEdit;
class QTreeWidget;

namespace shell {

struct ParamFileCompareTexts
{
    QString caption;
    QString file1, file2; // the labels beside the paths
    QString compare;
    QStringList columns; // code, name, file 1, file 2, unit
};

class CParamFileCompareDlg : public QDialog
{
    Q_OBJECT
public:
    static constexpr int IDD = 140;
    CParamFileCompareDlg(const ParamFileCompareTexts& texts, QWidget* parent = nullptr);

    virtual void OnBrowse(QLineEdit* edit) = 0;
    virtual void OnCompare() = 0;

    QTreeWidget* m_list = nullptr;    // 6070
    QLineEdit* m_editFile1 = nullptr; // 6075
    QLineEdit* m_editFile2 = nullptr; // 6078
};

} // namespace shell
