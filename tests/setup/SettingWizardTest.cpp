// The setting wizards and the control-mode overview as windows: presses on the picture bring tabs
// to the front or ask the program for its windows, the three buttons on the active tab, keys that
// close nothing, the overview's two tabs, the IO box in a real function view, and the four
// wizards reading and writing the simulated drive from the function view.
#include "setup/kovalin/ControlGlobalSettingDlg.h"
#include "setup/kovalin/SettingWizardPage.h"
#include "setup/kovalin/SetupPages.h"

#include "link/kovalin/ModbusRTUOper.h"
#include "params/kovalin/IniHelpers.h"
#include "params/kovalin/SysParam.h"
#include "platform/UserPrompt.h"
#include "platform/kovalin/LangText.h"
#include "shell/controls/CardContainerDlg.h"
#include "shell/controls/FlowDiagramCtrl.h"
#include "shell/kovalin/CommandIds.h"
#include "shell/kovalin/FunctionDiagramView.h"
#include "sim/drive/DriveSim.h"
#include "support/ConnectedProgram.h"
#include "support/FakeDriveLink.h"
#include "support/TestEnv.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QtTest>

using namespace kovalin;

namespace {

// Each request from a wizard becomes one string in the list, so a test can compare both what was
// asked of the shell and in which order.
struct Recorder : IWizardShell
{
    // Not owned: it points at the test object's m_calls, which outlives the recorder that Make
    // hands over to the wizard.
    QStringList* calls;
    explicit Recorder(QStringList* c) : calls(c) {}
    void ShowMotorParameters() override { calls->append("motor"); }
    void RunCommand(int id) override { calls->append(QString("command %1").arg(id)); }
    void ShowTuneDialog(int page) override { calls->append(QString("tune %1").arg(page)); }
    void ShowIOConfigPage() override { calls->append("io"); }
};

class StubPage : public TCard
{
public:
    using TCard::TCard;
};

// Finds the box by its name in the page description and returns the middle of its rectangle, so a
// rectangle from 10 to 30 gives 20. The point serves both as a mouse position on the picture and
// as the argument of OnPress, so the two must keep the same coordinates.
QPoint CentreOf(const CSettingWizardPage& page, const char* name)
{
    const FlowRect r = page.Picture()->Diagram().BoxRect(WizardBoxIndex(page.Desc(), name));
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// A failed QVERIFY in here marks the test as failed but returns from this helper only; the calling
// test goes on.
void Save(QWidget* w, const char* name)
{
    QVERIFY(w->grab().save(testenv::ShotPath(name), "PNG"));
}

} // namespace

class SettingWizardTest : public QObject
{
    Q_OBJECT
    CSysParam m_codes;
    // One fake drive serves the whole class, so values and scripted failures can pass from test to
    // test. A test sets the registers it reads itself and undoes its own script.
    testsupport::FakeDriveLink m_link;
    QStringList m_prompts;
    QStringList m_calls;

    // Builds a wizard over the fake link and gives it a recorder before its window is created. The
    // caller owns the result although the host is passed to it as well, so the host has to be
    // declared first: locals die in reverse order, and the wizard is then gone before the host
    // deletes its children.
    template <class Wizard> std::unique_ptr<Wizard> Make(QWidget* host)
    {
        auto page = std::make_unique<Wizard>(&m_link, &m_codes, host);
        page->SetShell(std::make_unique<Recorder>(&m_calls));
        if (!page->Create(Wizard::IDD, host))
            return nullptr;
        page->show();
        return page;
    }

private slots:
    void initTestCase()
    {
        // The expected tab titles and prompts below are Chinese texts, so the language is fixed
        // before a wizard is made.
        SetUILanguage(LANG_CHINESE_SIMPLIFIED);
        SetExeDirectory(testenv::BinDir());
        m_codes.m_strDatabaseDir = testenv::BinDir() + "/RoruZiza/Devices/";
        m_codes.m_strDatabase = "KV620R.mdb";
        QVERIFY(m_codes.OpenParamDatabase());
        QVERIFY(m_codes.LoadParameters());
        m_link.MapOnWrite(true);
        // Keeps the text and gives the default answer at once, so that no message box waits for a
        // user while a test runs.
        platform::SetPromptHandler([this](const platform::PromptRequest& r) {
            m_prompts.append(r.text);
            return platform::DefaultAnswer(r);
        });
    }
    void init()
    {
        m_prompts.clear();
        m_calls.clear();
        // A check that fails while the link is dead leaves its test before the link is revived;
        // this keeps the next test from failing with it.
        m_link.SetDead(false);
        m_link.ClearRequests();
    }

    void pressesActOnTheirBoxes()
    {
        QWidget host;
        host.resize(1300, 900);
        host.show();
        auto common = Make<CCommonSettingWizardChildDlg>(&host);
        QVERIFY(common);
        QCOMPARE(common->Tabs()->count(), 3);
        QCOMPARE(common->Tabs()->tabText(0), QString::fromUtf8("抱闸"));
        // Starts from the last tab, so that index 0 after the press can only come from the press.
        common->Tabs()->setCurrentIndex(2);
        QTest::mouseClick(common->Picture(), Qt::LeftButton, {}, CentreOf(*common, "Brake"));
        QCOMPARE(common->Tabs()->currentIndex(), 0);
        for (const char* box : {"Motor", "Identify", "Test"})
            QTest::mouseClick(common->Picture(), Qt::LeftButton, {}, CentreOf(*common, box));
        QCOMPARE(m_calls, (QStringList{"motor", QString("command %1").arg(ID_IDENTIFY),
                                       QString("command %1").arg(ID_JOG)}));
        // A point near the corner, on none of the boxes: the list must stay at the three calls
        // made above.
        QTest::mouseClick(common->Picture(), Qt::LeftButton, {}, QPoint(3, 3));
        QCOMPARE(m_calls.size(), 3);
        Save(common.get(), "kovalin-common-wizard.png");

        // init() runs between test functions, not between wizards, and the pulse wizard's recorder
        // writes to the same list.
        m_calls.clear();
        auto pulse = Make<CPulseSettingWizardChildDlg>(&host);
        QCOMPARE(pulse->Tabs()->count(), 4);
        // Eight presses leave five entries: the three loops ask for tune pages 2, 3 and 4, then
        // come homing and IO, while "M", "d/dt" and "CN4" ask for nothing. OnPress is called
        // directly here, without a mouse event.
        for (const char* box :
             {"Position loop", "Speed loop", "Current loop", "Homing", "IO", "M", "d/dt", "CN4"})
            pulse->OnPress(CentreOf(*pulse, box));
        QCOMPARE(m_calls,
                 (QStringList{"tune 2", "tune 3", "tune 4", QString("command %1").arg(ID_HOMING), "io"}));
        pulse->OnPress(CentreOf(*pulse, "Divider"));
        QCOMPARE(pulse->Tabs()->currentIndex(), 3);
        Save(pulse.get(), "kovalin-pulse-wizard.png");
    }

    void buttonsRunTheActiveTab()
    {
        QWidget host;
        auto speed = Make<CSpeedSettingWizardChildDlg>(&host);
        speed->Tabs()->setCurrentIndex(1); // the ramp: P1408, P1409
        // The read button (6663) brings 5 and 6 into the tab and the write button (6559) sends
        // them back. The log must therefore hold just these two writes in this order, which also
        // shows that the other tabs send nothing.
        m_link.Set(0x1408, 5);
        m_link.Set(0x1409, 6);
        speed->findChild<QPushButton*>("6663")->click();
        QCOMPARE(m_prompts, QStringList{LoadResString(11010)});
        speed->findChild<QPushButton*>("6559")->click();
        QCOMPARE(m_prompts.last(), LoadResString(40009));
        QCOMPARE(m_link.Log(), (std::vector<testsupport::FakeDriveLink::Write>{{0x1408, 5}, {0x1409, 6}}));
        // With no answer from the drive the prompt names the parameter by its title, not by its
        // code. The link is revived right afterwards because the pulse wizard uses it too.
        m_link.SetDead(true);
        speed->findChild<QPushButton*>("6559")->click();
        QCOMPARE(m_prompts.last(), QString::fromUtf8("参数[速度指令加速时间]下载失败。"));
        m_link.SetDead(false);

        // the pulse wizard reads in silence
        auto pulse = Make<CPulseSettingWizardChildDlg>(&host);
        pulse->Tabs()->setCurrentIndex(2); // the filters
        m_prompts.clear();
        m_link.Set(0x0700, 0);
        m_link.Set(0x0701, 0);
        pulse->findChild<QPushButton*>("6663")->click();
        QVERIFY(m_prompts.isEmpty());
        // The silence covers success only: when one of the two registers can't be read, a single
        // prompt names the parameter that failed.
        m_link.FailRead(0x0701);
        pulse->findChild<QPushButton*>("6663")->click();
        QCOMPARE(m_prompts, QStringList{QString::fromUtf8("参数[位置指令均值滤波]上传失败。")});
        // init() doesn't clear the script, so without this the failing register would stay for
        // later reads.
        m_link.ClearScript();

        // a tab without the page interface: nothing shown, nothing sent
        m_prompts.clear();
        // The reads above have filled the request list; it has to be empty before the three clicks
        // for the check at the end to mean anything.
        m_link.ClearRequests();
        pulse->Tabs()->setCurrentIndex(pulse->Tabs()->addTab(new QWidget, "plain"));
        for (const char* id : {"6559", "6663", "6706"})
            pulse->findChild<QPushButton*>(id)->click();
        QVERIFY(m_prompts.isEmpty());
        QVERIFY(m_link.Requests().empty());
    }

    void keysCloseNothing()
    {
        QWidget host;
        // isVisible() is true only if the parents are shown as well, so with a hidden host the
        // checks below would fail even for a wizard that stayed open.
        host.show();
        auto torque = Make<CTorqueSettingWizardChildDlg>(&host);
        torque->Tabs()->setCurrentIndex(1);
        auto* edit = torque->TabPage(1)->findChild<QLineEdit*>("6841");
        QVERIFY(edit);
        // In a plain QDialog, Escape rejects the dialog and Return can press the default button.
        // The keys go to an edit inside a tab and to the write button itself, and the empty prompt
        // list shows that no transfer told an outcome.
        for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
            QTest::keyClick(edit, key);
            QTest::keyClick(torque->findChild<QPushButton*>("6559"), key);
        }
        QVERIFY(torque->isVisible());
        QVERIFY(torque->TabPage(1)->isVisible());
        QVERIFY(m_prompts.isEmpty());
    }

    void overviewShowsTwoModes()
    {
        QWidget host;
        host.resize(940, 640);
        // Not held by a smart pointer as the wizards are: the host is its parent and deletes it.
        auto* overview = new CControlGlobalSettingDlg(&host);
        QVERIFY(overview->Create(CControlGlobalSettingDlg::IDD, &host));
        overview->show();
        host.show();
        QTabWidget* tabs = overview->Tabs();
        // The middle tab exists but is hidden, so it still counts: there are three tabs, and the
        // second visible one has index 2, not 1.
        QCOMPARE(tabs->count(), 3);
        QVERIFY(tabs->isTabVisible(0) && !tabs->isTabVisible(1) && tabs->isTabVisible(2));
        QCOMPARE(tabs->tabText(0), QString::fromUtf8("位置模式"));
        QCOMPARE(tabs->tabText(2), QString::fromUtf8("转矩模式"));
        QCOMPARE(static_cast<CModePictureDlg*>(tabs->widget(2))->Png(), 6203u);
        tabs->setCurrentIndex(2);
        QCOMPARE(tabs->currentWidget()->objectName(), QString("6832"));
        Save(overview, "kovalin-control-overview.png");
    }

    // The program's link on a pty; the function view makes the wizards; the IO box switches it.
    void wizardsOverTheSimulatedDrive()
    {
        testsupport::ConnectedProgram program;
        QVERIFY(program.Install("settingwizard"));
        // The program's own parameter object, not m_codes; the frame below works on this one.
        CSysParam& sys = GetSysParam();
        sys.m_Settings.m_strLanguage = "CHS";
        QVERIFY(program.Connect({QStringLiteral("KV620R")}));
        sim::DriveSim& drive = program.drive;
        sys.m_pDeviceModel = sys.m_Catalogue.FindModelByName("KV620R");
        QVERIFY(sys.m_pDeviceModel);
        shell::CSettingPages pages;
        RegisterSetupPages(pages);
        // The IO box leads to page 6821, so the page host needs a factory for that id. A bare card
        // is enough, as only its template id is checked.
        pages.Register(6821, [](QWidget* host) { return new StubPage(host); });
        {
            // Lives in a block of its own, so that the frame and its pages are destroyed before
            // the program is stopped and before the page registry goes.
            CFunctionDiagramFrame frame(sys, pages);
            frame.resize(1400, 1000);
            frame.show();
            CFunctionDiagramView* view = frame.View();
            for (UINT id : {6872u, 6863u, 6877u, 6886u}) {
                // The cast gives null both for a page that wasn't made and for one of another
                // type; the message then tells the id.
                auto* wizard = dynamic_cast<CSettingWizardPage*>(view->PageHost()->GetPage(id));
                QVERIFY2(wizard, qPrintable(QString::number(id)));
                // The read button acts on the active tab alone, so each tab is brought to the
                // front and read in turn, with the prompts cleared to compare one read at a time.
                for (int tab = 0; tab < wizard->Tabs()->count(); ++tab) {
                    wizard->Tabs()->setCurrentIndex(tab);
                    m_prompts.clear();
                    wizard->findChild<QPushButton*>("6663")->click();
                    // The pulse wizard (6863) says nothing after a good read; the other three give
                    // exactly one prompt.
                    const QStringList expected =
                        id == 6863u ? QStringList{} : QStringList{LoadResString(11010)};
                    QVERIFY2(m_prompts == expected,
                             qPrintable(QString("%1/%2: %3").arg(id).arg(tab).arg(m_prompts.join('|'))));
                }
            }
            // a write reaches the drive
            auto* common = dynamic_cast<CSettingWizardPage*>(view->PageHost()->GetPage(6872));
            common->Tabs()->setCurrentIndex(1); // the run direction
            auto* direction = common->TabPage(1)->findChild<QComboBox*>("6350");
            // The list index is the value sent: entry 1 must arrive in the drive as 1 in register
            // 0x0401.
            direction->setCurrentIndex(1);
            common->findChild<QPushButton*>("6559")->click();
            QCOMPARE(m_prompts.last(), LoadResString(40009));
            QCOMPARE(drive.GetRegister(0x0401), std::optional<uint16_t>(1));
            // the IO box shows the function view's IO configuration page
            auto* pulse = dynamic_cast<CSettingWizardPage*>(view->PageHost()->GetPage(6863));
            pulse->OnPress(CentreOf(*pulse, "IO"));
            // The page host and the tree must change together, or the tree would mark another item
            // than the page on show.
            QCOMPARE(view->PageHost()->GetActivePage()->GetTemplateId(), 6821u);
            QCOMPARE(view->Tree()->currentItem(), view->HandleItem(HandleIOConfig));
        }
        program.Stop();
    }
};

QTEST_MAIN(SettingWizardTest)
#include "SettingWizardTest.moc"
