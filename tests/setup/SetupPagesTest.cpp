// The fixed parameter pages as windows: the value controls' looks (grey when not the default, the
// read-only edit, the tooltip), the places the pages give them, the brake's check box, and the
// four function-view pages reading and writing the simulated drive from the function view.
#include "setup/kovalin/SetupPages.h"

#include "link/kovalin/ModbusRTUOper.h"
#include "params/kovalin/IniHelpers.h"
#include "params/kovalin/SysParam.h"
#include "platform/UserPrompt.h"
#include "platform/kovalin/LangText.h"
#include "shell/controls/AMSEdit.h"
#include "shell/controls/CardContainerDlg.h"
#include "shell/kovalin/FunctionDiagramView.h"
#include "sim/drive/DriveSim.h"
#include "support/ConnectedProgram.h"
#include "support/FakeDriveLink.h"
#include "support/TestEnv.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QTreeWidgetItemIterator>
#include <QtTest>

using namespace kovalin;

namespace {

// Holds a page together with the window it sits in. The page is a child of the host and is deleted
// with it, so no test deletes a page itself.
template <class Page> struct Shown
{
    Shown(CInterfaceModbusRtu* link, const CCodeResolver* codes) : page(new Page(link, codes, &host))
    {
        host.resize(900, 700);
        page->Create(Page::IDD, &host);
        page->show();
        host.show();
    }
    // Gives null if the page has no control for the code or if the control is of another kind,
    // such as a list.
    CBaseControlEditControl* EditOf(const char* code) const
    {
        return qobject_cast<CBaseControlEditControl*>(page->Control(code));
    }
    void Click(int id) const { page->template findChild<QPushButton*>(QString::number(id))->click(); }
    // Must stay declared before the page: members are built in this order, and the page's
    // constructor already needs a finished host as its parent.
    QWidget host;
    Page* page;
};

void Save(QWidget* w, const char* name)
{
    QVERIFY(w->grab().save(testenv::ShotPath(name), "PNG"));
}

} // namespace

class SetupPagesTest : public QObject
{
    Q_OBJECT
    CSysParam m_codes; // the KV620P sample model, for the pages over the fake link
    testsupport::FakeDriveLink m_link;
    QStringList m_prompts;

    // Puts each parameter of a page at its default in the fake drive, using the address and
    // default from the loaded model. A code missing there fails the test, but only this helper
    // returns early.
    void Seed(const SettingPageDesc& desc)
    {
        for (const auto& c : desc.controls) {
            CDBPARAMETER r;
            QVERIFY(m_codes.GetParam(c.code, r));
            m_link.Set(UINT(r.m_nAddress), UINT(r.m_nDefault));
        }
    }

private slots:
    void initTestCase()
    {
        SetUILanguage(LANG_CHINESE_SIMPLIFIED);
        m_codes.m_strDatabaseDir = testenv::BinDir() + "/RoruZiza/Devices/";
        m_codes.m_strDatabase = "KV620P.mdb";
        QVERIFY(m_codes.OpenParamDatabase());
        QVERIFY(m_codes.LoadParameters());
        m_link.MapOnWrite(true);
        // The default answer is returned without a window, and the text is kept so that tests can
        // check both the wording and the number of prompts.
        platform::SetPromptHandler([this](const platform::PromptRequest& r) {
            m_prompts.append(r.text);
            return platform::DefaultAnswer(r);
        });
    }
    // Clears the records only; a test that makes the link dead has to revive it itself.
    void init()
    {
        m_prompts.clear();
        m_link.ClearRequests();
    }

    void editLooksFollowTheValue()
    {
        Shown<CTempratureSettingChildDlg> shown(&m_link, &m_codes);
        CBaseControlEditControl* warning = shown.EditOf("P0832");
        QVERIFY(warning);
        QCOMPARE(warning->Edit()->GetBackgroundColor(), QColor(Qt::white));
        // The digit is added behind the default 110 and gives 1105. That is beyond the upper limit
        // of 200 in the tooltip, so typing doesn't clamp the value; the edit just turns grey
        // because it differs from the default.
        QTest::keyClicks(warning->Edit(), "5");
        QCOMPARE(warning->ValueText(), QString("1105"));
        QCOMPARE(warning->Edit()->GetBackgroundColor(), QColor(168, 168, 168));
        shown.Click(CParamSettingPage::IDC_RESET);
        QCOMPARE(warning->Edit()->text(), QString("110"));
        QCOMPARE(warning->Edit()->GetBackgroundColor(), QColor(Qt::white));
        // Creating the page, typing and resetting all stay on the screen: the reset puts the
        // default back without asking the drive for anything.
        QVERIFY(m_link.Requests().empty());
        QCOMPARE(warning->Edit()->toolTip(), QString::fromUtf8("P0832\n℃ [0, 200]"));

        Shown<CBrakeResistanceSettingChildDlg> resistor(&m_link, &m_codes);
        QVERIFY(!resistor.EditOf("P0238")->Edit()->isEnabled()); // read-only
        QVERIFY(resistor.EditOf("P0235")->Edit()->isEnabled());
    }

    void pagesPlaceTheirControls()
    {
        Shown<CTempratureSettingChildDlg> temperature(&m_link, &m_codes);
        auto* line = temperature.page->findChild<QWidget*>("6560");
        QVERIFY(line);
        QCOMPARE(line->y(), 110);
        // The second row follows the height of the dividing line, which sits at y 110: with a
        // height of 2 the row starts at 122 and the third at 242.
        const int y0 = line->height() + 120;
        QCOMPARE(temperature.page->Control("P0821")->pos(), QPoint(20, 40));
        QCOMPARE(temperature.page->Control("P0831")->pos(), QPoint(20, y0));
        QCOMPARE(temperature.page->Control("P0832")->pos(), QPoint(220, y0));
        QCOMPARE(temperature.page->Control("P0834")->pos(), QPoint(20, y0 + 120));
        Save(temperature.page, "kovalin-temperature-page.png");

        Shown<CAnalogOutputSettingChildDlg> output(&m_link, &m_codes);
        const PageGeometry& g = output.page->Geometry();
        QCOMPARE(g.pictures.size(), size_t(2));
        QCOMPARE(g.pictures[0].top(), 68);
        // P0356 is placed 150 below the picture's top, so a lower picture wouldn't reach down to
        // it.
        QVERIFY(g.pictures[0].height() > 150);
        // The second heading starts 20 below the first picture and is 23 high, and the second
        // picture follows directly. With a first picture of 200 it ends at 268, the heading runs
        // from 288 to 311, and the next picture starts at 311.
        QCOMPARE(g.pictures[1].top(), g.pictures[0].height() + 111);
        auto* second = output.page->findChild<QWidget*>("6846");
        QCOMPARE(second->geometry(), QRect(0, g.pictures[0].height() + 88, g.pictures[0].width(), 23));
        QCOMPARE(output.page->Control("P0356")->pos(), QPoint(16, 68 + 150));
        QCOMPARE(output.page->Control("P0361")->pos(), QPoint(535, g.pictures[1].top() + 45));
        Save(output.page, "kovalin-analog-output-page.png");
    }

    void buttonsTellTheOutcomeOnce()
    {
        Seed(ControlModePage());
        Shown<CControlSettingWizardChildDlg> mode(&m_link, &m_codes);
        auto* list = qobject_cast<CBaseControlComboboxControl*>(mode.page->Control("P0400"))->List();
        // The list index is also the register value, so the write below must leave 2 in 0x0400.
        list->setCurrentIndex(2);
        mode.Click(CParamSettingPage::IDC_WRITE);
        QCOMPARE(m_prompts, QStringList{QString::fromUtf8("写入成功")});
        QCOMPARE(m_link.Reg(0x0400), 2u);
        // Changed behind the page's back: the list still shows entry 2, so only a real read can
        // bring it to 0.
        m_link.Set(0x0400, 0);
        mode.Click(CParamSettingPage::IDC_READ);
        QCOMPARE(list->currentIndex(), 0);
        QCOMPARE(m_prompts.last(), QString::fromUtf8("读取成功"));
        m_link.SetDead(true);
        mode.Click(CParamSettingPage::IDC_READ);
        // Revived before the checks, since a failing QCOMPARE leaves the function at once and the
        // tests that follow use the same link.
        m_link.SetDead(false);
        QCOMPARE(m_prompts.last(), QString::fromUtf8("参数[控制模式]上传失败。"));
        // Three clicks, three prompts: success and failure are each told once.
        QCOMPARE(m_prompts.size(), 3);
    }

    void brakeBoxShowsAndHidesItsValues()
    {
        Seed(BrakePage());
        Shown<CBrakeSettingChildDlg> brake(&m_link, &m_codes);
        QCheckBox* box = brake.page->OpenBrake();
        QVERIFY(box->isChecked());
        QVERIFY(!brake.page->findChild<QPushButton*>("6559")); // a wizard tab has no buttons
        // This register holds the state of the check box; 0 must clear the tick at the next read.
        m_link.Set(0x050C, 0);
        QString error;
        QVERIFY(brake.page->ReadFromDrive(error));
        QVERIFY(!box->isChecked());
        QVERIFY(brake.page->Control("P0513")->isVisible()); // a read leaves them shown
        // Two clicks are needed. The read has already cleared the tick without hiding anything, so
        // the first click sets it again, and only the second is a click that clears it and hides
        // the four values.
        box->click();
        QVERIFY(box->isChecked());
        box->click();
        for (const char* code : {"P0513", "P0514", "P0515", "P0516"})
            QVERIFY(!brake.page->Control(code)->isVisible());
        // Goes through the plain card pointer, so that the run-time type alone decides whether the
        // page offers the tab interface; a page without it gives null.
        IntetrfaceDiagramSetting* tab =
            dynamic_cast<IntetrfaceDiagramSetting*>(static_cast<TCard*>(brake.page));
        QVERIFY(tab);
        m_link.ClearRequests();
        QVERIFY(tab->WriteToDrive(error));
        // With the box cleared only one register is written; the four hidden values are not sent.
        QCOMPARE(m_link.Log().size(), size_t(1));
        tab->ShowDefaultValues();
        QVERIFY(!box->isChecked());
        // The temporary window lives until the end of the whole expression, so the page still
        // exists while it is cast.
        QVERIFY(!dynamic_cast<IntetrfaceDiagramSetting*>(
            static_cast<TCard*>(Shown<CAnalogOutputSettingChildDlg>(&m_link, &m_codes).page)));
    }

    // The program's link on a pty to the simulated drive; the function view makes the four pages.
    void functionViewPagesOverTheSimulatedDrive()
    {
        testsupport::ConnectedProgram program;
        QVERIFY(program.Install("setuppages"));
        CSysParam& sys = GetSysParam();
        sys.m_Settings.m_strLanguage = "CHS";
        QVERIFY(program.Connect({QStringLiteral("KV620P")}));
        sim::DriveSim& drive = program.drive;
        sys.m_pDeviceModel = sys.m_Catalogue.FindModelByName("KV620P");
        // The flag is read only if the model was found, as && stops at a null pointer.
        QVERIFY(sys.m_pDeviceModel && sys.m_pDeviceModel->m_bAO);
        shell::CSettingPages pages;
        RegisterSetupPages(pages);
        {
            // The inner block ends the frame, and with it the pages, before the program is
            // stopped.
            CFunctionDiagramFrame holder(sys, pages);
            holder.resize(1300, 900);
            holder.show();
            CCardContainerDlg* host = holder.View()->PageHost();
            for (UINT id : {6818u, 6876u, 6895u, 6896u}) {
                auto* page = dynamic_cast<CParamSettingPage*>(host->GetPage(id));
                QVERIFY2(page, qPrintable(QString::number(id)));
                m_prompts.clear();
                page->findChild<QPushButton*>("6663")->click();
                QCOMPARE(m_prompts.size(), 1);
                // The wording of success differs between pages (one says 写入成功 after a write,
                // another 下载成功), so the check only rules out the word for failure.
                QVERIFY2(!m_prompts[0].contains(QString::fromUtf8("失败")), qPrintable(m_prompts[0]));
            }
            // a typed value reaches the drive, scaled
            auto* output = dynamic_cast<CParamSettingPage*>(host->GetPage(6818));
            CDBPARAMETER record;
            QVERIFY(sys.GetParam("P0361", record));
            // Taken from the model's record, so the test follows the database if the parameter has
            // another address there.
            const auto reg = uint16_t(record.m_nAddress);
            auto* gain = qobject_cast<CBaseControlEditControl*>(output->Control("P0361"));
            gain->Edit()->setText("2.5");
            output->findChild<QPushButton*>("6559")->click();
            QCOMPARE(m_prompts.last(), QString::fromUtf8("下载成功"));
            // The register holds the value in hundredths: 2.5 is sent as 250, and 75 read back
            // further down shows as 0.75.
            QCOMPARE(drive.GetRegister(reg), std::optional<uint16_t>(250));
            drive.SetRegister(reg, 75);
            output->findChild<QPushButton*>("6663")->click();
            QCOMPARE(gain->ValueText(), QString("0.75"));
            QCOMPARE(gain->Edit()->GetBackgroundColor(), QColor(168, 168, 168));
            // Steps through the tree until an item belongs to the output page. If none does, the
            // iterator ends at null and the check after the loop fails before the item is used.
            QTreeWidgetItemIterator it(holder.View()->Tree());
            for (; *it && holder.View()->ItemPage(*it) != output; ++it) {
            }
            QVERIFY(*it);
            holder.View()->OnTreeClick(*it);
            // The click must show the very page that GetPage returned earlier, not a second one.
            // The cast gives both sides the same pointer type, which QCOMPARE needs.
            QCOMPARE(host->GetActivePage(), static_cast<TCard*>(output));
            Save(&holder, "kovalin-function-view-analog-output.png");
        }
        program.Stop();
    }
};

QTEST_MAIN(SetupPagesTest)
#include "SetupPagesTest.moc"
