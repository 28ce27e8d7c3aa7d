// Trigger capture through the scope view: refusals before anything is written, the set-up order and
// its failure, the upload with its progress, the record on screen with its trigger mark, stop,
// failure, reading a stored record, the cursor and locate-time dialogs. Against the simulated
// drive's scope capture behind the in-process link, and once through the program's link over the
// simulated drive on a pty, with a screenshot.
#include "link/kovalin/ModbusRTU2.h"
#include "params/kovalin/IniHelpers.h"
#include "params/kovalin/SysParam.h"
#include "platform/UserPrompt.h"
#include "platform/kovalin/LangText.h"
#include "scope/kovalin/DISettingChildDlg.h"
#include "scope/kovalin/NewScopeCursorDlg.h"
#include "scope/kovalin/NewScopeFrame.h"
#include "scope/kovalin/NewScopeView.h"
#include "scope/kovalin/OSCSettingChildDialog.h"
#include "scope/kovalin/TriggerLocationTimeDlg.h"
#include "scope/kovalin/VScope.h"
#include "sim/drive/DriveSim.h"
#include "sim/drive/RequestLog.h"
#include "sim/drive/ScopeCapture.h"
#include "support/FakeDriveLink.h"
#include "support/TestEnv.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QtTest>

#include <memory>

using namespace kovalin;

namespace {

// Held as a narrow literal and decoded with QString::fromUtf8 where it is compared, so the source
// has to stay UTF-8 encoded.
const char* kSetupFailed = "设置触发条件失败，请检查通信是否异常";

// Keeps the writes in log order and drops the reads, so a test can compare a position in the
// set-up sequence with a text such as "W 0x310B=65535" however many polls lie between.
QStringList Writes(const std::vector<sim::DecodedRequest>& log)
{
    QStringList out;
    for (const auto& r : log)
        if (r.IsWrite())
            out << QString::fromStdString(r.Text());
    return out;
}

} // namespace

// The members are destroyed in reverse order of declaration, so the frame goes before the link
// whose raw pointer it was given. Keep m_link declared ahead of m_frame.
class ScopeCaptureViewTest : public QObject
{
    Q_OBJECT
    QString m_dir;
    // Text of every prompt raised since the last clear, filled by the handler set in initTestCase.
    // Comparing the whole list also proves that no second message followed.
    QStringList m_prompts;
    std::unique_ptr<testsupport::FakeDriveLink> m_link;
    // Shared with the fake link, which has it as a behaviour; the tests keep this handle to script
    // states, inject failures and read the counters.
    std::shared_ptr<sim::ScopeCapture> m_capture;
    std::unique_ptr<CNewScopeFrame> m_frame;
    // Not owned: it points into m_frame and is set back to null when cleanup destroys the frame.
    CNewScopeView* m_view = nullptr;

    COSCSettingChildDialog* Page() const { return m_view->SettingPage(); }
    // The page's handler is called explicitly after the button is checked, so the switch to
    // trigger mode does not depend on which signal of the radio button the page listens to.
    void ChooseTrigger()
    {
        Page()->m_rdoTrigger->setChecked(true);
        Page()->OnSampleModeChanged();
    }
    // A null link makes the frame use the program's own link, as the pty test does. On a second
    // call the new frame would be built before the assignment destroys the old one, so that test
    // calls cleanup first.
    void Make(testsupport::FakeDriveLink* link)
    {
        m_frame = std::make_unique<CNewScopeFrame>(nullptr, link);
        m_frame->resize(1280, 900);
        m_frame->show();
        m_view = m_frame->View();
        ChooseTrigger();
    }
    // Both conditions are needed: a stop puts m_nState back to 0 at once, while the sampler may
    // still be finishing its last request. The wait runs the event loop, which lets queued results
    // reach the view, and gives false on timeout.
    bool WaitIdle(int ms = 5000)
    {
        return QTest::qWaitFor([this] { return m_view->m_nState == 0 && !m_view->Sampler().IsBusy(); }, ms);
    }

private slots:
    void initTestCase()
    {
        SetUILanguage(LANG_CHINESE_SIMPLIFIED);
        // Prompts are recorded and answered with their default at once, so no test halts waiting
        // for a user.
        platform::SetPromptHandler([this](const platform::PromptRequest& r) {
            m_prompts.append(r.text);
            return platform::DefaultAnswer(r);
        });
        // The tests work on a copy of the tree in a scratch directory, because the stored-record
        // test writes a wave file there. The executable directory has to point at the copy before
        // the database is opened.
        m_dir = testenv::ScratchDir("scopecapture");
        QVERIFY(testenv::CopyTree(testenv::BinDir() + "/RoruZiza", m_dir + "/RoruZiza"));
        SetExeDirectory(m_dir);
        CSysParam& sys = GetSysParam();
        sys.m_strDatabaseDir = m_dir + "/RoruZiza/Devices/";
        sys.m_strDatabase = "KV620R.mdb";
        QVERIFY(sys.OpenParamDatabase());
        QVERIFY(sys.LoadParameters());
        QVERIFY(sys.LoadScopeChannels());
        // Must agree with the word order of the simulated drive; the pty test sets the same order
        // on its DriveSim.
        sys.m_bLowWordFirst = TRUE;
    }
    void cleanupTestCase()
    {
        SetExeDirectory(QString());
        // The handler captures this, so it is removed before the test object goes away.
        platform::SetPromptHandler({});
        GetSysParam().m_bConnected = FALSE;
    }
    // Runs before each test. The registers are seeded and the connected flag is set before the
    // frame is built, so the view finds a complete drive from the start.
    void init()
    {
        m_prompts.clear();
        m_link = std::make_unique<testsupport::FakeDriveLink>();
        m_link->SeedScopeRegisters();
        m_capture = std::make_shared<sim::ScopeCapture>(4096);
        // The capture reports state 1 for 60 ms before it completes, long enough for the tests to
        // see the view in its running state.
        m_capture->SetStateScript({{1, std::chrono::milliseconds(60)}});
        m_link->AddBehaviour(m_capture);
        GetSysParam().m_bConnected = TRUE;
        Make(m_link.get());
        // Building the frame may itself cause traffic or prompts; clearing both here leaves each
        // test with only what it caused itself.
        m_link->ClearRequests();
        m_prompts.clear();
    }
    // The frame is dropped before the link it points to. Resetting empty pointers does nothing, so
    // the pty test can call this itself and QtTest can call it again afterwards.
    void cleanup()
    {
        m_frame.reset();
        m_view = nullptr;
        m_link.reset();
    }

    void refusalsWriteNothing()
    {
        // The link dropped after the toolbar was updated.
        GetSysParam().m_bConnected = FALSE;
        m_view->OnStartSampling();
        QCOMPARE(m_prompts, QStringList{LoadResString(6277)});
        QVERIFY(Writes(m_link->Requests()).isEmpty());
        QCOMPARE(m_view->m_nState, 0);
        m_view->OnReadTriggerData();
        // The list was not cleared after the first refusal, so 2 means that reading a stored
        // record raised one prompt of its own.
        QCOMPARE(m_prompts.size(), 2);
        GetSysParam().m_bConnected = TRUE;

        // A drive without trigger capture: nothing, silently.
        m_prompts.clear();
        // 0x0010 differs from the 0x0014 restored below only in bit 2 (0x0004), so that bit alone
        // decides whether the start goes ahead.
        m_link->SetRegister(0x303C, 0x0010);
        m_view->OnStartSampling();
        QVERIFY(m_prompts.isEmpty());
        QVERIFY(Writes(m_link->Requests()).isEmpty());
        m_link->SetRegister(0x303C, 0x0014);

        // Interval 0: the message and the interval selected.
        Page()->m_edtInterval->setText("0");
        m_view->OnStartSampling();
        QCOMPARE(m_prompts, QStringList{LoadResString(37122)});
        // The rejected text is left selected, so the next key typed replaces it.
        QCOMPARE(Page()->m_edtInterval->selectedText(), QString("0"));
        // One above what 0x310B holds: its range named, nothing written.
        m_prompts.clear();
        // 65546 is 65536 + 10: cut to 16 bits it would reach the drive as a plausible interval of
        // 10, so the check has to be made on the full number.
        Page()->m_edtInterval->setText("65546");
        m_view->OnStartSampling();
        QCOMPARE(m_prompts, QStringList{LoadResString(37139)});
        QCOMPARE(Page()->m_edtInterval->selectedText(), QString("65546"));
        QVERIFY(Writes(m_link->Requests()).isEmpty());
        m_prompts.clear();
        Page()->m_edtInterval->setText("65535");
        m_view->OnStartSampling();
        QVERIFY(m_prompts.isEmpty());
        // value(1) gives an empty string when the log is too short, so a missing write fails the
        // comparison instead of indexing past the end.
        QCOMPARE(Writes(m_link->Requests()).value(1), QString("W 0x310B=65535"));
        m_view->OnStopSampling();
        // The log may be cleared only once the sampler is idle; a late request from the stopped
        // capture would otherwise count against the next case.
        QVERIFY(WaitIdle());
        m_link->ClearRequests();
        // A pre-trigger outside 0..100: the page's range message, and no start.
        m_prompts.clear();
        Page()->m_edtInterval->setText("10");
        Page()->m_edtPreTrigger->setText("150");
        m_view->OnStartSampling();
        QCOMPARE(m_prompts.size(), 1);
        QVERIFY(Writes(m_link->Requests()).isEmpty());
        QCOMPARE(m_view->m_nState, 0);
        QVERIFY(!m_view->ProgressBar()->isVisible());
    }

    // The refused register is the seventh write of the set-up, after 0x310A to 0x310F. The attempt
    // is still logged, so exactly 7 writes show that it was not repeated and that nothing
    // followed, in particular not the arming write to 0x3114.
    void setupFailureLeavesTheDriveUnarmed()
    {
        m_capture->RefuseWritesOf(0x3118);
        m_view->OnStartSampling();
        QCOMPARE(m_prompts, QStringList{QString::fromUtf8(kSetupFailed)});
        const QStringList writes = Writes(m_link->Requests());
        QCOMPARE(writes.size(), 7);
        QVERIFY(writes[0].startsWith("W 0x310A=10"));
        QVERIFY(writes[5].startsWith("W 0x310F="));
        QVERIFY(writes[6].startsWith("W 0x3118="));
        QCOMPARE(m_capture->Arms(), 0);
        QCOMPARE(m_view->m_nState, 0);
        QVERIFY(!m_view->Sampler().IsBusy());
    }

    void captureShowsTheRecordWithItsTriggerMark()
    {
        m_capture->SetValidCount(100);
        m_view->RunCommand(ID_SCOPE_START);
        QVERIFY(m_prompts.isEmpty());
        // State 1 is already visible when the command returns: the set-up writes are made inside
        // the command, while polling and upload go on afterwards under the event loop.
        QCOMPARE(m_view->m_nState, 1);
        QVERIFY(m_view->ProgressBar()->isVisible());
        // Four traces of 1024 samples make 4096 samples, so 128 steps means 32 samples a step. The
        // pty test counts the same 128 block reads on the wire.
        QCOMPARE(m_view->ProgressBar()->maximum(), 128);
        QVERIFY(!m_view->Action(ID_SCOPE_START)->isEnabled());
        QVERIFY(m_view->Action(ID_SCOPE_STOP)->isEnabled());
        QVERIFY(!Page()->m_edtInterval->isEnabled());
        QVERIFY(WaitIdle());
        const QStringList writes = Writes(m_link->Requests());
        QCOMPARE(writes.mid(0, 2), (QStringList{"W 0x310A=10", "W 0x310B=10"}));
        QCOMPARE(writes[9], QString("W 0x3113=300"));
        // Arming comes last in the set-up, after all conditions are in the drive. The writes to
        // 0x3107 that follow belong to the upload.
        QCOMPARE(writes[10], QString("W 0x3114=1"));
        QCOMPARE(writes.mid(11), (QStringList{"W 0x3107=0", "W 0x3107=1", "W 0x3107=0"}));
        // m_TriggerWords follows the order of the set-up writes: index 9 is the 0x3113 word, and
        // index 1, checked in the stored-record test, is the 0x310B interval.
        QCOMPARE(m_view->m_TriggerWords[9], 300);

        CVScope* scope = m_view->Scope();
        QVERIFY(m_view->m_bHasData);
        QVERIFY(!m_view->ProgressBar()->isVisible());
        QVERIFY(Page()->m_edtInterval->isEnabled());
        QVERIFY(scope->m_bShowTrigger);
        QCOMPARE(scope->m_nTriggerSample, 300);
        // With 100 valid samples up to the trigger at 300, the first valid one is 300 - 100 + 1 =
        // 201.
        QCOMPARE(scope->m_nFirstValid, 201);
        for (int ch = 0; ch < 4; ++ch)
            QCOMPARE(scope->m_Channels[ch].m_nCount, 1000); // 1000 of the 1024 samples
        QCOMPARE(scope->m_Channels[0].GetName(), Page()->GetChannelName(1));
        // Interval times the base period: 10 * 0.125 = 1.25 ms between samples.
        QCOMPARE(scope->m_dSamplePeriod, 10 * 0.125);
        QCOMPARE(scope->GetMaxSampleCount(), 1000);
        // The move starts at the trigger sample.
        QCOMPARE(scope->m_Channels[0].m_arrSamples[299], 0.0);
        QCOMPARE(scope->m_Channels[0].m_arrSamples[310],
                 double(sim::ScopeCapture::Sample(130, 310, 1024, 300, 3)));
        QVERIFY(m_view->Action(ID_SCOPE_CURSOR)->isEnabled());

        // Cursor dialog over the record: the time row and the four traces.
        m_view->RunCommand(ID_SCOPE_CURSOR);
        CNewScopeCursorDlg* cursor = m_view->CursorDlg();
        QVERIFY(cursor && cursor->isVisible() && m_view->m_bCursorShown);
        // At (330, 5), as far as the screen leaves room for it (wider than the screen: at its left).
        const QRect screen = cursor->screen()->availableGeometry();
        // QRect::right() is the last pixel inside, hence the + 1 below. On a screen from 0 to 1279
        // a dialog 1000 wide goes to 1280 - 1000 = 280 instead of 330.
        const int width = cursor->frameGeometry().width();
        QCOMPARE(cursor->pos(),
                 QPoint(std::max(screen.left(), std::min(330, screen.right() + 1 - width)), 5));
        QCOMPARE(scope->m_nCursorMode, 1);
        QCOMPARE(cursor->m_List->rowCount(), 5);
        QCOMPARE(cursor->m_List->columnCount(), 7);
        QCOMPARE(cursor->m_List->item(0, 0)->text(), LoadResString(37138));
        QVERIFY(QTest::qWaitForWindowExposed(m_frame.get()));
        QVERIFY(m_frame->grab().save(testenv::ShotPath("scope-capture-fake.png"), "PNG"));
        // The view's cursor command closes it; the next one makes it again.
        m_view->RunCommand(ID_SCOPE_CURSOR);
        // The pointer taken before the close is still read here, so closing must not delete the
        // dialog on the spot.
        QVERIFY(!cursor->isVisible());
        QVERIFY(!m_view->m_bCursorShown);
        QCOMPARE(scope->m_nCursorMode, 0);
    }

    void stopDuringThePollEndsQuietly()
    {
        // With false as second argument the capture does not complete by itself: only the stop can
        // end this poll.
        m_capture->SetStateScript({{1, std::chrono::milliseconds(10)}}, false);
        m_view->RunCommand(ID_SCOPE_START);
        QCOMPARE(m_view->m_nState, 1);
        // Well past the scripted 10 ms, so the stop arrives while the view is polling.
        QTest::qWait(80);
        m_link->ClearRequests();
        m_view->RunCommand(ID_SCOPE_STOP);
        QCOMPARE(m_view->m_nState, 0);
        QVERIFY(!m_view->ProgressBar()->isVisible());
        // 0x3114 takes 1 to arm and 2 to stop; the capture must be disarmed in the drive too, not
        // just dropped by the view.
        QVERIFY(Writes(m_link->Requests()).contains("W 0x3114=2"));
        QVERIFY(!m_capture->IsArmed());
        QVERIFY(WaitIdle());
        // Leaves time for a late result of the stopped capture to be delivered; if the view
        // accepted it, the checks below would find data.
        QTest::qWait(50);
        QVERIFY(!m_view->m_bHasData);
        QCOMPARE(m_view->m_nState, 0);
        // The upload begins by writing 0 to 0x3107, so its absence shows that no upload was
        // started after the stop.
        QVERIFY(!Writes(m_link->Requests()).contains("W 0x3107=0"));
        // The next start runs.
        m_capture->SetStateScript({});
        m_view->RunCommand(ID_SCOPE_START);
        QVERIFY(WaitIdle());
        QVERIFY(m_view->m_bHasData);
    }

    void failedBlockEndsIdleWithEmptyTraces()
    {
        m_capture->SetStateScript({});
        m_capture->FailBlock(1, 3);
        m_view->RunCommand(ID_SCOPE_START);
        QVERIFY(WaitIdle());
        QVERIFY(m_prompts.isEmpty());
        QVERIFY(!m_view->m_bHasData);
        QVERIFY(!m_view->ProgressBar()->isVisible());
        // One failed block discards the record as a whole: traces read before the failure must not
        // be shown either.
        for (int ch = 0; ch < 4; ++ch)
            QCOMPARE(m_view->Scope()->m_Channels[ch].m_nCount, 0);
        QVERIFY(Page()->m_edtInterval->isEnabled());
        // A dead link during the poll ends the same way.
        m_capture->ClearFailures();
        m_capture->SetStateScript({{1, std::chrono::milliseconds(10)}}, false);
        m_view->RunCommand(ID_SCOPE_START);
        QTest::qWait(50);
        // The script never completes the capture, so the loss of the connection is the only thing
        // that can bring the view back to idle.
        GetSysParam().m_bConnected = FALSE;
        QVERIFY(WaitIdle());
        QVERIFY(!m_view->m_bHasData);
    }

    void storedRecordIsReadWithTheDrivesSettings()
    {
        // A record the drive holds from an earlier start: CH4 carries the DO word, interval 20.
        m_capture->SetStateScript({});
        m_link->WriteReg16(0x310A, 10, 1);
        m_link->WriteReg16(0x310B, 20, 1);
        // Each word carries two channel addresses, the odd channel in the high byte: 134 << 8 |
        // 135 gives CH1 = 134 and CH2 = 135, and the next word gives CH3 = 133 and CH4 = 2.
        m_link->WriteReg16(0x310C, 134 << 8 | 135, 1);
        m_link->WriteReg16(0x310D, 133 << 8 | 2, 1);
        m_link->WriteReg16(0x3113, 300, 1);
        m_link->WriteReg16(0x3114, 1, 1);
        // With the empty state script the capture completes straight away, so the record exists
        // before the view is asked to read it.
        QCOMPARE(m_capture->Records(), 1);
        m_link->ClearRequests();
        m_view->RunCommand(ID_SCOPE_READ_TRIGGER);
        QCOMPARE(m_view->m_nState, 3);
        QVERIFY(Page()->m_edtInterval->isEnabled()); // the page stays enabled
        QVERIFY(WaitIdle());
        // Only the upload's own writes: the drive's settings are read, not overwritten, and 0x3114
        // is left alone, since arming again would replace the stored record. The single arm
        // counted below is the one made by this test.
        QCOMPARE(Writes(m_link->Requests()), (QStringList{"W 0x3107=0", "W 0x3107=1", "W 0x3107=0"}));
        QCOMPARE(m_capture->Arms(), 1);
        QCOMPARE(Page()->GetChannelInfo(1)->nAddress, 134);
        QCOMPARE(Page()->GetChannelInfo(4)->nAddress, 2);
        CVScope* scope = m_view->Scope();
        QCOMPARE(scope->m_Channels[0].m_nCount, 1000);
        QCOMPARE(scope->m_Channels[0].GetName(), Page()->GetChannelName(1));
        // CH4 carries a DO word, so its samples go to the second bit channel and the value trace
        // of CH4 stays empty.
        QCOMPARE(scope->m_Channels[3].m_nCount, 0);
        QCOMPARE(scope->m_BitChannels[1].m_nCount, 1000);
        QCOMPARE(Page()->m_nInterval, 20u);
        QCOMPARE(scope->m_dSamplePeriod, 20 * 0.125);
        // The channel at address 134 is shown with a factor of 0.1, unlike address 130 in the
        // capture test, whose raw samples are compared directly.
        QCOMPARE(scope->m_Channels[0].m_arrSamples[400],
                 sim::ScopeCapture::Sample(134, 400, 1024, 300, 3) * 0.1);

        // Saved and opened again: the same traces under the same labels, the DO word kept.
        const QString name0 = scope->m_Channels[0].GetName();
        const double at400 = scope->m_Channels[0].m_arrSamples[400];
        const QString path = m_dir + "/stored.rscope";
        QVERIFY(m_view->WriteWaveFile(path, 1));
        // Emptied first, so the checks after loading cannot pass on traces left over from the
        // upload.
        m_view->ResetAllTraces();
        QVERIFY(m_view->LoadWaveFile(path));
        QCOMPARE(scope->m_Channels[0].m_nCount, 1000);
        QCOMPARE(scope->m_Channels[0].GetName(), name0);
        QCOMPARE(scope->m_Channels[0].m_arrSamples[400], at400);
        QCOMPARE(scope->m_BitChannels[1].m_nCount, 1000);
        QCOMPARE(Page()->GetChannelInfo(1)->nAddress, 134);
        QCOMPARE(Page()->GetChannelInfo(4)->nAddress, 2);
        QCOMPARE(m_view->m_TriggerWords[1], 20);
    }

    void cursorReadouts()
    {
        CVScope* scope = m_view->Scope();
        // CH2 and CH4 are filled and CH1 and CH3 left empty, so the rows must follow the traces
        // that hold data, not the channel numbers. One trace rises by 0.5 a sample, the other
        // falls by 1.
        for (int ch : {1, 3}) {
            scope->m_Channels[ch].SetName(ch == 1 ? "two" : "four");
            for (int i = 0; i < 500; ++i)
                scope->m_Channels[ch].m_arrSamples[i] = ch == 1 ? i * 0.5 : -i;
            scope->m_Channels[ch].m_nCount = 500;
        }
        // The samples were put in by hand, so the flag a capture would have set is set by hand as
        // well.
        m_view->m_bHasData = TRUE;
        m_view->ShowWholeRecord();
        m_view->RunCommand(ID_SCOPE_CURSOR);
        CNewScopeCursorDlg* cursor = m_view->CursorDlg();
        QCOMPARE(cursor->m_List->rowCount(), 3); // time, CH2, CH4

        scope->m_nCursorXB = scope->m_nCursorXA;
        // The cursor fields are changed directly, which notifies nobody; this message makes the
        // view refresh the dialog's readouts.
        m_view->OnMessage(WM_SCOPE_VIEW_CHANGED, 0, 0);
        int a = 0, b = 0;
        scope->GetCursorSamples(a, b);
        QCOMPARE(a, b);
        QCOMPARE(cursor->m_List->item(1, 3)->text(), QString("0.00000"));
        QCOMPARE(cursor->m_List->item(1, 4)->text(), QString("0.00000"));
        // Columns 5 and 6 hold the values at the two cursors, column 3 their difference. On the
        // same sample a, both values are a * 0.5 and the difference is zero.
        QCOMPARE(cursor->m_List->item(1, 5)->text(), cursor->m_List->item(1, 6)->text());
        QCOMPARE(cursor->m_List->item(1, 5)->text(), QString::asprintf("%.5f", a * 0.5));

        // B left of A: negative differences, the same statistics.
        scope->ResetCursors();
        m_view->OnMessage(WM_SCOPE_VIEW_CHANGED, 0, 0);
        const QString rms = cursor->m_List->item(1, 4)->text();
        std::swap(scope->m_nCursorXA, scope->m_nCursorXB);
        m_view->OnMessage(WM_SCOPE_VIEW_CHANGED, 0, 0);
        QVERIFY(cursor->m_List->item(0, 3)->text().startsWith('-'));
        // Row 1 is the rising trace, so an earlier B has the smaller value and the difference
        // turns negative together with the time.
        QVERIFY(cursor->m_List->item(1, 3)->text().startsWith('-'));
        QCOMPARE(cursor->m_List->item(1, 4)->text(), rms);

        // Value cursors, then back: seven columns again; OK keeps the dialog.
        cursor->m_rdoHorizontal->click();
        QCOMPARE(scope->m_nCursorMode, 2);
        QCOMPARE(cursor->m_List->columnCount(), 4);
        // The value cursors need no time row, so only the two traces remain.
        QCOMPARE(cursor->m_List->rowCount(), 2);
        cursor->m_rdoVertical->click();
        QCOMPARE(cursor->m_List->columnCount(), 7);
        // The buttons are found by their dialog ids used as object names: 1 is OK, 2 is Cancel.
        cursor->findChild<QPushButton*>("1")->click();
        QVERIFY(cursor->isVisible());
        cursor->m_btnFixDistance->click();
        QVERIFY(scope->m_bCursorsLocked);
        cursor->findChild<QPushButton*>("2")->click();
        QVERIFY(!cursor->isVisible());
        // Cancel also releases the fixed distance, so the next cursor dialog does not start with
        // locked cursors.
        QVERIFY(!scope->m_bCursorsLocked);
        QVERIFY(!m_view->m_bCursorShown);
    }

    void locateTimeDialog()
    {
        CVScope* scope = m_view->Scope();
        m_view->m_bHasData = TRUE;
        m_view->RunCommand(ID_SCOPE_LOCATE_TIME);
        CTriggerLocationTimeDlg* dlg = m_view->LocateTimeDlg();
        QVERIFY(dlg && dlg->isVisible());
        QCOMPARE(dlg->m_edtTime->text(), QString("--"));
        // No DO bit traced: the texts stay.
        dlg->findChild<QPushButton*>(QString::number(IDC_LOCATE_CALC))->click();
        QCOMPARE(dlg->m_edtTime->text(), QString("--"));
        QCOMPARE(dlg->m_edtOffset->text(), QString("--"));

        // A coin bit without a rising edge keeps them too.
        CDIDOChannel& dout = scope->m_BitChannels[1];
        // The mask 0x0008 is bit 3, which is DO4 when counted from DO1 at bit 0.
        dout.SetSelection(0x0008, {"DO4: 11-COIN"}, {RGB(0, 0, 255)});
        // The bit is high from the very first sample, so there is a level but no transition to
        // locate.
        for (int i = 0; i < 100; ++i)
            dout.m_arrSamples[i] = 0x0008;
        dout.m_nCount = 100;
        dlg->OnCalc();
        QCOMPARE(dlg->m_edtTime->text(), QString("--"));

        // An edge at 60 after the command ended at 50; the deviation there.
        for (int i = 0; i < 100; ++i)
            dout.m_arrSamples[i] = i >= 60 ? 0x0008 : 0;
        const CChannelInfo* command = Page()->FindChannelByName(QString::fromUtf8("位置指令"));
        const CChannelInfo* deviation = Page()->FindChannelByName(QString::fromUtf8("位置跟随偏差"));
        QVERIFY(command && deviation);
        // A trace whose name is no channel of the page (a loaded file's) is passed over.
        scope->m_Channels[1].SetName("not a channel");
        CChannel found;
        // A trace is matched to an address through the page channel that bears its name; a name
        // unknown to the page gives no address and must end in "not found".
        QVERIFY(!m_view->FindTraceByAddress(131, found));
        scope->m_Channels[0].SetName(command->strName);
        scope->m_Channels[2].SetName(deviation->strName);
        for (int i = 0; i < 100; ++i) {
            scope->m_Channels[0].m_arrSamples[i] = i < 50 ? 100 : 0;
            scope->m_Channels[2].m_arrSamples[i] = 0.25 * i;
        }
        scope->m_Channels[0].m_nCount = scope->m_Channels[2].m_nCount = 100;
        // Gives 10 * 0.125 = 1.25 ms a sample. The command is zero from index 50 and the bit rises
        // at 60, so the time is 10 * 1.25 = 12.5 ms, and the deviation at 60 is 0.25 * 60 = 15.
        Page()->m_nInterval = 10;
        Page()->m_dSampleBase = 0.125;
        dlg->OnCalc();
        QCOMPARE(dlg->m_edtTime->text(), QString("12.500"));
        QCOMPARE(dlg->m_edtOffset->text(), QString("15.000"));
        // The command again: the same dialog, reset.
        m_view->RunCommand(ID_SCOPE_LOCATE_TIME);
        QCOMPARE(m_view->LocateTimeDlg(), dlg);
        QCOMPARE(dlg->m_edtTime->text(), QString("--"));
        QCOMPARE(dlg->m_edtOffset->text(), QString("--"));
    }

    // The program's link and the simulated drive on a pty: the locate-time template, a capture,
    // the locate time calculated from it; a screenshot of the scope window.
    void realCaptureOverThePty()
    {
        // init has already built a frame on the fake link; it is removed so that only the frame
        // over the program's link remains.
        cleanup();
        sim::DriveSim drive;
        drive.SetLowWordFirst(true);
        drive.SeedStatusRegisters();
        // Requiring more than 100 seeded registers catches a database that opens but yields next
        // to nothing.
        QVERIFY(drive.SeedFromModelDatabase((m_dir + "/RoruZiza/Devices/KV620R.mdb").toStdString()) > 100);
        // Attached before the drive starts, so the scope registers are served from the first
        // request on.
        auto capture = sim::ScopeCapture::Attach(drive, 4096);
        QVERIFY(drive.Start());
        CSysParam& sys = GetSysParam();
        sys.m_arrDOs.clear();
        // The template looks for the coin output among these entries; i = 3 gives DO4 with
        // function P0326, which is why bit 3 is expected to be selected below.
        for (int i = 0; i < 4; ++i) {
            IOConfigParam io;
            io.m_strName = QString("DO%1").arg(i + 1);
            io.m_strPin = QString("DO%1").arg(i + 1);
            io.m_strFuncName = QString("P03%1").arg(20 + 2 * i);
            sys.m_arrDOs.push_back(io);
        }
        QVERIFY(
            sys.m_pModbus->OpenPort(QString::fromStdString(drive.SlavePath()), 57600, NOPARITY, TWOSTOPBITS));
        sys.m_bConnected = TRUE;
        Make(nullptr);
        Page()->m_lstTemplates->setCurrentRow(kLocateTimeTemplate);
        Page()->ApplyChannelTemplate();
        // QVERIFY2 prints the collected prompt texts on failure, which show why the template or
        // the start was refused.
        QVERIFY2(m_prompts.isEmpty(), qPrintable(m_prompts.join('|')));
        QCOMPARE(Page()->m_pDOPage->m_Selected.dwBits, DWORD(0x0008)); // DO4 is the coin output
        drive.ClearRequests();
        m_view->RunCommand(ID_SCOPE_START);
        QVERIFY2(m_prompts.isEmpty(), qPrintable(m_prompts.join('|')));
        // Nothing here asked for this dialog: with the locate-time template chosen, the start
        // command opens it by itself.
        QVERIFY(m_view->LocateTimeDlg() && m_view->LocateTimeDlg()->isVisible());
        // Longer than the default wait, because polling and all 128 blocks pass through the serial
        // link.
        QVERIFY(WaitIdle(20000));
        QVERIFY(m_view->m_bHasData);
        std::vector<std::string> log;
        for (const auto& r : sim::DecodeRequests(drive))
            log.push_back(r.Text());
        // One arm for the whole run; entries beginning with 'B' are the block reads of the upload.
        QCOMPARE(std::count(log.begin(), log.end(), std::string("W 0x3114=1")), 1);
        QCOMPARE(std::count_if(log.begin(), log.end(), [](const std::string& t) { return t[0] == 'B'; }),
                 128);
        CVScope* scope = m_view->Scope();
        QCOMPARE(scope->m_BitChannels[1].m_nCount, 1000);
        QCOMPARE(scope->m_Channels[0].m_nCount, 1000);
        m_view->LocateTimeDlg()->OnCalc();
        // The command ends at 300 + 3 * 128; the coin output rises 40 samples later, each of them
        // 10 periods of 0.1 ms (the drive samples at 10 kHz).
        QCOMPARE(m_view->LocateTimeDlg()->m_edtTime->text(), QString("40.000"));
        QVERIFY(m_view->LocateTimeDlg()->m_edtOffset->text() != "--");
        m_view->LocateTimeDlg()->hide();
        QVERIFY(QTest::qWaitForWindowExposed(m_frame.get()));
        QVERIFY(m_frame->grab().save(testenv::ShotPath("scope-capture.png"), "PNG"));
        // Taken down from the user to the source: first the frame that uses the program's link,
        // then the link, and last the drive at the other end of the pty.
        m_frame.reset();
        sys.m_bConnected = FALSE;
        CloseLink(&sys.m_ModbusOper);
        drive.Stop();
    }
};

// Runs the private slots in the order they are declared. The .moc include below is needed because
// the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(ScopeCaptureViewTest)
#include "ScopeCaptureViewTest.moc"
