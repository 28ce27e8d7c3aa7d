// The function view: the tree per drive model with stub pages for every id, the page rules, the
// jumps other pages make, the splitters, the EtherCAT edition launch, and the telegram page live
// against the simulated drive.
#include "shell/kovalin/FunctionDiagramView.h"

#include "link/kovalin/ModbusRTUOper.h"
#include "params/kovalin/IniHelpers.h"
#include "params/kovalin/SysParam.h"
#include "platform/kovalin/LangText.h"
#include "shell/controls/CardContainerDlg.h"
#include "shell/controls/SplitterControl.h"
#include "shell/controls/TCard.h"
#include "shell/controls/WebWnd.h"
#include "shell/kovalin/MonitorChildDialog.h"
#include "shell/kovalin/TelegramMonitorChildDialog.h"
#include "sim/drive/DriveSim.h"
#include "support/TestEnv.h"

#include <QComboBox>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTableView>
#include <QTreeWidget>
#include <QtTest>

#include <set>

using namespace kovalin;

namespace {

// StubPage reads this while a view is building its pages, so a test has to fill it before
// constructing the view. init() empties it again before the next test.
std::set<UINT> g_failing; // ids whose page window cannot be made

// Stands in for the real setting pages. It carries nothing but its template id, which is how the
// tests tell one page from another.
class StubPage : public TCard
{
public:
    using TCard::TCard;
    BOOL OnInitDialog() override
    {
        TCard::OnInitDialog();
        resize(300, 200);
        // The base class initialises first, then the stub looks up its own id, so one class can
        // succeed for one page and fail for another within the same view.
        return g_failing.count(GetTemplateId()) ? FALSE : TRUE;
    }
};

// RegisterStubs() and cleanupTestCase() both walk this list. An id left out gets no factory and
// behaves like the unregistered 6896 in failingPagesFollowTheirRules().
const UINT kAllPages[] = {6183, 6197, 6209, 6233, 6814, 6818, 6821, 6829, 6863, 6871, 6872, 6876,
                          6877, 6881, 6882, 6886, 6895, 6896, 6897, 6902, 6908, 6913, 6914};

// Shared by all tests. Some replace or remove entries, and init() puts the stubs back before the
// next test builds a view.
shell::CSettingPages g_pages; // what the views of these cases are given

void RegisterStubs()
{
    // Runs again before each test without unregistering first, so it relies on a later Register()
    // for an id replacing the earlier one.
    for (UINT id : kAllPages)
        g_pages.Register(id, [](QWidget* host) { return new StubPage(host); });
}

// Looks at direct children and returns the first whose column 0 matches. A null parent gives null,
// so calls can be nested: Child(Child(root, "Settings"), "Temperature") is null when the group
// itself is missing.
QTreeWidgetItem* Child(QTreeWidgetItem* parent, const QString& text)
{
    for (int i = 0; parent && i < parent->childCount(); ++i)
        if (parent->child(i)->text(0) == text)
            return parent->child(i);
    return nullptr;
}

// Lists the texts in tree order, so comparing against the result checks the order of the items as
// well as their presence. A missing group gives an empty list.
QStringList Children(CFunctionDiagramView& view, const QString& group)
{
    QStringList out;
    QTreeWidgetItem* g = Child(view.RootItem(), group);
    for (int i = 0; g && i < g->childCount(); ++i)
        out << g->child(i)->text(0);
    return out;
}

} // namespace

class FunctionViewTest : public QObject
{
    Q_OBJECT
    QString m_install;

    // Selects the model and loads its parameters ("" selects none and loads KV620R's).
    void SelectModel(const QString& name)
    {
        // The settings object is shared by the whole process and keeps its model between tests, so
        // a test selects its model before it constructs a view.
        CSysParam& settings = GetSysParam();
        settings.m_strDatabase = (name.isEmpty() ? QString("KV620R") : name) + ".mdb";
        QVERIFY(settings.OpenParamDatabase());
        QVERIFY(settings.LoadParameters());
        QVERIFY(settings.LoadGroups());
        // An empty name leaves the model pointer null although KV620R's database is loaded. That
        // is the state behind the "no model" row of treePerModel().
        settings.m_pDeviceModel = name.isEmpty() ? nullptr : settings.m_Catalogue.FindModelByName(name);
        QVERIFY(name.isEmpty() || settings.m_pDeviceModel);
    }

private slots:
    void initTestCase()
    {
        // Works on a scratch copy of the installation, because a later test writes a script and a
        // log into it.
        m_install = testenv::ScratchDir("functionview") + "/Kovalin";
        QVERIFY(testenv::CopyTree(testenv::BinDir() + "/RoruZiza", m_install + "/RoruZiza"));
        QVERIFY(testenv::CopyTree(testenv::BinDir() + "/Help", m_install + "/Help"));
        QVERIFY(QFile::copy(testenv::BinDir() + "/Telegram.dat", m_install + "/Telegram.dat"));
        // Paths built from the exe directory now lead into the copy.
        SetExeDirectory(m_install);
        // The tests find tree items by their English texts, so the language is set before the
        // first view exists.
        SetUILanguage(LANG_ENGLISH_US);
        CSysParam& settings = GetSysParam();
        settings.m_Settings.m_strLanguage = "EN";
        settings.InitDeviceFolders();
    }
    // Qt Test calls this before each test function and each data row. It undoes the changes a
    // previous test made to g_failing and g_pages.
    void init()
    {
        g_failing.clear();
        RegisterStubs();
    }
    void cleanupTestCase()
    {
        for (UINT id : kAllPages)
            g_pages.Unregister(id);
        // An empty path drops the override, and the program's own directory counts again.
        SetExeDirectory(QString());
    }

    // One row per drive model. The four list columns hold the expected child texts of the four
    // groups, in tree order.
    void treePerModel_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QStringList>("wizard");
        QTest::addColumn<QStringList>("settings");
        QTest::addColumn<QStringList>("monitoring");
        QTest::addColumn<QStringList>("other");
        // The full wizard list. KV620E and KV620P go without the three mode pages between
        // "Initialize" and "Gantry".
        const QStringList modes{"Initialize",  "Position Mode", "Speed Mode",
                                "Torque Mode", "Gantry",        "Soft Landing"};
        // These four close the Settings group in every row, and what a model has extra stands
        // before them. KV620A, for example, gets Control Mode, two presets, Analog Input and then
        // these, eight items in all.
        const QStringList common{"IO Configuration", "Braking Resistor", "Temperature",
                                 "Motor Overload Protection"};
        const QStringList presets{"Preset Location Tasks", "Preset Speed Task"};
        const QStringList plainOther{"Parameter Backup & Restore", "Language"};
        QTest::newRow("KV620E") << "KV620E" << QStringList{"Initialize", "Gantry", "Soft Landing"}
                                << (QStringList{"Control Mode"} + common)
                                << QStringList{"Parameter Monitoring"}
                                << (QStringList{"Networking Parameter Debugging"} + plainOther);
        QTest::newRow("KV620P")
            << "KV620P" << QStringList{"Initialize", "Gantry", "Soft Landing"}
            << (QStringList{"Control Mode", "MAC SETTINGS", "Analog Input", "Analog Output"} + common)
            << QStringList{"PN Telegram Monitoring", "Parameter Monitoring"} << plainOther;
        QTest::newRow("KV620R") << "KV620R" << modes << (QStringList{"Control Mode"} + presets + common)
                                << QStringList{"Parameter Monitoring"} << plainOther;
        QTest::newRow("KV620A") << "KV620A" << modes
                                << (QStringList{"Control Mode"} + presets + QStringList{"Analog Input"} +
                                    common)
                                << QStringList{"Parameter Monitoring"} << plainOther;
        QTest::newRow("KV620C") << "KV620C" << modes << (QStringList{"Control Mode"} + presets + common)
                                << QStringList{"Parameter Monitoring"} << plainOther;
        // Without a model the tree has to match the KV620R row.
        QTest::newRow("no model") << "" << modes << (QStringList{"Control Mode"} + presets + common)
                                  << QStringList{"Parameter Monitoring"} << plainOther;
    }
    void treePerModel()
    {
        QFETCH(QString, model);
        SelectModel(model);
        CFunctionDiagramView view(GetSysParam(), g_pages);
        view.resize(1200, 800);
        QCOMPARE(view.RootItem()->text(0), QString("Function view"));
        QCOMPARE(view.RootItem()->childCount(), 4);
        // QTEST compares with the named column of the current data row.
        QTEST(Children(view, "Wizard"), "wizard");
        QTEST(Children(view, "Settings"), "settings");
        QTEST(Children(view, "Monitoring"), "monitoring");
        QTEST(Children(view, "Other"), "other");
        for (const char* group : {"Wizard", "Settings", "Monitoring", "Other"})
            QVERIFY(Child(view.RootItem(), group)->isExpanded());
        QVERIFY(view.RootItem()->isExpanded());
        // Taken from the tree just built, so the next check ties the handle to the item:
        // HandleItem() gives null exactly when the model has no preset pages, as with KV620E and
        // KV620P.
        const bool presets = Children(view, "Settings").contains("Preset Location Tasks");
        QCOMPARE(view.HandleItem(HandlePresetPosition) != nullptr, presets);
        QCOMPARE(view.HandleItem(HandleNetworking) != nullptr, model == "KV620E");
        QVERIFY(view.HandleItem(HandleIOConfig));
        // The first page made is the one shown.
        QCOMPARE(view.PageHost()->GetActivePage()->GetTemplateId(), 6872u);
    }

    void gantryPageFollowsP2268()
    {
        // The Gantry item is the same for both models, but its page depends on whether the loaded
        // parameters include P2268: KV620R has it and gets 6908, KV620A does not and gets 6233.
        for (const auto& [model, page] : {std::pair<QString, UINT>{"KV620R", 6908}, {"KV620A", 6233}}) {
            SelectModel(model);
            // Checks the premise first, so a changed model database fails here and not as a
            // puzzling page id below.
            QCOMPARE(GetSysParam().HasParamP2268(), page == 6908);
            CFunctionDiagramView view(GetSysParam(), g_pages);
            TCard* gantry = view.ItemPage(Child(Child(view.RootItem(), "Wizard"), "Gantry"));
            QVERIFY(gantry);
            QCOMPARE(gantry->GetTemplateId(), page);
        }
    }

    void failingPagesFollowTheirRules()
    {
        SelectModel("KV620R");
        // Both changes come before the view is constructed, since the constructor already makes
        // the pages.
        g_failing = {6895, 6881}; // Braking Resistor: page first; Preset Location Tasks: item first
        g_pages.Unregister(6896); // Temperature: no page registered yet
        CFunctionDiagramView view(GetSysParam(), g_pages);
        // Where the page is made first, a failure means the item is never added. An unregistered
        // id ends the same way.
        QVERIFY(!Children(view, "Settings").contains("Braking Resistor"));
        QVERIFY(!Children(view, "Settings").contains("Temperature"));
        // Where the item is added first, it stays in the tree and keeps its handle, but has no
        // page behind it. Clicking it or jumping to it must therefore leave the active page alone.
        QTreeWidgetItem* preset = view.HandleItem(HandlePresetPosition);
        QVERIFY(preset);
        QVERIFY(!view.ItemPage(preset));
        QVERIFY(!view.PageHost()->GetPage(6881));
        TCard* before = view.PageHost()->GetActivePage();
        view.OnTreeClick(preset);
        QCOMPARE(view.PageHost()->GetActivePage(), before);
        view.ShowPresetPositionPage(); // no page: nothing happens
        QCOMPARE(view.PageHost()->GetActivePage(), before);
        // 4711 is not among the registered ids, so there is no factory to call and no page comes
        // back.
        QVERIFY(!view.CreateSettingPage(4711));
    }

    void jumpsActivateAndSelect()
    {
        // KV620A is the model whose tree has both preset pages and Analog Input, so all four jumps
        // have a target.
        SelectModel("KV620A");
        CFunctionDiagramView view(GetSysParam(), g_pages);
        view.resize(1200, 800);
        view.show();
        // Pairs each jump method with the handle of the item it should reach. The handle leads to
        // the expected page through ItemPage().
        const std::pair<void (CFunctionDiagramView::*)(), int> jumps[] = {
            {&CFunctionDiagramView::ShowIOConfigPage, HandleIOConfig},
            {&CFunctionDiagramView::ShowPresetSpeedPage, HandlePresetSpeed},
            {&CFunctionDiagramView::ShowAnalogInputPage, HandleAnalogInput},
            {&CFunctionDiagramView::ShowPresetPositionPage, HandlePresetPosition}};
        for (const auto& [jump, handle] : jumps) {
            (view.*jump)();
            QTreeWidgetItem* item = view.HandleItem(handle);
            // A jump has to change two things together, the page shown and the item selected in
            // the tree. Otherwise the tree would point at a different page from the one on screen.
            QCOMPARE(view.PageHost()->GetActivePage(), view.ItemPage(item));
            QCOMPARE(view.Tree()->currentItem(), item);
        }
        // A click on a group does nothing; on an item it shows its page.
        TCard* shown = view.PageHost()->GetActivePage();
        // A group item has no page of its own, so the page shown before stays.
        view.OnTreeClick(Child(view.RootItem(), "Settings"));
        QCOMPARE(view.PageHost()->GetActivePage(), shown);
        QTreeWidgetItem* temperature = Child(Child(view.RootItem(), "Settings"), "Temperature");
        view.OnTreeClick(temperature);
        QCOMPARE(view.PageHost()->GetActivePage(), view.ItemPage(temperature));
        // Pages reach the view through the frame or their own ancestors.
        QCOMPARE(CFunctionDiagramView::ActiveView(view.PageHost()->GetActivePage()), &view);
    }

    void layoutAndSplitterDrag()
    {
        SelectModel("KV620R");
        CFunctionDiagramView view(GetSysParam(), g_pages);
        view.resize(1203, 803);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        // Ratio 5: the tree a sixth of the width, the help pane a sixth of the height.
        const int treeWidth = (1201 - 3) / 6;
        // With the view at 1203 by 803, the tree gets (1201 - 3) / 6 = 199 pixels and the page
        // host 798 * 5 / 6 = 665. The 3 is the thickness of a splitter bar, so the host starts at
        // x = 202 and is 1202 - 202 = 1000 wide, and the help pane starts at y = 668.
        const int hostHeight = static_cast<int>((801 - 3) * 5.0 / 6.0);
        // QRect::right() is left + width - 1, hence the + 1 to get the width.
        QCOMPARE(view.Tree()->geometry().right() + 1, treeWidth);
        QCOMPARE(view.PageHost()->geometry(), QRect(treeWidth + 3, 0, 1202 - (treeWidth + 3), hostHeight));
        QCOMPARE(view.HelpPane()->geometry().top(), hostHeight + 3);
        QCOMPARE(view.VSplitter()->geometry().left(), treeWidth);
        QCOMPARE(view.HSplitter()->geometry().top(), hostHeight);
        // Zero means the bar has not been dragged and the ratio still decides.
        QCOMPARE(view.FixedTreeWidth(), 0);

        // Drag the vertical bar 60 pixels right, the horizontal one 40 up.
        CSplitterControl* v = view.VSplitter();
        QTest::mousePress(v, Qt::LeftButton, {}, QPoint(1, 100));
        // Built by hand so that the event reports the left button as held. For a move, the button
        // that caused the event is NoButton. Going from x = 1 to x = 61 makes the 60 pixels.
        QMouseEvent move(QEvent::MouseMove, QPointF(61, 100), v->mapToGlobal(QPointF(61, 100)), Qt::NoButton,
                         Qt::LeftButton, {});
        QApplication::sendEvent(v, &move);
        QTest::mouseRelease(v, Qt::LeftButton, {}, QPoint(61, 100));
        QCOMPARE(view.FixedTreeWidth(), treeWidth + 60);
        QCOMPARE(view.Tree()->geometry().right() + 1, treeWidth + 60);
        CSplitterControl* h = view.HSplitter();
        QTest::mousePress(h, Qt::LeftButton, {}, QPoint(100, 1));
        // From y = 1 to y = -39 is 40 pixels up, which takes the host from 665 to 625.
        QMouseEvent up(QEvent::MouseMove, QPointF(100, -39), h->mapToGlobal(QPointF(100, -39)), Qt::NoButton,
                       Qt::LeftButton, {});
        QApplication::sendEvent(h, &up);
        QTest::mouseRelease(h, Qt::LeftButton, {}, QPoint(100, -39));
        QCOMPARE(view.FixedHostHeight(), hostHeight - 40);
        QCOMPARE(view.PageHost()->height(), hostHeight - 40);
        // Fixed in pixels: a larger view keeps them.
        view.resize(1500, 1000);
        // By the ratio the tree would now be (1498 - 3) / 6 = 249 wide. The dragged 259 has to
        // win.
        QCOMPARE(view.Tree()->geometry().right() + 1, treeWidth + 60);
        QCOMPARE(view.PageHost()->height(), hostHeight - 40);
    }

    void helpPaneShowsThePage()
    {
        SelectModel("KV620R");
        CFunctionDiagramView view(GetSysParam(), g_pages);
        // A name that leads out of the help folder must end at the same URL as an empty name.
        view.ShowHelp("../secret");
        QCOMPARE(view.HelpPane()->m_view->CurrentUrl(), GetSysParam().GetHelpPageUrl(""));
    }

    void networkingAsksARunningCopyElseStartsOne()
    {
        SelectModel("KV620E");
        // The process id keeps test runs that overlap from answering on each other's local server.
        const QString name = QString("Tessvane-test-%1").arg(QCoreApplication::applicationPid());
        CFunctionDiagramView::SetEtherCATEditionName(name);
        const QString folder = QDir(m_install + "/tessvane").absolutePath();
        QDir().mkpath(folder);
        const QString log = folder + "/starts.log";
        QFile::remove(log);
        QFile script(folder + "/Tessvane");
        QVERIFY(script.open(QIODevice::WriteOnly));
        // The script adds one line to a log beside itself on each start, so the log's content
        // tells how many times it was launched.
        script.write("#!/bin/sh\necho started >> \"$(dirname \"$0\")/starts.log\"\n");
        script.close();
        // Without the execute bit the script could not be started as a program.
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QCOMPARE(CFunctionDiagramView::EtherCATEditionPath(), folder + "/Tessvane");

        CFunctionDiagramView view(GetSysParam(), g_pages);
        QTreeWidgetItem* networking = view.HandleItem(HandleNetworking);
        QVERIFY(networking);
        // The networking item has no page. A click on it contacts or starts the other program
        // instead.
        QVERIFY(!view.ItemPage(networking));
        {
            // The block limits the server's life. Once it ends nobody listens under the name, and
            // the second click has to start a copy.
            QLocalServer server;
            // Clears a socket that a crashed run may have left under the name, which would make
            // listen() fail.
            QLocalServer::removeServer(name);
            QVERIFY(server.listen(name));
            int asked = 0;
            connect(&server, &QLocalServer::newConnection, &server, [&] {
                ++asked;
                delete server.nextPendingConnection();
            });
            view.OnTreeClick(networking);
            // QTRY_COMPARE runs the event loop while it waits, which newConnection needs in order
            // to arrive.
            QTRY_COMPARE(asked, 1);
        }
        // Gives a copy started by mistake time to write its log before the file is checked.
        QTest::qWait(300);
        QVERIFY(!QFile::exists(log)); // the running copy was asked, nothing started
        view.OnTreeClick(networking);
        QTRY_VERIFY(QFile::exists(log));
        // Waits a little longer so that a second start would also show up. The log must hold
        // exactly one line.
        QTest::qWait(200);
        QFile f(log);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("started\n"));
        // The name is static and would otherwise carry over to later views.
        CFunctionDiagramView::SetEtherCATEditionName("Tessvane");
    }

    void telegramPageLiveOnThePnModel()
    {
        // Replaces two stubs with the real dialogs for this test. It has to happen before the view
        // is constructed.
        g_pages.Register(6871, [](QWidget* host) { return new CMonitorChildDialog(host); });
        g_pages.Register(6814, [](QWidget* host) { return new CTelegramMonitorChildDialog(host); });
        sim::DriveSim drive;
        QVERIFY(drive.Start());
        drive.SeedFromModelDatabase((m_install + "/RoruZiza/Devices_En/KV620P.mdb").toStdString());
        drive.SeedStatusRegisters();
        drive.SetLowWordFirst(true);
        // The low byte of the address is the last two digits of the parameter number in hex: P0918
        // gives 18 = 0x12, P0920 gives 20 = 0x14.
        drive.SetRegister(0x0912, 0x0407); // P0918, the control word of the shipped telegram
        drive.SetRegister(0x0914, 0x0237); // P0920, its status word
        CSysParam& settings = GetSysParam();
        SelectModel("KV620P");
        settings.m_strPortName = QString::fromStdString(drive.SlavePath());
        settings.m_nBaud = 57600;
        settings.m_strProtocol = "8-N-2";
        QVERIFY(settings.Connect());
        settings.m_bConnected = TRUE;
        {
            CFunctionDiagramView view(settings, g_pages);
            view.resize(1400, 850);
            view.show();
            QVERIFY(QTest::qWaitForWindowExposed(&view));
            QTreeWidgetItem* pn = Child(Child(view.RootItem(), "Monitoring"), "PN Telegram Monitoring");
            QVERIFY(pn);
            view.OnTreeClick(pn);
            auto* page = qobject_cast<CTelegramMonitorChildDialog*>(view.ItemPage(pn));
            QVERIFY(page);
            QCOMPARE(view.PageHost()->GetActivePage(), page);
            // The values come from the drive while the event loop runs, so the check repeats until
            // they arrive. 0x0407 is shown without its leading zero.
            QTRY_COMPARE(page->CellText(CTelegramMonitorChildDialog::Send, 0, 2), QString("407H"));
            QTRY_COMPARE(page->CellText(CTelegramMonitorChildDialog::Receive, 0, 2), QString("237H"));
            // Row 0 holds the whole word and the bits follow from row 1, so row n shows bit n - 1.
            // 0x0407 ends in binary 0111: row 3 is bit 2 and set, row 4 is bit 3 and clear.
            QCOMPARE(page->CellText(CTelegramMonitorChildDialog::Send, 1, 0), QString("bit0"));
            QCOMPARE(page->CellText(CTelegramMonitorChildDialog::Send, 3, 2), QString("1"));
            QCOMPARE(page->CellText(CTelegramMonitorChildDialog::Send, 4, 2), QString("0"));
            QTRY_VERIFY(page->RefreshCount() > 0);
            QTest::qWait(100);
            const QString shot = testenv::BinDir() + "/../kovalin-function-view.png";
            QVERIFY(view.grab().save(shot, "PNG"));
        }
        // The view is gone by now, and its pages must have ended their workers with it. The link
        // is closed and the drive stopped after that, so no worker loses them in mid-use.
        QCOMPARE(CMonitorChildDialog::RunningWorkers(), 0);
        settings.m_bConnected = FALSE;
        CloseLink(&settings.m_ModbusOper);
        drive.Stop();
    }
};

// Supplies main() with a QApplication. The .moc include below is needed because the Q_OBJECT class
// is defined in a .cpp file.
QTEST_MAIN(FunctionViewTest)
#include "FunctionViewTest.moc"
