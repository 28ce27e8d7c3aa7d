// The gain-tuning window over the simulated drive on a pty, through the program's drive link and
// the shipped KV620R model: page selection, the gain pages, easy tuning to the end, the manual test
// and what closing puts back; screenshots of the window and its dialogs.
#include "tuning/kovalin/AutoTuneParamResultDialog.h"
#include "tuning/kovalin/ETuneDlg.h"
#include "tuning/kovalin/ManualTuneDlg.h"
#include "tuning/kovalin/STuneDlg.h"
#include "tuning/kovalin/TuneDlg.h"
#include "tuning/kovalin/TuneGainPages.h"
#include "tuning/kovalin/TuneLimitSettingDlg.h"

#include "link/kovalin/ModbusRTU2.h"
#include "params/kovalin/IniHelpers.h"
#include "params/kovalin/SysParam.h"
#include "platform/UserPrompt.h"
#include "platform/kovalin/LangText.h"
#include "shell/controls/TStackedDialog.h"
#include "shell/controls/WebWnd.h"
#include "shell/controls/kovalin/FuncodeLedCtrl.h"
#include "shell/kovalin/MainFrame.h"
#include "sim/drive/DriveSim.h"
#include "sim/drive/TuneResponder.h"
#include "support/TestEnv.h"

#include <QComboBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

using namespace kovalin;

// One simulated drive and one open port serve all the slots, and register values carry over from
// slot to slot. A slot therefore seeds the registers it depends on and puts back shared state it
// changes. Qt Test runs the slots in the order they are declared, which the last one relies on.
class TuneWindowTest : public QObject
{
    Q_OBJECT
    sim::DriveSim m_sim;
    // Kept as a member because the servo-fault slot swaps its script and has to restore it.
    std::shared_ptr<sim::TuneResponder> m_tune;
    QStringList m_prompts;

    // Reads the raw Modbus requests: byte 1 is the function, bytes 2 and 3 the register, bytes 4
    // and 5 the value, high byte first. A frame 01 06 00 22 04 B1 is a write of 1201 to register
    // 34. Only function 0x06 is matched, so a write of several registers in one request does not
    // appear. The values come back as decimal text in the order they were sent, repeats included.
    QStringList Writes(uint16_t reg) const
    {
        QStringList out;
        // The length test comes first, as the later conditions and the value read index up to byte
        // 5.
        for (const auto& r : m_sim.Requests())
            if (r.frame.size() >= 6 && r.frame[1] == 0x06 && ((r.frame[2] << 8) | r.frame[3]) == reg)
                out.append(QString::number((r.frame[4] << 8) | r.frame[5]));
        return out;
    }

private slots:
    void initTestCase()
    {
        SetUILanguage(LANG_CHINESE_SIMPLIFIED);
        platform::SetPromptHandler([this](const platform::PromptRequest& r) {
            m_prompts.append(r.text);
            return platform::DefaultAnswer(r);
        });
        SetExeDirectory(testenv::BinDir() + "/");
        CSysParam& sys = GetSysParam();
        sys.m_strDatabaseDir = testenv::BinDir() + "/RoruZiza/Devices/";
        sys.m_strDatabase = "KV620R.mdb";
        QVERIFY(sys.OpenParamDatabase());
        QVERIFY(sys.LoadParameters());
        sys.m_Access.m_strFactoryPassword = "4660";
        sys.m_bLowWordFirst = TRUE;
        m_sim.SetLowWordFirst(true);
        // The drive is seeded from the same database the program has just loaded, so both sides
        // know the same parameters. The bound catches a load that yields next to nothing.
        QVERIFY(m_sim.SeedFromModelDatabase((sys.m_strDatabaseDir + sys.m_strDatabase).toStdString()) > 250);
        m_sim.SeedStatusRegisters();
        m_sim.EnableMotion();
        m_tune = sim::TuneResponder::Attach(m_sim);
        // The drive steps through these stages 150 ms apart, so a run takes well under the 5
        // seconds the tests allow; stage 7 is the one that ends it.
        m_tune->SetScript({3, 3, 4, 5, 7}, std::chrono::milliseconds(150));
        // The value the drive puts in 0x0600 through the tuning; the result table is later
        // searched for it.
        m_tune->SetTunedValues({{0x0600, 500}});
        QVERIFY(m_sim.Start());
        QVERIFY(
            sys.m_pModbus->OpenPort(QString::fromStdString(m_sim.SlavePath()), 57600, NOPARITY, TWOSTOPBITS));
        sys.m_bConnected = TRUE;
        sys.m_nServoState = 1;
    }
    void cleanupTestCase()
    {
        // The flag falls before the link closes, and the link closes before the drive stops, so
        // nothing is left talking to a drive that is gone.
        GetSysParam().m_bConnected = FALSE;
        CloseLink(&GetSysParam().m_ModbusOper);
        m_sim.Stop();
        SetExeDirectory(QString());
        platform::SetPromptHandler({});
    }
    void init()
    {
        // Clears the two logs only; the registers keep what the previous slot left in them.
        m_prompts.clear();
        m_sim.ClearRequests();
    }

    void selectPageAsTabled()
    {
        CTuneDlg dlg;
        struct Case
        {
            // The expected place of a page number: the outer tab, the tab inside the automatic
            // page, and the mode of the manual page. A -1 means the value does not apply and is
            // not checked. Pages 2 to 4 give modes 0 to 2, and page 7 ends up on mode 2 as well.
            int page, outer, inner, mode;
        } cases[] = {{0, 0, 0, -1}, {1, 0, 1, -1}, {2, 1, -1, 0},
                     {3, 1, -1, 1}, {4, 1, -1, 2}, {7, 1, -1, 2}};
        auto* mode = dlg.ManualPage()->findChild<QComboBox*>("6364");
        QVERIFY(mode);
        for (const auto& c : cases) {
            dlg.SelectPage(c.page);
            QCOMPARE(dlg.Tabs()->currentIndex(), c.outer);
            if (c.inner >= 0)
                QCOMPARE(dlg.AutoPage()->Tabs()->currentIndex(), c.inner);
            if (c.mode >= 0) {
                QCOMPARE(mode->currentIndex(), c.mode);
                // The combo alone could be right while the stack still shows another page, so the
                // active template is compared too.
                QCOMPARE(dlg.ManualPage()->PageHost()->GetActivePage()->GetTemplateId(),
                         CManualTune::kPageOfMode[c.mode]);
            }
        }
        QCOMPARE(dlg.Tabs()->tabText(0), LoadResString(38200));
        QCOMPARE(dlg.AutoPage()->Tabs()->tabText(1), LoadResString(38203));
        QVERIFY2(m_prompts.isEmpty(), qPrintable(m_prompts.join('|')));
    }

    void gainPagesBindTheirCodes()
    {
        // a code missing from the map leaves its display empty; the others work
        CSysParam& sys = GetSysParam();
        // The entry is taken out just for the time the page is built and goes back before the
        // first check on the page. A failing QVERIFY leaves the slot at once, and the map is
        // shared with the slots that follow.
        CDBPARAMETER removed;
        QVERIFY(sys.m_ParamMap.Lookup("P0036", removed));
        sys.m_ParamMap.RemoveKey("P0036");
        // Register 34 lies behind display 6747, which must therefore open showing 1200.
        m_sim.SetRegister(34, 1200);
        TStackedDialog host;
        auto* page = static_cast<CTuneGainPage*>(
            host.AddPage(CTuneCurrentLoopSettingDlg::IDD, new CTuneCurrentLoopSettingDlg));
        sys.m_ParamMap.SetAt("P0036", removed);
        QVERIFY(page);
        QVERIFY(page->Led(6749)->m_digits.empty());
        QVERIFY(page->Led(6747)->IsValueKnown());
        QCOMPARE(page->Led(6747)->DigitsValue(), 1200);
        QCOMPARE(Writes(0x0500).size(), qsizetype(8)); // at opening and with each of the seven binds
        m_sim.ClearRequests();
        // One press takes the value from 1200 to 1201. It costs exactly one write of the access
        // code and one of the value; the two lists are read separately, so their order is not
        // checked.
        page->Led(6747)->OnButton(3584 + 8);
        QCOMPARE(Writes(0x0500), QStringList{"4660"});
        QCOMPARE(Writes(34), QStringList{"1201"});
        QCOMPARE(m_sim.GetRegister(34), uint16_t(1201));

        // the other two pages bind without the access code
        m_sim.ClearRequests();
        TStackedDialog other;
        auto* speed = static_cast<CTuneGainPage*>(
            other.AddPage(CTuneSpeedLoopSettingDlg::IDD, new CTuneSpeedLoopSettingDlg));
        auto* position = static_cast<CTuneGainPage*>(
            other.AddPage(CTunePositionLoopSettingDlg::IDD, new CTunePositionLoopSettingDlg));
        QVERIFY(speed->Led(6753)->IsValueKnown());
        QVERIFY(position->Led(6752)->IsValueKnown());
        // The log was cleared before these two pages were built, so an empty list covers their
        // opening and their binds.
        QVERIFY(Writes(0x0500).isEmpty());
        QVERIFY2(m_prompts.isEmpty(), qPrintable(m_prompts.join('|')));
    }

    void easyTuningRunsToTheEnd()
    {
        CTuneDlg dlg;
        dlg.resize(1000, 720);
        dlg.SelectPage(1);
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        CETuneDlg* page = dlg.AutoPage()->EasyPage();
        CETune& tune = page->Tune();
        QCOMPARE(tune.m_nSpeed, std::int64_t(600)); // speed limit 3000
        // The limits go straight to the controller, so the run does not need the limit window.
        tune.SetLimits(200000, -200000);
        auto* start = page->findChild<QPushButton*>("1182");
        QTest::mouseClick(start, Qt::LeftButton);
        QVERIFY2(m_prompts.isEmpty(), qPrintable(m_prompts.join('|')));
        QCOMPARE(start->text(), LoadResString(38212));
        QCOMPARE(m_sim.GetRegister(0x3022), uint16_t(1 << 6));
        auto* progress = page->findChild<QProgressBar*>("6096");
        // The bar moves with messages from the monitor, so it is watched while the event loop
        // runs. Reaching 100 means the script has come to stage 7.
        QVERIFY(QTest::qWaitFor([&] { return progress->value() == 100; }, 5000));
        // The same button now has the finish text; the next press on it ends the tuning instead of
        // starting one.
        QCOMPARE(start->text(), LoadResString(38213));
        QVERIFY(page->findChild<QPushButton*>("6964")->isEnabled());
        // 0x3006 carries the heartbeat, and two or more writes show that it kept beating during
        // the run.
        QVERIFY(Writes(0x3006).size() >= 2);
        // the result table: raw value before, the tuned one after
        // The result table opens beside its button, but inside the screen: the window stands at
        // the screen's right edge, where the table would stick out.
        dlg.move(dlg.screen()->availableGeometry().right() - dlg.frameGeometry().width() + 1, 0);
        page->OnBnClickedShowResult();
        CAutoTuneParamResultDialog* result = page->ResultDialog();
        QVERIFY(result && result->isVisible());
        // QRect's right() and bottom() name the last pixel inside, so equal edges still count as
        // within the screen.
        const QRect screen = result->screen()->availableGeometry(), table = result->frameGeometry();
        QVERIFY(table.left() >= screen.left() && table.top() >= screen.top() &&
                table.bottom() <= screen.bottom());
        // wider than this screen, it starts at its left edge
        QVERIFY(table.right() <= screen.right() || table.left() == screen.left());
        QTableWidget* list = result->List();
        QCOMPARE(list->rowCount(), 11); // every code of the shipped Tune.ini is in the model, each once
        QVERIFY(result->HelpPane()->m_view->CurrentUrl().endsWith("blank.html"));
        QVERIFY(result->Editor() && result->Editor()->IsValueKnown());
        // The row is found by its code, so the check does not depend on the table's order. If the
        // code is absent, row stays -1 and the check below stops before item() could return null.
        int row = -1;
        for (int r = 0; r < list->rowCount(); ++r)
            if (list->item(r, 1)->text().startsWith("[P0600]"))
                row = r;
        QVERIFY(row >= 0);
        // The scripted 500 is shown with one decimal place, as 50.0. The value in the next column
        // is not fixed by this test, so it only has to differ.
        QCOMPARE(list->item(row, 3)->text(), QStringLiteral("50.0"));
        QVERIFY(list->item(row, 4)->text() != list->item(row, 3)->text());
        QVERIFY(result->grab().save(testenv::ShotPath("tune-result-dialog.png"), "PNG"));
        QVERIFY(dlg.grab().save(testenv::ShotPath("tune-window-easy.png"), "PNG"));
        // From here the log holds just what the last press sends, so the list below proves that 2
        // was written once and nothing else went to 0x3023.
        m_sim.ClearRequests();
        QTest::mouseClick(start, Qt::LeftButton); // Done
        QCOMPARE(Writes(0x3023), QStringList{"2"});
        QCOMPARE(start->text(), LoadResString(38211));
        dlg.close();
        // Finishing leaves 2 in the register; closing the window takes the command back to 0.
        QCOMPARE(m_sim.GetRegister(0x3023), uint16_t(0));
        QVERIFY2(m_prompts.isEmpty(), qPrintable(m_prompts.join('|')));
    }

    void easyTuningStopsOnAServoFault()
    {
        // One normal stage, then a fault, so the alarm strikes a run that is already under way.
        m_tune->SetScript({3, sim::TuneResponder::kFault}, std::chrono::milliseconds(150));
        CTuneDlg dlg;
        dlg.SelectPage(1);
        CETuneDlg* page = dlg.AutoPage()->EasyPage();
        page->Tune().SetLimits(1000, 0);
        auto* start = page->findChild<QPushButton*>("1182");
        QTest::mouseClick(start, Qt::LeftButton);
        QVERIFY(QTest::qWaitFor([&] { return !m_prompts.isEmpty(); }, 5000));
        QCOMPARE(m_prompts, QStringList{LoadResString(6283)});
        // After the alarm the page is idle again: run state 0, the start text back and the inputs
        // unlocked.
        QCOMPARE(page->Tune().m_nRunState, 0);
        QCOMPARE(start->text(), LoadResString(38211));
        QVERIFY(page->findChild<QWidget*>("6711")->isEnabled());
        QCOMPARE(m_sim.GetRegister(0x3023), uint16_t(1)); // an alarm writes nothing
        // a fault reset, as the drive takes it from the master
        QVERIFY(GetSysParam().m_ModbusOper.WriteReg16(0x2003, 1, 3));
        // The servo state sits in bits 12 and 13, where 3 is a fault; after the reset they must
        // read 1, that is 0x1000. A register without a value counts as 0 and fails the check.
        QCOMPARE(m_sim.GetRegister(0x2028).value_or(0) & 0x3000, 0x1000);
        // The responder is shared, so the normal script goes back in for whatever runs next.
        m_tune->SetScript({3, 3, 4, 5, 7}, std::chrono::milliseconds(150));
        dlg.close();
        // The 1 left by the alarm stays until the window closes, which withdraws the command.
        QCOMPARE(m_sim.GetRegister(0x3023), uint16_t(0));
    }

    void manualTestAndClosingPutsTheModeBack()
    {
        // The run below changes 0x0400 to 0, so starting from 1 lets the last checks tell a
        // restored value from one that was left alone.
        m_sim.SetRegister(0x0400, 1);
        m_sim.SetRegister(0x0507, 0);
        CTuneDlg dlg;
        dlg.resize(1000, 720);
        dlg.SelectPage(3);
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        CManualTuneDlg* page = dlg.ManualPage();
        QCOMPARE(page->findChild<QWidget*>("6734")->property("text").toString(), QStringLiteral("rpm"));
        page->findChild<QLineEdit*>("6726")->setText("1.5");
        auto* run = page->findChild<QPushButton*>("6731");
        QTest::mouseClick(run, Qt::LeftButton);
        QVERIFY2(m_prompts.isEmpty(), qPrintable(m_prompts.join('|')));
        QCOMPARE(run->text(), LoadResString(38204));
        // The test command is the mode plus one: page 3 is manual mode 1, which gives 2.
        QCOMPARE(m_sim.GetRegister(0x0532), uint16_t(2));
        QCOMPARE(m_sim.GetRegister(0x0400), uint16_t(0));
        // In this mode the amplitude goes out as a whole number with the fraction dropped;
        // rounding would have turned 1.5 into 2.
        QCOMPARE(m_sim.GetRegister(0x0534), uint16_t(1));
        // The mode is locked while the test runs.
        QVERIFY(!page->findChild<QComboBox*>("6364")->isEnabled());
        QVERIFY(dlg.grab().save(testenv::ShotPath("tune-window-manual.png"), "PNG"));
        // Closed with the test still running, so closing has to stop it and then restore the two
        // registers read at opening.
        dlg.close();
        QCOMPARE(m_sim.GetRegister(0x0532), uint16_t(0));
        QCOMPARE(m_sim.GetRegister(0x0400), uint16_t(1));
        QCOMPARE(m_sim.GetRegister(0x0507), uint16_t(0));
    }

    void singleParameterAndLimitWindows()
    {
        // With 0 in this register no tuning is active, which is why control 1181 starts out
        // disabled.
        m_sim.SetRegister(0x1A00, 0);
        CTuneDlg dlg;
        dlg.SelectPage(0);
        CSTuneDlg* page = dlg.AutoPage()->SinglePage();
        QVERIFY(!page->findChild<QWidget*>("1181")->isEnabled());
        QTest::mouseClick(page->findChild<QWidget*>("6769"), Qt::LeftButton);
        // Choosing the option writes at once, without a separate start button, and unlocks control
        // 1181.
        QCOMPARE(m_sim.GetRegister(0x1A00), uint16_t(7));
        QVERIFY(page->findChild<QWidget*>("1181")->isEnabled());
        // Changed behind the page's back: the new level has to arrive through the page's own
        // polling, hence the wait.
        m_sim.SetRegister(0x1A01, 23);
        auto* realtime = page->findChild<QLineEdit*>("6746");
        QVERIFY(QTest::qWaitFor([&] { return realtime->text() == "23"; }, 3000));
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        QVERIFY(dlg.grab().save(testenv::ShotPath("tune-window-single.png"), "PNG"));
        dlg.close();

        CTuneLimitSettingDlg limits;
        limits.show();
        QVERIFY(QTest::qWaitForWindowExposed(&limits));
        QCOMPARE(limits.findChild<QWidget*>("6812")->property("text").toString(),
                 QStringLiteral("ms[0, 300]"));
        QVERIFY(!limits.findChild<QWidget*>("6779")->isEnabled());
        QVERIFY(limits.grab().save(testenv::ShotPath("tune-limit-dialog.png"), "PNG"));
        // enable, jog forward while held, store the position as the positive limit
        QTest::mouseClick(limits.findChild<QPushButton*>("6704"), Qt::LeftButton);
        QVERIFY2(m_prompts.isEmpty(), qPrintable(m_prompts.join('|')));
        QCOMPARE(m_sim.GetRegister(0x3008), uint16_t(1));
        auto* forward = limits.findChild<QPushButton*>("6716");
        QVERIFY(forward->isEnabled());
        // The jog starts from wherever earlier slots left the drive, so the position is compared
        // with this value and not with zero.
        const int32_t start = m_sim.Position();
        QTest::mousePress(forward, Qt::LeftButton);
        // qWait keeps the event loop alive while the button is held; a plain sleep would hold up
        // the window as well.
        QTest::qWait(150);
        QTest::mouseRelease(forward, Qt::LeftButton);
        QVERIFY(m_sim.Position() > start);
        auto* current = limits.findChild<QLineEdit*>("6723");
        // The position is read afresh at each poll, so the check passes once the display has
        // caught up, even if the drive moved on a little after the release.
        QVERIFY(QTest::qWaitFor([&] { return current->text() == QString::number(m_sim.Position()); }, 3000));
        QTest::mouseClick(limits.findChild<QPushButton*>("6779"), Qt::LeftButton);
        QCOMPARE(limits.findChild<QLineEdit*>("6721")->text(), QString::number(m_sim.Position()));
        // The signed position is compared by its bit pattern; -1, for instance, would be stored as
        // 0xFFFFFFFF.
        QCOMPARE(m_sim.GetRegister32(0x300E),
                 std::optional<uint32_t>(static_cast<uint32_t>(m_sim.Position())));
        // Leaving by cancel must also switch the servo off and return 0x3000 to 40.
        limits.reject();
        QCOMPARE(m_sim.GetRegister(0x3008), uint16_t(0));
        QCOMPARE(m_sim.GetRegister(0x3000), uint16_t(40));
        QVERIFY2(m_prompts.isEmpty(), qPrintable(m_prompts.join('|')));
    }

    // The frame opens the window at a page, and the single-parameter page's position-jog button
    // runs the frame's command; the two know each other only through the shell's interfaces.
    // Last: the frame closes the port when it goes.
    void frameOpensThePageAndTheJogButtonRunsItsCommand()
    {
        m_sim.SetRegister(0x1A00, 0);
        CMainFrameRegistry windows;
        // Declared before the frame, as is the registry, so both outlive the frame that may call
        // into them.
        int jogs = 0;
        windows.SetToolDialog(ID_POSITION_JOG, [&jogs](CMainFrame* frame) {
            ++jogs;
            return new QDialog(frame);
        });
        windows.SetToolDialog(ID_TUNE, [](CMainFrame* frame) -> QDialog* { return new CTuneDlg(frame); });
        CMainFrame frame(GetSysParam(), nullptr, windows);
        frame.UpdateCommandStates();
        frame.ShowTuneDialog(1);
        auto* tune = qobject_cast<CTuneDlg*>(frame.ToolWindow(ID_TUNE));
        QVERIFY(tune && tune->isVisible());
        QCOMPARE(tune->Tabs()->currentIndex(), 0);
        QCOMPARE(tune->AutoPage()->Tabs()->currentIndex(), 1);
        // The window is already open and has to switch its page; the pointer taken above stays in
        // use without a new lookup.
        frame.ShowTuneDialog(0);
        CSTuneDlg* page = tune->AutoPage()->SinglePage();
        page->findChild<QAbstractButton*>("6769")->click(); // the tuning starts
        auto* jog = page->findChild<QPushButton*>("6749");
        QVERIFY(jog->isEnabled());
        jog->click();
        // One press makes one window, and the next check shows that the frame keeps it under the
        // command's id.
        QCOMPARE(jogs, 1);
        QVERIFY(frame.ToolWindow(ID_POSITION_JOG));
        frame.Shutdown();
    }
};

QTEST_MAIN(TuneWindowTest)
#include "TuneWindowTest.moc"
