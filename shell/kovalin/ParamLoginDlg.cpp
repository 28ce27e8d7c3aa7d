#include "shell/kovalin/ParamLoginDlg.h"
#include "params/kovalin/SysParam.h"
#include "platform/PasswordHash.h"
#include "platform/UserPrompt.h"
#include "platform/kovalin/LangText.h"
#include "shell/DialogText.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace kovalin {

namespace {
bool Chinese()
{
    return GetUILanguage() == LANG_CHINESE_SIMPLIFIED;
}
} // namespace

CDlgParamUserLogin::CDlgParamUserLogin(CSysParam& settings, QWidget* parent)
    : QDialog(parent), m_settings(settings)
{
    setObjectName(QString::number(IDD));
    setWindowTitle(Chinese() ? QString::fromUtf8("登录") : QStringLiteral("User Login"));
    auto* form = new QFormLayout(this);
    m_editName = new QLineEdit(this);
    m_editName->setObjectName(QStringLiteral("1110"));
    m_editPassword = new QLineEdit(this);
    m_editPassword->setObjectName(QStringLiteral("1111"));
    m_editPassword->setEchoMode(QLineEdit::Password);
    form->addRow(Chinese() ? QString::fromUtf8("用户名") : QStringLiteral("User name"), m_editName);
    form->addRow(Chinese() ? QString::fromUtf8("密码") : QStringLiteral("Password"), m_editPassword);
    auto* buttons = new QHBoxLayout;
    auto* login = new QPushButton(Chinese() ? QString::fromUtf8("登录") : QStringLiteral("Log in"), this);
    login->setObjectName(QStringLiteral("1177"));
    login->setDefault(true);
    auto* back = new QPushButton(Chinese() ? QString::fromUtf8("返回") : QStringLiteral("Back"), this);
    back->setObjectName(QStringLiteral("1178"));
    buttons->addWidget(login);
    buttons->addWidget(back);
    form->addRow(buttons);
    connect(login, &QPushButton::clicked, this, &CDlgParamUserLogin::OnLogin);
    connect(back, &QPushButton::clicked, this, &QDialog::reject);
    shell::TranslateDialog(this, IDD);
    m_editName->setText(settings.m_strUserName);
}

void CDlgParamUserLogin::OnLogin()
{
    const QString name = m_editName->text();
    const QString password = m_editPassword->text();
    m_editPassword->clear();
    const bool configured = !m_settings.m_strUserName.isEmpty() && !m_settings.m_strUserPassword.isEmpty();
    if (configured && name == m_settings.m_strUserName &&
        platform::VerifyPasswordHash(m_settings.m_strUserPassword, password)) {
        m_settings.m_bUserLogin = TRUE;
        platform::MessageBox(this, GetLangString(QStringLiteral("IDS_DlgParamUserLogin_1")),
                             GetLangString(QStringLiteral("IDS_DlgParamUserLogin_2")));
        accept();
        return;
    }
    platform::MessageBox(this, GetLangString(QStringLiteral("IDS_DlgParamUserLogin_3")),
                         GetLangString(QStringLiteral("IDS_DlgParamUserLogin_4")));
}

CFactoryParamLoginDlg::CFactoryParamLoginDlg(CSysParam& settings, QWidget* parent)
    : CFactoryLoginDlg(settings.m_Access.m_strFactoryParamCode, Chinese(), parent)
{
}

CFactoryPasswordLoginDlg::CFactoryPasswordLoginDlg(CSysParam& settings, QWidget* parent)
    : CFactoryLoginDlg(settings.m_Access.m_strFactoryPassword, Chinese(), parent)
{
}

} // namespace kovalin
