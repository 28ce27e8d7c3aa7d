// The main frame, its commands, the add-device dialog and the status poll against the simulated
// drive on a pty, in a copy of the shipped installation.
#include "shell/kovalin/MainFrame.h"
#include "link/kovalin/ModbusRTU2.h"
#include "link/kovalin/ModbusRTUOper.h"
#include "params/kovalin/DeviceCatalog.h"
#include "params/kovalin/DeviceErrorTable.h"
#include "params/kovalin/IniHelpers.h"
#include "params/kovalin/SysParam.h"
#include "platform/UserPrompt.h"
#include "platform/kovalin/LangText.h"
#include "shell/kovalin/DeviceAddDlg.h"
#include "sim/drive/DriveSim.h"
#include "support/TestEnv.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QLabel>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QtTest>

#include <memory>

#include <sqlite3.h>

using namespace kovalin;

namespace {

// Runs `action` on the first top-level dialog of type T once it shows up.
template <class T> void WhenDialogShows(std::function<void(T*)> action)
{
    // Arm this before running the command that opens the dialog: the timer fires from whichever
    // event loop is running, so it also ticks while the dialog holds the caller. One call serves
    // one dialog.
    auto* timer = new QTimer;
    timer->setInterval(20);
    // The timer and the action are captured by value, because this function has returned long
    // before the first tick.
    QObject::connect(timer, &QTimer::timeout, [timer, action] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* dialog = qobject_cast<T*>(widget); dialog && dialog->isVisible()) {
                // The timer stops before the action runs, since an action may spin the event loop
                // itself (the pause test waits 1200 ms inside it) and another tick would run it a
                // second time. It is deleted later, not here, as its own signal is being handled.
                timer->stop();
                timer->deleteLater();
                action(dialog);
                return;
            }
        }
    });
    timer->start();
}

QString PaneText(CMainFrame& frame, int pane)
{
    return frame.StatusPaneLabel(pane)->text();
}

// Single-register writes (function 06) the drive received, to `reg` or (-1) to any register.
int WritesTo(const sim::DriveSim& drive, int reg)
{
    int count = 0;
    for (const sim::DriveSim::Request& request : drive.Requests()) {
        const auto& f = request.frame;
        // Byte 1 is the function, bytes 2 and 3 the register with the high byte first: 01 06 20 04
        // 00 01 gives (0x20 << 8) | 0x04 = 0x2004.
        if (f.size() >= 6 && f[1] == 0x06 && (reg < 0 || ((f[2] << 8) | f[3]) == reg))
            ++count;
        else if (f.size() >= 2 && f[1] == 0x10 && reg < 0)
            ++count;
    }
    return count;
}

QColor PaneColor(CMainFrame& frame, int pane)
{
    return frame.StatusPaneLabel(pane)->palette().color(QPalette::Window);
}

// Stands in for the desktop's viewer of local files.
class HelpOpener : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    // QDesktopServices calls this by its name, so it has to stay a slot called Open that takes a
    // QUrl.
    void Open(const QUrl& url) { opened.append(url); }
};

} // namespace

// The tests share one scratch installation, one simulator and the settings behind GetSysParam, and
// Qt Test runs them in the order they are declared. A test that switches the database, renames a
// file or replaces a handler therefore puts it back before it ends.
class MainFrameTest : public QObject
{
    Q_OBJECT
    QString m_install;
    QString m_port; // a link to the simulator's pty, so that a restarted simulator keeps the name
    sim::DriveSim m_sim;
    // Texts of the message boxes shown since init() or the last clear, in order. Tests mostly
    // compare the whole list, so an unexpected box fails them too.
    QStringList m_prompts;
    // The button given to boxes with Yes and No; a plain OK box keeps the default answer.
    int m_answer = IDYES;
    // The path given to prompts that are not message boxes, such as the choice of a database file.
    QString m_openFile;

    // Used for the first start and again after Stop(), so it seeds everything anew. False means
    // that the simulator did not start or that the link could not be made.
    bool StartSim()
    {
        if (!m_sim.Start())
            return false;
        m_sim.SeedFromModelDatabase((m_install + "/RoruZiza/Devices_En/KV620R.mdb").toStdString());
        m_sim.SeedStatusRegisters();
        m_sim.SetLowWordFirst(true);     // as the settings read 32-bit pairs
        // Written after both seedings, so the identity is 2003 whatever they put in this register.
        m_sim.SetRegister(0x0100, 2003); // identity: model mapping 3 (KV620R)
        // QFile::link does not replace an existing name, so the link of the previous run has to go
        // first.
        QFile::remove(m_port);
        return QFile::link(QString::fromStdString(m_sim.SlavePath()), m_port);
    }

    // The add-device command confirmed with the configured port and model.
    void AddDevice(CMainFrame& frame)
    {
        // Set up first, because the callers look at the poll and the label as soon as RunCommand
        // returns, when the dialog has already been confirmed.
        WhenDialogShows<CDeviceAddDlg>([](CDeviceAddDlg* dialog) { dialog->OnConfirm(); });
        frame.RunCommand(ID_ADD_DEVICE);
    }

    // Each wait runs the event loop, without which the pane could not change. A timeout returns
    // false instead of failing here, so the caller decides and can print the text the pane had.
    bool WaitForPane(CMainFrame& frame, int pane, const std::function<bool(const QString&)>& test,
                     int ms = 15000)
    {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < ms) {
            if (test(PaneText(frame, pane)))
                return true;
            QTest::qWait(20);
        }
        return false;
    }

private slots:
    void initTestCase()
    {
        // The process id keeps two runs at the same time out of each other's directory. A copy is
        // needed because the tests rename databases and create and delete files in it.
        m_install =
            testenv::ScratchDir(QStringLiteral("mainframe_%1").arg(QCoreApplication::applicationPid()));
        QVERIFY(testenv::CopyTree(testenv::BinDir() + "/RoruZiza", m_install + "/RoruZiza"));
        SetExeDirectory(m_install);
        // Has to be set before StartSim, which creates the link under this name.
        m_port = m_install + "/ttyDrive";
        QVERIFY(StartSim());

        // Without this handler the tests would depend on somebody answering the prompts. It starts
        // from the default answer and changes only the button of a Yes/No box or the path of a
        // file prompt.
        platform::SetPromptHandler([this](const platform::PromptRequest& request) {
            platform::PromptAnswer answer = platform::DefaultAnswer(request);
            if (request.kind == platform::PromptRequest::MessageBox) {
                m_prompts.append(request.text);
                if (request.style & MB_YESNO)
                    answer.button = m_answer;
            } else {
                answer.path = m_openFile;
            }
            return answer;
        });

        CSysParam& settings = GetSysParam();
        settings.m_Settings.m_strLanguage = "EN";
        SetUILanguage(LANG_ENGLISH_US);
        SetLanguageTextFile(LanguageTextFileFor(m_install, LANG_ENGLISH_US));
        settings.InitDeviceFolders();
        // The add-device dialog comes up with these values, which
        // addDeviceDialogListsPortsAndScans checks. AddDevice depends on them, as it confirms the
        // dialog without touching a field.
        settings.m_strPortName = m_port;
        settings.m_strDatabase = "KV620R.mdb";
        settings.m_nBaud = 57600;
        settings.m_strProtocol = "8-N-2";
        settings.m_nSlaveAddr = 1;
        QVERIFY(settings.m_DeviceErrors.LoadFromDatabase(m_install + "/RoruZiza/InnerData_En.sqlite"));
    }
    // Runs before each test. Clearing the simulator's faults matters when a test ended while the
    // drive was silent or late, as the dialog test does: the next one would get no answers.
    void init()
    {
        m_prompts.clear();
        m_answer = IDYES;
        m_sim.ClearFaults();
    }
    void cleanupTestCase()
    {
        // The link is closed while the other end of the pty still exists, before the simulator
        // stops.
        CloseLink(&GetSysParam().m_ModbusOper);
        m_sim.Stop();
        SetExeDirectory(QString());
    }

    void cancelledAddDeviceLeavesTheFrameUnconnected()
    {
        CMainFrame frame(GetSysParam());
        frame.show();
        WhenDialogShows<CDeviceAddDlg>([](CDeviceAddDlg* dialog) { dialog->reject(); });
        frame.RunCommand(ID_ADD_DEVICE);
        // Checked at once: a cancelled dialog must not have started the poll, not even for a
        // moment after the command returns.
        QVERIFY(!frame.IsStatusPollRunning());
        QTRY_COMPARE(PaneText(frame, PaneFirmware), QString("MCU: --"));
        QCOMPARE(PaneText(frame, PaneState), QString("--"));
        QCOMPARE(frame.ConnectionLabelText(), QString("[--]_") + m_port);
        QVERIFY(frame.Action(ID_CONNECT)->isEnabled());
        QVERIFY(!frame.Action(ID_DISCONNECT)->isEnabled());
        QVERIFY(!frame.Action(ID_PARA_VIEW)->isEnabled()); // no model yet
        QVERIFY(!frame.Action(32815)->isEnabled());        // windows of later areas

        // Menu labels come from the language file; a file without the key keeps the built-in label.
        QCOMPARE(frame.Action(ID_SERVO_ERRHELP)->text(), QString("Fault Manager"));
        SetLanguageTextFile(LanguageTextFileFor(m_install, LANG_CHINESE_SIMPLIFIED));
        // The labels are read again here, not when the language file is set, so each switch of the
        // file needs this call before the text is compared.
        frame.UpdateCommandStates();
        QCOMPARE(frame.Action(ID_APP_EXIT)->text(), QString::fromUtf8("退出"));
        SetLanguageTextFile(m_install + "/none.ini");
        frame.UpdateCommandStates();
        QCOMPARE(frame.Action(ID_APP_EXIT)->text(), QString("Exit"));
        // The settings of the language are global and later tests compare prompts with texts from
        // this file, so English is put back.
        SetLanguageTextFile(LanguageTextFileFor(m_install, LANG_ENGLISH_US));
    }

    void addDeviceDialogListsPortsAndScans()
    {
        CSysParam& settings = GetSysParam();
        CDeviceAddDlg dialog(settings);
        QVERIFY(dialog.PortNames().contains(m_port));
        // The combo boxes are found by object name, which is a number: 1046 holds the port, 1047
        // the baud rate and 6359 the model.
        auto* port = dialog.findChild<QComboBox*>("1046");
        QCOMPARE(port->currentText(), m_port);
        QCOMPARE(dialog.findChild<QComboBox*>("1047")->currentText(), QString("57600"));
        QCOMPARE(dialog.findChild<QComboBox*>("1049")->count(), 4);
        QCOMPARE(dialog.findChild<QComboBox*>("6359")->currentText(), QString("KV620R"));

        // Against the drive: the model of its identity is selected and the port stays open.
        auto* model = dialog.findChild<QComboBox*>("6359");
        model->setCurrentIndex(0);
        // The dialog is never shown; the scan is called directly. It reads the 2003 that StartSim
        // put into register 0x0100 and maps it to KV620R.
        dialog.OnScan();
        QCOMPARE(model->currentText(), QString("KV620R"));
        QCOMPARE(m_prompts.size(), 1);
        QVERIFY(m_prompts[0].contains("KV620R"));
        QVERIFY(IsLinkOpen(&settings.m_ModbusOper));

        // A silent device: the port is closed again and the user told so.
        m_prompts.clear();
        // The pty is still there, so the port can be opened, but no request is answered. This is
        // the case in which the scan has to close what it opened itself.
        m_sim.SetSilent();
        dialog.OnScan();
        QCOMPARE(m_prompts, QStringList{LoadResString(37001)});
        QVERIFY(!IsLinkOpen(&settings.m_ModbusOper));
    }

    void connectedFrameShowsTheDriveAndScreenshot()
    {
        CSysParam& settings = GetSysParam();
        CMainFrame frame(settings);
        frame.resize(1280, 800);
        frame.show();
        AddDevice(frame);
        QVERIFY(frame.IsStatusPollRunning());
        // The text is not compared with a fixed version: anything after "MCU: " other than "--"
        // proves that a poll cycle got its answers.
        QVERIFY(WaitForPane(frame, PaneFirmware,
                            [](const QString& t) { return t != "MCU: --" && t.startsWith("MCU: "); }));
        QTRY_COMPARE(PaneText(frame, PaneState), QString("RDY"));
        QCOMPARE(PaneColor(frame, PaneState), ColorFromRef(0xF7F5C1));
        QVERIFY(frame.ConnectionLabelText().endsWith("_KV620R]]_" + m_port));
        QVERIFY(frame.Action(ID_DISCONNECT)->isEnabled());
        QVERIFY(!frame.Action(ID_CONNECT)->isEnabled());
        QVERIFY(PaneText(frame, PaneSpeed).endsWith(" rpm"));
        // Torque, speed and position are the drive's 0x0902, 0x0904 and 32-bit 0x0922 (in the
        // drive's word order), signed.
        m_sim.SetRegister(0x0902, static_cast<uint16_t>(-123));
        m_sim.SetRegister(0x0904, 1500);
        // As 32 bits, -100000 is 0xFFFE7960, sent with the low word 0x7960 first. Read as
        // unsigned, the pane would show 4294867296; in the same way the torque of -123 is stored
        // as 0xFF85 and would show as 65413.
        m_sim.SetRegister32(0x0922, static_cast<uint32_t>(-100000));
        // The expected texts are built from the same string resources as the panes, so a change of
        // wording does not break the test but a wrong number does.
        const QString torque = FormatText(LoadResString(35309), {"-123"});
        const QString speed = FormatText(LoadResString(35308), {"1500", "rpm"});
        const QString position = FormatText(LoadResString(35310), {"-100000"});
        // Position was written last, so it is the pane to wait for; torque and speed are then
        // compared without a further wait.
        QVERIFY2(WaitForPane(frame, PanePosition, [&](const QString& t) { return t == position; }),
                 qPrintable(PaneText(frame, PanePosition)));
        QCOMPARE(PaneText(frame, PaneTorque), torque);
        QCOMPARE(PaneText(frame, PaneSpeed), speed);

        // The poll started twice stays one thread.
        QCOMPARE(frame.StartStatusPoll(), 0);

        // Gives pending paints time to finish. The picture is for people to look at; nothing
        // compares its pixels.
        QTest::qWait(300);
        const QString shot = testenv::BinDir() + "/../kovalin-main-window.png";
        QVERIFY(frame.grab().save(shot, "PNG"));

        // A fault of the dictionary shows with its grade colour; the settings get its key.
        std::vector<CErrorItem> faults;
        QStringList devices;
        settings.m_DeviceErrors.GetDeviceList(devices);
        // Any fault of the dictionary will do, so the first device that has one supplies it and
        // the test does not depend on a particular code.
        for (const QString& device : devices) {
            settings.m_DeviceErrors.GetDeviceFaults(device, faults);
            if (!faults.empty())
                break;
        }
        QVERIFY(!faults.empty());
        const CErrorItem& item = faults.front();
        // Key "XYZ.D" is what the 32-bit value 0xD0000XYZ reads as.
        const QString key = item.m_strKey;
        // For a key "731.2" the digit after the dot becomes the top four bits, 0x2 << 28 =
        // 0x20000000, and the first three give 0x731, together 0x20000731. toUInt yields an
        // unsigned value, so a digit of 8 or more can be shifted by 28 without overflow.
        const DWORD value = (key.mid(4, 1).toUInt(nullptr, 16) << 28) | key.left(3).toUInt(nullptr, 16);
        m_sim.SetRegister32(0x303F, value);
        QVERIFY2(WaitForPane(frame, PaneFault, [&](const QString& t) { return t.contains(key); }),
                 qPrintable(PaneText(frame, PaneFault) + " / " + key));
        QVERIFY(PaneText(frame, PaneFault).contains(item.m_strText1));
        QVERIFY(PaneText(frame, PaneFault).contains(item.m_nGrade == 3 ? "] A" : "] E"));
        // Indexed by the grade, which qBound keeps within 0 to 3: a grade of 5 would be expected
        // in the last colour, and a negative one in the first.
        const DWORD gradeColors[] = {0xFFFFFF, 0x1B49E9, 0x5174EE, 0x80FFFF};
        QCOMPARE(PaneColor(frame, PaneFault), ColorFromRef(gradeColors[qBound(0, item.m_nGrade, 3)]));
        QCOMPARE(settings.GetCurrentFaultText(), key);

        // Fault reset: refused while the servo is enabled, else register 0x2003 clears the fault.
        m_sim.SetRegister(0x2028, 0x2000);
        frame.RunCommand(ID_FAULT_RESET);
        QCOMPARE(m_prompts, QStringList{LoadResString(35315)});
        // The refusal must come before anything is sent: the fault is still in the drive
        // unchanged.
        QCOMPARE(m_sim.GetRegister32(0x303F).value_or(0), value);
        m_prompts.clear();
        // 0x3000 contains the bit 0x2000 that was refused above, together with 0x1000, and the
        // reset goes through. Bit 0x2000 alone therefore does not decide it.
        m_sim.SetRegister(0x2028, 0x3000);
        frame.RunCommand(ID_FAULT_RESET);
        QVERIFY(m_prompts.isEmpty());
        // The fallback of 1 differs from the expected 0, so a register that cannot be read fails
        // the check instead of passing as cleared.
        QCOMPARE(m_sim.GetRegister32(0x303F).value_or(1), 0u);
        QVERIFY(WaitForPane(frame, PaneFault, [](const QString& t) { return t.endsWith("Message"); }));
        QTRY_COMPARE(PaneText(frame, PaneState), QString("RDY"));
        m_sim.SetSilent();
        frame.RunCommand(ID_FAULT_RESET);
        // Comes before the comparison, so that the drive answers again even if the check fails and
        // the frame is destroyed with its poll still running.
        m_sim.ClearFaults();
        QCOMPARE(m_prompts, QStringList{LoadResString(35316)});
    }

    void resetCommandsWriteTheirRegisterUnlessTheServoIsEnabled()
    {
        CSysParam& settings = GetSysParam();
        CMainFrame frame(settings); // no poll: the drive sees only the commands
        // The settings outlive each frame, so an earlier test may have left this set.
        // UpdateCommandStates then works out the enabled commands from it.
        settings.m_bConnected = FALSE;
        frame.UpdateCommandStates();
        for (int id : {ID_SOFT_RESET, ID_FAULT_RESET, ID_RESTORE_FACTORY})
            QVERIFY(!frame.Action(id)->isEnabled());
        frame.RunCommand(ID_CONNECT);
        QVERIFY(settings.m_bConnected);
        for (int id : {ID_SOFT_RESET, ID_FAULT_RESET, ID_RESTORE_FACTORY})
            QVERIFY(frame.Action(id)->isEnabled());

        constexpr uint16_t ready = 0x1000, enabled = 0x2000;
        // Some rows pin down an order of steps. With the servo enabled, factory restore shows 1063
        // alone, so the state is checked before the question 1064 is asked. With 0x2028 unmapped,
        // software reset still writes 0x2004 once: a state that cannot be read does not block it.
        // Where the command register itself is unmapped, only the message is checked.
        struct Case
        {
            const char* what;
            int command;
            uint16_t state;   // 0x2028
            int answer;       // to a Yes/No question
            int unmapped;     // a register the drive refuses, or -1
            uint16_t reg;     // the command register
            int writes;       // writes to it, -1: not counted
            QList<int> texts; // the messages shown, in order
        } cases[] = {
            {"software reset", ID_SOFT_RESET, ready, IDYES, -1, 0x2004, 1, {35314}},
            {"software reset, servo enabled", ID_SOFT_RESET, enabled, IDYES, -1, 0x2004, 0, {35312}},
            {"software reset, state unreadable", ID_SOFT_RESET, ready, IDYES, 0x2028, 0x2004, 1, {35314}},
            {"software reset refused by the drive", ID_SOFT_RESET, ready, IDYES, 0x2004, 0x2004, -1, {35313}},
            {"fault reset", ID_FAULT_RESET, 0x3000, IDYES, -1, 0x2003, 1, {}},
            {"fault reset, servo enabled", ID_FAULT_RESET, enabled, IDYES, -1, 0x2003, 0, {35315}},
            {"factory restore, servo enabled", ID_RESTORE_FACTORY, enabled, IDYES, -1, 0x0501, 0, {1063}},
            {"factory restore answered No", ID_RESTORE_FACTORY, ready, IDNO, -1, 0x0501, 0, {1064}},
            {"factory restore answered Yes", ID_RESTORE_FACTORY, ready, IDYES, -1, 0x0501, 1, {1064}},
            {"factory restore refused by the drive",
             ID_RESTORE_FACTORY,
             ready,
             IDYES,
             0x0501,
             0x0501,
             -1,
             {1064, -1}},
        };
        // An id of -1 in the texts column stands for this message, which is compared word for word
        // and not loaded by number.
        const QString restoreFailed =
            QStringLiteral("Restoring the factory settings is not possible. Possible "
                           "causes: the servo is enabled, or a factory restore is in "
                           "progress.");
        for (const Case& c : cases) {
            // Undoes what the previous row left in the registers. The order matters: identity and
            // state are written after the seeding, and the unmapping comes last because one row
            // first sets 0x2028 and then makes the same register unreadable.
            m_sim.SeedStatusRegisters();
            m_sim.SetRegister(0x0100, 2003);
            m_sim.SetRegister(0x2028, c.state);
            if (c.unmapped >= 0)
                m_sim.UnmapRegister(static_cast<uint16_t>(c.unmapped));
            // Cleared after the setup and just before the command, so the counts below belong to
            // this row only.
            m_sim.ClearRequests();
            m_prompts.clear();
            m_answer = c.answer;
            frame.RunCommand(c.command);
            QStringList texts;
            for (int id : c.texts)
                texts << (id < 0 ? restoreFailed : LoadResString(id));
            QVERIFY2(m_prompts == texts, qPrintable(QString(c.what) + ": " + m_prompts.join('|')));
            if (c.writes >= 0) {
                // This count and the next have to be equal: the first sees only the command
                // register, the second writes to any register, so one stray write makes the second
                // larger.
                QVERIFY2(WritesTo(m_sim, c.reg) == c.writes, c.what);
                QVERIFY2(WritesTo(m_sim, -1) == c.writes, c.what); // nothing else was written
            }
            // The simulator keeps the 1 written to 0x2004 and 0x0501, while 0x2003 is back at 0. A
            // register without a value equals neither and fails.
            if (c.writes > 0)
                QVERIFY2(m_sim.GetRegister(c.reg) == (c.reg == 0x2003 ? 0 : 1),
                         c.what); // fault reset clears itself
        }
        // The last row left 0x0501 unmapped, and the parts below need a drive that accepts
        // commands.
        m_sim.SeedStatusRegisters();
        m_sim.SetRegister(0x0100, 2003);

        // A slow drive: the command waits on a worker; the window keeps handling its events, with
        // a wait cursor, and takes no input meanwhile.
        {
            int busyTicks = 0, waitCursor = 0;
            // The timer can fire during RunCommand only if the command keeps an event loop going,
            // so the busy ticks measure directly that the window is not frozen.
            QTimer tick;
            connect(&tick, &QTimer::timeout, [&] {
                if (frame.IsBusy()) {
                    ++busyTicks;
                    const QCursor* cursor = QApplication::overrideCursor();
                    // Adds 1 for each busy tick that finds the wait cursor. The total equals
                    // busyTicks at the end only if the cursor was there on every one of them.
                    waitCursor += cursor && cursor->shape() == Qt::WaitCursor;
                    QKeyEvent key(QEvent::KeyPress, Qt::Key_F, Qt::AltModifier);
                    QApplication::sendEvent(frame.menuBar(), &key); // the user presses Alt+F
                }
            });
            int pressesSeen = 0;
            // Counts the key presses that get as far as the menu bar and lets them through, so it
            // does not itself cause the blocking it is there to observe.
            struct Counter : QObject
            {
                int* seen;
                bool eventFilter(QObject*, QEvent* e) override
                {
                    *seen += e->type() == QEvent::KeyPress;
                    return false;
                }
            } counter;
            // The member has no initial value and eventFilter writes through it, so it is set
            // before the filter is installed.
            counter.seen = &pressesSeen;
            frame.menuBar()->installEventFilter(&counter);
            tick.start(10);
            m_sim.SetRegister(0x2028, ready);
            // At one tick every 10 ms, a delay of 150 ms leaves room for about 15 busy ticks. The
            // check asks for only 3, so a loaded machine still passes.
            m_sim.SetLate(std::chrono::milliseconds(150), 2);
            m_prompts.clear();
            frame.RunCommand(ID_SOFT_RESET);
            tick.stop();
            frame.menuBar()->removeEventFilter(&counter);
            m_sim.ClearFaults();
            QCOMPARE(m_prompts, QStringList{LoadResString(35314)});
            QVERIFY2(busyTicks >= 3, qPrintable(QString::number(busyTicks)));
            QCOMPARE(waitCursor, busyTicks);
            QCOMPARE(pressesSeen, 0);
            // An override cursor left behind would stay on for the whole application, so it must
            // be gone once the command returns.
            QVERIFY(!QApplication::overrideCursor());
            QVERIFY(!frame.IsBusy());
        }

        // The link dropped after the menu was updated: the resets say so and send nothing.
        settings.m_bConnected = FALSE;
        m_prompts.clear();
        m_sim.ClearRequests();
        // The menu still shows the command as enabled, because only the setting was changed. The
        // command has to notice the missing link for itself.
        frame.RunCommand(ID_SOFT_RESET);
        frame.RunCommand(ID_FAULT_RESET); // the first command updated the menu: disabled now
        QCOMPARE(m_prompts, QStringList{LoadResString(6277)});
        QCOMPARE(m_sim.RequestCount(), size_t(0));
        QVERIFY(!frame.Action(ID_RESTORE_FACTORY)->isEnabled());
    }

    void pulledAdapterShowsWithinOnePollAndReconnects()
    {
        CSysParam& settings = GetSysParam();
        CMainFrame frame(settings);
        frame.show();
        AddDevice(frame);
        QVERIFY(WaitForPane(frame, PaneFirmware, [](const QString& t) { return t != "MCU: --"; }));

        m_sim.Stop(); // the adapter is gone
        QVERIFY(WaitForPane(
            frame, PaneFirmware, [](const QString& t) { return t == "MCU: --"; }, 8000));
        QCOMPARE(PaneText(frame, PaneState), QString("--"));
        QVERIFY(!frame.Action(ID_DISCONNECT)->isEnabled());
        QVERIFY(frame.Action(ID_CONNECT)->isEnabled());

        // The new pty may have another path, but the link keeps the configured name. No command
        // follows: the poll has to find the drive again by itself.
        QVERIFY(StartSim()); // plugged in again
        QVERIFY(WaitForPane(frame, PaneFirmware, [](const QString& t) { return t != "MCU: --"; }));
        QVERIFY(frame.Action(ID_DISCONNECT)->isEnabled());

        // Disconnect forbids the reconnect.
        frame.RunCommand(ID_DISCONNECT);
        QCOMPARE(m_prompts.last(), GetLangString("IDS_MainFrm_14"));
        QVERIFY(WaitForPane(
            frame, PaneFirmware, [](const QString& t) { return t == "MCU: --"; }, 8000));
        QTest::qWait(1200); // two more cycles: still down
        QCOMPARE(PaneText(frame, PaneFirmware), QString("MCU: --"));
        QVERIFY(!IsLinkOpen(&settings.m_ModbusOper));
        // The user's own connect lifts the ban set by the disconnect, and the panes come back.
        frame.RunCommand(ID_CONNECT);
        QVERIFY(WaitForPane(frame, PaneFirmware, [](const QString& t) { return t != "MCU: --"; }));
    }

    void connectCommandDoesNotRaceThePollsReconnect()
    {
        CSysParam& settings = GetSysParam();
        CMainFrame frame(settings);
        frame.show();
        AddDevice(frame);
        QVERIFY(WaitForPane(frame, PaneFirmware, [](const QString& t) { return t != "MCU: --"; }));
        // A silent drive: the poll keeps trying to reconnect; when it answers again the user
        // connects as well, while the poll may be in its own attempt.
        for (int i = 0; i < 2; ++i) {
            m_sim.SetSilent();
            // Silence mid-cycle first runs out the cycle's remaining read tries: several seconds.
            QVERIFY(WaitForPane(
                frame, PaneFirmware, [](const QString& t) { return t == "MCU: --"; }, 30000));
            // The passes wait 560 and 810 ms, so the connect meets the poll at two different
            // points of its cycle.
            QTest::qWait(560 + i * 250); // into the poll's next cycle
            m_sim.ClearFaults();
            frame.RunCommand(ID_CONNECT);
            // If the command and the poll got in each other's way on the port, the user would see
            // a message although the drive answers.
            QVERIFY2(m_prompts.isEmpty(), qPrintable(QString::number(i) + ": " + m_prompts.join('|')));
            QVERIFY(IsLinkOpen(&settings.m_ModbusOper));
            QVERIFY(frame.IsStatusPollRunning());
            QVERIFY(WaitForPane(frame, PaneFirmware, [](const QString& t) { return t != "MCU: --"; }));
        }
        frame.close();
    }

    // A silent drive: stopping the poll ends its request series after the exchange in progress;
    // a disconnect while the poll reconnects leaves the port closed.
    void pollStopsWithinOneExchangeAndDisconnectWinsOverReconnect()
    {
        CSysParam& settings = GetSysParam();
        CMainFrame frame(settings);
        frame.show();
        AddDevice(frame);
        QVERIFY(WaitForPane(frame, PaneFirmware, [](const QString& t) { return t != "MCU: --"; }));
        m_sim.SetSilent();
        QTest::qWait(450); // into the cycle's read tries
        // Taken before the stop. An exchange under way may still add one request; a second one
        // would mean that the series went on. The 250 ms after the stop give such a request time
        // to appear.
        const size_t before = m_sim.RequestCount();
        QElapsedTimer timer;
        timer.start();
        frame.StopStatusPoll();
        const qint64 stopMs = timer.elapsed();
        QTest::qWait(250);
        QVERIFY2(m_sim.RequestCount() <= before + 1,
                 qPrintable(QString::number(m_sim.RequestCount() - before)));
        QVERIFY2(stopMs < 2000, qPrintable(QString::number(stopMs))); // was a whole cycle: about 8 s

        // The port closed, the poll reconnects on a silent drive (stream stop, identify): the
        // user disconnects meanwhile.
        CloseLink(&settings.m_ModbusOper);
        // Cleared before the poll restarts, so that the write to 0x3114 awaited below can only
        // come from the new attempt to reconnect.
        m_sim.ClearRequests();
        frame.StartStatusPoll();
        // Once this write has arrived, the poll has opened the port and is in the middle of its
        // attempt, which is the moment the disconnect has to hit.
        QTRY_VERIFY_WITH_TIMEOUT(WritesTo(m_sim, 0x3114) >= 1, 5000);
        m_answer = IDYES;
        frame.OnDisconnect();
        QVERIFY(!IsLinkOpen(&settings.m_ModbusOper));
        // The drive answers again, so a reconnect that was still allowed would succeed during the
        // wait and show up in the checks.
        m_sim.ClearFaults();
        QTest::qWait(1200); // two more cycles
        QVERIFY(!IsLinkOpen(&settings.m_ModbusOper));
        QCOMPARE(PaneText(frame, PaneFirmware), QString("MCU: --"));
        frame.close();
        frame.m_bReconnectAllowed = true;
    }

    void shutdownSendsNothingAfterThePortClosed()
    {
        CSysParam& settings = GetSysParam();
        // Held by pointer so that the frame can be destroyed in the middle of the test, with the
        // checks going on afterwards.
        auto frame = std::make_unique<CMainFrame>(settings);
        frame->show();
        AddDevice(*frame);
        QVERIFY(WaitForPane(*frame, PaneFirmware, [](const QString& t) { return t != "MCU: --"; }));
        // Fetched while the frame lives, to be used once it is gone.
        const platform::HWND handle = frame->GetSafeHwnd();
        frame->close();
        QVERIFY(!frame->IsStatusPollRunning());
        QVERIFY(!IsLinkOpen(&settings.m_ModbusOper));
        // Requests sent before and during the close are allowed; from here on a single one fails
        // the test.
        m_sim.ClearRequests();
        frame.reset();
        QVERIFY(!platform::PostMessage(handle, WM_STATUS_REFRESH)); // the frame is gone: harmless
        QTest::qWait(1200);
        QCOMPARE(m_sim.RequestCount(), size_t(0));
    }

    void pollPausesWhileTheAddDeviceDialogIsOpen()
    {
        CMainFrame frame(GetSysParam());
        frame.show();
        AddDevice(frame);
        QVERIFY(frame.IsStatusPollRunning());
        // Both results start at values that fail, so the test cannot pass if the dialog never
        // shows and the action never runs.
        bool pausedWhileOpen = false;
        size_t requestsWhileOpen = 1;
        // Capturing by reference works because RunCommand returns only after the dialog has
        // closed, while these variables still exist.
        WhenDialogShows<CDeviceAddDlg>([&](CDeviceAddDlg* dialog) {
            pausedWhileOpen = !frame.IsStatusPollRunning();
            m_sim.ClearRequests();
            QTest::qWait(1200); // two poll periods
            requestsWhileOpen = m_sim.RequestCount();
            dialog->reject();
        });
        frame.RunCommand(ID_ADD_DEVICE);
        QVERIFY(pausedWhileOpen);
        QCOMPARE(requestsWhileOpen, size_t(0));
        QVERIFY(frame.IsStatusPollRunning()); // cancelled: the poll goes on
        frame.close();
    }

    void childFramesAreKeptOnce()
    {
        // Declared outside the inner block, so it outlives the frame that works with it.
        CMainFrameRegistry windows;
        windows.SetChildFactory(ChildKind::Parameter, [](CMainFrame*) { return new QLabel("parameters"); });
        CSysParam& settings = GetSysParam();
        {
            CMainFrame frame(settings, nullptr, windows);
            frame.show();
            AddDevice(frame); // opens the parameter view with the device
            QMdiSubWindow* first = frame.ChildFrame(ChildKind::Parameter);
            QVERIFY(first);
            QCOMPARE(first->windowTitle(), QString("Parameter View"));
            frame.RunCommand(ID_PARA_VIEW);
            // The same pointer, not merely one window: the command brings the existing view back
            // instead of replacing it.
            QCOMPARE(frame.ChildFrame(ChildKind::Parameter), first);
            QCOMPARE(frame.MdiArea()->subWindowList().size(), 1);

            first->close(); // deleted on close: the frame hears 1226 and forgets it
            // The window is deleted by a later event, so the frame's pointer is checked repeatedly
            // until it is null.
            QTRY_VERIFY(!frame.ChildFrame(ChildKind::Parameter));
            frame.RunCommand(ID_PARA_VIEW);
            QVERIFY(frame.ChildFrame(ChildKind::Parameter));
            QCOMPARE(frame.MdiArea()->subWindowList().size(), 1);

            // Another device: the old view goes later than the new one opens; the frame keeps the new.
            AddDevice(frame);
            QMdiSubWindow* renewed = frame.ChildFrame(ChildKind::Parameter);
            QVERIFY(renewed);
            // Long enough for the late deletion of the old view to arrive. If the frame took that
            // for the closing of the new one, it would forget a window that is still open.
            QTest::qWait(100);
            QCOMPARE(frame.ChildFrame(ChildKind::Parameter), renewed);
            frame.RunCommand(ID_PARA_VIEW);
            QCOMPARE(frame.MdiArea()->subWindowList().size(), 1);
            frame.close();
        }
    }

    // Cascade leaves every child a usable size, tile stacks them across the whole width, arrange
    // puts the minimised ones along the bottom; the tool-bar check follows the tool bar.
    void windowCommandsArrangeTheChildren()
    {
        CMainFrameRegistry windows;
        for (ChildKind kind : {ChildKind::Parameter, ChildKind::Function, ChildKind::Scope})
            windows.SetChildFactory(kind, [](CMainFrame*) { return new QLabel("view"); });
        {
            CMainFrame frame(GetSysParam(), nullptr, windows);
            frame.resize(1200, 900);
            frame.show();
            // The geometry checked below is that of a laid-out window, so the test waits until the
            // frame is really on the screen.
            QVERIFY(QTest::qWaitForWindowExposed(&frame));
            AddDevice(frame);
            frame.RunCommand(ID_FUNCTION_VIEW);
            frame.RunCommand(ID_SCOPE_VIEW);
            const QList<QMdiSubWindow*> children = frame.MdiArea()->subWindowList();
            // Adding the device opened the parameter view and the two commands opened the others.
            QCOMPARE(children.size(), 3);
            const QRect area = frame.MdiArea()->viewport()->rect();
            const int title =
                children[0]->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, children[0]);

            frame.RunCommand(ID_WINDOW_CASCADE);
            QList<int> tops;
            for (QMdiSubWindow* child : children) {
                QVERIFY(!child->isMaximized());
                QVERIFY(child->height() >= area.height() / 2 && child->width() >= area.width() / 2);
                QVERIFY(area.contains(child->geometry()));
                tops << child->y();
            }
            // The list need not be in cascade order, so the tops are sorted first. With a title
            // bar of 24 pixels they have to be 0, 24 and 48: each title stays visible below the
            // one before.
            std::sort(tops.begin(), tops.end());
            QCOMPARE(tops, (QList<int>{0, title, 2 * title}));
            QVERIFY(frame.grab().save(testenv::BinDir() + "/../mainframe-cascade.png", "PNG"));

            frame.RunCommand(ID_WINDOW_TILE_HORZ);
            // Starting at -1 makes the first child begin at y = 0. QRect::bottom() is the last row
            // inside, so a child 300 high at the top ends at 299 and the next has to begin at 300,
            // without gap or overlap.
            int bottom = -1;
            for (QMdiSubWindow* child : frame.MdiArea()->subWindowList(QMdiArea::CreationOrder)) {
                QCOMPARE(child->x(), 0);
                QCOMPARE(child->width(), area.width());
                QCOMPARE(child->y(), bottom + 1);
                QVERIFY(child->height() > 2 * title);
                bottom = child->geometry().bottom();
            }
            QCOMPARE(bottom, area.bottom());
            QVERIFY(frame.grab().save(testenv::BinDir() + "/../mainframe-tile.png", "PNG"));

            children[0]->showMinimized();
            children[2]->showMinimized();
            frame.RunCommand(ID_WINDOW_ARRANGE);
            // The minimised windows stand side by side from the left edge: the third child begins
            // where the first one ends, and the second, which is not minimised, takes no place.
            QCOMPARE(children[0]->geometry().bottomLeft(), QPoint(0, area.bottom()));
            QCOMPARE(children[2]->geometry().bottomLeft(), QPoint(children[0]->width(), area.bottom()));

            QToolBar* bar = frame.findChild<QToolBar*>("DeviceToolBar");
            QVERIFY(bar->isVisible() && frame.Action(ID_VIEW_TOOLBAR)->isChecked());
            frame.Action(ID_VIEW_TOOLBAR)->trigger();
            QVERIFY(!bar->isVisible() && !frame.Action(ID_VIEW_TOOLBAR)->isChecked());
            frame.Action(ID_VIEW_TOOLBAR)->trigger();
            QVERIFY(bar->isVisible() && frame.Action(ID_VIEW_TOOLBAR)->isChecked());
            frame.close();
        }
    }

    void firmwareLoaderThatRunsOnlyComesToTheFront()
    {
        CMainFrame frame(GetSysParam());
        // A name with the process id keeps the test from reaching a loader that is really running,
        // or one of a parallel run.
        const QString name = QStringLiteral("fenwright-test-%1").arg(QCoreApplication::applicationPid());
        CMainFrame::SetFirmwareLoaderName(name);
        // None runs: the advice, then the start (the scratch installation has no loader to start).
        frame.RunCommand(ID_FIRMWARE_LOADER);
        QCOMPARE(m_prompts, QStringList{LoadResString(1062)});

        m_prompts.clear();
        QLocalServer loader;
        // Listening under this name is what makes the loader count as running for the command
        // below.
        QVERIFY(loader.listen(name));
        QByteArray asked;
        connect(&loader, &QLocalServer::newConnection, this, [&] {
            // One signal may stand for several connections; the loop ends when
            // nextPendingConnection returns null. The data may come in pieces, so it is appended.
            while (QLocalSocket* socket = loader.nextPendingConnection())
                connect(socket, &QLocalSocket::readyRead, this,
                        [&asked, socket] { asked += socket->readAll(); });
        });
        frame.RunCommand(ID_FIRMWARE_LOADER);
        QVERIFY(m_prompts.isEmpty());
        QTRY_VERIFY(asked.contains("activate"));
        // The setter is static and its value outlasts this frame, so the usual name is restored.
        CMainFrame::SetFirmwareLoaderName(QStringLiteral("Fenwright"));
    }

    void helpCommandOpensTheHelpFileOfTheLanguage()
    {
        CMainFrame frame(GetSysParam());
        HelpOpener opener;
        // Replaces the desktop's handling of file URLs for the whole process. It is taken off
        // again at the end, because the opener is a local object.
        QDesktopServices::setUrlHandler("file", &opener, "Open");
        const QString file = m_install + "/Dravelin(En).chm";
        QFile::remove(file);
        frame.RunCommand(32797);
        QCOMPARE(m_prompts, QStringList{GetLangString("IDS_MainFrm_34")});
        QVERIFY(opener.opened.isEmpty());

        m_prompts.clear();
        // An empty file is enough, as only its existence decides between the message and the
        // opening.
        QFile help(file);
        QVERIFY(help.open(QIODevice::WriteOnly));
        help.close();
        frame.RunCommand(32797);
        QVERIFY(m_prompts.isEmpty());
        QCOMPARE(opener.opened, QList<QUrl>{QUrl::fromLocalFile(file)});
        QDesktopServices::unsetUrlHandler("file");
        QFile::remove(file);
    }

    void databaseSwitchStaysInTheDatabaseFolder()
    {
        CSysParam& settings = GetSysParam();
        CMainFrame frame(settings);
        m_openFile = testenv::BinDir() + "/RoruZiza/Devices_En/KV620A.mdb"; // same name, other folder
        frame.RunCommand(ID_PARA_DISCONN_VIEW);
        // One message and an unchanged database: the choice is refused because of its folder,
        // although a file of that name exists in the proper one too.
        QCOMPARE(m_prompts.size(), 1);
        QCOMPARE(settings.m_strDatabase, QString("KV620R.mdb"));

        m_prompts.clear();
        m_openFile = settings.m_strDatabaseDir + "/KV620A.mdb";
        frame.RunCommand(ID_PARA_DISCONN_VIEW);
        QVERIFY2(m_prompts.isEmpty(), qPrintable(m_prompts.join('|')));
        QCOMPARE(settings.m_strDatabase, QString("KV620A.mdb"));
        CDBPARAMETER record;
        // P2268 exists in KV620R but not in KV620A, so looking it up tells which records are
        // really loaded, independent of the name in the settings.
        QVERIFY(!settings.GetParam("P2268", record)); // KV620A lacks it

        // An open parameter view is rebuilt on the new records, not left closed.
        int views = 0;
        frame.Registry().SetChildFactory(ChildKind::Parameter, [&views](CMainFrame*) {
            ++views;
            return new QLabel("parameters");
        });
        frame.UpdateCommandStates();
        frame.show();
        frame.RunCommand(ID_PARA_VIEW);
        QVERIFY(frame.ChildFrame(ChildKind::Parameter));
        // Also returns the shared settings to KV620R, which the next test expects.
        m_openFile = settings.m_strDatabaseDir + "/KV620R.mdb";
        frame.RunCommand(ID_PARA_DISCONN_VIEW);
        QCOMPARE(settings.m_strDatabase, QString("KV620R.mdb"));
        QVERIFY(settings.GetParam("P2268", record));
        // One view made by the command and one by the switch back; a count of 1 would mean that
        // the old view was kept on the previous records.
        QCOMPARE(views, 2);
        QTest::qWait(100); // the closed view is deleted meanwhile
        QVERIFY(frame.ChildFrame(ChildKind::Parameter));
        QCOMPARE(frame.MdiArea()->subWindowList().size(), 1);
        m_openFile.clear();
    }

    void addDeviceWithABrokenDatabaseChangesNothing()
    {
        CSysParam& settings = GetSysParam();
        CMainFrame frame(settings);
        frame.show();
        AddDevice(frame);
        const QString label = frame.ConnectionLabelText();
        QVERIFY(label.contains("_KV620R]"));
        const int records = settings.m_ParamMap.GetCount();
        const QString config = m_install + "/RoruZiza/config.ini";
        // A file that cannot be read gives an empty array. The check for the DSN entry below rules
        // that out for the first reading, so two failed readings cannot pass as equal.
        const auto readConfig = [&config] {
            QFile file(config);
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        };
        const QByteArray before = readConfig();
        QVERIFY(before.contains("DSN=KV620R.mdb"));

        const QString broken = settings.m_strDatabaseDir + "/KV620A.mdb";
        const QString kept = broken + ".kept";
        QVERIFY(QFile::rename(broken, kept));
        struct Case
        {
            const char* name;
            const char* sql; // on a copy of the good file; null: not a database at all
        } cases[] = {{"garbage", nullptr}, {"no groups", "DROP TABLE GROUPS"}};
        for (const Case& c : cases) {
            QFile::remove(broken);
            // The two cases break at different depths: the copy without GROUPS is a valid database
            // that lacks a table, while the other file is no database at all.
            if (c.sql) {
                QVERIFY(QFile::copy(kept, broken));
                sqlite3* db = nullptr;
                QVERIFY(sqlite3_open(broken.toUtf8().constData(), &db) == SQLITE_OK);
                // The result is kept and checked only after the close, so the file is not left
                // open when the statement fails.
                const bool changed = sqlite3_exec(db, c.sql, nullptr, nullptr, nullptr) == SQLITE_OK;
                sqlite3_close(db);
                QVERIFY(changed);
            } else {
                QFile file(broken);
                QVERIFY(file.open(QIODevice::WriteOnly));
                file.write("not a database");
            }
            WhenDialogShows<CDeviceAddDlg>([](CDeviceAddDlg* dialog) {
                // The model box is recognised by its contents, as the one that lists both models;
                // the other boxes stay as configured.
                for (QComboBox* combo : dialog->findChildren<QComboBox*>())
                    if (combo->findText("KV620A") >= 0 && combo->findText("KV620R") >= 0)
                        combo->setCurrentIndex(combo->findText("KV620A"));
                dialog->OnConfirm();
            });
            frame.RunCommand(ID_ADD_DEVICE);
            QCOMPARE(settings.m_strDatabase, QString("KV620R.mdb"));
            QVERIFY2(settings.m_pDeviceModel && settings.m_pDeviceModel->m_strName == "KV620R", c.name);
            QCOMPARE(frame.ConnectionLabelText(), label);
            QCOMPARE(settings.m_ParamMap.GetCount(), records);
            CDBPARAMETER record;
            QVERIFY(settings.GetParam("P2268", record)); // KV620R's, which KV620A lacks
            QVERIFY(settings.LoadGroups());              // on the previous file again
            QCOMPARE(readConfig(), before);
            // The file could be intact while the settings in memory already hold the broken
            // choice. Saving would then write it out, so the bytes are compared once more.
            settings.SaveConfig(); // as at exit
            QCOMPARE(readConfig(), before);
        }
        // QFile::rename does not overwrite, so the broken file has to go before the kept one gets
        // its name back.
        QFile::remove(broken);
        QVERIFY(QFile::rename(kept, broken));
        frame.close();
    }
};

// Creates the QApplication that the widgets need. The generated moc code is included after it
// because the classes with Q_OBJECT are defined in this source file.
QTEST_MAIN(MainFrameTest)
#include "MainFrameTest.moc"
