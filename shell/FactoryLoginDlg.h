#pragma once
// Dialog 6103 with the code edit 6688: a factory access dialog of either edition. OK ends the
// dialog only for the exact configured code; nothing typed is logged or kept.
#include <QDialog>

class QLineEdit;

namespace shell {

class CFactoryLoginDlg : public QDialog
{
    Q_OBJECT
public:
    static constexpr int IDD = 6103;
    QLineEdit* m_editCode = nullptr; // 6688
    void OnOK();

protected:
    // `chinese`: the texts of the simplified-Chinese interface, else the English ones.
    CFactoryLoginDlg(const QString& code, bool chinese, QWidget* parent);

private:
    QString m_strCode;
};

} // namespace shell
