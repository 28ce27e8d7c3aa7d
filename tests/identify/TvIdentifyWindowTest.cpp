// Tessvane's identification windows against the simulated EtherCAT segment, through the program's
// link and its selected slave (the second of two, seeded from the shipped model database, with the
// drive's identification procedures and motor save behind its objects): inertia to its download,
// the rotary pole identification to the save and the restart, the linear motors' three steps with
// the host's monitor, and the frame's commands; screenshots.
#include "identify/tessvane/IdentifyWindows.h"

#include "identify/kovalin/DDlEleLoopTuneChildDlg.h"
#include "identify/tessvane/IdentifyRegistration.h"
#include "motion/TvSegmentFixture.h"
#include "platform/UserPrompt.h"
#include "shell/controls/AnimCtrl.h"
#include "shell/controls/JOGButton.h"
#include "shell/tessvane/CommandIds.h"
#include "shell/tessvane/MainFrame.h"
#include "sim/ethercat/EcatResponders.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

// One segment, one slave and both responders serve the whole class: Qt Test runs the slots in the
// order declared, and an object written by one test keeps its value for the next. A test that
// changes something others depend on has to put it back itself.
class TvIdentifyWindowTest : public QObject
{
    Q_OBJECT
    tvtest::TvSegment m_seg;
    std::shared_ptr<sim::IdentifyResponder> m_identify;
    std::shared_ptr<sim::SaveResponder> m_save;

    uint32_t Object(uint16_t reg) { return m_seg.Object(reg); }
    std::vector<uint32_t> Writes(uint16_t reg) { return m_seg.Writes(reg); }
    // n is the total since init() emptied the list, not the number of further prompts, so a test
    // with three steps waits for 1, 2 and 3. qWaitFor keeps the event loop turning, without which
    // the dialogs' timers would stand still.
    bool WaitPrompts(int n)
    {
        return QTest::qWaitFor([&] { return m_seg.prompts.size() >= n; }, 8000);
    }

private slots:
    void initTestCase()
    {
        std::string error;
        QVERIFY2(m_seg.Open(&error), error.c_str());
        m_identify = sim::AttachIdentifyResponder(m_seg.Slave(), *m_seg.hook);
        // Long enough for the checks right after a start click to find the procedure still
        // running, and far inside the 8 s of WaitPrompts.
        m_identify->SetProcedureTime(std::chrono::milliseconds(300));
        m_identify->SetRestartSilence(std::chrono::milliseconds(0));
        m_save = sim::AttachSaveResponder(m_seg.Slave(), *m_seg.hook);
    }
    void cleanupTestCase()
    {
        QVERIFY(m_seg.Close()); // the other slave heard nothing
        tessvane::SetLinkSettings(nullptr);
    }
    void init()
    {
        // Exact comparisons such as Writes(...) == {1} hold only because prompts and request log
        // start empty for each test. The objects' values are not reset here.
        m_seg.prompts.clear();
        m_seg.Slave().ClearRequests();
    }

    void inertiaEstimatedWhileJoggingAndDownloaded()
    {
        tessvane::CInertiaIdentifyDlg dlg;
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        auto* mode = dlg.findChild<QComboBox*>("6801");
        QCOMPARE(mode->count(), 2);
        QCOMPARE(mode->currentText(), QStringLiteral("正反三角波"));
        QTest::mouseClick(dlg.findChild<QPushButton*>("6704"), Qt::LeftButton);
        QVERIFY2(m_seg.prompts.isEmpty(), qPrintable(m_seg.prompts.join('|')));
        QCOMPARE(Writes(0x1A05), std::vector<uint32_t>{0});
        QCOMPARE(Writes(0x1A06), std::vector<uint32_t>{500});
        QCOMPARE(Writes(0x1A07), std::vector<uint32_t>{125});
        // The jog may start only once 0x200A reads 0x01. The same value comes back after the
        // button is released, which shows that the jog has ended and the mode is still on.
        QVERIFY(QTest::qWaitFor([&] { return Object(0x200A) == 0x01; }, 3000));
        auto* forward = dlg.findChild<CJOGButton*>("6716");
        // Press and release are sent apart, because the button must stay down while the estimate
        // in 0x3031 climbs past 250.
        QTest::mousePress(forward, Qt::LeftButton);
        QVERIFY(QTest::qWaitFor([&] { return Object(0x3031) > 250; }, 5000));
        QTest::mouseRelease(forward, Qt::LeftButton);
        QVERIFY(QTest::qWaitFor([&] { return Object(0x200A) == 0x01; }, 3000));
        auto* ratio = dlg.findChild<QLineEdit*>("6741");
        // The object counts in hundredths and format 'g' drops trailing zeros: 263 shows as 2.63
        // and 250 as 2.5. Both sides are read again at each turn of the wait, since the field
        // follows the object with a delay.
        QVERIFY(QTest::qWaitFor(
            [&] { return ratio->text() == QString::number(Object(0x3031) / 100.0, 'g', 15); }, 3000));
        QVERIFY(dlg.grab().save(testenv::ShotPath("tessvane-inertia-dialog.png"), "PNG"));
        QTest::mouseClick(dlg.findChild<QPushButton*>("6704"), Qt::LeftButton); // stop
        // Read without a wait: the stop has to reach the drive before the click handler returns.
        QCOMPARE(Object(0x200A), 0x41u);
        QTest::mouseClick(dlg.findChild<QPushButton*>("6742"), Qt::LeftButton);
        QCOMPARE(m_seg.prompts, QStringList{QStringLiteral("惯量比更新成功！")});
        QCOMPARE(Object(0x060A), Object(0x3031)); // the hundredths as the drive gave them
        dlg.close();
    }

    void rotaryPoleIdentificationSavesAndRestarts()
    {
        // The two results are shown differently: 4321 appears as it is, 1234 in tenths as 123.4.
        m_identify->SetPoleResult(4321, 1234);
        tessvane::CDDRIdentifyDlg dlg;
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        QCOMPARE(dlg.windowTitle(), QStringLiteral("磁极辨识"));
        QVERIFY(dlg.Animation()->FrameCount() == 8); // strip 240: 32-pixel frames
        auto* start = dlg.findChild<QPushButton*>("6498");
        QTest::mouseClick(start, Qt::LeftButton);
        QVERIFY2(m_seg.prompts.isEmpty(), qPrintable(m_seg.prompts.join('|')));
        // From here to the animation check nothing waits, so both writes, the disabled button and
        // the playing animation must be in place when the click returns.
        QCOMPARE(Writes(0x0500), std::vector<uint32_t>{9052});
        QCOMPARE(Writes(0x200B), std::vector<uint32_t>{1});
        QVERIFY(!start->isEnabled());
        QVERIFY(dlg.Animation()->IsPlaying());
        // the end: the save with its progress, then the restart question (answered Yes)
        QVERIFY(WaitPrompts(1));
        QCOMPARE(m_seg.prompts, QStringList{QStringLiteral(
                                    "电机参数写入成功，重新上电后生效，点击“是”重新上电，否则点击“否”")});
        // Exact counts, as a repeated save or restart would show here as 2 or as {1, 1}.
        QCOMPARE(m_save->Saves(), 1);
        QCOMPARE(Writes(0x2006), std::vector<uint32_t>{1});
        QCOMPARE(Writes(0x2004), std::vector<uint32_t>{1});
        QCOMPARE(m_identify->Restarts(), 1);
        QVERIFY(start->isEnabled());
        QVERIFY(!dlg.Animation()->IsPlaying());
        QCOMPARE(dlg.findChild<QLineEdit*>("6697")->text(), QStringLiteral("4321"));
        QCOMPARE(dlg.findChild<QLineEdit*>("6698")->text(), QStringLiteral("123.4"));
        QVERIFY(dlg.grab().save(testenv::ShotPath("tessvane-pole-identify-dialog.png"), "PNG"));
        dlg.close();
    }

    void linearStepsWithTheHostsMonitor()
    {
        tessvane::CDDLAllIndentifyDlg dlg;
        dlg.resize(900, 640);
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        QStringList steps;
        // findChildren follows the order of the child list, so the comparison below fixes the
        // sequence of the steps as well as their texts.
        for (QLabel* l : dlg.findChild<QWidget*>("6516")->findChildren<QLabel*>())
            steps << l->text();
        QCOMPARE(steps, (QStringList{QStringLiteral("Step1 UVM辨识"), QStringLiteral("Step2 磁极辨识"),
                                     QStringLiteral("Step3 电流环调谐")}));
        // the monitor shows the electrical angle and the pulse counter
        auto* angle = dlg.findChild<QLineEdit*>("6511");
        auto* pulses = dlg.findChild<QLineEdit*>("6512");
        QVERIFY(QTest::qWaitFor([&] { return !angle->text().isEmpty() && !pulses->text().isEmpty(); }, 3000));

        // step 1: the drive finds the order reversed, takes the new one and restarts
        QTest::mouseClick(dlg.UvwPage()->findChild<QPushButton*>("6600"), Qt::LeftButton);
        QVERIFY(WaitPrompts(1));
        // The whole list is compared: unlike the rotary dialog, this step restarts the drive
        // without asking first.
        QCOMPARE(m_seg.prompts, QStringList{QStringLiteral("辨识完成")});
        QCOMPARE(Writes(0x0115).size(), 1u);
        QCOMPARE(Writes(0x2004), std::vector<uint32_t>{1});
        // The procedure is switched on with 1 and back to 0 at its end; a missing 0 would leave it
        // on.
        QCOMPARE(Writes(0x1E02), (std::vector<uint32_t>{1, 0}));

        // step 2: every method offered, the chosen one written
        auto* method = dlg.PolePage()->findChild<QComboBox*>("6357");
        QCOMPARE(method->count(), 5);
        method->setCurrentIndex(1);
        QTest::mouseClick(dlg.PolePage()->findChild<QPushButton*>("6498"), Qt::LeftButton);
        QVERIFY(WaitPrompts(2));
        QCOMPARE(m_seg.prompts.last(), QStringLiteral("辨识完成"));
        // Index 1 in the list is written as 1. Only the last write counts here, whatever went to
        // 0x1E00 before it.
        QCOMPARE(Writes(0x1E00).back(), 1u);

        // step 3: level 30 goes to P1E22 as 69
        auto* level = dlg.LoopPage()->findChild<QLineEdit*>("6556");
        // The 22 in P1E22 is decimal and the object address hexadecimal, 22 = 0x16, hence 0x1E16
        // below. The label at the end shows the entered 30 again, not the 69 that was sent.
        level->setText(QStringLiteral("30"));
        QTest::mouseClick(dlg.LoopPage()->findChild<QPushButton*>("6555"), Qt::LeftButton);
        QCOMPARE(Writes(0x1E16), std::vector<uint32_t>{69});
        QVERIFY(WaitPrompts(3));
        QCOMPARE(m_seg.prompts.last(), QStringLiteral("调整完成"));
        QCOMPARE(dlg.LoopPage()->findChild<QLabel*>("6750")->text(), QStringLiteral("辨识等级：30"));
        QVERIFY(dlg.grab().save(testenv::ShotPath("tessvane-linear-identify-dialog.png"), "PNG"));

        // the emergency stop button
        QTest::mouseClick(dlg.findChild<QPushButton*>("6662"), Qt::LeftButton);
        QCOMPARE(Object(0x2002), 1u);
        // The stop leaves 1 in 0x2002 of the shared slave, and init() would not clear it, so it is
        // written back to 0 here.
        QVERIFY(m_seg.master->WriteReg16(tvtest::TvSegment::kSlave, 0x2002, 0, 10));
        dlg.close();
    }

    void theFrameOpensThemByItsCommands()
    {
        tessvane::CMainFrameRegistry windows;
        // The windows have to be registered before the frame is built, because the registry is
        // moved into it.
        tessvane::RegisterIdentifyWindows(windows);
        tessvane::CMainFrame frame(tessvane::GetSysParam(), std::move(windows));
        frame.show();
        frame.UpdateCommandStates();
        frame.RunCommand(tessvane::ID_INERTIA_IDENTIFY);
        QDialog* inertia = frame.ToolWindow(tessvane::ID_INERTIA_IDENTIFY);
        QVERIFY(inertia && inertia->objectName() == "6076");
        // neither a linear motor nor a direct drive is known: the rotary dialog
        frame.RunCommand(tessvane::ID_POLE_IDENTIFY);
        // Escape destroys this dialog. A QPointer turns null when that happens, which the wait
        // below relies on; a plain pointer would be left dangling.
        QPointer<QDialog> pole = frame.ToolWindow(tessvane::ID_POLE_IDENTIFY);
        QVERIFY(pole && pole->objectName() == "6055");
        QVERIFY(QTest::qWaitForWindowExposed(pole));
        QTest::keyClick(pole, Qt::Key_Escape);
        QVERIFY(QTest::qWaitFor([&] { return pole.isNull(); }, 3000));
        inertia->close();
    }
};

QTEST_MAIN(TvIdentifyWindowTest)
#include "TvIdentifyWindowTest.moc"
