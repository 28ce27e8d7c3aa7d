// Tessvane's homing window and preset position task window against the simulated EtherCAT
// segment, through the program's link and its selected slave (the drive's motion, homing and task
// behind its objects): homing to its end reports, a fault while homing, the settings-only write, a
// task loaded, edited and run with the executing segment marked, the frame's commands; screenshots.
#include "motion/tessvane/MotionDialogs.h"
#include "motion/tessvane/MotionRegistration.h"

#include "motion/TvSegmentFixture.h"
#include "motion/kovalin/SingleWaveChart.h"
#include "shell/controls/AnimCtrl.h"
#include "shell/tessvane/CommandIds.h"
#include "shell/tessvane/MainFrame.h"
#include "sim/ethercat/EcatResponders.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

// Clicks through the homing dialog and the position task dialog and compares three things: the
// widgets, the prompts collected by the segment fixture, and the objects of the simulated slave.
// init opens the segment anew for each test and hangs a homing and a task responder on the slave.
// These play the drive: a click writes objects, the responder reacts, and the dialog picks up the
// result some time later. Checks on that last step therefore wait with the event loop running,
// while checks on what the click itself wrote follow at once.
class TvHomingTaskWindowTest : public QObject
{
    Q_OBJECT
    tvtest::TvSegment m_seg;
    // Holds the script of how each homing run ends and counts the runs started. It is made in init
    // and dropped in cleanup, so it is valid within a test function.
    std::shared_ptr<sim::HomingResponder> m_homing;
    // Tells whether a task is running, how many segments have run, and which run words the dialog
    // sent.
    std::shared_ptr<sim::TaskResponder> m_tasks;

    sim::EcatSlave& Slave() { return m_seg.Slave(); }
    uint32_t Object(uint16_t reg) { return m_seg.Object(reg); }
    // Puts a value straight into the slave's object, past the program's link, to prepare the
    // drive's state before a dialog reads it.
    void Set(uint16_t reg, uint16_t value)
    {
        Slave().SetObject16(tessvane::RegisterIndex(reg), tessvane::RegisterSubindex(reg), value);
    }
    // Polls while Qt events are processed, so the dialog's timers and messages go on during the
    // wait. After 5 s it gives up with false, which has to reach a QVERIFY to count as a failure.
    bool WaitObject(uint16_t reg, uint32_t value)
    {
        return QTest::qWaitFor([&] { return Object(reg) == value; }, 5000);
    }
    // n is the total in the list, not the number of new prompts. A surplus prompt passes here as
    // well, so the tests compare the list or its size afterwards.
    bool WaitPrompts(int n)
    {
        return QTest::qWaitFor([&] { return m_seg.prompts.size() >= n; }, 8000);
    }
    // Searches by exact text, for labels that the test does not look up by object name.
    static bool HasLabel(QWidget& w, const QString& text)
    {
        for (QLabel* l : w.findChildren<QLabel*>())
            if (l->text() == text)
                return true;
        return false;
    }

private slots:
    // Qt Test calls this before each test function. If Open fails, QVERIFY2 returns with the
    // reason before a responder is attached.
    void init()
    {
        std::string error;
        QVERIFY2(m_seg.Open(&error), error.c_str());
        m_homing = sim::AttachHomingResponder(Slave(), *m_seg.hook);
        m_tasks = sim::AttachTaskResponder(Slave(), *m_seg.hook);
    }
    // The responders hang on the slave and its hook, so they are released first, while the segment
    // is still open.
    void cleanup()
    {
        m_homing.reset();
        m_tasks.reset();
        QVERIFY(m_seg.Close()); // the other slave never heard of any of it
    }

    void homingRunsToItsEndReports()
    {
        // The method is in the drive before the dialog is built; the box 6357 is expected to show
        // it as 17 below.
        Set(0x132D, 17);
        // Each pair is one run: the value reported and the time until then. The first run reports
        // 2, which the dialog calls failed, the second 1, which it calls finished. The 300 ms
        // leave room to check the running state before the end arrives.
        m_homing->SetEndScript({{2, std::chrono::milliseconds(300)}, {1, std::chrono::milliseconds(300)}});
        tessvane::CZeroDlg dlg;
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        QCOMPARE(dlg.windowTitle(), QStringLiteral("回零"));
        auto* mode = dlg.findChild<QComboBox*>("6357");
        QCOMPARE(mode->count(), 33);
        QCOMPARE(mode->currentText(), QStringLiteral("17"));
        // Method 17 is shown split into its origin, the external limit switch, and its trigger,
        // the falling edge of the negative limit switch.
        QCOMPARE(dlg.findChild<QComboBox*>("6350")->currentText(), QStringLiteral("以外部限位开关为原点"));
        QCOMPARE(dlg.findChild<QComboBox*>("6353")->currentText(), QStringLiteral("负向限位开关下降沿"));
        QCOMPARE(dlg.Homing().m_nPicture, 6824u);
        QVERIFY(!dlg.Picture().isNull());
        QVERIFY(!dlg.findChild<QComboBox*>("6574")->isVisibleTo(&dlg)); // no offset type here
        // This is the write button of the settings-only mode. In the normal mode enabling sends
        // the parameters, so the button stays hidden.
        QVERIFY(!dlg.findChild<QPushButton*>("6623")->isVisibleTo(&dlg));
        QVERIFY(HasLabel(dlg, QStringLiteral("[-2147483648, 2147483647]")));
        QVERIFY(dlg.grab().save(testenv::ShotPath("tessvane-homing-dialog.png"), "PNG"));

        // The drive takes hundredths, so 8.2 has to arrive as 820. In doubles 8.2 × 100 comes out
        // just below 820, and a plain cast to an integer would give 819.
        dlg.findChild<QLineEdit*>("6774")->setText(QStringLiteral("8.2"));
        auto* enable = dlg.findChild<QPushButton*>("6704");
        auto* start = dlg.findChild<QPushButton*>("6705");
        QCOMPARE(enable->text(), QStringLiteral("使能ON"));
        // Homing cannot be started until the servo is on.
        QVERIFY(!start->isEnabled());
        // The click is handled before mouseClick returns, so the parameters and the servo command
        // can be compared without a wait.
        QTest::mouseClick(enable, Qt::LeftButton);
        QVERIFY2(m_seg.prompts.isEmpty(), qPrintable(m_seg.prompts.join('|')));
        QCOMPARE(enable->text(), QStringLiteral("使能OFF"));
        QCOMPARE(Object(0x132D), 17u);
        QCOMPARE(Object(0x1331), 820u);
        QCOMPARE(Object(0x3008), 1u);
        QVERIFY(start->isEnabled());
        QVERIFY(!mode->isEnabled());
        // Unlike the objects above, the test mode is not expected to be there as soon as the click
        // returns, hence the wait.
        QVERIFY(WaitObject(0x3000, 70));

        // the first run fails, the second finishes
        int n = 0;
        for (const char* expected : {"回零失败", "回零完成"}) {
            QTest::mouseClick(start, Qt::LeftButton);
            QCOMPARE(start->text(), QStringLiteral("停止回零"));
            QVERIFY(dlg.Animation()->IsPlaying());
            // WaitPrompts takes a total, so the counter grows with each pass: 1 for the failure, 2
            // for the finish.
            QVERIFY(WaitPrompts(++n));
            QCOMPARE(m_seg.prompts.back(), QString::fromUtf8(expected));
            QCOMPARE(start->text(), QStringLiteral("开始回零"));
            QVERIFY(!dlg.Animation()->IsPlaying());
            // 0x302E has to be back at 0 after a failed run as well as after a finished one; the
            // next pass starts from there.
            QCOMPARE(Object(0x302E), 0u);
        }
        QTest::qWait(300); // a few cycles more: the drive keeps its report, no second message
        QCOMPARE(m_seg.prompts.size(), 2);
        QCOMPARE(m_homing->RunsStarted(), 2);

        QTest::mouseClick(enable, Qt::LeftButton);
        QCOMPARE(Object(0x3008), 0u);
        // A 70 written after the switch-off would replace the 40 and fail this comparison.
        QCOMPARE(Object(0x3000), 40u);
        QVERIFY(mode->isEnabled());
        dlg.close();
    }

    void aFaultWhileHomingSwitchesTheServoOffOnce()
    {
        // A run of 30 s outlasts the waits in this test, so no end report can get in before the
        // fault.
        m_homing->SetEndScript({{1, std::chrono::seconds(30)}});
        tessvane::CZeroDlg dlg;
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        auto* enable = dlg.findChild<QPushButton*>("6704");
        auto* start = dlg.findChild<QPushButton*>("6705");
        QTest::mouseClick(enable, Qt::LeftButton);
        QTest::mouseClick(start, Qt::LeftButton);
        QVERIFY2(m_seg.prompts.isEmpty(), qPrintable(m_seg.prompts.join('|')));
        QVERIFY(m_homing->Running());
        // The fault is set 250 ms ahead, so it strikes a run that is under way and not the click
        // that starts it.
        m_seg.motion->Schedule(sim::MotionModel::Strike::Fault,
                               std::chrono::steady_clock::now() + std::chrono::milliseconds(250));
        QVERIFY(WaitPrompts(1));
        QTest::qWait(300);
        // The whole list is compared after the extra 300 ms, so a repeated fault message or a
        // homing report beside it would fail the test.
        QCOMPARE(m_seg.prompts, QStringList{QStringLiteral("设备故障")});
        QCOMPARE(enable->text(), QStringLiteral("使能ON"));
        QVERIFY(!start->isEnabled());
        QCOMPARE(start->text(), QStringLiteral("开始回零"));
        QCOMPARE(Object(0x3008), 0u);
        QCOMPARE(Object(0x302E), 0u);
        dlg.close();
    }

    void settingsOnlyWritesAndNeverEnables()
    {
        tessvane::CZeroDlg dlg;
        dlg.SetSettingsOnly(true);
        // exec blocks in its own event loop, so the steps are queued beforehand and run once that
        // loop turns. With dlg as the context object the callback is dropped if the dialog is
        // gone.
        QTimer::singleShot(0, &dlg, [&] {
            QVERIFY(!dlg.findChild<QPushButton*>("6704")->isVisible());
            QVERIFY(!dlg.findChild<QPushButton*>("6705")->isVisible());
            // Both entries sit on an edge: 655.35 becomes 65535, the highest value of 16 bits, and
            // -2147483648 is the lowest 32-bit integer, seen in the object as 0x80000000.
            dlg.findChild<QLineEdit*>("6774")->setText(QStringLiteral("655.35"));
            dlg.findChild<QLineEdit*>("6727")->setText(QStringLiteral("-2147483648"));
            QTest::mouseClick(dlg.findChild<QPushButton*>("6623"), Qt::LeftButton);
            // Closing the dialog is what lets exec return to the test.
            dlg.close();
        });
        dlg.exec();
        QCOMPARE(m_seg.prompts, QStringList{QStringLiteral("回零参数下载成功！")});
        QCOMPARE(Object(0x1331), 65535u);
        QCOMPARE(Object(0x1333), 0x80000000u);
        const std::vector<uint32_t> servo = m_seg.Writes(0x3008);
        // A written 0 is allowed here; a 1 would mean that the servo was enabled on the way.
        QVERIFY(std::find(servo.begin(), servo.end(), 1u) == servo.end());
        QVERIFY(m_seg.Writes(0x3001).empty());
        QVERIFY(m_seg.Writes(0x3000).empty()); // the test mode is left alone
    }

    void taskRunsWithTheExecutingSegmentMarked()
    {
        Set(0x170E, 200); // segment 1 in the drive: ramp value 300 at 200 rpm
        Set(0x170F, 300);
        tessvane::CMultiMotionTaskSettingDlg dlg;
        dlg.resize(1000, 700);
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        QCOMPARE(dlg.windowTitle(), QStringLiteral("预设位置任务"));
        QCOMPARE(dlg.findChild<QLabel*>("6755")->text(), QStringLiteral("rpm [1, 3000]"));
        for (const char* hidden : {"6715", "6717", "6270"})
            QVERIFY(!dlg.findChild<QWidget*>(hidden)->isVisibleTo(&dlg));
        auto* list = dlg.findChild<QTableWidget*>("6702");
        QCOMPARE(list->horizontalHeaderItem(3)->text(), QStringLiteral("加减速时间(ms)"));
        QTest::mouseClick(dlg.findChild<QPushButton*>("6703"), Qt::LeftButton); // load
        // The drive keeps a ramp as the time for 1000 rpm, the list shows the time to the
        // segment's own speed: 300 × 200 / 1000 = 60 ms.
        QCOMPARE(list->item(0, 3)->text(), QStringLiteral("60"));
        QTest::mouseClick(dlg.findChild<QPushButton*>("6706"), Qt::LeftButton); // restore the defaults
        QCOMPARE(list->item(0, 3)->text(), QStringLiteral("10"));

        // three segments of 8 revolutions each at 600 rpm
        auto* end = dlg.findChild<QComboBox*>("6709");
        end->setCurrentIndex(2);
        // setCurrentIndex does not emit activated, which Qt keeps for a choice by the user, so the
        // signal is emitted by hand to reach the dialog's handler.
        emit end->activated(2);
        auto* task = dlg.findChild<QComboBox*>("6356");
        for (int i = 0; i < 3; ++i) {
            task->setCurrentIndex(i);
            emit task->activated(i);
            // The targets are absolute: 1048576, 2097152 and 3145728. Each segment therefore
            // travels the same 1048576 from the end of the one before.
            dlg.findChild<QLineEdit*>("6710")->setText(QString::number(1048576 * (i + 1)));
            dlg.findChild<QLineEdit*>("6711")->setText(QStringLiteral("600"));
            dlg.findChild<QLineEdit*>("6712")->setText(QStringLiteral("50"));
            QTest::mouseClick(dlg.findChild<QPushButton*>("6705"), Qt::LeftButton);
        }
        QVERIFY2(m_seg.prompts.isEmpty(), qPrintable(m_seg.prompts.join('|')));
        // A cruise time above 0 means that the curve reaches its set speed and is not cut to a
        // triangle.
        QVERIFY(dlg.Chart()->m_dCruiseTime > 0.0);
        // The end box stands at index 2, so rows 0 to 2 belong to the task and are green, and row
        // 3 is the first one outside it.
        QCOMPARE(list->item(2, 0)->background().color(), QColor(0, 183, 67));
        QCOMPARE(list->item(3, 0)->background().color(), QColor(Qt::white));

        auto* run = dlg.findChild<QPushButton*>("6704");
        QCOMPARE(run->text(), QStringLiteral("运行"));
        // Cleared just before the run, so that words[0] below is the first word this click sends.
        m_tasks->ClearRunWordLog();
        QTest::mouseClick(run, Qt::LeftButton);
        QVERIFY2(m_seg.prompts.isEmpty(), qPrintable(m_seg.prompts.join('|')));
        QCOMPARE(run->text(), QStringLiteral("停止"));
        QCOMPARE(Object(0x1701), 3u);
        QCOMPARE(Object(0x1705), 0u);
        // Segments lie 5 registers apart. The target of segment 2 is at 0x1711, the ramp of
        // segment 1 at 0x170F, and that of segment 4 three steps further at 0x171E.
        QCOMPARE(Object(0x1711), 2097152u);
        QCOMPARE(Object(0x170F), 83u); // 50 × 1000 / 600
        QCOMPARE(Object(0x171E), 50u); // segment 4 keeps its defaults: 10 × 1000 / 200
        auto* running = dlg.findChild<QLineEdit*>("6714");
        // The field counts segments from 1 and the table rows from 0, so "2" goes with row 1
        // below.
        QVERIFY(QTest::qWaitFor([&] { return running->text() == "2"; }, 5000));
        // The executing mark is kept in the item's user data, apart from the green background that
        // shows which segments belong to the task.
        QVERIFY(list->item(1, 0)->data(Qt::UserRole).toBool());
        QVERIFY(!list->item(0, 0)->data(Qt::UserRole).toBool());
        QVERIFY(!dlg.findChild<QPushButton*>("6705")->isEnabled());
        QVERIFY(dlg.grab().save(testenv::ShotPath("tessvane-task-editor-running.png"), "PNG"));
        // This asks the responder, not the dialog. The dialog still offers the stop after the
        // drive has finished, so the click that follows stops and does not start a second run.
        QVERIFY(QTest::qWaitFor([&] { return !m_tasks->Running(); }, 8000)); // a single run ends
        QTest::mouseClick(run, Qt::LeftButton);                              // stop
        QCOMPARE(run->text(), QStringLiteral("运行"));
        QVERIFY(dlg.findChild<QPushButton*>("6705")->isEnabled());
        QCOMPARE(m_tasks->SegmentsRun(), 3);
        // 0 and 90, then the keep-alive words in turn, then 0
        const auto words = m_tasks->RunWordLog();
        // With six words the loop below compares word 3 with 2 and word 4 with 3. The change from
        // 90 to the first keep-alive word and the closing 0 are left out of it.
        QVERIFY(words.size() >= 6);
        QCOMPARE(words[0].value, uint16_t(0));
        QCOMPARE(words[1].value, uint16_t(90));
        for (size_t i = 3; i + 1 < words.size(); ++i)
            QVERIFY(words[i].value != words[i - 1].value);
        QCOMPARE(words.back().value, uint16_t(0));
        QVERIFY2(m_seg.prompts.isEmpty(), qPrintable(m_seg.prompts.join('|')));
        dlg.close();
    }

    void theFrameOpensBothAndMakesThemAnewAfterAClose()
    {
        tessvane::CMainFrameRegistry windows;
        tessvane::RegisterMotionWindows(windows);
        // The windows have to be registered before this line, because the registry is moved into
        // the frame here.
        tessvane::CMainFrame frame(tessvane::GetSysParam(), std::move(windows));
        frame.show();
        frame.UpdateCommandStates();
        for (int id : {tessvane::ID_HOMING, tessvane::ID_MULTI_MOTION}) {
            frame.RunCommand(id);
            // A QPointer turns null when its dialog is destroyed. This shows that the closed
            // window is really gone and not just hidden, and that the next command has to make
            // another.
            QPointer<QDialog> first = frame.ToolWindow(id);
            QVERIFY(first && first->isVisible());
            QCOMPARE(first->objectName(), QString::number(id == tessvane::ID_HOMING ? 6152 : 6108));
            QVERIFY(QTest::qWaitForWindowExposed(first));
            QTest::keyClick(first, Qt::Key_Escape); // closes it as the close button does
            QVERIFY(QTest::qWaitFor([&] { return first.isNull(); }, 3000));
            frame.RunCommand(id);
            QVERIFY(frame.ToolWindow(id) && frame.ToolWindow(id)->isVisible());
            frame.ToolWindow(id)->close();
        }
        QVERIFY2(m_seg.prompts.isEmpty(), qPrintable(m_seg.prompts.join('|')));
    }
};

// QTEST_MAIN supplies main with the application object. The .moc include after it is needed
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TvHomingTaskWindowTest)
#include "TvHomingTaskWindowTest.moc"
