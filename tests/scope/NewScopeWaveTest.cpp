// The scope view's waveform files and continuous sampling: save and open through the commands,
// refused files that change nothing, comparison, and continuous runs against the simulated drive
// with a screenshot while streaming.
#include "scope/kovalin/NewScopeView.h"

#include "link/kovalin/ModbusRTU2.h"
#include "params/kovalin/IniHelpers.h"
#include "params/kovalin/SysParam.h"
#include "platform/UserPrompt.h"
#include "platform/kovalin/LangText.h"
#include "scope/kovalin/DISettingChildDlg.h"
#include "scope/kovalin/NewScopeFrame.h"
#include "scope/kovalin/OSCSettingChildDialog.h"
#include "scope/kovalin/VScope.h"
#include "scope/kovalin/WaveFileRecord.h"
#include "sim/drive/DriveSim.h"
#include "sim/drive/RequestLog.h"
#include "support/TestEnv.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <QStandardPaths>
#include <QtTest>

#include <bit>
#include <memory>

using namespace kovalin;

namespace {

// A missing or locked file gives the same empty array as an empty one. Callers notice the
// difference only through the comparison or parse they then make on the bytes.
QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Truncate matters because the tests rewrite one path with texts of different lengths, and a
// shorter file must not keep the tail of a longer one. The destructor closes the file, so the
// bytes are on disk before a command opens it.
bool WriteAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

} // namespace

class NewScopeWaveTest : public QObject
{
    Q_OBJECT
    QString m_dir;
    // Texts of the message boxes shown since the last TakePrompts(), in order. File dialogs are
    // answered by the same handler but leave no entry here.
    QStringList m_prompts;
    // The handler returns this path for every request that is not a message box, so a test picks
    // the file for the next save or open by setting it first.
    QString m_path;
    // Button given to Yes/No boxes; the other message boxes keep their default answer.
    int m_answer = IDYES;

    // Each test builds its own frame, so traces and page settings do not carry over, but the
    // operation object and the rest of GetSysParam() are shared by all tests.
    std::unique_ptr<CNewScopeFrame> MakeFrame()
    {
        auto frame = std::make_unique<CNewScopeFrame>(nullptr, &GetSysParam().m_ModbusOper);
        frame->resize(1280, 900);
        frame->show();
        return frame;
    }
    // Reading empties the list, so each check sees just the messages raised since the check before
    // it, and an unexpected message turns up at the next call.
    QStringList TakePrompts()
    {
        QStringList p = m_prompts;
        m_prompts.clear();
        return p;
    }
    // A recording of CH1/CH2 analog, CH3 the DI word and CH4 the DO word, with its sampling words.
    static void Record(CNewScopeView* view, double base, UINT interval)
    {
        // The recording is written straight into the page, scope and view fields, so the file
        // tests need no drive. The three must agree with each other, because saving may draw on
        // each of them.
        COSCSettingChildDialog* page = view->SettingPage();
        CVScope* scope = view->Scope();
        page->SelectChannels(130, 131, 1, 2);
        page->m_dSampleBase = base;
        page->m_nInterval = interval;
        // Interval times base gives the period in milliseconds: at 8000 Hz the base is 0.125, and
        // an interval of 3 gives 0.375.
        scope->m_dSamplePeriod = interval * base;
        // Words 2 and 3 pack two channel addresses each, the odd channel in the high byte: 130 <<
        // 8 | 131 is 33411 for CH1/CH2, and 1 << 8 | 2 is 258 for CH3/CH4. They repeat the
        // addresses given to SelectChannels() above.
        view->m_TriggerWords =
            TriggerWords{10, int(interval), 130 << 8 | 131, 1 << 8 | 2, 0x0103, 5, 0, 0, 30, 0, 0};
        // The loop below appends at m_nCount, so sample i lands at index i only when the counts
        // start from zero.
        view->ResetAllTraces();
        for (int i = 0; i < 1200; ++i) {
            auto put = [](CChannel& c, double v) { c.m_arrSamples[c.m_nCount++] = v; };
            // Whole numbers divided by 8 need at most three decimals, and the quarter steps of CH2
            // at most two. The values therefore survive a text file with three decimals unchanged,
            // and the tests can compare them exactly.
            put(scope->m_Channels[0], std::round(1000 * std::sin(i / 40.0)) / 8);
            put(scope->m_Channels[1], i * 0.25 - 100);
            // The mask leaves bits 0 and 2, so the word changes in steps of 100 samples: 1 from
            // sample 100, 0 from 200 (2 & 5), 1 from 300 and 5 from 500.
            scope->m_BitChannels[0].m_arrSamples[scope->m_BitChannels[0].m_nCount++] = (i / 100) & 0x5;
            scope->m_BitChannels[1].m_arrSamples[scope->m_BitChannels[1].m_nCount++] = (i / 50) & 0x3;
        }
        // Scope channels count from 0, the page's channel numbers from 1.
        for (int k = 0; k < 2; ++k)
            scope->m_Channels[k].SetName(page->GetChannelName(k + 1));
        view->m_bHasData = TRUE;
    }

private slots:
    void initTestCase()
    {
        // Message texts are compared with LoadResString() and file headings with English text, so
        // the language is fixed before anything is loaded.
        SetUILanguage(LANG_ENGLISH_US);
        // Prompts are answered at once by this handler, so no dialog can block the run. It starts
        // from the default answer and replaces just the button or the path.
        platform::SetPromptHandler([this](const platform::PromptRequest& r) {
            platform::PromptAnswer answer = platform::DefaultAnswer(r);
            if (r.kind == platform::PromptRequest::MessageBox) {
                m_prompts.append(r.text);
                if (r.style & MB_YESNO)
                    answer.button = m_answer;
            } else {
                answer.path = m_path;
            }
            return answer;
        });
        m_dir = testenv::ScratchDir("newscopewave");
        // The tests work on a scratch copy of the tree, and the executable directory is pointed at
        // that copy. If any check in initTestCase() fails, Qt runs none of the test functions.
        QVERIFY(testenv::CopyTree(testenv::BinDir() + "/RoruZiza", m_dir + "/RoruZiza"));
        SetExeDirectory(m_dir);
        CSysParam& sys = GetSysParam();
        sys.m_strDatabaseDir = m_dir + "/RoruZiza/Devices/";
        sys.m_strDatabase = "KV620R.mdb";
        QVERIFY(sys.OpenParamDatabase());
        QVERIFY(sys.LoadParameters());
        QVERIFY(sys.LoadScopeChannels());
        // The file tests run with the link marked down; the continuous test raises the flag
        // itself.
        sys.m_bConnected = FALSE;
    }
    void cleanupTestCase()
    {
        SetExeDirectory(QString());
        // The handler captures this, so it is taken out before the test object goes away.
        platform::SetPromptHandler({});
    }
    // Qt calls this before every test function and data row, so messages left behind by one that
    // stopped early do not reach the next.
    void init() { m_prompts.clear(); }

    void saveAndOpenRoundTrip_data()
    {
        QTest::addColumn<int>("hz");
        QTest::newRow("8000 Hz") << 8000;
        QTest::newRow("5000 Hz") << 5000;
        // 1000 / 7000 = 0.142857... ms has no finite decimal form, unlike 0.125 and 0.2 ms for the
        // other two rows. This row exercises the rounding in the file.
        QTest::newRow("7000 Hz") << 7000;
    }
    void saveAndOpenRoundTrip()
    {
        QFETCH(int, hz);
        auto frame = MakeFrame();
        CNewScopeView* view = frame->View();
        CVScope* scope = view->Scope();
        COSCSettingChildDialog* page = view->SettingPage();
        const double base = 1000.0 / hz;
        Record(view, base, 3);
        const TriggerWords words = view->m_TriggerWords;
        view->UpdateCommandStates();
        QVERIFY(view->Action(ID_SCOPE_SAVE_WAVE)->isEnabled());
        m_path = m_dir + QStringLiteral("/round-%1.rscope").arg(hz);
        // A file left at this path would bring up the overwrite question, and the check for no
        // prompts below would fail.
        QFile::remove(m_path);
        view->RunCommand(ID_SCOPE_SAVE_WAVE);
        QVERIFY(TakePrompts().isEmpty());
        QVERIFY(ReadAll(m_path).startsWith("File flag, 2\r\nSampling type, 0\r\n"));

        // Something else on screen, then the file again.
        view->m_TriggerWords = TriggerWords{};
        // Every setting the file should restore is first given another value, so one that the open
        // command does not touch shows up below as 9, 1 or a wrong address.
        page->m_nInterval = 9;
        page->m_dSampleBase = 1;
        page->SelectChannels(3, 4, 5, 6);
        view->ResetAllTraces();
        view->RunCommand(ID_SCOPE_OPEN_WAVE);
        QVERIFY2(TakePrompts().isEmpty(), "no message");
        // Record() sets eleven words, but just the first ten are compared after the trip through
        // the file. The test of refused files compares the whole object.
        for (int i = 0; i < 10; ++i)
            QCOMPARE(view->m_TriggerWords[i], words[i]);
        QCOMPARE(page->m_nInterval, 3u);
        // With four decimals in the file, rounding moves a period by at most 0.00005. At 7000 Hz,
        // 3 * 0.142857 = 0.428571 becomes 0.4286, which is 0.00003 off.
        QVERIFY(std::fabs(page->m_dSampleBase - base) < 0.00005);
        QVERIFY(std::fabs(scope->m_dSamplePeriod - 3 * base) < 0.00005);
        const int expected[4] = {130, 131, 1, 2};
        for (int k = 0; k < 4; ++k)
            QCOMPARE(page->GetChannelInfo(k + 1)->nAddress, expected[k]);
        for (int k = 0; k < 2; ++k) {
            QCOMPARE(scope->m_Channels[k].GetName(), page->GetChannelName(k + 1));
            QCOMPARE(scope->m_Channels[k].m_crColor, kChannelColors[k]);
            QCOMPARE(scope->m_Channels[k].m_nCount, 1200);
        }
        // Sample 40 has i / 40.0 = 1, so the value is round(841.47) / 8 = 105.125.
        QCOMPARE(scope->m_Channels[0].m_arrSamples[40], std::round(1000 * std::sin(1.0)) / 8);
        QCOMPARE(scope->m_Channels[1].m_arrSamples[1199], 1199 * 0.25 - 100);
        // CH3 carries the DI word, so its samples sit in m_BitChannels[0] and the analog trace
        // with the same number stays empty.
        QCOMPARE(scope->m_Channels[2].m_nCount, 0);
        QCOMPARE(scope->m_BitChannels[0].m_nCount, 1200);
        QCOMPARE(scope->m_BitChannels[0].m_arrSamples[500], 5 & 0x5);
        // 170 / 50 is 3 in integer division, and the mask 0x3 keeps both bits.
        QCOMPARE(scope->m_BitChannels[1].m_arrSamples[170], 3);
        // Each bit channel keeps one colour for every selected bit; a selection of 0x5 needs two.
        for (const CDIDOChannel& bits : scope->m_BitChannels)
            QCOMPARE(bits.m_arrColors.size(), std::popcount(bits.m_bitsSelected));
        QVERIFY(view->m_bHasData);
        QCOMPARE(frame->windowTitle(), m_path);
        QCOMPARE(page->m_wndTab->currentIndex(), 3);

        // Saving over it asks first; No leaves the file.
        const QByteArray before = ReadAll(m_path);
        m_answer = IDNO;
        // The first CH2 sample was -100. Changing it means a save that went ahead in spite of No
        // would write different bytes, which the comparison below would notice.
        scope->m_Channels[1].m_arrSamples[0] = 42;
        view->RunCommand(ID_SCOPE_SAVE_WAVE);
        QCOMPARE(TakePrompts(), QStringList{LoadResString(IDS_WAVE_OVERWRITE)});
        QCOMPARE(ReadAll(m_path), before);
        // m_answer is a member and init() does not touch it, so it is set back for the rows and
        // tests that follow.
        m_answer = IDYES;
    }

    // One recording stands through all the cases, and after each refusal the words, period,
    // interval and sample count must still be those of Record(). The period here is 10 * 0.125 =
    // 1.25 ms.
    void refusedFilesLeaveTheRecording()
    {
        auto frame = MakeFrame();
        CNewScopeView* view = frame->View();
        CVScope* scope = view->Scope();
        Record(view, 0.125, 10);
        const TriggerWords words = view->m_TriggerWords;
        const double period = scope->m_dSamplePeriod;
        const QByteArray english = ReadAll(testenv::SourceDir() + "/tests/scope/data/wave_en.rscope");
        QByteArray none = english;
        // replace() leaves the array as it is when the text is not found. The case would then hold
        // the intact reference file, and the expected message would be missing.
        none.replace("Sampling number, 3", "Sampling number, 0");
        QByteArray many = english;
        many.replace("Sampling number, 3", "Sampling number, 60001");
        // Flag 2 says DI/DO lines follow; these are gone.
        QByteArray noBits = english;
        noBits.replace("DIBitset,\t0\r\nDIBitChannelCount,\t0\r\nDIBitChannelName,\t\r\n"
                       "DOBitset,\t3\r\nDOBitChannelCount,\t2\r\nDOBitChannelName,\tReady,Coin\r\n",
                       "");
        // The expected lists are in order of appearance and are compared whole, so an extra or
        // swapped message fails too. Some refusals give the reason first and then the general open
        // failure, others just the latter.
        const struct
        {
            const char* name;
            QByteArray bytes;
            QStringList prompts;
        } cases[] = {
            {"chinese",
             ReadAll(testenv::SourceDir() + "/tests/scope/data/wave_zh.rscope"),
             {LoadResString(IDS_WAVE_FORMAT_ERROR), LoadResString(IDS_WAVE_OPEN_FAILED)}},
            {"no samples", none, {LoadResString(IDS_WAVE_OPEN_FAILED)}},
            {"too many", many, {LoadResString(IDS_WAVE_EXCEPTION), LoadResString(IDS_WAVE_OPEN_FAILED)}},
            {"no DI/DO lines", noBits, {LoadResString(IDS_WAVE_OPEN_FAILED)}},
        };
        for (const auto& c : cases) {
            m_path = m_dir + QStringLiteral("/refused.rscope");
            QVERIFY(WriteAll(m_path, c.bytes));
            view->RunCommand(ID_SCOPE_OPEN_WAVE);
            QCOMPARE(TakePrompts(), c.prompts);
            QCOMPARE(view->m_TriggerWords, words);
            QCOMPARE(scope->m_dSamplePeriod, period);
            QCOMPARE(view->SettingPage()->m_nInterval, 10u);
            QCOMPARE(scope->m_Channels[0].m_nCount, 1200);
        }
    }

    void comparisonNeedsTheSameSampling()
    {
        // The fresh frame has no recording, which the first compare command below depends on.
        auto frame = MakeFrame();
        CNewScopeView* view = frame->View();
        CVScope* scope = view->Scope();
        m_path = m_dir + QStringLiteral("/compare.rscope");
        view->RunCommand(ID_SCOPE_COMPARE); // nothing shown yet
        QCOMPARE(TakePrompts(), QStringList{LoadResString(IDS_WAVE_COMPARE_FIRST)});

        const QByteArray english = ReadAll(testenv::SourceDir() + "/tests/scope/data/wave_en.rscope");
        QVERIFY(WriteAll(m_path, english));
        view->RunCommand(ID_SCOPE_OPEN_WAVE);
        QVERIFY(TakePrompts().isEmpty());
        QByteArray close = english;
        // The periods differ by 0.0005 ms and the file is accepted. The later file differs by
        // 0.0020 ms and is refused, so the tolerance lies between the two.
        close.replace("Sampling period, 1.2500ms", "Sampling period, 1.2505ms");
        QVERIFY(WriteAll(m_path, close));
        view->RunCommand(ID_SCOPE_COMPARE);
        QVERIFY(TakePrompts().isEmpty());
        QVERIFY(scope->m_bCompare);
        QCOMPARE(scope->m_CmpChannels[0].m_nCount, 3);
        // The comparison trace is named from the channel table, with a prefix that tells it from
        // the CH1 trace of the same address.
        QCOMPARE(scope->m_CmpChannels[0].GetName(),
                 LoadResString(IDS_WAVE_COMPARE_PREFIX) + view->SettingPage()->m_Channels.Find(130)->strName);
        QCOMPARE(scope->m_CmpChannels[0].m_crColor, RGB(0, 0, 0));
        QCOMPARE(scope->m_CmpChannels[3].m_nCount, 0); // CH4 carries the DO word

        QByteArray far = english;
        far.replace("Sampling period, 1.2500ms", "Sampling period, 1.2520ms");
        // The first samples change as well, so a refused file that still replaced the comparison
        // traces would show 9.0 where 1.0 is expected.
        far.replace("1.000,2.000", "9.000,9.000");
        QVERIFY(WriteAll(m_path, far));
        view->RunCommand(ID_SCOPE_COMPARE);
        QCOMPARE(TakePrompts(), QStringList{LoadResString(IDS_WAVE_NOT_COMPARABLE)});
        QCOMPARE(scope->m_CmpChannels[0].m_arrSamples[0], 1.0);
        view->RunCommand(ID_SCOPE_CANCEL_COMPARE);
        QVERIFY(!scope->m_bCompare);
    }

    // The stages build on each other: the port stays open throughout, and the two good runs leave
    // the two files that the later stages count. A stage that is moved or dropped changes what the
    // next ones find.
    void continuousAgainstTheSimulatedDrive()
    {
        sim::DriveSim drive;
        // The simulator must run first, because the master opens the path that the simulator
        // gives.
        QVERIFY(drive.Start());
        drive.SeedStatusRegisters();
        drive.SetStreamInterval(std::chrono::milliseconds(2));
        CSysParam& sys = GetSysParam();
        CModbusRTU2& master = *sys.m_pModbus;
        QVERIFY(master.OpenPort(QString::fromStdString(drive.SlavePath()), 115200, 0, 2));
        sys.m_nSlaveAddr = 1;
        auto frame = MakeFrame();
        CNewScopeView* view = frame->View();
        CVScope* scope = view->Scope();
        COSCSettingChildDialog* page = view->SettingPage();
        // A fixed clock makes the file names predictable, and it gives both runs the same second,
        // so the second save has to find another name.
        view->m_clock = [] { return QDateTime(QDate(2024, 12, 9), QTime(14, 5, 7)); };
        // The names without a suffix and the later count of two files hold only if the folder
        // starts empty.
        QDir(view->m_strWaveFolder).removeRecursively();
        QDir().mkpath(view->m_strWaveFolder);
        page->m_rdoContinuous->setChecked(true);
        // Address 0 leaves CH3 without a signal, and CH4 takes the DO word, so the run fills two
        // analog traces and one bit trace.
        page->SelectChannels(130, 131, 0, 2);

        // Link down: the message and nothing registered.
        sys.m_bConnected = FALSE;
        view->OnStartSampling();
        QCOMPARE(TakePrompts(), QStringList{LoadResString(6277)});
        QVERIFY(!master.IsContinuousUpload());
        sys.m_bConnected = TRUE;

        // A failed 0x310C write: unregistered again, 0x3114 never written.
        drive.SetAddressException(0x310C, 4);
        // Clears the log so that the loop below sees just the requests of this start.
        drive.ClearRequests();
        view->RunCommand(ID_SCOPE_START);
        QCOMPARE(TakePrompts(), QStringList{LoadResString(6277)});
        QVERIFY(!master.IsContinuousUpload());
        QCOMPARE(view->m_nState, 0);
        // Bytes 2 and 3 of a Modbus request hold the register address, high byte first, so 0x31
        // and 0x14 mean 0x3114. The size test keeps short frames from being read past their end.
        for (const auto& r : drive.Requests())
            QVERIFY(!(r.frame.size() > 3 && r.frame[2] == 0x31 && r.frame[3] == 0x14));
        drive.ClearFaults();

        // Interval 0, and one 0x310B cannot hold, are refused with the edit selected.
        for (const auto& [text, message] : {std::pair{"0", 37122u}, std::pair{"65536", 37139u}}) {
            // A Modbus register holds 16 bits, at most 65535, so 65536 is the first value past it.
            page->m_edtInterval->setText(text);
            drive.ClearRequests();
            view->RunCommand(ID_SCOPE_START);
            QCOMPARE(TakePrompts(), QStringList{LoadResString(message)});
            QCOMPARE(page->m_edtInterval->selectedText(), QString(text));
            QVERIFY(!master.IsContinuousUpload());
            // Reads may happen before the refusal, but no register may have been written.
            for (const auto& r : sim::DecodeRequests(drive))
                QVERIFY(!r.IsWrite());
        }
        page->m_edtInterval->setText("10");

        // The second run shows that sampling starts again cleanly after a stop and that its save
        // does not replace the file of the first.
        for (int run = 0; run < 2; ++run) {
            view->RunCommand(ID_SCOPE_START);
            QVERIFY(TakePrompts().isEmpty());
            QCOMPARE(view->m_nState, 2);
            QVERIFY(master.IsContinuousUpload());
            QVERIFY(scope->m_bFixedGrid);
            QCOMPARE(view->m_TriggerWords[0], 11);
            QCOMPARE(view->m_TriggerWords[2], 130 << 8 | 131);
            view->UpdateCommandStates();
            QVERIFY(!view->Action(ID_SCOPE_OPEN_WAVE)->isEnabled());
            // QTRY runs the event loop while it waits, which lets the streamed samples reach the
            // scope.
            QTRY_VERIFY_WITH_TIMEOUT(scope->m_Channels[0].m_nCount >= 400, 10000);
            // The simulated drive's ramps: every sample one more than the last, no filler.
            const CChannel& ch1 = scope->m_Channels[0];
            // A lost block would show as a step above 1, a repeated or filled-in sample as a step
            // of 0 or less.
            for (int i = 1; i < ch1.m_nCount; ++i)
                QCOMPARE(ch1.m_arrSamples[i] - ch1.m_arrSamples[i - 1], 1.0);
            QVERIFY(scope->m_BitChannels[1].m_nCount > 0);
            QCOMPARE(scope->m_Channels[2].m_nCount, 0);
            if (run == 0) {
                QVERIFY(QTest::qWaitForWindowExposed(frame.get()));
                QVERIFY(frame->grab().save(testenv::ShotPath("scope-streaming.png"), "PNG"));
            }
            // Taken just before the stop command, so this index is that of the first request sent
            // after it.
            const size_t from = drive.RequestCount();
            view->RunCommand(ID_SCOPE_STOP);
            QCOMPARE(view->m_nState, 0);
            QVERIFY(!master.IsContinuousUpload());
            QVERIFY(!drive.IsStreaming());
            // The stop is the first request after the command; the save then reads the file parameters.
            const auto requests = drive.Requests();
            QVERIFY(requests.size() > from);
            const sim::Bytes& stop = requests[from].frame;
            // Function 0x06 writes a single register: bytes 2 and 3 are the address 0x3114, bytes
            // 4 and 5 the value 2.
            QCOMPARE(int(stop[1]), 0x06);
            QCOMPARE(stop[2] << 8 | stop[3], 0x3114);
            QCOMPARE(stop[4] << 8 | stop[5], 2);
            // Both runs end at 14:05:07 on the fixed clock, so the second file gets the suffix _1.
            const QString saved = view->m_strWaveFolder +
                                  (run == 0 ? "/2024_1209_14-05-07.rscope" : "/2024_1209_14-05-07_1.rscope");
            WaveFileRecord record;
            QCOMPARE(ParseWaveFile(ReadAll(saved), LANG_ENGLISH_US, record), WaveParse::Ok);
            // The stop leaves the traces in the scope, so the count in the file can be checked
            // against them.
            QCOMPARE(record.nSamples, scope->GetMaxSampleCount());
            QCOMPARE(record.nSamplingType, 0);
        }

        // The link drops during a run: back to idle, unregistered, no file.
        view->RunCommand(ID_SCOPE_START);
        QTRY_VERIFY_WITH_TIMEOUT(scope->m_Channels[0].m_nCount >= 16, 10000);
        // Nothing but the flag changes here. The view has to notice it by itself, which is why the
        // state is awaited and not checked at once.
        sys.m_bConnected = FALSE;
        QTRY_COMPARE_WITH_TIMEOUT(view->m_nState, 0, 5000);
        QVERIFY(!master.IsContinuousUpload());
        QVERIFY(scope->m_Channels[0].m_nCount >= 16);
        // Still the two files from the runs above: a run cut off by the link saves nothing.
        QCOMPARE(QDir(view->m_strWaveFolder).entryList(QDir::Files).size(), 2);
        QVERIFY(TakePrompts().isEmpty());

        // A waveform folder that cannot be written: the save goes to the user's data folder and
        // the failure is told once.
        sys.m_bConnected = TRUE;
        // Test mode must be on before the location is asked for and stay on until the save is
        // done. Otherwise the two could name different folders, and the save could land in the
        // user's real data.
        QStandardPaths::setTestModeEnabled(true);
        const QString fallback =
            QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + "/WaveFiles";
        // With the folder gone, the file found later can only come from this run, and its name
        // needs no suffix.
        QDir(fallback).removeRecursively();
        view->m_strWaveFolder = m_dir + "/no/such/folder";
        view->RunCommand(ID_SCOPE_START);
        QTRY_VERIFY_WITH_TIMEOUT(scope->m_Channels[0].m_nCount >= 16, 10000);
        view->RunCommand(ID_SCOPE_STOP);
        // QTRY_COMPARE evaluates its expression again and again, so it looks at m_prompts
        // directly; TakePrompts() would empty the list at each try.
        QTRY_COMPARE(m_prompts.size(), 1);
        QVERIFY(m_prompts[0].startsWith(LoadResString(IDS_WAVE_SAVE_FAILED)));
        QVERIFY(QFileInfo::exists(fallback + "/2024_1209_14-05-07.rscope"));
        QStandardPaths::setTestModeEnabled(false);
        TakePrompts();
        // The frame works on the master's port, so it goes before the port is closed. The
        // simulated drive, a local object, goes last.
        frame.reset();
        master.ClosePort();
    }
};

// The Q_OBJECT class is defined in this .cpp, so its moc output has to be included below the
// class.
QTEST_MAIN(NewScopeWaveTest)
#include "NewScopeWaveTest.moc"
