// Single instance and dialog relabelling.
#include "platform/kovalin/LangText.h"
#include "shell/DialogText.h"
#include "shell/SingleInstance.h"
#include "support/TestEnv.h"

#include <QCoreApplication>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QLockFile>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QStringEncoder>
#include <QVBoxLayout>
#include <QtTest>

using namespace kovalin;
using shell::SingleInstance;
using shell::TranslateDialog;

// Checks that a name can be owned by one SingleInstance at a time, and that TranslateDialog takes
// captions from a language file by dialog and control number. The instance cases work through a
// lock file, which they hold or write by hand to imitate another copy of the program. The
// translation case sets the global language file and has to clear it when done.
class ShellBasicsTest : public QObject
{
    Q_OBJECT
    QString UniqueName(const char* tag)
    {
        // The tag keeps the cases apart, and the process id keeps two runs of this test from
        // competing for one lock.
        return QStringLiteral("KovalinTest-%1-%2").arg(tag).arg(QCoreApplication::applicationPid());
    }

private slots:
    void secondInstanceRaisesTheFirstAndGivesUp()
    {
        const QString name = UniqueName("second");
        SingleInstance first(name);
        QVERIFY(first.Acquire());
        // Attached before the second Acquire, so that a signal sent during that call is counted
        // too.
        QSignalSpy raised(&first, &SingleInstance::activationRequested);

        SingleInstance second(name);
        QVERIFY(!second.Acquire());
        QVERIFY(!second.IsOwner());
        // The request reaches the first copy through the event loop, which wait() runs for up to
        // ten seconds.
        QVERIFY(raised.wait(10000));
    }

    void secondStartWhileTheFirstIsNotListeningYet()
    {
        // The first copy holds the lock but has no window (no server) yet: the second just gives up.
        const QString name = UniqueName("early");
        QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
        if (folder.isEmpty())
            folder = QDir::tempPath();
        // This must be the same path SingleInstance locks; with any other, the second copy would
        // find its lock free and the case would fail.
        QLockFile held(folder + '/' + name + ".lock");
        QVERIFY(held.tryLock(0));
        SingleInstance second(name);
        QVERIFY(!second.Acquire());
    }

    void lockLeftByACrashedCopyIsTakenOver()
    {
        const QString name = UniqueName("stale");
        QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
        if (folder.isEmpty())
            folder = QDir::tempPath();
        QFile stale(folder + '/' + name + ".lock");
        QVERIFY(stale.open(QIODevice::WriteOnly));
        // QLockFile's own layout: process id, application name, host name. The id belongs to no
        // running process, and the host must be this machine, because QLockFile can check a
        // process just on its own host before it calls a lock stale.
        stale.write("999999999\nKovalin\n" + QSysInfo::machineHostName().toUtf8() + "\n");
        stale.close();
        SingleInstance instance(name);
        QVERIFY(instance.Acquire());
    }

    void translateDialogRelabelsNumberedControls()
    {
        const QString path = testenv::ScratchDir("dialogtext") + "/lang.ini";
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QStringEncoder gbk("GBK");
            // Keys are IDD, the dialog number, then _DLG for the caption or the control's number.
            // The doubled backslash puts the two characters \t in the file, not a tab.
            file.write(
                gbk(QString::fromUtf8("[DIALOG]\r\nIDD141_DLG=自定义\\t功能码组\r\nIDD141_1090=添加\\t>>\r\n"
                                      "IDD177_1177=Login\r\n")));
        }
        SetLanguageTextFile(path);
        QDialog dialog;
        dialog.setWindowTitle("resource caption");
        auto* add = new QPushButton("Add", &dialog);
        add->setObjectName("1090");
        auto* remove = new QPushButton("Remove", &dialog);
        remove->setObjectName("1091");
        auto* label = new QLabel("label", &dialog);
        // Not a pure number, so the label must keep its text although it begins with a listed
        // number.
        label->setObjectName("1090x");

        TranslateDialog(&dialog, 141);
        QCOMPARE(dialog.windowTitle(), QString::fromUtf8("自定义\\t功能码组")); // the caption keeps escapes
        // For a control the two characters \t become a real tab, unlike in the caption.
        QCOMPARE(add->text(), QString::fromUtf8("添加\t>>"));
        // 1091 is a number but has no key in the file, so the button keeps its own text.
        QCOMPARE(remove->text(), QString("Remove"));
        QCOMPARE(label->text(), QString("label"));

        QDialog login;
        login.setWindowTitle("User Login");
        auto* button = new QPushButton("登录", &login);
        button->setObjectName("1177");
        TranslateDialog(&login, 177);
        QCOMPARE(login.windowTitle(), QString("User Login")); // no IDD177_DLG: caption kept
        QCOMPARE(button->text(), QString("Login"));
        SetLanguageTextFile(QString());
    }
};

QTEST_MAIN(ShellBasicsTest)
#include "ShellBasicsTest.moc"
