// Tessvane's main frame over a link on the in-process simulated segment: the tool bar, the enable
// rules, the drive commands on the current slave, the child frames and the modeless dialogs.
#include "shell/tessvane/MainFrame.h"
#include "link/ethercat/Adapters.h"
#include "link/tessvane/ECATMaster.h"
#include "params/tessvane/SysParam.h"
#include "platform/UserPrompt.h"
#include "platform/tessvane/LangText.h"
#include "tests/ethercat/EcatTestUtil.h"
#include "tests/support/TestEnv.h"
#include "tests/tessvane/ModalAnswer.h"

#include <QAction>
#include <QComboBox>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QToolBar>
#include <QtTest>

#include <memory>

using namespace tessvane;

namespace {
// Used twice in the setup, once to register the simulated adapter and once to open the master on
// it, so both must carry the same text. The scan test expects it as the entry offered.
const QString kDesc = QStringLiteral("sim0 (simulated)");
// The four-digit numbers map to subindexes of this object as low byte plus one: 0x2002 is subindex
// 0x03, 0x2003 is 0x04, 0x2004 is 0x05 and 0x2028 is 0x29.
constexpr uint16_t kCommandIndex = 0x2020; // 0x2002 stop, 0x2003 fault reset, 0x2004 restart, 0x2028 state
} // namespace

// Notes the files a help command hands to the desktop.
class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    // QDesktopServices finds this slot by the string "open" at run time, so renaming it or
    // changing its QUrl argument still compiles but no longer delivers anything.
    void open(const QUrl& url) { urls.append(url); }
};

// The tests share one simulated line and one CSysParam, and each builds its own frame on them. A
// command travels from the frame over the open link into a slave's request log, where
// CommandWrites reads it back. Prompts end up in m_prompts. Because the state is shared, init has
// to put it back before each test.
class TvMainFrameTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<ecattest::InProcessLine> m_line;
    // Holds the link that runs over m_line, so it is declared after it: members are destroyed in
    // reverse order, and the settings go before the line.
    std::unique_ptr<CSysParam> m_settings;
    QStringList m_prompts;

    sim::EcatSlave& Slave(int pos) { return m_line->segment.Slave(pos); }
    // (subindex, value) of every write to the command object of a slave, in order.
    std::vector<std::pair<int, int>> CommandWrites(int pos)
    {
        std::vector<std::pair<int, int>> out;
        // Uploads are skipped, so a read of the drive state does not count as a command. The value
        // is put together low byte first: 00 10 becomes 0x1000. A write that is not two bytes long
        // is left out too and shows up as a missing entry.
        for (const auto& r : Slave(pos).Requests())
            if (!r.upload && r.index == kCommandIndex && r.data.size() == 2)
                out.emplace_back(r.subindex, r.data[0] | (r.data[1] << 8));
        return out;
    }
    // Plain widgets stand in for the parameter and scope windows, which is enough for tests that
    // only need the two kinds to be registered.
    static CMainFrameRegistry Children()
    {
        CMainFrameRegistry windows;
        windows.SetChildFactory(ChildKind::Parameter, [](CMainFrame*) -> QWidget* { return new QWidget; });
        windows.SetChildFactory(ChildKind::Scope, [](CMainFrame*) -> QWidget* { return new QWidget; });
        return windows;
    }
    // Changes only the flag, not the link, which stays open. The flag sits in the shared settings,
    // but the refresh reaches just the frame passed in, so a test with two frames calls this for
    // both.
    void SetOnline(CMainFrame& frame, bool online)
    {
        m_settings->m_bDeviceInfoValid = online ? 1 : 0;
        frame.UpdateCommandStates();
    }

private slots:
    void initTestCase()
    {
        // Records the text and gives the default answer at once, so a test can compare the prompts
        // in the order they came without anybody clicking.
        platform::SetPromptHandler([this](const platform::PromptRequest& r) {
            m_prompts.append(r.text);
            return platform::DefaultAnswer(r);
        });
        platform::SetLanguageTextFile(testenv::BinDir() + "/tessvane/RoruZiza/english_US.ini");
        // Two slaves, so that a test can tell the addressed one from its neighbour: commands
        // belong to slave 2, and slave 1 must stay untouched.
        m_line = std::make_unique<ecattest::InProcessLine>(2);
        // With the host's own adapters hidden, the scan dialog offers the same single entry on
        // every machine. The adapter lists are set before the master opens, as it is opened by the
        // adapter's description.
        ecat::SetHostAdaptersListed(false);
        ecat::SetSimulatedAdapters({{ecattest::kSimAdapter, kDesc.toStdString()}});
        m_settings = std::make_unique<CSysParam>();
        auto* master = new CECATMaster(kDesc);
        QVERIFY(master->Open());
        m_settings->SetLink(master);
        m_settings->m_nSlaveAddr = 2;
    }
    void cleanupTestCase()
    {
        // The settings go first because their link still uses the line.
        m_settings.reset();
        m_line.reset();
        ecat::SetSimulatedAdapters({});
        ecat::SetHostAdaptersListed(true);
        platform::SetLanguageTextFile(QString());
    }
    void init()
    {
        m_prompts.clear();
        m_settings->m_bDeviceInfoValid = 0;
        // A frame that goes closes the link.
        if (!m_settings->m_pLink->IsLinkOpen())
            QVERIFY(m_settings->m_pLink->Reconnect());
        for (int pos : {1, 2}) {
            sim::EcatSlave& s = Slave(pos);
            // Some tests leave a slave altered, with a silent mailbox or an aborted subindex 0x05,
            // and do not undo it themselves. Without this the next test would inherit the failure.
            s.ClearKnobs();
            for (uint8_t sub : {0x03, 0x04, 0x05})
                s.SetObject16(kCommandIndex, sub, 0);
            // Bits 12-13 of 0x1000 give 1, which is neither the 2 of an enabled servo nor the 3 of
            // a fault.
            s.SetObject16(kCommandIndex, 0x29, 0x1000); // ready
            // Comes last, so that requests from a reconnect above are not counted. The stop test
            // checks that the log of slave 1 is entirely empty, reads included.
            s.ClearRequests();
        }
    }

    void toolBarHoldsEveryCommandInOrder()
    {
        CMainFrame frame(*m_settings);
        QVERIFY(!frame.findChild<QMenuBar*>());
        // Flattens the bar into one string, with a bar for a separator and the object name, the
        // command number, for an action. A moved, missing or extra button then shows up in a
        // single comparison.
        QStringList order;
        for (QAction* a : frame.ToolBar()->actions())
            order << (a->isSeparator() ? QStringLiteral("|") : a->objectName());
        // A widget put on a tool bar gets an action of its own. It is dropped from the list here
        // and checked further down through widgetForAction.
        order.removeLast(); // the selector's own action
        QCOMPARE(order.join(' '),
                 QString("32875 | 32771 32772 | 32773 | 32799 32847 | 32801 32824 32863 32876 | "
                         "32874 32869 | 32859 32795 | 32786 32871 32816 32864 | 32905"));
        QComboBox* selector = frame.SlaveSelector();
        QVERIFY(selector);
        QCOMPARE(selector->objectName(), QString("32904"));
        QCOMPARE(selector->width(), 150);
        QCOMPARE(frame.ToolBar()->widgetForAction(frame.ToolBar()->actions().last()), selector);
        // Accelerators, texts and prompts of the table.
        QCOMPARE(frame.Action(ID_EMERGENCY_STOP)->shortcut(), QKeySequence(Qt::Key_Escape));
        QCOMPARE(frame.Action(ID_PARA_EDIT)->shortcut(), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_P));
        QCOMPARE(frame.Action(ID_NEW_SCOPE)->shortcut(), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_S));
        QCOMPARE(frame.Action(ID_SERVO_ERRHELP)->shortcut(), QKeySequence(Qt::Key_F5));
        QCOMPARE(frame.Action(ID_COM_CONNECT)->text(), GetLangMenuString("ID_COM_CONNECT"));
        // This text and the ID_SOFT_RESET message are expected in Chinese although the English
        // text file is set, so they are compared with literals and not with a lookup.
        QCOMPARE(frame.Action(ID_MOTOR_PARAM)->text(), QString::fromUtf8("电机参数设定"));
        QCOMPARE(frame.GetMessageString(ID_COM_CONNECT), GetLangString("IDS_MainFrm_57"));
        QCOMPARE(frame.GetMessageString(ID_SOFT_RESET), QString::fromUtf8("设备重新上电"));
        QCOMPARE(frame.Action(ID_NEW_SCOPE)->statusTip(), GetLangString("IDS_MainFrm_61"));
        // The property holds 2 while the frame is in use, and Shutdown must remove it altogether:
        // a value of 0 would still be valid and fail the last check.
        QCOMPARE(frame.property("special string").toInt(), 2);
        frame.Shutdown();
        QVERIFY(!frame.property("special string").isValid());
    }

    void commandsFollowTheOnlineFlagAndTheRegistrations()
    {
        CMainFrameRegistry windows;
        windows.SetToolDialog(ID_SPEED_JOG, [](CMainFrame* f) -> QDialog* { return new QDialog(f); });
        windows.SetToolDialog(ID_PARAM_COMPARE, [](CMainFrame* f) -> QDialog* { return new QDialog(f); });
        // The bare frame has two tool dialogs and no child windows, the full one has the child
        // windows and no tool dialogs. Between them they show what a missing registration does to
        // a command.
        CMainFrame bare(*m_settings, std::move(windows));
        CMainFrame full(*m_settings, Children());
        // Registration and the online flag count separately. ID_PARA_EDIT needs only its factory,
        // ID_NEW_SCOPE needs its factory and the flag, and ID_TUNE stays disabled even online
        // because nothing is registered for it. ID_COM_CONNECT is enabled offline although init
        // left the link open, so the flag decides and not the link.
        const struct
        {
            CMainFrame* frame;
            int id;
            bool offline, online;
        } cases[] = {
            {&bare, ID_SCAN_SLAVES, true, true},
            {&bare, ID_COM_CONNECT, true, false},
            {&bare, ID_COM_DISCONN, false, true},
            {&bare, ID_SOFT_RESET, false, true},
            {&bare, ID_EMERGENCY_STOP, false, true},
            {&bare, ID_SERVO_ONLINE_HELP, true, true},
            {&bare, ID_SPEED_JOG, false, true},
            {&bare, ID_PARAM_COMPARE, true, true},
            {&bare, ID_TUNE, false, false},
            {&bare, ID_SERVO_ERRHELP, false, false}, // not registered
            {&bare, ID_PARA_EDIT, false, false},
            {&bare, ID_NEW_SCOPE, false, false},
            {&full, ID_PARA_EDIT, true, true},
            {&full, ID_NEW_SCOPE, false, true},
        };
        for (bool online : {false, true}) {
            for (CMainFrame* frame : {&bare, &full})
                SetOnline(*frame, online);
            for (const auto& c : cases)
                QVERIFY2(c.frame->Action(c.id)->isEnabled() == (online ? c.online : c.offline),
                         qPrintable(QStringLiteral("%1 online %2").arg(c.id).arg(online)));
        }
    }

    void escapeStopsTheCurrentSlaveOnlyOnline()
    {
        CMainFrame frame(*m_settings);
        frame.show();
        frame.activateWindow();
        // A shortcut fires only in the active window. Without this wait the offline check below
        // could pass simply because the key never reached the action.
        QVERIFY(QTest::qWaitForWindowActive(&frame));
        QTest::keyClick(&frame, Qt::Key_Escape);
        QVERIFY(CommandWrites(2).empty());

        SetOnline(frame, true);
        QTest::keyClick(&frame, Qt::Key_Escape);
        QCOMPARE(CommandWrites(2), (std::vector<std::pair<int, int>>{{0x03, 1}}));
        QCOMPARE(frame.m_bEStopCommanded, TRUE);
        QVERIFY(frame.Action(ID_EMERGENCY_STOP)->isChecked());
        QVERIFY(!frame.Action(ID_EMERGENCY_RELEASE)->isChecked());
        frame.RunCommand(ID_EMERGENCY_RELEASE);
        // The log is not cleared in between, so the expected list still starts with the stop: 1
        // sets it and 0 on the same subindex releases it.
        QCOMPARE(CommandWrites(2), (std::vector<std::pair<int, int>>{{0x03, 1}, {0x03, 0}}));
        QCOMPARE(frame.m_bEStopCommanded, FALSE);
        QVERIFY(frame.Action(ID_EMERGENCY_RELEASE)->isChecked());
        // Stricter than CommandWrites: the neighbour may not even have been read.
        QVERIFY(Slave(1).Requests().empty());
        QVERIFY(m_prompts.isEmpty());
    }

    void escapeInADialogStaysTheDialogs()
    {
        CMainFrameRegistry windows;
        windows.SetToolDialog(ID_SPEED_JOG, [](CMainFrame* f) -> QDialog* { return new QDialog(f); });
        CMainFrame frame(*m_settings, std::move(windows));
        frame.show();
        // The stop command has to be enabled here, otherwise the absence of writes at the end
        // would prove nothing.
        SetOnline(frame, true);
        frame.RunCommand(ID_SPEED_JOG);
        QDialog* jog = frame.ToolWindow(ID_SPEED_JOG);
        QVERIFY(jog && jog->isVisible());
        QVERIFY(QTest::qWaitForWindowExposed(jog));
        // QDialog turns Escape into a reject, which hides it. The frame uses the same key for the
        // emergency stop, and it must not fire as well.
        QTest::keyClick(jog, Qt::Key_Escape);
        QVERIFY(!jog->isVisible()); // the dialog closed itself
        QVERIFY(CommandWrites(2).empty());
    }

    void resetsAreRefusedWhileTheServoIsEnabled()
    {
        CMainFrame frame(*m_settings);
        SetOnline(frame, true);
        Slave(2).SetObject16(kCommandIndex, 0x29, 0x2000); // bits 12-13 = 2: enabled
        frame.RunCommand(ID_SOFT_RESET);
        frame.RunCommand(ID_FAULT_RESET);
        QCOMPARE(m_prompts, (QStringList{QString::fromUtf8("伺服使能状态，无法进行软件复位！"),
                                         QString::fromUtf8("伺服使能状态，无法进行故障复位！")}));
        // The refusal has to come before the write; a reset that was sent and then reported would
        // fail here.
        QVERIFY(CommandWrites(2).empty());

        m_prompts.clear();
        // 0x3000 gives 3 in bits 12-13. Bit 13 is set in both 0x2000 and 0x3000, so the two bits
        // must be compared as a number; testing bit 13 alone would block the resets in a fault,
        // when they are needed.
        Slave(2).SetObject16(kCommandIndex, 0x29, 0x3000); // a fault: the resets go ahead
        frame.RunCommand(ID_FAULT_RESET);
        frame.RunCommand(ID_SOFT_RESET);
        QCOMPARE(CommandWrites(2), (std::vector<std::pair<int, int>>{{0x04, 1}, {0x05, 1}}));
        QCOMPARE(m_prompts.size(), 1); // only the software reset tells that it was triggered
        QVERIFY(m_prompts[0].startsWith(QString::fromUtf8("设备软件复位已经触发！\n注：")));

        // A drive that refuses the write.
        m_prompts.clear();
        // The state is still the fault from above, so the command gets past the enabled check and
        // fails at the write itself. Exactly one prompt is expected, the failure text, without the
        // message that the reset was triggered.
        Slave(2).AbortObject(kCommandIndex, 0x05, 0x08000020);
        frame.RunCommand(ID_SOFT_RESET);
        QCOMPARE(m_prompts, QStringList{QString::fromUtf8(
                                "无法进行复位操作,可能原因：伺服处于使能状态或者正在进行恢复出厂操作。")});
    }

    void aSilentSlavesStopFailureIsReported()
    {
        CMainFrame frame(*m_settings);
        SetOnline(frame, true);
        Slave(2).SetSilentMailbox(true);
        frame.RunCommand(ID_EMERGENCY_STOP);
        // The flag and the check marks follow a stop the drive has accepted. Setting them before
        // the answer would show a stopped drive that never got the command.
        QCOMPARE(frame.m_bEStopCommanded, FALSE);
        QCOMPARE(m_prompts.size(), 1);
        QVERIFY(m_prompts[0].contains(QString::fromUtf8("急停")));
        QVERIFY(frame.Action(ID_EMERGENCY_RELEASE)->isChecked());
    }

    void oneParameterAndOneScopeChildAtMost()
    {
        // Both factories count into this one variable by reference, so it is declared ahead of the
        // registry and the frame that hold them.
        int made = 0;
        CMainFrameRegistry windows;
        windows.SetChildFactory(ChildKind::Parameter, [&made](CMainFrame*) -> QWidget* {
            ++made;
            return new QWidget;
        });
        windows.SetChildFactory(ChildKind::Scope, [&made](CMainFrame*) -> QWidget* {
            ++made;
            return new QWidget;
        });
        CMainFrame frame(*m_settings, std::move(windows));
        frame.resize(1000, 700);
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        SetOnline(frame, true);
        frame.RunCommand(ID_PARA_EDIT);
        frame.RunCommand(ID_PARA_EDIT);
        frame.RunCommand(ID_NEW_SCOPE);
        frame.RunCommand(ID_NEW_SCOPE);
        // Four commands, two windows: the second run of each command must find the existing child
        // and not call the factory.
        QCOMPARE(made, 2);
        QCOMPARE(frame.MdiArea()->subWindowList().size(), 2);
        QMdiSubWindow* para = frame.ChildFrame(ChildKind::Parameter);
        QCOMPARE(para->windowTitle(), GetLangString("IDS_MainFrm_8"));
        QCOMPARE(frame.ChildFrame(ChildKind::Scope)->windowTitle(), GetLangString("IDS_MainFrm_10"));
        const QRect client = frame.MdiArea()->viewport()->rect();
        // A new child is 4 narrower and 48 lower than the viewport, while a resize further down
        // leaves a margin of 3 in width. A viewport 1000 wide gives 996 at first, one 900 wide
        // gives 897 after a resize.
        QCOMPARE(para->geometry(), QRect(0, 0, client.width() - 4, client.height() - 48));

        // Resizing moves a child in its normal state, not a maximised one.
        QMdiSubWindow* scope = frame.ChildFrame(ChildKind::Scope);
        scope->showMaximized();
        frame.resize(900, 650);
        // Lets the layout settle, so that the viewport is measured at its new size and the
        // children have been moved.
        QCoreApplication::processEvents();
        const QRect resized = frame.MdiArea()->viewport()->rect();
        QCOMPARE(para->geometry(), QRect(0, 0, resized.width() - 3, resized.height() - 48));
        QVERIFY(scope->isMaximized());

        // A closed child is made anew.
        para->close();
        // The closed child goes away through the event loop, so the check is repeated until the
        // frame no longer reports it.
        QTRY_VERIFY(!frame.ChildFrame(ChildKind::Parameter));
        frame.RunCommand(ID_PARA_EDIT);
        QCOMPARE(made, 3);
        QVERIFY(frame.ChildFrame(ChildKind::Parameter));
    }

    void modelessDialogsComeBackUntilTheirWindowIsGone()
    {
        int made = 0;
        CMainFrameRegistry windows;
        // The three modeless dialogs share one counter; the totals compared below add up across
        // them.
        for (int id : {ID_SPEED_JOG, ID_PARA_REALDATA_DISPLAY, ID_POSITION_JOG})
            windows.SetToolDialog(id, [&made](CMainFrame* f) -> QDialog* {
                ++made;
                auto* dialog = new QDialog(f);
                dialog->setMinimumSize(200, 100);
                return dialog;
            });
        int modal = 0;
        windows.SetToolDialog(
            ID_MOTOR_PARAM,
            [&modal](CMainFrame* f) -> QDialog* {
                ++modal;
                auto* dialog = new QDialog(f);
                // The timer fires once the dialog runs its own event loop and accepts it there.
                // Without it the modal command would never return.
                QTimer::singleShot(0, dialog, &QDialog::accept);
                return dialog;
            },
            true);
        CMainFrame frame(*m_settings, std::move(windows));
        frame.show();
        SetOnline(frame, true);
        frame.RunCommand(ID_SPEED_JOG);
        // QPointer turns null when the dialog is deleted, so the comparison after reopening really
        // proves that the first dialog survived its closing.
        QPointer<QDialog> jog = frame.ToolWindow(ID_SPEED_JOG);
        QVERIFY(jog && jog->isVisible());
        jog->close();
        frame.RunCommand(ID_SPEED_JOG);
        QCOMPARE(frame.ToolWindow(ID_SPEED_JOG), jog.data()); // the same dialog again
        QVERIFY(jog->isVisible());
        // Deletes the dialog behind the frame's back. The frame must notice that its window is
        // gone and call the factory again, which brings the count to 2, instead of showing a
        // dangling pointer.
        delete jog;
        frame.RunCommand(ID_SPEED_JOG);
        QVERIFY(frame.ToolWindow(ID_SPEED_JOG));
        QCOMPARE(made, 2);

        frame.RunCommand(ID_PARA_REALDATA_DISPLAY);
        QDialog* data = frame.ToolWindow(ID_PARA_REALDATA_DISPLAY);
        data->close();
        frame.RunCommand(ID_PARA_REALDATA_DISPLAY);
        QCOMPARE(frame.ToolWindow(ID_PARA_REALDATA_DISPLAY), data);
        QCOMPARE(made, 3);

        frame.RunCommand(ID_POSITION_JOG);
        QDialog* position = frame.ToolWindow(ID_POSITION_JOG);
        // The position dialog opens 35 higher than its natural height. With the minimum of 100 set
        // by the factory, a size hint of 100 or less gives 135.
        QCOMPARE(position->height(), position->sizeHint().expandedTo(position->minimumSize()).height() + 35);

        frame.RunCommand(ID_MOTOR_PARAM);
        frame.RunCommand(ID_MOTOR_PARAM);
        QCOMPARE(modal, 2); // made, run and deleted each time
        QVERIFY(!frame.ToolWindow(ID_MOTOR_PARAM));
    }

    void scanRunsWhileLoadingAndOnItsCommand()
    {
        QStringList offered;
        // Must exist before LoadFrame, which brings up the scan dialog by itself; the callback
        // notes the adapters on offer and rejects the dialog, so that neither call is left
        // waiting.
        tvtest::ModalAnswer scan("6180", [&](QDialog* dialog) {
            for (int i = 0; i < dialog->findChild<QComboBox*>("6350")->count(); ++i)
                offered << dialog->findChild<QComboBox*>("6350")->itemText(i);
            dialog->reject();
        });
        CMainFrame frame(*m_settings);
        // Loading succeeds even though the scan was rejected.
        QCOMPARE(frame.LoadFrame(), TRUE);
        QCOMPARE(scan.Count(), 1);
        frame.RunCommand(ID_SCAN_SLAVES);
        QCOMPARE(scan.Count(), 2);
        // One entry from each of the two scans, and none from the host.
        QCOMPARE(offered, QStringList({kDesc, kDesc}));
        frame.Shutdown();
        // The dialog's probes closed the shared master context.
        QVERIFY(m_settings->m_pLink->Reconnect());
    }

    void helpOpensTheFileOfTheLanguage()
    {
        UrlCatcher catcher;
        QDesktopServices::setUrlHandler("file", &catcher, "open");
        // The slash is needed because file names are appended to this string directly.
        const QString folder = testenv::ScratchDir("tv_help") + '/';
        SetExeDirectory(folder);
        CMainFrame frame(*m_settings);
        frame.RunCommand(ID_SERVO_ONLINE_HELP); // no file: nothing
        QVERIFY(catcher.urls.isEmpty());
        // Empty files will do, as the catcher only notes the address and nothing opens them.
        for (const char* name : {"Dravelin.chm", "Dravelin(En).chm"}) {
            QFile file(folder + name);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        // One frame serves both languages, so the file is chosen when the command runs and not
        // when the frame is built. Traditional Chinese gets the file without a suffix, English the
        // one with (En).
        for (int language : {LANG_ID_CHINESE_TRADITIONAL, LANG_ID_ENGLISH_US}) {
            SetLanguageId(language);
            frame.RunCommand(ID_SERVO_ONLINE_HELP);
        }
        // Language, program folder and URL handler belong to the whole process. They are put back
        // before the comparison, since a failing QCOMPARE leaves the function at once, and the
        // handler must not outlive the local catcher.
        SetLanguageId(LANG_ID_CHINESE_SIMPLIFIED);
        SetExeDirectory(QString());
        QDesktopServices::unsetUrlHandler("file");
        QCOMPARE(catcher.urls, (QList<QUrl>{QUrl::fromLocalFile(folder + "Dravelin.chm"),
                                            QUrl::fromLocalFile(folder + "Dravelin(En).chm")}));
    }

    void screenshot()
    {
        CMainFrame frame(*m_settings, Children());
        frame.resize(1280, 720);
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        SetOnline(frame, true);
        // No scan has run in this test, so the entry is added by hand to give the selector
        // something to show.
        frame.SlaveSelector()->addItem(QString::fromUtf8("从站[1] - KV620E_2.1.mdb"));
        QCoreApplication::processEvents();
        const QString shot = testenv::ShotPath("tessvane-main-frame.png");
        // Only saving is checked; the picture itself is not compared with anything.
        QVERIFY(frame.grab().save(shot));
    }
};

QTEST_MAIN(TvMainFrameTest)
#include "MainFrameTest.moc"
