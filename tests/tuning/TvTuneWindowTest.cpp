// Tessvane's gain tuning window against the simulated EtherCAT segment, through the program's link
// and its selected slave (the second of two, seeded from the shipped model database, with the
// drive's motion and tuning behind its objects): the limits by jogging, an easy tuning to its end,
// self-tuning, the manual test with the loop pages and the frame's command; screenshots.
#include "tuning/tessvane/TuneWindows.h"

#include "motion/TvSegmentFixture.h"
#include "platform/UserPrompt.h"
#include "shell/controls/FuncodeLed.h"
#include "shell/controls/JOGButton.h"
#include "shell/controls/TStackedDialog.h"
#include "shell/tessvane/CommandIds.h"
#include "shell/tessvane/MainFrame.h"
#include "sim/ethercat/EcatResponders.h"
#include "tuning/kovalin/ETuneDlg.h"
#include "tuning/kovalin/ManualTuneDlg.h"
#include "tuning/kovalin/STuneDlg.h"
#include "tuning/kovalin/TuneLimitSettingDlg.h"
#include "tuning/tessvane/TuningRegistration.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <memory>

// QTest runs these slots in declaration order over one simulated segment, opened once for the
// whole class. Nothing reopens the drive between tests, so the tests close their windows and check
// what the closing wrote.
class TvTuneWindowTest : public QObject
{
    Q_OBJECT
    tvtest::TvSegment m_seg;
    // Null until initTestCase has opened the segment, because the responder hangs on that
    // segment's slave and hook.
    std::shared_ptr<sim::TuneResponder> m_tune;

    sim::EcatSlave& Slave() { return m_seg.Slave(); }
    uint32_t Object(uint16_t reg) { return m_seg.Object(reg); }
    std::vector<uint32_t> Writes(uint16_t reg) { return m_seg.Writes(reg); }
    // Holds a jog button until the position in object 0x0924 has moved more than 20000 units
    // either way, then releases it. The last wait reads the display and the object afresh on each
    // pass, so it ends once the field shows the drive's current position. The object arrives
    // unsigned and must be cast: 0xFFFFB1E0 stands for -20000.
    void Jog(QWidget* window, const char* button)
    {
        auto* jog = window->findChild<CJOGButton*>(button);
        const int32_t start = int32_t(Object(0x0924));
        QTest::mousePress(jog, Qt::LeftButton);
        QVERIFY(QTest::qWaitFor([&] { return std::abs(int32_t(Object(0x0924)) - start) > 20000; }, 5000));
        QTest::mouseRelease(jog, Qt::LeftButton);
        auto* current = window->findChild<QLineEdit*>("6723");
        QVERIFY(QTest::qWaitFor([&] { return current->text() == QString::number(int32_t(Object(0x0924))); },
                                3000));
    }

private slots:
    void initTestCase()
    {
        std::string error;
        QVERIFY2(m_seg.Open(&error), error.c_str());
        // A failed open has already returned from this slot, so the responder is attached only to
        // a slave that exists.
        m_tune = sim::AttachTuneResponder(Slave(), *m_seg.hook);
        m_tune->SetScript({3, 3, 4, 5, 7}, std::chrono::milliseconds(200));
    }
    void cleanupTestCase()
    {
        QVERIFY(m_seg.Close()); // the other slave heard nothing
        tessvane::SetLinkSettings(nullptr);
    }
    void init()
    {
        // Without this, the exact comparisons of prompts and write lists would also see what an
        // earlier test left behind.
        m_seg.prompts.clear();
        Slave().ClearRequests();
    }

    void easyTuningFromTheLimitsToItsEnd()
    {
        tessvane::CTuneDlg dlg;
        dlg.resize(1000, 720);
        dlg.SelectPage(1);
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        QCOMPARE(dlg.Tabs()->tabText(0), QStringLiteral("自动增益调整"));
        QCOMPARE(dlg.AutoPage()->Tabs()->tabText(1), QStringLiteral("自调整"));
        kovalin::CETuneDlg* page = dlg.AutoPage()->EasyPage();
        QVERIFY(!page->findChild<QWidget*>("6964")); // no result table here
        QCOMPARE(page->findChild<QLineEdit*>("6711")->text(), QStringLiteral("1000"));

        // the limits by jogging, in the modal limits page
        bool limitsDone = false;
        // Queued before the limits page opens, because OnBnClickedLimitSetting blocks while the
        // modal dialog runs. The dialog's own event loop then calls this lambda, which finds the
        // page as the active modal widget.
        QTimer::singleShot(0, this, [&] {
            auto* limits = qobject_cast<kovalin::CTuneLimitSettingDlg*>(QApplication::activeModalWidget());
            QVERIFY(limits);
            QCOMPARE(limits->findChild<QWidget*>("6812")->property("text").toString(),
                     QStringLiteral("ms  [1-5000]"));
            QTest::mouseClick(limits->findChild<QPushButton*>("6704"), Qt::LeftButton);
            QCOMPARE(Object(0x300A), 50u); // the jog time as it is
            Jog(limits, "6716");
            QTest::mouseClick(limits->findChild<QPushButton*>("6779"), Qt::LeftButton);
            // Jogged twice, since one jog back may do no more than undo the first. From 0, a jog
            // to 21000 and two of the same length back end at -21000, which gives limits on both
            // sides of zero.
            Jog(limits, "6715");
            Jog(limits, "6715");
            QTest::mouseClick(limits->findChild<QPushButton*>("6780"), Qt::LeftButton);
            QVERIFY(limits->grab().save(testenv::ShotPath("tessvane-tune-limits.png"), "PNG"));
            QTest::mouseClick(limits->findChild<QPushButton*>("1"), Qt::LeftButton);
            // Reached only when the checks above passed: a failing QVERIFY returns from the lambda
            // alone, not from the test.
            limitsDone = true;
        });
        page->OnBnClickedLimitSetting();
        QVERIFY(limitsDone);
        QVERIFY2(m_seg.prompts.isEmpty(), qPrintable(m_seg.prompts.join('|')));
        kovalin::CETune& tune = page->Tune();
        QVERIFY(tune.m_nPosLimit > 0 && tune.m_nNegLimit < 0);
        QCOMPARE(Object(0x3008), 0u); // the limits page gave the servo back

        // Drops the requests of the limits page, so the lists compared below hold only what the
        // start button causes.
        Slave().ClearRequests();
        // One button serves the whole run: its text goes from abort while tuning to finish at 100
        // percent, and back to start after the finishing click.
        auto* start = page->findChild<QPushButton*>("1182");
        QTest::mouseClick(start, Qt::LeftButton);
        QVERIFY2(m_seg.prompts.isEmpty(), qPrintable(m_seg.prompts.join('|')));
        QCOMPARE(start->text(), QStringLiteral("中止"));
        QCOMPARE(Writes(0x301F), std::vector<uint32_t>{100});
        QCOMPARE(Writes(0x3022), std::vector<uint32_t>{0x40});
        // The whole list is compared, so a third write or a missing one fails as surely as a wrong
        // value.
        QCOMPARE(Writes(0x3023), (std::vector<uint32_t>{1, 1}));
        auto* progress = page->findChild<QProgressBar*>("6096");
        // Waits for visible progress so that the screenshot shows a tuning under way, not its
        // first moment.
        QVERIFY(QTest::qWaitFor([&] { return progress->value() >= 30; }, 5000));
        QVERIFY(dlg.grab().save(testenv::ShotPath("tessvane-tune-window-easy.png"), "PNG"));
        QVERIFY(QTest::qWaitFor([&] { return progress->value() == 100; }, 5000));
        QCOMPARE(start->text(), QStringLiteral("完成"));
        QVERIFY(page->findChild<QWidget*>("6634")->isVisible());
        // the heartbeat counts on from one cycle to the next
        const std::vector<uint32_t> beats = Writes(0x3006);
        // Three beats give the loop at least two steps to compare; with fewer it could pass having
        // checked little or nothing. The count wraps at 65535, so 65534 is followed by 0 and 65535
        // itself does not occur.
        QVERIFY(beats.size() >= 3);
        for (size_t i = 1; i < beats.size(); ++i)
            QCOMPARE(beats[i], (beats[i - 1] + 1) % 65535);

        page->findChild<QLineEdit*>("6745")->setText(QStringLiteral("90"));
        QTest::mouseClick(page->findChild<QPushButton*>("1181"), Qt::LeftButton);
        // The list was empty after the start, so this also proves that the tuning ran to its end
        // without a prompt.
        QCOMPARE(m_seg.prompts, QStringList{QStringLiteral("响应系数更新成功！")});
        QCOMPARE(Object(0x3021), 90u);
        QTest::mouseClick(start, Qt::LeftButton); // finish
        QCOMPARE(Writes(0x3023).back(), 2u);
        QCOMPARE(start->text(), QStringLiteral("开始"));
        // Finishing wrote 2 to 0x3023; closing the window must add a 0 after it.
        dlg.close();
        QCOMPARE(Writes(0x3023).back(), 0u);
    }

    void manualTestWithTheLoopPages()
    {
        tessvane::CTuneDlg dlg;
        dlg.resize(1000, 720);
        dlg.SelectPage(2);
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        QCOMPARE(Writes(0x0500), std::vector<uint32_t>{9052}); // once, by the manual page
        // Both loop pages have a display named 6747, so the search starts from the active page and
        // not from the whole window.
        kovalin::CManualTuneDlg* page = dlg.ManualPage();
        // the position loop first; its displays show the drive's values
        auto* led = qobject_cast<CFuncodeLedBase*>(
            page->PageHost()->GetActivePage()->findChild<QWidget*>(QStringLiteral("6747")));
        QVERIFY(led && led->IsValueKnown());
        QCOMPARE(led->DigitsValue(), 480); // P0602
        page->findChild<QComboBox*>("6364")->setCurrentIndex(2);
        // QComboBox sends activated only for a choice made by the user, not for setCurrentIndex,
        // so the test emits it itself.
        emit page->findChild<QComboBox*>("6364")->activated(2); // torque: the current loop
        // Looked up again because the mode change has switched the active page; the earlier
        // pointer belongs to the position loop.
        auto* current = qobject_cast<CFuncodeLedBase*>(
            page->PageHost()->GetActivePage()->findChild<QWidget*>(QStringLiteral("6747")));
        QVERIFY(current && current->IsValueKnown());
        QCOMPARE(current->DigitsValue(), 1200); // P0034
        page->findChild<QLineEdit*>("6726")->setText(QStringLiteral("1.25"));
        auto* run = page->findChild<QPushButton*>("6731");
        QTest::mouseClick(run, Qt::LeftButton);
        QVERIFY2(m_seg.prompts.isEmpty(), qPrintable(m_seg.prompts.join('|')));
        QCOMPARE(run->text(), QStringLiteral("停止"));
        QCOMPARE(Object(0x0534), 12u);
        QCOMPARE(Object(0x0400), 2u);
        QCOMPARE(Object(0x0532), 3u);
        QVERIFY(dlg.grab().save(testenv::ShotPath("tessvane-tune-window-manual.png"), "PNG"));
        // Closed while the test run is still on, without a click on the stop button, so the
        // closing itself has to end the run and restore the mode.
        dlg.close();
        QCOMPARE(Object(0x0532), 0u);
        QCOMPARE(Object(0x0400), 1u); // put back
    }

    void selfTuningAndTheFramesCommand()
    {
        tessvane::CMainFrameRegistry windows;
        // The windows must be registered before the registry is moved into the frame.
        tessvane::RegisterTuningWindows(windows);
        tessvane::CMainFrame frame(tessvane::GetSysParam(), std::move(windows));
        frame.show();
        frame.UpdateCommandStates();
        frame.RunCommand(tessvane::ID_TUNE);
        // A guarded pointer, because the window is deleted after closing and the wait below
        // detects that by the pointer turning null.
        QPointer<QDialog> tune = frame.ToolWindow(tessvane::ID_TUNE);
        QVERIFY(tune && tune->isVisible());
        QVERIFY(QTest::qWaitForWindowExposed(tune));
        auto* dlg = qobject_cast<kovalin::CTuneDlg*>(tune.data());
        QVERIFY(dlg);
        kovalin::CSTuneDlg* page = dlg->AutoPage()->SinglePage();
        page->findChild<QAbstractButton*>("6770")->click();
        QCOMPARE(Object(0x1A00), 5u);
        page->findChild<QAbstractButton*>("6374")->click();
        QCOMPARE(m_seg.prompts, QStringList{QStringLiteral("自调整结束")});
        QCOMPARE(Object(0x1A00), 0u);
        QTest::keyClick(tune, Qt::Key_Escape); // closes: the pages go, the window with them
        QVERIFY(QTest::qWaitFor([&] { return tune.isNull(); }, 3000));
        QCOMPARE(Writes(0x3023).back(), 0u);
        // The first window is gone by now, so the command has to create a new one rather than
        // raise the old.
        frame.RunCommand(tessvane::ID_TUNE);
        QVERIFY(frame.ToolWindow(tessvane::ID_TUNE) && frame.ToolWindow(tessvane::ID_TUNE)->isVisible());
        frame.ToolWindow(tessvane::ID_TUNE)->close();
    }
};

// Supplies main with a QApplication, which the widgets need. The moc file is included below
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TvTuneWindowTest)
#include "TvTuneWindowTest.moc"
