// The user login and the factory access dialogs, and the salted hash the login checks.
#include "shell/kovalin/ParamLoginDlg.h"
#include "params/kovalin/SysParam.h"
#include "platform/PasswordHash.h"
#include "platform/UserPrompt.h"
#include "platform/kovalin/LangText.h"
#include "support/TestEnv.h"

#include <QLineEdit>
#include <QtTest>

using namespace kovalin;

// Checks who gets past the user login and the two factory code dialogs, and how a stored password
// hash is made and verified. The tests fill the input fields and call the OK handlers directly,
// without opening a dialog. They then look at the dialog result, the settings object and the texts
// collected by the prompt handler. That list is emptied before each test, so an expected list
// holds that test's prompts alone.
class ParamLoginDlgTest : public QObject
{
    Q_OBJECT
    QStringList m_prompts;

private slots:
    void initTestCase()
    {
        // Answers a prompt with its default at once, so a refused login doesn't wait for a person.
        platform::SetPromptHandler([this](const platform::PromptRequest& r) {
            m_prompts.append(r.text);
            return platform::DefaultAnswer(r);
        });
        SetLanguageTextFile(testenv::BinDir() + "/RoruZiza/Language/EN.ini");
    }
    void init() { m_prompts.clear(); }

    void hashes()
    {
        // A fixed salt and iteration count make the hash repeatable, which the literal comparison
        // at the end needs. The stored text has four fields split by '$': scheme, iterations, salt
        // in hex, hash in hex.
        const QString stored = platform::MakePasswordHash("s3cret", QByteArray::fromHex("00112233"), 1000);
        QVERIFY(stored.startsWith("pbkdf2-sha256$1000$00112233$"));
        QVERIFY(platform::VerifyPasswordHash(stored, "s3cret"));
        QVERIFY(!platform::VerifyPasswordHash(stored, "s3cret "));
        // Malformed records must be refused, among them plain text equal to the typed password, an
        // iteration count of 0, another scheme and a missing salt.
        for (const char* broken :
             {"", "s3cret", "pbkdf2-sha256$0$00$00", "md5$1$00$00", "pbkdf2-sha256$1000$$ab"})
            QVERIFY(!platform::VerifyPasswordHash(broken, "s3cret"));
        // What the python line in access.ini makes (salt 00112233, 1000 iterations).
        QCOMPARE(stored.section('$', 3),
                 QString("9ac7c48ee0b9becce28eaeb2efaeefd8b8b36fa569d76c54d505ec85c7646fd3"));
    }

    void userLogin()
    {
        CSysParam settings;
        settings.m_bUserLogin = FALSE;
        settings.m_strUserName.clear();
        settings.m_strUserPassword.clear();
        {
            CDlgParamUserLogin dialog(settings);
            dialog.m_editPassword->setText("");
            dialog.OnLogin();
            QVERIFY(!settings.m_bUserLogin); // nobody configured: nobody gets in
        }
        // Set before the second dialog is built, because its name field is already filled on
        // construction.
        settings.m_strUserName = "Service";
        settings.m_strUserPassword = platform::MakePasswordHash("s3cret", "salt", 1000);
        CDlgParamUserLogin dialog(settings);
        QCOMPARE(dialog.m_editName->text(), QString("Service"));
        // Differs from the configured name in case alone and is refused.
        dialog.m_editName->setText("service");
        dialog.m_editPassword->setText("s3cret");
        dialog.OnLogin();
        QVERIFY(!settings.m_bUserLogin);
        dialog.m_editName->setText("Service");
        dialog.m_editPassword->setText("s3cret");
        dialog.OnLogin();
        QVERIFY(settings.m_bUserLogin);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // One text for each OnLogin call: the unconfigured try, the wrong name, then the success.
        QCOMPARE(m_prompts, (QStringList{GetLangString("IDS_DlgParamUserLogin_3"),
                                         GetLangString("IDS_DlgParamUserLogin_3"),
                                         GetLangString("IDS_DlgParamUserLogin_1")}));
        QVERIFY(dialog.m_editPassword->text().isEmpty()); // nothing typed is kept
    }

    void factoryCodes()
    {
        CSysParam settings;
        settings.m_Access.m_strFactoryParamCode = "Vemsa907";
        settings.m_Access.m_strFactoryPassword = "9052";
        CFactoryParamLoginDlg param(settings);
        QCOMPARE(param.m_editCode->objectName(), QString("6688"));
        param.m_editCode->setText("");
        param.OnOK();
        // This is the other dialog's code: the two are not interchangeable.
        param.m_editCode->setText("9052");
        param.OnOK();
        QCOMPARE(m_prompts,
                 (QStringList{QString::fromUtf8("厂家密码错误！"), QString::fromUtf8("厂家密码错误！")}));
        param.m_editCode->setText("Vemsa907");
        param.OnOK();
        QCOMPARE(param.result(), int(QDialog::Accepted));
        CFactoryPasswordLoginDlg password(settings);
        password.m_editCode->setText("9052");
        password.OnOK();
        QCOMPARE(password.result(), int(QDialog::Accepted));
        // An unset password must not count as a match. Rejected is also the result a QDialog
        // starts with, so the check holds as long as OnOK does not accept.
        settings.m_Access.m_strFactoryPassword.clear();
        CFactoryPasswordLoginDlg none(settings);
        none.m_editCode->setText("");
        none.OnOK();
        QCOMPARE(none.result(), int(QDialog::Rejected));
    }
};

QTEST_MAIN(ParamLoginDlgTest)
#include "ParamLoginDlgTest.moc"
