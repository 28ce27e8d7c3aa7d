// Tessvane's transfer dialogs over a slave of the in-process simulated segment: a clean run
// closes by itself, a failed one stays with exactly its line and swallows Enter and Esc, the
// values read land in the variables after the worker ended; the confirmation list.
#include "platform/LangText.h"
#include "shell/controls/MyProgressCtrl.h"
#include "shell/tessvane/ParamTransferDlgs.h"
#include "tests/tessvane/TvSegment.h"

#include <QKeyEvent>
#include <QListWidget>
#include <QTimer>
#include <QtTest>

using namespace tessvane;

class TvParamTransferDlgTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<CSysParam> settings;
    std::unique_ptr<ecattest::InProcessLine> line;
    CGlobalModule* fixture = nullptr;

    CProjectVariable* Var(const char* code)
    {
        return settings->m_pProjectModuleAgent->FindModule(QStringLiteral("1"))
            ->FindVariable(QString::fromLatin1(code));
    }
    // Runs the dialog; `atEnd` runs once the worker's end was handled (the dialog may have closed).
    // False when the dialog had to be closed by the test.
    static bool RunsToItsEnd(shell::CTransferDlgBase& dialog, const std::function<void()>& atEnd = {})
    {
        bool closedByTest = false;
        QTimer::singleShot(20000, &dialog, [&] {
            closedByTest = true;
            dialog.close();
        });
        dialog.m_onEnd = [&] {
            if (atEnd)
                QTimer::singleShot(0, &dialog, atEnd);
        };
        dialog.DoModal();
        return !closedByTest;
    }

private slots:
    void init()
    {
        platform::SetLanguageTextFile(testenv::BinDir() + "/tessvane/RoruZiza/english_US.ini");
        settings = std::make_unique<CSysParam>();
        line = std::make_unique<ecattest::InProcessLine>(1);
        const QString path = tvtest::MakeFixtureDatabase(testenv::ScratchDir(QStringLiteral("tv_xferdlg")),
                                                         QStringLiteral("Test_2.1.mdb"));
        fixture = LoadGlobalModule(QStringLiteral("Test_2.1.mdb"), path, QString());
        QVERIFY(fixture);
        tvtest::AddModules(*settings, fixture, {1});
        tvtest::SeedObjects(line->segment.Slave(1), *fixture, [](const CGlobalVariable&) { return 0xFFFF; });
        SetLinkSettings(settings.get());
        QVERIFY(tvtest::LinkOnSegment(*settings, 1));
    }
    void cleanup()
    {
        SetLinkSettings(nullptr);
        tvtest::CloseSegment(settings, line);
        platform::SetLanguageTextFile(QString());
    }

    void emptyListClosesAtOnce()
    {
        CDlgParamUpload dialog(*settings);
        QVERIFY(RunsToItsEnd(dialog));
        QVERIFY(!dialog.Failed());
        QVERIFY(dialog.Lines().isEmpty());
    }

    void allReadCloseAndStoreAsSetValues()
    {
        CDlgParamDownload dialog(*settings);
        dialog.m_Params = {Var("P0001"), Var("P0B10")};
        QVERIFY(RunsToItsEnd(dialog));
        QVERIFY(!dialog.Failed());
        QCOMPARE(Var("P0001")->m_nRawValue, -1);
        QCOMPARE(Var("P0B10")->m_nRawValue, 65535);
        QCOMPARE(Var("P0B10")->m_bRawValid, 1);
    }

    void aFailedReadStaysOpenWithItsLineAndIgnoresEnterAndEsc()
    {
        line->segment.Slave(1).AbortObject(sim::EcatDriveModel::ObjectIndex(0x0B0A),
                                           sim::EcatDriveModel::ObjectSubindex(0x0B0A), 0x06020000);
        CDlgParamDownload dialog(*settings);
        dialog.m_bStoreAsSetValue = FALSE;
        dialog.m_Params = {Var("P0001"), Var("P0B10"), Var("P0607")}; // P0607: factory, not allowed
        bool openAfterKeys = false;
        int bar = -1;
        const bool ended = RunsToItsEnd(dialog, [&] {
            for (int key : {Qt::Key_Return, Qt::Key_Escape}) {
                QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
                QApplication::sendEvent(&dialog, &press);
            }
            openAfterKeys = dialog.isVisible();
            bar = dialog.m_progress->value();
            QVERIFY(dialog.grab().save(testenv::ShotPath("tessvane-param-read.png"), "PNG"));
            dialog.close();
        });
        QVERIFY(ended);
        QVERIFY(openAfterKeys);
        QVERIFY(dialog.Failed());
        QCOMPARE(dialog.Lines(), QStringList{QStringLiteral("P0B10 Hex could not be read")});
        QCOMPARE(bar, 2); // the factory parameter was not counted
        QCOMPARE(Var("P0001")->GetValueText(), QStringLiteral("-1"));
        QCOMPARE(Var("P0001")->m_bRawValid, 0); // the current value only
    }

    void theConfirmationListNumbersTheNamesOrSaysNothingIsTicked()
    {
        CDlgParamUploadList list(
            {fixture->FindVariable(QStringLiteral("P0917")), fixture->FindVariable(QStringLiteral("P0B10"))});
        QCOMPARE(list.m_list->count(), 2);
        QCOMPARE(list.m_list->item(1)->text(), QString::fromUtf8("【002】【Hex】"));
        list.show();
        QVERIFY(list.grab().save(testenv::ShotPath("tessvane-param-write-list.png"), "PNG"));
        CDlgParamUploadList empty({});
        QVERIFY(empty.windowTitle().endsWith(QStringLiteral("no parameter is ticked")));
        QCOMPARE(empty.m_list->count(), 0);
    }
};

QTEST_MAIN(TvParamTransferDlgTest)
#include "ParamTransferDlgTest.moc"
