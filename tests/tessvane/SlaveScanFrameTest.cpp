// The slave scan dialog and the main frame's scan, slave selection, status poll and status bar on
// in-process simulated lines with the database-choice fixture folder and the shipped fault
// dictionary.
#include "link/tessvane/ECATMaster.h"
#include "params/tessvane/SysParam.h"
#include "platform/UserPrompt.h"
#include "platform/tessvane/LangText.h"
#include "shell/tessvane/EtherCATDeviceScanDlg.h"
#include "shell/tessvane/MainFrame.h"
#include "shell/tessvane/ParaViewLink.h"
#include "sim/ethercat/EcatDriveModel.h"
#include "sim/ethercat/EcatDriveStatus.h"
#include "tests/ethercat/EcatTestUtil.h"
#include "tests/support/TestEnv.h"
#include "tests/tessvane/ModalAnswer.h"
#include "tests/tessvane/TvFixtures.h"

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QStatusBar>
#include <QTableWidget>
#include <QtTest>

#include <memory>

using namespace tessvane;

namespace {

// The parameter view as the frame sees it.
struct ViewLog
{
    // Goes up with each view constructed, so a selection that replaces the view shows as the next
    // number.
    int made = 0;
    CProjectModule* built = nullptr;
    // Starts at -1, which is neither TRUE nor FALSE, so a test can tell that EnableLinkControls
    // has not been called yet.
    int enabled = -1;
};

// Stands in for the real parameter view and writes each call to a log that the test owns. The log
// is held by reference and has to outlive the view.
class SlaveView : public QWidget, public ISlaveParamView
{
public:
    explicit SlaveView(ViewLog& log) : m_log(log) { ++m_log.made; }
    BOOL BuildGroupTree(CProjectModule* module) override
    {
        // The module is noted before the null check, so a call with null also shows up in the log.
        m_log.built = module;
        return module != nullptr;
    }
    void EnableLinkControls(BOOL enable) override { m_log.enabled = enable; }

private:
    ViewLog& m_log;
};

// QTableWidget::item returns null for a cell that was never filled. Such a cell reads as an empty
// string here, the same as a cell with empty text.
QString Cell(QTableWidget* list, int row, int column)
{
    QTableWidgetItem* item = list->item(row, column);
    return item ? item->text() : QString();
}

} // namespace

class TvSlaveScanFrameTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<ecattest::SimulatedAdapters> m_lines;
    // Made once in initTestCase and shared by all the tests, so cleanup has to take out the link
    // and the modules that a test left in it.
    std::unique_ptr<CSysParam> m_settings;
    // The texts of the prompts since init, oldest first. The handler answers at once, so no
    // message box blocks a test.
    QStringList m_prompts;
    // The answer to Yes/No prompts; other prompts are answered with IDOK.
    int m_answer = IDYES;
    ViewLog m_view;
    int m_compareOpened = 0;

    sim::EcatSegment& Line() { return m_lines->Segment(0); }
    // Positions count from 1, as on the bus, while the segments of m_lines count from 0.
    sim::EcatSlave& Slave(int pos) { return Line().Slave(pos); }
    QString Description(size_t line) const { return QString::fromStdString(m_lines->Description(line)); }
    // Gives the frame its test windows. The lambdas capture this, so a frame made with them must
    // not outlive the test object.
    CMainFrameRegistry Windows()
    {
        CMainFrameRegistry windows;
        windows.SetChildFactory(ChildKind::Parameter,
                                [this](CMainFrame*) -> QWidget* { return new SlaveView(m_view); });
        // An empty dialog is enough here, because the tests count the openings and look at nothing
        // inside.
        windows.SetToolDialog(ID_PARAM_COMPARE, [this](CMainFrame*) {
            ++m_compareOpened;
            auto* dialog = new QDialog;
            dialog->setObjectName("135");
            return dialog;
        });
        return windows;
    }
    // The scan of the first adapter, accepted.
    static void ScanAndAccept(QDialog* dialog)
    {
        // The click runs the scan before it returns, so the dialog is accepted with the results
        // already in it.
        dialog->findChild<QPushButton*>("6753")->click();
        dialog->accept();
    }
    // Runs a scan through the menu command. A failed QCOMPARE in here leaves this helper and not
    // the calling test, which then runs on with the failure recorded.
    void Scan(CMainFrame& frame)
    {
        // Has to exist before the command runs: the dialog is modal, so RunCommand does not return
        // until something has answered it.
        tvtest::ModalAnswer answer("6180", &ScanAndAccept);
        frame.RunCommand(ID_SCAN_SLAVES);
        QCOMPARE(answer.Count(), 1);
    }
    static QString PaneText(CMainFrame& frame, int pane) { return frame.StatusPaneLabel(pane)->text(); }
    static QColor PaneColour(CMainFrame& frame, int pane)
    {
        // The background is read from the label's palette, so the frame has to colour a pane
        // through the Window role for the colour checks to see it.
        return frame.StatusPaneLabel(pane)->palette().color(QPalette::Window);
    }
    // Waits until the poll has run `cycles` more cycles and the frame has drawn them.
    static void WaitCycles(CMainFrame& frame, int cycles)
    {
        // The target is taken from the counter's present value. With 7 cycles done and 2 asked
        // for, the wait ends at 9 or later.
        const int until = frame.StatusPoll().Cycles() + cycles;
        QTRY_VERIFY_WITH_TIMEOUT(frame.StatusPoll().Cycles() >= until, 20000);
        // Delivers what the last cycle may have queued for the frame, so that a check right after
        // the wait sees the panes drawn.
        QCoreApplication::processEvents();
    }

private slots:
    void initTestCase()
    {
        platform::SetPromptHandler([this](const platform::PromptRequest& r) {
            // Kept before answering, so m_prompts.last() is the text of the latest prompt.
            m_prompts.append(r.text);
            // The low four bits of a message box style hold the button set and the icon flags lie
            // above them. A style of 0x24, Yes/No with a question icon, masks to 4 and still
            // counts as MB_YESNO.
            return platform::PromptAnswer{(r.style & 0xF) == MB_YESNO ? m_answer : IDOK, {}};
        });
        platform::SetLanguageTextFile(testenv::BinDir() + "/tessvane/RoruZiza/Default.ini");
        m_settings = std::make_unique<CSysParam>();
        m_settings->m_strDatabaseDir = tvfixture::MakeDevicesFolder("tv_scan_frame_devices");
        // An empty path means that the folder could not be made. Failing here keeps the tests from
        // running without databases.
        QVERIFY(!m_settings->m_strDatabaseDir.isEmpty());
        // The fault texts and colours expected on the status bar depend on this dictionary, so a
        // failed load ends the run here.
        QVERIFY(m_settings->m_DeviceErrors.LoadFromDatabase(testenv::BinDir() +
                                                            "/tessvane/RoruZiza/InnerData.sqlite"));
    }
    void cleanupTestCase()
    {
        m_settings.reset();
        // The handler captures this, so it is taken out before the test object goes.
        platform::SetPromptHandler({});
        platform::SetLanguageTextFile(QString());
    }
    void init()
    {
        // Line 0: two drives of one database, one without a database, another maker's device
        // and one that fails its configuration; line 1: nothing.
        m_lines = std::make_unique<ecattest::SimulatedAdapters>(std::vector<int>{5, 0});
        sim::EcatDriveModel drive;
        // Firmware versions in tenths by position: 21 is 2.1 and 300 is 30.0. The last two are not
        // decisive, because slaves 4 and 5 are changed below so that no version is used from them.
        const int versions[] = {21, 300, 21, 0, 21};
        for (int pos = 1; pos <= 5; ++pos) {
            drive.Seed(Slave(pos), uint16_t(versions[pos - 1]));
            // Attached to all five alike. The code passed here is the one the status bar test
            // later writes to 0x0500 to open the factory access.
            sim::EcatDriveStatus::Attach(*sim::EcatDriveHook::Attach(Slave(pos)), 9052, false);
        }
        // Without CoE there are no objects to read a version from, and the scan lists the slave as
        // a foreign device.
        Slave(4).SetCoE(false);
        // The slave answers on the line but will not enter PRE-OP, so its row shows a
        // configuration failure with a reason.
        Slave(5).RefuseState(sim::EcatSlave::kPreOp, 0x0011);
        m_prompts.clear();
        m_answer = IDYES;
        // Assigned in place, which also puts enabled back to -1 for the next test.
        m_view = {};
        m_compareOpened = 0;
    }
    // Takes the shared settings back to their start. The link goes first and the simulated lines
    // last, because the link works on those lines and must not be left without them.
    void cleanup()
    {
        m_settings->SetLink(nullptr);
        ReleaseSlaveModules(*m_settings);
        m_settings->m_bDeviceInfoValid = 0;
        m_lines.reset();
    }

    void dialogProbesEachAdapterOnceAndScansTheChosenOne()
    {
        // The settings take over the link, so the test does not delete it. SetLink(nullptr) in
        // cleanup takes it out again.
        auto* link = new CECATMaster(Description(0));
        QVERIFY(link->Open()); // the application's link
        m_settings->SetLink(link);
        // Taken after Open, which configures the slaves itself, so the comparison below counts
        // just the dialog's probe.
        const int configured = ecattest::SimulatedAdapters::Configurations(Slave(1));

        // The constructor already probes the adapters, so the list can be checked without showing
        // the dialog.
        CEtherCATDeviceScanDlg dialog(*m_settings);
        QCOMPARE(dialog.objectName(), QString("6180"));
        QCOMPARE(dialog.windowTitle(), QString::fromUtf8("EtherCAT 扫描"));
        QCOMPARE(dialog.Adapters()->count(), 1); // the empty line is not offered
        QCOMPARE(dialog.Adapters()->itemText(0), Description(0));
        QCOMPARE(ecattest::SimulatedAdapters::Configurations(Slave(1)), configured + 1);
        // Frames on the empty line prove that it was asked and then left out, not skipped.
        QVERIFY(m_lines->Segment(1).FramesReceived() > 0);
        // No adapter counts as chosen until a scan has run, even with a single one in the list.
        QVERIFY(dialog.GetAdapterName().isEmpty());
        QVERIFY(dialog.findChild<QLabel*>("HintText")->text().contains("CAP_NET_RAW"));

        // The link is opened again so that finding it closed after the click is the work of the
        // scan and not of the earlier probe.
        QVERIFY(link->Reconnect());
        dialog.findChild<QPushButton*>("6753")->click();
        QVERIFY(!link->IsLinkOpen()); // one adapter at a time
        QTableWidget* list = dialog.SlaveList();
        QCOMPARE(list->columnCount(), 3);
        QCOMPARE(list->horizontalHeaderItem(1)->text(), QString::fromUtf8("从站地址"));
        QCOMPARE(list->horizontalHeaderItem(2)->text(), QString::fromUtf8("从站信息"));
        QCOMPARE(list->columnWidth(0), 30);
        QCOMPARE(list->columnWidth(1), 90);
        QCOMPARE(list->rowCount(), 5);
        const QStringList texts = {"Test_2.1.mdb",
                                   QString::fromUtf8("调试软件未集成软件版本：30.0， 请联系厂家人员"),
                                   "Test_2.1.mdb", QString::fromUtf8("非我司设备")};
        // The first four texts are fixed and compared whole. The fifth row ends in a reason
        // supplied by the link, so its start alone is checked below.
        for (int row = 0; row < 4; ++row) {
            QCOMPARE(Cell(list, row, 0), QString());
            QCOMPARE(Cell(list, row, 1), QString::number(row + 1));
            QCOMPARE(Cell(list, row, 2), texts[row]);
        }
        QVERIFY(Cell(list, 4, 2).startsWith(QString::fromUtf8("从站配置失败：")));
        QCOMPARE(dialog.GetAdapterName(), Description(0));
        QCOMPARE(int(dialog.Slaves().size()), 5);
        dialog.resize(520, 560);
        dialog.show();
        // The window must be on the screen before it is grabbed, or the picture may be taken
        // before the first layout and paint.
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QVERIFY(dialog.grab().save(testenv::ShotPath("tessvane-scan.png")));
        dialog.reject();
        QVERIFY(!link->IsLinkOpen()); // Cancel leaves it closed
    }

    void scanBuildsTheSlavesAndGoesOnline()
    {
        CMainFrame frame(*m_settings, Windows());
        frame.resize(1500, 700);
        frame.show();
        // Set up before LoadFrame, because loading the frame opens the modal scan dialog by
        // itself.
        tvtest::ModalAnswer answer("6180", &ScanAndAccept);
        QVERIFY(frame.LoadFrame());
        QCOMPARE(answer.Count(), 1);
        // Only the two slaves with a database are offered; they share its definitions.
        QComboBox* selector = frame.SlaveSelector();
        QCOMPARE(selector->count(), 2);
        QCOMPARE(selector->itemText(0), QString::fromUtf8("从站[1] - Test_2.1.mdb"));
        QCOMPARE(selector->itemText(1), QString::fromUtf8("从站[3] - Test_2.1.mdb"));
        // Slaves 1 and 3 use the same database: one set of definitions is loaded, and each slave
        // gets its own project module on it.
        QCOMPARE(m_settings->m_pGlobalModuleAgent->m_Modules.GetCount(), 1);
        QCOMPARE(m_settings->m_pProjectModuleAgent->m_Modules.GetCount(), 2);
        QCOMPARE(selector->currentIndex(), 0);
        // The address is the slave's position on the line, not its index in the selector. Index 0
        // is slave 1 here and index 1 is slave 3.
        QCOMPARE(int(m_settings->m_nSlaveAddr), 1);
        QCOMPARE(m_settings->m_pCurModule, m_settings->m_pProjectModuleAgent->FindModule("1"));
        // A new link on the scanned adapter, open; the view shows the slave; the whole machine opens.
        auto* link = dynamic_cast<CECATMaster*>(m_settings->m_pLink);
        QVERIFY(link && link->IsLinkOpen());
        // The link goes by the adapter's name, while the scan dialog works with its description.
        QCOMPARE(link->AdapterName(), QString::fromStdString(m_lines->Name(0)));
        QCOMPARE(m_view.made, 1);
        QCOMPARE(m_view.built, m_settings->m_pCurModule);
        QCOMPARE(m_compareOpened, 1);
        QVERIFY(frame.StatusPoll().IsRunning());
        // The panes follow the poll, which runs beside the test, so the first look has to wait for
        // it. The next pane is compared at once and must be drawn no later than this one.
        QTRY_COMPARE_WITH_TIMEOUT(PaneText(frame, 0), QString::fromUtf8("在线"), 10000);
        QCOMPARE(PaneText(frame, 1), QString("RDY"));
        QTRY_COMPARE(m_view.enabled, 1);
        QVERIFY(frame.Action(ID_COM_DISCONN)->isEnabled());
        QVERIFY(!frame.Action(ID_COM_CONNECT)->isEnabled());

        // Choosing the other slave: its position and module, a new view on it; the poll runs on.
        Slave(3).ClearRequests();
        selector->setCurrentIndex(1);
        // Qt emits activated for a choice by the user and not for setCurrentIndex, so the test has
        // to emit it itself.
        emit selector->activated(1);
        QCOMPARE(int(m_settings->m_nSlaveAddr), 3);
        QCOMPARE(m_settings->m_pCurModule, m_settings->m_pProjectModuleAgent->FindModule("3"));
        QCOMPARE(m_view.made, 2);
        QCOMPARE(m_view.built, m_settings->m_pCurModule);
        // Requests at slave 3 show that the running poll has moved to the new address without a
        // restart by the test.
        QTRY_VERIFY_WITH_TIMEOUT(!Slave(3).Requests().empty(), 10000);
        frame.Shutdown();
        QVERIFY(!frame.StatusPoll().IsRunning());
    }

    void cablePulledGoesOfflineAndComesBack()
    {
        CMainFrame frame(*m_settings, Windows());
        Scan(frame);
        QTRY_COMPARE_WITH_TIMEOUT(PaneText(frame, 0), QString::fromUtf8("在线"), 10000);

        // A break after position 0 leaves no slave reachable, and -1 further down mends the cable.
        Line().PullCableAfter(0);
        QTRY_COMPARE_WITH_TIMEOUT(PaneText(frame, 0), QString::fromUtf8("离线"), 20000);
        QCOMPARE(PaneColour(frame, 0), QColor(128, 128, 128));
        // Offline, the panes go back to placeholders, so no old reading stays on show as if it
        // were current.
        QCOMPARE(PaneText(frame, 1), QString("--"));
        QCOMPARE(PaneText(frame, 4), QString::fromUtf8("转矩：--"));
        QVERIFY(!m_settings->m_pLink->IsLinkOpen());
        QTRY_COMPARE(m_view.enabled, 0);
        Line().PullCableAfter(-1);
        // No command is given here: the link has to come back by itself once the slaves answer.
        QTRY_COMPARE_WITH_TIMEOUT(PaneText(frame, 0), QString::fromUtf8("在线"), 10000);
        QVERIFY(m_settings->m_pLink->IsLinkOpen());

        // After the user's disconnect nothing reconnects, whatever the cable does.
        frame.RunCommand(ID_COM_DISCONN);
        QCOMPARE(m_prompts.last(), GetLangString("IDS_MainFrm_14"));
        QVERIFY(!m_settings->m_pLink->IsLinkOpen());
        QTRY_COMPARE_WITH_TIMEOUT(PaneText(frame, 0), QString::fromUtf8("离线"), 10000);
        Line().PullCableAfter(0);
        Line().PullCableAfter(-1);
        // Two further cycles give an unwanted reconnect the chance to happen. Checking at once
        // would pass even if the next cycle opened the link.
        WaitCycles(frame, 2);
        QVERIFY(!m_settings->m_pLink->IsLinkOpen());
        QCOMPARE(PaneText(frame, 0), QString::fromUtf8("离线"));
        QVERIFY(frame.Action(ID_COM_CONNECT)->isEnabled());

        // A double click on the link-state pane connects: the link is opened afresh.
        const int configured = ecattest::SimulatedAdapters::Configurations(Slave(1));
        QTest::mouseDClick(frame.StatusPaneLabel(0), Qt::LeftButton);
        // Compared without waiting, so the connect has to be complete when the double click has
        // been handled.
        QCOMPARE(ecattest::SimulatedAdapters::Configurations(Slave(1)), configured + 1);
        QVERIFY(m_settings->m_pLink->IsLinkOpen());
        QCOMPARE(m_settings->m_bDeviceInfoValid.load(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(PaneText(frame, 0), QString::fromUtf8("在线"), 10000);
        // ... and online it reconnects too (close and open).
        QTest::mouseDClick(frame.StatusPaneLabel(0), Qt::LeftButton);
        QCOMPARE(ecattest::SimulatedAdapters::Configurations(Slave(1)), configured + 2);

        // No slave answers: the connect fails with the EtherCAT causes.
        Line().PullCableAfter(0);
        // The handler is called directly. The failure is reported through a prompt, whose text
        // says why no slave may have answered.
        frame.OnConnect();
        QVERIFY(m_prompts.last().startsWith(QString::fromUtf8("连接失败，可能原因：\n 1 ")));
        QVERIFY(m_prompts.last().contains(QString::fromUtf8("网线")));
        QVERIFY(m_prompts.last().contains("CAP_NET_RAW"));
        // The failed connect must take back the 1 that the successful one set, or the device data
        // would still count as valid.
        QCOMPARE(m_settings->m_bDeviceInfoValid.load(), 0);
        frame.Shutdown();
    }

    void emergencyStopFaultAndAccessOnTheStatusBar()
    {
        CMainFrame frame(*m_settings, Windows());
        frame.resize(1500, 700);
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        // Set before the scan, so the first poll already finds these values: 0x950 comes back as
        // fault 950.0 in pane 3 and 1234 as the speed in pane 5.
        Slave(1).SetObject16(0x2020, 0x03, 1);
        Slave(1).SetObject32(0x2030, 0x40, 0x950); // a warning
        Slave(1).SetObject16(0x2009, 0x05, 1234);
        Scan(frame);
        QTRY_COMPARE_WITH_TIMEOUT(PaneText(frame, 3),
                                  QString::fromUtf8("[双击查看详情>>][可复位] A950.0 过载警告"), 10000);
        QCOMPARE(PaneColour(frame, 3), QColor(255, 255, 128));
        // The stored fault is the bare key; the letter A and the reset hint belong to the pane's
        // text.
        QCOMPARE(m_settings->m_strCurFault, QString("950.0"));
        QCOMPARE(PaneText(frame, 5), QString::fromUtf8("转速：       1234 rpm"));
        // The active stop blinks: both looks come by.
        QTRY_COMPARE_WITH_TIMEOUT(PaneColour(frame, 2), QColor(233, 73, 27), 10000);
        QVERIFY(frame.statusBar()->grab().save(testenv::ShotPath("tessvane-status-bar.png")));
        QTRY_COMPARE_WITH_TIMEOUT(PaneColour(frame, 2), QColor(Qt::white), 10000);
        QCOMPARE(PaneText(frame, 2), QString::fromUtf8("急停"));

        // The factory access follows 0x0500: written with the code, the drive reports it open.
        QCOMPARE(m_settings->m_bFactoryAccess.load(), 0);
        QVERIFY(m_settings->m_pLink->WriteReg16(1, 0x0500, 9052, 10));
        // The flag is waited for because it follows what the drive reports back, not the write
        // itself.
        QTRY_COMPARE_WITH_TIMEOUT(m_settings->m_bFactoryAccess.load(), 1, 10000);

        // Grade 1 on its red; an unknown code shows the key it was looked up by.
        Slave(1).SetObject32(0x2030, 0x40, 0x101);
        // Waiting for the colour is enough to tell the new fault from the old one, since the
        // warning's yellow was there before. The text is then compared in part.
        QTRY_COMPARE_WITH_TIMEOUT(PaneColour(frame, 3), QColor(233, 73, 27), 10000);
        QVERIFY(PaneText(frame, 3).contains(QString::fromUtf8("[不可复位] E101.0")));
        Slave(1).SetObject32(0x2030, 0x40, 0xABC);
        // The hex digits are shown as they stand. With no dictionary entry there is no letter, no
        // reset hint and no description, and the pane has a colour of its own.
        QTRY_COMPARE_WITH_TIMEOUT(PaneText(frame, 3), QString::fromUtf8("[双击查看详情>>]ABC.0"), 10000);
        QCOMPARE(PaneColour(frame, 3), QColor(238, 116, 81));
        frame.Shutdown();
    }

    void rescanWhileThePollRunsAndAScanWithoutUsableSlaves()
    {
        CMainFrame frame(*m_settings, Windows());
        Scan(frame);
        // Waits until the poll has really worked on the link, so the second scan meets a busy poll
        // and not one that has just started.
        QTRY_COMPARE_WITH_TIMEOUT(PaneText(frame, 0), QString::fromUtf8("在线"), 10000);
        Scan(frame); // the poll runs: it stops, the modules go, all is made anew
        // Still 2 and not 4: the second scan replaces the entries and does not add to them.
        QCOMPARE(frame.SlaveSelector()->count(), 2);
        QCOMPARE(m_settings->m_pProjectModuleAgent->m_Modules.GetCount(), 2);
        QVERIFY(frame.StatusPoll().IsRunning());

        // Cancel: the poll resumes, the rest stays.
        {
            // Kept in its own block so that this answer is gone before the next Scan sets up
            // another one for the same dialog.
            tvtest::ModalAnswer cancel("6180", [](QDialog* d) { d->reject(); });
            frame.RunCommand(ID_SCAN_SLAVES);
        }
        QVERIFY(frame.StatusPoll().IsRunning());
        QCOMPARE(frame.SlaveSelector()->count(), 2);

        // Nothing usable: no selector item, no modules, no poll.
        for (int pos : {1, 3})
            Slave(pos).SetObject16(0x2002, 0x01, 300);
        // Both usable slaves now report 300, the version that already left slave 2 without a
        // database, so none of the five can be offered.
        Scan(frame);
        QCOMPARE(frame.SlaveSelector()->count(), 0);
        QCOMPARE(m_settings->m_pProjectModuleAgent->m_Modules.GetCount(), 0);
        // The old modules are gone, so the current module must be null and not point at one of
        // them.
        QCOMPARE(m_settings->m_pCurModule, nullptr);
        QVERIFY(!frame.StatusPoll().IsRunning());
        QCOMPARE(PaneText(frame, 0), QString::fromUtf8("离线"));
        frame.Shutdown();
    }
};

// Supplies main with a QApplication, which the widgets need. The moc output is included below
// because the Q_OBJECT class is defined in this source and not in a header.
QTEST_MAIN(TvSlaveScanFrameTest)
#include "SlaveScanFrameTest.moc"
