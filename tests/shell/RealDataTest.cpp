// The real-time monitor against the simulated drive: candidates and defaults, the binary text of
// the status words, the values shown, a silent drive, and a model that lacks a default.
#include "shell/kovalin/DlgParamRealData.h"

#include "link/kovalin/ModbusRTUOper.h"
#include "params/kovalin/IniHelpers.h"
#include "params/kovalin/RealDataReader.h"
#include "params/kovalin/SysParam.h"
#include "platform/UserPrompt.h"
#include "platform/kovalin/LangText.h"
#include "sim/drive/DriveSim.h"
#include "support/ConnectedProgram.h"
#include "support/TestEnv.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QtTest>

using namespace kovalin;

// Opens the monitor window on a connected simulated drive and compares its three places with
// registers the test has set. The cases share one program, one drive and the settings from
// GetSysParam, so a case that changes the parameter list has to restore it. OnTimer starts a pass
// of reads and the labels change later, which is why the values are awaited. Prompts are collected
// in m_prompts instead of being shown.
class RealDataTest : public QObject
{
    Q_OBJECT
    testsupport::ConnectedProgram m_program;
    QString m_install;
    // Refers into m_program, so it has to stay declared after it.
    sim::DriveSim& m_drive = m_program.drive;
    QStringList m_prompts;

private slots:
    void initTestCase()
    {
        SetUILanguage(LANG_ENGLISH_US);
        QString error;
        QVERIFY2(m_program.Start("realdata", &error), qPrintable(error));
        m_install = m_program.install;
        SetLanguageTextFile(LanguageTextFileFor(m_install, LANG_ENGLISH_US));
        platform::SetPromptHandler([this](const platform::PromptRequest& r) {
            m_prompts << r.text;
            return platform::DefaultAnswer(r);
        });
    }
    void cleanupTestCase()
    {
        platform::SetPromptHandler(nullptr);
        m_program.Stop();
    }

    void binaryText()
    {
        // The text is padded to ten digits but not cut to ten: 37 is 32 + 4 + 1, or 100101, and
        // gets four leading zeros, while 1024 needs eleven digits and keeps them.
        QCOMPARE(RealDataBinaryText(0), QString("0000000000"));
        QCOMPARE(RealDataBinaryText(37), QString("0000100101"));
        QCOMPARE(RealDataBinaryText(1024), QString("10000000000"));
        QCOMPARE(RealDataBinaryText(0xFFFFFFFFu), QString(32, '1'));
    }

    void candidatesDefaultsAndValues()
    {
        CSysParam& settings = GetSysParam();
        CDlgParamRealData dialog(settings);
        // No prompt means that the model has all three default parameters.
        QVERIFY(m_prompts.isEmpty());
        QCOMPARE(dialog.Candidates().size(), 23);
        for (int p = 0; p < 3; ++p)
            QCOMPARE(dialog.List(p)->count(), 23);
        QCOMPARE(dialog.Shown()[0].m_strCode, QString("P0918"));
        QCOMPARE(dialog.Shown()[1].m_strCode, QString("P0936"));
        QCOMPARE(dialog.Shown()[2].m_strCode, QString("P0912"));
        QCOMPARE(dialog.List(0)->currentIndex(), RealDataCandidateCodes().indexOf("P0918"));
        CDBPARAMETER speed;
        QVERIFY(settings.FindParamInArray("P0904", speed));
        QCOMPARE(dialog.List(0)->itemText(RealDataCandidateCodes().indexOf("P0904")),
                 QString("%1[rpm]").arg(speed.m_strName));

        // The address is the code's first two digits followed by the last two turned into hex:
        // P0918 gives 09 and 18 = 0x12, so 0x0912, and P0936 ends in 0x24.
        m_drive.SetRegister(0x0912, 37); // P0918
        m_drive.SetRegister(0x0924, 0x0100);
        m_drive.SetRegister(0x0925, 0x0000); // P0936 = 256 (low word first)
        m_drive.SetRegister(0x090C, 125);    // P0912, 0.1 %
        dialog.OnTimer();
        // This first check waits for the pass to finish. The two after it do not wait, so they
        // rely on the three texts being updated together.
        QTRY_COMPARE(dialog.Value(0)->text(), QString("0000100101"));
        QCOMPARE(dialog.Value(1)->text(), QString("256"));
        QCOMPARE(dialog.Value(2)->text(), QString("12.5"));
        // Two places may show the same parameter.
        dialog.List(2)->setCurrentIndex(RealDataCandidateCodes().indexOf("P0918"));
        QTest::qWait(1100); // the timer's next pass
        QTRY_COMPARE(dialog.Value(2)->text(), QString("0000100101"));

        // A silent drive: the window answers at once, the places blank after the reads give up.
        m_drive.SetSilent();
        QElapsedTimer clock;
        clock.start();
        // Five ticks must fit in 200 ms together, so OnTimer may not wait for replies on the
        // window's thread.
        for (int i = 0; i < 5; ++i) {
            dialog.OnTimer();
            QCoreApplication::processEvents();
        }
        QVERIFY2(clock.elapsed() < 200, qPrintable(QString::number(clock.elapsed())));
        dialog.resize(760, 200);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        m_drive.ClearFaults();
        QTest::qWait(50);
        QVERIFY(dialog.grab().save(testenv::BinDir() + "/../kovalin-realtime-monitor.png", "PNG"));
        clock.restart();
        dialog.close(); // joins the pass in progress
        QVERIFY(clock.elapsed() < 8000);
    }

    void modelWithoutADefault()
    {
        CSysParam& settings = GetSysParam();
        // The settings are shared with the other cases, so the full list is kept here and put back
        // at the end.
        const QList<CDBPARAMETER> all = settings.m_arrParams.Snapshot();
        settings.m_arrParams.RemoveAll();
        for (const CDBPARAMETER& p : all)
            if (p.m_strCode != "P0912")
                settings.m_arrParams.Add(p);
        m_prompts.clear();
        {
            CDlgParamRealData dialog(settings);
            QCOMPARE(m_prompts, QStringList{GetLangString("IDS_DlgParamRealData_1")});
            // One missing default empties all three lists, not just the place that would have
            // shown P0912.
            for (int p = 0; p < 3; ++p)
                QCOMPARE(dialog.List(p)->count(), 0);
            m_drive.ClearRequests();
            dialog.OnTimer();
            // Leaves time for a background read to reach the drive; the count must still be zero
            // afterwards.
            QTest::qWait(100);
            QCOMPARE(m_drive.RequestCount(), size_t(0));
        }
        // The dialog has been destroyed by the end of the block above, so no window is using the
        // list while it is refilled.
        settings.m_arrParams.RemoveAll();
        for (const CDBPARAMETER& p : all)
            settings.m_arrParams.Add(p);
    }
};

QTEST_MAIN(RealDataTest)
#include "RealDataTest.moc"
