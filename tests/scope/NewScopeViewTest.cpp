// The scope window: the frame in the main frame's MDI area, toolbar and enabling, layout,
// config/scope.ini, the non-sampling commands; screenshots under the build folder.
#include "scope/kovalin/NewScopeView.h"
#include "params/kovalin/IniHelpers.h"
#include "params/kovalin/SysParam.h"
#include "platform/Ini.h"
#include "platform/UserPrompt.h"
#include "platform/kovalin/LangText.h"
#include "scope/kovalin/NewScopeFrame.h"
#include "scope/kovalin/OSCSettingChildDialog.h"
#include "scope/kovalin/VScope.h"
#include "shell/kovalin/MainFrame.h"
#include "shell/kovalin/WordBitMonitorDlg.h"
#include "support/FakeDriveLink.h"
#include "support/TestEnv.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProgressBar>
#include <QStandardPaths>
#include <QToolBar>
#include <QtTest>

#include <memory>

using namespace kovalin;

namespace {

// Writes straight into the presized sample buffer and restarts the count, so older samples are
// replaced. The count must stay within the buffer, whose index check throws beyond it. f is a
// plain function pointer, so a lambda passed here cannot capture anything.
void FillTrace(CChannel& trace, const QString& name, int count, double (*f)(int))
{
    trace.SetName(name);
    trace.m_nCount = 0;
    for (int i = 0; i < count; ++i)
        trace.m_arrSamples[trace.m_nCount++] = f(i);
}

} // namespace

// Each test builds a real scope window on a scratch copy of the program folder and then looks at
// its public state. The executable folder, system parameters, prompt handler and point count are
// process-wide, so a test that changes one has to put it back. Destroying the frame is part of
// several tests, because that is when settings are written to the ini file.
class NewScopeViewTest : public QObject
{
    Q_OBJECT
    QString m_dir;
    QStringList m_prompts;
    // The path handed back by the prompt handler whenever a file is asked for; set it before
    // running a command that asks.
    QString m_savePath;
    testsupport::FakeDriveLink m_link; // dead: the view's commands here never reach a drive

    // Built from m_dir on each call, so it is meaningful only once initTestCase has chosen the
    // folder.
    QString Ini() const { return m_dir + "/config/scope.ini"; }
    // The caller owns the frame, which has no parent. It uses m_link, a member of the test object,
    // and so must be destroyed before that object.
    std::unique_ptr<CNewScopeFrame> MakeFrame()
    {
        auto frame = std::make_unique<CNewScopeFrame>(nullptr, &m_link);
        frame->resize(1280, 900);
        frame->show();
        return frame;
    }

private slots:
    void initTestCase()
    {
        m_link.SetDead(true);
        SetUILanguage(LANG_ENGLISH_US);
        // Answers prompts in place, so no command waits for a user: a message box gets its default
        // answer, and other requests also get m_savePath as their path. The handler captures this
        // object and is therefore removed in cleanupTestCase.
        platform::SetPromptHandler([this](const platform::PromptRequest& r) {
            platform::PromptAnswer answer = platform::DefaultAnswer(r);
            if (r.kind == platform::PromptRequest::MessageBox)
                m_prompts.append(r.text);
            else
                answer.path = m_savePath;
            return answer;
        });
        m_dir = testenv::ScratchDir("newscopeview");
        QVERIFY(testenv::CopyTree(testenv::BinDir() + "/RoruZiza", m_dir + "/RoruZiza"));
        // From here on the program folder is the scratch folder, so config and WaveFiles are
        // looked for below m_dir.
        SetExeDirectory(m_dir);
        CSysParam& sys = GetSysParam();
        sys.m_strDatabaseDir = m_dir + "/RoruZiza/Devices/";
        sys.m_strDatabase = "KV620R.mdb";
        // The database has to be open before the parameters can be loaded from it, and the tests
        // need a non-empty list of scope channels.
        QVERIFY(sys.OpenParamDatabase());
        QVERIFY(sys.LoadParameters());
        QVERIFY(sys.LoadScopeChannels());
        QVERIFY(!sys.m_arrOscChanels.isEmpty());
        sys.m_bConnected = FALSE;
    }
    void cleanupTestCase()
    {
        // Undoes the process-wide settings; the handler in particular must not outlive the object
        // it captures.
        SetExeDirectory(QString());
        platform::SetPromptHandler({});
    }
    // Qt Test calls this before each test function and each data row, so every one starts without
    // an ini file or a wave folder.
    void init()
    {
        m_prompts.clear();
        QDir(m_dir + "/config").removeRecursively();
        QDir(m_dir + "/WaveFiles").removeRecursively();
    }

    void missingIniGivesDefaultsAndAWaveFolder()
    {
        auto frame = MakeFrame();
        CNewScopeView* view = frame->View();
        QCOMPARE(g_nScopePoints.load(), 4096);
        QCOMPARE(view->m_strWaveFolder, m_dir + "/WaveFiles");
        QVERIFY(QFileInfo(m_dir + "/WaveFiles").isDir());
        QVERIFY(view->m_strChannelFolder.isEmpty());
        // 4096 * 2 / 128 = 64 steps for the default point count.
        QCOMPARE(view->ProgressBar()->maximum(), 4096 * 2 / 128);
        QVERIFY(!view->ProgressBar()->isVisible());
        QCOMPARE(view->m_TriggerWords, TriggerWords{});
        frame.reset();
        QVERIFY(!QFile::exists(Ini())); // nothing to write back
    }

    // Each row gives the text in the ini file and the point count that must result. 2048 = 32 * 64
    // and 240064 = 3751 * 64 are multiples of 64, so they fail on the range alone, while 4100 lies
    // in range and fails on the multiple. Whatever is refused, text included, becomes 4096.
    void pointCountsAndFolders_data()
    {
        QTest::addColumn<QString>("count");
        QTest::addColumn<int>("points");
        QTest::newRow("8192") << "8192" << 8192;
        QTest::newRow("not a multiple of 64") << "4100" << 4096;
        QTest::newRow("too few") << "2048" << 4096;
        QTest::newRow("too many") << "240064" << 4096;
        QTest::newRow("largest") << "240000" << 240000;
        QTest::newRow("text") << "many" << 4096;
    }
    void pointCountsAndFolders()
    {
        QFETCH(QString, count);
        QFETCH(int, points);
        // The init step has removed the folder. The ini file must be complete before the frame is
        // made, because the view reads it while being built.
        QDir().mkpath(m_dir + "/config");
        QDir().mkpath(m_dir + "/records");
        platform::WritePrivateProfileString("NewScopePoints", "count", count, Ini());
        platform::WritePrivateProfileString("NewScopeFilePath", "path", m_dir + "/records/", Ini());
        platform::WritePrivateProfileString("NewScopeColor", "back", "16777215", Ini());
        auto frame = MakeFrame();
        QCOMPARE(g_nScopePoints.load(), points);
        QCOMPARE(frame->View()->m_strWaveFolder, m_dir + "/records/");
        frame->View()->m_strChannelFolder = m_dir + "/records";
        // Destroying the frame writes the settings back, so the ini file can only be checked after
        // this.
        frame.reset();
        QCOMPARE(GetIniString(Ini(), "NewScopeChannelFilePath", "path", ""), m_dir + "/records");
        QCOMPARE(GetIniString(Ini(), "NewScopeColor", "back", ""), QString("16777215")); // other keys stay
        // The text in the file stays as it was: a refused "4100" is not replaced by the 4096 used
        // in its place.
        QCOMPARE(GetIniString(Ini(), "NewScopePoints", "count", ""), count);
    }

    void windowsDefaultFolderFallsBack()
    {
        QDir().mkpath(m_dir + "/config");
        // A bare drive root is not accepted as the wave folder; the view falls back to WaveFiles
        // in the program folder and creates it.
        platform::WritePrivateProfileString("NewScopeFilePath", "path", "C:\\", Ini());
        auto frame = MakeFrame();
        QCOMPARE(frame->View()->m_strWaveFolder, m_dir + "/WaveFiles");
        QVERIFY(QFileInfo(m_dir + "/WaveFiles").isDir());
    }

    void unwritableProgramFolderUsesTheUserDataFolder()
    {
        // A program folder below a file: WaveFiles cannot be made there.
        QFile blocker(m_dir + "/blocker");
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        // Test mode points QStandardPaths at separate locations, so the folder created here does
        // not land among the user's real data.
        QStandardPaths::setTestModeEnabled(true);
        SetExeDirectory(m_dir + "/blocker/install");
        {
            // The inner block destroys the frame while the altered program folder is still in
            // force; only then are the folder and the path mode put back.
            auto frame = MakeFrame();
            const QString expected =
                QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + "/WaveFiles";
            QCOMPARE(frame->View()->m_strWaveFolder, expected);
            QVERIFY(QFileInfo(expected).isDir());
        }
        SetExeDirectory(m_dir);
        QStandardPaths::setTestModeEnabled(false);
    }

    void toolbarCommandsAndEnabling()
    {
        auto frame = MakeFrame();
        CNewScopeView* view = frame->View();
        QToolBar* bar = view->ToolBar();
        QCOMPARE(bar->parentWidget(), frame.get());
        QList<int> ids;
        int separators = 0;
        for (QAction* a : bar->actions()) {
            if (a->isSeparator()) {
                ++separators;
                continue;
            }
            // The object name of an action holds its command number, and the tooltip is the text
            // resource with that same number.
            ids.append(a->objectName().toInt());
            QCOMPARE(a->toolTip(), LoadResString(static_cast<UINT>(ids.last())));
            QVERIFY(!a->toolTip().isEmpty());
        }
        // Lists compare in order, so the toolbar must follow the command table exactly, with the
        // separators left out.
        QCOMPARE(ids, QList<int>(std::begin(kScopeCommands), std::end(kScopeCommands)));
        QCOMPARE(separators, 6);

        auto enabled = [&](int id) { return view->Action(id)->isEnabled(); };
        // No data and no connection: these commands are off. Connecting and having data turns on
        // all but 32916, which needs a running state.
        for (int id : {2003, 2004, 32908, 2005, 32843, 32817, 32912, 32915, 32916})
            QVERIFY2(!enabled(id), qPrintable(QString::number(id)));
        QVERIFY(enabled(32862));
        view->m_bHasData = TRUE;
        GetSysParam().m_bConnected = TRUE;
        // The flags are plain fields; the actions follow them only when the states are updated, so
        // each change below is followed by this call.
        view->UpdateCommandStates();
        for (int id : {2003, 2004, 32908, 2005, 32843, 32817, 32912, 32915})
            QVERIFY2(enabled(id), qPrintable(QString::number(id)));
        QVERIFY(!enabled(32916));
        for (int id : {2000, 2001, 2002, 2008}) // enabled while not streaming
            QVERIFY(enabled(id));
        view->m_nState = 1;
        view->UpdateCommandStates();
        // In the running state 32916 becomes available, while 32912 and 32915 are switched off.
        QVERIFY(!enabled(32912) && !enabled(32915) && enabled(32916));
        view->m_nState = 0;

        // A file command plugged in follows the table.
        int opened = 0;
        // The command table is static and shared by all views. The callback refers to the local
        // counter, so it has to be taken out again before this test returns.
        CNewScopeView::SetWaveCommand(2000, [&opened](CNewScopeView&) { ++opened; });
        view->UpdateCommandStates();
        QVERIFY(enabled(2000));
        view->Action(2000)->trigger();
        QCOMPARE(opened, 1);
        CNewScopeView::SetWaveCommand(2000, nullptr);
        view->UpdateCommandStates();
        QVERIFY(enabled(2000)); // the view's own open command again
        GetSysParam().m_bConnected = FALSE;
    }

    void layoutKeepsThePageHeight()
    {
        auto frame = MakeFrame();
        CNewScopeView* view = frame->View();
        QVERIFY(QTest::qWaitForWindowExposed(frame.get()));
        COSCSettingChildDialog* page = view->SettingPage();
        // The height before any resizing is the reference: the page keeps it, and the scope takes
        // up whatever change there is.
        const int h = page->height();
        QVERIFY(h > 100);
        for (QSize size : {QSize(1280, 900), QSize(1000, 777)}) {
            frame->resize(size);
            QCoreApplication::processEvents();
            const QRect client = view->rect();
            // The page fills the full width at the bottom edge.
            QCOMPARE(page->geometry(), QRect(0, client.height() - h, client.width(), h));
            const QRect scope = view->Scope()->geometry();
            QCOMPARE(scope.topLeft(), QPoint(10, 0));
            // Ten pixels stay free on each side, and the rest is rounded down to whole tens: a
            // client width of 1005 gives 985 / 10 * 10 = 980. The height above the page is rounded
            // the same way.
            QCOMPARE(scope.width(), (client.width() - 20) / 10 * 10);
            QCOMPARE(scope.height(), (client.height() - h) / 10 * 10);
            QCOMPARE(view->ProgressBar()->geometry().size(), QSize(400, 70));
            QCOMPARE(view->ProgressBar()->x(), view->Scope()->rect().center().x() - 200);
            // The bar is 70 high and starts 40 above the centre, so it sits 5 pixels higher than
            // an exact centring would put it.
            QCOMPARE(view->ProgressBar()->y(), view->Scope()->rect().center().y() - 40);
        }
    }

    void mainFrameOpensOneScope()
    {
        CSysParam& sys = GetSysParam();
        QVERIFY(sys.m_Catalogue.Load(m_dir + "/RoruZiza/Devices.xml"));
        // The main frame gets its device from the system parameters, so the model is set before
        // the frame is made and cleared after the frame is gone.
        sys.m_pDeviceModel = sys.m_Catalogue.FindModelByName("KV620R");
        QVERIFY(sys.m_pDeviceModel);
        CMainFrameRegistry windows;
        // The factory supplies the scope window with the dead link, so opening it from the main
        // frame's command reaches no drive.
        windows.SetChildFactory(ChildKind::Scope,
                                [this](CMainFrame* f) -> QWidget* { return new CNewScopeFrame(f, &m_link); });
        {
            // Declared after the registry and inside its own block, so the main frame is destroyed
            // before the registry it was given.
            CMainFrame main(sys, nullptr, windows);
            main.resize(1280, 960);
            main.show();
            main.UpdateCommandStates();
            QCOMPARE(main.Action(ID_SCOPE_VIEW)->shortcut(), QKeySequence("Ctrl+Alt+S"));
            main.RunCommand(ID_SCOPE_VIEW);
            QMdiSubWindow* first = main.ChildFrame(ChildKind::Scope);
            QVERIFY(first);
            QCOMPARE(first->windowTitle(), QString("Osc View"));
            QVERIFY(qobject_cast<CNewScopeFrame*>(first->widget()));
            // Running the command while the window exists must bring back the same one, not add a
            // second.
            main.RunCommand(ID_SCOPE_VIEW);
            QCOMPARE(main.ChildFrame(ChildKind::Scope), first);
            QCOMPARE(main.MdiArea()->subWindowList().size(), 1);
            QVERIFY(first->isMaximized());
            QVERIFY(QTest::qWaitForWindowExposed(&main));
            QVERIFY(main.grab().save(testenv::ShotPath("scope-in-main-frame.png"), "PNG"));
            first->close(); // the frame hears 1224 and builds a new one next time
            // The child window goes away through the event loop, so the check is repeated until
            // the main frame has forgotten it.
            QTRY_VERIFY(!main.ChildFrame(ChildKind::Scope));
            main.RunCommand(ID_SCOPE_VIEW);
            QVERIFY(main.ChildFrame(ChildKind::Scope));
            QVERIFY(main.ChildFrame(ChildKind::Scope) != first);
            main.close();
        }
        sys.m_pDeviceModel = nullptr;
    }

    void aLoadedRecordReplacesTheTraces()
    {
        auto frame = MakeFrame();
        CNewScopeView* view = frame->View();
        // The callback fills one trace only; the view itself then marks that it has data and
        // updates the commands, with no further call from here. The longest trace gives the record
        // length, 500.
        view->ReplaceRecord([](CVScope& scope) {
            FillTrace(scope.m_Channels[2], "loaded", 500, [](int i) { return double(i); });
        });
        QVERIFY(view->m_bHasData);
        QCOMPARE(view->Scope()->GetMaxSampleCount(), 500);
        QVERIFY(view->Action(ID_SCOPE_CURSOR)->isEnabled());
    }

    void zoomRightClickTipsPickAndScreenshot()
    {
        auto frame = MakeFrame();
        CNewScopeView* view = frame->View();
        CVScope* scope = view->Scope();
        // The name is what makes this a control-word channel; giving the same trace another name
        // further down takes the word monitor away again.
        FillTrace(scope->m_Channels[0], "Obj6040 control", 1000, [](int i) { return double(i % 200); });
        FillTrace(scope->m_Channels[1], "speed", 1000, [](int i) { return 100 * std::sin(i / 50.0); });
        // The traces were written directly, not through ReplaceRecord, so the data flag, the
        // visible range and the command states are brought up to date by hand.
        view->m_bHasData = TRUE;
        view->ShowWholeRecord();
        view->UpdateCommandStates();
        // A right click outside zoom mode does nothing.
        view->OnMessage(WM_SCOPE_RIGHT_CLICK, 0, 0);
        QVERIFY(!scope->m_bZoomMode && !view->m_bZoom);
        view->RunCommand(ID_SCOPE_ZOOM);
        // Zoom mode is kept both in the scope and in the view, and the two flags must change
        // together.
        QVERIFY(scope->m_bZoomMode && view->m_bZoom);
        QVERIFY(view->Action(ID_SCOPE_ZOOM)->isChecked());
        // Picks a narrower range, so that the return to the earlier one after the right click can
        // be seen.
        scope->m_dZoomFirst = 200;
        scope->m_dZoomLast = 300;
        view->OnMessage(WM_SCOPE_RIGHT_CLICK, 0, 0);
        QVERIFY(scope->m_bZoomMode && view->m_bZoom); // still zooming, from the view before it
        // The right click sets the zoom limits back to the first and last sample of the record's
        // view without leaving zoom mode; only the command itself ends it.
        QCOMPARE(scope->m_dZoomFirst, double(scope->m_nFirst));
        QCOMPARE(scope->m_dZoomLast, double(scope->m_nLast));
        view->RunCommand(ID_SCOPE_ZOOM);
        QVERIFY(!scope->m_bZoomMode && !view->m_bZoom);

        // Tips with a control-word channel show the word monitor; a second press hides it.
        QVERIFY(scope->HasControlWordChannel());
        view->RunCommand(ID_SCOPE_TIPS);
        QVERIFY(scope->m_bTipMode && view->m_bTips);
        QVERIFY(view->WordMonitorDlg()->isVisible());
        // The cast turns the dialog pointer into its interface part, which is what the scope
        // stores, so both sides of the comparison have the same type.
        QCOMPARE(scope->m_pWordAgent, static_cast<shell::InterfaceWordDataAgent*>(view->WordMonitorDlg()));
        view->RunCommand(ID_SCOPE_TIPS);
        QVERIFY(!scope->m_bTipMode && !view->WordMonitorDlg()->isVisible());
        // Without one the tips work alone.
        scope->m_Channels[0].SetName("position");
        view->RunCommand(ID_SCOPE_TIPS);
        QVERIFY(scope->m_bTipMode && !view->WordMonitorDlg()->isVisible());
        // The agent pointer must be cleared as well, or the scope would go on feeding a hidden
        // monitor.
        QVERIFY(!scope->m_pWordAgent);
        view->RunCommand(ID_SCOPE_TIPS);

        // Resonance picking is a toggle like zoom and tips: the first run turns it on, the second
        // off.
        view->RunCommand(ID_SCOPE_RESONANCE);
        QVERIFY(scope->m_bPickMode && view->m_bPick);
        view->RunCommand(ID_SCOPE_RESONANCE);
        QVERIFY(!scope->m_bPickMode);

        // The screenshot asks for a file and writes a bitmap; ".bmp" is added when missing.
        m_savePath = m_dir + "/shot";
        view->RunCommand(ID_SCOPE_SCREENSHOT);
        // The two bitmap headers take 14 + 40 = 54 bytes, so a larger file holds pixel data too.
        QVERIFY(QFileInfo(m_dir + "/shot.bmp").size() > 54);
        QVERIFY(QTest::qWaitForWindowExposed(frame.get()));
        QVERIFY(frame->grab().save(testenv::ShotPath("scope-window.png"), "PNG"));
    }
};

QTEST_MAIN(NewScopeViewTest)
#include "NewScopeViewTest.moc"
