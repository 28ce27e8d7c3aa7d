// The fault manager (current fault, history with query, filter, clear and export) and the fault
// dictionary against the simulated drive, in Chinese.
#include "shell/kovalin/ErrorManagerDlg.h"

#include "link/kovalin/ModbusRTUOper.h"
#include "params/kovalin/FaultHistory.h"
#include "params/kovalin/IniHelpers.h"
#include "params/kovalin/SysParam.h"
#include "platform/UserPrompt.h"
#include "platform/kovalin/LangText.h"
#include "shell/kovalin/ErrorDictionaryDlg.h"
#include "sim/drive/DriveSim.h"
#include "support/ConnectedProgram.h"
#include "support/TestEnv.h"

#include <QComboBox>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QtTest>

using namespace kovalin;

namespace {

// Fills one 22-word history record with values whose printed forms are checked later. The total
// time is in tenths, low word first: 123456 is 0x1E240, so w[2] is 0xE240 and w[3] is 1, shown as
// 12345.6. The fault word is printed as three digits, a point and the last digit: 0x2011 is 201.1.
std::array<uint16_t, 22> Record(uint16_t fault, uint32_t totalTenths, int16_t speed = 0)
{
    std::array<uint16_t, 22> w{};
    w[1] = fault;
    w[2] = static_cast<uint16_t>(totalTenths & 0xFFFF);
    w[3] = static_cast<uint16_t>(totalTenths >> 16);
    w[4] = 25;
    w[6] = 0x1A;
    // The cast keeps the two's complement bits, 0xFF6A, which the views have to read back as
    // signed.
    w[8] = static_cast<uint16_t>(-150); // -1.50 A
    w[10] = 3105;
    w[11] = static_cast<uint16_t>(speed);
    w[21] = 0xBEEF;
    return w;
}

// Single-register writes (function 06) the drive received: (register, value).
QList<QPair<int, int>> Writes(const sim::DriveSim& drive)
{
    QList<QPair<int, int>> out;
    // Byte 1 is the function and bytes 2 to 5 are register and value, high byte first: 05 2A 00 12
    // gives (0x052A, 0x0012). The size check guards those bytes, and requests with another
    // function are passed over.
    for (const auto& r : drive.Requests())
        if (r.frame.size() >= 6 && r.frame[1] == 0x06)
            out.append({(r.frame[2] << 8) | r.frame[3], (r.frame[4] << 8) | r.frame[5]});
    return out;
}

} // namespace

// The tests share one connected program and one simulated drive. Before each test init sets back
// the prompts, the answer, the injected faults and the connected flag. History records outlive
// ClearFaults, so a test sets those it depends on.
class FaultViewsTest : public QObject
{
    Q_OBJECT
    testsupport::ConnectedProgram m_program;
    QString m_install;
    // Bound to a member of m_program, so it must be declared after it.
    sim::DriveSim& m_drive = m_program.drive;
    QStringList m_prompts;
    int m_answer = IDYES;
    QString m_savePath;

private slots:
    void initTestCase()
    {
        SetUILanguage(LANG_CHINESE_SIMPLIFIED);
        QString error;
        QVERIFY2(m_program.Install("faultviews", &error), qPrintable(error));
        m_install = m_program.install;
        CSysParam& settings = GetSysParam();
        settings.m_Settings.m_strLanguage = "CHS";
        QVERIFY2(m_program.Connect({}, &error), qPrintable(error));
        QVERIFY(settings.m_DeviceErrors.LoadFromDatabase(m_install + "/RoruZiza/InnerData.sqlite"));
        settings.m_Access.m_strFactoryPassword = "9052";
        settings.m_pDeviceModel = settings.m_Catalogue.FindModelByName("KV620R");
        // Save dialogs get m_savePath and are not noted; the text of any other prompt goes to
        // m_prompts, which lets the tests compare that list as a whole.
        platform::SetPromptHandler([this](const platform::PromptRequest& r) {
            platform::PromptAnswer a = platform::DefaultAnswer(r);
            if (r.kind == platform::PromptRequest::SaveFile)
                a.path = m_savePath;
            else
                m_prompts << r.text;
            if (r.style & MB_YESNO)
                a.button = m_answer;
            return a;
        });
    }
    void cleanupTestCase()
    {
        // The handler holds this object's address, so it is taken out before the object goes.
        platform::SetPromptHandler(nullptr);
        m_program.Stop();
    }
    void init()
    {
        m_prompts.clear();
        m_answer = IDYES;
        m_drive.ClearFaults();
        m_drive.ClearRequests();
        GetSysParam().m_bConnected = TRUE;
    }

    void currentFaultAndReset()
    {
        CSysParam& settings = GetSysParam();
        settings.SetCurrentFaultText(QString());
        CErrorManagerDlg manager(settings);
        QCOMPARE(manager.Tabs()->count(), 2);
        QCOMPARE(manager.Tabs()->tabText(0), QString::fromUtf8("当前故障"));
        QCOMPARE(manager.Tabs()->tabText(1), QString::fromUtf8("故障历史"));
        CErrorCurrentDlg* current = manager.CurrentPage();
        for (int id : {6738, 6739, 6740, 1009, 1010, 1011, 6750, 6751})
            QCOMPARE(current->Detail()->FieldText(id), QString());
        settings.SetCurrentFaultText("201.1");
        // Object names are the control numbers, and 6740 is both this button and a field of the
        // detail part.
        current->findChild<QPushButton*>("6740")->click(); // Refresh
        QCOMPARE(current->Detail()->FieldText(6738), QString("201.1"));
        QCOMPARE(current->Detail()->FieldText(6740), QString::fromUtf8("软件过流"));
        QCOMPARE(current->Detail()->FieldText(6750), LoadResString(35434));
        QCOMPARE(current->Detail()->FieldText(6751), LoadResString(35437));
        settings.SetCurrentFaultText("FFF.F"); // not in the dictionary: the page stays
        current->ShowCurrentFault();
        QCOMPARE(current->Detail()->FieldText(6738), QString("201.1"));

        // Servo enabled: refused, nothing written.
        m_drive.SetRegister(0x2028, 0x2000);
        current->OnReset();
        QCOMPARE(m_prompts, QStringList{LoadResString(35402)});
        QVERIFY(Writes(m_drive).isEmpty());
        // A failed state read does not stop the reset.
        m_prompts.clear();
        // An unmapped register makes the read fail; the reset then goes on and writes 1 to 0x2003.
        // The register is set again below so that it answers afterwards.
        m_drive.UnmapRegister(0x2028);
        current->OnReset();
        QVERIFY(m_prompts.isEmpty());
        QCOMPARE(Writes(m_drive), (QList<QPair<int, int>>{{0x2003, 1}}));
        m_drive.SetRegister(0x2028, 0x1000);
        // Offline: 6277 and no drive access.
        settings.m_bConnected = FALSE;
        m_drive.ClearRequests();
        current->OnReset();
        QCOMPARE(m_prompts, QStringList{LoadResString(6277)});
        QCOMPARE(m_drive.RequestCount(), size_t(0));
    }

    void historyQueryFilterAndDetail()
    {
        CSysParam& settings = GetSysParam();
        m_drive.SetHistoryRecord(0, Record(0x2011, 123456, -300)); // 201.1, grade 1
        m_drive.SetHistoryRecord(1, Record(0, 1000));              // no fault
        m_drive.SetHistoryRecord(3, Record(0x9500, 5));            // not reached: record 2 fails
        // The query reads record by record and keeps what it has when one fails. A failing 0xFF03
        // ends it at record 2, which leaves records 0 and 1, and a failing 0xFF06 further down
        // ends it at record 5, which leaves five.
        m_drive.SetAddressException(0xFF03, 4);
        CErrorManagerDlg manager(settings);
        CErrorHistoryDlg* history = manager.HistoryPage();
        QCOMPARE(history->DetailList()->rowCount(), 12);
        history->OnQuery();
        QCOMPARE(history->FilteredCount(), 2);
        QCOMPARE(history->RowText(0, 0), QString::fromUtf8("当前故障"));
        QCOMPARE(history->RowText(1, 0), QString::fromUtf8("上1次"));
        QCOMPARE(history->RowText(0, 1), QString("12345.6"));
        QCOMPARE(history->RowText(0, 2), QString("201.1"));
        QCOMPARE(history->RowText(0, 4), QString::fromUtf8("软件过流"));
        QCOMPARE(history->RowText(1, 2), QString::fromUtf8("无故障"));
        // Image 0 marks a fault and -1 an entry without one; a warning gets 1 below.
        QCOMPARE(history->RowImage(0), 0);
        QCOMPARE(history->RowImage(1), -1);

        history->OnRowSelected(0);
        QTableWidget* detail = history->DetailList();
        QCOMPARE(detail->item(0, 1)->text(), QString("12345.6"));
        QCOMPARE(detail->item(2, 1)->text(), QString("0x1A"));
        QCOMPARE(detail->item(4, 1)->text(), QString("-1.50"));
        QCOMPARE(detail->item(6, 1)->text(), QString("310.5"));
        QCOMPARE(detail->item(7, 1)->text(), QString("-300"));
        QCOMPARE(detail->item(11, 1)->text(), QString("0xBEEF"));
        QCOMPARE(history->findChild<QPlainTextEdit*>("1009")->toPlainText(),
                 QString::fromUtf8("电流采样值超过软件保护值"));

        // Filter: faults keep grades 1-2, warnings grade 3, unknown keys only under all.
        m_drive.ClearFaults();
        m_drive.SetAddressException(0xFF06, 4);         // five records this time
        m_drive.SetHistoryRecord(2, Record(0x4100, 7)); // 410.0, grade 2
        m_drive.SetHistoryRecord(3, Record(0x9500, 8)); // 950.0, warning
        m_drive.SetHistoryRecord(4, Record(0x7770, 9)); // unknown
        history->OnQuery();
        QCOMPARE(history->FilteredCount(), 5);
        // Of the five rows 201.1 and 410.0 are faults and 950.0 is a warning. 000.0 and 777.0 fit
        // neither choice, so they are seen under index 0 alone.
        history->Filter()->setCurrentIndex(1);
        QCOMPARE(history->FilteredCount(), 2);
        QCOMPARE(history->RowText(1, 2), QString("410.0"));
        history->Filter()->setCurrentIndex(2);
        QCOMPARE(history->FilteredCount(), 1);
        QCOMPARE(history->RowText(0, 2), QString("950.0"));
        QCOMPARE(history->RowImage(0), 1);
        history->Filter()->setCurrentIndex(0);
        history->HistoryList()->selectRow(0);
        manager.resize(1100, 650);
        manager.show();
        QVERIFY(QTest::qWaitForWindowExposed(&manager));
        manager.Tabs()->setCurrentIndex(1);
        QTest::qWait(50);
        QVERIFY(manager.grab().save(testenv::BinDir() + "/../kovalin-fault-history.png", "PNG"));

        // Export: every row read, also the filtered ones; UTF-16LE without BOM, LF.
        history->Filter()->setCurrentIndex(2);
        m_savePath = testenv::ScratchDir("faultviews_export") + "/history.csv";
        history->OnExport();
        QCOMPARE(m_prompts.back(), LoadResString(35433));
        QProcess iconv;
        // iconv decodes the bytes independently of the program and exits with an error on invalid
        // input. A byte order mark would not make it fail, so the raw bytes are checked for one
        // afterwards.
        iconv.start("iconv", {"-f", "UTF-16LE", "-t", "UTF-8", m_savePath});
        QVERIFY(iconv.waitForFinished(5000));
        QCOMPARE(iconv.exitCode(), 0);
        const QStringList lines = QString::fromUtf8(iconv.readAllStandardOutput()).split('\n');
        QCOMPARE(lines.size(), 7); // header, five rows, the empty rest after the last LF
        QCOMPARE(lines[0].split(',').size(), 20);
        QVERIFY(lines[0].startsWith(QString::fromUtf8("故障码,子故障名称,总上电时间(s)")));
        QCOMPARE(lines[1], QString::fromUtf8("201.1,软件过流,12345.6,2.5,0x1A,0x0,-1.50,0.00,310.5,-300,"
                                             "0x0,0x0,0x0,0x0,0x0,0,0,0,0,0xBEEF"));
        // Record 1 has 1000 tenths, so 100.0, and its name is empty here although the list says
        // that there is no fault. The unknown code in lines[5] likewise has no name.
        QVERIFY(lines[2].startsWith("000.0,,100.0,"));
        QVERIFY(lines[5].startsWith("777.0,,0.9,"));
        QCOMPARE(lines[6], QString());
        QFile raw(m_savePath);
        QVERIFY(raw.open(QIODevice::ReadOnly));
        QVERIFY(!raw.readAll().startsWith("\xFF\xFE"));

        // A path that cannot be written: an error, never the completion message.
        m_prompts.clear();
        // The missing folder makes the write fail, and the message has to name the path.
        m_savePath = m_install + "/no-such-folder/history.csv";
        history->OnExport();
        QCOMPARE(m_prompts.size(), 1);
        QVERIFY(m_prompts[0] != LoadResString(35433));
        QVERIFY(m_prompts[0].contains("no-such-folder"));
    }

    void etherCATDetailRows()
    {
        CSysParam& settings = GetSysParam();
        // The model is shared by the tests, so the old pointer is kept and put back.
        DeviceModel* saved = settings.m_pDeviceModel;
        settings.m_pDeviceModel = settings.m_Catalogue.FindModelByName("KV620E");
        CErrorHistoryDlg page(FaultEnv(settings), nullptr);
        QCOMPARE(page.DetailList()->rowCount(), 18);
        QCOMPARE(page.DetailList()->item(17, 0)->text(), LoadResString(35427));
        settings.m_pDeviceModel = saved;
    }

    void clearAsksFirst()
    {
        CSysParam& settings = GetSysParam();
        m_drive.SetHistoryRecord(0, Record(0x2011, 10));
        // Clearing writes back the old value with bit 1 set: 0x0010 becomes 0x0012. A start value
        // other than zero shows that the bit already set survives.
        m_drive.SetRegister(0x052A, 0x0010);
        m_drive.SetRegister(0x0500, 0);
        CErrorHistoryDlg page(FaultEnv(settings), nullptr);
        page.OnQuery();
        QVERIFY(page.FilteredCount() > 0);
        // The reads of the query are dropped from the count, so the zero below proves that after a
        // No the drive is not accessed.
        m_drive.ClearRequests();
        m_answer = IDNO;
        page.OnClear();
        QCOMPARE(m_prompts, QStringList{LoadResString(35428)});
        QCOMPARE(m_drive.RequestCount(), size_t(0));
        QVERIFY(page.FilteredCount() > 0);

        m_prompts.clear();
        m_answer = IDYES;
        page.OnClear();
        // The order counts: the factory password goes to 0x0500 first, then the clear bit to
        // 0x052A.
        QCOMPARE(Writes(m_drive), (QList<QPair<int, int>>{{0x0500, 9052}, {0x052A, 0x0012}}));
        QCOMPARE(m_prompts, (QStringList{LoadResString(35428), LoadResString(35429)}));
        QCOMPARE(page.FilteredCount(), 0);
        page.OnQuery(); // the drive cleared its records
        QCOMPARE(page.Rows().size(), 10);
        for (const HistoryEntry& row : page.Rows())
            QCOMPARE(row.record.FaultValue(), WORD(0));
        // Bit 1 does not stay set: the register has its first value again, although the clear
        // wrote nothing after 0x0012.
        QCOMPARE(m_drive.GetRegister(0x052A), std::optional<uint16_t>(0x0010));
    }

    void dictionary()
    {
        CSysParam& settings = GetSysParam();
        CErrorDictionaryDlg dialog(settings.m_DeviceErrors);
        QVERIFY(dialog.DeviceBox()->count() > 0);
        QVERIFY(dialog.FaultBox()->count() > 0);
        QVERIFY(dialog.FaultBox()->itemText(0).startsWith('['));
        const QString first = dialog.Detail()->FieldText(6738);
        QVERIFY(!first.isEmpty());
        // The box and the detail part must agree: the entry is built from the code and name shown
        // in the fields.
        QCOMPARE(dialog.FaultBox()->itemText(0),
                 QString("[%1][%2]").arg(first, dialog.Detail()->FieldText(6739)));
        if (dialog.FaultBox()->count() > 1) {
            dialog.FaultBox()->setCurrentIndex(1);
            QVERIFY(dialog.Detail()->FieldText(6738) != first);
        }
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QVERIFY(dialog.grab().save(testenv::BinDir() + "/../kovalin-fault-dictionary.png", "PNG"));
    }
};

QTEST_MAIN(FaultViewsTest)
#include "FaultViewsTest.moc"
