// Tessvane's repeated single sampling against the simulated drive behind a slave of the in-process
// segment: repetitions laid over each other and saved, the set-up's registers, two pages in layout
// 5, a stop while polling, a failing block read, earlier files kept aside, the loader, the lanes
// of the bit curves, the count edit (with a screenshot of three repetitions, one highlighted).
#include "scope/tessvane/RepeatSingSampleDlg.h"

#include "scope/tessvane/NewScopeFrame.h"
#include "scope/tessvane/NewScopeView.h"
#include "tests/scope/tessvane/ScopeSlave.h"
#include "tests/scope/tessvane/ScopeWindowLine.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>

#include <atomic>
#include <thread>

using namespace tessvane;

// Works the dialog through its own buttons, found by control id as object name, and checks both
// ends of a run: the curves, rows and files the dialog leaves, and the register accesses the slave
// logged. The drive line lasts for the whole class, while init() builds a new frame and then a
// dialog on its view for each test. Clock, sleep and trash are hooks of the dialog, replaced here
// so that file names and waits are predictable.
class TvRepeatDialogTest : public QObject
{
    Q_OBJECT
    tvscopetest::ScopeWindowLine m_drive;
    std::unique_ptr<CNewScopeFrame> m_frame;
    std::unique_ptr<CRepeatSingSampleDlg> m_dlg;
    // Seconds that m_now has handed out since init(). Each call moves it on by one, so a time in a
    // file or folder name also tells which call made it.
    int m_clock = 0;

    CNewScopeView* View() const { return m_frame->View(); }
    QComboBox* Combo(int id) const { return View()->findChild<QComboBox*>(QString::number(id)); }
    void Choose(int id, const QString& name)
    {
        QComboBox* c = Combo(id);
        const int i = c->findText(name);
        // A name missing from the combo fails the test and leaves just this helper, before an
        // index of -1 could empty the selection.
        QVERIFY2(i >= 0, qPrintable(name));
        c->setCurrentIndex(i);
    }
    QPushButton* Button(int id) const { return m_dlg->findChild<QPushButton*>(QString::number(id)); }
    // Starts a run of `count` and waits for its end.
    void Run(const QString& count)
    {
        m_dlg->findChild<QLineEdit*>(QString::number(IDC_REPEAT_COUNT))->setText(count);
        // Cleared before the click, so that Log() and Count() afterwards cover this run alone.
        m_drive.Slave().ClearRequests();
        Button(IDC_REPEAT_START)->click();
        // The click itself has to disable Start. If it did not, the wait below would succeed at
        // once and the checks would look at a run still under way. Run() therefore suits valid
        // counts; one that the dialog corrects starts nothing and fails here.
        QVERIFY(!Button(IDC_REPEAT_START)->isEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(Button(IDC_REPEAT_START)->isEnabled(), 20000);
        // Start may be enabled again before the thread has ended, so join it first, then deliver
        // the events it left in the queue. After that the samples and prompts no longer change.
        m_dlg->JoinWorker();
        QCoreApplication::processEvents();
    }
    std::vector<tvscopetest::Access> Log() { return tvscopetest::Accesses(m_drive.Slave()); }
    int Count(UINT reg, bool write)
    {
        int n = 0;
        // The comparison adds 1 or 0; `write` picks whether writes or reads of the register are
        // counted.
        for (const auto& a : Log())
            n += a.reg == reg && a.write == write;
        return n;
    }
    QString Folder() const { return m_dlg->GetDataFolder(); }

private slots:
    void initTestCase() { QVERIFY(m_drive.Start()); }
    void cleanupTestCase() { m_drive.Stop(); }
    void init()
    {
        // The colours are decimal COLORREFs: 255 comes back as 0x0000FF on CH1 and 65280 as
        // 0x00FF00 on CH4. The bitset is binary with bit 0 at the right, so it selects DI bits 0
        // and 5.
        const QByteArray ini = "[NewScopeColor]\r\nch1=255\r\nch2=65535\r\nch3=13353215\r\nch4=65280\r\n"
                               "[NewScopeChannel]\r\ncyclecount=1\r\nmode=0\r\n";
        QVERIFY(m_drive.Prepare("tv-repeat", ini, "ID\tbitset\r\n1\t0000000000100001\r\n"));
        // Makes the simulated runs differ from each other; otherwise the comparison of sample 10
        // between two repetitions could not tell them apart. cleanup() sets it back, as the drive
        // outlives the test.
        m_drive.capture->SetRunVariation(50);
        m_frame = std::make_unique<CNewScopeFrame>(*m_drive.settings);
        m_frame->resize(1260, 760);
        m_frame->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_frame.get()));
        Choose(IDC_SCOPE_CH1, QString::fromUtf8("位置指令"));
        Choose(IDC_SCOPE_CH2, QString::fromUtf8("速度反馈(0.1rpm)"));
        Choose(IDC_SCOPE_CH3, "DI");
        Choose(IDC_SCOPE_CH4, QString::fromUtf8("转矩反馈(0.1%)"));
        // Both levels lie outside 16 bits (123456 is above 65535, -70000 below -32768), so a
        // set-up that wrote just the low word would show in the log.
        GetScopeProgramState().trigger = {0x8201, 123456, 0x8301, -70000, 1, 300};
        m_dlg = std::make_unique<CRepeatSingSampleDlg>(View());
        m_dlg->m_nPauseMs = 0;
        m_clock = 0;
        m_dlg->m_now = [this] { return QDateTime(QDate(2024, 5, 1), QTime(10, 0, 0)).addSecs(m_clock++); };
        // Refuses the trash, which sends the dialog down its other path: earlier files move into
        // an "old-" folder.
        m_dlg->m_trash = [](const QString&) { return false; };
        QVERIFY(m_dlg->OnInitDialog());
        m_dlg->resize(1200, 700);
        m_dlg->show();
    }
    void cleanup()
    {
        // The dialog goes first because it was built on the frame's view.
        m_dlg.reset();
        m_frame.reset();
        m_drive.capture->SetRunVariation(0);
    }

    void threeRepetitionsOverEachOther()
    {
        // A file of an earlier run is kept aside, not deleted.
        QVERIFY(QDir().mkpath(Folder()));
        QFile earlier(Folder() + "/earlier.csv");
        QVERIFY(earlier.open(QIODevice::WriteOnly));
        earlier.close();
        // The first clock value, 10:00:00, names the folder for the earlier file, so the three
        // repetitions get seconds 01 to 03.
        Run("3");
        QCOMPARE(m_drive.prompts, QStringList());
        QTreeWidget* list = m_dlg->List();
        QCOMPARE(list->topLevelItemCount(), 3);
        QCOMPARE(list->topLevelItem(2)->text(0), QString("3"));
        QCOMPARE(list->topLevelItem(2)->text(1), QString("2024_0501_10-00-03"));
        QCOMPARE(list->currentItem(), list->topLevelItem(2));
        // QDir::Files leaves out the "old-" subfolder, so the list holds nothing but this run's
        // files.
        QCOMPARE(QDir(Folder()).entryList(QDir::Files),
                 (QStringList{"2024_0501_10-00-01.csv", "2024_0501_10-00-02.csv", "2024_0501_10-00-03.csv"}));
        QVERIFY(QFile::exists(Folder() + "/old-2024_0501_10-00-00/earlier.csv"));

        // The newest in the slot colours, the older grey; repetitions differ.
        const auto& samples = m_dlg->Samples();
        QCOMPARE(int(samples.size()), 3);
        QCOMPARE(samples[2].curves[0]->GetColor(), COLORREF(0x0000FF));
        QCOMPARE(samples[2].curves[3]->GetColor(), COLORREF(0x00FF00));
        QCOMPARE(samples[0].curves[0]->GetColor(), COLORREF(0xA0A0A0));
        QCOMPARE(samples[1].curves[1]->GetColor(), COLORREF(0xA0A0A0));
        QCOMPARE(samples[0].curves[0]->GetName(), QString::fromUtf8("ID:1-位置指令"));
        QVERIFY(samples[2].curves[2] == nullptr); // CH3 is the DI word: bit curves instead
        QVERIFY(samples[0].curves[1]->GetData()[10] != samples[1].curves[1]->GetData()[10]);
        // DI bits 0 and 5: two curves per repetition in lanes 0 and 1 of ten.
        const RepeatBitCurves& bits = m_dlg->BitCurves();
        QCOMPARE(int(bits.samples[0].size()), 2);
        // Each lane lowers both ends by 2: lane 0 is 20 and -1, lane 1 is 18 and -3. Bit 5 takes
        // lane 1 because it is the second selected bit; the lane does not follow the bit number.
        QCOMPARE(bits.samples[0][0]->GetRange(), (CurveRange{20, -1}));
        QCOMPARE(bits.samples[0][1]->GetRange(), (CurveRange{18, -3}));
        QCOMPARE(bits.samples[2][1]->GetColor(), bits.ch3.colors.value(1));

        // The set-up: words 0..9 by the trigger's map (levels as 32 bits at 0x310F and 0x3119),
        // then per repetition 0x3114 = 1 and 64 blocks; 0x3107 and 0x3110/0x3111 never.
        const auto log = Log();
        std::vector<tvscopetest::Access> writes;
        for (const auto& a : log)
            if (a.write)
                writes.push_back(a);
        QVERIFY(writes.size() >= 10);
        QCOMPARE(writes[0], (tvscopetest::Access{0x310A, true, 0}));
        QCOMPARE(writes[5], (tvscopetest::Access{0x310F, true, 123456}));
        QCOMPARE(writes[6], (tvscopetest::Access{0x3118, true, 0x8301}));
        // The cast wraps modulo 2^32, so -70000 is expected as 4294897296.
        QCOMPARE(writes[7], (tvscopetest::Access{0x3119, true, UINT(-70000)}));
        QCOMPARE(writes[9], (tvscopetest::Access{0x3113, true, 300}));
        QCOMPARE(writes[10], (tvscopetest::Access{0x3114, true, 1}));
        QCOMPARE(Count(0x3114, true), 3);
        QCOMPARE(Count(0x3110, true) + Count(0x3111, true) + Count(0x3107, true), 0);
        int blocks = 0;
        for (const auto& a : log)
            blocks += a.reg >= 0x5000 && a.reg < 0x6000;
        // 64 blocks for each of the three repetitions, 192 in all. A block read twice would show
        // here as well.
        QCOMPARE(blocks, 3 * 64);

        // Highlighting the first row colours it and greys the others.
        list->setCurrentItem(list->topLevelItem(0));
        QCOMPARE(samples[0].curves[0]->GetColor(), COLORREF(0x0000FF));
        QCOMPARE(samples[2].curves[0]->GetColor(), COLORREF(0xA0A0A0));
        // Unchecking a row hides its curves.
        list->topLevelItem(1)->setCheckState(0, Qt::Unchecked);
        QVERIFY(!samples[1].curves[0]->IsShow());
        QVERIFY(!m_dlg->BitCurves().samples[1][0]->IsShow());
        QVERIFY(m_dlg->grab().save(testenv::ShotPath("tvscope-repeat.png"), "PNG"));

        // The files load back as three repetitions with their times and values.
        const float first = samples[1].curves[1]->GetData()[10];
        QStringList files;
        // entryList() sorts by name, and the names begin with the time, so index 1 is the
        // repetition that `first` was taken from.
        for (const QString& f : QDir(Folder()).entryList(QDir::Files))
            files << Folder() + "/" + f;
        m_dlg->OnLoadFiles(files);
        QCOMPARE(int(m_dlg->Samples().size()), 3);
        QCOMPARE(m_dlg->List()->topLevelItem(1)->text(1), QString("2024_0501_10-00-02"));
        // `first` was copied before the load replaced the samples, so this compares the file's
        // value with the captured one. QCOMPARE on floats allows for a small rounding difference.
        QCOMPARE(m_dlg->Samples()[1].curves[1]->GetData()[10], first);
        QCOMPARE(int(m_dlg->BitCurves().samples[1].size()), 2);
    }

    void layoutFiveReadsTwoPages()
    {
        QComboBox* layout = Combo(IDC_SCOPE_LAYOUT);
        layout->setCurrentIndex(5);
        View()->OnLayoutChange();
        Run("1");
        QCOMPARE(m_drive.prompts, QStringList());
        std::vector<UINT> pages;
        int blocks = 0;
        for (const auto& a : Log()) {
            if (a.write && a.reg == 0x3107)
                pages.push_back(a.value);
            blocks += a.reg >= 0x5000 && a.reg < 0x6000;
        }
        // The run ends on page 0 again. That matters to the layout 0 run below, which does not
        // write 0x3107 and so reads whichever page is selected.
        QCOMPARE(pages, (std::vector<UINT>{0, 1, 0}));
        QCOMPARE(blocks, 128);
        // Back in layout 0 no page is selected.
        layout->setCurrentIndex(0);
        View()->OnLayoutChange();
        Run("1");
        QCOMPARE(Count(0x3107, true), 0);
    }

    void pauseHoldsTheNextRepetition()
    {
        // Paused right after the first start (as the button does); the worker's first 100 ms wait
        // of the pause sees how many starts there were and resumes.
        std::atomic<int> startsWhenHeld{-1};
        std::atomic<bool> paused{false};
        // Arms() is compared with this starting value because the drive and its counter are shared
        // with the other tests.
        const int before = m_drive.capture->Arms();
        // Runs on the worker thread, hence the atomics. It holds references to locals, which is
        // sound because Run() joins the worker before they go and no further run is started here.
        m_dlg->m_sleep = [this, &startsWhenHeld, &paused, before](int ms) {
            // The first 5 ms wait comes after the first start; exchange() makes sure the pause is
            // set just once, or the run would be held again after the resume.
            if (ms == 5 && !paused.exchange(true))
                RepeatSamplingFlags().pause = 1;
            // -1 stands for "not held yet", since 0 would be a possible number of starts.
            if (ms == 100 && startsWhenHeld < 0) {
                startsWhenHeld = m_drive.capture->Arms() - before;
                RepeatSamplingFlags().pause = 0;
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        };
        Run("2");
        QCOMPARE(int(startsWhenHeld), 1); // held before the second start
        QCOMPARE(m_drive.capture->Arms() - before, 2);
        QCOMPARE(int(m_dlg->Samples().size()), 2);
        // The button itself: Pause and Recover.
        QPushButton* pause = Button(IDC_REPEAT_PAUSE);
        // click() does nothing on a disabled button, and no run is active now to enable it.
        pause->setEnabled(true);
        pause->click();
        QCOMPARE(pause->text(), QString("Recover"));
        QCOMPARE(int(RepeatSamplingFlags().pause), 1);
        // The second click also puts the shared flag back to 0, so that a later run is not held.
        pause->click();
        QCOMPARE(pause->text(), QString("Pause"));
        QCOMPARE(int(RepeatSamplingFlags().pause), 0);
    }

    void aStopWhilePollingEndsWithSampleOut()
    {
        // State 1 is held for an hour, so the capture cannot finish by itself and the stop must
        // end the poll. Run() is not used because it waits for a normal end.
        m_drive.capture->SetStateScript({{1, std::chrono::hours(1)}}, false);
        m_drive.Slave().ClearRequests();
        Button(IDC_REPEAT_START)->click();
        // A read of 0x3115 shows that the worker has reached the poll; an earlier stop would test
        // another path.
        QTRY_VERIFY_WITH_TIMEOUT(Count(0x3115, false) > 0, 20000);
        Button(IDC_REPEAT_STOP)->click();
        QVERIFY(Button(IDC_REPEAT_START)->isEnabled());
        m_dlg->JoinWorker();
        // The message may still be on its way after the join, so this waits while events are
        // handled.
        QTRY_COMPARE(m_drive.prompts, QStringList{"Sample out!"});
        QCOMPARE(int(m_dlg->Samples().size()), 0);
    }

    void aFailingBlockEndsAfterTheFirstRepetition()
    {
        m_drive.capture->FailBlock(0, -1);
        Run("5");
        QTRY_COMPARE(m_drive.prompts.size(), 2);
        // The message text has a placeholder that is filled in when shown, so just the part before
        // the first '%' is compared.
        QVERIFY(m_drive.prompts[0].startsWith(GetLangString("IDS_NewScopeView_53").section('%', 0, 0)));
        QCOMPARE(m_drive.prompts[1], QString("Sample out!"));
        // One start out of five: the failed read ends the whole run instead of moving on to the
        // next repetition.
        QCOMPARE(Count(0x3114, true), 1);
        QCOMPARE(int(m_dlg->Samples().size()), 0);
    }

    void theCountEditIsCorrected()
    {
        auto* edit = m_dlg->findChild<QLineEdit*>(QString::number(IDC_REPEAT_COUNT));
        // A fraction is cut off (12.7 gives 12), while values outside 1 to 100 become 100, 0
        // included. The click that corrects the text starts no run, so the user sees the new count
        // first.
        const std::pair<const char*, const char*> cases[] = {{"12.7", "12"}, {"0", "100"}, {"101", "100"}};
        for (const auto& [typed, after] : cases) {
            edit->setText(typed);
            Button(IDC_REPEAT_START)->click();
            QCOMPARE(edit->text(), QString(after));
            QVERIFY(!m_dlg->IsRunning());
        }
        edit->setText("x");
        m_drive.prompts.clear();
        Button(IDC_REPEAT_START)->click();
        QCOMPARE(m_drive.prompts, QStringList{GetLangString("IDS_EditAdjust_7")});
    }
};

QTEST_MAIN(TvRepeatDialogTest)
#include "RepeatDialogTest.moc"
