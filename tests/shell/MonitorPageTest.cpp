// The parameter monitoring page against the simulated drive: the group tree, the rows, which codes
// a read pass reads, the timer, the unit rule, and the database switch with the page reading.
#include "shell/kovalin/MonitorChildDialog.h"

#include "link/kovalin/ModbusRTUOper.h"
#include "params/kovalin/IniHelpers.h"
#include "params/kovalin/SysParam.h"
#include "platform/UserPrompt.h"
#include "platform/kovalin/LangText.h"
#include "shell/controls/CardContainerDlg.h"
#include "shell/kovalin/FunctionDiagramView.h"
#include "shell/kovalin/MainFrame.h"
#include "shell/kovalin/MonitorModel.h"
#include "sim/drive/DriveSim.h"
#include "support/ConnectedProgram.h"
#include "support/TestEnv.h"

#include <QAction>
#include <QHeaderView>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QTableView>
#include <QTreeWidget>
#include <QtTest>

#include <set>

using namespace kovalin;

namespace {

// Registers read (function 03) since the log was cleared.
std::set<int> ReadAddresses(const sim::DriveSim& drive)
{
    // A request frame holds the function code in byte 1 and the start address in bytes 2 and 3,
    // high byte first: 05 05 gives 0x0505 = 1285. The size check keeps these indexes inside the
    // frame. A read of several registers counts by its first address alone.
    std::set<int> out;
    for (const auto& r : drive.Requests())
        if (r.frame.size() >= 4 && r.frame[1] == 0x03)
            out.insert((r.frame[2] << 8) | r.frame[3]);
    return out;
}

// The lookup goes to the shared settings on each call, so the address belongs to the database
// loaded at that moment.
int AddressOf(const QString& code)
{
    CDBPARAMETER p;
    GetSysParam().GetParam(code, p);
    return p.m_nAddress;
}

} // namespace

// Qt Test runs the private slots in declared order. They share one simulated drive and the global
// settings, so what a case changes there (link flag, groups, database) reaches the next one unless
// it is put back.
class MonitorPageTest : public QObject
{
    Q_OBJECT
    testsupport::ConnectedProgram m_program;
    QString m_install;
    // Bound to a member of m_program, and members are initialised in declared order, so m_program
    // has to stay above this line.
    sim::DriveSim& m_drive = m_program.drive;

private slots:
    void initTestCase()
    {
        // The tree case compares the root's caption with English text.
        SetUILanguage(LANG_ENGLISH_US);
        QString error;
        QVERIFY2(m_program.Install("monitorpage", &error), qPrintable(error));
        m_install = m_program.install;
        CSysParam& settings = GetSysParam();
        settings.m_Settings.m_strLanguage = "EN";
        testsupport::ConnectedProgram::Options options;
        // The tree case edits the group list, so the groups are asked for. The link flag is left
        // to the cases, which raise it when they want traffic.
        options.groups = true;
        options.connected = false;
        QVERIFY2(m_program.Connect(options, &error), qPrintable(error));
        settings.m_pDeviceModel = settings.m_Catalogue.FindModelByName("KV620R");
    }
    void cleanupTestCase() { m_program.Stop(); }

    void groupTreeAndRows()
    {
        CSysParam& settings = GetSysParam();
        settings.m_bConnected = FALSE;
        const QList<CGroupsVal> saved = settings.m_arrGroups;
        // Nesting goes by one added character: 17A hangs under 17 and 17AB under 17A. 170A adds
        // two characters to 17 and there is no 170 between them, so it must not appear.
        settings.m_arrGroups.append({"17A", "Sub", 2});
        settings.m_arrGroups.append({"17AB", "Sub sub", 2});
        settings.m_arrGroups.append({"170A", "Too long", 2});
        {
            CMonitorChildDialog page;
            QVERIFY(page.Create(6871, nullptr));
            QTreeWidgetItem* root = page.Tree()->topLevelItem(0);
            QCOMPARE(root->text(0), QString("Status Parameter"));
            QCOMPARE(root->childCount(), 1);
            QCOMPARE(root->child(0)->text(0), QString("Sub"));
            QCOMPARE(root->child(0)->childCount(), 1);
            QCOMPARE(root->child(0)->child(0)->text(0), QString("Sub sub"));
            QVERIFY(root->isExpanded());
            QVERIFY(!page.Rows().isEmpty());
            for (const QString& code : page.Rows())
                QVERIFY2(code.startsWith("P17"), qPrintable(code));
            // Column 1 holds the code; column 0 has no text.
            QCOMPARE(page.CellText(0, 1), page.Rows()[0]);
            QCOMPARE(page.CellText(0, 0), QString());
            // Choosing a group shows its rows and makes it bold.
            page.Tree()->setCurrentItem(root->child(0));
            QVERIFY(root->child(0)->font(0).bold());
            // Moving back to the root checks the other half of the rule: the item left behind
            // loses its bold font.
            page.Tree()->setCurrentItem(root);
            QVERIFY(!root->child(0)->font(0).bold());
            // Alternating row colours.
            QAbstractItemModel* model = page.List()->model();
            QCOMPARE(model->data(model->index(0, 1), Qt::BackgroundRole).value<QColor>(),
                     QColor(182, 218, 218));
            QCOMPARE(model->data(model->index(1, 1), Qt::BackgroundRole).value<QColor>(),
                     QColor(224, 239, 239));
        }
        // A database without group "17": no children, the rows still those of "17...".
        settings.m_arrGroups.clear();
        // Rebuilt from the saved copy, so the three groups added above are gone as well as 17
        // itself.
        for (const CGroupsVal& g : saved)
            if (g.m_strGroupNo != "17")
                settings.m_arrGroups.append(g);
        {
            // A new page, since the first one was built from the earlier group list.
            CMonitorChildDialog page;
            QVERIFY(page.Create(6871, nullptr));
            QCOMPARE(page.Tree()->topLevelItem(0)->childCount(), 0);
            QVERIFY(!page.Rows().isEmpty());
            QVERIFY(page.Rows()[0].startsWith("P17"));
        }
        settings.m_arrGroups = saved;
    }

    void readsOnlyTheVisibleRowsWhileConnected()
    {
        CSysParam& settings = GetSysParam();
        // The flag goes down before the page exists; otherwise its worker could read and repaint
        // before the zero counts below are checked.
        settings.m_bConnected = FALSE;
        CMonitorChildDialog page;
        QVERIFY(page.Create(6871, nullptr));
        // The low height matters: the absence checks below need rows that are out of sight.
        page.resize(700, 260);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        page.ShowGroup("0");
        QVERIFY(page.RowCount() > 40);
        QVERIFY(page.IsWorkerRunning());

        // Link down: no reads, no repaints.
        m_drive.ClearRequests();
        // The worker is running during this wait, so a count of zero shows that it holds back
        // while the link is down, not that it has stopped.
        QTest::qWait(600);
        QCOMPARE(m_drive.RequestCount(), size_t(0));
        QCOMPARE(page.RepaintCount(), 0);

        settings.m_bConnected = TRUE;
        QTRY_VERIFY(page.RepaintCount() > 1);
        const QStringList top = page.VisibleCodes();
        QVERIFY(!top.isEmpty());
        QVERIFY(top.size() < page.RowCount());
        QCOMPARE(top[0], page.Rows()[0]);
        m_drive.ClearRequests();
        // Waiting for the last visible code, not the first, gives the pass time to get through the
        // page before the check that the list's final row was left alone.
        QTRY_VERIFY(ReadAddresses(m_drive).count(AddressOf(top.back())));
        QVERIFY(!ReadAddresses(m_drive).count(AddressOf(page.Rows().back())));

        page.List()->verticalScrollBar()->setValue(page.List()->verticalScrollBar()->maximum());
        const QStringList bottom = page.VisibleCodes();
        QCOMPARE(bottom.back(), page.Rows().back());
        QTest::qWait(400); // a pass that began before the scroll ends
        m_drive.ClearRequests();
        QTRY_VERIFY(ReadAddresses(m_drive).count(AddressOf(page.Rows().back())));
        QVERIFY(!ReadAddresses(m_drive).count(AddressOf(top[0])));

        // The values read show in the list.
        m_drive.SetRegister(static_cast<uint16_t>(AddressOf(page.Rows().back())), 7);
        const int last = page.RowCount() - 1;
        CDBPARAMETER p;
        settings.GetParam(page.Rows().back(), p);
        QTRY_COMPARE(page.CellText(last, 3), p.GetValueText(7));
        settings.m_bConnected = FALSE;
        page.close(); // the close event joins the worker
        QVERIFY(!page.IsWorkerRunning());
        // This count covers workers of other pages too, so zero also shows that the earlier cases
        // left none running.
        QCOMPARE(CMonitorChildDialog::RunningWorkers(), 0);
    }

    void unitRule()
    {
        // A local settings object, so the map and the motor flag can be changed without touching
        // the shared one.
        CSysParam settings;
        CDBPARAMETER list;
        list.m_strCode = "P0500";
        list.m_nInput = 1;
        list.m_arrSelects = {{0, "0-mm/s"}, {1, "1-rpm"}, {2, "plain"}};
        list.m_strValue = "1-rpm";
        settings.m_ParamMap.SetAt("P0500", list);
        CDBPARAMETER speed;
        speed.m_strCode = "P0600";
        // The unit field names another parameter here. MonitorUnitText follows it to P0500, takes
        // that row's value and drops the number and dash, so "1-rpm" gives "rpm".
        speed.m_strUnit = "P0500";
        QCOMPARE(MonitorUnitText(settings, speed), QString("rpm"));
        // The value may also be a bare number: 2 picks the entry with that key, and "plain",
        // having no dash, is used whole.
        settings.m_ParamMap.Update("P0500", [](CDBPARAMETER& r) { r.m_strValue = "2"; });
        QCOMPARE(MonitorUnitText(settings, speed), QString("plain"));
        CDBPARAMETER plain;
        // A leading scale is dropped, so "0.01A" gives "A". Speed units follow the motor: "0.1rpm"
        // becomes "mm/s" on a linear one and "mm/s" becomes "rpm" on a rotary one. Capital "RPM"
        // is recognised too.
        const std::tuple<const char*, BOOL, const char*> cases[] = {
            {"0.1rpm", TRUE, "mm/s"}, {"RPM", TRUE, "mm/s"},  {"rpm", FALSE, "rpm"},
            {"mm/s", FALSE, "rpm"},   {"mm/s", TRUE, "mm/s"}, {"0.01A", FALSE, "A"}};
        for (const auto& [unit, linear, expected] : cases) {
            plain.m_strUnit = unit;
            settings.m_bLinearMotor = linear;
            QCOMPARE(MonitorUnitText(settings, plain), QString(expected));
        }
    }

    void databaseSwitchLeavesNoWorkerAtTheReload()
    {
        CSysParam& settings = GetSysParam();
        settings.m_bConnected = TRUE;
        CMainFrameRegistry windows;
        windows.Pages().Register(6871, [](QWidget* host) { return new CMonitorChildDialog(host); });
        QList<int> workersAtOpen;
        windows.SetChildFactory(ChildKind::Function, [&](CMainFrame* frame) {
            // Sampled before the new frame is built, so a number above zero could only come from a
            // worker that outlived the previous window.
            workersAtOpen.append(CMonitorChildDialog::RunningWorkers());
            return new CFunctionDiagramFrame(GetSysParam(), frame->Registry().Pages());
        });
        const QString chosen = settings.m_strDatabaseDir + "/KV620A.mdb";
        platform::SetPromptHandler([chosen](const platform::PromptRequest& r) {
            platform::PromptAnswer a = platform::DefaultAnswer(r);
            if (r.kind == platform::PromptRequest::OpenFile)
                a.path = chosen;
            return a;
        });
        {
            CMainFrame frame(settings, nullptr, windows);
            frame.resize(1300, 900);
            frame.show();
            frame.UpdateCommandStates();
            frame.RunCommand(ID_FUNCTION_VIEW);
            QVERIFY(frame.ChildFrame(ChildKind::Function));
            // The worker is already up before the tree item is clicked below: opening the function
            // view is enough to start it.
            QTRY_COMPARE(CMonitorChildDialog::RunningWorkers(), 1);
            auto* holder =
                qobject_cast<CFunctionDiagramFrame*>(frame.ChildFrame(ChildKind::Function)->widget());
            QVERIFY(holder);
            QTreeWidgetItem* monitoring = holder->View()->RootItem()->child(2)->child(0);
            holder->View()->OnTreeClick(monitoring);
            QTest::qWait(300);
            const QString shot = testenv::BinDir() + "/../kovalin-monitor-page.png";
            QVERIFY(holder->View()->ItemPage(monitoring)->grab().save(shot, "PNG"));

            // The prompt handler supplies the new database. The command then opens the function
            // view a second time, which is why workersAtOpen ends with two entries.
            frame.RunCommand(ID_PARA_DISCONN_VIEW);
            QCOMPARE(settings.m_strDatabase, QString("KV620A.mdb"));
            QCOMPARE(workersAtOpen, (QList<int>{0, 0}));
            QTRY_COMPARE(CMonitorChildDialog::RunningWorkers(), 1);
            frame.Shutdown();
        }
        // Compared without a retry, so the workers must have ended by the time Shutdown and the
        // frame's destructor return.
        QCOMPARE(CMonitorChildDialog::RunningWorkers(), 0);
        platform::SetPromptHandler(nullptr);
        settings.m_bConnected = FALSE;
        // Back to the first model for any later test, on a fresh connection.
        settings.m_strDatabase = "KV620R.mdb";
        QVERIFY(settings.OpenParamDatabase());
        QVERIFY(settings.LoadParameters());
        QVERIFY(settings.LoadGroups());
        QVERIFY(settings.Connect());
    }
};

// QTEST_MAIN creates the application object that widgets need. The class with Q_OBJECT sits in
// this .cpp, so its moc output has to be included below.
QTEST_MAIN(MonitorPageTest)
#include "MonitorPageTest.moc"
