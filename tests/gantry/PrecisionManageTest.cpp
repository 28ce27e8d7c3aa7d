// The precision management dialogs from Kovalin's compensation command over the simulated drive:
// the dialog of the model's axis kind, one window per command until it is closed, its two tabs, and
// closing or Escape joining the pages' workers and writing their release at once; screenshot.
#include "gantry/kovalin/PrecisionManageDlg.h"
#include "gantry/kovalin/PrecisionRegistration.h"

#include "params/kovalin/SysParam.h"
#include "platform/UserPrompt.h"
#include "platform/kovalin/LangText.h"
#include "shell/kovalin/CommandIds.h"
#include "shell/kovalin/MainFrame.h"
#include "sim/drive/HomingResponder.h"
#include "support/ConnectedProgram.h"
#include "support/TestEnv.h"

#include <QPointer>
#include <QTabWidget>
#include <QTest>

using namespace kovalin;

// The slots share one running program and the global axis flags, and QTest runs them in
// declaration order between initTestCase and cleanupTestCase. A slot therefore has to set the
// flags it depends on before it runs the command.
class PrecisionManageTest : public QObject
{
    Q_OBJECT
    testsupport::ConnectedProgram m_program;
    // Collects the text of each prompt and is not cleared between slots, so the isEmpty check
    // after Enable covers everything prompted since the handler was installed.
    QStringList m_prompts;

    // Writes the global parameters that decide the window's kind. Call it before RunCommand: a
    // window that is already open keeps the kind it was made with.
    void SetAxis(bool linear, bool ddr)
    {
        GetSysParam().m_bLinearMotor = linear ? TRUE : FALSE;
        GetSysParam().m_bDDRMotor = ddr ? TRUE : FALSE;
    }

private slots:
    void initTestCase()
    {
        SetUILanguage(LANG_CHINESE_SIMPLIFIED);
        testsupport::ConnectedProgram::Options options;
        options.model.clear(); // registers only
        QString error;
        QVERIFY2(m_program.Start("precision-manage", options, &error), qPrintable(error));
        m_program.drive.EnableMotion();
        sim::HomingResponder::Attach(m_program.drive);
        // Answering with the default keeps a prompt from waiting for a user who isn't there. The
        // lambda captures this, which is why cleanupTestCase takes the handler out again.
        platform::SetPromptHandler([this](const platform::PromptRequest& r) {
            m_prompts << r.text;
            return platform::DefaultAnswer(r);
        });
    }
    void cleanupTestCase()
    {
        SetAxis(false, false);
        platform::SetPromptHandler(nullptr);
        m_program.Stop();
    }

    void axisOfTheModel()
    {
        QCOMPARE(PrecisionAxisOf(false, false), MeasureAxis::BallScrew);
        QCOMPARE(PrecisionAxisOf(false, true), MeasureAxis::Rotary);
        QCOMPARE(PrecisionAxisOf(true, false), MeasureAxis::Linear);
        // The linear flag wins over the DDR flag, so both set still gives Linear; only DDR alone
        // gives Rotary.
        QCOMPARE(PrecisionAxisOf(true, true), MeasureAxis::Linear);
    }

    void theCommandOpensOneWindowUntilItIsClosed()
    {
        CMainFrameRegistry windows;
        RegisterPrecisionWindows(windows);
        CMainFrame frame(GetSysParam(), nullptr, windows);
        frame.resize(1200, 800);
        frame.show();
        frame.UpdateCommandStates();
        SetAxis(false, false);
        frame.RunCommand(ID_PRECISION_COMPENSATION);
        // QPointer turns null when the dialog is destroyed, which lets the test tell a deleted
        // window from one that is merely hidden.
        QPointer<QDialog> first = frame.ToolWindow(ID_PRECISION_COMPENSATION);
        auto* host = qobject_cast<CPrecisionManageHost*>(first.data());
        QVERIFY(host && host->isVisible());
        QCOMPARE(host->objectName(), QStringLiteral("6817"));
        QCOMPARE(host->Tabs()->objectName(), QStringLiteral("17404"));
        QCOMPARE(host->Tabs()->count(), 2);
        QCOMPARE(host->Tabs()->tabText(0), LoadResString(38501));
        QCOMPARE(host->Tabs()->tabText(1), LoadResString(38500));
        QCOMPARE(host->Tabs()->widget(0)->objectName(), QStringLiteral("6815"));
        QCOMPARE(host->Tabs()->widget(1)->objectName(), QStringLiteral("6816"));
        QCOMPARE(host->Tabs()->currentIndex(), 0);
        host->resize(1150, 760);
        QVERIFY(host->grab().save(testenv::ShotPath("kovalin-precision-window.png"), "PNG"));
        frame.RunCommand(ID_PRECISION_COMPENSATION);
        // The same pointer after a second command shows that the open window was reused rather
        // than replaced.
        QCOMPARE(frame.ToolWindow(ID_PRECISION_COMPENSATION), first.data());

        // enabled, then closed: the workers are joined and the release is on the drive at once
        auto* measure = qobject_cast<CPrecisionMeasurePage*>(host->MeasurePage());
        QVERIFY(measure);
        QPointer<QDialog> page = measure;
        const bool enabled = measure->Page().Enable();
        QVERIFY2(enabled, qPrintable(m_prompts.join(QChar(0x7C))));
        QVERIFY2(m_prompts.isEmpty(), qPrintable(m_prompts.join('|')));
        // 0x3008 reads 1 while enabled and 0 after the release, so this check proves the later 0
        // is a real change.
        QCOMPARE(m_program.drive.GetRegister(0x3008), uint16_t(1));
        host->close();
        // No event loop runs between close() and this check, so the page must be destroyed inside
        // close(); a plain deleteLater() would leave the pointer set.
        QVERIFY(!page);
        // Compared once, without polling: the release has to be written to the drive before
        // close() returns.
        QCOMPARE(m_program.drive.GetRegister(0x3008), uint16_t(0));
        QCOMPARE(m_program.drive.GetRegister(0x3000), uint16_t(40));

        // the next command makes a fresh window, now of the linear kind (before the rotary one)
        SetAxis(true, true);
        frame.RunCommand(ID_PRECISION_COMPENSATION);
        // The closed host itself may outlive close(), but it must be gone once the next command
        // has made its successor.
        QVERIFY(!first);
        auto* linear = qobject_cast<CPrecisionManageHost*>(frame.ToolWindow(ID_PRECISION_COMPENSATION));
        QVERIFY(linear && linear->isVisible());
        QCOMPARE(linear->objectName(), QStringLiteral("6175"));
        QCOMPARE(linear->Tabs()->widget(0)->objectName(), QStringLiteral("6809"));
        QCOMPARE(linear->Tabs()->widget(1)->objectName(), QStringLiteral("6083"));
        // Escape takes the pages at once too
        QPointer<QDialog> compensate = linear->CompensatePage();
        // QDialog handles Escape through reject(), a different path from the close() call above,
        // so the page teardown has to be covered on both.
        QTest::keyClick(linear, Qt::Key_Escape);
        QVERIFY(!linear->isVisible());
        QVERIFY(!compensate);

        // The window hidden by Escape must not count as open: this command has to build a rotary
        // one instead of showing the linear one again.
        SetAxis(false, true);
        frame.RunCommand(ID_PRECISION_COMPENSATION);
        auto* rotary = qobject_cast<CPrecisionManageHost*>(frame.ToolWindow(ID_PRECISION_COMPENSATION));
        QVERIFY(rotary);
        QCOMPARE(rotary->Tabs()->widget(0)->objectName(), QStringLiteral("6820"));
        QCOMPARE(rotary->Tabs()->widget(1)->objectName(), QStringLiteral("6864"));
        // The rotary window is still open here, so the frame is shut down explicitly while the
        // program and its drive are still running.
        frame.Shutdown();
    }
};

QTEST_MAIN(PrecisionManageTest)
#include "PrecisionManageTest.moc"
