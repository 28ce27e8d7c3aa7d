/*
 * Builds a password form from numbered controls, lets the language file relabel them, and routes
 * OK through a comparison that accepts the dialog only on a match.
 */
#include "shell/FactoryLoginDlg.h"

#include "platform/UserPrompt.h"
#include "shell/DialogText.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

namespace shell {

CFactoryLoginDlg::CFactoryLoginDlg(const QString& code, bool chinese, QWidget* parent)
    : QDialog(parent), m_strCode(code)
{
    setObjectName(QString::number(IDD));
    setWindowTitle(chinese ? QString::fromUtf8("厂家权限切换") : QStringLiteral("Factory Access"));
    auto* form = new QFormLayout(this);
    m_editCode = new QLineEdit(this);
    m_editCode->setObjectName(QStringLiteral("6688"));
    m_editCode->setEchoMode(QLineEdit::Password);
    form->addRow(chinese ? QString::fromUtf8("厂家密码") : QStringLiteral("Factory password"), m_editCode);
    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // TranslateDialog finds controls by these names, so they must be set before it runs. 1 and 2
    // are the Windows ids of OK and Cancel.
    box->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("1"));
    box->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("2"));
    form->addRow(box);
    connect(box, &QDialogButtonBox::accepted, this, &CFactoryLoginDlg::OnOK);
    connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Comes after the built-in texts, so an entry in the language file replaces them.
    TranslateDialog(this, IDD);
    m_editCode->setFocus();
}

void CFactoryLoginDlg::OnOK()
{
    const QString typed = m_editCode->text();
    // The comparison works on the copy, so a wrong try leaves an empty edit for the next one.
    m_editCode->clear();
    // No configured code opens nothing.
    if (!m_strCode.isEmpty() && typed == m_strCode) {
        accept();
        return;
    }
    platform::MessageBox(this, QString::fromUtf8("厂家密码错误！"));
}

} // namespace shell
