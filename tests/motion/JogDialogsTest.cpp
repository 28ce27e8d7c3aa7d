// Both jog windows over the simulated drive on a pty, through the program's drive link: enable,
// jog while a button is held, the drawn profile, closing with a silent drive; screenshots.
#include "motion/kovalin/PositionJogDlg.h"
#include "motion/kovalin/SpeedJogDlg.h"

#include "link/kovalin/ModbusRTU2.h"
#include "motion/kovalin/SingleWaveChart.h"
#include "params/kovalin/SysParam.h"
#include "platform/UserPrompt.h"
#include "platform/kovalin/LangText.h"
#include "shell/controls/JOGButton.h"
#include "sim/drive/DriveSim.h"
#include "support/TestEnv.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace kovalin;

// Clicks through the two jog dialogs as a user would and checks the outcome mostly in the
// simulated drive's registers. One simulator and the global settings object serve both tests, so
// registers written by the first are still set when the second starts. Prompts are answered by a
// handler that records their text, and the list is emptied before each test, so an empty list
// after a click means that the dialog raised no complaint.
class JogDialogsTest : public QObject
{
    Q_OBJECT
    sim::DriveSim m_sim;
    QStringList m_prompts;

    // Polls with the event loop running, so the dialogs keep working during the wait; false means
    // the value did not show up within `ms`.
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
        // the records of the model database the position jog works with
        CDBPARAMETER filter;
        filter.m_strCode = "P0701";
        filter.m_nAddress = 0x0701;
        filter.m_nWidth = 16;
        filter.m_nDecimalPlaces = 1;
        filter.m_nMax = 1280;
        GetSysParam().m_ParamMap.SetAt("P0701", filter);
        m_sim.SetRegister(0x0701, 5);
        // Both ends must agree on the word order, here and in the settings object below. 131072 is
        // 0x00020000 and travels as 0x0000, 0x0002; with a mismatch its halves would be swapped.
        m_sim.SetLowWordFirst(true);
        m_sim.SeedStatusRegisters();
        m_sim.EnableMotion();
        QVERIFY(m_sim.Start());
        CSysParam& sys = GetSysParam();
        sys.m_bLowWordFirst = TRUE;
        QVERIFY(
            sys.m_pModbus->OpenPort(QString::fromStdString(m_sim.SlavePath()), 57600, NOPARITY, TWOSTOPBITS));
        // Set only once the port is open: a failing QVERIFY leaves the function before this line.
        sys.m_bConnected = TRUE;
    }
    void cleanupTestCase()
    {
        GetSysParam().m_bConnected = FALSE;
        CloseLink(&GetSysParam().m_ModbusOper);
        m_sim.Stop();
        // The handler captured `this`, so it is removed before the test object goes away.
        platform::SetPromptHandler({});
    }
    void init() { m_prompts.clear(); }

    void speedJogTurnsWhileHeld()
    {
        CSpeedJogDlg dlg;
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        auto* enable = dlg.findChild<QPushButton*>("6704");
        auto* reverse = dlg.findChild<CJOGButton*>("6715");
        QVERIFY(enable && reverse);
        QCOMPARE(dlg.findChild<QWidget*>("6755")->property("text").toString(),
                 QStringLiteral("rpm [1, 3000]"));
        QVERIFY(!reverse->isEnabled());
        QTest::mouseClick(enable, Qt::LeftButton);
        QVERIFY2(m_prompts.isEmpty(), qPrintable(m_prompts.join('|')));
        QCOMPARE(enable->text(), LoadResString(6278));
        QVERIFY(reverse->isEnabled());
        QVERIFY(WaitReg(0x2000, 0x01));
        const int32_t start = m_sim.Position();
        QTest::mousePress(reverse, Qt::LeftButton);
        // Compared without waiting: the press is delivered synchronously, so the dialog must have
        // written the 60 before its handler returns.
        QCOMPARE(m_sim.GetRegister(0x1406), uint16_t(60));
        // Holding the button adds 0x20 to the enabled word 0x01, and the release takes it away
        // again.
        QVERIFY(WaitReg(0x2000, 0x21));
        QTest::qWait(150);
        QTest::mouseRelease(reverse, Qt::LeftButton);
        QVERIFY(WaitReg(0x2000, 0x01));
        QCOMPARE(m_sim.GetRegister(0x1406), uint16_t(0));
        QVERIFY(m_sim.Position() < start);
        QVERIFY(dlg.grab().save(testenv::ShotPath("speed-jog-dialog.png"), "PNG"));
        dlg.close();
        QCOMPARE(m_sim.GetRegister(0x2000), uint16_t(0x41));
    }

    void positionJogDrawsAndClosesOnASilentDrive()
    {
        CPositionJogDlg dlg;
        dlg.resize(1000, 620);
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        auto* enable = dlg.findChild<QPushButton*>("6704");
        QTest::mouseClick(enable, Qt::LeftButton);
        QVERIFY2(m_prompts.isEmpty(), qPrintable(m_prompts.join('|')));
        QVERIFY(g_bPositionJogActive.load());
        QCOMPARE(m_sim.GetRegister(0x3008), uint16_t(1));
        QCOMPARE(m_sim.GetRegister(0x0701), uint16_t(5)); // the filter read at opening goes back
        // jog forward while held; the monitor shows the position
        auto* forward = dlg.findChild<CJOGButton*>("6716");
        const int32_t start = m_sim.Position();
        QTest::mousePress(forward, Qt::LeftButton);
        QTest::qWait(150);
        QTest::mouseRelease(forward, Qt::LeftButton);
        QVERIFY(m_sim.Position() > start);
        auto* current = dlg.findChild<QLineEdit*>("6723");
        // The monitor fills the field on its own schedule, so both text and position are read
        // afresh on each pass until they match.
        QVERIFY(QTest::qWaitFor([&] { return current->text() == QString::number(m_sim.Position()); }, 3000));
        // one revolution at 1500 rpm with 100 ms ramps never reaches its speed: a triangle
        QTest::mouseClick(dlg.findChild<QPushButton*>("6705"), Qt::LeftButton);
        QVERIFY2(m_prompts.isEmpty(), qPrintable(m_prompts.join('|')));
        // 1500 rpm is 25 revolutions per second. A 100 ms ramp up to it covers 1.25 revolutions,
        // and so does the ramp down; that is more than the single revolution asked for, which
        // leaves no cruise.
        QCOMPARE(dlg.Chart()->m_dCruiseTime, 0.0);
        QVERIFY(dlg.Chart()->m_strSpeedText.startsWith(QStringLiteral("速度:")));
        QVERIFY(dlg.grab().save(testenv::ShotPath("position-jog-dialog.png"), "PNG"));

        // the drive falls silent while the monitor polls; closing still returns, the monitor stops
        // within one exchange, and the line works afterwards
        m_sim.SetSilent();
        QTest::qWait(400);
        m_sim.SetSilent(3);
        dlg.close();
        QVERIFY(!g_bPositionJogActive.load());
        // The drive has to answer again before the read below can show that the link still works.
        m_sim.ClearFaults();
        UINT v = 0;
        QVERIFY(GetSysParam().m_ModbusOper.ReadReg16(0x2028, &v, 3));
        QCOMPARE(m_sim.GetRegister(0x3000), uint16_t(40));
        QCOMPARE(m_sim.GetRegister(0x3008), uint16_t(0));
    }
};

// The class is declared in a .cpp file, so its moc output is included right after the generated
// main.
QTEST_MAIN(JogDialogsTest)
#include "JogDialogsTest.moc"
