// The ball-screw measurement page offscreen: what it shows from the drive and the transmission,
// the lead check at enable on the drive-link fake, the homing setup it opens, and a whole
// measurement against the simulated drive on a pty (enable, homing, a back-and-forth run, close);
// screenshot mid-run.
#include "gantry/kovalin/PrecisionMeasureDlg.h"
#include "motion/MotionFake.h"

#include "link/kovalin/ModbusRTU2.h"
#include "params/kovalin/SysParam.h"
#include "platform/UserPrompt.h"
#include "platform/kovalin/LangText.h"
#include "sim/drive/HomingResponder.h"
#include "support/TestEnv.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

using namespace kovalin;
using M = CPrecisionMeasure;

// Most slots drive a page over an in-memory register link, where single writes can be counted; the
// last one uses a serial link to the simulated drive, where timing, homing and motion are real.
// Input goes through mouse and key events, so the pages' own signal and focus handling is part of
// what is tested.
class PrecisionMeasureDlgTest : public QObject
{
    Q_OBJECT
    QStringList m_prompts;
    // Settings file in the scratch directory, handed to every page here; the last slot reads it
    // back to see what the page stored.
    QString m_settings;

    // Controls are found by object name, which is the decimal resource id. A control of another
    // type than T counts as missing too, and qFatal ends the run rather than letting a null
    // pointer be used.
    template <class T> static T* Ctrl(QWidget& dlg, int id)
    {
        T* w = dlg.findChild<T*>(QString::number(id));
        if (!w)
            qFatal("control %d missing", id);
        return w;
    }
    // Selecting everything first makes the typed text replace the old value. Each key raises its
    // own edit signal, so the page also sees the intermediate texts, such as "1" on the way to
    // "10".
    static void Type(QWidget& dlg, int id, const QString& text)
    {
        auto* e = Ctrl<QLineEdit>(dlg, id);
        e->setFocus();
        e->selectAll();
        QTest::keyClicks(e, text);
    }
    // Waits for activation, not just exposure, because setFocus and the focus-loss handling need
    // the window to be active.
    static void Show(QWidget& dlg)
    {
        dlg.show();
        dlg.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&dlg));
    }
    // The environment keeps a bare pointer to the link, so the link must outlive the page. The
    // tests declare the link first, which makes it the last of the two to be destroyed.
    static MotionEnv FakeEnv(motiontest::FakeLink& link)
    {
        MotionEnv env;
        env.link = &link;
        env.sleep = &MotionEnv::RealSleep;
        env.connected = [] { return true; };
        return env;
    }
    // The source selects which register pair holds the counts of one turn: 0x0105 for 0, 0x2203
    // otherwise. The lead is given in hundredths, so 500 shows as 5.00, and the 35 in 0x132D is
    // the homing mode the page displays.
    static void SeedFake(motiontest::FakeLink& link, UINT source, UINT lead)
    {
        link.Set(0x2200, source);
        link.Set32(source == 0 ? 0x0105 : 0x2203, 131072);
        link.Set(0x1A51, lead);
        link.Set(0x132D, 35);
        link.Set(0x3041, 0);
        link.Set(0x302D, 0);
    }

private slots:
    void initTestCase()
    {
        SetUILanguage(LANG_CHINESE_SIMPLIFIED);
        platform::SetPromptHandler([this](const platform::PromptRequest& r) {
            m_prompts.append(r.text);
            return platform::DefaultAnswer(r);
        });
        const QString dir = testenv::ScratchDir("precision-measure-dlg") + "/RoruZiza";
        QDir().mkpath(dir);
        m_settings = dir + "/Correct.ini";
    }
    void cleanupTestCase() { platform::SetPromptHandler({}); }
    // QTest calls this before each test slot, so the prompt checks see only the prompts of their
    // own slot.
    void init() { m_prompts.clear(); }

    void showsTheScaleAndTheLeadOfTheTransmission()
    {
        // Runs the same checks for both sources, since the scale and the position are read from
        // different registers in each case.
        for (UINT source : {0u, 1u}) {
            motiontest::FakeLink link;
            SeedFake(link, source, 500);
            // 262144 counts at 131072 per turn are 2 turns, and 2 times the 5.00 mm lead gives the
            // 10.0000 expected below.
            link.Set32(source == 0 ? 0x0924 : 0x2212, 262144);
            CBallScrewPrecisionMeasureDlg dlg(nullptr, FakeEnv(link), m_settings);
            dlg.show();
            QVERIFY(QTest::qWaitForWindowExposed(&dlg));
            QCOMPARE(Ctrl<QLineEdit>(dlg, M::IDC_LEAD)->text(), QStringLiteral("5.00"));
            QCOMPARE(dlg.Page().m_nPosReg, source == 0 ? 0x0924u : 0x2212u);
            // two revolutions of 5 mm
            QTRY_COMPARE(Ctrl<QLabel>(dlg, M::IDC_POSITION)->text(), QStringLiteral("10.0000"));
            QCOMPARE(Ctrl<QComboBox>(dlg, M::IDC_HOMING_MODE)->currentText(), QStringLiteral("35"));
            QVERIFY(!Ctrl<QPushButton>(dlg, M::IDC_RUN)->isEnabled());
            // Before enabling and homing, Run is shown but disabled, while Next is hidden
            // altogether. isVisibleTo looks at the button's own hidden state relative to the page.
            QVERIFY(Ctrl<QPushButton>(dlg, M::IDC_RUN)->isVisibleTo(&dlg));
            QVERIFY(!Ctrl<QPushButton>(dlg, M::IDC_NEXT)->isVisibleTo(&dlg));
            QCOMPARE(Ctrl<QPushButton>(dlg, M::IDC_HOMING)->text(), LoadResString(38502));
        }
        motiontest::FakeLink link;
        SeedFake(link, 0, 1000);
        CBallScrewPrecisionMeasureDlg dlg(nullptr, FakeEnv(link), m_settings);
        Show(dlg);
        // The lead follows as pitch * M / N: 10 * 1 / 2 = 5.00, and with the pitch changed to 5 it
        // becomes 2.50.
        Type(dlg, M::IDC_PITCH, "10");
        Type(dlg, M::IDC_GEAR_N, "2");
        Type(dlg, M::IDC_GEAR_M, "1");
        QCOMPARE(Ctrl<QLineEdit>(dlg, M::IDC_LEAD)->text(), QStringLiteral("5.00"));
        // The upper speed limit follows the lead: 250 is 50 times 5.00 mm, the same factor as
        // 18000 for the 360 degrees of the rotary page.
        QCOMPARE(Ctrl<QLabel>(dlg, M::IDC_SPEED_RANGE)->text(), QStringLiteral("[1, 250]"));
        Type(dlg, M::IDC_PITCH, "5");
        QCOMPARE(Ctrl<QLineEdit>(dlg, M::IDC_LEAD)->text(), QStringLiteral("2.50"));
        // a gear N of 0 keeps the lead
        Type(dlg, M::IDC_GEAR_N, "0");
        QCOMPARE(Ctrl<QLineEdit>(dlg, M::IDC_LEAD)->text(), QStringLiteral("2.50"));
        // Write sends hundredths; a lead of 0 is refused
        link.ClearLog();
        QTest::mouseClick(Ctrl<QPushButton>(dlg, M::IDC_WRITE), Qt::LeftButton);
        QCOMPARE(link.Reg(0x1A51), 250u);
        Type(dlg, M::IDC_LEAD, "0");
        QTest::mouseClick(Ctrl<QPushButton>(dlg, M::IDC_WRITE), Qt::LeftButton);
        // The accepted write and the refused one each give their own prompt, in this order; the
        // count below confirms that no 0 reached the register.
        QCOMPARE(m_prompts, (QStringList{LoadResString(38512), LoadResString(38513)}));
        QCOMPARE(link.Count(0x1A51, 0), 0);
        // the plan's end follows the interval on focus loss
        Type(dlg, M::IDC_INTERVAL, "30");
        Ctrl<QLineEdit>(dlg, M::IDC_START)->setFocus();
        // An interval of 30 with 7 points spans 6 * 30 = 180, so an end of 80 belongs to a start
        // of -100. Polled, because the recalculation hangs on the focus change.
        QTRY_COMPARE(Ctrl<QLineEdit>(dlg, M::IDC_END)->text(), QStringLiteral("80"));
        QCOMPARE(Ctrl<QLineEdit>(dlg, M::IDC_COUNT)->text(), QStringLiteral("7"));
    }

    void enableChecksTheDrivesLead()
    {
        {
            // 1.15 mm is 115 hundredths on both sides
            motiontest::FakeLink link;
            // In double arithmetic 1.15 * 100 comes out just below 115, so truncating it would
            // give 114 and report a difference where there is none.
            SeedFake(link, 0, 115);
            CBallScrewPrecisionMeasureDlg dlg(nullptr, FakeEnv(link), m_settings);
            Show(dlg);
            QCOMPARE(Ctrl<QLineEdit>(dlg, M::IDC_LEAD)->text(), QStringLiteral("1.15"));
            Type(dlg, M::IDC_SPEED, "2");
            QTest::mouseClick(Ctrl<QPushButton>(dlg, M::IDC_ENABLE), Qt::LeftButton);
            QVERIFY2(m_prompts.isEmpty(), qPrintable(m_prompts.join('|')));
            QCOMPARE(link.Count(0x3008, 1), 1);
            QCOMPARE(Ctrl<QPushButton>(dlg, M::IDC_ENABLE)->text(), LoadResString(6278));
            // Once enabled, the lead is locked, because the running page converts counts to
            // millimetres with it, and jogging becomes available.
            QVERIFY(!Ctrl<QLineEdit>(dlg, M::IDC_LEAD)->isEnabled());
            QVERIFY(Ctrl<QPushButton>(dlg, M::IDC_JOG_FWD)->isEnabled());
        }
        // the drive holds 10.00 mm, the page 5.00 mm
        motiontest::FakeLink link;
        SeedFake(link, 0, 1000);
        CBallScrewPrecisionMeasureDlg dlg(nullptr, FakeEnv(link), m_settings);
        Show(dlg);
        Type(dlg, M::IDC_LEAD, "5.00");
        Type(dlg, M::IDC_SPEED, "20");
        // Drops the log of the page's start, so the counts below belong to this enable attempt
        // alone.
        link.ClearLog();
        QTest::mouseClick(Ctrl<QPushButton>(dlg, M::IDC_ENABLE), Qt::LeftButton);
        QCOMPARE(m_prompts.size(), 1);
        QVERIFY(m_prompts[0].startsWith(QString::fromUtf8("电机旋转一圈负载移动距离与伺服当前值不同")));
        // The refused attempt still writes 240 to 0x301E; what must not happen is a 1 in 0x3008 or
        // 0x3001. The button therefore keeps its enable text.
        QCOMPARE(link.Count(0x301E, 240), 1);
        QCOMPARE(link.Count(0x3008, 1), 0);
        QCOMPARE(link.Count(0x3001, 1), 0);
        QCOMPARE(Ctrl<QPushButton>(dlg, M::IDC_ENABLE)->text(), LoadResString(6284));

        // the homing setup runs modally, then the modes are read again
        link.Set(0x132D, static_cast<UINT>(-2) & 0xFFFF);
        // Queued before the click, because the click doesn't return until the modal setup is
        // closed. The timer fires inside that dialog's own event loop and closes it.
        QTimer::singleShot(0, [] {
            if (QWidget* modal = QApplication::activeModalWidget())
                modal->close();
        });
        QTest::mouseClick(Ctrl<QPushButton>(dlg, M::IDC_HOMING_SETUP), Qt::LeftButton);
        QCOMPARE(Ctrl<QComboBox>(dlg, M::IDC_HOMING_MODE)->currentText(), QStringLiteral("-2"));
    }

    void rotaryAndLinearPages()
    {
        SetUILanguage(LANG_ENGLISH_US); // their texts are Chinese whatever the language
        {
            motiontest::FakeLink link;
            SeedFake(link, 0, 1000);
            // 32768 of 131072 counts are a quarter of 360 degrees, hence the 90.0000 below.
            link.Set32(0x0924, 131072 / 4); // a quarter turn
            CDDRPrecisionMeasureDlg dlg(nullptr, FakeEnv(link), m_settings);
            dlg.resize(1000, 700);
            Show(dlg);
            QCOMPARE(dlg.objectName(), QStringLiteral("6820"));
            QVERIFY(!dlg.findChild<QLineEdit*>(QString::number(M::IDC_LEAD)));
            QCOMPARE(Ctrl<QLabel>(dlg, M::IDC_SPEED_RANGE)->text(), QStringLiteral("[6, 18000]"));
            QTRY_COMPARE(Ctrl<QLabel>(dlg, M::IDC_POSITION)->text(), QStringLiteral("90.0000"));
            QCOMPARE(Ctrl<QPushButton>(dlg, M::IDC_HOMING)->text(), QString::fromUtf8("开始回零"));
            QTest::mouseClick(Ctrl<QPushButton>(dlg, M::IDC_ENABLE), Qt::LeftButton);
            QVERIFY2(m_prompts.isEmpty(), qPrintable(m_prompts.join('|')));
            // The rotary page has no lead field to compare: enable replaces the seeded 1000 with
            // 36000, which is 360.00 in hundredths, and raises no prompt about the difference.
            QCOMPARE(link.Reg(0x1A51), 36000u);
            QCOMPARE(Ctrl<QPushButton>(dlg, M::IDC_ENABLE)->text(), QString::fromUtf8("使能OFF"));
            QVERIFY(dlg.grab().save(testenv::ShotPath("kovalin-precision-measure-rotary.png"), "PNG"));
        }
        motiontest::FakeLink link;
        SeedFake(link, 0, 1000);
        link.Set(0x0031, 1000);
        CPrecisionMeasureDlg dlg(nullptr, FakeEnv(link), m_settings);
        dlg.resize(1000, 700);
        Show(dlg);
        QCOMPARE(dlg.objectName(), QStringLiteral("6809"));
        auto* mode = Ctrl<QComboBox>(dlg, M::IDC_RUN_MODE);
        QCOMPARE(mode->count(), 2);
        QCOMPARE(mode->itemText(1), QStringLiteral("Ladder"));
        QVERIFY(!mode->isEnabled());
        // The click is aimed near the left edge because a QRadioButton reacts only on its
        // indicator and label; the centre of a stretched button may miss both.
        QTest::mouseClick(Ctrl<QRadioButton>(dlg, M::IDC_SINGLE), Qt::LeftButton, {}, QPoint(8, 8));
        // Single run and loops exclude each other: choosing single opens the run mode list and
        // locks the loop count.
        QVERIFY(mode->isEnabled());
        QVERIFY(!Ctrl<QLineEdit>(dlg, M::IDC_LOOPS)->isEnabled());
        mode->setCurrentIndex(1);
        QTest::mouseClick(Ctrl<QPushButton>(dlg, M::IDC_ENABLE), Qt::LeftButton);
        QVERIFY2(m_prompts.isEmpty(), qPrintable(m_prompts.join('|')));
        // The linear page puts 400 in 0x301E where the ball-screw page puts 240, and it must not
        // write the rotary page's 36000 to 0x1A51.
        QCOMPARE(link.Reg(0x301E), 400u);
        QCOMPARE(link.Count(0x1A51, 36000), 0);
        QVERIFY(dlg.grab().save(testenv::ShotPath("kovalin-precision-measure-linear.png"), "PNG"));
        // The language is global, so it is put back for the slot that follows.
        SetUILanguage(LANG_CHINESE_SIMPLIFIED);
    }

    void measuresAgainstTheSimulatedDrive()
    {
        sim::DriveSim drive;
        // The word order of 32-bit values has to agree in three places: the simulated drive, the
        // system parameters and the environment given to the page. With one of them different,
        // positions would be read with their halves swapped.
        drive.SetLowWordFirst(true);
        drive.SeedStatusRegisters();
        drive.EnableMotion();
        auto homing = sim::HomingResponder::Attach(drive);
        // The scripted 200 ms keeps homing well within the 5 s wait further down.
        homing->SetEndScript({{1, std::chrono::milliseconds(200)}});
        QVERIFY(drive.Start());
        CSysParam& sys = GetSysParam();
        sys.m_bLowWordFirst = TRUE;
        QVERIFY(sys.m_pModbus->OpenPort(QString::fromStdString(drive.SlavePath()), 115200, NOPARITY,
                                        TWOSTOPBITS));
        // Set only after the port has opened, since the page's environment takes this flag as its
        // sign of a live connection.
        sys.m_bConnected = TRUE;
        MotionEnv env;
        env.link = &sys.m_ModbusOper;
        env.sleep = &MotionEnv::RealSleep;
        // Reads the flag at each call instead of capturing its value, so clearing it later is seen
        // at once.
        env.connected = [] { return GetSysParam().m_bConnected.load() != FALSE; };
        env.lowWordFirst = TRUE;
        {
            // The page lives in its own block so that it is gone before the link is closed and the
            // drive stopped; its release still needs both.
            CBallScrewPrecisionMeasureDlg dlg(nullptr, env, m_settings);
            dlg.resize(1100, 760);
            Show(dlg);
            QCOMPARE(Ctrl<QLineEdit>(dlg, M::IDC_LEAD)->text(), QStringLiteral("10.00"));
            // From -20 to 20 in steps of 10 makes (20 + 20) / 10 + 1 = 5 points. The speed of 500
            // is 50 times the 10.00 mm lead, in line with the limit of 250 shown for 5.00 mm.
            const struct
            {
                int id;
                const char* text;
            } plan[] = {{M::IDC_INTERVAL, "10"}, {M::IDC_START, "-20"}, {M::IDC_END, "20"},
                        {M::IDC_OVERRUN, "5"},   {M::IDC_SPEED, "500"}, {M::IDC_ACC, "10"},
                        {M::IDC_DWELL, "100"},   {M::IDC_LOOPS, "1"}};
            for (const auto& f : plan)
                Type(dlg, f.id, QString::fromUtf8(f.text));
            // Moves the focus off the last typed field, so that its focus-loss handling runs
            // before the count is checked.
            Ctrl<QLineEdit>(dlg, M::IDC_START)->setFocus();
            QTRY_COMPARE(Ctrl<QLineEdit>(dlg, M::IDC_COUNT)->text(), QStringLiteral("5"));

            QTest::mouseClick(Ctrl<QPushButton>(dlg, M::IDC_ENABLE), Qt::LeftButton);
            QVERIFY2(m_prompts.isEmpty(), qPrintable(m_prompts.join('|')));
            QCOMPARE(drive.GetRegister(0x3008), uint16_t(1));
            QTest::mouseClick(Ctrl<QPushButton>(dlg, M::IDC_HOMING), Qt::LeftButton);
            QCOMPARE(Ctrl<QPushButton>(dlg, M::IDC_HOMING)->text(), LoadResString(38503));
            // Homing runs in the background, so its end is awaited through its prompt. The icon is
            // then polled separately, as it may change a little later.
            QTRY_VERIFY_WITH_TIMEOUT(m_prompts.contains(LoadResString(38510)), 5000);
            QTRY_VERIFY(Ctrl<QLabel>(dlg, M::IDC_HOME_STATE)->property("iconId").toInt() == M::kIconHomed);
            QVERIFY(Ctrl<QPushButton>(dlg, M::IDC_RUN)->isEnabled());
            QCOMPARE(drive.GetRegister(0x302E), uint16_t(0));

            QTest::mouseClick(Ctrl<QPushButton>(dlg, M::IDC_RUN), Qt::LeftButton);
            QCOMPARE(Ctrl<QPushButton>(dlg, M::IDC_RUN)->text(), LoadResString(38505));
            QVERIFY(!Ctrl<QLineEdit>(dlg, M::IDC_SPEED)->isEnabled());
            QVERIFY(!Ctrl<QRadioButton>(dlg, M::IDC_MANUAL)->isEnabled());
            // Waits for the move between the second and third point so that the screenshot shows a
            // run in progress; the point text is only there for part of the run.
            QTRY_COMPARE_WITH_TIMEOUT(Ctrl<QLabel>(dlg, M::IDC_POINT)->text(), QStringLiteral("2 -> 3"),
                                      10000);
            QVERIFY(dlg.grab().save(testenv::ShotPath("kovalin-precision-measure.png"), "PNG"));
            QTRY_VERIFY_WITH_TIMEOUT(m_prompts.contains(LoadResString(38509)), 20000);
            // Comparing the whole list also catches a stray error prompt between the end of homing
            // and the end of the run.
            QCOMPARE(m_prompts, (QStringList{LoadResString(38510), LoadResString(38509)}));
            QCOMPARE(Ctrl<QPushButton>(dlg, M::IDC_RUN)->text(), LoadResString(38504));
            QVERIFY(Ctrl<QLineEdit>(dlg, M::IDC_SPEED)->isEnabled());
            // One loop goes out to 20 mm and returns to the start: -20 mm at 10 mm per turn is -2
            // turns.
            QCOMPARE(drive.Position(), -2 * int32_t(sim::MotionModel::kCountsPerRev)); // back at -20 mm
            QTRY_COMPARE(Ctrl<QLabel>(dlg, M::IDC_POSITION)->text(), QStringLiteral("-20.0000"));
            // the mode word stays 60 after homing
            QCOMPARE(drive.GetRegister(0x3000), uint16_t(60));
            dlg.close();
        }
        // Read once without polling, so the release must be complete when the page is gone. 0x3000
        // moving from 60 to 40 shows that it was rewritten on the way out.
        QCOMPARE(drive.GetRegister(0x3008), uint16_t(0));
        QCOMPARE(drive.GetRegister(0x3000), uint16_t(40));
        // Loaded into a fresh plan after the page is destroyed, so the values can only come from
        // the file or from the plan's defaults.
        MeasurePlan saved;
        LoadMeasureSettings(saved, MeasureAxis::BallScrew, m_settings);
        QCOMPARE(saved.start, -20.0);
        QCOMPARE(saved.speed, 500);
        // The flag is cleared before the link goes, so code that asks for the connection won't be
        // told there is one on a closed port. The drive stops last, as it is the other end of that
        // port.
        sys.m_bConnected = FALSE;
        CloseLink(&sys.m_ModbusOper);
        drive.Stop();
    }
};

QTEST_MAIN(PrecisionMeasureDlgTest)
#include "PrecisionMeasureDlgTest.moc"
