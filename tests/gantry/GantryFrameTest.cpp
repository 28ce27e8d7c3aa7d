// The gantry wizard page of both families live against the two-station simulator on a pty, through
// the program's own drive link: the status of both axes, the step tabs and the diagram, a step
// that keeps the user on it, destroying the page in the middle of a status cycle; screenshots.
#include "gantry/GantryBench.h"
#include "gantry/kovalin/GantryCreateSettingChildDlg.h"
#include "gantry/kovalin/GantryIdentifySettingChildDlg.h"
#include "gantry/kovalin/GantryInertiaSettingChildDlg.h"
#include "gantry/kovalin/GantryListCtrl.h"
#include "gantry/kovalin/GantryMotorSettingChildDlg.h"
#include "gantry/kovalin/GantryPositionJogDlg.h"
#include "gantry/kovalin/GantryRunDirectionSettingChildDlg.h"
#include "gantry/kovalin/GantrySettingWizardChildDlg.h"
#include "gantry/kovalin/GantryTuneSettingChildDlg.h"
#include "gantry/kovalin/GantryZeroDlg.h"
#include "gantry/kovalin/GantryZeroSettingChildDlg.h"
#include "link/kovalin/ModbusRTU2.h"
#include "link/kovalin/ModbusRTUOper.h"
#include "params/kovalin/DeviceErrorTable.h"
#include "shell/FrameRegistry.h"
#include "shell/controls/AnimCtrl.h"
#include "shell/controls/CardContainerDlg.h"
#include "shell/controls/FlowDiagramCtrl.h"
#include "shell/controls/MyEdit.h"
#include "shell/controls/xStatic.h"
#include "shell/kovalin/FunctionDiagramView.h"
#include "sim/drive/HomingResponder.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTest>

using namespace kovalin;
using namespace gantrytest;

// One pair of simulated drives and one open link serve the whole run. Qt Test calls the private
// slots in the order they are declared, with initTestCase first and cleanupTestCase last, so a
// register one test sets is still set for the next. Each test that needs a wizard page gets its
// own from Open and destroys it before it ends, except functionViewMakesThePage, whose page
// belongs to the view.
class GantryFrameTest : public QObject
{
    Q_OBJECT
    sim::DriveSim m_slave; // outlives the master that refers to it
    sim::DriveSim m_master;
    std::shared_ptr<sim::GantryResponder> m_relay;
    CDeviceErrorTable m_faults;
    // Collects the message texts the pages raise. The collector is shared, so a test that counts
    // or compares prompts clears it first.
    std::unique_ptr<Prompts> m_prompts;

    // Builds a shown page of either family on the global system parameters, so it talks over the
    // port initTestCase opened. The caller owns the page and calls DestroyWindow on it, which
    // several tests use to check what closing sends.
    std::unique_ptr<CGantrySettingWizardChildDlg> Open(bool v1)
    {
        MotionEnv env = MotionEnv::ForProgram(nullptr, 0);
        std::unique_ptr<CGantrySettingWizardChildDlg> frame;
        GantryProgram program = GantryProgramOf(GetSysParam(), nullptr);
        program.faults = &m_faults;
        IOConfigArray dos;
        // Only the inputs are handed to the program; the outputs are loaded into a local array
        // that is dropped on return.
        LoadIOConfigFile(testenv::BinDir() + "/RoruZiza/IOConfig/1.xml", program.dis, dos);
        if (v1)
            frame = std::make_unique<CGantrySettingWizardChildV1Dlg>(nullptr, env, program);
        else
            frame = std::make_unique<CGantrySettingWizardChildDlg>(nullptr, GantryFamilyOld(), env, program);
        // functionViewMakesThePage looks up the V1 page by this same number, 6908, as its object
        // name.
        frame->Create(v1 ? 6908 : 6233, nullptr);
        // The fixed size gives the screenshots the same dimensions each run. Showing the frame
        // matters as well: isVisible is false for any child of a hidden window, and later tests
        // rely on it.
        frame->resize(1500, 720);
        frame->show();
        return frame;
    }
    // Reads a static box or a line edit by control id. A missing control or one of another kind
    // gives a null string, so the comparison fails instead of the test crashing.
    static QString Text(CGantrySettingWizardChildDlg& frame, int id)
    {
        QWidget* w = frame.Control(id);
        if (auto* box = qobject_cast<CxStatic*>(w))
            return box->GetText();
        if (auto* edit = qobject_cast<QLineEdit*>(w))
            return edit->text();
        return {};
    }

private slots:
    // The drives are seeded and the relay is joined to both before the master starts, and the port
    // is opened last, at the path the running simulator gives. The language is set before the
    // prompts and pages exist because the tests compare Chinese texts.
    void initTestCase()
    {
        SetUILanguage(LANG_CHINESE_SIMPLIFIED);
        m_prompts = std::make_unique<Prompts>();
        ModelPath();
        SeedDrive(m_master);
        m_master.EnableMotion();
        sim::HomingResponder::Attach(m_master);
        // The master gets 321 and the slave 320, so a page that swapped the axes would fail the
        // status checks.
        m_master.SetRegister(0x0904, 321);
        SeedDrive(m_slave);
        m_slave.SetRegister(0x2215, 1);
        m_slave.SetRegister(0x0904, 320);
        // The last two digits of the parameter number are written in hex in the address: 34 is
        // 0x22, which gives 0x0922. The value 123456 is more than 65535, so it shows correctly
        // only if both of its words arrive in the right order.
        m_slave.SetRegister32(0x0922, 123456); // P0934 of the slave
        m_slave.EnableMotion();
        sim::HomingResponder::Attach(m_slave);
        m_relay = sim::GantryResponder::Attach(m_master, m_slave);
        std::vector<sim::ModelParameter> rows;
        sim::ReadModelParameters(ModelPath(), rows, nullptr);
        m_relay->AddPairRegisters(rows);
        // Only the master is started. The slave has no port of its own here, so what reaches it
        // comes through the relay attached to the master.
        QVERIFY(m_master.Start());
        CSysParam& sys = GetSysParam();
        QVERIFY(sys.m_pModbus->OpenPort(QString::fromStdString(m_master.SlavePath()), 115200, NOPARITY,
                                        TWOSTOPBITS));
        // The port was opened directly on the Modbus object, so the connected flag is set by hand;
        // cleanupTestCase clears it again before it closes the link.
        sys.m_bConnected = TRUE;
    }
    // The flag goes first, then the link, then the simulator, so the port is closed while its far
    // end still exists.
    void cleanupTestCase()
    {
        GetSysParam().m_bConnected = FALSE;
        CloseLink(&GetSysParam().m_ModbusOper);
        m_master.Stop();
        m_prompts.reset();
    }

    void liveStatusOfBothFamilies()
    {
        for (bool v1 : {true, false}) {
            auto frame = Open(v1);
            // Only this check waits. The ones after it compare at once, so they rely on their
            // fields being filled by the time the slave's 32-bit value shows.
            QTRY_COMPARE_WITH_TIMEOUT(Text(*frame, 6869), QStringLiteral("123456"), 5000);
            QCOMPARE(Text(*frame, 6867), QStringLiteral("321"));
            QCOMPARE(Text(*frame, 6870), QStringLiteral("320"));
            QCOMPARE(Text(*frame, CGantrySettingWizardChildDlg::IDC_MASTER_STATE), QStringLiteral("RDY"));
            QCOMPARE(Text(*frame, CGantrySettingWizardChildDlg::IDC_SLAVE_STATE), QStringLiteral("RDY"));
            QCOMPARE(Text(*frame, CGantrySettingWizardChildDlg::IDC_SLAVE_FAULT), QStringLiteral("无"));
            QCOMPARE(frame->IconShown(CGantrySettingWizardChildDlg::IDC_LINK_ICON), 217u);
            // Tabs, boxes and step pages share one numbering from zero: 0 motor, 1 identification,
            // 2 run direction, 3 inertia, 4 homing, 5 configuration, 6 tuning. The literal step
            // numbers in the tests below follow it.
            QCOMPARE(frame->Tabs()->count(), kGantrySteps);
            QCOMPARE(frame->Tabs()->tabText(4), QStringLiteral("回零"));
            QCOMPARE(frame->Diagram()->Diagram().BoxCount(), kGantrySteps);
            QCOMPARE(frame->Control(6877) != nullptr, v1); // the absolute positions: V1 only
            QVERIFY(frame->grab().save(
                testenv::ShotPath(v1 ? "gantry-wizard-v1.png" : "gantry-wizard-older.png"), "PNG"));
            // Destroyed inside the loop, so the two families' pages do not poll the same link at
            // once.
            frame->DestroyWindow();
        }
    }

    void aRunningStepRefusesTabsAndBoxes()
    {
        auto frame = Open(true);
        // The run-direction step with its test running.
        QVERIFY(frame->ActivateStep(2));
        auto* direction = dynamic_cast<CGantryRunDirectionSettingChildDlg*>(frame->StepPage(2));
        QVERIFY(direction);
        // The same button starts and ends the test run; the second click further down releases the
        // step.
        qobject_cast<QPushButton*>(direction->Control(CGantryRunDirection::IDC_ENABLE))->click();
        QVERIFY(direction->IsStepRunning());
        m_prompts->Clear();
        // A press on the fourth box and a click on the fourth tab: both refused.
        const FlowRect box = frame->Diagram()->Diagram().BoxRect(3);
        // Five pixels in from the corner, so the press lands inside the box and not on its border.
        QTest::mouseClick(frame->Diagram(), Qt::LeftButton, {}, QPoint(box.left + 5, box.top + 5));
        QTabBar* bar = frame->Tabs()->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(3).center());
        QCOMPARE(frame->Tabs()->currentIndex(), 2);
        // One prompt for each refused click. The unchanged tab index alone would not show that the
        // user was told why.
        QCOMPARE(m_prompts->Texts().size(), 2);
        QCOMPARE(m_prompts->Texts().front(), GantryFamilyV1().Text(41024));
        qobject_cast<QPushButton*>(direction->Control(CGantryRunDirection::IDC_ENABLE))->click();
        QVERIFY(!direction->IsStepRunning());
        // The same press as before now switches the step, so it was the running test that held the
        // user and not the position of the click.
        QTest::mouseClick(frame->Diagram(), Qt::LeftButton, {}, QPoint(box.left + 5, box.top + 5));
        QCOMPARE(frame->Tabs()->currentIndex(), 3);
        // A page sends the user to the identification step, whatever it asks for.
        QVERIFY(frame->ChangeStep(5));
        QCOMPARE(frame->Tabs()->currentIndex(), 1);
        frame->DestroyWindow();
    }

    void buttonsReachBothStations()
    {
        auto frame = Open(true);
        // Drops what opening the page sent. The status cycle goes on adding requests, so the loop
        // below picks out one exact write instead of comparing the whole log.
        m_slave.ClearRequests();
        m_master.ClearRequests();
        qobject_cast<QPushButton*>(frame->Control(CGantryWizard::IDC_FAULT_RESET))->click();
        int resets = 0;
        // Each comparison adds 0 or 1, so this counts the reset writes that came through to the
        // slave. Exactly one is expected: a repeated reset would fail as well.
        for (const auto& r : sim::DecodeRequests(m_slave))
            resets += r.Text() == "W 0x2003=1";
        QCOMPARE(resets, 1);
        qobject_cast<QPushButton*>(frame->Control(CGantryWizard::IDC_READ))->click();
        auto* counter = qobject_cast<QComboBox*>(frame->Control(CGantryWizard::IDC_ROLE_COUNTER));
        // Compared straight after the click with no wait, so the read has to be complete when the
        // button handler returns.
        QCOMPARE(counter->currentText(), QStringLiteral("1-从轴"));
        frame->DestroyWindow();
    }

    void stepScreenshots()
    {
        auto frame = Open(true);
        QVERIFY(frame->ActivateStep(0));
        auto* motor = dynamic_cast<CGantryMotorSettingChildDlg*>(frame->StepPage(0));
        QVERIFY(motor);
        // Activating the step is enough to fill the list; no read from the drives has been asked
        // for yet.
        QVERIFY(motor->Setting().m_rows.Count() > 5);
        QVERIFY(!motor->CopyButton()->isEnabled());
        motor->findChild<QPushButton*>(QString::number(CGantryMotorSetting::IDC_UPLOAD))->click();
        // Copying becomes possible only after an upload, and the upload is finished when its click
        // returns.
        QVERIFY(motor->CopyButton()->isEnabled());
        QVERIFY(frame->grab().save(testenv::ShotPath("gantry-motor-step.png"), "PNG"));
        QVERIFY(frame->ActivateStep(2));
        QVERIFY(frame->grab().save(testenv::ShotPath("gantry-direction-step.png"), "PNG"));
        QVERIFY(frame->ActivateStep(5));
        auto* config = dynamic_cast<CGantryCreateSettingChildDlg*>(frame->StepPage(5));
        QVERIFY(config);
        qobject_cast<QPushButton*>(config->Control(CGantryCreateSetting::IDC_READ))->click();
        QCOMPARE(qobject_cast<QComboBox*>(config->Control(CGantryCreateSetting::IDC_SYNC_SLAVE))->count(), 4);
        QVERIFY(frame->grab().save(testenv::ShotPath("gantry-configuration-step.png"), "PNG"));
        frame->DestroyWindow();
    }

    // The trial run from the tuning step: it draws its run, enables the gantry and moves it while a
    // jog button is held; the homing method dialog of a V1 drive.
    void trialRunWindow()
    {
        auto frame = Open(true);
        QVERIFY(frame->ActivateStep(6));
        // The controls carry their numeric ids as object names, which is how this test finds the
        // buttons and the window without their constants.
        auto* run = frame->StepPage(6)->findChild<QPushButton*>(QStringLiteral("6922"));
        QVERIFY(run);
        run->click();
        // The click returns with the window open, so the trial run does not block the wizard, and
        // the window is found as a child of the step page.
        auto* jog = frame->StepPage(6)->findChild<CGantryPositionJogDlg*>();
        QVERIFY(jog);
        QCOMPARE(jog->objectName(), QStringLiteral("6910"));
        jog->findChild<QPushButton*>(QStringLiteral("6705"))->click(); // the profile
        QVERIFY(jog->grab().save(testenv::ShotPath("gantry-jog-window.png"), "PNG"));
        jog->findChild<QPushButton*>(QStringLiteral("6704"))->click(); // enable
        QVERIFY(jog->GantryJog().m_bEnabled);
        // Taken after enabling and before the press, so that only movement during the jog counts.
        const int32_t start = m_master.Position();
        auto* forward = jog->findChild<QPushButton*>(QStringLiteral("6716"));
        // Press and release are sent apart because the axis moves while the button is held; a
        // plain click could end before any motion was seen.
        QTest::mousePress(forward, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(m_master.Position() != start, 5000);
        QTest::mouseRelease(forward, Qt::LeftButton);
        jog->findChild<QPushButton*>(QStringLiteral("6704"))->click(); // disable
        QVERIFY(!jog->GantryJog().m_bEnabled);
        // The window's own flag is not enough: the servo word at the slave must also be 0 after
        // the disable.
        QCOMPARE(m_slave.GetRegister(0x3008), uint16_t(0));

        {
            // The dialog is a stack object with the jog window as its parent. The inner scope ends
            // it before that window closes; otherwise the parent could delete a child that was not
            // allocated on the heap.
            CGantryZeroDlg zero(jog, frame->Wizard()->Axes());
            QCOMPARE(zero.objectName(), QStringLiteral("6901"));
            QCOMPARE(zero.Homing().m_mode.texts.size(), 34);
            zero.show();
            QVERIFY(zero.grab().save(testenv::ShotPath("gantry-homing-dialog.png"), "PNG"));
        }
        jog->close();
        frame->DestroyWindow();
    }

    // The older wizard's homing step over the simulated gantry: the master homed from the page, the
    // wizard kept on the step meanwhile, then the slave enabled through the relay; screenshot.
    void olderHomingStep()
    {
        auto frame = Open(false);
        QVERIFY(frame->ActivateStep(4));
        auto* page = dynamic_cast<CGantryZeroSettingChildDlg*>(frame->StepPage(4));
        QVERIFY(page);
        QCOMPARE(page->objectName(), QStringLiteral("6889"));
        auto* modes = qobject_cast<QComboBox*>(page->Control(CGantryHoming::IDC_MODE));
        // The older page offers 44 modes, against the 34 of the V1 homing dialog above.
        // GantryHomingTest checks how the list is made up.
        QCOMPARE(modes->count(), 44);
        QCOMPARE(modes->itemText(0), QStringLiteral("-54"));
        QCOMPARE(qobject_cast<QLabel*>(page->Control(CGantryHoming::IDC_UNIT_ACC))->text(),
                 QStringLiteral("mm/s*s"));
        auto* enable = qobject_cast<QPushButton*>(page->Control(CGantryHoming::IDC_ENABLE));
        auto* start = qobject_cast<QPushButton*>(page->Control(CGantryHoming::IDC_START));
        QVERIFY(!start->isEnabled());
        m_prompts->Clear();
        enable->click();
        // On failure the collected prompts are printed, which gives the reason the page itself
        // gave for refusing.
        QVERIFY2(page->IsStepRunning(), qPrintable(m_prompts->Texts().join('|')));
        QCOMPARE(enable->text(), QStringLiteral("使能OFF"));
        QCOMPARE(m_master.GetRegister(0x3008), uint16_t(1));
        // While the servo is on, the parameters and the choice of station are locked, so the page
        // cannot come to show values or an axis other than those enabled.
        QVERIFY(!page->Control(CGantryHoming::IDC_ACC)->isEnabled());
        QVERIFY(!page->Control(CGantryHoming::IDC_SLAVE)->isEnabled());
        QVERIFY(!frame->ActivateStep(5));
        start->click();
        QCOMPARE(start->text(), QStringLiteral("停止回零"));
        QVERIFY(page->Animation()->isVisible());
        QVERIFY(frame->grab().save(testenv::ShotPath("kovalin-gantry-homing.png"), "PNG"));
        // The end of the homing is noticed by the status cycle and not by the click, so the
        // message has to be waited for.
        QTRY_VERIFY_WITH_TIMEOUT(m_prompts->Texts().contains(QStringLiteral("回零完成")), 5000);
        QCOMPARE(start->text(), QStringLiteral("开始回零"));
        QVERIFY(!page->Animation()->isVisible());
        // The homing has ended but the servo is still on and the step still counts as running.
        // Only this second press releases it.
        enable->click();
        QVERIFY(!page->IsStepRunning());
        QCOMPARE(m_master.GetRegister(0x3008), uint16_t(0));
        QCOMPARE(m_master.GetRegister(0x3000), uint16_t(40));

        // The station can be changed only now that the master has been released.
        qobject_cast<QRadioButton*>(page->Control(CGantryHoming::IDC_SLAVE))->setChecked(true);
        enable->click();
        QVERIFY2(page->IsStepRunning(), qPrintable(m_prompts->Texts().join('|')));
        QCOMPARE(m_slave.GetRegister(0x3008), uint16_t(1));
        // The slave is still enabled here. Closing the page has to release it, and the registers
        // are compared without a wait, so the release must be done before DestroyWindow returns.
        frame->DestroyWindow();
        QCOMPARE(m_slave.GetRegister(0x3008), uint16_t(0));
        QCOMPARE(m_slave.GetRegister(0x3000), uint16_t(40));
    }

    // The tuning step of both families live: modes, an edit in place going to both columns, a read
    // of a checked row from both drives, the command source; screenshots of both modes.
    void tuningStep()
    {
        for (const bool v1 : {true, false}) {
            auto frame = Open(v1);
            QVERIFY(frame->ActivateStep(6));
            auto* page = dynamic_cast<CGantryTuneSettingChildDlg*>(frame->StepPage(6));
            QVERIFY(page);
            // isVisible also needs all parents to be visible, so these checks hold only while the
            // tuning step is the current one.
            const auto visible = [page](int id) { return page->Control(id)->isVisible(); };
            QVERIFY(visible(CGantryTuneSettingChildDlg::IDC_LEVEL_GROUP));
            QVERIFY(!visible(CGantryTuneSettingChildDlg::IDC_LIST));
            QVERIFY(visible(CGantryTuneSettingChildDlg::IDC_GAIN));
            if (v1)
                QVERIFY(frame->grab().save(testenv::ShotPath("gantry-tuning-easy.png"), "PNG"));
            qobject_cast<QRadioButton*>(page->Control(CGantryTuneSettingChildDlg::IDC_EXPERT))->click();
            QVERIFY(visible(CGantryTuneSettingChildDlg::IDC_LIST));
            QVERIFY(!visible(CGantryTuneSettingChildDlg::IDC_LEVEL_GROUP));
            QCOMPARE(visible(CGantryTuneSettingChildDlg::IDC_GAIN), v1); // the older page switches them

            CGantryTune& tune = page->Tune();
            CGantryListCtrl* list = page->List();
            // The row is searched by its code, so the test does not depend on its place in either
            // family's list. It stays -1 if the code is missing, and the check below stops the
            // test before it is used as an index.
            int row = -1;
            for (int i = 0; i < tune.Shown().Count(); ++i)
                if (tune.Shown().At(i)->strCode == "P0600")
                    row = i;
            QVERIFY(row >= 0);
            // The name column must not open an editor. The edit box may not exist yet or may just
            // be hidden, so both are accepted.
            list->EditCell(list->model()->index(row, CGantryParamListModel::ColName));
            QVERIFY(!list->m_edit || !list->m_edit->isVisible());
            list->EditCell(list->model()->index(row, CGantryParamListModel::ColSlave));
            QVERIFY(list->m_edit && list->m_edit->isVisible());
            list->m_edit->setText(QStringLiteral("45.5"));
            if (v1)
                QVERIFY(frame->grab().save(testenv::ShotPath("gantry-tuning-expert.png"), "PNG"));
            list->OnEditDone();
            // The parameter has one decimal and is kept as an integer: 45.5 becomes 455. The edit
            // was made in the slave's column, yet the master's value follows.
            QCOMPARE(tune.Shown().At(row)->nMaster, std::int64_t(455));
            QCOMPARE(tune.Shown().At(row)->nSlave, std::int64_t(455));

            // Changed in the drive behind the page's back, so 777 can only appear through a real
            // read of the slave. The list then shows it with its decimal as 77.7.
            m_slave.SetRegister(0x0600, 777);
            tune.Shown().At(row)->nFlag = 1;
            qobject_cast<QPushButton*>(page->Control(CGantryTuneSettingChildDlg::IDC_READ))->click();
            QCOMPARE(tune.Shown().At(row)->nSlave, std::int64_t(777));
            QCOMPARE(list->model()->index(row, CGantryParamListModel::ColSlave).data().toString(),
                     QStringLiteral("77.7"));

            auto* run = page->Control(CGantryTuneSettingChildDlg::IDC_TRIAL_RUN);
            QVERIFY(run->isEnabled());
            // With the PLC as command source the trial run is not offered.
            qobject_cast<QRadioButton*>(page->Control(CGantryTuneSettingChildDlg::IDC_PLC))->click();
            QVERIFY(!run->isEnabled());
            frame->DestroyWindow();
        }
    }

    // The identification, inertia and homing steps of the V1 frame live: a pole identification of
    // the master running with its animation and ending; screenshots of the three.
    void identificationInertiaAndHomingSteps()
    {
        auto frame = Open(true);
        QVERIFY(frame->ActivateStep(1));
        auto* identify = dynamic_cast<CGantryIdentifySettingChildDlg*>(frame->StepPage(1));
        QVERIFY(identify);
        m_master.SetRegister(0x200B, 0);
        qobject_cast<QPushButton*>(identify->Control(CGantryIdentify::IDC_POLE))->click();
        QVERIFY2(identify->IsStepRunning(), qPrintable(m_prompts->Texts().join('|')));
        QVERIFY(identify->Animation()->IsPlaying());
        QVERIFY(!identify->Control(CGantryIdentify::IDC_SLAVE)->isEnabled());
        QVERIFY(frame->grab().save(testenv::ShotPath("gantry-identify-step.png"), "PNG"));
        QVERIFY(!frame->ActivateStep(3)); // kept on the step while it runs
        // The test plays the drive's part and clears the word while the identification runs. The
        // page has to notice this by itself, hence the wait.
        m_master.SetRegister(0x200B, 0);
        QTRY_VERIFY_WITH_TIMEOUT(!identify->IsStepRunning(), 5000);
        QVERIFY(!identify->Animation()->IsPlaying());

        QVERIFY(frame->ActivateStep(3));
        QVERIFY(dynamic_cast<CGantryIntertiaSettingChildV1Dlg*>(frame->StepPage(3)));
        QVERIFY(frame->grab().save(testenv::ShotPath("gantry-inertia-step.png"), "PNG"));
        QVERIFY(frame->ActivateStep(4));
        auto* homing = dynamic_cast<CGantryZeroSettingChildV1Dlg*>(frame->StepPage(4));
        QVERIFY(homing);
        // The V1 page offers a homing mode for the slave where the older page offers the choice of
        // station.
        QVERIFY(homing->Control(CGantryHoming::IDC_SLAVE_MODE)->isVisible());
        QVERIFY(!homing->Control(CGantryHoming::IDC_SLAVE)->isVisible());
        QVERIFY(frame->grab().save(testenv::ShotPath("gantry-homing-step-v1.png"), "PNG"));
        // Switched on, the step is kept; start pressed twice stops the homing again.
        m_master.SetRegister(0x3044, 1);
        // Homing refuses to enable an axis without pole identification, which is what a 0 in this
        // register means in GantryHomingTest. The V1 step enables the gantry as a whole, so both
        // drives are marked.
        m_slave.SetRegister(0x3044, 1);
        qobject_cast<QPushButton*>(homing->Control(CGantryHoming::IDC_ENABLE))->click();
        QVERIFY2(homing->IsStepRunning(), qPrintable(m_prompts->Texts().join('|')));
        QCOMPARE(m_master.GetRegister(0x3008), uint16_t(1));
        // The word counts hundredths of a second: 500 x 100 = 50000, which still fits in 16 bits.
        QCOMPARE(m_slave.GetRegister(0x1331), uint16_t(50000)); // 500 s, also on the slave
        m_prompts->Clear();
        QVERIFY(!frame->ActivateStep(5));
        QCOMPARE(m_prompts->Texts(), QStringList{GantryFamilyV1().Text(41024)});
        auto* start = qobject_cast<QPushButton*>(homing->Control(CGantryHoming::IDC_START));
        start->click();
        QVERIFY(homing->Animation()->IsPlaying());
        // The second press stops the homing only: 0x302E goes back to 0 while the servo stays on,
        // until DestroyWindow releases it below.
        start->click();
        QCOMPARE(m_master.GetRegister(0x302E), uint16_t(0));
        QVERIFY(!homing->Animation()->IsPlaying());
        frame->DestroyWindow();
        QCOMPARE(m_master.GetRegister(0x3008), uint16_t(0));
        QCOMPARE(m_master.GetRegister(0x3000), uint16_t(40));
    }

    // The function view makes the V1 page for a drive with P2268, through the registration.
    void functionViewMakesThePage()
    {
        // Declared before the view, which refers to it, and so destroyed after it. The pages have
        // to be registered before the tree is built.
        shell::CSettingPages pages;
        RegisterGantryPages(pages);
        CFunctionDiagramView view(GetSysParam(), pages);
        view.BuildFunctionTree();
        auto* page = view.PageHost()->findChild<CGantrySettingWizardChildV1Dlg*>("6908");
        QVERIFY(page);
        QTRY_COMPARE_WITH_TIMEOUT(Text(*page, 6870), QStringLiteral("320"), 15000);
    }

    // A master that has gone silent mid-cycle: destroying the page waits for the request under way
    // and makes at most one more attempt, not the cycle's remaining requests and their retries.
    void destroyDuringAStatusCycle()
    {
        auto frame = Open(true);
        QTRY_VERIFY_WITH_TIMEOUT(m_master.RequestCount() > 0, 3000);
        m_master.SetSilent(sim::DriveSim::kAlways);
        const size_t before = m_master.RequestCount();
        // The master is already silent, so a new request in its log is one that will get no
        // answer: the link is now inside a wait or its retries.
        QTRY_VERIFY_WITH_TIMEOUT(m_master.RequestCount() > before, 3000); // a request waits for its answer
        // The log is checked from this index on, so requests made before the destroy do not count.
        const size_t atDestroy = m_master.RequestCount();
        frame->DestroyWindow();
        QVERIFY(!frame->Wizard());
        // The stop words aside, which closing pages always send (run direction 0x2000, inertia
        // 0x200A, homing 0x3008, 0x302E, 0x3000).
        const auto log = sim::DecodeRequests(m_master);
        int status = 0;
        for (size_t i = atDestroy; i < log.size(); ++i) {
            const uint16_t a = log[i].address;
            // Adds 1 for each request whose address is none of the stop words, which leaves the
            // requests of the status cycle.
            status += a != 0x2000 && a != 0x200A && a != 0x3008 && a != 0x302E && a != 0x3000;
        }
        QVERIFY(status <= 1);
        m_master.ClearFaults();
    }
};

// The class with Q_OBJECT is defined in this source file, so the generated moc file has to be
// included below it; without it the class has no meta-object and does not link.
QTEST_MAIN(GantryFrameTest)
#include "GantryFrameTest.moc"
