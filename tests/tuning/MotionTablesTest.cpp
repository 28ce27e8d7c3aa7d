// Homing and the preset tables over the simulated drive on a pty, through the program's drive
// link: a homing run with its end report, the settings-only run, a task run with the running
// segment; screenshots.
#include "tuning/kovalin/ZeroDlg.h"

#include "link/kovalin/ModbusRTU2.h"
#include "params/kovalin/SysParam.h"
#include "platform/UserPrompt.h"
#include "platform/kovalin/LangText.h"
#include "shell/controls/AnimCtrl.h"
#include "sim/drive/DriveSim.h"
#include "sim/drive/HomingResponder.h"
#include "support/TestEnv.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace kovalin;

namespace {
// The picture lands one level above the binary directory, next to it rather than inside.
QString ShotPath(const QString& name)
{
    return testenv::BinDir() + QStringLiteral("/../") + name;
}
} // namespace

class MotionTablesTest : public QObject
{
    Q_OBJECT
    sim::DriveSim m_sim;
    std::shared_ptr<sim::HomingResponder> m_homing;
    // The prompt handler adds each text here, and init() empties the list, so a slot sees its own
    // prompts and no earlier ones.
    QStringList m_prompts;

    // Polls while the event loop keeps running, so the dialog's timers and the link go on working
    // during the wait. Returns false once ms have passed without a match.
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
            return platform::DefaultAnswer(r);
        });
        // The simulated drive and the link (m_bLowWordFirst below) must agree on the word order,
        // or the halves of 32-bit values would arrive swapped.
        m_sim.SetLowWordFirst(true);
        m_sim.SeedStatusRegisters();
        m_sim.EnableMotion();
        m_homing = sim::HomingResponder::Attach(m_sim);
        QVERIFY(m_sim.Start());
        CSysParam& sys = GetSysParam();
        sys.m_bLowWordFirst = TRUE;
        QVERIFY(
            sys.m_pModbus->OpenPort(QString::fromStdString(m_sim.SlavePath()), 57600, NOPARITY, TWOSTOPBITS));
        sys.m_bConnected = TRUE;
    }
    void cleanupTestCase()
    {
        // Taken down in the reverse of the set-up: the connected flag, the link, then the drive
        // behind it. The handler captures this, so it must not outlive the test object.
        GetSysParam().m_bConnected = FALSE;
        CloseLink(&GetSysParam().m_ModbusOper);
        m_sim.Stop();
        platform::SetPromptHandler({});
    }
    void init() { m_prompts.clear(); }

    void homingRunsToItsEndReport()
    {
        m_sim.SetRegister(0x132D, 21);
        // One entry for each run, each ending after 300 ms: the first reports 2 and brings text
        // 6288, the second reports 1 and brings 6287.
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
        // Qt emits activated only for a user's choice, not for setCurrentIndex, so the signal is
        // raised by hand.
        emit mode->activated(mode->currentIndex());
        QCOMPARE(signal->currentText(), QString::fromUtf8("原点开关正方向侧上升沿"));
        dlg.findChild<QLineEdit*>("6772")->setText("250");
        QVERIFY(dlg.grab().save(ShotPath("homing-dialog.png"), "PNG"));

        auto* enable = dlg.findChild<QPushButton*>("6704");
        auto* start = dlg.findChild<QPushButton*>("6705");
        QVERIFY(!start->isEnabled());
        QTest::mouseClick(enable, Qt::LeftButton);
        QVERIFY2(m_prompts.isEmpty(), qPrintable(m_prompts.join('|')));
        QCOMPARE(m_sim.GetRegister(0x132D), uint16_t(22));
        QCOMPARE(m_sim.GetRegister(0x132E), uint16_t(250));
        // This field goes out in hundredths, as the settings-only test shows with 1.15 sent as
        // 115; 50000 therefore stands for 500.00.
        QCOMPARE(m_sim.GetRegister(0x1331), uint16_t(50000));
        QCOMPARE(m_sim.GetRegister(0x3008), uint16_t(1));
        QVERIFY(start->isEnabled());
        QVERIFY(!mode->isEnabled());
        QVERIFY(WaitReg(0x3000, 70));

        // the first run fails, the second finishes
        for (const UINT expected : {6288u, 6287u}) {
            // The wait below ends on the first prompt, so a text left from the previous round
            // would end it at once.
            m_prompts.clear();
            QTest::mouseClick(start, Qt::LeftButton);
            QCOMPARE(start->text(), LoadResString(6289));
            QVERIFY(dlg.Animation()->IsPlaying());
            QVERIFY(QTest::qWaitFor([&] { return !m_prompts.isEmpty(); }, 3000));
            QCOMPARE(m_prompts, QStringList{LoadResString(expected)});
            QCOMPARE(start->text(), LoadResString(6286));
            QVERIFY(!dlg.Animation()->IsPlaying());
            QCOMPARE(m_sim.GetRegister(0x302E), uint16_t(0));
        }
        QCOMPARE(m_homing->RunsStarted(), 2);
        // Closing hands the drive back: 0x3008 falls to 0 and 0x3000 returns to 40.
        dlg.close();
        QCOMPARE(m_sim.GetRegister(0x3008), uint16_t(0));
        QCOMPARE(m_sim.GetRegister(0x3000), uint16_t(40));
    }

    void settingsOnlyWritesAndHandsTheServoBack()
    {
        // Both registers start at 1, so the zeros checked at the end can only come from the
        // dialog.
        m_sim.SetRegister(0x3008, 1);
        m_sim.SetRegister(0x302E, 1);
        CZeroDlg dlg;
        dlg.SetSettingsOnly(true);
        // exec() blocks in its own event loop, so the steps are queued beforehand and run inside
        // it. With the dialog as context, the timer cannot fire after it is gone.
        QTimer::singleShot(0, &dlg, [&] {
            QVERIFY(!dlg.findChild<QPushButton*>("6704")->isVisible());
            dlg.findChild<QLineEdit*>("6774")->setText("1.15");
            QTest::mouseClick(dlg.findChild<QPushButton*>("6623"), Qt::LeftButton);
            dlg.close();
        });
        dlg.exec();
        QCOMPARE(m_prompts, QStringList{LoadResString(6291)});
        QCOMPARE(m_sim.GetRegister(0x1331), uint16_t(115));
        QCOMPARE(m_sim.GetRegister(0x3008), uint16_t(0));
        QCOMPARE(m_sim.GetRegister(0x302E), uint16_t(0));
        QCOMPARE(m_sim.GetRegister(0x3000), uint16_t(40));
    }
};

// The class carries Q_OBJECT in a .cpp, so its generated .moc has to be included here.
QTEST_MAIN(MotionTablesTest)
#include "MotionTablesTest.moc"
