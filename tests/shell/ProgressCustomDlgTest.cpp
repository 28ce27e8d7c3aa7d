// The progress dialog polling a register of the simulated drive.
#include "shell/kovalin/ProgressCustomDlg.h"
#include "link/kovalin/ModbusRTU2.h"
#include "link/kovalin/ModbusRTUOper.h"
#include "params/kovalin/IniHelpers.h"
#include "params/kovalin/SysParam.h"
#include "platform/UserPrompt.h"
#include "sim/drive/DriveSim.h"
#include "support/TestEnv.h"

#include <QLabel>
#include <QProgressBar>
#include <QtTest>

using namespace kovalin;

// Lets the progress dialog poll register 0x2006 of the simulated drive until it shows the done
// value or the fail value, the time limit passes or a read fails. Run() sets up one dialog, runs
// it modally and keeps its final state in the last... members for the test to check. The dialog is
// given no link of its own, so the port opened in the shared settings must be up first.
class ProgressCustomDlgTest : public QObject
{
    Q_OBJECT
    sim::DriveSim m_sim;
    QStringList m_prompts;

    // Bytes 2 and 3 hold the start register, high byte first; shorter frames are skipped before
    // they are indexed.
    size_t ReadsOf(uint16_t reg) const
    {
        size_t n = 0;
        for (const auto& request : m_sim.Requests())
            if (request.frame.size() >= 6 && request.frame[1] == 0x03 &&
                ((request.frame[2] << 8) | request.frame[3]) == reg)
                ++n;
        return n;
    }

    int Run(int limit, int doneValue, int failValue)
    {
        CProgressCustomDlg dialog;
        dialog.m_strCaption = "Saving";
        dialog.m_nRegister = 0x2006;
        dialog.m_nDoneValue = doneValue;
        dialog.m_nFailValue = failValue;
        dialog.m_nTimeLimit = limit;
        const int result = dialog.DoModal();
        // Copied out here because the dialog is destroyed when Run returns.
        lastBarValue = dialog.m_progress->value();
        lastCaption = dialog.findChild<QLabel*>("6785")->text();
        lastEndCode = dialog.EndCode();
        return result;
    }
    int lastBarValue = -1;
    QString lastCaption;
    // Starts outside the codes the tests expect: 1 for done, 0 for time-out, -1 for the fail
    // value.
    int lastEndCode = 99;

private slots:
    void initTestCase()
    {
        platform::SetPromptHandler([this](const platform::PromptRequest& request) {
            m_prompts.append(request.text);
            return platform::DefaultAnswer(request);
        });
        QVERIFY(m_sim.Start());
        m_sim.SeedStatusRegisters();
        CSysParam& settings = GetSysParam();
        QVERIFY(settings.m_pModbus->OpenPort(QString::fromStdString(m_sim.SlavePath()), 57600, NOPARITY,
                                             TWOSTOPBITS));
    }
    void init()
    {
        m_prompts.clear();
        m_sim.ClearFaults();
        m_sim.ClearRequests();
    }
    void cleanupTestCase()
    {
        // The link is closed while the simulated drive behind it still runs.
        CloseLink(&GetSysParam().m_ModbusOper);
        m_sim.Stop();
    }

    void doneAtTheFirstRead()
    {
        m_sim.SetRegister(0x2006, 0);
        QCOMPARE(Run(10000, 0, 3), IDOK);
        QCOMPARE(lastEndCode, 1);
        QCOMPARE(ReadsOf(0x2006), size_t(1));
        // The bar jumps to the end on success, however little of the limit has passed.
        QCOMPARE(lastBarValue, 100);
        QCOMPARE(lastCaption, QString("Saving"));
        QVERIFY(m_prompts.isEmpty());
    }

    // The exact count pins the polling rate: a limit of 1000 gives eleven reads, so a changed
    // interval or a dropped first or last poll shows up here.
    void timeOutAfterElevenPolls()
    {
        m_sim.SetRegister(0x2006, 1); // busy for ever
        QCOMPARE(Run(1000, 0, 3), IDCANCEL);
        QCOMPARE(lastEndCode, 0);
        QCOMPARE(ReadsOf(0x2006), size_t(11));
        QCOMPARE(lastBarValue, 100);
        QVERIFY(m_prompts.isEmpty()); // the owner tells the user
    }

    void failValueEndsWithItsMessage()
    {
        m_sim.SetRegister(0x2006, 3);
        QCOMPARE(Run(10000, 0, 3), IDCANCEL);
        // The return value is IDCANCEL for a time-out as well; only the end code tells the two
        // apart.
        QCOMPARE(lastEndCode, -1);
        QCOMPARE(m_prompts, QStringList{QString::fromUtf8("操作失败")});
    }

    void driveFinishesWhileTheBarMoves()
    {
        // The drive's own save: 1 written to 0x2006 reads 1 until it is done, then 0.
        m_sim.SetSaveOutcome(std::optional<uint16_t>(0), std::chrono::milliseconds(450));
        // Starts the save before the dialog opens, so the first poll finds 1, which is neither the
        // done value 0 nor the fail value 3.
        QVERIFY(GetSysParam().m_ModbusOper.WriteReg16(0x2006, 1, 10));
        QCOMPARE(Run(10000, 0, 3), IDOK);
        // A lower bound, as the number of polls within 450 ms depends on timing.
        QVERIFY(ReadsOf(0x2006) >= 2);
        QCOMPARE(lastBarValue, 100);
    }

    void readFailureEndsSilently()
    {
        // The drive stops answering, so the read itself fails; the dialog cancels without a prompt
        // of its own.
        m_sim.SetSilent();
        QCOMPARE(Run(10000, 0, 3), IDCANCEL);
        m_sim.ClearFaults();
        QVERIFY(m_prompts.isEmpty());
    }

    void zeroLimitIsRefused()
    {
        // A limit of zero or less is turned down before anything is sent. Clearing the log in each
        // pass keeps the two limits apart.
        for (int limit : {0, -5}) {
            m_sim.ClearRequests();
            QCOMPARE(Run(limit, 0, 3), IDCANCEL);
            QCOMPARE(m_sim.RequestCount(), size_t(0));
        }
    }
};

QTEST_MAIN(ProgressCustomDlgTest)
#include "ProgressCustomDlgTest.moc"
