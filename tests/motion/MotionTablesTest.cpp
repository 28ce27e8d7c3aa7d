// Homing and the preset tables over the simulated drive on a pty, through the program's drive
// link: a homing run with its end report, the settings-only run, a task run with the running
// segment; screenshots.
#include "motion/kovalin/MultiMotionTaskSettingDlg.h"
#include "motion/kovalin/MultiPrePositionChildDialog.h"
#include "motion/kovalin/MultiPreSpeedChildDialog.h"
#include "motion/kovalin/ZeroDlg.h"

#include "link/kovalin/ModbusRTU2.h"
#include "motion/kovalin/SingleWaveChart.h"
#include "params/kovalin/SysParam.h"
#include "platform/UserPrompt.h"
#include "platform/kovalin/LangText.h"
#include "setup/kovalin/BaseVariableControl.h"
#include "shell/controls/AnimCtrl.h"
#include "sim/drive/DriveSim.h"
#include "sim/drive/HomingResponder.h"
#include "sim/drive/TaskResponder.h"
#include "support/TestEnv.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace kovalin;

// Runs the homing dialog and the preset position and speed tables against one simulated drive,
// with a homing responder and a task responder playing the drive's part. Values typed into a
// dialog are followed into the drive's registers, and for the tables also into saved files and
// back. The tests share the simulator, the parameter map and the prompt handler, so each one sets
// the registers it depends on. The handler records prompt texts and answers file dialogs with
// `m_path`, which therefore has to be set before a save or load button is clicked.
class MotionTablesTest : public QObject
{
    Q_OBJECT
    sim::DriveSim m_sim;
    // Attached to `m_sim` during setup; the tests keep these handles to script the end of a run
    // and to inspect what the drive was told.
    std::shared_ptr<sim::HomingResponder> m_homing;
    std::shared_ptr<sim::TaskResponder> m_tasks;
    QString m_path; // the file dialogs' answer
    // Holds the saved tables; the directory is deleted together with the test object.
    QTemporaryDir m_dir;
    QStringList m_prompts;

    // Keeps the event loop turning while it polls, and gives false if the register does not reach
    // the value in time.
    bool WaitReg(uint16_t reg, uint16_t value, int ms = 3000)
    {
        return QTest::qWaitFor([&] { return m_sim.GetRegister(reg) == value; }, ms);
    }

private slots:
    void initTestCase()
    {
        SetUILanguage(LANG_CHINESE_SIMPLIFIED);
        platform::SetPromptHandler([this](const platform::PromptRequest& r) {
            m_prompts.append(r.text);
            platform::PromptAnswer a = platform::DefaultAnswer(r);
            // Every request gets the path, whether or not it asks for a file; an empty `m_path`
            // stands for no chosen file.
            a.path = m_path;
            return a;
        });
        m_sim.SetLowWordFirst(true);
        m_sim.SeedStatusRegisters();
        m_sim.EnableMotion();
        // The responders are attached before Start, so they are in place when the first request
        // arrives.
        m_homing = sim::HomingResponder::Attach(m_sim);
        m_tasks = sim::TaskResponder::Attach(m_sim);
        QVERIFY(m_sim.Start());
        CSysParam& sys = GetSysParam();
        sys.m_bLowWordFirst = TRUE;
        QVERIFY(
            sys.m_pModbus->OpenPort(QString::fromStdString(m_sim.SlavePath()), 57600, NOPARITY, TWOSTOPBITS));
        sys.m_bConnected = TRUE;
        // the speed table's parameters, as a model database gives them
        auto record = [](const QString& code, int address, std::int64_t lo, std::int64_t hi, std::int64_t def,
                         int decimals) {
            CDBPARAMETER r;
            r.m_strCode = code;
            r.m_strName = code;
            r.m_nAddress = address;
            r.m_nWidth = 16;
            // Signed only if the range goes below zero: the speeds from -6000 are, the times from
            // 0 are not.
            r.m_nSign = lo < 0;
            r.m_nMin = lo;
            r.m_nMax = hi;
            r.m_nDefault = r.m_nCurValue = def;
            r.m_nDecimalPlaces = decimals;
            r.m_strUnit = "ms";
            GetSysParam().m_ParamMap.SetAt(code, r);
        };
        // The code counts in decimal and the address in hexadecimal: i = 0 gives P1603 at 0x1603,
        // i = 7 gives P1610 at 0x160A.
        for (int i = 0; i < 8; ++i)
            record(QString("P16%1").arg(3 + i, 2, 10, QChar('0')), 0x1603 + i, 0, 65535, 100 + i, 0);
        // Table entries lie three registers apart. Entry 3 is at 0x1614 + 9 = 0x161D and has the
        // default 30, which the speed page test looks for in row 3.
        for (int i = 0; i < 16; ++i)
            record(CSpeedTaskTable::SpeedCode(i), 0x1614 + 3 * i, -6000, 6000, 10 * i, 0);
    }
    void cleanupTestCase()
    {
        // Undoes the setup backwards: the flag goes first, then the link is closed, and only then
        // does the drive at the other end stop.
        GetSysParam().m_bConnected = FALSE;
        CloseLink(&GetSysParam().m_ModbusOper);
        m_sim.Stop();
        platform::SetPromptHandler({});
    }
    void init() { m_prompts.clear(); }

    void homingRunsToItsEndReport()
    {
        // Set before the dialog is built, because the dialog is expected to open with the method
        // the drive holds.
        m_sim.SetRegister(0x132D, 21);
        // One entry for each run, with its end value and delay: 2 leads to text 6288 in the first
        // pass of the loop below, 1 to text 6287 in the second.
        m_homing->SetEndScript({{2, std::chrono::milliseconds(300)}, {1, std::chrono::milliseconds(300)}});
        CZeroDlg dlg;
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        auto* mode = dlg.findChild<QComboBox*>("6357");
        auto* signal = dlg.findChild<QComboBox*>("6353");
        QCOMPARE(mode->currentText(), QStringLiteral("21"));
        QCOMPARE(signal->currentText(), QString::fromUtf8("原点开关正方向侧下降沿"));
        QVERIFY(!dlg.Picture().isNull());
        QVERIFY(!dlg.findChild<QPushButton*>("6623")->isVisibleTo(&dlg));
        // another method through the mode combo, then a new high speed
        mode->setCurrentIndex(mode->findText("22"));
        // setCurrentIndex does not emit `activated`, which Qt keeps for a choice made by the user,
        // so the test emits it to reach the dialog's handler. The other combo boxes here need the
        // same.
        emit mode->activated(mode->currentIndex());
        QCOMPARE(signal->currentText(), QString::fromUtf8("原点开关正方向侧上升沿"));
        dlg.findChild<QLineEdit*>("6772")->setText("250");
        QVERIFY(dlg.grab().save(testenv::ShotPath("homing-dialog.png"), "PNG"));

        auto* enable = dlg.findChild<QPushButton*>("6704");
        auto* start = dlg.findChild<QPushButton*>("6705");
        QVERIFY(!start->isEnabled());
        QTest::mouseClick(enable, Qt::LeftButton);
        QVERIFY2(m_prompts.isEmpty(), qPrintable(m_prompts.join('|')));
        // Nothing is checked in the drive until this point: the new method and speed are expected
        // there after the enable click, along with a field the test did not touch.
        QCOMPARE(m_sim.GetRegister(0x132D), uint16_t(22));
        QCOMPARE(m_sim.GetRegister(0x132E), uint16_t(250));
        QCOMPARE(m_sim.GetRegister(0x1331), uint16_t(50000));
        QCOMPARE(m_sim.GetRegister(0x3008), uint16_t(1));
        QVERIFY(start->isEnabled());
        QVERIFY(!mode->isEnabled());
        QVERIFY(WaitReg(0x3000, 70));

        // the first run fails, the second finishes
        for (const UINT expected : {6288u, 6287u}) {
            // The wait below ends at the first prompt, so a text left from the previous run would
            // end it at once.
            m_prompts.clear();
            QTest::mouseClick(start, Qt::LeftButton);
            QCOMPARE(start->text(), LoadResString(6289));
            QVERIFY(dlg.Animation()->IsPlaying());
            // The end report comes about 300 ms after the start; waiting in the event loop lets
            // the dialog receive it and show its prompt.
            QVERIFY(QTest::qWaitFor([&] { return !m_prompts.isEmpty(); }, 3000));
            QCOMPARE(m_prompts, QStringList{LoadResString(expected)});
            // The caption is back to its idle text, so the same button can start the second run.
            QCOMPARE(start->text(), LoadResString(6286));
            QVERIFY(!dlg.Animation()->IsPlaying());
            QCOMPARE(m_sim.GetRegister(0x302E), uint16_t(0));
        }
        QCOMPARE(m_homing->RunsStarted(), 2);
        dlg.close();
        QCOMPARE(m_sim.GetRegister(0x3008), uint16_t(0));
        QCOMPARE(m_sim.GetRegister(0x3000), uint16_t(40));
    }

    void settingsOnlyWritesAndHandsTheServoBack()
    {
        // Both registers start at 1, so the zeros checked at the end can only come from writes
        // made during this test.
        m_sim.SetRegister(0x3008, 1);
        m_sim.SetRegister(0x302E, 1);
        CZeroDlg dlg;
        dlg.SetSettingsOnly(true);
        // exec() blocks until the dialog closes, so the clicks are queued beforehand and run
        // inside its event loop. The close at the end of the lambda is what lets exec() return.
        QTimer::singleShot(0, &dlg, [&] {
            QVERIFY(!dlg.findChild<QPushButton*>("6704")->isVisible());
            dlg.findChild<QLineEdit*>("6774")->setText("1.15");
            QTest::mouseClick(dlg.findChild<QPushButton*>("6623"), Qt::LeftButton);
            dlg.close();
        });
        dlg.exec();
        QCOMPARE(m_prompts, QStringList{LoadResString(6291)});
        // Two decimals are kept as an integer. In floating point 1.15 * 100 comes out just below
        // 115, so cutting off the fraction would give 114 here.
        QCOMPARE(m_sim.GetRegister(0x1331), uint16_t(115));
        QCOMPARE(m_sim.GetRegister(0x3008), uint16_t(0));
        QCOMPARE(m_sim.GetRegister(0x302E), uint16_t(0));
        QCOMPARE(m_sim.GetRegister(0x3000), uint16_t(40));
    }

    void taskRunsOnTheDriveWithItsSegmentShown()
    {
        CMultiMotionTaskSettingDlg dlg;
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        QCOMPARE(dlg.findChild<QLabel*>("6755")->text(), QStringLiteral("rpm [1, 3000]"));
        QVERIFY(!dlg.findChild<QCheckBox*>("6270")->isVisibleTo(&dlg)); // no P0554 in this map
        // three segments of one revolution each at 600 rpm
        auto* end = dlg.findChild<QComboBox*>("6709");
        // The index counts from 0 and the register from 1: index 2 means three segments, and
        // 0x1701 is expected to hold 3.
        end->setCurrentIndex(2);
        emit end->activated(2);
        auto* task = dlg.findChild<QComboBox*>("6356");
        for (int i = 0; i < 3; ++i) {
            // The segment has to be selected before its fields are filled in, and the click on
            // 6705 then stores them for that segment.
            task->setCurrentIndex(i);
            emit task->activated(i);
            // The targets add up: 131072, 262144 and 393216. The last one is looked for in row 2
            // of the list.
            dlg.findChild<QLineEdit*>("6710")->setText(QString::number(131072 * (i + 1)));
            dlg.findChild<QLineEdit*>("6711")->setText("600");
            dlg.findChild<QLineEdit*>("6712")->setText("50");
            QTest::mouseClick(dlg.findChild<QPushButton*>("6705"), Qt::LeftButton);
        }
        QVERIFY2(m_prompts.isEmpty(), qPrintable(m_prompts.join('|')));
        // 600 rpm is 10 revolutions per second, so each 50 ms ramp covers a quarter revolution.
        // Half a revolution is left at full speed, which gives a cruise time above zero.
        QVERIFY(dlg.Chart()->m_dCruiseTime > 0.0);
        auto* list = dlg.findChild<QTableWidget*>("6702");
        QCOMPARE(list->item(2, 1)->text(), QStringLiteral("393216"));
        // Row 2 is the last segment in use and is coloured; row 3 lies past the end and stays
        // white.
        QCOMPARE(list->item(2, 0)->background().color(), QColor(0, 183, 67));
        QCOMPARE(list->item(3, 0)->background().color(), QColor(Qt::white));

        // Emptied right before the start, so that words[0] is the first word of this run.
        m_tasks->ClearRunWordLog();
        auto* run = dlg.findChild<QPushButton*>("6704");
        QTest::mouseClick(run, Qt::LeftButton);
        QVERIFY2(m_prompts.isEmpty(), qPrintable(m_prompts.join('|')));
        QCOMPARE(run->text(), LoadResString(38014));
        QCOMPARE(m_sim.GetRegister(0x1701), uint16_t(3));
        // The second segment's target, stored as two registers and joined in the low-word-first
        // order chosen at setup.
        QCOMPARE(m_sim.GetRegister32(0x1711), std::optional<uint32_t>(262144));
        QCOMPARE(m_sim.GetRegister(0x170F), uint16_t(83)); // 50 × 1000 / 600
        auto* running = dlg.findChild<QLineEdit*>("6714");
        QVERIFY(QTest::qWaitFor([&] { return running->text() == "2"; }, 3000));
        // The field counts segments from 1 and the list rows from 0, so segment 2 is marked in row
        // 1.
        QVERIFY(list->item(1, 0)->data(Qt::UserRole).toBool());
        QVERIFY(!dlg.findChild<QPushButton*>("6705")->isEnabled());
        QVERIFY(dlg.grab().save(testenv::ShotPath("multi-task-dialog.png"), "PNG"));
        QVERIFY(QTest::qWaitFor([&] { return !m_tasks->Running(); }, 5000)); // a single run ends
        QTest::mouseClick(run, Qt::LeftButton);                              // stop
        QCOMPARE(run->text(), LoadResString(38013));
        QVERIFY(dlg.findChild<QPushButton*>("6705")->isEnabled());
        // 0 and 90, then the keep-alive words in turn, then 0
        const auto words = m_tasks->RunWordLog();
        QVERIFY(words.size() >= 6);
        QCOMPARE(words[0].value, uint16_t(0));
        QCOMPARE(words[1].value, uint16_t(90));
        // Starts at 3 because words[2] is the first keep-alive word and has no earlier one to
        // differ from. The last word is left out, being the 0 that ends the run. With the minimum
        // of six words this compares two pairs.
        for (size_t i = 3; i + 1 < words.size(); ++i)
            QVERIFY(words[i].value != words[i - 1].value);
        QCOMPARE(words.back().value, uint16_t(0));
        QCOMPARE(m_tasks->SegmentsRun(), 3);
        dlg.close();
    }

    void offlineRunOutlivesTheDialog()
    {
        CDBPARAMETER offline;
        offline.m_strCode = "P0554";
        offline.m_nAddress = 0x0536;
        offline.m_nWidth = 16;
        GetSysParam().m_ParamMap.SetAt("P0554", offline);
        // Anything but the 65535 expected after the click, so the box opens unchecked and the
        // write can be seen.
        m_sim.SetRegister(0x0536, 1);
        m_sim.SetRegister(0x1700, 1); // round and round
        {
            // The inner block destroys the dialog before the checks that follow, so nothing in it
            // can keep the task alive.
            CMultiMotionTaskSettingDlg dlg;
            auto* box = dlg.findChild<QCheckBox*>("6270");
            QVERIFY(box->isVisibleTo(&dlg));
            QVERIFY(!box->isChecked());
            QTest::mouseClick(box, Qt::LeftButton);
            QCOMPARE(m_sim.GetRegister(0x0536), uint16_t(65535));
            auto* mode = dlg.findChild<QComboBox*>("6400");
            mode->setCurrentIndex(1);
            emit mode->activated(1);
            QTest::mouseClick(dlg.findChild<QPushButton*>("6704"), Qt::LeftButton);
            QVERIFY(QTest::qWaitFor([&] { return m_tasks->Running(); }, 2000));
            dlg.close();
        }
        QTest::qWait(700); // longer than the drive waits for a keep-alive
        QVERIFY(m_tasks->Running());
        // A normal stop ends the log with 0. A last word other than 0 shows that closing the
        // dialog did not stop the task.
        QVERIFY(m_tasks->RunWordLog().back().value != 0);
        m_sim.SetRegister(0x0536, 1);
        QVERIFY(QTest::qWaitFor([&] { return !m_tasks->Running(); }, 2000)); // without offline it stops
        // The map is global, and the check box is shown only while it holds P0554. Removing the
        // record gives later dialogs the map they had before.
        GetSysParam().m_ParamMap.RemoveKey("P0554");
    }

    void positionPageDownloadsAndSavesTheSameFile()
    {
        CMultiPrePositionChildDialog page;
        QVERIFY(page.Create(CMultiPrePositionChildDialog::IDD, nullptr));
        m_sim.SetRegister(0x0011, 3000);
        auto* speed = page.findChild<QLineEdit*>("6711");
        // One above the 1000 that the prompt names as the limit, so the smallest whole number to
        // be refused.
        speed->setText("1001");
        QTest::mouseClick(page.findChild<QPushButton*>("6705"), Qt::LeftButton);
        QCOMPARE(m_prompts, QStringList{FormatText(LoadResString(38007), {"1000"})});
        m_prompts.clear();
        speed->setText("700");
        QTest::mouseClick(page.findChild<QPushButton*>("6705"), Qt::LeftButton);
        auto* end = page.findChild<QComboBox*>("6709");
        end->setCurrentIndex(4);
        emit end->activated(4);

        // a write failing within the segments: 43007 and the run settings stay as they were
        m_sim.SetRegister(0x1700, 1);
        // The 1 and 9 differ from the 0 and 5 that a complete download writes, so a run setting
        // written despite the failure would show up.
        m_sim.SetRegister(0x1701, 9);
        // This is 0x172E. The download has to get as far as this address for the error to occur,
        // and must then stop before it touches the run settings.
        m_sim.SetAddressException(0x1710 + 5 * 6, 4);
        QTest::mouseClick(page.findChild<QPushButton*>("6623"), Qt::LeftButton);
        QCOMPARE(m_prompts, QStringList{LoadResString(43007)});
        QCOMPARE(m_sim.GetRegister(0x1700), uint16_t(1));
        QCOMPARE(m_sim.GetRegister(0x1701), uint16_t(9));
        // With the fault gone, the same click must go through; the page needs no reset after a
        // failed download.
        m_sim.ClearFaults();
        m_prompts.clear();
        QTest::mouseClick(page.findChild<QPushButton*>("6623"), Qt::LeftButton);
        QCOMPARE(m_prompts, QStringList{LoadResString(40009)});
        QCOMPARE(m_sim.GetRegister(0x1700), uint16_t(0));
        QCOMPARE(m_sim.GetRegister(0x1701), uint16_t(5));
        QCOMPARE(m_sim.GetRegister(0x170E), uint16_t(700));

        // the page and the dialog write the same bytes for the same table
        m_path = m_dir.filePath("page.multitask");
        QTest::mouseClick(page.findChild<QPushButton*>("6717"), Qt::LeftButton);
        CMultiMotionTaskSettingDlg dlg;
        // Loads page.multitask, since `m_path` still names the file just saved. The path is
        // changed only afterwards, for the dialog's own save.
        QTest::mouseClick(dlg.findChild<QPushButton*>("6715"), Qt::LeftButton); // the page's table
        m_path = m_dir.filePath("dialog.multitask");
        QTest::mouseClick(dlg.findChild<QPushButton*>("6717"), Qt::LeftButton);
        QFile a(m_dir.filePath("page.multitask")), b(m_dir.filePath("dialog.multitask"));
        QVERIFY(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
        const QByteArray bytes = a.readAll();
        // End index 4 means five segments, and only those are saved. The tag is spelled this way
        // in the file, so the search must match it.
        QCOMPARE(bytes.count("<Fregment "), 5);
        QCOMPARE(b.readAll(), bytes);
        dlg.close();
        m_path.clear();
    }

    void speedPageTravelsThroughTheDriveAndFiles()
    {
        CMultiPreSpeedChildDialog page;
        QVERIFY(page.Create(CMultiPreSpeedChildDialog::IDD, nullptr));
        page.resize(1400, 700);
        auto* list = page.findChild<QTableWidget*>("6702");
        QCOMPARE(list->item(3, 1)->text(), QStringLiteral("30")); // P1629's default
        QCOMPARE(page.AccControl(0)->ValueText(), QStringLiteral("100"));
        auto* speed = page.findChild<QLineEdit*>("6711");
        auto* time = page.findChild<QLineEdit*>("6713");
        auto apply = [&](const char* s, const char* t) {
            speed->setText(s);
            time->setText(t);
            QTest::mouseClick(page.findChild<QPushButton*>("6705"), Qt::LeftButton);
        };
        // Each call breaks one limit: 40000 is outside the speed range, and 7000 is beyond the
        // longest time, 65535 tenths or 6553.5. That makes two prompts, in this order.
        apply("40000", "1.0");
        apply("100", "7000");
        QCOMPARE(m_prompts.size(), 2);
        QVERIFY(m_prompts[0].contains("[-6000, 6000]"));
        QVERIFY(m_prompts[1].contains("6553.5"));
        m_prompts.clear();
        apply("-500", "12.37");
        QVERIFY2(m_prompts.isEmpty(), qPrintable(m_prompts.join('|')));
        auto* end = page.findChild<QComboBox*>("6709");
        end->setCurrentIndex(2);
        emit end->activated(2);
        QTest::mouseClick(page.findChild<QPushButton*>("6623"), Qt::LeftButton);
        QCOMPARE(m_prompts, QStringList{LoadResString(40009)});
        // -500 as a 16-bit two's complement value: 65536 - 500 = 65036 = 0xFE0C.
        QCOMPARE(m_sim.GetRegister(0x1614), uint16_t(0xFE0C));
        // Times are kept in tenths and the rest is dropped, not rounded: 12.37 becomes 123, which
        // reads back as 12.3 further down.
        QCOMPARE(m_sim.GetRegister(0x1615), uint16_t(123));
        QCOMPARE(m_sim.GetRegister(0x1601), uint16_t(3));
        QCOMPARE(m_sim.GetRegister(0x1603), uint16_t(100));
        QVERIFY(page.grab().save(testenv::ShotPath("preset-speed-page.png"), "PNG"));

        // the drive's table comes back as it was written
        m_sim.SetRegister(0x1604, 250);
        m_sim.SetRegister(0x1602, 1);
        // Puts row 0 back to its default 0, so the -500 seen after the upload can only have come
        // from the drive. The 250 set above serves the same purpose for the second time field,
        // whose default is 101.
        QTest::mouseClick(page.findChild<QPushButton*>("6706"), Qt::LeftButton); // restore first
        QCOMPARE(list->item(0, 1)->text(), QStringLiteral("0"));
        m_prompts.clear();
        QTest::mouseClick(page.findChild<QPushButton*>("6703"), Qt::LeftButton);
        QVERIFY2(m_prompts.isEmpty(), qPrintable(m_prompts.join('|')));
        QCOMPARE(list->item(0, 1)->text(), QStringLiteral("-500"));
        QCOMPARE(list->item(0, 2)->text(), QStringLiteral("12.3"));
        QCOMPARE(page.AccControl(1)->ValueText(), QStringLiteral("250"));
        QCOMPARE(list->horizontalHeaderItem(2)->text(), LoadResString(43014));
        // The drive holds 3 in 0x1601, which comes back as index 2.
        QCOMPARE(end->currentIndex(), 2);

        // saved with end 3: three fragments with "%f" run times; loaded into a fresh page
        m_path = m_dir.filePath("speeds");
        QTest::mouseClick(page.findChild<QPushButton*>("6717"), Qt::LeftButton);
        // The path was given without an extension, so the page has to add .smultitask when it
        // saves.
        QFile f(m_dir.filePath("speeds.smultitask"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        QCOMPARE(bytes.count("<Fregment "), 3);
        QVERIFY(bytes.contains("RunTime=\"12.300000\""));
        QVERIFY(bytes.contains("Dcc1=\"250\""));
        // A new page starts from the parameter defaults, so the values checked below must come
        // from the file.
        CMultiPreSpeedChildDialog other;
        QVERIFY(other.Create(CMultiPreSpeedChildDialog::IDD, nullptr));
        m_path = m_dir.filePath("speeds.smultitask");
        QTest::mouseClick(other.findChild<QPushButton*>("6715"), Qt::LeftButton);
        QCOMPARE(other.findChild<QTableWidget*>("6702")->item(0, 1)->text(), QStringLiteral("-500"));
        QCOMPARE(other.AccControl(1)->ValueText(), QStringLiteral("250"));
        QCOMPARE(other.findChild<QComboBox*>("6709")->currentIndex(), 2);
        m_path.clear();
    }
};

// Qt Test runs the slots in the order they are declared, with initTestCase first and
// cleanupTestCase last. Moving a test changes which registers and parameter records it finds.
QTEST_MAIN(MotionTablesTest)
#include "MotionTablesTest.moc"
