// The whole-machine window over three slaves of the in-process simulated segment (two on the
// fixture database, one on the shipped model): its tabs, the recipe page's export and import with
// the request log of the download, the factory access before it, the software reset, the progress
// and failure dialogs, the two comparison pages, the copy between slaves and the SDO test page.
#include "shell/tessvane/ParamCompareDlg.h"

#include "params/tessvane/MachineRecipe.h"
#include "platform/UserPrompt.h"
#include "shell/controls/TreeComboBox.h"
#include "shell/tessvane/ShellRegistration.h"
#include "shell/tessvane/SlaveTransferDlgs.h"
#include "sim/drive/FactoryAccessGuard.h"
#include "sim/ethercat/EcatDriveHook.h"
#include "tests/tessvane/TvSegment.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

#include <memory>

using namespace tessvane;

namespace {
QString U(const char* text)
{
    return QString::fromUtf8(text);
}
using Writes = QList<std::tuple<int, int, int>>; // slave, register, value
} // namespace

// One segment, one settings object and one open link serve all the tests. init() resets flags,
// prompts and request logs but not the values held by the drives, so a test that depends on
// particular values seeds them itself, and some put a register back at their end. Expected traffic
// is checked through AllWrites() and Reads(), which turn the slaves' request logs back into
// register numbers.
class TvMachineParamsTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<ecattest::InProcessLine> m_line;
    std::unique_ptr<CSysParam> m_settings;
    CGlobalModule* m_fixture = nullptr;
    std::shared_ptr<sim::FactoryAccessGuard> m_guard;
    QStringList m_prompts;
    // Has to be set before a call that opens a file dialog, since the prompt handler answers
    // during that call.
    QString m_path; // the file dialogs' answer
    QString m_dir;
    QStringList m_failedShown; // the failure lists that came up, closed at once
    QTimer m_closer;

    // The downloads of every slave, slave by slave in time order of each slave's log.
    Writes AllWrites()
    {
        struct Entry
        {
            std::chrono::steady_clock::time_point time;
            int slave, reg, value;
        };
        // The entries are gathered slave by slave and then sorted by time. The sort is stable, so
        // requests with equal time stamps keep the order of their slave's log, with the lower
        // slave first. Only the first two data bytes count, low byte first and unsigned: a written
        // -3 appears as 0xFFFD.
        std::vector<Entry> all;
        for (int pos = 1; pos <= 3; ++pos)
            for (const auto& r : m_line->segment.Slave(pos).Requests())
                if (!r.upload && r.data.size() >= 2)
                    all.push_back({r.time, pos, sim::EcatDriveHook::RegisterOf(r.index, r.subindex),
                                   r.data[0] | (r.data[1] << 8)});
        std::stable_sort(all.begin(), all.end(),
                         [](const Entry& a, const Entry& b) { return a.time < b.time; });
        Writes out;
        for (const Entry& e : all)
            out.append({e.slave, e.reg, e.value});
        return out;
    }
    // The registers read from a slave, in order.
    QList<int> Reads(int slave)
    {
        QList<int> out;
        for (const auto& r : m_line->segment.Slave(slave).Requests())
            if (r.upload)
                out.append(sim::EcatDriveHook::RegisterOf(r.index, r.subindex));
        return out;
    }
    void SetRegister(int slave, int reg, uint16_t value)
    {
        // The value goes straight into the slave's object and not over the link, so it leaves no
        // download for AllWrites() to find.
        m_line->segment.Slave(slave).SetObject16(sim::EcatDriveModel::ObjectIndex(uint16_t(reg)),
                                                 sim::EcatDriveModel::ObjectSubindex(uint16_t(reg)), value);
    }
    static QStringList Row(const QTreeWidget* list, int row)
    {
        QStringList out;
        for (int c = 0; c < list->columnCount(); ++c)
            out << list->topLevelItem(row)->text(c);
        return out;
    }
    // Slaves 1 and 2 as at the start, whatever the tests before wrote.
    void Reseed(int offset1, int offset2)
    {
        // Each parameter gets its default plus the slave's offset. P0001 has the default -5, so
        // offset 1 gives -4 and offset 2 gives -3. Slave 3 is left as it is.
        for (auto [pos, offset] : {std::pair{1, offset1}, std::pair{2, offset2}})
            tvtest::SeedObjects(m_line->segment.Slave(pos), *m_fixture,
                                [offset](const CGlobalVariable& v) { return v.m_nDefault + offset; });
    }
    void ClearRequests()
    {
        for (int pos = 1; pos <= 3; ++pos)
            m_line->segment.Slave(pos).ClearRequests();
    }
    CProjectVariable* Var(int slave, const char* code)
    {
        // Neither lookup is checked for null, so the slave must have a module and the code must
        // exist in that module's database.
        return m_settings->m_pProjectModuleAgent->FindModule(QString::number(slave))->FindVariable(code);
    }
    QString WriteFile(const char* name, const QByteArray& text)
    {
        const QString path = m_dir + "/" + name;
        QFile f(path);
        // Truncating lets tests reuse a name. The file is closed when f goes out of scope, so the
        // text is on disk before the caller hands the path on.
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(text);
        return path;
    }
    void Untick()
    {
        // Clears the tick that selects a parameter for download and the mark that its raw value is
        // valid, in all modules. Without this an import could send what an earlier one had ticked.
        for (CProjectModule* m : m_settings->m_pProjectModuleAgent->m_Modules)
            for (CProjectVariable* v : m->m_Variables)
                v->m_bChecked = v->m_bRawValid = 0;
    }

private slots:
    void initTestCase()
    {
        platform::SetPromptHandler([this](const platform::PromptRequest& r) {
            platform::PromptAnswer a = platform::DefaultAnswer(r);
            // File dialogs are logged by their filter and answered with m_path; all other prompts
            // are logged by their text and get the default answer. Tests can so compare the whole
            // sequence of prompts in one list.
            if (r.kind == platform::PromptRequest::SaveFile || r.kind == platform::PromptRequest::OpenFile) {
                m_prompts.append(QStringLiteral("file: ") + r.filter);
                a.path = m_path;
                return a;
            }
            m_prompts.append(r.text);
            return a;
        });
        // A failure list would wait for the engineer: note it and close it.
        connect(&m_closer, &QTimer::timeout, this, [this] {
            // The timer keeps firing inside the dialog's own modal event loop, which is what lets
            // it close a list the test is blocked on. The code in the first row is noted, so an
            // unexpected failure shows up as a non-empty m_failedShown. Other modal dialogs are
            // left open.
            if (auto* list = qobject_cast<CTranslateFailedDialog*>(QApplication::activeModalWidget())) {
                m_failedShown << list->RowText(0, 1);
                list->reject();
            }
        });
        m_closer.start(20);
        m_dir = testenv::ScratchDir("tv-machine");
        m_line = std::make_unique<ecattest::InProcessLine>(3);
        m_fixture =
            LoadGlobalModule("Test_2.1.mdb", tvtest::MakeFixtureDatabase(m_dir, "Test_2.1.mdb"), QString());
        CGlobalModule* shipped = LoadGlobalModule("KV620E_2.1.mdb", tvtest::ShippedModel(), QString());
        QVERIFY(m_fixture && shipped);
        m_settings = std::make_unique<CSysParam>();
        m_settings->Load(testenv::BinDir() + "/tessvane/"); // the access code; the link's settings
        // Slaves 1 and 2 share one definition while slave 3 has another, in which for example
        // P0607 has two decimals. The comparison and copy tests need both cases.
        tvtest::AddModules(*m_settings, m_fixture, {1, 2});
        tvtest::AddModules(*m_settings, shipped, {3});
        // The offset is the slave number, so the two slaves on the same definition start with
        // different values.
        for (int pos : {1, 2})
            tvtest::SeedObjects(m_line->segment.Slave(pos), *m_fixture,
                                [pos](const CGlobalVariable& v) { return v.m_nDefault + pos; });
        tvtest::SeedObjects(m_line->segment.Slave(3), *shipped,
                            [](const CGlobalVariable& v) { return v.m_nDefault; });
        for (int pos = 1; pos <= 3; ++pos) {
            m_line->segment.Slave(pos).SetObject16(0x2020, 0x05, 0); // 0x2004, the software reset
            m_line->segment.Slave(pos).SetObject16(0x2005, 0x01, 0); // 0x0500, the access code
        }
        // Slave 1 refuses its factory parameter P0607 until the access code reached 0x0500.
        auto hook = sim::EcatDriveHook::Attach(m_line->segment.Slave(1));
        // 9052 is the code the import is expected to write to 0x0500. The guard gives the tests a
        // drive that really refuses P0607, so sending the code too late would show as a failed
        // write.
        m_guard = std::make_shared<sim::FactoryAccessGuard>(std::set<uint16_t>{0x0607}, 9052);
        hook->AddBehaviour(m_guard);
        sim::EcatDriveModel::SeedStandardObjects(m_line->segment.Slave(1), 1);
        // The link is opened last, when the objects are seeded and the guard is in place.
        QVERIFY(tvtest::LinkOnSegment(*m_settings, 1));
    }
    void cleanupTestCase()
    {
        tvtest::CloseSegment(m_settings, m_line);
        // The handler captured this object, so it must not outlive the test.
        platform::SetPromptHandler(nullptr);
    }
    void init()
    {
        m_prompts.clear();
        m_failedShown.clear();
        // Access counts as granted, so no password dialog comes up; the tests about the dialog set
        // this back to 0 themselves.
        m_settings->m_bFactoryAccess = 1;
        Untick();
        ClearRequests();
    }

    void windowHoldsTheFourTabs()
    {
        auto* window = new CParamCompareDlg(*m_settings);
        // The window is never deleted here. The guarded pointer turns null once it has deleted
        // itself after closing.
        QPointer<CParamCompareDlg> alive(window);
        QCOMPARE(window->objectName(), QString("135"));
        QCOMPARE(window->windowTitle(), U("整机参数管理"));
        QTabWidget* tabs = window->Tabs();
        QCOMPARE(tabs->count(), 4);
        const char* const labels[] = {"轴间参数复制", "轴间参数比较", "整机配方比较", "整机配方管理"};
        const int ids[] = {6810, 1022, 1023, 6182};
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(tabs->tabText(i), U(labels[i]));
            QCOMPARE(tabs->widget(i)->objectName(), QString::number(ids[i]));
        }
        QCOMPARE(tabs->currentIndex(), 0);
        // Page 6812 exists in the window but has no tab, so indexOf gives -1.
        QVERIFY(window->Page(6812) && tabs->indexOf(window->Page(6812)) < 0);
        CMachineParamManageDlg* page = window->RecipePage();
        QVERIFY(page->Box(CMachineParamManageDlg::IDC_UPDATE_BEFORE_EXPORT)->isChecked());
        QVERIFY(!page->Box(CMachineParamManageDlg::IDC_DOWNLOAD)->isChecked());
        tabs->setCurrentWidget(page);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        // A QDialog hides itself on Escape by default, which would leave an empty tab; the page
        // has to stay visible for both keys.
        for (Qt::Key key : {Qt::Key_Escape, Qt::Key_Return}) {
            QTest::keyClick(page, key);
            QVERIFY(page->isVisible());
        }
        QVERIFY(window->grab().save(testenv::ShotPath("tessvane-machine-params.png"), "PNG"));
        QVERIFY(window->close());
        // The deletion runs through the event loop after close() has returned, so it is waited
        // for.
        QTRY_VERIFY(!alive);
    }

    void exportReadsTheDrivesFirst()
    {
        CMachineParamManageDlg page(*m_settings);
        // A stale value on purpose. The drive holds the default plus 1, that is -5 + 1 = -4, and
        // the export must replace 77 with it before writing the file.
        Var(1, "P0001")->m_nRawValue = 77;
        m_path = m_dir + "/machine"; // the extension is added
        // A file left by an earlier run would let the check below pass without any export.
        QFile::remove(m_path + ".ras");
        // The parameter view repaints from the model while the job runs: the worker leaves the
        // model alone (ThreadSanitizer watches).
        QTimer view;
        std::int64_t seen = 0;
        connect(&view, &QTimer::timeout, this, [this, &seen] {
            // Summing the values makes the timer really read each variable, once per millisecond,
            // while the export is under way.
            for (const CProjectModule* m : m_settings->m_pProjectModuleAgent->m_Modules)
                for (const CProjectVariable* v : m->m_Variables)
                    seen += v->m_nRawValue;
        });
        view.start(1);
        page.OnExport();
        view.stop();
        QCOMPARE(m_prompts, (QStringList{U("file: 整机配方文件  RAS files (*.ras)"), U("导出配方成功")}));
        QCOMPARE(Var(1, "P0001")->m_nRawValue, m_fixture->FindVariable("P0001")->m_nDefault + 1); // read back
        QFile written(m_path + ".ras");
        QVERIFY(written.open(QIODevice::ReadOnly));
        const QByteArray bytes = written.readAll();
        // The file has to match, byte for byte, a recipe built now from the refreshed model. Its
        // sections are named by slave number and database, as in [1-Test_2.1.mdb], with plain line
        // feeds.
        QCOMPARE(bytes, BuildMachineRecipe(*m_settings->m_pProjectModuleAgent));
        QVERIFY(bytes.startsWith("[1-Test_2.1.mdb]\n"));
        QVERIFY(bytes.contains("\n[3-KV620E_2.1.mdb]\n"));
        QVERIFY(AllWrites().isEmpty());
        QVERIFY(m_failedShown.isEmpty());

        // Without the update the model's values go out as they are; a file that cannot be made
        // says so.
        page.Box(CMachineParamManageDlg::IDC_UPDATE_BEFORE_EXPORT)->setChecked(false);
        Var(1, "P0001")->m_nRawValue = 77;
        m_prompts.clear();
        // The folder does not exist, so the file cannot be created. Two prompts are due, the file
        // dialog and the failure text, and 77 survives because this time the drives are not read.
        m_path = m_dir + "/no-such-folder/machine.ras";
        page.OnExport();
        QCOMPARE(m_prompts.size(), 2);
        QVERIFY(m_prompts[1].startsWith(U("整机配方导出失败：")));
        QCOMPARE(Var(1, "P0001")->m_nRawValue, 77);
    }

    void noScanYetExportsAnEmptyFile()
    {
        CSysParam none; // no modules, no link
        CMachineParamManageDlg page(none);
        m_path = m_dir + "/empty.ras";
        // With no modules there are no sections to write, yet the export counts as a success and
        // leaves a file of zero bytes.
        page.OnExport();
        QCOMPARE(m_prompts.last(), U("导出配方成功"));
        QCOMPARE(QFileInfo(m_path).size(), qint64(0));
        m_prompts.clear();
        m_path = WriteFile("any.ras", "[1-Test_2.1.mdb]\nP0001=5\n");
        page.Box(CMachineParamManageDlg::IDC_DOWNLOAD)->setChecked(true);
        // The section finds no module to go to. Import and reset must end quietly without a link:
        // the file dialog stays the only prompt, with neither an error nor a success message.
        page.OnImport();
        page.OnSoftReset();
        QCOMPARE(m_prompts, QStringList{U("file: 整机配方文件 RAS files (*.ras)")});
        QVERIFY(AllWrites().isEmpty());
    }

    void importWithDownloadAndRestart()
    {
        CMachineParamManageDlg page(*m_settings);
        // The last two characters of a code are decimal, while the register is usually written in
        // hex: P0B10 is 0x0B0A and P0917 is 0x0911. The value 0x1F is read as 31. The lines are
        // deliberately out of register order.
        m_path = WriteFile("in.ras", "[1-Test_2.1.mdb]\nP0001=5\nP0B10=0x1F\nP0917=1.00\nP0607=9\n"
                                     "[2-Test_2.1.mdb]\nP0001=-3\n[3-KV620E_2.1.mdb]\nP0001=1\n");
        page.OnImport();
        QVERIFY(AllWrites().isEmpty()); // without the box: the model only
        QCOMPARE(Var(1, "P0B10")->m_nRawValue, 31);
        QVERIFY(Var(1, "P0B10")->m_bChecked);
        QVERIFY(!Var(1, "P0917")->m_bChecked); // read-only

        // The first import left its ticks behind; they are cleared so that the second one must
        // select the parameters itself.
        Untick();
        page.Box(CMachineParamManageDlg::IDC_DOWNLOAD)->setChecked(true);
        page.Box(CMachineParamManageDlg::IDC_RESTART)->setChecked(true);
        page.OnImport();
        // The order matters. The code goes to all three slaves before any parameter, since slave 1
        // refuses P0607 without it. The parameters follow slave by slave in register order, not in
        // the order of the file, and without the read-only P0917. The resets come last, after all
        // the values are written.
        QCOMPARE(AllWrites(), (Writes{{1, 0x0500, 9052},
                                      {2, 0x0500, 9052},
                                      {3, 0x0500, 9052},
                                      {1, 0x0001, 5},
                                      {1, 0x0607, 9},
                                      {1, 0x0B0A, 31},
                                      {2, 0x0001, 0xFFFD},
                                      {3, 0x0001, 1},
                                      {1, 0x2004, 1},
                                      {2, 0x2004, 1},
                                      {3, 0x2004, 1}}));
        QVERIFY(m_failedShown.isEmpty());

        // The reset button alone.
        ClearRequests();
        page.findChild<QPushButton*>("6706")->click();
        QCOMPARE(AllWrites(), (Writes{{1, 0x2004, 1}, {2, 0x2004, 1}, {3, 0x2004, 1}}));
    }

    void withoutFactoryAccessTheFactoryParametersStayBehind()
    {
        m_settings->m_bFactoryAccess = 0;
        CMachineParamManageDlg page(*m_settings);
        page.Box(CMachineParamManageDlg::IDC_DOWNLOAD)->setChecked(true);
        m_path = WriteFile("factory.ras", "[1-Test_2.1.mdb]\nP0001=6\nP0607=8\n");
        // Import blocks while the password dialog is open, so the answer is queued beforehand and
        // runs in the dialog's event loop.
        QTimer::singleShot(0, [] {
            if (auto* login = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                login->reject();
        });
        // An earlier test may have unlocked slave 1, so a wrong code locks it. The refused direct
        // write proves the lock, and the log is then cleared so that these two attempts do not
        // count as the import's.
        QVERIFY(m_settings->m_pLink->WriteReg16(1, 0x0500, 0, 1)); // locked again
        QVERIFY(!m_settings->m_pLink->WriteParamByCode(1, "P0607", 8, 1));
        ClearRequests();
        page.OnImport();
        // Cancelling the password does not cancel the import: P0001 is still written, no code is
        // sent, and P0607 is held back instead of being tried and refused.
        QCOMPARE(AllWrites(), (Writes{{1, 0x0001, 6}}));
        // A single prompt reports what was held back, naming each parameter by slave and code.
        QCOMPARE(m_prompts.filter(U("厂家权限")).size(), 1);
        QVERIFY(m_prompts.filter(U("厂家权限"))[0].contains("1: P0607"));

        // No factory parameter ticked and no access: no code, no question.
        Untick();
        ClearRequests();
        m_path = WriteFile("plain.ras", "[2-Test_2.1.mdb]\nP0001=4\n");
        // Nothing is queued to answer a password dialog here, so if one came up the test would
        // hang instead of passing.
        page.OnImport();
        QCOMPARE(AllWrites(), (Writes{{2, 0x0001, 4}}));

        // The password dialog answered with the code: the code to every slave, then all of it.
        Untick();
        ClearRequests();
        m_path = m_dir + "/factory.ras";
        QTimer::singleShot(0, [] {
            auto* login = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!login)
                return;
            // Control 6688 takes the password and button 1 confirms it.
            login->findChild<QLineEdit*>("6688")->setText("9052");
            login->findChild<QPushButton*>("1")->click();
        });
        page.OnImport();
        // The code goes to slaves 2 and 3 as well, although the file has nothing for them.
        QCOMPARE(
            AllWrites(),
            (Writes{
                {1, 0x0500, 9052}, {2, 0x0500, 9052}, {3, 0x0500, 9052}, {1, 0x0001, 6}, {1, 0x0607, 8}}));
        QVERIFY(m_failedShown.isEmpty()); // the drive took P0607
        // Register 0x0607 lies in object 0x2006, subindex 0x08. Reading the slave's own object
        // proves that the guard let the value through, with the low byte first.
        QCOMPARE(m_line->segment.Slave(1).Object(0x2006, 0x08).value(), (std::vector<uint8_t>{8, 0}));
    }

    void aFileWithABadValueChangesNothing()
    {
        CMachineParamManageDlg page(*m_settings);
        page.Box(CMachineParamManageDlg::IDC_DOWNLOAD)->setChecked(true);
        Var(1, "P0001")->m_nRawValue = 12;
        // The bad value stands on a read-only parameter and after a good line. The file is still
        // refused as a whole, so the valid P0001=5 must not reach the model either.
        m_path = WriteFile("bad.ras", "[1-Test_2.1.mdb]\nP0001=5\nP0917=abc\n");
        page.OnImport();
        QCOMPARE(Var(1, "P0001")->m_nRawValue, 12);
        QVERIFY(AllWrites().isEmpty());
        QVERIFY(m_prompts.last().contains("P0917=abc"));
    }

    void twoSlavesListOnlyWhatDiffers()
    {
        CParamCompareCurrentChildDlg page(*m_settings);
        QCOMPARE(page.First()->count(), 3);
        QCOMPARE(page.First()->itemText(2), QString("Slave_3: KV620E_2.1.mdb"));
        QCOMPARE(page.Second()->currentIndex(), 0);
        QCOMPARE(page.List()->headerItem()->text(3), U("驱动器1"));
        // Both boxes start on the first entry, so a comparison straight after opening is of slave
        // 1 with itself. It is refused before anything is read.
        page.OnCompare(); // both on slave 1
        QCOMPARE(m_prompts, QStringList{U("对比从站为同一从站！")});
        QVERIFY(Reads(1).isEmpty());

        // Slave 2 as slave 1 but for a read-only, a ShowType 4 and a hidden parameter: nothing.
        Reseed(1, 1);
        SetRegister(2, 0x0911, 7); // P0917, RW 2
        SetRegister(2, 0x060C, 7); // P0612, ShowType 4 and ShowLevel 2
        page.Second()->setCurrentIndex(1);
        m_prompts.clear();
        page.OnCompare();
        QVERIFY(m_prompts.isEmpty());
        QCOMPARE(page.List()->topLevelItemCount(), 0);
        // The two are left out at different points: P0917 is read and its difference not listed,
        // while P0612 is not even requested from the drive.
        QVERIFY(Reads(2).contains(0x0911));
        QVERIFY(!Reads(2).contains(0x060C)); // never read

        SetRegister(2, 0x0001, 4);
        SetRegister(2, 0x0B0A, 0x2A);
        page.OnCompare();
        QCOMPARE(page.List()->topLevelItemCount(), 2);
        // Slave 1 still holds -5 + 1 = -4 and 0 + 1 = 0x1 from the seeding. The rows are numbered
        // from 001, and hexadecimal parameters keep their 0x form.
        QCOMPARE(Row(page.List(), 0), (QStringList{"001", "P0001", "First", "-4", "4"}));
        QCOMPARE(Row(page.List(), 1), (QStringList{"002", "P0B10", "Hex", "0x1", "0x2A"}));

        // The texts by the first slave's definition: P0607 has two decimals on slave 3.
        page.First()->setCurrentIndex(2);
        page.Second()->setCurrentIndex(0);
        page.OnCompare();
        // Searched by code, since two different models may differ in many parameters. Slave 3
        // holds raw 50, shown as 0.50. Slave 1 holds raw 1, shown as 0.01 because the two decimals
        // of slave 3's definition are used for both columns.
        const auto found = std::find_if(page.Rows().begin(), page.Rows().end(),
                                        [](const CCompareItem& r) { return r.m_strCode == "P0607"; });
        QVERIFY(found != page.Rows().end());
        QCOMPARE(found->m_strValue1, QString("0.50"));
        QCOMPARE(found->m_strValue2, QString("0.01"));
        page.resize(700, 300);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QVERIFY(page.grab().save(testenv::ShotPath("tessvane-compare-slaves.png"), "PNG"));
        QVERIFY(AllWrites().isEmpty());
    }

    void machineAgainstARecipe()
    {
        Reseed(1, 2);
        CParamCompareAllSlaveChildDlg page(*m_settings);
        QCOMPARE(page.List()->columnCount(), 6);
        page.OnCompare(); // no path
        QVERIFY(Reads(1).isEmpty() && m_prompts.isEmpty());

        // 31 equals the 0x1F in the recipe, so P0B10 must not be listed although the notation
        // differs.
        SetRegister(1, 0x0B0A, 31);
        // In slave 1's section P0001 matches with -4 and P0612 differs but is hidden. The section
        // without a dash and the one for slave 7, which has no module, are passed over without a
        // message.
        page.Path()->setText(WriteFile("compare.ras",
                                       "[1-Test_2.1.mdb]\nP0B10=0x1F\nP0917=3.00\nP0612=5\n"
                                       "P0001=-4\n[2-Test_2.1.mdb]\nP0001=4\n[nodash]\nP0001=9\n"
                                       "[7-none]\nP0001=1\n"));
        page.OnCompare();
        QVERIFY(m_prompts.isEmpty());
        QCOMPARE(page.List()->topLevelItemCount(), 2);
        // Unlike the comparison of two slaves, this one does list a read-only parameter. Raw 1
        // with two decimals shows as 0.01 against 3.00.
        QCOMPARE(Row(page.List(), 0),
                 (QStringList{"001", "1", "P0917", "Scaled", "0.01", "3.00"})); // RW 2 too
        QCOMPARE(Row(page.List(), 1), (QStringList{"002", "2", "P0001", "First", "-3", "4"}));
        // The model keeps what the drives said.
        QCOMPARE(Var(1, "P0917")->m_nRawValue, 1);
        QCOMPARE(Var(2, "P0001")->m_nRawValue, -3);
        QCOMPARE(Var(1, "P0B10")->m_nRawValue, 31);
        QVERIFY(!Var(1, "P0917")->m_bChecked);
        page.resize(700, 300);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QVERIFY(page.grab().save(testenv::ShotPath("tessvane-compare-recipe.png"), "PNG"));

        // A bad file is refused before the drives are read.
        ClearRequests();
        page.Path()->setText(WriteFile("bad-compare.ras", "[1-Test_2.1.mdb]\nP0001=5\nP0917=abc\n"));
        page.OnCompare();
        // The rows of the comparison before are gone, so old results cannot be taken for those of
        // the refused file.
        QCOMPARE(page.List()->topLevelItemCount(), 0);
        QVERIFY(m_prompts.last().contains("P0917=abc"));
        QVERIFY(Reads(1).isEmpty());
        m_path = m_dir + "/compare.ras";
        page.findChild<QPushButton*>("1054")->click();
        QCOMPARE(page.Path()->text(), m_path);
        // init() does not restore drive values, so the register is put back here for the tests
        // that follow.
        SetRegister(1, 0x0B0A, 0);
    }

    void copyBetweenSlaves()
    {
        CSalveParamCopyDlg page(*m_settings);
        QListWidget* targets = page.Targets();
        QCOMPARE(targets->count(), 3);
        // Slave 1 is the source at the start, so its entry cannot be picked as a target.
        QVERIFY(!(targets->item(0)->flags() & Qt::ItemIsEnabled));
        QVERIFY(targets->item(1)->flags() & Qt::ItemIsEnabled);
        QVERIFY(page.Box(CSalveParamCopyDlg::IDC_WRITE_TARGETS)->isChecked());
        CComboTreeCtrl* tree = page.Groups()->Tree();
        QTreeWidgetItem* root = tree->topLevelItem(0);
        QCOMPARE(root->text(0), U("所有参数"));
        QTreeWidgetItem* top = tree->FindItem("Top");
        QTreeWidgetItem* subA = tree->FindItem("Sub A");
        QTreeWidgetItem* subA3 = tree->FindItem("Sub A3");
        QVERIFY(top && subA && subA3 && subA3->parent() == subA && subA->parent() == top);
        // The image number follows the depth in the tree, 1 for Top and 3 for Sub A3, which lies
        // two levels below it.
        QCOMPARE(top->data(0, CSalveParamCopyDlg::kImageRole).toInt(), 1);
        QCOMPARE(subA3->data(0, CSalveParamCopyDlg::kImageRole).toInt(), 3);
        QVERIFY(subA3->isExpanded() || subA->isExpanded());

        // Nothing ticked: nothing read or written, and still the end message.
        page.OnExecute();
        QCOMPARE(m_prompts, QStringList{U("拷贝完成")});
        QVERIFY(Reads(1).isEmpty() && AllWrites().isEmpty());

        // "全选" ticks the source too, which receives nothing. Read-only and ShowType 4
        // parameters are read but never written; slave 3 gets P0607 in its own two decimals.
        page.Box(CSalveParamCopyDlg::IDC_SELECT_ALL)->click();
        QCOMPARE(targets->item(0)->checkState(), Qt::Checked);
        page.Box(CSalveParamCopyDlg::IDC_RESTART_TARGETS)->setChecked(true);
        // The value is carried over as a number, not as raw digits. 20 without decimals stays 20
        // on slave 2 and becomes 20.00, raw 2000, on slave 3.
        SetRegister(1, 0x0607, 20);
        subA3->setCheckState(0, Qt::Checked);
        m_prompts.clear();
        page.OnExecute();
        QCOMPARE(Reads(1), (QList<int>{0x0607, 0x060C, 0x0922}));
        // The access code goes to the source as well, ahead of the values. The values and the
        // resets go just to slaves 2 and 3, though the source is ticked too.
        QCOMPARE(AllWrites(), (Writes{{1, 0x0500, 9052},
                                      {2, 0x0500, 9052},
                                      {3, 0x0500, 9052},
                                      {2, 0x0607, 20},
                                      {3, 0x0607, 2000},
                                      {2, 0x2004, 1},
                                      {3, 0x2004, 1}}));
        QCOMPARE(m_prompts, QStringList{U("拷贝完成")});
        QCOMPARE(Var(3, "P0607")->m_nRawValue, 2000);

        // Unticked again: nothing the second time. A ticked group above an unticked leaf selects
        // nothing by itself.
        subA3->setCheckState(0, Qt::Unchecked);
        ClearRequests();
        page.OnExecute();
        QVERIFY(Reads(1).isEmpty() && AllWrites().isEmpty());
        subA->setCheckState(0, Qt::Checked);
        subA3->setCheckState(0, Qt::Unchecked);
        page.OnExecute();
        QVERIFY(page.SelectedGroups().empty());
        QVERIFY(AllWrites().isEmpty());

        // Without writing: the access code still goes out, the targets' model changes. A value
        // slave 3 cannot hold (over 64.00) is left and named.
        page.Box(CSalveParamCopyDlg::IDC_WRITE_TARGETS)->setChecked(false);
        // 65 would be raw 6500 on slave 3, above its limit of 6400. Slave 2 has no such trouble
        // and takes 65, while slave 3 keeps the 2000 from the copy before.
        SetRegister(1, 0x0607, 65);
        subA3->setCheckState(0, Qt::Checked);
        m_prompts.clear();
        page.OnExecute();
        QCOMPARE(AllWrites(), (Writes{{1, 0x0500, 9052}, {2, 0x0500, 9052}, {3, 0x0500, 9052}}));
        QCOMPARE(Var(2, "P0607")->m_nRawValue, 65);
        QCOMPARE(Var(3, "P0607")->m_nRawValue, 2000);
        // The first prompt names the value left out and the second is the usual end message, so a
        // skipped value does not stop the copy.
        QCOMPARE(m_prompts.size(), 2);
        QVERIFY(m_prompts[0].endsWith("3: P0607"));

        // No factory access and the dialog cancelled: no code, and the factory parameter stays.
        m_settings->m_bFactoryAccess = 0;
        page.Box(CSalveParamCopyDlg::IDC_WRITE_TARGETS)->setChecked(true);
        // Resets are downloads too, so the box is cleared to let the check for no writes speak for
        // the parameters alone.
        page.Box(CSalveParamCopyDlg::IDC_RESTART_TARGETS)->setChecked(false);
        QTimer::singleShot(0, [] {
            if (auto* login = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                login->reject();
        });
        ClearRequests();
        page.OnExecute();
        QVERIFY(AllWrites().isEmpty());
        // Without access P0607 is not even read from the source. The other two are read but cannot
        // be written, which is why no download at all is expected.
        QCOMPARE(Reads(1), (QList<int>{0x060C, 0x0922}));

        page.resize(640, 360);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        page.Groups()->showPopup();
        // The drop-down is not part of what page.grab() renders, so its tree is painted over the
        // picture at the place it has on screen.
        QImage shot = page.grab().toImage();
        QPainter painter(&shot);
        const QPoint at = page.mapFromGlobal(page.Groups()->DropDownRect().topLeft());
        painter.drawPixmap(at, tree->grab());
        painter.end();
        QVERIFY(shot.save(testenv::ShotPath("tessvane-copy.png"), "PNG"));
        page.Groups()->CloseDropDown();
        // Puts back the seeded value, default 0 plus 1, which the test replaced with 20 and then
        // 65.
        SetRegister(1, 0x0607, 1);
    }

    void sdoTestReadsOneObject()
    {
        CSDOParamTestDlg page(*m_settings);
        QCOMPARE(page.Subindex()->value(), 1);
        struct Case
        {
            const char* index;
            int subindex;
            int groups; // bytes shown; -1: the edit unchanged
        } const cases[] = {{"1000", 0, 4},  {"0x1008", 0, 40}, {"1009", 0, 600},
                           {"1000", 1, -1}, {"100A", 0, -1},   {"zz", 0, -1}};
        for (const Case& c : cases) {
            page.Result()->setText("before");
            page.Index()->setText(c.index);
            page.Subindex()->setValue(c.subindex);
            page.OnRead();
            if (c.groups < 0) {
                QCOMPARE(page.Result()->text(), QString("before"));
                continue;
            }
            // Each byte takes three characters, two hex digits and a blank, so 4 bytes give 12
            // characters and 600 give 1800.
            QCOMPARE(page.Result()->text().size(), c.groups * 3);
        }
        page.Index()->setText("1000");
        page.Subindex()->setValue(0);
        page.OnRead();
        QCOMPARE(page.Result()->text(), QString("92 01 02 00 "));
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QVERIFY(page.grab().save(testenv::ShotPath("tessvane-sdo-test.png"), "PNG"));
    }

    void progressAndFailureDialogs()
    {
        CSlaveProgressDlg progress;
        // The first argument is the slave and the second the direction, 1 for upload and 0 for
        // download.
        progress.OnMessage(WM_SLAVE_PROGRESS_TEXT, 2, 1);
        QCOMPARE(progress.Text()->text(), U("上传站号[2]参数..."));
        progress.OnMessage(WM_SLAVE_PROGRESS_TEXT, 3, 0);
        QCOMPARE(progress.Text()->text(), U("下载站号[3]参数..."));
        progress.OnMessage(WM_SLAVE_PROGRESS, 50, 0);
        // As an unsigned WPARAM, -1 is a huge number; the bar has to keep its 50 and not jump to
        // the end.
        progress.OnMessage(WM_SLAVE_PROGRESS, WPARAM(-1), 0); // ignored
        QCOMPARE(progress.Bar()->value(), 50);
        progress.show();
        QVERIFY(QTest::qWaitForWindowExposed(&progress));
        QVERIFY(progress.grab().save(testenv::ShotPath("tessvane-slave-progress.png"), "PNG"));
        // A worker that ended before the dialog shows still ends its wait.
        progress.OnMessage(CSlaveProgressDlg::WM_SLAVE_TRANSFER_DONE, 0, 0);
        progress.RunUntilDone();

        CRWDataItem a, b;
        a.m_nSlave = 4;
        a.m_nAddress = 1;
        a.m_strCode = "P0001";
        a.m_strName = "First";
        b.m_nSlave = 12;
        b.m_strCode = "P0B10";
        b.m_strName = "Hex";
        // The dialog is given pointers to the items, so they are declared before it and outlive
        // it.
        CTranslateFailedDialog failed({&a, &b});
        QCOMPARE(failed.windowTitle(), U("读写参数失败反馈信息"));
        // Slave numbers are padded to three digits: 4 becomes 004 and 12 becomes 012.
        QCOMPARE(failed.RowText(0, 0), QString("004"));
        QCOMPARE(failed.RowText(1, 0), QString("012"));
        QCOMPARE(failed.RowText(0, 1), QString("P0001"));
        QCOMPARE(failed.RowText(0, 2), QString("First"));
        QCOMPARE(failed.RowText(0, 3), QString("Fail"));
        QCOMPARE(failed.List()->model()->headerData(1, Qt::Horizontal).toString(), U("通信地址"));
        failed.show();
        QVERIFY(QTest::qWaitForWindowExposed(&failed));
        QVERIFY(failed.grab().save(testenv::ShotPath("tessvane-transfer-failed.png"), "PNG"));
    }

    void theFrameOpensTheWindowAnewAfterItClosed()
    {
        CMainFrameRegistry windows;
        RegisterShellWindows(windows);
        CMainFrame frame(*m_settings, std::move(windows));
        frame.RunCommand(ID_PARAM_COMPARE);
        // A guarded pointer again, because closing the window deletes it and a plain pointer would
        // dangle.
        QPointer<QDialog> first = frame.ToolWindow(ID_PARAM_COMPARE);
        QVERIFY(first && first->objectName() == "135" && first->isVisible());
        QVERIFY(first->close());
        QTRY_VERIFY(!first);
        // The frame must not hold on to the deleted window: running the command again has to build
        // a new one.
        frame.RunCommand(ID_PARAM_COMPARE);
        QVERIFY(frame.ToolWindow(ID_PARAM_COMPARE));
        frame.Shutdown();
        // The frame worked on the settings and link all tests share. If shutting it down closed
        // the link, it is opened again so that the fixture is left as it was found.
        if (!m_settings->m_pLink->IsLinkOpen())
            QVERIFY(m_settings->m_pLink->Reconnect());
    }
};

QTEST_MAIN(TvMachineParamsTest)
#include "MachineParamsTest.moc"
