// The three compensation pages offscreen over the simulated drive on a pty: loading files, the
// list and chart, settings and their recount, download (the reset only after the success message)
// and upload back equal, the servo refusals, the compensation switch and its modes, a silent drive
// when switching off, the backlash options, the lamp and texts of the status watch; screenshots.
#include "gantry/kovalin/PrecisionCompensateDlg.h"

#include "link/kovalin/ModbusRTU2.h"
#include "params/kovalin/SysParam.h"
#include "platform/UserPrompt.h"
#include "platform/kovalin/LangText.h"
#include "sim/drive/CompensationResponder.h"
#include "sim/drive/RequestLog.h"
#include "support/TestEnv.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <qcustomplot.h>

using namespace kovalin;
using C = CPrecisionCompensate;

// Qt Test runs the private slots in the order they are declared, with init() before each test. The
// tests share one simulated drive and one open link, while each builds its own page. Registers
// that init() does not set, and the table in the drive, therefore carry over from one test to the
// next.
class PrecisionCompensateDlgTest : public QObject
{
    Q_OBJECT
    sim::DriveSim m_sim;
    // The drive's side of the table transfer, asked for the resets it has seen and the words it
    // holds.
    std::shared_ptr<sim::CompensationResponder> m_table;
    // Message texts in the order they appeared. File prompts are left out, so an empty list means
    // that no message was shown.
    QStringList m_prompts;
    // The answers to the file prompts. They must be set before the click on Load or Save, because
    // the handler answers at once.
    QString m_openPath, m_savePath;
    // Runs inside the prompt handler before the answer is returned, so it sees the drive as it
    // stands while the page still waits on the message.
    std::function<void(const QString&)> m_onPrompt;

    // Controls are found by object name, which is the decimal control id, and by widget class. A
    // wrong class also counts as missing. The helpers use the result unchecked, so a missing
    // control ends the run here.
    template <class T> static T* Ctrl(QWidget& page, int id)
    {
        T* w = page.findChild<T*>(QString::number(id));
        if (!w)
            qFatal("control %d missing", id);
        return w;
    }
    // On a check box, its box.
    static void Click(QWidget& page, int id)
    {
        // A check box reacts only within its style's click area, and the centre of a wide one can
        // lie beyond it; hence the point 8 pixels from the left edge. Real mouse events are sent,
        // so a disabled button does not react.
        auto* b = Ctrl<QAbstractButton>(page, id);
        QTest::mouseClick(b, Qt::LeftButton, {},
                          qobject_cast<QCheckBox*>(b) ? QPoint(8, b->height() / 2) : b->rect().center());
    }
    static void Type(QWidget& page, int id, const QString& text)
    {
        auto* e = Ctrl<QLineEdit>(page, id);
        e->setFocus();
        // Selecting the old text makes the first key replace it. No Enter follows; a test that
        // needs one sends it itself.
        e->selectAll();
        QTest::keyClicks(e, text);
    }
    static QString Fixture(const char* name)
    {
        return testenv::SourceDir() + "/tests/gantry/data/compensation/" + name;
    }
    static MotionEnv Env()
    {
        MotionEnv env;
        env.link = &GetSysParam().m_ModbusOper;
        env.sleep = &MotionEnv::RealSleep;
        // Stays true even while the drive is silent, so those tests reach the failure through the
        // unanswered request and not through this check.
        env.connected = [] { return true; };
        // Must agree with the word order given to the simulator and to CSysParam in
        // initTestCase(), or the halves of 32-bit values change places.
        env.lowWordFirst = TRUE;
        return env;
    }
    // Covers the requests since the last ClearRequests(). Reads are dropped, so polling by the
    // page does not disturb the comparison.
    std::vector<std::string> Writes()
    {
        std::vector<std::string> texts;
        for (const auto& r : sim::DecodeRequests(m_sim))
            if (r.IsWrite())
                texts.push_back(r.Text());
        return texts;
    }
    void Show(QWidget& page)
    {
        page.show();
        page.activateWindow();
        // Typing needs an active window, since setFocus() has no effect on the keyboard before
        // that. QVERIFY returns from this helper only: a failure is recorded, but the calling test
        // goes on.
        QVERIFY(QTest::qWaitForWindowActive(&page));
    }

private slots:
    void initTestCase()
    {
        SetUILanguage(LANG_CHINESE_SIMPLIFIED);
        platform::SetPromptHandler([this](const platform::PromptRequest& r) {
            // File prompts get just their path replaced; everything else keeps the default answer.
            platform::PromptAnswer a = platform::DefaultAnswer(r);
            if (r.kind == platform::PromptRequest::OpenFile)
                a.path = m_openPath;
            else if (r.kind == platform::PromptRequest::SaveFile)
                a.path = m_savePath;
            else {
                m_prompts.append(r.text);
                if (m_onPrompt)
                    m_onPrompt(r.text);
            }
            return a;
        });
        m_sim.SetLowWordFirst(true);
        m_sim.SeedStatusRegisters();
        m_sim.SetRegister32(0x0105, 131072);
        m_sim.SetRegister(0x1A51, 1000);
        m_sim.SetRegister32(0x0924, 0);
        // Registers and responder are in place before Start(), so the first request already finds
        // them.
        m_table = sim::CompensationResponder::Attach(m_sim);
        QVERIFY(m_sim.Start());
        CSysParam& sys = GetSysParam();
        sys.m_bLowWordFirst = TRUE;
        QVERIFY(sys.m_pModbus->OpenPort(QString::fromStdString(m_sim.SlavePath()), 115200, NOPARITY,
                                        TWOSTOPBITS));
        sys.m_bConnected = TRUE;
    }
    void cleanupTestCase()
    {
        // The reverse of the setup: the link is marked as down, then closed, and the drive stops
        // last. The prompt handler captures this object and must not outlive it.
        GetSysParam().m_bConnected = FALSE;
        CloseLink(&GetSysParam().m_ModbusOper);
        m_sim.Stop();
        platform::SetPromptHandler({});
    }
    void init()
    {
        m_prompts.clear();
        // The callback of an earlier test may hold references to that test's locals, so it has to
        // go before the next prompt.
        m_onPrompt = nullptr;
        // Ends a silence left behind by a test that failed before its own ClearFaults().
        m_sim.ClearFaults();
        // With 0x1000 here the pages accept commands; servoOnRefusesEverythingAndWritesNothing()
        // puts 0x2000 to have them refused.
        m_sim.SetRegister(0x2028, 0x1000);
        m_sim.SetRegister(0x1A48, 0);
    }

    void ballScrewTargetFileGoesToTheDriveAndComesBackEqual()
    {
        CBallScrewPrecisionCompensateDialog page(nullptr, Env());
        page.resize(1100, 600);
        Show(page);
        m_openPath = Fixture("two_way.rtl");
        Click(page, C::IDC_LOAD);
        QVERIFY2(m_prompts.isEmpty(), qPrintable(m_prompts.join('|')));
        // A copy, kept for the comparison after the upload has replaced the page's table.
        const gantry::CompensationTable loaded = page.Page().Table();
        // Six rows are two directions of three points, while the count box holds the points per
        // direction.
        QCOMPARE(loaded.size(), size_t{6});
        QCOMPARE(Ctrl<QLineEdit>(page, C::IDC_COUNT)->text(), QStringLiteral("3"));
        QCOMPARE(Ctrl<QLineEdit>(page, C::IDC_START)->text(), QStringLiteral("1"));
        QCOMPARE(Ctrl<QLineEdit>(page, C::IDC_INTERVAL)->text(), QStringLiteral("1"));
        QCOMPARE(Ctrl<QLineEdit>(page, C::IDC_BACKLASH)->text(), QStringLiteral("3"));
        auto* list = Ctrl<QTableView>(page, C::IDC_LIST);
        QCOMPARE(list->model()->rowCount(), 6);
        // Row 3 opens the reverse pass, which starts at the position where the forward pass ended.
        QCOMPARE(list->model()->index(3, 0).data().toString(), QStringLiteral("  3"));
        QCOMPARE(list->model()->index(3, 2).data().toString(), QStringLiteral("6.000000"));
        QCOMPARE(list->model()->headerData(2, Qt::Horizontal).toString(), LoadResString(38533));
        QCOMPARE(page.Chart()->graphCount(), 2);
        QCOMPARE(page.Chart()->graph(0)->dataCount(), 3);
        QCOMPARE(page.Chart()->graph(1)->dataCount(), 3);
        QCOMPARE(page.Chart()->graph(1)->name(), LoadResString(38530));
        QVERIFY(page.grab().save(testenv::ShotPath("kovalin-precision-compensate-ballscrew.png"), "PNG"));

        // the reset goes out only once the success message has been answered
        int resetsAtMessage = -1;
        // The variable starts at -1, so a success message that never appears cannot be taken for
        // one shown with zero resets.
        m_onPrompt = [&](const QString& text) {
            if (text == LoadResString(38519))
                resetsAtMessage = m_table->Resets();
        };
        m_sim.ClearRequests();
        Click(page, C::IDC_DOWNLOAD);
        QCOMPARE(m_prompts, QStringList{LoadResString(38519)});
        QCOMPARE(resetsAtMessage, 0);
        QCOMPARE(m_table->Resets(), 1);
        // Values go out in hundredths: 1 becomes 100 and the backlash of 3 becomes 300. The table
        // words have their bytes swapped, so 6.0 is 600 = 0x0258, sent as 0x5802. That value
        // stands in row 3 but is the last word, because the reverse pass is sent from its far end,
        // in rising position order.
        QCOMPARE(Writes(), (std::vector<std::string>{
                               "W 0x1A4A=0x0064,0x0000", "W 0x1A49=3", "W 0x1A4C=100", "W 0x1A52=300",
                               "W 0xFFE0=0x6400,0xC800,0x2C01,0x9001,0xF401,0x5802", "W 0x2004=1"}));
        // read back: the same table
        Type(page, C::IDC_COUNT, "9");
        // Box and settings are both moved away from 3, so the 3 found after the upload must come
        // from the drive.
        page.Page().m_settings.count = 9;
        m_prompts.clear();
        Click(page, C::IDC_UPLOAD);
        QCOMPARE(m_prompts, QStringList{LoadResString(38517)});
        QCOMPARE(page.Page().Table(), loaded);
        QCOMPARE(Ctrl<QLineEdit>(page, C::IDC_COUNT)->text(), QStringLiteral("3"));

        // Enter in the interval recounts the positions and closes nothing
        Type(page, C::IDC_INTERVAL, "20");
        QTest::keyClick(Ctrl<QLineEdit>(page, C::IDC_INTERVAL), Qt::Key_Return);
        QVERIFY(page.isVisible());
        std::vector<double> positions;
        for (const auto& p : page.Page().Table())
            positions.push_back(p.position);
        // Start 1 and interval 20 give 1, 1 + 20 = 21 and 1 + 40 = 41; the reverse pass mirrors
        // them.
        QCOMPARE(positions, (std::vector<double>{1, 21, 41, 41, 21, 1}));
        // Escape closes a plain QDialog, so the page has to intercept it.
        QTest::keyClick(&page, Qt::Key_Escape);
        QVERIFY(page.isVisible());

        // counts per direction: 3 passes (above), 1001 is refused before the drive is asked
        Type(page, C::IDC_COUNT, "1001");
        m_prompts.clear();
        m_sim.ClearRequests();
        Click(page, C::IDC_DOWNLOAD);
        QCOMPARE(m_prompts, QStringList{LoadResString(38520)});
        QVERIFY(Writes().empty());
        // more points per direction than the table has: refused, nothing written
        Type(page, C::IDC_COUNT, "4");
        m_prompts.clear();
        // Four points in two directions need 8 rows and the table has 6. The typed count takes
        // effect without Enter.
        Click(page, C::IDC_DOWNLOAD);
        QCOMPARE(m_prompts, QStringList{LoadResString(38520)});
        QVERIFY(Writes().empty());

        // a file without points keeps the table
        m_openPath = Fixture("angle_norange.rty");
        m_prompts.clear();
        Click(page, C::IDC_LOAD);
        QCOMPARE(m_prompts.size(), 1);
        QCOMPARE(page.Page().Table().size(), size_t{6});
        // Save adds ".cps"
        m_savePath = testenv::ScratchDir("compensate-dlg") + "/saved";
        Click(page, C::IDC_SAVE);
        // The first point is still at 1, since the recount with interval 20 adds nothing to the
        // start position.
        QVERIFY(
            testenv::ReadFile(m_savePath + ".cps").startsWith("Run Target Data\r\n1.000000 1.000000\r\n"));
    }

    void servoOnRefusesEverythingAndWritesNothing()
    {
        CBallScrewPrecisionCompensateDialog page(nullptr, Env());
        Show(page);
        m_openPath = Fixture("two_way.rtl");
        Click(page, C::IDC_LOAD);
        m_sim.SetRegister(0x2028, 0x2000);
        m_sim.ClearRequests();
        Click(page, C::IDC_DOWNLOAD);
        Click(page, C::IDC_UPLOAD);
        Click(page, C::IDC_ACTIVATE);
        // A click toggles a check box before the page hears of it, so the page must take the tick
        // back after the refusal.
        QVERIFY(!Ctrl<QCheckBox>(page, C::IDC_ACTIVATE)->isChecked());
        Click(page, C::IDC_SWAP);
        QVERIFY(!Ctrl<QCheckBox>(page, C::IDC_SWAP)->isChecked());
        // One message per click, in click order; the upload has a text of its own, the other three
        // share one.
        QCOMPARE(m_prompts, (QStringList{LoadResString(38514), LoadResString(38515), LoadResString(38514),
                                         LoadResString(38514)}));
        QVERIFY(Writes().empty());
        QCOMPARE(page.Page().Table().size(), size_t{6}); // the refused upload kept it
    }

    void modesOfTheTwoSelections()
    {
        CBallScrewPrecisionCompensateDialog page(nullptr, Env());
        Show(page);
        auto* pitch = Ctrl<QComboBox>(page, C::IDC_PITCH_MODE);
        auto* backlash = Ctrl<QComboBox>(page, C::IDC_BACKLASH_MODE);
        const struct
        {
            // Pitch entry 2 gives mode 4 whichever backlash entry is set. In the other cases pitch
            // entry 1 counts 1 and backlash entry 1 counts 2, so both together give 3.
            int pitch, backlash;
            uint16_t mode;
        } cases[] = {{2, 0, 4}, {2, 1, 4}, {1, 1, 3}, {1, 0, 1}, {0, 1, 2}};
        for (const auto& c : cases) {
            // The entries are set in the page's data and not through the combos; the click that
            // switches on takes them from there.
            page.Page().m_nPitchEntry = c.pitch;
            page.Page().m_nBacklashEntry = c.backlash;
            Click(page, C::IDC_ACTIVATE);
            QCOMPARE(m_sim.GetRegister(0x1A48), c.mode);
            // The selections are locked while compensation is on, and the second click, which
            // writes 0, frees them again.
            QVERIFY(!pitch->isEnabled() && !backlash->isEnabled());
            Click(page, C::IDC_ACTIVATE);
            QCOMPARE(m_sim.GetRegister(0x1A48), uint16_t(0));
            QVERIFY(pitch->isEnabled() && backlash->isEnabled());
        }
        // the backlash options
        Click(page, C::IDC_INVERT);
        QCOMPARE(m_sim.GetRegister(0x1A53), uint16_t(1));
        Click(page, C::IDC_INVERT);
        QCOMPARE(m_sim.GetRegister(0x1A53), uint16_t(0));
        QVERIFY(m_prompts.isEmpty());

        // switching off while the drive is silent: the box comes back on, the combos are usable
        Click(page, C::IDC_ACTIVATE);
        QVERIFY(Ctrl<QCheckBox>(page, C::IDC_ACTIVATE)->isChecked());
        m_sim.SetSilent();
        Click(page, C::IDC_ACTIVATE);
        // The drive has not confirmed the 0, so the box keeps showing the last state known from
        // it.
        QVERIFY(Ctrl<QCheckBox>(page, C::IDC_ACTIVATE)->isChecked());
        QCOMPARE(m_prompts, QStringList{LoadResString(6277)});
        QVERIFY(pitch->isEnabled() && backlash->isEnabled());
        // an option the drive does not take returns to its state
        m_prompts.clear();
        Click(page, C::IDC_SWAP);
        QVERIFY(!Ctrl<QCheckBox>(page, C::IDC_SWAP)->isChecked());
        QCOMPARE(m_prompts, QStringList{LoadResString(6277)});
        // The page is destroyed after this line, with the drive answering again.
        m_sim.ClearFaults();
    }

    void lampAndTextsFollowTheDrive()
    {
        CPrecisionCompensateDialog page(nullptr, Env());
        page.resize(1000, 560);
        Show(page);
        auto* lamp = Ctrl<QLabel>(page, C::IDC_LAMP);
        QCOMPARE(Ctrl<QLineEdit>(page, C::IDC_POSITION)->text(), QStringLiteral("--"));
        QCOMPARE(lamp->property("iconId").toInt(), C::kIconInactive);
        m_openPath = Fixture("cps_basic.cps");
        Click(page, C::IDC_LOAD);
        Click(page, C::IDC_DOWNLOAD);
        // Written out here and not loaded by id, so the test pins this page's exact wording.
        QCOMPARE(m_prompts, QStringList{QString::fromUtf8("下载补偿参数成功，软件将执行复位操作！")});
        // the axis stands at 20 mm: beyond the table's second point at 2 mm
        Click(page, C::IDC_ACTIVATE);
        QCOMPARE(m_sim.GetRegister(0x1A48), uint16_t(1));
        // The lamp follows the status watch and not the click, so the test has to wait for it.
        QTRY_COMPARE_WITH_TIMEOUT(lamp->property("iconId").toInt(), C::kIconActive, 3000);
        QTRY_COMPARE(Ctrl<QLineEdit>(page, C::IDC_POSITION)->text(), QStringLiteral("1.00"));
        // Compared without waiting: the error must be on show by the time the position is.
        QCOMPARE(Ctrl<QLineEdit>(page, C::IDC_ERROR)->text(), QStringLiteral("-2.50"));
        QVERIFY(page.grab().save(testenv::ShotPath("kovalin-precision-compensate-linear.png"), "PNG"));
        // Changed behind the page's back, so the lamp can go out only by reading the drive. The
        // last position stays on show.
        m_sim.SetRegister(0x1A48, 0); // off at the drive
        QTRY_COMPARE_WITH_TIMEOUT(lamp->property("iconId").toInt(), C::kIconInactive, 3000);
        QCOMPARE(Ctrl<QLineEdit>(page, C::IDC_POSITION)->text(), QStringLiteral("1.00"));
        // the linear page: 2 to 2000 points
        Type(page, C::IDC_COUNT, "1");
        m_prompts.clear();
        Click(page, C::IDC_DOWNLOAD);
        QCOMPARE(m_prompts, QStringList{QString::fromUtf8("纠正点数设置超范围[2, 2000]")});
        QByteArray big("Run Target Data\r\n");
        // 2000 points are the upper limit itself. The values repeat from 0 to 49, so the largest
        // is 4900 in hundredths, well within a signed 16-bit word.
        for (int i = 0; i < 2000; ++i)
            big += QByteArray::number(i) + " " + QByteArray::number(i % 50) + "\r\n";
        m_openPath = testenv::ScratchDir("compensate-linear") + "/big.cps";
        QVERIFY(testenv::WriteFile(m_openPath, big));
        Click(page, C::IDC_LOAD);
        QCOMPARE(Ctrl<QLineEdit>(page, C::IDC_COUNT)->text(), QStringLiteral("2000"));
        m_prompts.clear();
        Click(page, C::IDC_DOWNLOAD);
        QCOMPARE(m_prompts, QStringList{QString::fromUtf8("下载补偿参数成功，软件将执行复位操作！")});
        // The last point, i = 1999, has the value 1999 % 50 = 49, stored as 4900. Finding it at
        // the end shows that the whole table arrived.
        QCOMPARE(m_table->Words(2000)[1999], int16_t(4900));
        // switching off with the drive silent: this page's own text
        QVERIFY(Ctrl<QCheckBox>(page, C::IDC_ACTIVATE)->isChecked());
        m_sim.SetSilent();
        m_prompts.clear();
        Click(page, C::IDC_ACTIVATE);
        QCOMPARE(m_prompts, QStringList{QString::fromUtf8("设备不在线")});
        m_sim.ClearFaults();
    }

    void rotaryPageReadsAngleFiles()
    {
        CDDRPrecisionCompensateDialog page(nullptr, Env());
        page.resize(1000, 560);
        Show(page);
        m_openPath = Fixture("angle.rty");
        Click(page, C::IDC_LOAD);
        auto* list = Ctrl<QTableView>(page, C::IDC_LIST);
        QCOMPARE(list->model()->rowCount(), 3);
        // 17.4533 mrad is one degree: pi / 180 × 1000.
        QCOMPARE(list->model()->index(0, 2).data().toString(), QStringLiteral("17.4533"));
        QCOMPARE(list->model()->headerData(1, Qt::Horizontal).toString(), QString::fromUtf8("位置(°)"));
        // Three points 120 degrees apart divide one full turn.
        QCOMPARE(Ctrl<QLineEdit>(page, C::IDC_INTERVAL)->text(), QStringLiteral("120"));
        QCOMPARE(page.Chart()->graph(0)->name(), QStringLiteral("Series 1"));
        QVERIFY(page.grab().save(testenv::ShotPath("kovalin-precision-compensate-rotary.png"), "PNG"));
        // 17.45 mrad is beyond a table word: the download fails and writes nothing
        m_sim.ClearRequests();
        Click(page, C::IDC_DOWNLOAD);
        QCOMPARE(m_prompts, QStringList{QString::fromUtf8("下载补偿参数失败！")});
        // The values are checked before the first register is written. A failure halfway would
        // leave the new count and start beside the old table words.
        QVERIFY(Writes().empty());
    }
};

// Creates the QApplication that widgets need and runs the slots. The class is defined in a source
// file, so its moc output has to be included below.
QTEST_MAIN(PrecisionCompensateDlgTest)
#include "PrecisionCompensateDlgTest.moc"
