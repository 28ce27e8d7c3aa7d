// Start-up of the application object in a copy of the shipped installation. The same program,
// started with "--second <name>", plays the second copy.
#include "shell/kovalin/DravelinApp.h"
#include "params/kovalin/IniHelpers.h"
#include "params/kovalin/SysParam.h"
#include "platform/kovalin/LangText.h"
#include "shell/SingleInstance.h"
#include "shell/kovalin/DeviceAddDlg.h"
#include "shell/kovalin/MainFrame.h"
#include "support/TestEnv.h"

#include <QApplication>
#include <QDir>
#include <QProcess>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

#include <cstring>

using namespace kovalin;

namespace {
// Name of this run's instance; the second process gets the same one on its command line, or the
// two would not meet.
QString g_name;

} // namespace

// Notes the show event of the widget named `name`.
class ShowWatcher : public QObject
{
public:
    explicit ShowWatcher(const QString& name) : m_name(name) {}
    // Returning false lets the event go on to its widget, so watching changes nothing. The flag
    // stays true after the first match, even when the widget is gone again.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType() && watched->objectName() == m_name)
            seen = true;
        return false;
    }
    bool seen = false;

private:
    QString m_name;
};

// The application object comes from main, since it has to exist before any widget. The language
// test works without a started program; the start-up test calls InitInstance and uses the
// resulting frame and instance for the checks that follow.
class DravelinAppTest : public QObject
{
    Q_OBJECT
    CDravelinApp& m_app;

public:
    explicit DravelinAppTest(CDravelinApp& app) : m_app(app) {}

private slots:
    void languageChoosesTablesFilesAndDictionary()
    {
        CSysParam& settings = GetSysParam();
        struct Case
        {
            const char* setting;
            LANGID language;
            const char* dictionary;
            const char* languageFile;
        } cases[] = {
            {"CHS", LANG_CHINESE_SIMPLIFIED, "RoruZiza/InnerData.sqlite", "RoruZiza/Language/CHS.ini"},
            {"EN", LANG_ENGLISH_US, "RoruZiza/InnerData_En.sqlite", "RoruZiza/Language/EN.ini"},
            {"", LANG_ENGLISH_US, "RoruZiza/InnerData_En.sqlite", "RoruZiza/Language/EN.ini"},
        };
        // The language is set before the dictionary is loaded, because the dictionary's path
        // depends on it. An empty setting falls to English.
        for (const Case& c : cases) {
            settings.m_Settings.m_strLanguage = c.setting;
            m_app.SetUILanguageFromSettings();
            m_app.LoadFaultDictionary();
            QCOMPARE(GetUILanguage(), c.language);
            QCOMPARE(m_app.FaultDictionaryPath(), GetExeDirectory() + c.dictionary);
            QCOMPARE(m_app.LanguageTextFilePath(), GetExeDirectory() + c.languageFile);
            QVERIFY(settings.m_DeviceErrors.GetFaultCount() > 0);
            QCOMPARE(GetMenuText("ID_APP_EXIT"),
                     QString::fromUtf8(c.language == LANG_CHINESE_SIMPLIFIED ? "退出" : "Exit"));
        }
        QCOMPARE(LoadResString(35307), QString("E-Stop"));
    }

    void startUpWithACancelledDialogAndASecondCopy()
    {
        GetSysParam().m_Settings.m_strLanguage = "EN";
        GetSysParam().m_Settings.m_strSoftwareDescription = "Servo Tool";
        bool dialogSeen = false;
        // Looks until the dialog is up, however long the start takes to get there.
        QTimer closer;
        // InitInstance does not return while the dialog is open, so the timer is started before it
        // and fires inside the dialog's own event loop. The reject call is the cancel.
        connect(&closer, &QTimer::timeout, [&] {
            for (QWidget* widget : QApplication::topLevelWidgets())
                if (auto* dialog = qobject_cast<CDeviceAddDlg*>(widget); dialog && dialog->isVisible()) {
                    dialogSeen = true;
                    closer.stop();
                    dialog->reject();
                }
        });
        closer.start(20);
        QVERIFY(m_app.InitInstance());
        closer.stop();
        QVERIFY(dialogSeen);
        CMainFrame* frame = m_app.MainFrame();
        QVERIFY(frame && frame->isVisible());
        QCOMPARE(frame->windowTitle(), QString("Servo Tool"));
        // After a cancelled dialog the frame is up but there is no drive, so nothing is polled.
        QVERIFY(!frame->IsStatusPollRunning());
        QVERIFY(!GetSysParam().m_bConnected);

        // The spy exists before the second process starts, so an early request is not lost.
        QSignalSpy raised(m_app.Instance(), &SingleInstance::activationRequested);
        QProcess second;
        second.start(QCoreApplication::applicationFilePath(), {"--second", g_name});
        QVERIFY(second.waitForStarted(10000));
        // This wait keeps the event loop of the first copy turning, so it can answer the second
        // one meanwhile.
        QTRY_VERIFY_WITH_TIMEOUT(second.state() == QProcess::NotRunning, 30000);
        QCOMPARE(second.exitCode(), 3); // refused to start
        QTRY_VERIFY_WITH_TIMEOUT(raised.count() > 0, 10000);

        // The settings object's long operations wait in the progress dialog (no drive: it ends at once).
        // Seen by its show event: a timer probe can miss a dialog that closes at once.
        ShowWatcher progressShown("6173");
        // The dialog is created inside RunProgress and cannot be reached beforehand, so the filter
        // is put on the whole application.
        qApp->installEventFilter(&progressShown);
        ProgressRequest request;
        request.caption = "Saving";
        request.reg = 0x2006;
        request.doneValue = 0;
        request.failValue = 3;
        request.timeLimitMs = 10000;
        const ProgressResult result = RunProgress(request);
        // The end code 0 is also the doneValue asked for; the button is what tells the aborted
        // wait from a finished one.
        QCOMPARE(result.button, IDCANCEL);
        QCOMPARE(result.endCode, 0);
        qApp->removeEventFilter(&progressShown);
        QVERIFY(progressShown.seen);
        frame->close();
    }
};

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--second") == 0) {
        CDravelinApp app(argc, argv, QString::fromLocal8Bit(argv[2]));
        // Without the start dialog a second copy that is let in would still return and report 0,
        // not wait for an answer.
        app.SetRunAddDeviceAtStart(false);
        return app.InitInstance() ? 0 : 3;
    }
    g_name = QStringLiteral("KovalinAppTest-%1").arg(QCoreApplication::applicationPid());
    CDravelinApp app(argc, argv, g_name);
    const QString install =
        testenv::ScratchDir(QStringLiteral("app_%1").arg(QCoreApplication::applicationPid()));
    if (!testenv::CopyTree(testenv::BinDir() + "/RoruZiza", install + "/RoruZiza"))
        return 1;
    // The directory is changed before the test calls InitInstance, so the start works on the copy.
    SetExeDirectory(install);
    DravelinAppTest test(app);
    return QTest::qExec(&test, argc, argv);
}

#include "DravelinAppTest.moc"
