// Tessvane's scope window capturing from the simulated drive behind a slave of the in-process
// segment: a single capture to the traces and its stop, a continuous recording's start and stop,
// the form's commands (layout, presets, shift, open), the trigger dialog and the bit choices.
#include "scope/tessvane/NewScopeView.h"

#include "scope/tessvane/BitSelectionDlgs.h"
#include "scope/tessvane/NewScopeFrame.h"
#include "scope/tessvane/NewTrigerDlg.h"
#include "scope/tessvane/VScope.h"
#include "shell/controls/XTipComboBox.h"
#include "tests/scope/tessvane/ScopeSlave.h"
#include "tests/scope/tessvane/ScopeWindowLine.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QtTest>

using namespace tessvane;

namespace {
// One register write without its direction. The defaulted == lets whole lists be compared in
// order, so a comparison with {{0x3114, 2}} also proves that nothing else was written.
struct Write
{
    UINT reg;
    UINT value;
    bool operator==(const Write&) const = default;
};
} // namespace

// Presses the scope window's buttons or calls its view's handlers, then compares three things: the
// widgets, the traces and model behind them, and the register writes the slave logged. Captures
// run on worker threads, so tests wait with QTRY for what a worker brings and check directly what
// the click itself must have done. Each test gets a new frame, while the drive line stays up for
// the whole class. Modal dialogs do not block, as the tests put a function in m_runDialog that
// fills in and closes them.
class TvScopeCommandsTest : public QObject
{
    Q_OBJECT
    tvscopetest::ScopeWindowLine m_drive;
    std::unique_ptr<CNewScopeFrame> m_frame;

    CNewScopeView* View() const { return m_frame->View(); }
    // Controls carry their id as object name. A wrong id or a wrong widget type gives null, which
    // the callers do not check.
    template <class W> W* Find(int id) const { return View()->findChild<W*>(QString::number(id)); }
    QComboBox* Combo(int id) const { return Find<QComboBox>(id); }
    QPushButton* Button(int id) const { return Find<QPushButton>(id); }
    void Open()
    {
        m_frame = std::make_unique<CNewScopeFrame>(*m_drive.settings);
        m_frame->resize(1260, 760);
        m_frame->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_frame.get()));
    }
    // Sets the combo and the model's copy of the name; `slot` must be 0 to 3. A test that needs
    // the channel-change handler calls it itself, as bitChoicesOfTheInputsAndOutputs() does.
    void Choose(int slot, const QString& name)
    {
        QComboBox* c =
            Combo(std::array<int, 4>{IDC_SCOPE_CH1, IDC_SCOPE_CH2, IDC_SCOPE_CH3, IDC_SCOPE_CH4}[slot]);
        const int i = c->findText(name);
        QVERIFY2(i >= 0, qPrintable(name));
        c->setCurrentIndex(i);
        View()->Model().m_strChannel[slot] = name;
    }
    // The register writes the slave saw, in order.
    std::vector<Write> Writes()
    {
        std::vector<Write> out;
        for (const tvscopetest::Access& a : tvscopetest::Accesses(m_drive.Slave()))
            if (a.write)
                out.push_back({a.reg, a.value});
        return out;
    }
    // Counts reads of one register; tests use it to see that a worker has begun polling 0x3115.
    int Reads(UINT reg)
    {
        int n = 0;
        for (const tvscopetest::Access& a : tvscopetest::Accesses(m_drive.Slave()))
            n += !a.write && a.reg == reg;
        return n;
    }

private slots:
    void initTestCase() { QVERIFY(m_drive.Start()); }
    void cleanupTestCase()
    {
        m_frame.reset();
        m_drive.Stop();
    }
    void init()
    {
        // The waves path points into a scratch folder, so recordings saved by the tests stay out
        // of the user's files. The bitset 111 is the saved DI mask 0x0007 that the capture and the
        // bit dialog start from.
        const QByteArray ini = "[NewScopeColor]\r\nch1=255\r\nch2=65535\r\nch3=13353215\r\nch4=65280\r\n"
                               "[NewScopeChannel]\r\ncyclecount=1\r\nmode=0\r\n[NewScopeFilePath]\r\npath=" +
                               QFile::encodeName(testenv::ScratchDir("tv-scope-commands-waves")) + "\r\n";
        QVERIFY(m_drive.Prepare("tv-scope-commands", ini, "ID\tbitset\r\n1\t0000000000000111\r\n"));
        // Set for each test because triggerDialogKeepsItsChoices() changes it to 2, and before
        // Open(), which builds the frame from these settings.
        m_drive.settings->m_nDriveSeries = 0;
        Open();
    }
    void cleanup() { m_frame.reset(); }

    void singleCaptureShowsTheDrivesWaveform()
    {
        Choose(0, QString::fromUtf8("位置指令"));         // 130
        Choose(1, QString::fromUtf8("速度反馈(0.1rpm)")); // 135
        Choose(2, "DI");
        Choose(3, QString::fromUtf8("转矩反馈(0.1%)")); // 141
        GetScopeProgramState().trigger.preTrigger = 300;
        // Cleared right before the click, so that index 0 below is the first write of this
        // capture.
        m_drive.Slave().ClearRequests();
        QPushButton* single = Button(IDC_SCOPE_SINGLE);
        single->click();
        // The click returns with the set-up done and the worker running, so the caption, the locks
        // and the writes can be checked without waiting.
        QCOMPARE(single->text(), GetLangString("IDS_NewScopeView_50"));
        QVERIFY(!Button(IDC_SCOPE_CONTINUOUS)->isEnabled());
        QVERIFY(!Combo(IDC_SCOPE_CH1)->isEnabled()); // the saved controls are off while it runs
        QProgressBar* progress = View()->ProgressBar();
        QVERIFY(progress->isVisible());
        // One step for each of the 64 blocks that a capture in layout 0 reads.
        QCOMPARE(progress->maximum(), 64);
        // The set-up's writes came first, the start last of them.
        const std::vector<Write> setup = Writes();
        // Guards index 10 below: ten writes set the capture up, and the eleventh, 0x3114 = 1,
        // starts it. Started earlier, the drive would run on settings not yet complete.
        QVERIFY(setup.size() >= 11);
        QCOMPARE(setup[0], (Write{0x310A, 0}));
        QCOMPARE(setup[1], (Write{0x310B, 1}));
        QCOMPARE(setup[10], (Write{0x3114, 1}));
        // The caption changes back when the capture has ended, so the traces are read after this
        // wait.
        QTRY_COMPARE_WITH_TIMEOUT(single->text(), GetLangString("IDS_NewScopeView_45"), 10000);
        QVERIFY(progress->isHidden());
        QVERIFY(Button(IDC_SCOPE_CONTINUOUS)->isEnabled());
        QVERIFY(Combo(IDC_SCOPE_CH1)->isEnabled());
        CVScope* scope = View()->Scope();
        // The decoder yields 1024 samples per slot in layout 0, and the trace keeps 1000 of them.
        // The trigger index of 300 counts within those 1000.
        QCOMPARE(scope->m_Channels[0].m_nCount, 1000);
        QCOMPARE(scope->m_DIChannel.m_nCount, 1000);
        QCOMPARE(scope->m_DIChannel.m_bitsSelected, 0x0007u); // the saved DI mask
        QVERIFY(scope->m_bShowTrigger);
        QCOMPARE(scope->m_nTriggerIndex, 300);
        // The low word is taken as signed before it becomes a double: 0xFFFF is expected as -1,
        // not 65535.
        QCOMPARE(scope->m_Channels[0].m_Samples[0],
                 double(std::int16_t(sim::ScopeCapture::Sample(130, 0, 1024, 300, 3) & 0xFFFF)));
        QVERIFY(View()->Model().m_bHasData);
        QVERIFY(m_frame->ToolBar()->Action(ID_SCOPE_CURSOR)->isEnabled());
        // The scale combo shows the trace's own division.
        const CChannel& t = scope->m_Channels[0];
        // A division is a tenth of the trace's range: -100 to 100 would read 20.000. startsWith()
        // leaves room for text after the number.
        QVERIFY(Combo(IDC_SCOPE_CH1_SCALE)
                    ->currentText()
                    .startsWith(QString::asprintf("%.3f", (t.m_dMax - t.m_dMin) / 10)));
        QVERIFY(m_frame->grab().save(testenv::ShotPath("tvscope-capture.png"), "PNG"));
    }

    void aStopDuringThePollTellsTheDrive()
    {
        // State 1 lasts for an hour, so the capture is sure to be still polling when the stop
        // comes.
        m_drive.capture->SetStateScript({{1, std::chrono::hours(1)}}, false);
        QPushButton* single = Button(IDC_SCOPE_SINGLE);
        m_drive.Slave().ClearRequests();
        single->click();
        QCOMPARE(single->text(), GetLangString("IDS_NewScopeView_50"));
        QTRY_VERIFY(Reads(0x3115) > 0);
        // The same button starts and stops, so it must stay enabled while the other controls are
        // locked.
        QVERIFY(single->isEnabled()); // the stop
        // Drops the set-up's writes, so that the front of the list below is the first write of the
        // stop.
        m_drive.Slave().ClearRequests();
        single->click();
        QCOMPARE(single->text(), GetLangString("IDS_NewScopeView_45"));
        QVERIFY(View()->ProgressBar()->isHidden());
        QVERIFY(Combo(IDC_SCOPE_CH1)->isEnabled());
        // 0x3114 takes 2 for a stop, where 1 is the start.
        QCOMPARE(Writes().front(), (Write{0x3114, 2}));
        // Joined before the sample count is read, so that a worker still finishing cannot add
        // samples after the check.
        View()->Model().JoinCaptureWorker();
        QCOMPARE(View()->Scope()->GetSampleCount(), 0);
        // A stop by the user is not an error and shows no message here, unlike in the repeat
        // dialog, which reports "Sample out!".
        QVERIFY(m_drive.prompts.isEmpty());
    }

    void aFailedSetUpStartsNothing()
    {
        // 0x3112 is one of the set-up's registers, so the refusal comes before the start. The
        // message is there as soon as the click returns, and no worker was launched that would
        // have to be ended.
        m_drive.capture->RefuseWritesOf(0x3112);
        Button(IDC_SCOPE_SINGLE)->click();
        QCOMPARE(m_drive.prompts, QStringList{QString::fromUtf8("设置触发条件失败，请检查通信是否异常")});
        QCOMPARE(Button(IDC_SCOPE_SINGLE)->text(), GetLangString("IDS_NewScopeView_45"));
        QVERIFY(!View()->Model().IsCaptureBusy());
    }

    void continuousRecordingStartsAndStops()
    {
        auto* interval = Find<QLineEdit>(IDC_SCOPE_INTERVAL);
        interval->setText("30");
        m_drive.Slave().ClearRequests();
        QPushButton* continuous = Button(IDC_SCOPE_CONTINUOUS);
        continuous->click();
        QCOMPARE(interval->text(), QString("60")); // raised before anything was written
        const std::vector<Write> start = Writes();
        QVERIFY(start.size() >= 5);
        // A recording uses another code than a capture for the same layout: layout 0 is 0 for a
        // capture and 5 here. 0x310B then takes the corrected interval, and the start is already
        // the fifth write.
        QCOMPARE(start[0], (Write{0x310A, 5}));
        QCOMPARE(start[1], (Write{0x310B, 60}));
        QCOMPARE(start[4], (Write{0x3114, 1}));
        QCOMPARE(continuous->text(), GetLangString("IDS_NewScopeView_63"));
        QVERIFY(View()->Model().HasStreamWorker());
        QVERIFY(View()->Scope()->m_bContinuous);
        QVERIFY(!Button(IDC_SCOPE_SINGLE)->isEnabled()); // locked while it records

        m_drive.Slave().ClearRequests();
        // Set after the start and before the stop, so the expected file name proves that the
        // recording is named by the time of its stop.
        View()->m_now = [] { return QDateTime(QDate(2024, 5, 1), QTime(10, 20, 30)); };
        continuous->click();
        QCOMPARE(continuous->text(), GetLangString("IDS_NewScopeView_58"));
        QVERIFY(!View()->Model().HasStreamWorker());
        // Compares the whole list: the stop is a single write and sends no settings again.
        QCOMPARE(Writes(), (std::vector<Write>{{0x3114, 2}}));
        QVERIFY(Button(IDC_SCOPE_SINGLE)->isEnabled());
        // The recording (nothing arrives over EtherCAT) saved as a file of count 0.
        const QString file = View()->Model().m_strContinuousFolder + "/2024_0501_10-20-30.csv";
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(f.readAll().contains("Sample count,0\r\n"));
    }

    void commandsOfTheForm()
    {
        // Layout 0 -> 3 disables CH2..CH4 and clears the trigger; 3 -> 3 keeps it.
        GetScopeProgramState().trigger.wordA = 9;
        QComboBox* layout = Combo(IDC_SCOPE_LAYOUT);
        layout->setCurrentIndex(3);
        View()->OnLayoutChange();
        QVERIFY(!Combo(IDC_SCOPE_CH2)->isEnabled());
        QCOMPARE(GetScopeProgramState().trigger.wordA, 0);
        // 9 is just a value other than 0. The handler runs again with the layout unchanged, so it
        // must compare with the previous layout before it clears the trigger.
        GetScopeProgramState().trigger.wordA = 9;
        View()->OnLayoutChange();
        QCOMPARE(GetScopeProgramState().trigger.wordA, 9);
        // The position preset in layout 1: 130, 128, 129 into CH1, CH3, CH4; CH2 left alone.
        layout->setCurrentIndex(1);
        View()->OnLayoutChange();
        // Layout 1 does not carry CH2, so the preset must leave its choice as it was.
        const QString ch2 = Combo(IDC_SCOPE_CH2)->currentText();
        Button(IDC_SCOPE_PRESET_POSITION)->click();
        QCOMPARE(Combo(IDC_SCOPE_CH1)->currentText(), QString::fromUtf8("位置指令"));
        QCOMPARE(Combo(IDC_SCOPE_CH3)->currentText(), QString::fromUtf8("位置指令增量"));
        QCOMPARE(Combo(IDC_SCOPE_CH4)->currentText(), QString::fromUtf8("位置反馈增量"));
        QCOMPARE(Combo(IDC_SCOPE_CH2)->currentText(), ch2);
        // Shift: -100..100 up gives -80..120, down gives -120..80.
        CChannel& c = View()->Scope()->m_Channels[0];
        c.m_dMin = -100;
        c.m_dMax = 100;
        // Enabled by hand because nothing has been captured yet, and click() has no effect on a
        // disabled button.
        Find<QPushButton>(IDC_SCOPE_CH1_UP)->setEnabled(true);
        Find<QPushButton>(IDC_SCOPE_CH1_UP)->click();
        // One step is a tenth of the range: (100 - -100) / 10 = 20, added to both ends so that the
        // scale stays the same.
        QCOMPARE(c.m_dMin, -80.0);
        QCOMPARE(c.m_dMax, 120.0);
        c.m_dMin = -100;
        c.m_dMax = 100;
        View()->OnShiftChannel(0, false);
        // The second argument gives the direction, false being down; the range is set back first,
        // so the step again starts from -100 to 100.
        QCOMPARE(c.m_dMin, -120.0);
        QCOMPARE(c.m_dMax, 80.0);
        // Show: the CH3 box also hides the DI rows.
        Find<QCheckBox>(IDC_SCOPE_CH3_SHOW)->setEnabled(true);
        Find<QCheckBox>(IDC_SCOPE_CH3_SHOW)->click();
        QVERIFY(!View()->Scope()->m_Channels[2].m_bShow);
        QVERIFY(!View()->Scope()->m_DIChannel.m_bVisible);

        // Open cancelled while zoomed: zoom off, the comparison hidden, nothing loaded.
        View()->Model().m_bHasData = TRUE;
        View()->OnZoomIn();
        View()->Scope()->m_bShowCompare = TRUE;
        // Zoom and comparison are switched off although no file is chosen, so the handler must
        // reset them whatever the user answers.
        View()->OnOpenWaveFile(); // no path: cancelled
        QVERIFY(!View()->Scope()->m_bZoomMode);
        QVERIFY(!View()->Scope()->m_bShowCompare);
        QCOMPARE(View()->Scope()->GetSampleCount(), 0);
        // A save path ending in ".CSV" writes nothing.
        const QString upper = m_drive.dir + "upper.CSV";
        // `upper` is captured by value because the function is stored in m_drive, which outlives
        // this test's locals.
        m_drive.answer = [upper](const platform::PromptRequest& r) {
            platform::PromptAnswer a = platform::DefaultAnswer(r);
            a.path = upper;
            return a;
        };
        View()->OnSaveWaveFile();
        QVERIFY(!QFile::exists(upper));
    }

    void triggerDialogKeepsItsChoices()
    {
        Choose(0, QString::fromUtf8("位置指令"));
        Choose(3, QString::fromUtf8("转矩反馈(0.1%)"));
        m_drive.settings->m_nDriveSeries = 2;
        int opened = 0;
        // Takes the place of the dialog's modal loop and returns its result to the view. The cast
        // below relies on OnTriggerCondition() opening no other kind of dialog.
        View()->m_runDialog = [&](QDialog& d) -> int {
            auto& dlg = static_cast<CNewTrigerDlg&>(d);
            ++opened;
            if (opened == 1) {
                // The analog sources first, then DI1.., HDI, and DO1..DO3 of a series-2 drive.
                [&] {
                    // Checks sit in small void lambdas because a failing QCOMPARE or QVERIFY does
                    // a plain return, which would not compile in a function returning int.
                    QCOMPARE(dlg.m_Sources.size(), size_t(2));
                    QCOMPARE(dlg.m_Objects.back().Name.left(4), QString("DO3:"));
                    QVERIFY(dlg.m_Objects[3].Name.startsWith("DI1: "));
                    QCOMPARE(dlg.m_Objects[5].Id, 18);
                }();
                // A on DI3 (id 18) with its second condition.
                const int di3 = dlg.m_cmbObjectA->findText(dlg.m_Objects[5].Name);
                dlg.m_cmbObjectA->setCurrentIndex(di3);
                dlg.OnObjectAChanged();
                // Chosen after the object's handler has run, so that the index applies to DI3.
                dlg.m_cmbConditionA->setCurrentIndex(1);
                dlg.m_edtPreTrigger->setText("30");
                // B on the torque: its range beside the level, 300.01 refused.
                dlg.m_cmbObjectB->setCurrentIndex(2);
                dlg.OnObjectBChanged();
                [&] { QCOMPARE(dlg.m_cmbCombination->count(), 3); }();
                // Truncated to one decimal this would be 3000, exactly the limit, so the range has
                // to be checked on the number as typed.
                dlg.m_edtLevelB->setText("300.01");
                dlg.OnOK();
                // If the bad level were accepted, this leaves with Rejected, and the checks of the
                // stored trigger below fail instead of passing on a later OK.
                if (dlg.result() == QDialog::Accepted)
                    return int(QDialog::Rejected);
                dlg.m_edtLevelB->setText("1.15");
                [&] { QVERIFY(dlg.grab().save(testenv::ShotPath("tvscope-trigger-dialog.png"), "PNG")); }();
                dlg.OnOK();
                return dlg.result();
            }
            // Reopened: the previous choices are back.
            [&] {
                QCOMPARE(dlg.m_cmbObjectA->currentIndex(), 5);
                QCOMPARE(dlg.m_cmbConditionA->currentIndex(), 1);
                QCOMPARE(dlg.m_edtPreTrigger->text(), QString("30"));
            }();
            // The dialog is cancelled this time, so the stored trigger must stay as the first OK
            // left it.
            return int(QDialog::Rejected);
        };
        View()->OnTriggerCondition();
        QCOMPARE(m_drive.prompts.size(), 1); // the range message
        QVERIFY(m_drive.prompts[0].contains("[-300.0, 300.0]"));
        const ScopeTriggerSettings& t = GetScopeProgramState().trigger;
        // The object's id is in the high byte and the condition's index in the low one: 18 * 256 +
        // 1 = 4609. B is id 4 with condition 0, which gives 1024.
        QCOMPARE(t.wordA, 4609);
        QCOMPARE(t.levelA, 0);
        QCOMPARE(t.wordB, 4 * 256);
        QCOMPARE(t.levelB, 11); // 1.15 at one decimal, truncated
        QCOMPARE(t.combination, 0);
        QCOMPARE(t.preTrigger, 300); // 1000 points x 30 %
        View()->OnTriggerCondition();
        QCOMPARE(opened, 2);
        QCOMPARE(GetScopeProgramState().trigger.wordA, 4609); // cancel keeps it
    }

    void bitChoicesOfTheInputsAndOutputs()
    {
        Choose(2, "DI");
        View()->OnChannel3Change();
        Choose(3, "DO");
        View()->OnChannel4Change();
        QStringList labels;
        // Serves all three dialogs of this test and notes their labels in the order of the boxes;
        // the caller clears `labels` before the next dialog. The object name tells the DI dialog
        // from the others.
        View()->m_runDialog = [&](QDialog& d) -> int {
            auto& dlg = static_cast<CBitChoiceDlg&>(d);
            for (QCheckBox* b : dlg.m_boxes)
                labels << b->text();
            if (d.objectName() == "181") {
                // The saved mask 0b111: DI1..DI3 checked; DI2 unchecked before OK.
                [&] {
                    QVERIFY(dlg.m_boxes[2]->isChecked());
                    QVERIFY(!dlg.m_boxes[3]->isChecked());
                }();
                // Takes bit 1 out of 0b111, leaving bits 0 and 2, which is the mask 0x0005 checked
                // below.
                dlg.m_boxes[1]->setChecked(false);
                dlg.grab().save(testenv::ShotPath("tvscope-di-dialog.png"), "PNG");
            } else {
                dlg.m_boxes[0]->setChecked(true);
            }
            dlg.OnOK();
            return dlg.result();
        };
        View()->OnSelectBits3();
        QCOMPARE(labels.size(), 9);
        // The input's function from P0300 and its register (the drive's default value).
        QVERIFY2(labels[0].startsWith("DI1:") && labels[0].size() > 4, qPrintable(labels[0]));
        QVERIFY(labels[7].startsWith("HDI1:"));
        const ScopeBitSelection& di = GetScopeProgramState().diSelection;
        QCOMPARE(di.mask, 0x0005u);
        // One colour per chosen bit, in bit order: two entries for bits 0 and 2, with none kept
        // for the unchecked one.
        QCOMPARE(di.colors, (QList<COLORREF>{0x80FF00, 0x8080FF}));
        // The choice also replaces the saved mask under ID 1, which init() wrote as 0x0007.
        QCOMPARE(GetSavedBitMask(GetScopeProgramState().savedMasks, 1), 0x0005);
        labels.clear();
        View()->OnSelectBits4();
        QCOMPARE(labels.size(), 5);
        QCOMPARE(labels[0], QString::fromUtf8("DO1:伺服准备好"));
        QCOMPARE(GetScopeProgramState().doSelection.names, QStringList{QString::fromUtf8("DO1:伺服准备好")});
        // The monitored word's own bit names.
        const QString word = "Status6041";
        // The same command now opens a dialog for another word: which boxes OnSelectBits3() offers
        // depends on what CH3 carries, here all 16 bits instead of the nine inputs.
        Choose(2, word);
        View()->OnChannel3Change();
        labels.clear();
        View()->OnSelectBits3();
        QCOMPARE(labels.size(), 16);
        QCOMPARE(labels[0], QString("bit0: RTSO"));
    }
};

QTEST_MAIN(TvScopeCommandsTest)
#include "ScopeCommandsTest.moc"
