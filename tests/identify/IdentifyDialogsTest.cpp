// The identification windows over the simulated drive on a pty, through the program's drive link:
// inertia, the current-loop page on its own, pole identification (6055) and the linear host 6151
// with the Hall dialog; screenshots.
#include "identify/kovalin/DDLIdentifyDlgs.h"
#include "identify/kovalin/DDlEleLoopTuneChildDlg.h"
#include "identify/kovalin/IdentifyWidgets.h"
#include "identify/kovalin/InertiaIdentifyDlg.h"
#include "identify/kovalin/PoleIdentifyDlg.h"

#include "link/kovalin/ModbusRTU2.h"
#include "params/kovalin/SysParam.h"
#include "platform/UserPrompt.h"
#include "platform/kovalin/LangText.h"
#include "shell/controls/JOGButton.h"
#include "sim/drive/DriveSim.h"
#include "sim/drive/IdentifyResponder.h"
#include "support/TestEnv.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace kovalin;
using namespace std::chrono_literals;

namespace {
// Registers a parameter record in the global map, where the dialogs look up a register by its
// code. With the defaults the parameter is 16 bits wide, has no choices and no decimals.
void AddParam(const QString& code, int address, int width = 16, QList<int> choices = {}, int decimals = 0)
{
    CDBPARAMETER rec;
    rec.m_strCode = code;
    rec.m_nAddress = address;
    rec.m_nWidth = width;
    rec.m_nMax = 65535;
    rec.m_nDecimalPlaces = decimals;
    // Indexed by the choice value itself, so choices must lie between 0 and 4; value 2, for
    // example, gets the Hall entry.
    const char* names[] = {"小幅运动辨识", "大幅运动辨识", "霍尔辨识", "上电自动辨识", "手动设定"};
    for (int v : choices)
        rec.m_arrSelects.append(CSelectVal{v, QString::fromUtf8(names[v])});
    GetSysParam().m_ParamMap.SetAt(code, rec);
}
} // namespace

// All tests share one simulated drive, one open link and the global CSysParam. What a test leaves
// in them is seen by the next one, apart from the prompts and motor flags that init() resets.
class IdentifyDialogsTest : public QObject
{
    Q_OBJECT
    sim::DriveSim m_sim;
    // Kept so that tests can choose the results the drive will report and count its restarts.
    std::shared_ptr<sim::IdentifyResponder> m_responder;
    QStringList m_prompts;

private slots:
    void initTestCase()
    {
        // Set before any dialog exists, since the expected texts are the Chinese ones.
        SetUILanguage(LANG_CHINESE_SIMPLIFIED);
        platform::SetPromptHandler([this](const platform::PromptRequest& r) {
            m_prompts.append(r.text);
            return platform::DefaultAnswer(r);
        });
        // These five values are what the method combo box of the linear host later shows.
        AddParam("P1E00", 0x1E00, 16, {0, 1, 2, 3, 4});
        AddParam("P1E02", 0x1E02);
        AddParam("P1E05", 0x1E05);
        AddParam("P0121", 0x0115);
        // One decimal place, so a raw 1234 is shown as 123.4.
        AddParam("P0917", 0x0911, 16, {}, 1);
        AddParam("P0936", 0x0924, 32);
        // Has to agree with m_bLowWordFirst below, otherwise the halves of 32-bit values such as
        // the pole offset would be swapped.
        m_sim.SetLowWordFirst(true);
        m_sim.SeedStatusRegisters();
        m_sim.EnableMotion();
        m_responder = sim::IdentifyResponder::Attach(m_sim);
        // Short enough for a quick test, yet long enough to check the disabled buttons and take a
        // screenshot while a procedure runs.
        m_responder->SetProcedureTime(300ms);
        // After a restart the drive does not answer for this long, so the tests wait 300 ms before
        // they go on.
        m_responder->SetRestartSilence(200ms);
        m_sim.SetSaveOutcome(0, 100ms);
        QVERIFY(m_sim.Start());
        CSysParam& sys = GetSysParam();
        sys.m_bLowWordFirst = TRUE;
        sys.m_Access.m_strFactoryPassword = QStringLiteral("9052");
        // The simulator has to be running by now, as the port opened is the pty it created.
        QVERIFY(
            sys.m_pModbus->OpenPort(QString::fromStdString(m_sim.SlavePath()), 57600, NOPARITY, TWOSTOPBITS));
        sys.m_bConnected = TRUE;
    }
    void cleanupTestCase()
    {
        // The connected flag goes down before the link closes, and the link closes before the
        // simulator stops, so nothing is told it is connected when the other end has gone.
        GetSysParam().m_bConnected = FALSE;
        CloseLink(&GetSysParam().m_ModbusOper);
        m_sim.Stop();
        platform::SetPromptHandler({});
    }
    // Qt Test calls this before each test function. The empty list lets a test compare all its
    // prompts with one expected list, and the flags undo the linear motor set by
    // linearHostWithTheHallDialog.
    void init()
    {
        m_prompts.clear();
        GetSysParam().m_bLinearMotor = FALSE;
        GetSysParam().m_bDDRMotor = FALSE;
    }

    void inertiaEnablesJogsAndDownloads()
    {
        m_responder->SetInertiaRatio(2.5);
        CInertiaIdentifyDlg dlg;
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        QCOMPARE(dlg.findChild<QWidget*>("6621")->property("title").toString(),
                 QStringLiteral("惯量推定时最大速度[100, 1000]"));
        auto* enable = dlg.findChild<QPushButton*>("6704");
        auto* forward = dlg.findChild<CJOGButton*>("6716");
        QVERIFY(!forward->isEnabled());
        QTest::mouseClick(enable, Qt::LeftButton);
        QVERIFY2(m_prompts.isEmpty(), qPrintable(m_prompts.join('|')));
        QCOMPARE(enable->text(), LoadResString(6278));
        // The default maximum speed is written when the jogs are enabled, before the state in
        // 0x200A is awaited.
        QCOMPARE(m_sim.GetRegister(0x1A06), uint16_t(500));
        // 0x200A carries the jog state: 0x01 enabled and at rest, 0x11 moving forward, 0x41
        // disabled. The first two are written with a delay, so they are polled for.
        QVERIFY(QTest::qWaitFor([&] { return m_sim.GetRegister(0x200A) == uint16_t(0x01); }, 3000));
        // Press and release are sent separately because the move lasts as long as the button is
        // held.
        QTest::mousePress(forward, Qt::LeftButton);
        QVERIFY(QTest::qWaitFor([&] { return m_sim.GetRegister(0x200A) == uint16_t(0x11); }, 3000));
        QTest::qWait(800);
        QTest::mouseRelease(forward, Qt::LeftButton);
        QVERIFY(QTest::qWaitFor([&] { return m_sim.GetRegister(0x200A) == uint16_t(0x01); }, 3000));
        QTest::qWait(250); // the ratio read after the last move is shown
        auto* ratio = dlg.findChild<QLineEdit*>("6741");
        // The estimate approaches the configured 2.5 during the move, so the test asks for a value
        // above 1.0 and not for the final one.
        QVERIFY(QTest::qWaitFor([&] { return ratio->text().toDouble() > 1.0; }, 3000));
        QVERIFY(dlg.grab().save(testenv::ShotPath("inertia-identify-dialog.png"), "PNG"));
        QTest::mouseClick(enable, Qt::LeftButton);
        // Read without waiting: disabling has written 0x41 before the click returns.
        QCOMPARE(m_sim.GetRegister(0x200A), uint16_t(0x41));
        QTest::mouseClick(dlg.findChild<QPushButton*>("6742"), Qt::LeftButton);
        QCOMPARE(m_prompts, QStringList{LoadResString(6279)});
        // The download copies the raw estimate from 0x3031 to 0x060A unchanged.
        QCOMPARE(m_sim.GetRegister(0x060A), m_sim.GetRegister(0x3031));
        dlg.close();
    }

    void currentLoopOnItsOwn()
    {
        // Lives on the stack for the whole test; the page is deleted by hand at the end, before
        // the frame goes.
        QWidget frame;
        auto* page = CDDlEleLoopTuneChildDlg::CreateStandalone(&frame);
        page->show();
        QVERIFY(QTest::qWaitForWindowExposed(page));
        QCOMPARE(page->windowTitle(), LoadResString(1033));
        QCOMPARE(page->findChild<QLineEdit*>("6556")->text(), QStringLiteral("50"));
        // One step up, from level 50 to 51.
        QTest::mouseClick(page->findChild<QPushButton*>("6606"), Qt::LeftButton);
        QCOMPARE(page->findChild<QLineEdit*>("6556")->text(), QStringLiteral("51"));
        QTest::mouseClick(page->findChild<QPushButton*>("6555"), Qt::LeftButton);
        // The flag is global because pole identification refuses to start while it is set.
        QVERIFY(GetSysParam().m_bCurrentLoopTuning.load());
        // The register holds 99 minus the level: 99 - 51 = 48.
        QCOMPARE(m_sim.GetRegister(0x1E16), uint16_t(48));
        QVERIFY(!page->findChild<QPushButton*>("6555")->isEnabled());
        QVERIFY(page->findChild<QWidget*>("6516")->isVisible());
        QVERIFY(page->grab().save(testenv::ShotPath("current-loop-tune-page.png"), "PNG"));
        // Start itself raises no prompt, so the first one marks the end of the tuning. qWaitFor
        // keeps handling events, which the page needs to receive the result.
        QVERIFY(QTest::qWaitFor([&] { return !m_prompts.isEmpty(); }, 5000));
        QCOMPARE(m_prompts, QStringList{LoadResString(35001)});
        QCOMPARE(page->findChild<QLabel*>("6750")->text(), QStringLiteral("辨识等级：51"));
        QVERIFY(!GetSysParam().m_bCurrentLoopTuning.load());
        // closing while a tuning runs clears the flag
        QTest::mouseClick(page->findChild<QPushButton*>("6555"), Qt::LeftButton);
        QVERIFY(GetSysParam().m_bCurrentLoopTuning.load());
        page->close(); // the title-bar close
        QVERIFY(!page->isVisible());
        QVERIFY(!GetSysParam().m_bCurrentLoopTuning.load());
        delete page;
    }

    void poleIdentificationRunsAndSaves()
    {
        // An offset above 2^31 would come out negative if it passed through a signed 32-bit value;
        // 1234 is shown as 123.4.
        m_responder->SetPoleResult(3000000000u, 1234);
        // The responder counts over all tests, so the restart is checked as a difference from this
        // number.
        const int restarts = m_responder->Restarts();
        CDDRIdentifyDlg dlg;
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        QVERIFY(dlg.findChild<QCheckBox*>("6270")->isChecked());
        // The method combo box belongs to the linear page and does not exist here.
        QVERIFY(dlg.findChild<QComboBox*>("6357") == nullptr);
        QVERIFY(dlg.LoopPage() && dlg.LoopPage()->isVisible());
        QTest::mouseClick(dlg.findChild<QPushButton*>("6498"), Qt::LeftButton);
        QVERIFY2(m_prompts.isEmpty(), qPrintable(m_prompts.join('|')));
        QVERIFY(!dlg.findChild<QPushButton*>("6498")->isEnabled());
        QVERIFY(dlg.grab().save(testenv::ShotPath("pole-identify-dialog.png"), "PNG"));
        // The prompt comes after the procedure and the save, so the result fields below are final
        // once it has appeared.
        QVERIFY(QTest::qWaitFor([&] { return !m_prompts.isEmpty(); }, 5000));
        // the save ran (0x2006 back at 0) and asked for the restart
        QCOMPARE(m_prompts, QStringList{LoadResString(35321)});
        QCOMPARE(dlg.findChild<QLineEdit*>("6697")->text(), QStringLiteral("3000000000"));
        QCOMPARE(dlg.findChild<QLineEdit*>("6698")->text(), QStringLiteral("123.4"));
        QCOMPARE(m_responder->Restarts(), restarts + 1);
        QVERIFY(dlg.findChild<QPushButton*>("6498")->isEnabled());
        // Outlasts the 200 ms of silence, so the next test finds a drive that answers.
        QTest::qWait(300);
        dlg.close();
    }

    void linearHostWithTheHallDialog()
    {
        // Set before the dialog is built, which reads the motor kind from the global settings.
        GetSysParam().m_bLinearMotor = TRUE;
        CDDLAllIndentifyDlg dlg;
        dlg.resize(900, 700);
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        // The field is filled from the drive after the window opens, so text in it shows that
        // polling works.
        QVERIFY(QTest::qWaitFor([&] { return !dlg.findChild<QLineEdit*>("6512")->text().isEmpty(); }, 3000));
        QCOMPARE(dlg.PolePage()->findChild<QComboBox*>("6357")->count(), 5);
        auto* hall = dlg.PolePage()->findChild<QCheckBox*>("6270");
        auto* hallButton = dlg.PolePage()->findChild<QPushButton*>("6499");
        QVERIFY(!hallButton->isVisible());
        hall->setChecked(true);
        QVERIFY(hallButton->isVisible());
        QVERIFY(dlg.grab().save(testenv::ShotPath("linear-identify-dialog.png"), "PNG"));
        bool ran = false;
        // Takes the place of the way the Hall dialog is normally run and is called from within the
        // click further down. A failing QVERIFY in here leaves just the lambda, so ran stays false
        // and the check after the click fails too.
        dlg.PolePage()->m_runHall = [&](CDDLHallIdentifyDlg& hallDlg) {
            hallDlg.show();
            QVERIFY(QTest::qWaitForWindowExposed(&hallDlg));
            auto* u = hallDlg.findChild<QLineEdit*>("6506");
            // Waits until the dialog has shown a first set of Hall signals before it starts the
            // identification.
            QVERIFY(QTest::qWaitFor([&] { return !u->text().isEmpty(); }, 3000));
            QVERIFY(!hallDlg.findChild<QWidget*>("6601")->isVisible());
            QVERIFY(hallDlg.grab().save(testenv::ShotPath("hall-identify-dialog.png"), "PNG"));
            QTest::mouseClick(hallDlg.findChild<QPushButton*>("6512"), Qt::LeftButton);
            QVERIFY2(m_prompts.isEmpty(), qPrintable(m_prompts.join('|')));
            QVERIFY(QTest::qWaitFor([&] { return !m_prompts.isEmpty(); }, 5000));
            QCOMPARE(m_prompts, QStringList{LoadResString(35100)});
            // A successful Hall identification leaves the method register at 2, the Hall choice.
            QCOMPARE(m_sim.GetRegister(0x1E00), uint16_t(2));
            ran = true;
            hallDlg.close();
        };
        QTest::mouseClick(hallButton, Qt::LeftButton);
        QVERIFY(ran);
        QTest::qWait(300); // the drive restarts
        // the host's stop ends a running pole identification with the emergency stop
        m_prompts.clear();
        QTest::mouseClick(dlg.PolePage()->findChild<QPushButton*>("6498"), Qt::LeftButton);
        QVERIFY2(m_prompts.isEmpty(), qPrintable(m_prompts.join('|')));
        // The prompt expected here is the emergency stop text and not the restart question, which
        // tells the two endings apart.
        QTest::mouseClick(dlg.findChild<QPushButton*>("6662"), Qt::LeftButton);
        QVERIFY(QTest::qWaitFor([&] { return !m_prompts.isEmpty(); }, 3000));
        QCOMPARE(m_prompts, QStringList{LoadResString(32788)});
        // Releases the emergency stop, which would otherwise stay set in the simulated drive.
        m_sim.SetRegister(0x2002, 0);
        dlg.close();
    }
};

QTEST_MAIN(IdentifyDialogsTest)
#include "IdentifyDialogsTest.moc"
