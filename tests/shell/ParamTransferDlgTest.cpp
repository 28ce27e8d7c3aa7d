// The transfer dialogs against the simulated drive seeded from a shipped model database, checked in
// the drive's request log.
#include "shell/kovalin/ParamTransferDlg.h"
#include "link/kovalin/ModbusRTU2.h"
#include "link/kovalin/ModbusRTUOper.h"
#include "params/kovalin/ParamMap.h"
#include "params/kovalin/SysParam.h"
#include "platform/UserPrompt.h"
#include "platform/kovalin/LangText.h"
#include "shell/controls/MyProgressCtrl.h"
#include "sim/drive/DriveSim.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QListWidget>
#include <QTimer>
#include <QtTest>

using namespace kovalin;

// Runs the parameter write and read dialogs over a real Modbus link to a simulated drive and
// judges them by the requests the drive logged and the registers it ends up with. The database,
// the link and the settings behind GetSysParam() are set up once and shared by the tests. Faults
// and the request log are cleared before each test, but register and parameter values carry over,
// so a test sets the ones it depends on. A dialog gets its rows in m_arrParams before it is run
// modally.
class ParamTransferDlgTest : public QObject
{
    Q_OBJECT
    sim::DriveSim m_sim;

    // Register writes (06 and 10) in the order the drive got them.
    QList<int> Written() const
    {
        // Byte 1 of a frame is the function code, bytes 2 and 3 the start register, high byte
        // first: 05 0C gives 1292. A write of several registers adds one entry, its first
        // register.
        QList<int> out;
        for (const auto& r : m_sim.Requests())
            if (r.frame.size() >= 6 && (r.frame[1] == 0x06 || r.frame[1] == 0x10))
                out.append((r.frame[2] << 8) | r.frame[3]);
        return out;
    }
    // Counts reads that start at this register; a block read that merely covers it is not counted.
    int ReadsOf(int reg) const
    {
        int n = 0;
        for (const auto& r : m_sim.Requests())
            n += r.frame.size() >= 6 && r.frame[1] == 0x03 && ((r.frame[2] << 8) | r.frame[3]) == reg;
        return n;
    }
    // Fetches the model's record for the code and sets the value to transfer. A missing code
    // aborts the run, since QVERIFY can't be used in a function that returns a value.
    static CDBPARAMETER Param(const char* code, std::int64_t value)
    {
        CDBPARAMETER p;
        if (!GetSysParam().GetParam(code, p))
            qFatal("no %s in the model", code);
        p.m_nCurValue = value;
        return p;
    }
    // Runs the dialog; a run that does not end by itself is closed after `ms`.
    static bool RunsToItsEnd(CParamTransferDlg& dialog, int ms = 10000)
    {
        bool closedByTest = false;
        // Must be armed before DoModal, which blocks until the dialog closes; the timer fires
        // inside the dialog's own event loop.
        QTimer::singleShot(ms, &dialog, [&] {
            closedByTest = true;
            dialog.close();
        });
        dialog.DoModal();
        return !closedByTest;
    }

private slots:
    void initTestCase()
    {
        platform::SetPromptHandler(
            [](const platform::PromptRequest& r) { return platform::DefaultAnswer(r); });
        // Chinese texts are loaded because later tests compare with literal Chinese strings.
        SetUILanguage(LANG_CHINESE_SIMPLIFIED);
        SetLanguageTextFile(testenv::BinDir() + "/RoruZiza/Language/CHS.ini");
        CSysParam& sys = GetSysParam();
        sys.m_strDatabaseDir = testenv::BinDir() + "/RoruZiza/Devices/";
        sys.m_strDatabase = "KV620R.mdb";
        QVERIFY(sys.OpenParamDatabase());
        QVERIFY(sys.LoadParameters());
        // Has to agree with the simulator's word order set below, or 32-bit values would arrive
        // with their halves swapped.
        sys.m_bLowWordFirst = TRUE;
        // Ties each polarity parameter to the function parameter of the same input: P0301 to
        // P0300, P0303 to P0302. The write order tests rely on these pairs.
        IOConfigParam di1, di2;
        di1.m_strFuncName = "P0300";
        di1.m_strPolarityName = "P0301";
        di2.m_strFuncName = "P0302";
        di2.m_strPolarityName = "P0303";
        sys.m_arrDIs = {di1, di2};
        QVERIFY(m_sim.Start());
        // Seeding from the same database gives the drive the registers of the model the dialogs
        // work with.
        QVERIFY(m_sim.SeedFromModelDatabase((sys.m_strDatabaseDir + sys.m_strDatabase).toStdString()) > 250);
        m_sim.SeedStatusRegisters();
        m_sim.SetLowWordFirst(true);
        QVERIFY(
            sys.m_pModbus->OpenPort(QString::fromStdString(m_sim.SlavePath()), 57600, NOPARITY, TWOSTOPBITS));
    }
    void init()
    {
        m_sim.ClearFaults();
        m_sim.ClearRequests();
    }
    void cleanupTestCase()
    {
        CloseLink(&GetSysParam().m_ModbusOper);
        m_sim.Stop();
    }

    void writeOrderAndHeldBackPolarity()
    {
        m_sim.SetRegister(768, 1); // DI1's function (P0300) is on
        CDlgParamUpload dialog(GetSysParam());
        dialog.m_arrParams = {Param("P0101", 3), Param("P1A00", 0), Param("P0001", 1),    Param("P0512", 600),
                              Param("P0301", 1), Param("P0303", 0), Param("P0044", 70000)};
        QVERIFY(RunsToItsEnd(dialog));
        QVERIFY(!dialog.Failed());
        // P1A00 and P0512 move to the front, then come P0101, P0001 and P0044 in list order. P0301
        // goes last, even behind P0303, which follows it in the list. A code maps to its register
        // as hex group times 256 plus decimal index: P0512 is 5 * 256 + 12 = 1292.
        QCOMPARE(Written(), (QList<int>{0x1A00, 1292, 257, 1, 44, 771, 769}));
        // 70000 needs two registers: 0x00011170 splits into low word 0x1170 and high word 1.
        // Register 45 is missing from the order above because both words go out in one request.
        QCOMPARE(m_sim.GetRegister32(44), std::optional<uint32_t>(70000));
        QCOMPARE(m_sim.GetRegister(1292), std::optional<uint16_t>(600));
        QCOMPARE(dialog.m_progress->value(), 7);
    }

    void everyHeldBackPolarityIsWrittenLast()
    {
        m_sim.SetRegister(768, 1); // both inputs' functions on
        m_sim.SetRegister(770, 1);
        // Zeroed so that the 1 read back at the end can only come from this run; the test before
        // wrote 1 to 769.
        m_sim.SetRegister(769, 0);
        m_sim.SetRegister(771, 0);
        CDlgParamUpload dialog(GetSysParam());
        dialog.m_arrParams = {Param("P0301", 1), Param("P0303", 1), Param("P0101", 5)};
        QVERIFY(RunsToItsEnd(dialog));
        QVERIFY(!dialog.Failed());
        QCOMPARE(Written(), (QList<int>{257, 769, 771}));
        QCOMPARE(m_sim.GetRegister(769), std::optional<uint16_t>(1));
        QCOMPARE(m_sim.GetRegister(771), std::optional<uint16_t>(1));
    }

    void failedPolarityKeepsTheDialogOpen()
    {
        // The drive answers requests for P0303's register with Modbus exception 4, while P0101
        // still goes through.
        m_sim.SetAddressException(771, 4);
        CDlgParamUpload dialog(GetSysParam());
        dialog.m_arrParams = {Param("P0101", 4), Param("P0303", 1)};
        bool visibleAfterEnd = false;
        dialog.m_onEnd = [&] {
            // The check has to run from inside the modal loop, a little after the end of the
            // transfer, to see whether the dialog closed itself. It then closes the dialog, as a
            // failed run leaves that to the user.
            QTimer::singleShot(100, &dialog, [&] {
                visibleAfterEnd = dialog.isVisible();
                const QString shot =
                    QDir(testenv::BinDir() + "/..").absoluteFilePath("kovalin-param-write.png");
                QVERIFY(dialog.grab().save(shot, "PNG"));
                dialog.close();
            });
        };
        // The result is not used: closing from the lambda leaves closedByTest false, so true would
        // not mean the dialog ended by itself.
        RunsToItsEnd(dialog);
        QVERIFY(visibleAfterEnd);
        QVERIFY(dialog.Failed());
        QCOMPARE(dialog.Lines(),
                 QStringList{QString::fromUtf8("【写入读取失败】【P0303】【DI2端子逻辑选择】")});
        QCOMPARE(m_sim.GetRegister(257), std::optional<uint16_t>(4));
    }

    void emptyListsCloseAtOnce()
    {
        CDlgParamUpload dialog(GetSysParam());
        QVERIFY(RunsToItsEnd(dialog, 3000));
        QVERIFY(m_sim.Requests().empty());
        CDlgParamUploadList list({});
        QVERIFY(list.windowTitle().endsWith(LoadResString(6347)));
        QCOMPARE(list.m_list->count(), 0);
        CDlgParamUploadList two({Param("P0101", 0), Param("P0512", 0)});
        // Rows are numbered from 1 with three digits, so item 1 shows 002.
        QCOMPARE(two.m_list->item(1)->text(), QString::fromUtf8("【002】【抱闸使能】"));
    }

    void readSkipsFactoryRowsWithoutAccess()
    {
        m_sim.SetRegister(257, 9);
        m_sim.SetRegister(5888, 77);
        for (BOOL access : {FALSE, TRUE}) {
            // init() runs once per test function, not per pass, so the log and P1700's value are
            // reset here. A 77 found afterwards was read in this pass.
            m_sim.ClearRequests();
            GetSysParam().m_ParamMap.Update("P1700", [](CDBPARAMETER& r) { r.m_nCurValue = 0; });
            CDlgParamDownload dialog(GetSysParam());
            dialog.m_bFactoryAccess = access;
            dialog.m_arrParams = {Param("P1700", 0), Param("P0101", 0)};
            QVERIFY(RunsToItsEnd(dialog));
            CDBPARAMETER p;
            GetSysParam().GetParam("P0101", p);
            QCOMPARE(p.m_nCurValue, std::int64_t(9));
            GetSysParam().GetParam("P1700", p);
            QCOMPARE(p.m_nCurValue, std::int64_t(access ? 77 : 0));
            QCOMPARE(ReadsOf(5888), access ? 1 : 0);
            QCOMPARE(dialog.m_progress->value(), 2); // the skipped row's step is the first one
        }
        const int count = GetSysParam().m_ParamMap.GetCount();
        // A copy of a known record under a code that the model lacks.
        CDBPARAMETER stranger = Param("P0101", 0);
        stranger.m_strCode = "P7777";
        CDlgParamDownload dialog(GetSysParam());
        dialog.m_arrParams = {stranger};
        QVERIFY(RunsToItsEnd(dialog));
        QCOMPARE(GetSysParam().m_ParamMap.GetCount(), count); // a read never adds a record
    }

    void closedDialogSendsNothingMore()
    {
        // With each answer 20 ms late, 40 writes take at least 800 ms, so closing after 150 ms
        // hits the run midway.
        m_sim.SetLate(std::chrono::milliseconds(20));
        CDlgParamUpload dialog(GetSysParam());
        for (int i = 0; i < 40; ++i)
            dialog.m_arrParams.append(Param("P0101", i));
        QVERIFY(!RunsToItsEnd(dialog, 150));
        // Checked before the count is taken, since a worker still running could add requests after
        // it.
        QVERIFY(!dialog.IsWorkerRunning());
        const size_t sent = m_sim.RequestCount();
        QVERIFY(sent < 40);
        QTest::qWait(200);
        QCOMPARE(m_sim.RequestCount(), sent);
        m_sim.ClearFaults();
    }
};

QTEST_MAIN(ParamTransferDlgTest)
#include "ParamTransferDlgTest.moc"
