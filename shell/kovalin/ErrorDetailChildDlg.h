#pragma once
// One fault of the dictionary: key, names, reason, check method, solution, grade and whether it
// can be reset. Embedded by the current-fault page and the fault dictionary.
#include "params/kovalin/DeviceErrorTable.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace kovalin {

class CErrorDetailChildDlg : public QDialog
{
    Q_OBJECT
public:
    static constexpr int IDD = 6132;
    explicit CErrorDetailChildDlg(QWidget* parent = nullptr);
    void ShowFault(const CErrorItem& item);
    void ClearFault();
    QString FieldText(int id) const;

public slots:
    void accept() override {}
    void reject() override {}

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace kovalin
