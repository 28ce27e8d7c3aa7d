// Tessvane's fault manager: the current fault and its reset against a slave of the in-process
// simulated segment, the history through a link double that answers the block read (the EtherCAT
// link refuses it) with its query, filter, detail rows, clear and export, and the dictionary.
#include "shell/tessvane/ErrorManagerDlg.h"

#include "params/SQLiteDatabase.h"
#include "platform/UserPrompt.h"
#include "sim/ethercat/EcatDriveCommands.h"
#include "sim/ethercat/EcatDriveHook.h"
#include "tests/support/FakeDriveLink.h"
#include "tests/tessvane/TvSegment.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>

#include <array>
#include <memory>
#include <mutex>

using namespace tessvane;

namespace {
constexpr uint32_t kAbortRefused = 0x08000020;
using Words = std::array<uint16_t, 22>;

QString U(const char* text)
{
    return QString::fromUtf8(text);
}

// One slave's drive behind the EtherCAT rules, whose block read answers the history records (low
// byte first). The drive clears them when 0x052A gets bit 1 after the access code reached 0x0500.
class HistoryLine : public testsupport::FakeSlaveLine
{
public:
    // The base class gets a list of one drive, so that drive sits at position 1, the address
    // m_double uses. m_drive is the same pointer, kept so that WriteReg16 can look at and change
    // registers directly; it is not owned here.
    explicit HistoryLine(testsupport::FakeDriveLink* drive) : FakeSlaveLine({drive}), m_drive(drive) {}

    // Replaces the whole history. Record i answers the block read that starts at 0xFF01 + i, and
    // an empty list makes the first read fail.
    void SetRecords(std::vector<Words> records)
    {
        const std::lock_guard lock(m_lock);
        m_records = std::move(records);
    }
    std::vector<UINT> BlockReads() const
    {
        const std::lock_guard lock(m_lock);
        return m_blockReads;
    }

    BOOL ReadRegisters(BYTE slave, UINT start, UINT count, BYTE* out, int* length) override
    {
        const std::lock_guard lock(m_lock);
        // Noted before the checks below, so a refused read shows up in BlockReads() too. The query
        // test relies on this to see the read that ends the history.
        m_blockReads.push_back(start);
        // A start below 0xFF01 wraps to a huge index here; the range test on the next line refuses
        // it before i is used.
        const size_t i = start - 0xFF01;
        if (slave != 1 || count != 22 || start < 0xFF01 || i >= m_records.size())
            return FALSE;
        // Each word goes out low byte first: 0x2011 becomes 0x11, 0x20. 22 words fill 44 bytes, so
        // the caller's buffer has to hold that many. A refused read leaves the buffer and the
        // length untouched.
        for (size_t w = 0; w < 22; ++w) {
            out[2 * w] = uint8_t(m_records[i][w]);
            out[2 * w + 1] = uint8_t(m_records[i][w] >> 8);
        }
        *length = 44;
        return TRUE;
    }
    // Lets the base class do the write first, so a failed write clears nothing and the access code
    // is compared as the drive holds it after the write. The records are filled with zeros, not
    // removed: a later query still reads the same number of records, all without a fault. Bit 1
    // then drops out of the register, so a written 0x0012 leaves 0x0010.
    BOOL WriteReg16(BYTE slave, UINT reg, UINT value, int retries) override
    {
        const BOOL ok = FakeSlaveLine::WriteReg16(slave, reg, value, retries);
        if (ok && reg == 0x052A && (value & 2) && m_drive->Reg(0x0500) == 9052) {
            const std::lock_guard lock(m_lock);
            for (Words& r : m_records)
                r.fill(0);
            m_drive->Set(0x052A, value & ~2u);
        }
        return ok;
    }

private:
    testsupport::FakeDriveLink* m_drive;
    mutable std::mutex m_lock;
    std::vector<Words> m_records;
    std::vector<UINT> m_blockReads;
};

// A dictionary of three faults, one of them a warning whose sub-fault name holds a comma and quotes.
bool WriteDictionary(const QString& path, QString* error)
{
    // A file left by an earlier run already has the tables, and CREATE TABLE would fail on it. The
    // result is ignored because on a first run there is nothing to remove.
    QFile::remove(path);
    params::CSQLiteDatabase db;
    if (!db.Open(path, *error))
        return false;
    // The history finds its texts by the upper half of ErrorCode: a record whose word 0 is 0x1201
    // matches 0x12012000. Only that fault is tied to a device, yet the history tests expect the
    // 0x0941 warning to be named as well.
    const char* const statements[] = {
        "CREATE TABLE Table_GlbError (ErrorCode TEXT NOT NULL, MainName TEXT, SubName TEXT, Reason TEXT, "
        "CheckMethod TEXT, Solution TEXT)",
        "CREATE TABLE Table_DeviceError (ErrorCode TEXT NOT NULL, Device TEXT NOT NULL)",
        "INSERT INTO Table_GlbError VALUES ('0x12012000', '过流', '软件过流', '电流过大', '查负载', "
        "'降增益')",
        "INSERT INTO Table_GlbError VALUES ('0x0941E000', '过载警告', '负载率高, \"持续\"', '负载率高', "
        "'查负载率', '减负载')",
        "INSERT INTO Table_GlbError VALUES ('0x0B006000', '位置偏差过大', '跟随误差超限', '偏差大', "
        "'查偏差', "
        "'提增益')",
        "INSERT INTO Table_DeviceError VALUES ('0x12012000', 'KV620E')",
    };
    for (const char* s : statements)
        if (!db.Execute(QString::fromUtf8(s), *error))
            return false;
    // Closed before returning, because the caller opens the same file next through
    // LoadFromDatabase.
    db.Close();
    return true;
}

// Builds a record from (word index, value) pairs and leaves the other words zero, so Record({}) is
// a record without a fault. An index must lie in 0 to 21; operator[] does not check it.
Words Record(std::initializer_list<std::pair<int, uint16_t>> set)
{
    Words w{};
    for (const auto& [index, value] : set)
        w[size_t(index)] = value;
    return w;
}

} // namespace

// Runs the fault pages against two parameter objects. m_segment talks to slave 2 of the simulated
// segment, for the current fault and the shipped dictionary; m_double talks through HistoryLine to
// m_drive, for the history. Qt Test calls initTestCase once, init before each test and
// cleanupTestCase at the end, so the tests share these objects and init has to undo what a test
// changes in them.
class TvFaultViewsTest : public QObject
{
    Q_OBJECT
    // The current page on the segment.
    std::unique_ptr<ecattest::InProcessLine> m_line;
    std::unique_ptr<CSysParam> m_segment;
    std::shared_ptr<sim::EcatDriveCommands> m_commands;
    // The history through the double.
    testsupport::FakeDriveLink m_drive;
    HistoryLine* m_history = nullptr; // owned by m_double
    // Declared after m_drive and reset in cleanupTestCase, so the link never outlives the drive it
    // points to.
    std::unique_ptr<CSysParam> m_double;
    // Texts of the message prompts in the order shown. Save-file prompts are answered but not
    // recorded.
    QStringList m_prompts;
    // Buttons for the coming yes/no prompts, one taken per prompt. Once it is empty, the default
    // answer is used.
    QList<int> m_answers;
    // The path every save-file prompt returns; a test sets it before it exports.
    QString m_savePath;

    sim::EcatSlave& Slave() { return m_line->segment.Slave(2); }
    // The two-byte downloads the slave received, as (register, value); uploads and other sizes are
    // left out. The bytes arrive low first and the object is mapped back to its register: 01 00
    // written to 0x2020:04 is listed as {0x2003, 1}.
    QList<QPair<int, int>> SlaveWrites()
    {
        QList<QPair<int, int>> out;
        for (const auto& r : Slave().Requests())
            if (!r.upload && r.data.size() == 2)
                out.append(
                    {sim::EcatDriveHook::RegisterOf(r.index, r.subindex), r.data[0] | (r.data[1] << 8)});
        return out;
    }
    // The double's landed writes as (register, value).
    QList<QPair<int, int>> DoubleWrites()
    {
        QList<QPair<int, int>> out;
        for (const auto& [reg, value] : m_drive.Log())
            out.append({int(reg), int(value)});
        return out;
    }

private slots:
    void initTestCase()
    {
        // Stands in for the user in every prompt of the run. It captures this, so cleanupTestCase
        // takes it out again before the test object goes.
        platform::SetPromptHandler([this](const platform::PromptRequest& r) {
            platform::PromptAnswer a = platform::DefaultAnswer(r);
            if (r.kind == platform::PromptRequest::SaveFile) {
                a.path = m_savePath;
                return a;
            }
            // Reached by message prompts only, since the save-file branch has returned. That lets
            // the export test expect its completion message as the single entry.
            m_prompts.append(r.text);
            if ((r.style & MB_YESNO) && !m_answers.isEmpty())
                a.button = m_answers.takeFirst();
            return a;
        });
        const QString install = testenv::BinDir() + "/tessvane/";
        m_line = std::make_unique<ecattest::InProcessLine>(2);
        std::string error;
        QVERIFY2(tvtest::SeedFromShippedModel(*m_line, 2, &error), error.c_str());
        auto hook = sim::EcatDriveHook::Attach(Slave());
        m_commands = sim::EcatDriveCommands::Attach(Slave(), *hook, 1000);
        m_segment = std::make_unique<CSysParam>();
        // The segment side uses the shipped dictionary, the double the three faults written below,
        // so the history tests know every text they compare.
        QVERIFY(m_segment->m_DeviceErrors.LoadFromDatabase(install + "RoruZiza/InnerData.sqlite"));
        QVERIFY(tvtest::LinkOnSegment(*m_segment, 2));

        QString why;
        const QString dictionary = testenv::ScratchDir("tv-faultviews") + "/InnerData.sqlite";
        QVERIFY2(WriteDictionary(dictionary, &why), qPrintable(why));
        m_double = std::make_unique<CSysParam>();
        m_double->Load(install); // the access code
        QVERIFY(m_double->m_DeviceErrors.LoadFromDatabase(dictionary));
        // m_double takes over this object with SetLink; m_history stays as a plain pointer for the
        // tests and is valid until m_double is reset.
        m_history = new HistoryLine(&m_drive);
        m_double->SetLink(m_history);
        // Must be 1: HistoryLine has one drive and refuses a block read for another slave.
        m_double->m_nSlaveAddr = 1;
        m_double->m_bDeviceInfoValid = 1;
    }
    void cleanupTestCase()
    {
        m_double.reset();
        tvtest::CloseSegment(m_segment, m_line);
        platform::SetPromptHandler(nullptr);
    }
    // Sets back the flags, registers, records and prompt lists that tests change. The slave's
    // request log is emptied after its object is set, and the drive's after its registers, so each
    // test starts counting from nothing.
    void init()
    {
        m_prompts.clear();
        m_answers.clear();
        m_segment->m_bDeviceInfoValid = 1;
        m_segment->m_strCurFault.clear();
        Slave().ClearKnobs();
        Slave().SetObject16(0x2020, 0x29, 0x1000); // ready
        Slave().ClearRequests();
        m_double->m_nDriveSeries = 1;
        m_double->m_bFactoryAccess = 1;
        m_drive.ClearRegisters();
        m_drive.Set(0x0500, 0);
        // Bit 4 is set so the clear test can tell a read followed by a write back from a plain
        // write: 0x0010 with bit 1 added gives 0x0012, while a blind write would lose bit 4.
        m_drive.Set(0x052A, 0x0010);
        m_drive.ClearRequests();
        // Words 2 and 3 are the time in tenths, low word first: 0x0001E240 is 123456, shown as
        // 12345.6. Word 1 is the shown code, 0x2011 as 201.1, and word 0 the key for the detail
        // texts. The four records cover a fault, a warning, no fault and an unknown code. In the
        // last one words 0 and 1 disagree on purpose, to show which word feeds which text.
        m_history->SetRecords({
            Record({{0, 0x1201},
                    {1, 0x2011},
                    {2, 0xE240},
                    {3, 0x0001},
                    {4, 25},
                    {6, 0x1A},
                    {8, uint16_t(-150)},
                    {10, 3105},
                    {11, uint16_t(-20)},
                    {15, 0x0F},
                    {16, 0x1237},
                    {17, 3},
                    {21, 0xBEEF}}),
            Record({{0, 0x0941}, {1, 0x9410}, {2, 1000}, {11, 1500}, {21, 0x21}}), // a warning
            Record({}),                                                            // no fault
            Record({{0, 0x1201}, {1, 0xABC1}}), // a code the dictionary lacks; word 0 a known one
        });
    }

    // Escape closes a plain QDialog, and Return or Enter can press its default button. The manager
    // has to stay visible after each of the three.
    void managerHoldsThreeTabsAndKeepsItsKeys()
    {
        CErrorManagerDlg manager(*m_segment);
        QCOMPARE(manager.objectName(), QString("6121"));
        QCOMPARE(manager.windowTitle(), U("故障&警告"));
        QTabWidget* tabs = manager.Tabs();
        QCOMPARE(tabs->count(), 3);
        QCOMPARE(tabs->tabText(0), U("当前故障"));
        QCOMPARE(tabs->tabText(1), U("故障历史"));
        QCOMPARE(tabs->tabText(2), U("故障字典"));
        QCOMPARE(tabs->currentIndex(), 0);
        manager.show();
        QVERIFY(QTest::qWaitForWindowExposed(&manager));
        for (Qt::Key key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter}) {
            QTest::keyClick(&manager, key);
            QVERIFY(manager.isVisible());
        }
    }

    void currentFaultAndItsReset()
    {
        // Set before the manager is built, because the page fills its detail fields while it is
        // constructed; nothing else is called before they are compared.
        m_segment->m_strCurFault = "201.1";
        CErrorManagerDlg manager(*m_segment);
        CErrorCurrentDlg* current = manager.CurrentPage();
        CErrorDetailChildDlg* detail = current->Detail();
        QCOMPARE(detail->FieldText(6738), QString("201.1"));
        QCOMPARE(detail->FieldText(6740), U("软件过流"));
        QCOMPARE(detail->FieldText(6750), U("等级：一类故障"));
        QCOMPARE(detail->FieldText(6751), U("可复位"));
        // A key the dictionary lacks (or none) leaves the page as it was.
        m_segment->m_strCurFault = "FFF.F";
        // The number 6740 appears twice in this test: here it names the page's button that shows
        // the current fault again, while FieldText(6740) asks for a field of the detail part.
        current->findChild<QPushButton*>("6740")->click();
        QCOMPARE(detail->FieldText(6738), QString("201.1"));
        m_segment->m_strCurFault.clear();
        current->ShowCurrentFault();
        QCOMPARE(detail->FieldText(6738), QString("201.1"));
        manager.show();
        QVERIFY(QTest::qWaitForWindowExposed(&manager));
        QVERIFY(manager.grab().save(testenv::ShotPath("tessvane-fault-current.png"), "PNG"));

        auto* reset = current->findChild<QPushButton*>("6706");
        // With the device marked as not connected the reset stops at the prompt. The request log
        // is compared whole, so not even the servo state may be read.
        m_segment->m_bDeviceInfoValid = 0;
        reset->click();
        QCOMPARE(m_prompts, QStringList{U("设备通信已断开")});
        QVERIFY(Slave().Requests().empty());

        m_segment->m_bDeviceInfoValid = 1;
        m_prompts.clear();
        // The page has to read this state from the slave before it can refuse, so only the writes
        // are expected to be empty here, not all requests.
        Slave().SetObject16(0x2020, 0x29, 0x2000); // servo enabled
        reset->click();
        QCOMPARE(m_prompts, QStringList{U("伺服使能状态，无法进行故障复位！")});
        QVERIFY(SlaveWrites().isEmpty());

        // A fault the drive raised is reset.
        m_prompts.clear();
        // The fault is raised in the simulated drive, so the reset is judged by its effect: one
        // write of 1 to 0x2003, after which the state object holds 00 10, low byte first, which is
        // 0x1000, ready again.
        m_commands->RaiseFault(Slave(), 0x12012000, true);
        reset->click();
        QVERIFY(m_prompts.isEmpty());
        QCOMPARE(SlaveWrites(), (QList<QPair<int, int>>{{0x2003, 1}}));
        QCOMPARE(Slave().Object(0x2020, 0x29).value(), (std::vector<uint8_t>{0x00, 0x10}));

        // A state that cannot be read does not stop the reset; a reset that fails is reported.
        Slave().ClearRequests();
        // Both the state object and the reset object now abort. The prompt expected below differs
        // from the one for an enabled servo (使能时 instead of 使能状态), which shows that the reset was
        // tried and failed rather than being held back.
        Slave().AbortObject(0x2020, 0x29, kAbortRefused);
        Slave().AbortObject(0x2020, 0x04, kAbortRefused);
        reset->click();
        QCOMPARE(m_prompts, QStringList{U("伺服使能时，无法进行故障复位！")});
        int resets = 0;
        for (const auto& r : Slave().Requests())
            resets += !r.upload && r.index == 0x2020 && r.subindex == 0x04;
        // A lower bound only, so the test does not depend on how many attempts a failing write
        // gets.
        QVERIFY(resets >= 1);
    }

    // Goes from the query through the list, the detail rows and the texts to the filter, all on
    // the four records from init. The columns of the list are position, time, code, main name and
    // sub name.
    void historyQueryFilterAndDetails()
    {
        CErrorManagerDlg manager(*m_double);
        CErrorHistoryDlg* history = manager.HistoryPage();
        QCOMPARE(history->DetailList()->rowCount(), 18);
        QVERIFY(m_history->BlockReads().empty()); // nothing until the query
        history->findChild<QPushButton*>("1022")->click();
        // Four records need five reads: the query goes on until a read fails, and the failed one
        // at 0xFF05 ends the list without an error.
        QCOMPARE(m_history->BlockReads(), (std::vector<UINT>{0xFF01, 0xFF02, 0xFF03, 0xFF04, 0xFF05}));
        QCOMPARE(history->FilteredCount(), 4);
        const struct
        {
            int row, column;
            const char* text;
        } cells[] = {{0, 0, "当前故障"}, {1, 0, "上1次"}, {0, 1, "12345.6"}, {0, 2, "201.1"}, {0, 3, "过流"},
                     {0, 4, "软件过流"}, {1, 2, "941.0"}, {2, 2, "无故障"},  {3, 2, "ABC.1"}, {3, 3, ""}};
        for (const auto& c : cells)
            QCOMPARE(history->RowText(c.row, c.column), U(c.text));
        // Image 0 marks a fault and 1 a warning; -1 means no image, as for the record without a
        // fault.
        QCOMPARE(history->RowImage(0), 0);
        QCOMPARE(history->RowImage(1), 1);
        QCOMPARE(history->RowImage(2), -1);

        // The detail texts come from word 0: the unknown code of row 3 shows 201.1's.
        history->HistoryList()->selectRow(3);
        QCOMPARE(history->ReasonText(1009), U("电流过大"));
        history->HistoryList()->selectRow(0);
        QTableWidget* detail = history->DetailList();
        QCOMPARE(detail->item(0, 1)->text(), QString("12345.6"));
        // Word 8 is signed and in hundredths: -150 reads -1.50. Taken as unsigned it would show
        // 65386 hundredths.
        QCOMPARE(detail->item(4, 1)->text(), QString("-1.50"));
        QCOMPARE(detail->item(11, 0)->text(), U("控制字"));
        QCOMPARE(detail->item(11, 1)->text(), QString("0xF"));
        QCOMPARE(detail->item(17, 1)->text(), QString("0xBEEF"));
        manager.Tabs()->setCurrentIndex(1);
        manager.show();
        QVERIFY(QTest::qWaitForWindowExposed(&manager));
        QVERIFY(manager.grab().save(testenv::ShotPath("tessvane-fault-history.png"), "PNG"));

        // "警告": the first shown row is the warning's own record.
        history->Filter()->setCurrentIndex(2);
        QCOMPARE(history->FilteredCount(), 1);
        history->HistoryList()->selectRow(0);
        QCOMPARE(detail->item(0, 1)->text(), QString("100.0"));
        QCOMPARE(detail->item(7, 1)->text(), QString("1500"));
        QCOMPARE(history->ReasonText(1009), U("负载率高"));
        // "故障": grades 1 and 2; the record without fault and the unknown code only under all.
        history->Filter()->setCurrentIndex(1);
        QCOMPARE(history->FilteredCount(), 1);
        QCOMPARE(history->RowText(0, 2), QString("201.1"));
    }

    // Series 0 has 12 detail rows instead of 18. Its last row, 11, shows word 21, which the longer
    // layout has in row 17; there row 11 is the control word from word 15.
    void detailRowsFollowTheDriveSeries()
    {
        m_double->m_nDriveSeries = 0;
        CErrorHistoryDlg page(FaultEnv(*m_double), nullptr);
        QCOMPARE(page.DetailList()->rowCount(), 12);
        QCOMPARE(page.DetailList()->item(11, 0)->text(), U("FPGA超时故障信息"));
        page.OnQuery();
        page.OnRowSelected(0);
        QCOMPARE(page.DetailList()->item(11, 1)->text(), QString("0xBEEF"));
    }

    // A failed first read counts as an empty history, not as an error, so no prompt may appear. It
    // is checked once with a double that has no records and once over the real link rules.
    void aFirstReadThatFailsGivesAnEmptyHistory()
    {
        m_history->SetRecords({});
        CErrorHistoryDlg page(FaultEnv(*m_double), nullptr);
        page.OnQuery();
        QCOMPARE(page.FilteredCount(), 0);
        QVERIFY(m_prompts.isEmpty());
        // The EtherCAT link refuses the block read: nothing crosses the line.
        CErrorHistoryDlg onSegment(FaultEnv(*m_segment), nullptr);
        onSegment.OnQuery();
        QCOMPARE(onSegment.FilteredCount(), 0);
        QVERIFY(Slave().Requests().empty());
        QVERIFY(m_prompts.isEmpty());
    }

    void exportHoldsEveryRecordAsTheFixture()
    {
        CErrorHistoryDlg page(FaultEnv(*m_double), nullptr);
        page.OnQuery();
        page.Filter()->setCurrentIndex(2); // the export ignores the filter
        const QString dir = testenv::ScratchDir("tv-faultviews");
        m_savePath = dir + "/history"; // the extension is added
        // Removed first, so the file compared below can only come from this export.
        QFile::remove(m_savePath + ".csv");
        page.OnExport();
        QCOMPARE(m_prompts, QStringList{U("故障历史导出完成！")});
        QFile written(m_savePath + ".csv");
        QVERIFY(written.open(QIODevice::ReadOnly));
        QFile fixture(testenv::SourceDir() + "/tests/tessvane/data/fault-history.csv");
        QVERIFY(fixture.open(QIODevice::ReadOnly));
        // Compared byte for byte, so encoding, line ends, quoting and column order all have to
        // match the fixture.
        QCOMPARE(written.readAll(), fixture.readAll());
        // The patterns also catch hidden files and names with something after .csv, so a temporary
        // file left beside the export fails the test.
        QCOMPARE(QDir(dir).entryList({"*.csv*", ".*csv*"}, QDir::Files | QDir::Hidden),
                 QStringList{"history.csv"});

        m_prompts.clear();
        // The folder does not exist, so the file cannot be created. The message has to carry the
        // path, not just say that the export failed.
        m_savePath = dir + "/no-such-folder/history.csv";
        page.OnExport();
        QCOMPARE(m_prompts.size(), 1);
        QVERIFY(m_prompts[0].startsWith(U("故障历史导出失败：")));
        QVERIFY(m_prompts[0].contains("no-such-folder"));
    }

    void clearAsksThenTakesAccess()
    {
        CErrorHistoryDlg page(FaultEnv(*m_double), nullptr);
        page.OnQuery();
        // Empties the log after the query, so the requests checked from here on belong to the
        // clear alone.
        m_drive.ClearRequests();
        // Answering No must leave both sides alone: no request to the drive, and the four rows
        // still in the list.
        m_answers = {IDNO};
        page.OnClear();
        QCOMPARE(m_prompts, QStringList{U("确认清除所有故障历史？，点击“是”进行清除，否则点击“否”")});
        QVERIFY(m_drive.Requests().empty());
        QCOMPARE(page.FilteredCount(), 4);

        // Without factory access the password dialog comes first; cancelling it sends nothing.
        m_double->m_bFactoryAccess = 0;
        m_prompts.clear();
        // Queued before OnClear because the password dialog is modal and blocks that call; the
        // timer fires inside the dialog's own event loop. The IDNO has been used up, so the
        // question before it gets the default answer, which lets the clear go on.
        QTimer::singleShot(0, [] {
            if (auto* login = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                login->reject();
        });
        page.OnClear();
        QVERIFY(m_drive.Requests().empty());
        // The right code opens it: the code, the read, the write back with bit 1.
        QTimer::singleShot(0, [] {
            auto* login = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!login)
                return;
            login->findChild<QLineEdit*>("6688")->setText("9052");
            login->findChild<QPushButton*>("1")->click();
        });
        m_prompts.clear();
        page.OnClear();
        // The order counts: the drive clears its records only if the access code is already in
        // 0x0500 when bit 1 reaches 0x052A.
        QCOMPARE(DoubleWrites(), (QList<QPair<int, int>>{{0x0500, 9052}, {0x052A, 0x0012}}));
        QCOMPARE(m_drive.ReadAddresses(), std::vector<UINT>{0x052A});
        QCOMPARE(m_prompts.last(), U("故障历史清除完成"));
        // The page empties its list by itself, without a new query.
        QCOMPARE(page.FilteredCount(), 0);
        page.OnQuery();
        // The drive keeps its four records and only zeroes them, so a new query lists four rows
        // again, each with fault value 0.
        QCOMPARE(page.Rows().size(), 4);
        for (const params::HistoryEntry& row : page.Rows())
            QCOMPARE(row.record.FaultValue(), WORD(0));

        // A control word that cannot be read.
        m_double->m_bFactoryAccess = 1;
        m_drive.FailRead(0x052A);
        m_prompts.clear();
        page.OnClear();
        QCOMPARE(m_prompts.last(), U("通信失败，请检查连接是否正常"));
        // m_drive is shared by all tests, so the scripted read failure is taken off again.
        m_drive.ClearScript();
    }

    // Expected values come from the shipped dictionary itself instead of fixed texts, so the test
    // holds when its contents change. It needs at least two faults for the first device, since
    // index 1 is selected below.
    void dictionaryByDevice()
    {
        CErrorManagerDlg manager(*m_segment);
        CErrorDictionaryDlg* dictionary = manager.DictionaryPage();
        QStringList devices;
        m_segment->m_DeviceErrors.GetDeviceList(devices);
        QVERIFY(!devices.isEmpty());
        QCOMPARE(dictionary->DeviceBox()->count(), devices.size());
        for (int i = 0; i < devices.size(); ++i)
            QCOMPARE(dictionary->DeviceBox()->itemText(i), devices[i]);
        std::vector<CErrorItem> faults;
        m_segment->m_DeviceErrors.GetDeviceFaults(devices[0], faults);
        QCOMPARE(dictionary->FaultBox()->count(), int(faults.size()));
        QCOMPARE(dictionary->FaultBox()->itemText(0),
                 QString("[%1][%2]").arg(faults[0].m_strKey, faults[0].m_strText1));
        // The first device and its first fault are shown without any selection; choosing another
        // fault then has to update the detail fields.
        QCOMPARE(dictionary->Detail()->FieldText(6738), faults[0].m_strKey);
        dictionary->FaultBox()->setCurrentIndex(1);
        QCOMPARE(dictionary->Detail()->FieldText(6738), faults[1].m_strKey);
        manager.Tabs()->setCurrentIndex(2);
        manager.show();
        QVERIFY(QTest::qWaitForWindowExposed(&manager));
        QVERIFY(manager.grab().save(testenv::ShotPath("tessvane-fault-dictionary.png"), "PNG"));
    }
};

// Provides main() and the application object the widgets need. The .moc include after it is
// required because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TvFaultViewsTest)
#include "FaultViewsTest.moc"
