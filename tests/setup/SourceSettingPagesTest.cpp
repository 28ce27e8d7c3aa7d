// The source, limit, gear-ratio and analog input pages as windows: greyed controls after the
// rules, the jump buttons switching a real function view, the gear page's calculators and modes,
// and the gear and analog input pages against the simulated drive from the function view.
#include "setup/kovalin/SourceSettingPages.h"
#include "setup/kovalin/GearRateSettingChildDlg.h"
#include "setup/kovalin/SetupPages.h"

#include "link/kovalin/ModbusRTUOper.h"
#include "params/kovalin/IniHelpers.h"
#include "params/kovalin/SysParam.h"
#include "platform/UserPrompt.h"
#include "platform/kovalin/LangText.h"
#include "shell/controls/AMSEdit.h"
#include "shell/controls/CardContainerDlg.h"
#include "shell/controls/TStackedDialog.h"
#include "shell/kovalin/FunctionDiagramView.h"
#include "sim/drive/DriveSim.h"
#include "sim/drive/SetupResponder.h"
#include "support/ConnectedProgram.h"
#include "support/FakeDriveLink.h"
#include "support/TestEnv.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QtTest>

using namespace kovalin;

namespace {

// Keeps a picture of the widget for viewing; nothing compares it. The QVERIFY records a failed
// save but returns only from this helper, so the calling test goes on.
void Save(QWidget* w, const char* name)
{
    QVERIFY(w->grab().save(testenv::ShotPath(name), "PNG"));
}

// The controls carry their numeric id as object name. The search covers all descendants and gives
// null when the id is absent or the widget has another type, and most callers use the result
// unchecked.
template <class T = QWidget> T* Child(QWidget* parent, int id)
{
    return parent->findChild<T*>(QString::number(id));
}

// Only for codes shown as an edit control; for another kind the cast gives null. P1504 is a combo
// box, which is why the limit test casts that control itself.
QLineEdit* EditOf(CParamSettingPage* page, const char* code)
{
    return qobject_cast<CBaseControlEditControl*>(page->Control(code))->Edit();
}

// An empty card standing in for the preset pages, so that a jump has a target whose template id
// can be checked.
class StubPage : public TCard
{
public:
    using TCard::TCard;
};

} // namespace

// Qt Test runs the private slots in the order they are declared, on one object. The codes and the
// link are therefore shared, and registers set by one test are still there in the next; only the
// prompts are cleared in between. A test that compares written values must clear the link's
// requests first.
class SourceSettingPagesTest : public QObject
{
    Q_OBJECT
    CSysParam m_codes; // KV620A: a pulse model with analog inputs and the preset pages
    testsupport::FakeDriveLink m_link;
    QStringList m_prompts;

    // Used for the test's own codes as well as for the program's global parameters. A failed
    // QVERIFY leaves this function only, and the caller continues.
    void LoadModel(CSysParam& sys, const QString& folder)
    {
        sys.m_strDatabaseDir = folder + "/RoruZiza/Devices/";
        sys.m_strDatabase = "KV620A.mdb";
        QVERIFY(sys.OpenParamDatabase());
        QVERIFY(sys.LoadParameters());
    }

private slots:
    void initTestCase()
    {
        SetUILanguage(LANG_CHINESE_SIMPLIFIED);
        SetExeDirectory(testenv::BinDir()); // the program's settings read the catalogue from there
        LoadModel(m_codes, testenv::BinDir());
        m_link.MapOnWrite(true);
        // Stays installed for the whole run, which works because the test object it captures lives
        // until the last slot has finished.
        platform::SetPromptHandler([this](const platform::PromptRequest& r) {
            m_prompts.append(r.text);
            return platform::DefaultAnswer(r);
        });
    }
    // Qt Test calls this before every test slot, so prompt counts start from zero.
    void init() { m_prompts.clear(); }

    void speedSourceGreysWhatTheSourcesDoNotUse()
    {
        QWidget host;
        // The host is the parent and deletes the page, so the page needs no delete. The same holds
        // for the other pages created on a host.
        auto* page = new CSpeedSourceSettingChildDlg(&m_link, &m_codes, &host);
        QVERIFY(page->Create(CSpeedSourceSettingChildDlg::IDD, &host));
        host.resize(700, 320);
        page->show();
        host.show();
        auto* mode = Child<QComboBox>(page, CSourceSettingPage::IDC_MODE);
        auto* a = Child<QComboBox>(page, CSourceSettingPage::IDC_SOURCE_A);
        auto* b = Child<QComboBox>(page, CSourceSettingPage::IDC_SOURCE_B);
        auto* preset = Child<QPushButton>(page, CSourceSettingPage::IDC_PRESET_SPEED);
        auto* ai = Child<QPushButton>(page, CSourceSettingPage::IDC_AI_SETTING);
        // as the database has it: mode 0 (A), A digital
        QVERIFY(a->isEnabled() && !b->isEnabled());
        QVERIFY(EditOf(page, "P1407")->isEnabled());
        QVERIFY(!EditOf(page, "P2052")->isEnabled());
        QVERIFY(!preset->isEnabled() && !ai->isEnabled());
        // Changing the index in code emits the same signal as a user's choice, so the page's
        // enable rules run at once.
        a->setCurrentIndex(1); // preset speeds
        QVERIFY(preset->isEnabled());
        QVERIFY(!EditOf(page, "P1407")->isEnabled());
        mode->setCurrentIndex(2); // A + B: B is the preset speeds (database: 1), A still too
        QVERIFY(b->isEnabled());
        b->setCurrentIndex(2); // AI1
        // The two buttons now have different causes: A is still on the preset speeds, B on the
        // analog input.
        QVERIFY(ai->isEnabled() && preset->isEnabled());
        QVERIFY(EditOf(page, "P0362")->isEnabled());
        Save(page, "kovalin-speed-source-page.png");
        mode->setCurrentIndex(4);
        // Communication uses neither list, so the choices left in A and B no longer enable
        // anything.
        QVERIFY(!a->isEnabled() && !b->isEnabled() && !preset->isEnabled() && !ai->isEnabled());
        QVERIFY(EditOf(page, "P2052")->isEnabled());
        QVERIFY(!EditOf(page, "P0362")->isEnabled());
    }

    void limitAndPulseListsFollowTheirModels()
    {
        QWidget host;
        auto* limit = new CTorqueLimitSettingChildDlg(&m_link, &m_codes, &host);
        QVERIFY(limit->Create(CTorqueLimitSettingChildDlg::IDD, &host));
        auto* torque = Child<QComboBox>(limit, CTorqueLimitSettingChildDlg::IDC_TORQUE_SOURCE);
        QCOMPARE(torque->count(), 5);
        torque->setCurrentIndex(1);
        QVERIFY(!EditOf(limit, "P1505")->isEnabled());
        QVERIFY(qobject_cast<CBaseControlComboboxControl*>(limit->Control("P1504"))->List()->isEnabled());
        // QRect::right() is the last pixel inside the rectangle, hence the + 1. For a group at x
        // 10 with a width of 300, right() is 309 and r is 310, so the second column has to start
        // at x 330.
        const int r = limit->findChild<QWidget*>("6560")->geometry().right() + 1;
        QCOMPARE(limit->Control("P1511")->pos(), QPoint(r + 20, 40));
        m_link.Set(0x1503, 2);
        m_link.Set(0x1509, 2);
        QString error;
        // Either outcome passes, since this test sets only the two selection registers; a failure
        // must bring a text, though. The torque list has to show the 2 from its register in both
        // cases.
        QVERIFY(limit->ReadFromDrive(error) || !error.isEmpty());
        QCOMPARE(torque->currentIndex(), 2);

        auto* pulse = new CPulseSourceSettingChildDlg(&m_link, &m_codes, &host);
        QVERIFY(pulse->Create(CPulseSourceSettingChildDlg::IDD, &host));
        auto* list = Child<QComboBox>(pulse, CPulseSourceSettingChildDlg::IDC_SOURCE);
        auto* preset = Child<QPushButton>(pulse, CPulseSourceSettingChildDlg::IDC_PRESET_POSITION);
        QVERIFY(!preset->isEnabled() && EditOf(pulse, "P0774")->isEnabled());
        list->setCurrentIndex(1);
        QVERIFY(preset->isEnabled() && !EditOf(pulse, "P0774")->isEnabled());
    }

    // The buttons switch the function view the page lies in.
    void jumpButtonsSwitchTheFunctionView()
    {
        CSysParam& sys = GetSysParam();
        LoadModel(sys, testenv::BinDir());
        sys.m_pDeviceModel = sys.m_Catalogue.FindModelByName("KV620A");
        QVERIFY(sys.m_pDeviceModel && sys.m_pDeviceModel->m_bAI);
        shell::CSettingPages pages;
        RegisterSetupPages(pages);
        // Registered before the frame is built, so that the view can create a page for both preset
        // jumps.
        for (UINT id : {6881u, 6882u})
            pages.Register(id, [](QWidget* host) { return new StubPage(host); });
        CFunctionDiagramFrame frame(sys, pages);
        frame.resize(1200, 800);
        frame.show();
        CFunctionDiagramView* view = frame.View();
        // The view is the parent here, because the buttons look for the function view from where
        // the page lies.
        auto* speed = new CSpeedSourceSettingChildDlg(&m_link, &m_codes, view);
        QVERIFY(speed->Create(CSpeedSourceSettingChildDlg::IDD, view));
        speed->OnAISettingClicked();
        QCOMPARE(view->PageHost()->GetActivePage()->GetTemplateId(), 6183u);
        // The jump has to move the tree's selection as well as the page, or the two would
        // disagree.
        QCOMPARE(view->Tree()->currentItem(), view->HandleItem(HandleAnalogInput));
        speed->OnPresetSpeedClicked();
        QCOMPARE(view->PageHost()->GetActivePage()->GetTemplateId(), 6882u);
        auto* pulse = new CPulseSourceSettingChildDlg(&m_link, &m_codes, view);
        QVERIFY(pulse->Create(CPulseSourceSettingChildDlg::IDD, view));
        pulse->OnPresetPositionClicked();
        QCOMPARE(view->PageHost()->GetActivePage()->GetTemplateId(), 6881u);
        // outside a function view nothing happens
        CSpeedSourceSettingChildDlg alone(&m_link, &m_codes);
        QVERIFY(alone.Create(CSpeedSourceSettingChildDlg::IDD, nullptr));
        alone.OnAISettingClicked();
    }

    void gearPageModesAndCalculators()
    {
        QWidget host;
        auto* gear = new CGearRateSettingChildDlg(&m_link, &m_codes, &host);
        QVERIFY(gear->Create(CGearRateSettingChildDlg::IDD, &host));
        host.resize(820, 470);
        gear->show();
        host.show();
        QCOMPARE(Child<QLineEdit>(gear, CGearRateSettingChildDlg::IDC_MANUAL_RATIO)->text(),
                 QString("104.8576"));
        QCOMPARE(Child<QLineEdit>(gear, CGearRateSettingChildDlg::IDC_CALC_RATIO)->text(),
                 QString("104.8576"));
        auto* mechanism = Child<QComboBox>(gear, CGearRateSettingChildDlg::IDC_MECHANISM);
        auto* calc = Child<QPushButton>(gear, CGearRateSettingChildDlg::IDC_CALC);
        // The page opens in manual mode, so the calculator's controls are off until the other
        // radio button is clicked.
        QVERIFY(!mechanism->isEnabled() && !calc->isEnabled());
        QVERIFY(gear->Host()->GetActivePage()->GetTemplateId() == CBallSettingChildDlg::IDD);
        QCOMPARE(gear->Host()->GetActivePage()->pos(), QPoint(0, 0));
        Save(gear, "kovalin-gear-ratio-page.png");
        Child<QRadioButton>(gear, CGearRateSettingChildDlg::IDC_CALCULATED)->click();
        QVERIFY(mechanism->isEnabled() && calc->isEnabled());
        QVERIFY(!Child<QLineEdit>(gear, CGearRateSettingChildDlg::IDC_MANUAL_NUM)->isEnabled());
        mechanism->setCurrentIndex(1);
        TCard* disc = gear->Host()->GetActivePage();
        QCOMPARE(disc->GetTemplateId(), UINT(CDiscSettingChildDlg::IDD));
        Child<QLineEdit>(disc, CGearCalcChildDlg::IDC_N)->setText("2");
        calc->click();
        // The disc's default gives 36000 units per revolution; with n at 2 this becomes 18000.
        QCOMPARE(Child<QLineEdit>(gear, CGearRateSettingChildDlg::IDC_CALC_DEN)->text(), QString("18000"));
        // the direct mode enables 6855 alone; a count of 0 is refused and changes nothing
        Child<QRadioButton>(disc, CGearCalcChildDlg::IDC_DIRECT_MODE)->click();
        QVERIFY(!Child<QLineEdit>(disc, CGearCalcChildDlg::IDC_INCREMENT)->isEnabled());
        Child<QLineEdit>(disc, CGearCalcChildDlg::IDC_LOAD_UNITS)->setText("0");
        calc->click();
        // The refused count of 0 is the only prompt so far. The one for "abc" comes after it and
        // is checked through last().
        QCOMPARE(m_prompts.size(), 1);
        QCOMPARE(Child<QLineEdit>(gear, CGearRateSettingChildDlg::IDC_CALC_DEN)->text(), QString("18000"));
        Child<QLineEdit>(disc, CGearCalcChildDlg::IDC_LOAD_UNITS)->setText("abc");
        calc->click();
        QCOMPARE(m_prompts.last(), QString::fromUtf8("请输入一个整数。"));
        // the calculated ratio reaches the drive
        m_link.ClearRequests();
        QString error;
        QVERIFY(gear->WriteToDrive(error));
        // 0x0105 has not been read by this page, so the numerator is still 1048576, or 2^20, next
        // to the 18000 calculated above.
        QCOMPARE(m_link.Log(),
                 (std::vector<testsupport::FakeDriveLink::Write>{{0x1303, 1048576}, {0x1305, 18000}}));
        // Goes through the interface the page implements, as code that does not know the concrete
        // page would.
        IntetrfaceDiagramSetting* tab = gear;
        tab->ShowDefaultValues();
        QCOMPARE(Child<QLineEdit>(gear, CGearRateSettingChildDlg::IDC_MANUAL_DEN)->text(), QString("10000"));
    }

    // The program's link on a pty: the analog input page reads, writes and corrects, the gear page
    // reads and writes, both as the function view made them.
    void gearAndAnalogInputOverTheSimulatedDrive()
    {
        testsupport::ConnectedProgram program;
        QVERIFY(program.Install("sourcepages"));
        CSysParam& sys = GetSysParam();
        // Set before connecting, as the prompts and messages checked below are Chinese.
        sys.m_Settings.m_strLanguage = "CHS";
        QVERIFY(program.Connect({QStringLiteral("KV620A")}));
        sim::DriveSim& drive = program.drive;
        drive.EnableMotion();
        // Kept in a variable because the number of corrections is asked from it later.
        const auto setup = sim::SetupResponder::Attach(drive);
        sys.m_pDeviceModel = sys.m_Catalogue.FindModelByName("KV620A");
        shell::CSettingPages pages;
        RegisterSetupPages(pages);
        {
            CFunctionDiagramFrame frame(sys, pages);
            frame.resize(1300, 900);
            frame.show();
            CFunctionDiagramView* view = frame.View();
            auto* ai = dynamic_cast<CAnalogInputSettingChildDlg*>(view->PageHost()->GetPage(6183));
            QVERIFY(ai);
            CDBPARAMETER shared;
            QVERIFY(sys.GetParam("P0922", shared));
            // Placed directly in the simulated drive, so the 0.33 in the edit can only have come
            // over the link: the raw 33 with two decimals.
            drive.SetRegister(uint16_t(shared.m_nAddress), 33);
            Child<QPushButton>(ai, 6663)->click();
            QCOMPARE(m_prompts, QStringList{QString::fromUtf8("读取成功")});
            QCOMPARE(EditOf(ai, "P0922")->text(), QString("0.33"));
            // Only the press is sent before the checks, which shows that the correction runs on
            // pressing and does not wait for the release. The release follows later so that the
            // button is not left held down.
            QTest::mousePress(Child<QPushButton>(ai, CAnalogInputSettingChildDlg::IDC_ZERO_AI2),
                              Qt::LeftButton);
            QCOMPARE(setup->Corrections(2), 1);
            QCOMPARE(m_prompts.last(), QString::fromUtf8("AI2零点校正成功"));
            QTest::mouseRelease(Child<QPushButton>(ai, CAnalogInputSettingChildDlg::IDC_ZERO_AI2),
                                Qt::LeftButton);
            view->ShowAnalogInputPage();
            Save(&frame, "kovalin-analog-input-page.png");

            // no tree item shows it: the factory makes it on request (the pulse wizard's tab)
            QVERIFY(!view->PageHost()->GetPage(6197));
            auto* gear = dynamic_cast<CGearRateSettingChildDlg*>(view->CreateSettingPage(6197));
            QVERIFY(gear);
            // 131072 is 2^17, different from the 2^20 used before a read, so the field shows that
            // the register was really fetched.
            drive.SetRegister32(0x0105, 131072);
            QString error;
            QVERIFY2(gear->ReadFromDrive(error), qPrintable(error));
            QCOMPARE(Child<QLineEdit>(gear, CGearRateSettingChildDlg::IDC_CALC_NUM)->text(),
                     QString("131072"));
            // 4194304 is 0x400000, too large for one 16-bit register, so the value has to arrive
            // intact across two. The page is still in manual mode, which is why the manual pair is
            // what gets written.
            Child<QLineEdit>(gear, CGearRateSettingChildDlg::IDC_MANUAL_NUM)->setText("4194304");
            QVERIFY2(gear->WriteToDrive(error), qPrintable(error));
            QCOMPARE(drive.GetRegister32(0x1303), std::optional<uint32_t>(4194304));
            QCOMPARE(drive.GetRegister32(0x1305), std::optional<uint32_t>(10000));
        }
        program.Stop();
    }
};

// Supplies main() with the application object that widgets need. The moc file has to be included
// below because the Q_OBJECT class is declared in this source and not in a header.
QTEST_MAIN(SourceSettingPagesTest)
#include "SourceSettingPagesTest.moc"
