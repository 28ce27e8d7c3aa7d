// Tessvane's jog windows against the simulated EtherCAT segment, through the program's link and
// its selected slave (the second of two, seeded from the shipped model database, with the drive's
// motion behind its objects): enable, hold-jog, limits, a single move to its end, the speed jog,
// alarms that strike while enabled, closing on a silent slave; screenshots.
#include "motion/tessvane/JogDialogs.h"
#include "motion/tessvane/MotionRegistration.h"

#include "motion/TvSegmentFixture.h"
#include "motion/tessvane/SingleWaveChart.h"
#include "platform/UserPrompt.h"
#include "shell/controls/JOGButton.h"
#include "shell/tessvane/CommandIds.h"
#include "shell/tessvane/MainFrame.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <memory>

// Plays an operator at the two jog dialogs: clicks, held buttons and typed values go into the
// widgets, and the slave's motion model answers with a position that the tests read back from its
// objects. init and cleanup open and close the segment around each test and each data row. The
// servo has to be enabled before a jog or a move; from then on a monitor works beside the test, so
// its effects are waited for with the event loop running. Closing a dialog has to switch the drive
// off, which several tests check in the objects or the last writes.
class TvJogSegmentTest : public QObject
{
    Q_OBJECT
    tvtest::TvSegment m_seg;

    sim::EcatSlave& Slave() { return m_seg.Slave(); }
    uint32_t Object(uint16_t reg) { return m_seg.Object(reg); }
    // The object is read as unsigned. The cast brings back the sign, so that 0xFFFFFFFF, one count
    // behind zero, becomes -1.
    int32_t Position() { return int32_t(Object(0x0924)); }
    // Keeps Qt events running while it polls, and returns false if the value has not appeared
    // within 5 s.
    bool WaitObject(uint16_t reg, uint32_t value)
    {
        return QTest::qWaitFor([&] { return Object(reg) == value; }, 5000);
    }
    // Returns at once if the list already holds a prompt, so the caller makes sure that it is
    // empty beforehand.
    bool WaitPrompt()
    {
        return QTest::qWaitFor([&] { return !m_seg.prompts.isEmpty(); }, 8000);
    }

private slots:
    void init()
    {
        std::string error;
        // The text from Open becomes the failure message, so a segment that does not come up names
        // its reason.
        QVERIFY2(m_seg.Open(&error), error.c_str());
    }
    void cleanup()
    {
        QVERIFY(m_seg.Close()); // the other slave never heard of any of it
    }

    void positionJogMovesBetweenItsLimits()
    {
        tessvane::CPositionJogDlg dlg;
        dlg.resize(1000, 640);
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        QCOMPARE(dlg.windowTitle(), QStringLiteral("位置JOG"));
        QVERIFY(!dlg.findChild<QWidget*>("6725")); // no position filter here
        auto* enable = dlg.findChild<QPushButton*>("6704");
        QCOMPARE(enable->text(), QStringLiteral("使能ON"));
        QTest::mouseClick(enable, Qt::LeftButton);
        QVERIFY2(m_seg.prompts.isEmpty(), qPrintable(m_seg.prompts.join('|')));
        QCOMPARE(enable->text(), QStringLiteral("使能OFF"));
        QCOMPARE(Object(0x3008), 1u);
        QCOMPARE(Object(0x300A), 50u); // the jog time as it is
        // The flag in the shared parameters follows the servo: set by enabling, and cleared again
        // by the close at the end of this test.
        QVERIFY(tessvane::GetSysParam().m_bJogServoOn.load());

        // hold forward, take the positive limit; hold reverse, take the negative one
        auto* current = dlg.findChild<QLineEdit*>("6723");
        for (const char* button : {"6716", "6715"}) {
            auto* jog = dlg.findChild<CJOGButton*>(button);
            // Taken anew in each pass, because the reverse jog starts where the forward one ended.
            const int32_t start = Position();
            QTest::mousePress(jog, Qt::LeftButton);
            // The absolute difference serves both directions: forward adds counts, reverse takes
            // them off.
            QVERIFY(QTest::qWaitFor([&] { return std::abs(Position() - start) > 20000; }, 5000));
            QTest::mouseRelease(jog, Qt::LeftButton);
            QVERIFY(WaitObject(0x300B, 0));
            // A limit is taken from the position the dialog last received. The display therefore
            // has to catch up with the axis after the release, or the limit would be an older
            // position.
            QVERIFY(QTest::qWaitFor([&] { return current->text() == QString::number(Position()); }, 3000));
            QTest::mouseClick(dlg.findChild<QPushButton*>(QString(button) == "6716" ? "6779" : "6780"),
                              Qt::LeftButton);
        }
        QVERIFY2(m_seg.prompts.isEmpty(), qPrintable(m_seg.prompts.join('|')));
        const int32_t positive = int32_t(Object(0x300E)), negative = int32_t(Object(0x3010));
        // The reverse pass starts at about the positive limit and may stop after little more than
        // 20000 counts. The negative limit can thus lie above zero, and what is required is that
        // it is below the positive one.
        QVERIFY(positive > 0 && negative < positive);

        // a single move of a tenth of the span, forward; the drive reports its end
        dlg.findChild<QRadioButton*>("6790")->click();
        auto* distance = dlg.findChild<QLineEdit*>("6724");
        // The axis stands near the negative limit after the reverse jog, so a tenth of the span
        // stays well inside. With limits 30000 and 5000 the move would be 2500 and end near 7500.
        distance->setText(QString::number((positive - negative) / 10));
        // Index 0 is the single move. Back and forth has no end that the wait below could see.
        dlg.findChild<QComboBox*>("6357")->setCurrentIndex(0);
        auto* start = dlg.findChild<QPushButton*>("6717");
        const int32_t before = Position();
        QTest::mouseClick(start, Qt::LeftButton);
        QVERIFY2(m_seg.prompts.isEmpty(), qPrintable(m_seg.prompts.join('|')));
        // The start is locked as soon as the move is sent and comes back with the drive's end
        // report, so its state tells when the move is over.
        QVERIFY(!start->isEnabled());
        QVERIFY(QTest::qWaitFor([&] { return start->isEnabled(); }, 5000)); // 0x3041 came
        QVERIFY(std::abs(Position() - (before + (positive - negative) / 10)) <=
                1); // the model moves in doubles

        // half a revolution at 3000 rpm with 200 ms ramps never reaches its speed
        dlg.findChild<QRadioButton*>("6789")->click();
        dlg.findChild<QLineEdit*>("6714")->setText(QStringLiteral("0.5"));
        dlg.findChild<QLineEdit*>("6711")->setText(QStringLiteral("3000"));
        dlg.findChild<QLineEdit*>("6712")->setText(QStringLiteral("200"));
        QTest::mouseClick(dlg.findChild<QPushButton*>("6705"), Qt::LeftButton);
        QVERIFY2(m_seg.prompts.isEmpty(), qPrintable(m_seg.prompts.join('|')));
        QVERIFY(dynamic_cast<tessvane::CSingleWaveChart*>(dlg.Chart()));
        // 3000 rpm is 50 revolutions per second, reached in 200 ms, which makes 250 per second
        // squared. Half a revolution then peaks at the square root of 0.5 × 250, about 11.18
        // revolutions per second or 671 rpm, and the curve is a triangle.
        QCOMPARE(dlg.Chart()->m_strSpeedText, QStringLiteral("速度:671 rpm"));
        auto* shown = dlg.findChild<QLineEdit*>("6792");
        QVERIFY(QTest::qWaitFor([&] { return shown->text().contains('.'); }, 3000)); // in revolutions
        QVERIFY(dlg.grab().save(testenv::ShotPath("tessvane-position-jog-dialog.png"), "PNG"));

        // Clears the requests made so far, so that what is read after the close belongs to the
        // close or to the monitor's last cycle.
        Slave().ClearRequests();
        dlg.close();
        const auto writes = m_seg.Writes();
        QVERIFY(writes.size() >= 3);
        // The last three writes are compared and not the whole list, since a keep-alive from the
        // monitor may still come before them.
        QCOMPARE(std::vector(writes.end() - 3, writes.end()),
                 (std::vector<std::pair<uint16_t, uint32_t>>{{0x3000, 0}, {0x3008, 0}, {0x301D, 0}}));
        QVERIFY(!tessvane::GetSysParam().m_bJogServoOn.load());
    }

    void speedJogTurnsWhileHeld()
    {
        tessvane::CSpeedJogDlg dlg;
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        QCOMPARE(dlg.findChild<QWidget*>("6755")->property("text").toString(),
                 QStringLiteral("rpm [1, 3000]"));
        QCOMPARE(dlg.findChild<QWidget*>("6812")->property("text").toString(),
                 QStringLiteral("ms  [0-5000]"));
        auto* enable = dlg.findChild<QPushButton*>("6704");
        auto* reverse = dlg.findChild<CJOGButton*>("6715");
        QVERIFY(!reverse->isEnabled());
        // A time of 0 lies within the speed jog's range, which starts at 0, while the position
        // jog's starts at 1.
        dlg.findChild<QLineEdit*>("6720")->setText(QStringLiteral("0"));
        QTest::mouseClick(enable, Qt::LeftButton);
        QVERIFY2(m_seg.prompts.isEmpty(), qPrintable(m_seg.prompts.join('|')));
        QVERIFY(reverse->isEnabled());
        QCOMPARE(Object(0x1408), 0u);
        // 0x01 is the command word of an enabled drive with no button held. The monitor sends the
        // word in its cycle, so it is waited for here and after the press and the release.
        QVERIFY(WaitObject(0x2000, 0x01));
        const int32_t start = Position();
        QTest::mousePress(reverse, Qt::LeftButton);
        // The press handler writes the speed itself, so it is there at once; the word that starts
        // the turning follows with the next cycle.
        QCOMPARE(Object(0x1406), 60u);
        QVERIFY(WaitObject(0x2000, 0x21));
        QVERIFY(QTest::qWaitFor([&] { return Position() < start; }, 3000));
        QTest::mouseRelease(reverse, Qt::LeftButton);
        QVERIFY(WaitObject(0x2000, 0x01));
        // The speed is set to 0 on the release, ahead of the cycle that brings the idle word back,
        // so no further wait is needed.
        QCOMPARE(Object(0x1406), 0u);
        // The axis ramps down after the release; the picture and the close wait until it stands
        // still.
        QVERIFY(QTest::qWaitFor([&] { return !m_seg.motion->Moving(); }, 3000));
        QVERIFY(dlg.grab().save(testenv::ShotPath("tessvane-speed-jog-dialog.png"), "PNG"));
        dlg.close();
        // The slave outlives the dialog, so the word sent by the close can still be read from its
        // object.
        QCOMPARE(Object(0x2000), 0x41u);
    }

    // Each row becomes a run of the test with its own init and cleanup. kind picks the strike and
    // text is the one prompt expected for it.
    void alarmsSwitchTheServoOffWithTheirMessage_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");
        QTest::addRow("fault") << 0 << QStringLiteral("设备故障");
        QTest::addRow("emergency stop") << 1 << QStringLiteral("设备急停");
        QTest::addRow("cable pulled") << 2 << QStringLiteral("通信已断开");
    }
    void alarmsSwitchTheServoOffWithTheirMessage()
    {
        QFETCH(int, kind);
        QFETCH(QString, text);
        tessvane::CPositionJogDlg dlg;
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        auto* enable = dlg.findChild<QPushButton*>("6704");
        QTest::mouseClick(enable, Qt::LeftButton);
        QVERIFY2(m_seg.prompts.isEmpty(), qPrintable(m_seg.prompts.join('|')));
        // The delay lets the enable finish first, so the alarm meets the monitor and not the
        // checks made while enabling.
        const auto soon = std::chrono::steady_clock::now() + std::chrono::milliseconds(250);
        if (kind == 0)
            m_seg.motion->Schedule(sim::MotionModel::Strike::Fault, soon);
        else if (kind == 1)
            m_seg.motion->Schedule(sim::MotionModel::Strike::EmergencyStop, soon);
        else
            m_seg.Segment().PullCableAfter(1);
        QVERIFY(WaitPrompt());
        // Comparing the whole list also rules out a second prompt beside the expected one.
        QCOMPARE(m_seg.prompts, QStringList{text});
        QCOMPARE(enable->text(), QStringLiteral("使能ON"));
        QVERIFY(!tessvane::GetSysParam().m_bJogServoOn.load());
        QVERIFY(!dlg.findChild<QPushButton*>("6716")->isEnabled());
        QTest::qWait(300); // a few cycles more: no second message
        QCOMPARE(m_seg.prompts.size(), 1);
        m_seg.Segment().PullCableAfter(-1);
        dlg.close();
    }

    void theFrameOpensBothAndMakesThemAnewAfterAClose()
    {
        tessvane::CMainFrameRegistry windows;
        tessvane::RegisterMotionWindows(windows);
        tessvane::CMainFrame frame(tessvane::GetSysParam(), std::move(windows));
        frame.show();
        frame.UpdateCommandStates();
        for (int id : {tessvane::ID_POSITION_JOG, tessvane::ID_SPEED_JOG}) {
            frame.RunCommand(id);
            QPointer<QDialog> first = frame.ToolWindow(id);
            QVERIFY(first && first->isVisible());
            QCOMPARE(first->objectName(), QString::number(id == tessvane::ID_POSITION_JOG ? 6804 : 6110));
            QVERIFY(QTest::qWaitForWindowExposed(first));
            // The servo is enabled so that the close by Escape has something to switch off.
            QTest::mouseClick(first->findChild<QPushButton*>("6704"), Qt::LeftButton);
            QVERIFY2(m_seg.prompts.isEmpty(), qPrintable(m_seg.prompts.join('|')));
            QTest::keyClick(first, Qt::Key_Escape); // closes it: the servo goes off, the window goes
            QVERIFY(QTest::qWaitFor([&] { return first.isNull(); }, 3000));
            // Each jog has its own switch-off to look for: the position jog puts the servo command
            // 0x3008 to 0, the speed jog puts its command word to 0x41.
            QCOMPARE(Object(id == tessvane::ID_POSITION_JOG ? 0x3008 : 0x2000),
                     id == tessvane::ID_POSITION_JOG ? 0u : 0x41u);
            frame.RunCommand(id);
            QVERIFY(frame.ToolWindow(id) && frame.ToolWindow(id)->isVisible());
            frame.ToolWindow(id)->close();
        }
    }

    void closingOnASilentSlaveReturnsAndTheLineWorksAfterwards()
    {
        // Held by pointer, so that the dialog can be closed and destroyed in the middle of the
        // test, while the slave still gives no answer.
        auto dlg = std::make_unique<tessvane::CPositionJogDlg>();
        dlg->show();
        QVERIFY(QTest::qWaitForWindowExposed(dlg.get()));
        QTest::mouseClick(dlg->findChild<QPushButton*>("6704"), Qt::LeftButton);
        QVERIFY2(m_seg.prompts.isEmpty(), qPrintable(m_seg.prompts.join('|')));
        QVERIFY(WaitObject(0x3008, 1));
        Slave().SetSilentMailbox(true);
        Slave().ClearRequests();
        // The log was cleared after the slave fell silent, so a request seen here belongs to an
        // exchange that gets no answer. The close then comes while the monitor is busy with it.
        QVERIFY(QTest::qWaitFor([&] { return !Slave().Requests().empty(); }, 3000));
        dlg->close();
        dlg.reset();
        // the monitor stopped within its exchange; the three switch-off writes each had one try
        QVERIFY(Slave().Requests().size() <= 5);
        Slave().SetSilentMailbox(false);
        UINT state = 0;
        // The selected slave is the second of the two, hence the address 2. An answer here shows
        // that the silence left the line usable.
        QVERIFY(m_seg.master->ReadReg16(2, 0x2028, &state, 10));
        // The mask keeps bits 12 and 13. Of their values 0x1000 is ready, 0x2000 is what the jog
        // refuses as an enable conflict, and 0x3000 is a fault.
        QCOMPARE(state & 0x3000, 0x1000u);
    }
};

QTEST_MAIN(TvJogSegmentTest)
#include "TvJogSegmentTest.moc"
