// Tessvane's precision management window offscreen over one slave of the drive-link fake's EtherCAT
// face (opened from the test: no menu command opens it): its two tabs, a measurement run with the
// page's JOG block, a loaded compensation table with its chart, and the release on close;
// screenshots.
#include "gantry/tessvane/PrecisionMeasure.h"

#include "gantry/TvScaleCodes.h"
#include "motion/tessvane/MotionKit.h"
#include "params/tessvane/SysParam.h"
#include "platform/UserPrompt.h"
#include "sim/drive/CompensationResponder.h"
#include "support/FakeDriveLink.h"
#include "support/TestEnv.h"

#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <qcustomplot.h>

using namespace kovalin;

// Works the window by clicking buttons found through their numeric object names and reads the
// effect back from the fake drive's registers. The single test slot is one long sequence, so each
// stage starts from the state the stage before it left behind.
class TvPrecisionWindowTest : public QObject
{
    Q_OBJECT
    testsupport::FakeDriveLink m_drive;
    // Holds a pointer to m_drive and so stands after it: members are destroyed in reverse order,
    // which lets the line go before the drive it points to.
    testsupport::FakeSlaveLine m_line{{&m_drive}};
    tessvane::CSysParam m_settings;
    tvtest::ScaleCodes m_codes;
    QStringList m_prompts;
    // The answer to open-file prompts; empty until the compensation stage sets it.
    QString m_openPath;

private slots:
    void initTestCase()
    {
        // File prompts are answered with m_openPath and not recorded, so m_prompts holds just the
        // message texts. The lambda captures this, which is why cleanupTestCase takes the handler
        // away again.
        platform::SetPromptHandler([this](const platform::PromptRequest& r) {
            platform::PromptAnswer a = platform::DefaultAnswer(r);
            if (r.kind == platform::PromptRequest::OpenFile)
                a.path = m_openPath;
            else
                m_prompts.append(r.text);
            return a;
        });
        m_drive.SeedReadyDrive();
        m_drive.MapOnWrite(true);
        // The address that m_codes gives for P0030.
        m_drive.Set(0x001E, 1);
        m_drive.Set32(0x0924, 0);
        m_drive.Set(0x3028, 0);
        m_drive.Set(0x3041, 1);
        for (UINT r = 0x1A48; r <= 0x1A4E; ++r)
            m_drive.Set(r, 0);
        m_drive.AddBehaviour(std::make_shared<sim::CompensationResponder>(true));
        m_line.ServeBlocks(true);
    }
    void cleanupTestCase() { platform::SetPromptHandler({}); }

    void windowRunAndClose()
    {
        MotionEnv env = tessvane::SlaveMotionEnv(&m_line, m_settings, 1, nullptr, 0);
        // Makes P0030 resolve to 0x001E for this window. It is a plain pointer, so m_codes has to
        // outlive the window.
        env.codes = &m_codes;
        // A QPointer turns null if the window is deleted on close, so the accesses after close()
        // also rely on the window surviving it.
        QPointer<tessvane::CPrecisionManageDlg> host = new tessvane::CPrecisionManageDlg(nullptr, env);
        host->resize(1300, 820);
        host->show();
        QCOMPARE(host->objectName(), QStringLiteral("6175"));
        QCOMPARE(host->Tabs()->count(), 2);
        QCOMPARE(host->Tabs()->tabText(0), QStringLiteral("精度测量"));
        QCOMPARE(host->Tabs()->tabText(1), QStringLiteral("精度补偿"));
        auto* measure = qobject_cast<tessvane::CPrecisionMeasureDlg*>(host->MeasurePage());
        QVERIFY(measure);
        QCOMPARE(measure->objectName(), QStringLiteral("6809"));
        QCOMPARE(host->CompensatePage()->objectName(), QStringLiteral("6083"));
        QVERIFY(!measure->findChild<QWidget*>(QStringLiteral("6359"))); // no "Ladder"
        QVERIFY(!measure->findChild<QWidget*>(QStringLiteral("6846")));
        auto* jogEnable = measure->findChild<QPushButton*>(QStringLiteral("6805"));
        QVERIFY(jogEnable);
        // The jog button stays disabled until the JOG block is switched on.
        QVERIFY(!measure->findChild<QPushButton*>(QStringLiteral("6716"))->isEnabled());

        // the JOG block on and off again
        jogEnable->click();
        QVERIFY2(measure->Jog().IsEnabled(), qPrintable(m_prompts.join('|')));
        QVERIFY(measure->findChild<QPushButton*>(QStringLiteral("6716"))->isEnabled());
        jogEnable->click();
        QVERIFY(!measure->Jog().IsEnabled());
        // 65 is 0x41, and it is in the register by the time click() returns.
        QCOMPARE(m_drive.Reg(0x2000), 65u);

        // a run that waits at its first point for the screenshot
        CPrecisionMeasure& page = measure->Page();
        measure->findChild<QPushButton*>(QStringLiteral("6797"))->click();
        QVERIFY2(page.m_bEnabled, qPrintable(m_prompts.join('|')));
        QCOMPARE(m_drive.Reg(0x3008), 1u);
        // With 0x3041 at 0 the run stays at its first point; setting it back to 1 after the
        // screenshot lets it go on to the end message.
        m_drive.Set(0x3041, 0);
        page.m_plan.dwell = 1;
        page.OnRunButton();
        // The text is "--" until the run reaches a point. QTRY_VERIFY keeps the event loop
        // turning, so timers and queued events are still handled during the wait.
        QTRY_VERIFY_WITH_TIMEOUT(page.m_strPoint != QStringLiteral("--"), 5000);
        QVERIFY(host->grab().save(testenv::ShotPath("tessvane-precision-measure.png"), "PNG"));
        m_drive.Set(0x3041, 1);
        QTRY_VERIFY_WITH_TIMEOUT(m_prompts.contains(QStringLiteral("测量完成！")), 10000);

        // the compensation page with a table
        host->Tabs()->setCurrentIndex(1);
        auto* compensate = qobject_cast<CPrecisionCompensatePage*>(host->CompensatePage());
        QVERIFY(compensate);
        // Set before the click, because the file prompt is answered while click() is still
        // running.
        m_openPath = testenv::SourceDir() + "/tests/gantry/data/compensation/cps_basic.cps";
        compensate->findChild<QPushButton*>(QStringLiteral("6703"))->click();
        QVERIFY(!compensate->Page().Table().empty());
        // The first graph carries one point for each row of the loaded table.
        QCOMPARE(compensate->Chart()->graph(0)->dataCount(),
                 static_cast<int>(compensate->Page().Table().size()));
        QVERIFY(host->grab().save(testenv::ShotPath("tessvane-precision-compensate.png"), "PNG"));

        host->close();
        // Closing undoes the 1 that enabling the measurement put into 0x3008. The page is gone
        // while the host object remains, hence the explicit delete.
        QCOMPARE(m_drive.Reg(0x3008), 0u);
        QVERIFY(!host->MeasurePage());
        delete host;
    }
};

QTEST_MAIN(TvPrecisionWindowTest)
#include "TvPrecisionWindowTest.moc"
