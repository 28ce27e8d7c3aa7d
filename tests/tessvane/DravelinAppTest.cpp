// Tessvane's application object in a copy of the shipped program folder: the language of
// setting.ini, the start-up and the second copy. The same program, started with
// "--second <name>", plays the second copy.
#include "shell/tessvane/DravelinApp.h"

#include "link/ethercat/Adapters.h"
#include "params/tessvane/SysParam.h"
#include "platform/Ini.h"
#include "platform/tessvane/LangText.h"
#include "shell/SingleInstance.h"
#include "shell/tessvane/DialogLangText.h"
#include "support/TestEnv.h"
#include "tests/tessvane/ModalAnswer.h"

#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QStringEncoder>
#include <QtTest>

#include <cstring>

using namespace tessvane;

namespace {
// Set in main before the tests run and handed to the child process by startUpAndASecondCopy, so
// that both processes build their application object under one name and the child finds this one.
QString g_name;

// A copy of the built program folder's data: the run writes its settings there.
QString CopyInstallation(const QString& tag)
{
    // The trailing slash matters, as callers append "RoruZiza/..." to the result directly. Paths
    // are taken relative to the program folder and not to RoruZiza, so RoruZiza/Devices/x lands in
    // the scratch folder under the same subpath.
    const QString to = testenv::ScratchDir(tag) + '/';
    const QString from = testenv::BinDir() + "/tessvane/";
    QDirIterator it(from + "RoruZiza", QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString target = to + QDir(from).relativeFilePath(file);
        // QFile::copy does not create folders, so the target's folder has to exist first.
        QDir().mkpath(QFileInfo(target).absolutePath());
        QFile::copy(file, target);
    }
    return to;
}

// Reads the stored name back from the file itself, so a test sees what SetLanguage wrote and not
// only what it keeps in memory. A missing file or key gives an empty string.
QString SettingLanguage(const QString& settingFile)
{
    QString value;
    platform::GetPrivateProfileString("Setting", "Language", "", value, 260, settingFile);
    return value;
}
} // namespace

// Works on the one application object that main builds, since Qt allows a single one per process.
// The slots run in the order they are declared and share that object, so each points it at a
// folder of its own before using it.
class TvDravelinAppTest : public QObject
{
    Q_OBJECT
    CDravelinApp& m_app;

public:
    explicit TvDravelinAppTest(CDravelinApp& app) : m_app(app) {}

private slots:
    void languageComesFromSettingIni()
    {
        const QString base = CopyInstallation("tv_app_language");
        // InitInstance has not run yet at this point, so the two paths SetLanguage works from are
        // set by hand.
        m_app.m_strBaseDir = base;
        m_app.m_strSettingFile = base + "RoruZiza/setting.ini";
        QFile::remove(m_app.m_strSettingFile);

        m_app.SetLanguage(QString()); // no setting.ini: simplified Chinese, and the file is written
        QCOMPARE(m_app.m_strLanguage, QString("ChineseS"));
        QCOMPARE(m_app.m_strLangFile, base + "RoruZiza/Default.ini");
        // The ids are Windows language ids: 2052 is simplified Chinese, 1033 US English and 1028
        // traditional Chinese.
        QCOMPARE(GetLanguageId(), 2052);
        QCOMPARE(SettingLanguage(m_app.m_strSettingFile), QString("ChineseS"));
        QCOMPARE(GetLangMenuString("ID_PARA_EDIT"), QString::fromUtf8("参数视图"));

        // setting.ini now holds ChineseS, so this also shows that a name passed in goes ahead of
        // the stored one.
        m_app.SetLanguage("EnglishUS");
        QCOMPARE(m_app.m_strLangFile, base + "RoruZiza/english_US.ini");
        QCOMPARE(GetLanguageId(), 1033);
        QCOMPARE(GetLangMenuString("ID_PARA_EDIT"), QString("Parameter View"));

        // Another name, in another case too, changes neither file nor language, and is kept.
        m_app.m_strLangFile.clear();
        // Both the path and the loaded text file are emptied, so any text found after the next
        // call could only come from SetLanguage. The id 1033 expected below is the one left by the
        // EnglishUS step.
        platform::SetLanguageTextFile(QString());
        platform::WritePrivateProfileString("Setting", "Language", "chineses", m_app.m_strSettingFile);
        m_app.SetLanguage(QString());
        QCOMPARE(m_app.m_strLanguage, QString("chineses"));
        QVERIFY(m_app.m_strLangFile.isEmpty());
        QCOMPARE(GetLanguageId(), 1033);
        QCOMPARE(GetLangString("IDS_MainFrm_8"), QString("Not found"));
        QCOMPARE(SettingLanguage(m_app.m_strSettingFile), QString("chineses"));

        m_app.SetLanguage("ChineseT");
        QCOMPARE(GetLanguageId(), 1028);
        QCOMPARE(GetLangString("IDS_MainFrm_8"), QString::fromUtf8("參數視圖"));
    }

    void dialogTextsAndLineBreaks()
    {
        const QString path = testenv::ScratchDir("tv_app_dialog") + "/lang.ini";
        {
            // The inner block closes the file, and so flushes it, before it is used as the
            // language file. The doubled backslash puts a backslash and an n into the file, which
            // GetLangString must turn into a real line break.
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QStringEncoder gbk("GBK");
            file.write(gbk(QString::fromUtf8(
                "[String]\r\nIDS_Two=第一行\\n第二行\r\n[DIALOG]\r\nIDD6180_6753=扫描\r\n")));
        }
        platform::SetLanguageTextFile(path);
        QCOMPARE(GetLangString("IDS_Two"), QString::fromUtf8("第一行\n第二行"));
        QDialog dialog;
        dialog.setWindowTitle("built caption");
        auto* button = new QPushButton("Scan", &dialog);
        // A control is matched by its object name: dialog 6180 and control 6753 give the key
        // IDD6180_6753. The label 6754 has no key in the file and must keep its built text.
        button->setObjectName("6753");
        auto* other = new QLabel("other", &dialog);
        other->setObjectName("6754");
        ApplyDialogLangText(&dialog, 6180);
        QCOMPARE(dialog.windowTitle(), QString("built caption")); // no IDD6180_DLG
        QCOMPARE(button->text(), QString::fromUtf8("扫描"));
        QCOMPARE(other->text(), QString("other"));
    }

    void startUpAndASecondCopy()
    {
        const QString base = CopyInstallation("tv_app_start");
        platform::WritePrivateProfileString("Setting", "Language", "EnglishUS",
                                            base + "RoruZiza/setting.ini");
        SetExeDirectory(base);
        // The slave scan runs while the frame loads, before it shows (no adapter is listed).
        bool scannedBeforeShown = false;
        // The scan dialog opens inside InitInstance and is rejected from within its own run, as
        // the call would otherwise not return to the test.
        tvtest::ModalAnswer scan("6180", [&](QDialog* dialog) {
            scannedBeforeShown = m_app.MainFrame() && !m_app.MainFrame()->isVisible();
            dialog->reject();
        });
        QVERIFY(m_app.InitInstance());
        QCOMPARE(scan.Count(), 1);
        QVERIFY(scannedBeforeShown);
        CMainFrame* frame = m_app.MainFrame();
        QVERIFY(frame && frame->isVisible());
        QCOMPARE(frame->windowTitle(), QString::fromUtf8("Quellmark 组网参数管理"));
        QCOMPARE(m_app.m_strLangFile, base + "RoruZiza/english_US.ini");
        QCOMPARE(GetSysParam().m_strConfigPath, base + "RoruZiza/config.ini");
        QVERIFY(GetSysParam().m_DeviceErrors.GetFaultCount() > 0);
        QCOMPARE(QSettings("Tessvane_EtherCAT", "Tessvane").value("ApplicationLook").toInt(), 213);

        // Connected before the first child starts, and its count runs on over both starts: 1, then
        // 2.
        QSignalSpy raised(m_app.Instance(), &shell::SingleInstance::activationRequested);
        auto secondStart = [&] {
            QProcess second;
            second.start(QCoreApplication::applicationFilePath(), {"--second", g_name});
            QVERIFY(second.waitForStarted(10000));
            // The wait keeps this process's event loop turning, so it can receive the child's
            // activation request meanwhile. A blocking wait would hold that up.
            QTRY_VERIFY_WITH_TIMEOUT(second.state() == QProcess::NotRunning, 30000);
            QCOMPARE(second.exitCode(), 3); // refused to start
        };
        // The first round starts from a minimized window and the second from a normal one, as
        // restoring and raising are separate results.
        frame->showMinimized();
        QTRY_VERIFY(frame->isMinimized());
        secondStart();
        QTRY_VERIFY_WITH_TIMEOUT(raised.count() == 1, 10000);
        QTRY_VERIFY(!frame->isMinimized()); // restored
        secondStart();
        QTRY_VERIFY_WITH_TIMEOUT(raised.count() == 2, 10000);
        QVERIFY(!frame->isMinimized());
        QTRY_VERIFY(frame->isActiveWindow()); // brought to the front

        // Planted so that the exit has a stored layout entry to remove; the look value must
        // survive the same exit.
        QSettings("Tessvane_EtherCAT", "Tessvane").setValue("Workspace/ToolBar", 1);
        frame->close();
        QCOMPARE(m_app.ExitInstance(5), 5);
        QSettings after("Tessvane_EtherCAT", "Tessvane");
        QVERIFY(!after.contains("Workspace/ToolBar")); // every start has the default layout
        QCOMPARE(after.value("ApplicationLook").toInt(), 213);
        SetExeDirectory(QString());
    }
};

// Plays two roles. As the second copy it only tries to start under the given name and reports
// through its exit code, 0 for started and 3 for refused. Otherwise it runs the tests, with the
// process id in the name so that two test runs at once do not meet.
int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--second") == 0) {
        CDravelinApp app(argc, argv, QString::fromLocal8Bit(argv[2]));
        return app.InitInstance() ? 0 : 3;
    }
    g_name = QStringLiteral("TessvaneTest-%1").arg(QCoreApplication::applicationPid());
    CDravelinApp app(argc, argv, g_name);
    // Settings of the test's own: never those of a real installation.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, testenv::ScratchDir("tv_app_settings"));
    ecat::SetHostAdaptersListed(false); // the machine's network cards are never probed here
    TvDravelinAppTest test(app);
    return QTest::qExec(&test, argc, argv);
}

#include "DravelinAppTest.moc"
