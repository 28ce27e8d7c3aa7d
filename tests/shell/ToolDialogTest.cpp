// The main frame's tool dialogs: the registry by command id (modeless and modal), the commands
// this shell wires, the visual styles, the text-only items, the desktop tools and the
// frequency-response dispatch by register 0x303C.
#include "shell/kovalin/MainFrame.h"

#include "link/kovalin/ModbusRTU2.h"
#include "link/kovalin/ModbusRTUOper.h"
#include "params/kovalin/IniHelpers.h"
#include "params/kovalin/SysParam.h"
#include "platform/UserPrompt.h"
#include "platform/kovalin/LangText.h"
#include "shell/kovalin/ParamLoginDlg.h"
#include "shell/kovalin/ShellRegistration.h"
#include "sim/drive/DriveSim.h"
#include "support/ConnectedProgram.h"
#include "support/TestEnv.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QTimer>
#include <QtTest>

using namespace kovalin;

namespace {

// Tests how the main frame opens its tools: a command id is looked up in a registry of factories,
// and the dialog made there is kept as one modeless window or run as a modal one and deleted. This
// empty consumer stands for a running scope stream in the last case, where the frequency-response
// window must be refused. All cases share one connected drive and the settings from GetSysParam,
// and since Shutdown closes the port, a case that calls it must connect again.
struct Consumer : InterfaceOSCDataChang
{
    void OnOSCDataChange(const BYTE*, int) override {}
};

// Stands in for the tuning window: records the pages it is opened at.
class PagedDialog : public QDialog, public shell::IPageSelector
{
    Q_OBJECT
public:
    using QDialog::QDialog;
    void SelectPage(int page) override { pages.append(page); }
    // The page numbers in the order they were requested, repeats included.
    QList<int> pages;
};

} // namespace

class ToolDialogTest : public QObject
{
    Q_OBJECT
    testsupport::ConnectedProgram m_program;
    QString m_install;
    // Refers into m_program, so it has to stay declared after it.
    sim::DriveSim& m_drive = m_program.drive;
    QStringList m_prompts;

private slots:
    void initTestCase()
    {
        SetUILanguage(LANG_ENGLISH_US);
        testsupport::ConnectedProgram::Options options;
        options.model.clear(); // registers only
        QString error;
        QVERIFY2(m_program.Start("tooldialogs", options, &error), qPrintable(error));
        m_install = m_program.install;
        platform::SetPromptHandler([this](const platform::PromptRequest& r) {
            m_prompts << r.text;
            // Answers at once with the default, so that no prompt can stop the run.
            return platform::DefaultAnswer(r);
        });
    }
    void cleanupTestCase()
    {
        platform::SetPromptHandler(nullptr);
        m_program.Stop();
    }

    void modelessIsOneWindowUntilClosed()
    {
        int made = 0;
        CMainFrameRegistry windows;
        windows.SetToolDialog(32863, [&made](CMainFrame* frame) {
            ++made;
            auto* d = new QDialog(frame);
            d->resize(200, 100);
            return d;
        });
        // A QPointer turns null when its object is deleted, which lets the test tell a deleted
        // window from a hidden one.
        QPointer<QDialog> first;
        {
            CMainFrame frame(GetSysParam(), nullptr, windows);
            frame.resize(1000, 700);
            frame.show();
            QVERIFY(frame.Action(32863)->isEnabled());
            QVERIFY(!frame.Action(32874)->isEnabled()); // no dialog registered
            frame.RunCommand(32863);
            first = frame.ToolWindow(32863);
            QVERIFY(first);
            QVERIFY(first->isVisible());
            QCOMPARE(first->parentWidget(), &frame);
            QCOMPARE(first->frameGeometry().center(), frame.frameGeometry().center());
            // The window is still open, so the command must reuse it without calling the factory
            // again.
            frame.RunCommand(32863);
            QCOMPARE(frame.ToolWindow(32863), first.data());
            QCOMPARE(made, 1);
            first->close();
            // After a close the frame may not hand out the old window: the factory runs a second
            // time.
            frame.RunCommand(32863);
            QCOMPARE(made, 2);
            QVERIFY(!first); // the closed one was deleted
            first = frame.ToolWindow(32863);
            QVERIFY(first && first->isVisible());
            // Called while the second window is still open, to check that the frame removes it by
            // itself.
            frame.Shutdown();
            QVERIFY(!first); // deleted at shutdown, after the port closed
            QVERIFY(!GetSysParam().m_pModbus->IsPortOpen());
        }
        // The later cases need the port that Shutdown closed.
        QVERIFY(GetSysParam().Connect());
    }

    void tuneDialogOpensAtAPage()
    {
        CMainFrameRegistry windows;
        windows.SetToolDialog(32869, [](CMainFrame* frame) -> QDialog* { return new PagedDialog(frame); });
        CSysParam& settings = GetSysParam();
        {
            CMainFrame frame(settings, nullptr, windows);
            frame.show();
            settings.m_bLinearMotor = FALSE;
            frame.RunCommand(32869);
            // The cast depends on PagedDialog having its own Q_OBJECT; without it the type could
            // not be told from a plain QDialog.
            auto* tune = qobject_cast<PagedDialog*>(frame.ToolWindow(32869));
            QVERIFY(tune && tune->isVisible());
            settings.m_bLinearMotor = TRUE;
            // The window is already open, so the command just selects the page again, this time
            // the one for a linear motor.
            frame.RunCommand(32869);
            frame.ShowTuneDialog(3);
            QCOMPARE(frame.ToolWindow(32869), tune);
            // The command picks page 0 for a rotary motor and 1 for a linear one, and
            // ShowTuneDialog passes its argument 3 straight on.
            QCOMPARE(tune->pages, (QList<int>{0, 1, 3}));
            // The flag belongs to the shared settings and would change later cases if left set.
            settings.m_bLinearMotor = FALSE;
            frame.Shutdown();
        }
        QVERIFY(settings.Connect());
    }

    void modalIsMadeRunAndDeleted()
    {
        int made = 0;
        QPointer<QDialog> shown;
        CMainFrameRegistry windows;
        // The last argument, true, registers the dialog as modal.
        windows.SetToolDialog(
            32924,
            [&](CMainFrame* frame) {
                ++made;
                auto* d = new QDialog(frame);
                shown = d;
                // RunCommand does not return until a modal dialog ends. The timer fires in the
                // dialog's own event loop and accepts it; without it the test would hang here.
                QTimer::singleShot(50, d, &QDialog::accept);
                return d;
            },
            true);
        CMainFrame frame(GetSysParam(), nullptr, windows);
        frame.RunCommand(32924);
        QCOMPARE(made, 1);
        // Null after RunCommand, so the dialog was deleted and not just hidden.
        QVERIFY(!shown);
        QVERIFY(!frame.ToolWindow(32924));
        // An empty factory withdraws the command; the action turns grey at the next
        // UpdateCommandStates.
        frame.Registry().SetToolDialog(32924, nullptr);
        frame.UpdateCommandStates();
        QVERIFY(!frame.Action(32924)->isEnabled());
    }

    void shellCommandsAndTheirRules()
    {
        CMainFrameRegistry windows;
        RegisterShellWindows(windows);
        CSysParam& settings = GetSysParam();
        CMainFrame frame(settings, nullptr, windows);
        frame.resize(1000, 700);
        frame.show();
        for (int id : {32795, 32807, int(ID_SERVO_ERRHELP), 32918, 32923})
            QVERIFY2(frame.Action(id)->isEnabled(), qPrintable(QString::number(id)));
        // The modal ones run and are gone afterwards; the fault manager also opens from a double
        // click on the fault pane (2501) and the state pane (2506).
        QStringList ran;
        // Notes the object name of the visible modal dialog and ends it. It has to be scheduled
        // before the call that opens the dialog, since that call blocks.
        auto closeModal = [&ran] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible() && d->isModal()) {
                    ran << d->objectName();
                    d->done(QDialog::Rejected);
                }
        };
        for (int id : {32923, 32918, int(ID_SERVO_ERRHELP), 32807}) {
            QTimer::singleShot(100, closeModal);
            frame.RunCommand(id);
        }
        // A double click blocks in the same way as RunCommand, so the timer is started first here
        // too.
        for (int pane : {3, 1}) {
            QTimer::singleShot(100, closeModal);
            QTest::mouseDClick(static_cast<QWidget*>(frame.StatusPaneLabel(pane)), Qt::LeftButton);
        }
        // Four commands in the order they were run, then the two double clicks, which both open
        // 6121.
        QCOMPARE(ran, (QStringList{"809", "6133", "6121", QString::number(CDlgParamUserLogin::IDD), "6121",
                                   "6121"}));
        // Looks through all top-level widgets, hidden ones included, so a dialog that was closed
        // but not deleted would be found.
        for (QWidget* w : QApplication::topLevelWidgets())
            QVERIFY(!QStringList({"809", "6133", "6121"}).contains(w->objectName()));
        // Logged in: the login command is disabled and does nothing.
        settings.m_bUserLogin = TRUE;
        frame.UpdateCommandStates();
        QVERIFY(!frame.Action(32807)->isEnabled());
        ran.clear();
        // Would record and close a login dialog if one opened, so the test fails in that case and
        // does not hang.
        QTimer::singleShot(100, closeModal);
        frame.RunCommand(32807);
        // Runs the event loop past the 100 ms timer, so that it has fired before the list is found
        // empty.
        QTest::qWait(150);
        QVERIFY(ran.isEmpty());
        // Back to logged out, as the settings are shared with the other cases.
        settings.m_bUserLogin = FALSE;
        // The real-time monitor is modeless: one window until closed.
        frame.RunCommand(32795);
        QPointer<QDialog> monitor = frame.ToolWindow(32795);
        QVERIFY(monitor && monitor->isVisible());
        QCOMPARE(monitor->objectName(), QString("175"));
        frame.RunCommand(32795);
        QCOMPARE(frame.ToolWindow(32795), monitor.data());
        frame.Shutdown(); // closes the port: the next case opens it again
        QVERIFY(!monitor);
        QVERIFY(settings.Connect());
    }

    void stylesTextsAndDesktopTools()
    {
        CMainFrame frame(GetSysParam());
        // Every style command sets style 213, which is the one checked.
        for (int id : {205, 209, 215}) {
            frame.RunCommand(id);
            QCOMPARE(CMainFrame::VisualStyle(), 213);
            // Goes through the whole range of style actions, so a check mark left on the style
            // just requested would be noticed.
            for (int other = ID_STYLE_FIRST; other <= ID_STYLE_LAST; ++other)
                QCOMPARE(frame.Action(other)->isChecked(), other == 213);
        }
        // Items with a text only: enabled, labelled, and doing nothing.
        for (int id : {32785, 32793, 32802, 32805, 32806, 32810, 32813, 32826, 32828}) {
            QVERIFY2(frame.Action(id)->isEnabled(), qPrintable(QString::number(id)));
            QVERIFY(!frame.Action(id)->text().isEmpty());
        }
        QCOMPARE(frame.Action(32828)->text(), QString("One-key Tuning"));

        // The calculator, paint and editor commands start the first program of their list found on
        // the PATH; none found: a message naming them.
        const QString bin = testenv::ScratchDir("tooldialogs_path");
        const QString marker = bin + "/started";
        const QByteArray savedPath = qgetenv("PATH");
        for (int id : {32919, 32920, 32921}) {
            const QString program = bin + "/" + CMainFrame::DesktopToolCandidates(id).constLast();
            QFile script(program);
            QVERIFY(script.open(QIODevice::WriteOnly));
            // Each script appends its command id to the marker file. The shell is given by full
            // path because PATH is about to be replaced.
            script.write(QString("#!/bin/sh\necho %1 >> '%2'\n").arg(id).arg(marker).toUtf8());
            script.close();
            script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        // PATH is replaced, not extended, so that no real calculator, paint program or editor can
        // start.
        qputenv("PATH", bin.toUtf8());
        m_prompts.clear();
        for (int id : {32919, 32920, 32921})
            frame.RunCommand(id);
        // Three lines of five digits and a line feed make 3 x 6 = 18 bytes. The programs run on
        // their own, so the size is awaited.
        QTRY_COMPARE(QFileInfo(marker).size(), qint64(18)); // three lines of "329xx\n"
        QVERIFY(m_prompts.isEmpty());
        // A folder that does not exist, so no candidate can be found and the message must appear.
        qputenv("PATH", (bin + "/none").toUtf8());
        frame.RunCommand(32921);
        // Restored before the checks, because a failed check leaves the function at once.
        qputenv("PATH", savedPath);
        QCOMPARE(m_prompts.size(), 1);
        QVERIFY(m_prompts[0].contains("gedit"));
        frame.Shutdown();
        QVERIFY(GetSysParam().Connect());
    }

    void frequencyResponseByRegister303C()
    {
        QStringList made;
        QPointer<QWidget> last;
        auto library = [&](const char* name) {
            // The name is captured by value, since the parameter is gone by the time the factory
            // runs; the two locals outside are captured by reference.
            return [&, name](CInterfaceModbusRtu* link, QWidget* parent) -> QWidget* {
                made << name;
                // An extra entry makes the comparison of the list fail if the window is given any
                // link but the shared one.
                if (link != &GetSysParam().m_ModbusOper)
                    made << "another link";
                auto* w = new QDialog(parent);
                w->resize(300, 200);
                last = w;
                return w;
            };
        };
        CMainFrame frame(GetSysParam());
        frame.UpdateCommandStates();
        // The command needs a library, and the action shows the change when UpdateCommandStates
        // runs, so that is called again after the libraries are set.
        QVERIFY(!frame.Action(32815)->isEnabled()); // no library yet
        frame.Registry().SetFrequencyResponseLibraries(library("new"), library("old"));
        frame.resize(1000, 700);
        frame.show();
        frame.UpdateCommandStates();
        QVERIFY(frame.Action(32815)->isEnabled());

        struct Case
        {
            // No value means that the register is not mapped and the drive cannot supply it.
            std::optional<uint16_t> reg;
            const char* expected;
        };
        // A register that cannot be read leads to the new library, as does 0x0014; 0x0004, which
        // differs from it in bit 4 alone, leads to the old one.
        for (const Case& c : {Case{std::nullopt, "new"}, Case{0x0014, "new"}, Case{0x0004, "old"}}) {
            if (c.reg)
                m_drive.SetRegister(0x303C, *c.reg);
            else
                m_drive.UnmapRegister(0x303C);
            made.clear();
            frame.RunCommand(32815);
            QCOMPARE(made, QStringList{c.expected});
            QVERIFY(last && last->isVisible());
            // The window is centred on the frame, which is why both were given a size.
            QCOMPARE(last->frameGeometry().center(), frame.frameGeometry().center());
        }
        // While the scope streams: the message only.
        Consumer consumer;
        GetSysParam().m_pModbus->SetStreamConsumer(&consumer);
        made.clear();
        m_prompts.clear();
        m_drive.ClearRequests();
        // Takes the message route in place of the command, and the same refusal must apply.
        platform::SendMessage(&frame, WM_SHOW_FRF_DLG, 0, 0);
        QCOMPARE(m_prompts, QStringList{LoadResString(35317)});
        QVERIFY(made.isEmpty());
        // The stream is checked before register 0x303C is read, so nothing may go out on the busy
        // line.
        QCOMPARE(m_drive.RequestCount(), size_t(0));
        // The consumer is a local, so the link must let go of it before the function ends.
        GetSysParam().m_pModbus->ClearStreamConsumer();
    }
};

QTEST_MAIN(ToolDialogTest)
#include "ToolDialogTest.moc"
