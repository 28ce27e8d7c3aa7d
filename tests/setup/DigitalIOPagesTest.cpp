// The IO configuration page, the DI/DO monitor and the backup and restore page as windows: the
// rows' places, the monitor's worker refreshing and forcing a simulated drive and releasing on
// close, and a backup and restore round trip through a file against the simulated drive.
#include "setup/kovalin/DigitalIOPages.h"
#include "setup/kovalin/BackAndRestoryChildDlg.h"
#include "setup/kovalin/SourceSettingPages.h"

#include "link/kovalin/ModbusRTUOper.h"
#include "params/kovalin/IniHelpers.h"
#include "params/kovalin/SysParam.h"
#include "platform/UserPrompt.h"
#include "platform/kovalin/LangText.h"
#include "sim/drive/DriveSim.h"
#include "sim/drive/RequestLog.h"
#include "support/ConnectedProgram.h"
#include "support/FakeDriveLink.h"
#include "support/TestEnv.h"

#include <QCheckBox>
#include <QFile>
#include <QPushButton>
#include <QtTest>

using namespace kovalin;

namespace {

// A picture that cannot be written is recorded as a failure of the running test.
void Save(QWidget* w, const char* name)
{
    QVERIFY(w->grab().save(testenv::ShotPath(name), "PNG"));
}

// Keeps the order of the log and drops the reads, which the pages send too. The result reaches
// back to the last ClearRequests(), so a test clears the log just before the action it wants to
// judge.
std::vector<sim::DecodedRequest> Writes(const sim::DriveSim& drive)
{
    std::vector<sim::DecodedRequest> out;
    for (const auto& r : sim::DecodeRequests(drive))
        if (r.IsWrite())
            out.push_back(r);
    return out;
}

} // namespace

// One installed program and one simulated drive serve all the tests. Register values and settings
// therefore carry over from test to test; init() resets just the prompts, the answer and the
// request log.
class DigitalIOPagesTest : public QObject
{
    Q_OBJECT
    testsupport::ConnectedProgram m_program;
    // Refers into m_program and so has to be declared after it, because members are built in the
    // order of declaration.
    sim::DriveSim& m_drive = m_program.drive;
    // Texts of the message boxes in the order shown; file dialogs are not entered.
    QStringList m_prompts;
    QString m_path;       // the file the next file dialog chooses ("" cancels)
    int m_answer = IDYES; // the next Yes/No answers

private slots:
    // The order matters: the program is installed and connected first, then the model is looked
    // up, and its DI and DO lists are loaded last, since the pages of the later tests are built
    // from them.
    void initTestCase()
    {
        SetUILanguage(LANG_CHINESE_SIMPLIFIED);
        QVERIFY(m_program.Install("digitalio"));
        CSysParam& sys = GetSysParam();
        sys.m_Settings.m_strLanguage = "CHS";
        QVERIFY(m_program.Connect({QStringLiteral("KV620R")}));
        m_drive.SetLiveStatus(true, std::chrono::milliseconds(100));
        sys.m_pDeviceModel = sys.m_Catalogue.FindModelByName("KV620R");
        QVERIFY(sys.m_pDeviceModel);
        QVERIFY(LoadModelIOConfig(m_program.install, sys.m_pDeviceModel, sys.m_arrDIs, sys.m_arrDOs));
        QVERIFY(!sys.m_arrDIs.empty() && !sys.m_arrDOs.empty());
        sys.m_Access.m_strFactoryPassword = "4660";
        // Stands in for the user. It starts from the default answer, puts m_answer into Yes/No
        // boxes and gives m_path to the other prompts, so a test steers the dialogs by setting
        // these two members beforehand.
        platform::SetPromptHandler([this](const platform::PromptRequest& r) {
            platform::PromptAnswer a = platform::DefaultAnswer(r);
            if (r.kind == platform::PromptRequest::MessageBox) {
                m_prompts.append(r.text);
                if (r.style & MB_YESNO)
                    a.button = m_answer;
            } else {
                a.path = m_path;
            }
            return a;
        });
    }
    void cleanupTestCase() { m_program.Stop(); }
    // Runs before each test. The answer goes back to Yes because the round trip changes it to No.
    void init()
    {
        m_prompts.clear();
        m_answer = IDYES;
        m_drive.ClearRequests();
    }

    void ioConfigurationPageRows()
    {
        CSysParam& sys = GetSysParam();
        QWidget host;
        host.resize(1000, 500);
        auto* page = new CDigitalSettingChildDlg(&sys.m_ModbusOper, &sys, sys.m_arrDIs, sys.m_arrDOs, &host);
        QVERIFY(page->Create(CDigitalSettingChildDlg::IDD, &host));
        page->show();
        host.show();
        const auto& rows = page->RowControls();
        QCOMPARE(rows.size(), sys.m_arrDIs.size() + sys.m_arrDOs.size());
        // QRect's bottom() is the last row inside the widget, so + 1 gives the first row below it,
        // and 10 more is the gap.
        const int y0 = page->findChild<QWidget*>("6560")->geometry().bottom() + 1 + 10;
        QCOMPARE(rows[0]->pos(), QPoint(20, y0));
        QCOMPARE(rows[1]->pos(), QPoint(20, y0 + CBaseDIDOSettingControl::kHeight));
        // The rows come as one list, inputs first, so the index m_arrDIs.size() is the first
        // output. It starts a second column at the same height, 20 pixels right of the first.
        QCOMPARE(rows[sys.m_arrDIs.size()]->pos(), QPoint(20 + CBaseDIDOSettingControl::kWidth + 20, y0));
        page->findChild<QPushButton*>("6663")->click();
        QCOMPARE(m_prompts, QStringList{QString::fromUtf8("读取成功")});
        Save(page, "kovalin-io-configuration-page.png");
    }

    // The worker refreshes; DI forcing after the warning; closing releases it.
    void monitorForcesAndReleases()
    {
        CSysParam& sys = GetSysParam();
        // Both registers start from 0, so the values found later were set by what the monitor did.
        m_drive.SetRegister(798, 0);
        m_drive.SetRegister(799, 0);
        auto* monitor = new CDIDOStatusDlg(&sys.m_ModbusOper, &sys, sys.m_arrDIs, sys.m_arrDOs);
        monitor->show();
        const int before = monitor->Model().Refreshes();
        // The refreshes come from the worker thread, so the test polls for them. Two more than
        // before show that it keeps going and does not stop after one pass.
        QTRY_VERIFY(monitor->Model().Refreshes() >= before + 2);
        QTRY_VERIFY(!monitor->Rows()[0]->FunctionText().isEmpty());
        QVERIFY(!monitor->Rows()[0]->ForceButton()->isEnabled());
        // Turns forcing on: the warning is answered with Yes by the prompt handler, register 798
        // becomes 1, and the rows' force buttons can be used from then on.
        monitor->findChild<QPushButton*>("6687")->click();
        QCOMPARE(m_prompts.first(), LoadResString(38100));
        QCOMPARE(m_drive.GetRegister(798), std::optional<uint16_t>(1));
        QPushButton* force = monitor->Rows()[0]->ForceButton();
        QVERIFY(force->isEnabled());
        // The input's place in register 799 comes from the model's configuration and need not
        // equal the row number. For place 3 a forced high input shows as 0x0008, and the shift
        // below brings that bit down to 1.
        const int bit = sys.m_arrDIs[0].m_nForceIndex;
        force->click(); // checked: the input forced low
        QCOMPARE(force->text(), LoadResString(38102));
        force->click(); // unchecked: high
        QCOMPARE(force->text(), LoadResString(38103));
        QCOMPARE((m_drive.GetRegister(799).value_or(0) >> bit) & 1, 1);
        Save(monitor, "kovalin-dido-monitor.png");
        // Emptied here so that the writes checked next are those of the closing alone.
        m_drive.ClearRequests();
        monitor->close();
        const auto writes = Writes(m_drive);
        QVERIFY(writes.size() >= 2);
        QCOMPARE(writes[writes.size() - 1].Text(), std::string("W 0x0320=0"));
        QCOMPARE(m_drive.GetRegister(798), std::optional<uint16_t>(0));
        // no request after the release: the worker was joined before it
        QCOMPARE(sim::DecodeRequests(m_drive).back().Text(), std::string("W 0x0320=0"));
        // The monitor was made without a parent and close() does not destroy it, so the test does.
        delete monitor;
    }

    void backupAndRestoreRoundTrip()
    {
        CSysParam& sys = GetSysParam();
        QWidget host;
        host.resize(600, 260);
        auto* page = new CBackAndRestoryChildDlg(sys, nullptr, &host);
        QVERIFY(page->Create(CBackAndRestoryChildDlg::IDD, &host));
        page->show();
        host.show();
        // a cancelled dialog writes nothing, not even the access code
        m_path.clear();
        // m_path is empty at this point, so both the backup and the restore see a cancelled file
        // dialog.
        page->findChild<QPushButton*>("6945")->click();
        page->findChild<QPushButton*>("6946")->click();
        QVERIFY(Writes(m_drive).empty());
        QVERIFY(m_prompts.isEmpty());

        m_path = m_program.install + "/backup.txt";
        page->findChild<QCheckBox*>("6270")->setChecked(true);
        page->findChild<QPushButton*>("6945")->click();
        // The click returns while the backup is still under way, so its end has to be awaited
        // below and the buttons can be checked in between.
        QVERIFY(page->IsRunning());
        QVERIFY(!page->findChild<QPushButton*>("6946")->isEnabled());
        page->findChild<QPushButton*>("6945")->click(); // refused while it runs
        QTest::qWait(50);
        Save(page, "kovalin-backup-page.png");
        QTRY_VERIFY_WITH_TIMEOUT(!page->IsRunning(), 60000);
        QCOMPARE(m_prompts.last(), LoadResString(6334));
        QFile file(m_path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray text = file.readAll();
        QVERIFY(text.startsWith("KV620R.mdb\r\nProductVersion "));
        // The line break before and the space after tie the match to a whole parameter code at the
        // start of a line.
        QVERIFY(text.contains("\r\nP0600 "));
        QVERIFY(text.contains("\r\nP0100 "));
        // P0500 must not occur anywhere in the file. The restore writes the factory password to
        // 0x0500 by itself, as the first write below shows.
        QVERIFY(!text.contains("P0500"));
        QCOMPARE(sys.m_strRecipeFolder, m_program.install + "/");

        // the drive changes; the restore puts the file's values back, the bus address only on Yes
        CDBPARAMETER gain;
        QVERIFY(sys.GetParam("P0600", gain));
        // The value the backup has just stored. It is replaced by 1234 so that the restore has
        // something to put back.
        const auto saved = m_drive.GetRegister(uint16_t(gain.m_nAddress));
        m_drive.SetRegister(uint16_t(gain.m_nAddress), 1234);
        m_drive.ClearRequests();
        // Answers the question about P0A00 with No; the other parameters are restored all the
        // same.
        m_answer = IDNO;
        page->findChild<QPushButton*>("6946")->click();
        QTRY_VERIFY_WITH_TIMEOUT(!page->IsRunning(), 60000);
        QCOMPARE(m_prompts.last(), LoadResString(6343));
        QVERIFY(m_prompts.contains(FormatText(LoadResString(6329), {"P0A00", [&] {
                                                                        CDBPARAMETER r;
                                                                        sys.GetParam("P0A00", r);
                                                                        return r.m_strName;
                                                                    }()})));
        QCOMPARE(m_drive.GetRegister(uint16_t(gain.m_nAddress)), saved);
        const auto writes = Writes(m_drive);
        // The password from the settings goes out before any parameter. The log was cleared after
        // the test's own change, so this is the restore's first write.
        QCOMPARE(writes.front().Text(), std::string("W 0x0500=4660"));
        CDBPARAMETER station;
        sys.GetParam("P0A00", station);
        for (const auto& w : writes) {
            QVERIFY(w.address != station.m_nAddress); // dropped on No
            QVERIFY(w.address != 0x0200);             // read only
        }
        // The code's last two digits are decimal and the address is hexadecimal: 12 is 0x0C.
        QCOMPARE(writes[1].address, uint16_t(0x050C)); // P0512 first

        // a file with a bad line writes nothing at all
        QFile bad(m_program.install + "/bad.txt");
        QVERIFY(bad.open(QIODevice::WriteOnly));
        // Works on a copy, as replace() changes the array in place. The value of P0600 now begins
        // with letters, while the lines around it stay valid.
        bad.write(QByteArray(text).replace("\r\nP0600 ", "\r\nP0600 abc"));
        // Closing writes out the buffered text before the page opens the file.
        bad.close();
        m_path = bad.fileName();
        m_drive.ClearRequests();
        page->findChild<QPushButton*>("6946")->click();
        // No waiting here: the file is checked within the click, and a bad line ends the restore
        // before it starts. Hence not even the password is written.
        QVERIFY(!page->IsRunning());
        QVERIFY(m_prompts.last().contains("bad.txt"));
        QVERIFY(Writes(m_drive).empty());
    }
};

QTEST_MAIN(DigitalIOPagesTest)
#include "DigitalIOPagesTest.moc"
