// Tessvane's scope window over a link on the in-process simulated segment, with the sample drive's
// parameter database and a program folder of its own: the start-up, the form, the layout, a loaded
// waveform, the time axis and scroll bar, the cursor and path dialogs, the settings files written
// at the end, the frame with its toolbar in the main frame, and screenshots.
#include "scope/tessvane/NewScopeView.h"

#include "link/ethercat/Adapters.h"
#include "link/tessvane/ECATMaster.h"
#include "params/tessvane/ParamDatabase.h"
#include "params/tessvane/SysParam.h"
#include "platform/LangText.h"
#include "platform/UserPrompt.h"
#include "platform/tessvane/LangText.h"
#include "scope/tessvane/NewScopeContiPathDlg.h"
#include "scope/tessvane/NewScopeCursorDlg.h"
#include "scope/tessvane/NewScopeFrame.h"
#include "scope/tessvane/ScopeRegistration.h"
#include "scope/tessvane/VScope.h"
#include "shell/controls/DirTreeCtrl.h"
#include "shell/tessvane/WordBitMonitorDlg.h"
#include "tests/scope/tessvane/ScopeWindowLine.h"
#include "tests/support/TestEnv.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>

#include <cmath>
#include <memory>

using namespace tessvane;

namespace {

// A file that cannot be opened reads as empty, so a missing settings file fails the comparison
// that uses it.
QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace

// One simulated link serves all slots, while init() lays down fresh files and most slots open a
// frame of their own through Open(). The slots call the view's handlers directly and then compare
// controls, model and slave log.
class TvNewScopeViewTest : public QObject
{
    Q_OBJECT
    tvscopetest::ScopeWindowLine m_drive;
    std::unique_ptr<CNewScopeFrame> m_frame;
    // These three are references into m_drive, which therefore has to be declared before them.
    QString& m_dir = m_drive.dir;
    QStringList& m_prompts = m_drive.prompts;
    std::unique_ptr<CSysParam>& m_settings = m_drive.settings;

    sim::EcatSlave& Slave() { return m_drive.Slave(); }
    void SetRegister(UINT reg, uint16_t value) { m_drive.SetRegister(reg, value); }
    CNewScopeView* View() const { return m_frame->View(); }
    // Controls carry their decimal resource number as object name. The result is null if no child
    // has both this name and the type W.
    template <class W> W* Find(int id) const { return View()->findChild<W*>(QString::number(id)); }
    QComboBox* Combo(int id) const { return Find<QComboBox>(id); }
    void Open(QSize size = QSize(1260, 760))
    {
        m_frame = std::make_unique<CNewScopeFrame>(*m_settings);
        m_frame->resize(size);
        m_frame->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_frame.get()));
    }

private slots:
    void initTestCase() { QVERIFY(m_drive.Start()); }
    void cleanupTestCase()
    {
        // The frame's view works over the link, so it goes before the link is stopped.
        m_frame.reset();
        m_drive.Stop();
    }
    // The values return in the checks: ch1sel=3 and ch3sel=1 as list positions, cyclecount=2 as
    // the interval, and the mask 101 as bits 0 and 2. The section with kept=1 does not belong to
    // the scope and must survive its saving.
    void init()
    {
        // A program folder with the monitored words, saved masks and settings of an earlier run.
        QVERIFY(m_drive.Prepare(
            "tv-scope-view",
            "[NewScopeColor]\r\nch1=255\r\nch2=65535\r\nch3=13353215\r\nch4=65280\r\n"
            "[NewScopeChannel]\r\ncyclecount=2\r\nmode=0\r\nch1sel=3\r\nch2sel=4\r\nch3sel=1\r\n"
            "ch4sel=5\r\n[Kovalin]\r\nkept=1\r\n",
            "ID\tbitset\r\n1\t0000000000000101\r\n"));
        SetRegister(0x3109, 10000);
        // Cleared last, so that the log holds the requests of the view alone.
        Slave().ClearRequests();
    }
    // Destroying the frame writes the settings files, so it has to happen before the next init()
    // prepares the folder.
    void cleanup() { m_frame.reset(); }

    void startUpReadsTheDriveAndTheFiles()
    {
        Open();
        // The time base of 10000 Hz, read once from 0x3109 of the selected slave.
        QCOMPARE(Find<QLabel>(IDC_SCOPE_TIME_BASE)->text(), QString("*100.0us"));
        // In milliseconds: 1000 / 10000 Hz is 0.1, shown on the label as 100.0us.
        QCOMPARE(View()->Model().m_dBasePeriod, 0.1);
        int frequencyReads = 0;
        // Register 0x3109 appears in the log as object 0x2031, subindex 0x0A: the high byte is
        // added to 0x2000, and the low byte plus one is the subindex.
        for (const auto& r : Slave().Requests())
            frequencyReads += r.upload && r.index == 0x2031 && r.subindex == 0x0A;
        QCOMPARE(frequencyReads, 1);
        // The six layouts; the channel lists of the sample drive and its monitored words.
        QComboBox* layout = Combo(IDC_SCOPE_LAYOUT);
        QCOMPARE(layout->count(), 6);
        QCOMPARE(layout->itemText(2), QString("CH1:32 ------ CH3:32 ------"));
        QCOMPARE(layout->currentIndex(), 0);
        QComboBox* ch1 = Combo(IDC_SCOPE_CH1);
        QCOMPARE(ch1->itemText(0), QString("NULL"));
        // CH1 does not offer DI, while CH3 has it at position 1, the position that ch3sel names.
        QCOMPARE(ch1->findText("DI"), -1);
        QCOMPARE(ch1->currentIndex(), 3); // ch1sel of scope.ini
        QComboBox* ch3 = Combo(IDC_SCOPE_CH3);
        QCOMPARE(ch3->itemText(1), QString("DI"));
        QVERIFY(ch3->findText("Status6041") > 0);
        QCOMPARE(ch3->currentText(), QString("DI"));
        // CH3 on DI: its bit button on, its analog controls off.
        QVERIFY(Find<QPushButton>(IDC_SCOPE_DI_BITS)->isEnabled());
        QVERIFY(!Combo(IDC_SCOPE_CH3_SCALE)->isEnabled());
        QCOMPARE(Find<QLineEdit>(IDC_SCOPE_INTERVAL)->text(), QString("2"));
        QCOMPARE(View()->Model().m_crChannel[2], 13353215u);
        // The prepared file has no background entry, so this is the default, white.
        QCOMPARE(View()->Scope()->m_crBackground, 0xFFFFFFu);
        QCOMPARE(GetScopeProgramState().savedMasks.size(), size_t(1));
        // The scales start at "2000.000"; the data controls wait for a waveform.
        QCOMPARE(Combo(IDC_SCOPE_CH1_SCALE)->count(), kScaleChoiceCount);
        QCOMPARE(Combo(IDC_SCOPE_CH1_SCALE)->currentText(), QString("2000.000"));
        QVERIFY(!Combo(IDC_SCOPE_CH1_SCALE)->isEnabled());
        QVERIFY(!Combo(IDC_SCOPE_TIME_DIV)->isEnabled());
        QVERIFY(Find<QProgressBar>(IDC_SCOPE_PROGRESS)->isHidden());
        // The word monitor exists from the start but stays out of sight.
        QVERIFY(View()->WordMonitor() && View()->WordMonitor()->isHidden());
        QCOMPARE(View()->Scope()->objectName(), QString("48059"));
    }

    void arrangementFollowsTheClient()
    {
        // 264 pixels of panel at 96 dpi; plot width and height whole tens.
        QCOMPARE(ScopePanelWidth(96), 264);
        // The panel leaves 1000 - 264 = 736 pixels across, and the scroll bar leaves 700 - 17 =
        // 683 down. The plot stays inside both, at 720 and 670.
        const RECT plot = ScopePlotRect(RECT{0, 0, 1000, 700}, 96, 17);
        QCOMPARE(plot.right - plot.left, 720L);
        QCOMPARE(plot.bottom, 670L);
        Open();
        View()->resize(1000, 700);
        // Resolution and bar height differ between desktops, so the expected rectangle is computed
        // from the real ones instead of fixed numbers.
        const RECT r = ScopePlotRect(RECT{0, 0, 1000, 700}, View()->logicalDpiX(),
                                     View()->ScrollBar()->sizeHint().height());
        QCOMPARE(View()->Scope()->geometry(), QRect(r.left, r.top, r.right - r.left, r.bottom - r.top));
        QCOMPARE(View()->ScrollBar()->geometry().top(), int(r.bottom));
        // The group boxes stand right of the plot, one under the other 8 pixels apart.
        auto* presets = Find<QGroupBox>(IDC_SCOPE_GROUP_PRESETS);
        auto* ch1 = Find<QGroupBox>(IDC_SCOPE_GROUP_CH1);
        QCOMPARE(presets->x(), int(r.right) + 5);
        // QRect::bottom() is the last row inside the box, hence the 1 before the gap of 8.
        QCOMPARE(ch1->y(), presets->geometry().bottom() + 1 + 8);
    }

    void layoutChangeEnablesTheSlots()
    {
        Open();
        // A value planted to show that a change of layout resets the trigger: its words belong to
        // the channels chosen before.
        GetScopeProgramState().trigger.wordA = 9;
        QComboBox* layout = Combo(IDC_SCOPE_LAYOUT);
        layout->setCurrentIndex(3);
        View()->OnLayoutChange();
        // Layout 3 gives the whole record to CH1, so the other slots and the bit button are off.
        QVERIFY(Combo(IDC_SCOPE_CH1)->isEnabled());
        QVERIFY(!Combo(IDC_SCOPE_CH2)->isEnabled());
        QVERIFY(!Combo(IDC_SCOPE_CH3)->isEnabled());
        QVERIFY(!Find<QPushButton>(IDC_SCOPE_DI_BITS)->isEnabled());
        QCOMPARE(GetScopeProgramState().trigger.wordA, 0);
        layout->setCurrentIndex(1);
        View()->OnLayoutChange();
        // Layout 1 drops CH2 but keeps CH4, so a slot's state follows the layout and not just the
        // number of traces.
        QVERIFY(!Combo(IDC_SCOPE_CH2)->isEnabled());
        QVERIFY(Combo(IDC_SCOPE_CH4)->isEnabled());
        // A CH3 text that is neither DI nor a monitored word: "DI", disabled, analog controls on.
        QComboBox* ch3 = Combo(IDC_SCOPE_CH3);
        ch3->setCurrentIndex(ch3->findText(QString::fromUtf8("位置反馈")));
        View()->OnChannel3Change();
        QCOMPARE(Find<QPushButton>(IDC_SCOPE_DI_BITS)->text(), QString("DI"));
        QVERIFY(!Find<QPushButton>(IDC_SCOPE_DI_BITS)->isEnabled());
        // With a monitored word the button reads "bit" instead of "DI".
        ch3->setCurrentIndex(ch3->findText("Status6041"));
        View()->OnChannel3Change();
        QCOMPARE(Find<QPushButton>(IDC_SCOPE_DI_BITS)->text(), QString("bit"));
    }

    void aLoadedWaveformDrivesTheControls()
    {
        Open();
        const QString golden = testenv::SourceDir() + "/tests/scope/data/tessvane/capture_en.csv";
        QVERIFY(View()->LoadWaveFile(golden));
        QCOMPARE(Combo(IDC_SCOPE_CH1)->currentText(), QString::fromUtf8("位置指令增量")); // 128
        QCOMPARE(Combo(IDC_SCOPE_CH4)->currentText(), QString::fromUtf8("位置跟随偏差")); // 133
        // Interval and time base now come from the file: 1 instead of the 2 in scope.ini, and
        // 125us instead of the drive's 100us.
        QCOMPARE(Find<QLineEdit>(IDC_SCOPE_INTERVAL)->text(), QString("1"));
        QCOMPARE(Find<QLabel>(IDC_SCOPE_TIME_BASE)->text(), QString("*125us"));
        QVERIFY(Combo(IDC_SCOPE_CH1_SCALE)->isEnabled());
        QComboBox* div = Combo(IDC_SCOPE_TIME_DIV);
        QVERIFY(div->isEnabled());
        // "All" and a hundred divisions.
        QCOMPARE(div->count(), 101);
        QCOMPARE(div->itemText(0), QString("All"));
        QCOMPARE(View()->Scope()->m_Channels[0].m_nCount, 3);
        // The per-division choices follow the trace's own range.
        CChannel& trace = View()->Scope()->m_Channels[0];
        // The plot has ten divisions, so a range of -6..14 would show 2 per division.
        QCOMPARE(Combo(IDC_SCOPE_CH1_SCALE)->currentText().toDouble(), (trace.m_dMax - trace.m_dMin) / 10);
        QVERIFY(m_prompts.isEmpty());
        // The scroll bar covers the whole record.
        QCOMPARE(View()->Model().m_Scroll.nPage, kWholeRecordPage);
        // A refused file changes nothing.
        QVERIFY(!View()->LoadWaveFile(testenv::SourceDir() + "/tests/scope/data/tessvane/capture_zh.csv"));
        // The count is still that of the first file: the refusal leaves the loaded traces alone.
        QCOMPARE(View()->Scope()->m_Channels[0].m_nCount, 3);
    }

    void timeDivisionAndScrollBar()
    {
        Open();
        CScopeModel& scope = *View()->Scope();
        // The samples go straight into the model, without a file or a capture, so the steps that
        // follow a load are done by hand below.
        scope.m_Channels[0].AppendSamples(std::vector<double>(1024, 1.0), 1024);
        // Set before the list is filled, because the period decides how many samples a division
        // holds.
        scope.m_dSamplePeriod = 0.1;
        View()->FillTimeDivCombo();
        QComboBox* div = Combo(IDC_SCOPE_TIME_DIV);
        QCOMPARE(div->count(), 101);
        div->setEnabled(true);
        div->setCurrentIndex(div->findText("0.3000"));
        View()->OnTimeDivChange();
        // Ten divisions of 0.3 ms are 3 ms, which at 0.1 ms per sample makes 30 samples.
        QCOMPARE(scope.m_nEnd - scope.m_nStart, 30);
        QScrollBar* bar = View()->ScrollBar();
        // The window is put at the end of the record: 1024 - 30 = 994.
        QCOMPARE(bar->value(), 994);
        bar->triggerAction(QAbstractSlider::SliderPageStepSub);
        // A page step moves by half the window, 15 samples, so half of the old picture stays in
        // view.
        QCOMPARE(scope.m_nStart, 994 - 15);
        QCOMPARE(bar->value(), 994 - 15);
        // The interval edit keeps 1..9999.
        QLineEdit* interval = Find<QLineEdit>(IDC_SCOPE_INTERVAL);
        // A value below the range is set to the limit, and the user is told once.
        interval->setText("0");
        View()->OnIntervalKillFocus();
        QCOMPARE(interval->text(), QString("1"));
        QCOMPARE(m_prompts, QStringList{GetLangString("IDS_NewScopeView_110")});
    }

    void cursorDialogFollowsTheCursors()
    {
        Open();
        QVERIFY(View()->LoadWaveFile(testenv::SourceDir() + "/tests/scope/data/tessvane/capture_en.csv"));
        // The command is enabled because a waveform is loaded; without one the trigger below would
        // do nothing.
        QAction* cursor = m_frame->ToolBar()->Action(ID_SCOPE_CURSOR);
        QVERIFY(cursor->isEnabled());
        cursor->trigger();
        // The dialog does not block: trigger() has returned and the dialog is still open beside
        // the view.
        CNewScopeCursorDlg* dlg = View()->CursorDlg();
        QVERIFY(dlg && dlg->isVisible());
        QCOMPARE(dlg->objectName(), QString("185"));
        QCOMPARE(dlg->windowTitle(), QString("Cursor Setting"));
        QCOMPARE(View()->Scope()->m_nCursorKind, 1);
        QCOMPARE(dlg->m_List->columnCount(), 7);
        QCOMPARE(dlg->m_List->rowCount(), 5); // the time row and four traces
        QCOMPARE(dlg->m_List->item(0, 0)->text(), QString("Time(ms)"));
        QVERIFY(cursor->isChecked());
        QVERIFY(dlg->grab().save(testenv::ShotPath("tvscope-cursor-dialog.png"), "PNG"));
        // Horizontal: the level cursors, three columns of values.
        dlg->findChild<QRadioButton*>("1054")->click();
        // Kind 1 is the pair of time cursors, kind 2 the pair of level cursors. The list is
        // rebuilt with the change, from seven columns to four.
        QCOMPARE(View()->Scope()->m_nCursorKind, 2);
        QCOMPARE(dlg->m_List->columnCount(), 4);
        // The lock box couples the pair.
        dlg->findChild<QCheckBox*>("1056")->click();
        QVERIFY(View()->Scope()->m_bCursorsLocked);
        // Cancel: cursors off, the view told.
        dlg->reject();
        QVERIFY(!View()->m_bCursorShown);
        QCOMPARE(View()->Scope()->m_nCursorKind, 0);
    }

    void pathDialogWritesTheFolder()
    {
        Open();
        // absolutePath() drops the slash at the end of m_dir, which gives the form that the tree
        // and the file use.
        const QString folder = QDir(m_dir).absolutePath();
        // RunCommand() below returns when the dialog is closed, so the checks are queued first and
        // run inside the dialog's own event loop.
        QTimer::singleShot(0, [this, folder] {
            CNewScopeContiPathDlg* dlg = View()->PathDlg();
            QVERIFY(dlg);
            QCOMPARE(dlg->objectName(), QString("187"));
            QCOMPARE(dlg->m_edtPath->text(), QString("c:\\")); // no path in scope.ini yet
            // Choosing the folder in the tree puts its path into the edit.
            QVERIFY(dlg->m_treeDirs->SelectPath(folder));
            QCOMPARE(dlg->m_edtPath->text(), folder);
            QVERIFY(dlg->grab().save(testenv::ShotPath("tvscope-path-dialog.png"), "PNG"));
            dlg->findChild<QPushButton*>("1")->click(); // set: stays open
            QVERIFY(dlg->isVisible());
            // This click closes the dialog; without it RunCommand() would not return.
            dlg->findChild<QPushButton*>("2")->click();
        });
        View()->RunCommand(ID_SCOPE_SAVE_PATH);
        // One prompt, from the set button; closing adds none.
        QCOMPARE(m_prompts, QStringList{GetLangString("IDS_NewScopeContiPathDlg_1")});
        QCOMPARE(View()->Model().m_strContinuousFolder, folder);
        QVERIFY(ReadAll(m_dir + "config/scope.ini").contains(("path=" + folder).toUtf8()));
    }

    void theEndWritesTheSettingsFiles()
    {
        Open();
        Combo(IDC_SCOPE_CH2)->setCurrentIndex(6);
        // Channel 3 with bit 15. The file writes a mask as 16 binary digits, highest first, so
        // 0x8000 becomes a 1 and fifteen zeros.
        GetScopeProgramState().savedMasks.push_back(BitSetCh{3, 0x8000});
        // The files are written as the frame is destroyed, so they can be read from here on.
        m_frame.reset();
        const QByteArray ini = ReadAll(m_dir + "config/scope.ini");
        QVERIFY(ini.contains("back=16777215"));
        QVERIFY(ini.contains("ch2sel=6"));
        QVERIFY(ini.contains("cyclecount=2"));
        // A section unknown to the scope is carried over and not dropped.
        QVERIFY(ini.contains("kept=1"));
        QCOMPARE(ReadAll(m_dir + "RoruZiza/channelBit.dat"),
                 QByteArray("ID\tbitset\r\n1\t0000000000000101\r\n3\t1000000000000000\r\n"));
        // The next view starts from what this one left.
        QCOMPARE(GetScopeProgramState().settings.selections[1], 6);
    }

    void frameToolbarAndTheMainFrame()
    {
        // Tool-tips: the command text, then the tool's own text from its first parenthesis.
        QCOMPARE(ScopeToolTipText("Open scope data", QString::fromUtf8("打开(Ctrl+O)")),
                 QString("Open scope data(Ctrl+O)"));
        // Text is added from a tool's parenthesis when something stands before it: "(x)" begins
        // with one and adds nothing, and "none" has none.
        QCOMPARE(ScopeToolTipText("Zoom in", "(x)"), QString("Zoom in"));
        QCOMPARE(ScopeToolTipText("Zoom in", "none"), QString("Zoom in"));
        QCOMPARE(ScopeCommandText(32862), QString::fromUtf8("截屏"));
        QCOMPARE(ScopeCommandText(1241), GetLangString("IDS_NewScopeView_58"));
        // A command without a text gives an empty string.
        QVERIFY(ScopeCommandText(32818).isEmpty());

        CMainFrameRegistry windows;
        // The registration has to come before the registry is moved into the main frame, which
        // creates its windows from it.
        RegisterScopeWindows(windows);
        CMainFrame main(*m_settings, std::move(windows));
        main.resize(1400, 900);
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        // Brings the commands up to date with the link before their state is checked.
        main.UpdateCommandStates();
        QVERIFY(main.Action(ID_NEW_SCOPE)->isEnabled());
        main.RunCommand(ID_NEW_SCOPE);
        QMdiSubWindow* child = main.ChildFrame(ChildKind::Scope);
        QVERIFY(child);
        auto* frame = qobject_cast<CNewScopeFrame*>(child->widget());
        QVERIFY(frame);
        CMFCNewScopeToolBar* bar = frame->ToolBar();
        QCOMPARE(bar->objectName(), QString("59392"));
        QCOMPARE(bar->windowTitle(), QString("Scope Bar"));
        QStringList ids;
        // Separators have no command number and are left out; the order of the rest is part of the
        // check.
        for (QAction* a : bar->actions())
            if (!a->isSeparator())
                ids << a->objectName();
        QCOMPARE(
            ids.join(' '),
            QString(
                "2000 2001 2002 2008 2003 2004 2005 2006 2007 2040 1239 1240 1241 32817 32825 32843 32862"));
        QCOMPARE(bar->Action(ID_SCOPE_OPEN_WAVE)->toolTip(), GetLangString("IDS_NewScopeFrame_1"));
        QCOMPARE(bar->minimumSizeHint(), QSize(40, 16));
        // Without a waveform the cursor command waits.
        QVERIFY(!bar->Action(ID_SCOPE_CURSOR)->isEnabled());
        QVERIFY(
            frame->View()->LoadWaveFile(testenv::SourceDir() + "/tests/scope/data/tessvane/capture_en.csv"));
        QVERIFY(bar->Action(ID_SCOPE_CURSOR)->isEnabled());
        // A longer recording of the same slots for the picture, saved and opened again.
        CScopeModel& scope = *frame->View()->Scope();
        // Four sines with amplitudes 100 to 400 and growing periods, 2 * pi * 150 or about 942
        // samples for the first and about 1696 for the last, which also carries a fast ripple.
        for (int k = 0; k < 4; ++k) {
            std::vector<double> v;
            for (int i = 0; i < 4000; ++i)
                v.push_back((k + 1) * 100 * std::sin(i / (150.0 + 40 * k)) +
                            (k == 3 ? 20 * std::sin(i / 9.0) : 0));
            // Drops the three samples of the loaded file; the new ones would otherwise follow
            // them.
            scope.m_Channels[k].m_nCount = 0;
            scope.m_Channels[k].AppendSamples(v, 4000);
        }
        const QString shown = m_dir + "shown.csv";
        QVERIFY(frame->View()->SaveWaveFile(shown, 1));
        // Loading goes through the view and so refreshes scales and scroll bar, which writing into
        // the model does not. The 4000 samples show that none was lost on the way.
        QVERIFY(frame->View()->LoadWaveFile(shown));
        QCOMPARE(scope.GetSampleCount(), 4000);
        QVERIFY(main.grab().save(testenv::ShotPath("tvscope-frame.png"), "PNG"));
        // The second command shows the same frame; closing tells the main frame (1224).
        main.RunCommand(ID_NEW_SCOPE);
        // The same pointer shows that the open window was reused and no second one created.
        QCOMPARE(main.ChildFrame(ChildKind::Scope), child);
        child->close();
        // The main frame may drop the child after close() has returned, so the check is repeated
        // while events are processed.
        QTRY_VERIFY(!main.ChildFrame(ChildKind::Scope));
        main.Shutdown();
        // The link is shared by the whole class, so after the main frame's shutdown it is brought
        // up again for what follows.
        QVERIFY(m_settings->m_pLink->Reconnect());
    }
};

// Supplies main() with the application object that widgets need. The class is declared in a source
// file, so its moc output is included after it.
QTEST_MAIN(TvNewScopeViewTest)
#include "NewScopeViewTest.moc"
