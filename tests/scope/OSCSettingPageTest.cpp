// The scope setting page and its side pages on a channel-table fixture, the shipped model's
// parameter map and a scripted register link.
#include "params/kovalin/IniHelpers.h"
#include "params/kovalin/SysParam.h"
#include "platform/UserPrompt.h"
#include "platform/kovalin/LangText.h"
#include "scope/kovalin/DISettingChildDlg.h"
#include "scope/kovalin/OSCSettingChildDialog.h"
#include "scope/kovalin/OperateChildDlg.h"
#include "scope/kovalin/VScope.h"
#include "scope/kovalin/WaveFileParamDetailsChildDlg.h"
#include "support/FakeDriveLink.h"
#include "support/TestEnv.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QtTest>

#include <map>
#include <memory>
#include <set>

using namespace kovalin;

namespace {

// Builds one channel-table row. The name is decoded as UTF-8 because the fixture uses Chinese
// names, and the range defaults to [-1000, 1000], which later shows up as the tooltip of the
// trigger level.
COscChanel Row(int address, const char* name, int precision = 0, double mn = -1000, double mx = 1000)
{
    COscChanel r;
    r.m_nAddress = address;
    r.m_strName = QString::fromUtf8(name);
    r.m_nPrecision = precision;
    r.m_dMin = mn;
    r.m_dMax = mx;
    r.m_nSign = 1;
    return r;
}

// Just the pin and a function parameter code are set. The bit lists show such an entry as "DI1: "
// with nothing after the colon.
IOConfigParam Pin(const char* pin)
{
    IOConfigParam p;
    p.m_strPin = pin;
    p.m_strFuncName = "P0300";
    return p;
}

} // namespace

class OSCSettingPageTest : public QObject
{
    Q_OBJECT
    QStringList m_messages;
    // The page gets a bare pointer to this scope, so the scope must outlive it. Make() and
    // cleanupTestCase() both reset the page first.
    std::unique_ptr<CVScope> m_scope;
    std::unique_ptr<COSCSettingChildDialog> m_page;
    // Stands in for the drive: tests set registers, script failing reads and look at which
    // addresses were asked for.
    testsupport::FakeDriveLink m_link;

    // Replaces the page and scope with new ones on the fixture table. Without the address 0 row
    // the page has no "no trigger" entry.
    void Make(bool withNullChannel = true)
    {
        QList<COscChanel> rows;
        if (withNullChannel)
            rows << Row(0, "NULL");
        // Address 130 appears twice so that a lookup by address has to settle on the first row,
        // and "Obj6040" has a capital letter for the lookup that ignores case.
        rows << Row(1, "DI") << Row(2, "DO") << Row(130, "位置指令", 0) << Row(130, "duplicate")
             << Row(131, "位置反馈") << Row(133, "位置偏差") << Row(186, "Obj6040 控制字")
             << Row(134, "速度指令", 1, -6000, 6000) << Row(135, "速度反馈")
             << Row(139, "转矩指令", 2, -300, 300) << Row(141, "转矩反馈") << Row(142, "母线电压")
             << Row(143, "负载率");
        // The table goes into the shared parameters before the page is built, because the page
        // fills its channel lists from it.
        GetSysParam().m_arrOscChanels = rows;
        // The old page still points at the old scope, so it has to go before the next line
        // replaces that scope.
        m_page.reset();
        m_scope = std::make_unique<CVScope>();
        m_page = std::make_unique<COSCSettingChildDialog>(m_scope.get(), 4096);
        // Set before Create(), so that anything the page reads while it is being set up goes to
        // the scripted link.
        m_page->m_pLink = &m_link;
        m_messages.clear();
        // QVERIFY in a helper returns from the helper, not from the test that called it; the
        // failure is still recorded.
        QVERIFY(m_page->Create(IDD_OSC_SETTING, nullptr));
    }
    // The page's widgets carry their resource number, in decimal, as object name. The result is
    // null when no widget of type W has that number.
    template <class W> W* Child(int id) const { return m_page->findChild<W*>(QString::number(id)); }
    // Sources are chosen by the code in the item data: 0 for none, 1 to 4 for the channels, 16 + n
    // for DI and 32 + n for DO, with n from 0. A code that is not in the list gives index -1,
    // which clears the selection. The matching handler is then called directly.
    void SelectSource(QComboBox* combo, int code)
    {
        combo->setCurrentIndex(combo->findData(code));
        if (combo == m_page->m_cmbSourceA)
            m_page->OnTriggerSourceAChanged();
        else
            m_page->OnTriggerSourceBChanged();
    }
    // setChecked() does not emit clicked(), so the mode handler is called directly.
    void ChooseTrigger()
    {
        m_page->m_rdoTrigger->setChecked(true);
        m_page->OnSampleModeChanged();
    }

private slots:
    void initTestCase()
    {
        platform::SetPromptHandler([this](const platform::PromptRequest& r) {
            m_messages.append(r.text);
            return platform::DefaultAnswer(r);
        });
        // The expected item texts and messages are the Chinese ones, so the language is set before
        // the page is created.
        SetUILanguage(LANG_CHINESE_SIMPLIFIED);
        CSysParam& sys = GetSysParam();
        sys.m_strDatabaseDir = testenv::BinDir() + "/RoruZiza/Devices/";
        sys.m_strDatabase = "KV620R.mdb";
        QVERIFY(sys.OpenParamDatabase());
        QVERIFY(sys.LoadParameters());
        // These lists are set after LoadParameters(), so they are what the pages see. Four inputs
        // and two outputs fix the item positions that the trigger source test works out.
        sys.m_arrDIs = {Pin("DI1"), Pin("DI2"), Pin("DI3"), Pin("DI4")};
        sys.m_arrDOs = {Pin("DO1"), Pin("DO2")};
        sys.m_bConnected = FALSE;
        const QString dir = testenv::ScratchDir("oscsetting");
        QDir().mkpath(dir + "/RoruZiza");
        QFile ini(dir + "/RoruZiza/OscParam.ini");
        QVERIFY(ini.open(QIODevice::WriteOnly));
        // P0001 stands in both sections, P9999 is not expected among the page's parameters, and
        // P0000 comes after P0001. The parameter page should therefore show P0000, P0001, P0100:
        // each once and in code order.
        ini.write("[A]\r\nP0001=1\r\nP9999=1\r\nP0000=1\r\n[B]\r\nP0001=1\r\nP0100=1\r\n");
        // Closing flushes the buffered text, so the file is complete before a page reads it.
        ini.close();
        SetExeDirectory(dir);
    }
    void cleanupTestCase()
    {
        // The page holds pointers to the scope and to m_link, so it goes before either of them.
        m_page.reset();
        m_scope.reset();
        SetExeDirectory(QString());
    }
    // Each test starts with an empty link, the connection down and a new page. The link is cleared
    // before Make(), so no failure scripted by an earlier test can reach the new page.
    void init()
    {
        m_link.ClearRegisters();
        m_link.ClearScript();
        m_link.ClearRequests();
        GetSysParam().m_bConnected = FALSE;
        Make();
    }

    void initialisationAndModes()
    {
        QVERIFY(m_page->m_rdoContinuous->isChecked());
        QCOMPARE(m_page->m_nInterval, 60u);
        QCOMPARE(Child<QLineEdit>(IDC_OSC_INTERVAL)->text(), QString("60"));
        QCOMPARE(Child<QLabel>(IDC_OSC_RANGE)->text(), QString("[60, 1000]"));
        QVERIFY(!m_page->m_cmbSourceA->isEnabled());
        // This value is lost on purpose: switching to trigger mode puts that mode's default of 10
        // in place of whatever was typed, and the lower limit falls from 60 to 1.
        Child<QLineEdit>(IDC_OSC_INTERVAL)->setText("500");
        ChooseTrigger();
        QCOMPARE(m_page->m_nInterval, 10u);
        QCOMPARE(Child<QLineEdit>(IDC_OSC_INTERVAL)->text(), QString("10"));
        QCOMPARE(Child<QLabel>(IDC_OSC_RANGE)->text(), QString("[1, 1000]"));
        QVERIFY(m_page->m_cmbSourceA->isEnabled());
        // The "Position" template, the first row of address 130, CH3/CH4 combos without DO/DI.
        QCOMPARE(m_page->GetChannelName(1), QString::fromUtf8("位置指令"));
        QCOMPARE(m_page->GetChannelInfo(4)->nAddress, 186);
        QCOMPARE(Child<QComboBox>(IDC_OSC_CH3)->findText("DO"), -1);
        QCOMPARE(Child<QComboBox>(IDC_OSC_CH4)->findText("DI"), -1);
        QCOMPARE(Child<QComboBox>(IDC_OSC_CH1)->findText("DI"), -1);
        // Channel numbers run from 1 to 4; one past the end gives null, not a neighbouring entry.
        QVERIFY(m_page->GetChannelInfo(5) == nullptr);
        // The lower-case spelling still finds "Obj6040", so names match without regard to case.
        QCOMPARE(m_page->FindChannelByName("obj6040 控制字")->nAddress, 186);
        QCOMPARE(m_page->m_cmbSourceA->itemText(0), QString::fromUtf8("无触发"));
        // Item 0 is "no trigger", so the preselected item 1 is CH1.
        QCOMPARE(m_page->m_cmbSourceA->currentIndex(), 1);
        QCOMPARE(m_page->m_cmbCondA->itemText(1), QString::fromUtf8("下降沿触发"));
        QCOMPARE(m_scope->m_Channels[1].m_crColor, RGB(0, 147, 0));
    }

    // The page preselects item 1 by position. With the "no trigger" entry that is CH1; without it
    // the list starts at CH1, and item 1 becomes CH2.
    void noTriggerOnlyWithAddressZero()
    {
        // Replaces the page that init() has just made.
        Make(false);
        QVERIFY(m_page->m_cmbSourceA->findText(QString::fromUtf8("无触发")) < 0);
        QCOMPARE(m_page->m_cmbSourceA->currentData().toInt(), 2); // item 1 is CH2
    }

    void sourcesLevelsAndPreTrigger()
    {
        ChooseTrigger();
        // Sources: CH1..CH4, then the DI and DO entries.
        QCOMPARE(m_page->m_cmbSourceA->findData(16 + 3), 1 + 4 + 3);
        // The position is worked out from one "no trigger" entry, four channels and four DI pins:
        // DO2 follows DO1 at 1 + 4 + 4 + 1 = 10.
        QCOMPARE(m_page->m_cmbSourceA->findData(32 + 1), 1 + 4 + 4 + 1);
        SelectSource(m_page->m_cmbSourceA, 1);
        QVERIFY(m_page->m_edtLevelA->isEnabled());
        // The limits are those of the table row behind CH1, address 130.
        QCOMPARE(m_page->m_edtLevelA->toolTip(), QString("[-1000, 1000]"));
        m_page->m_edtLevelA->setText("12");
        TriggerSetting t;
        QVERIFY(m_page->GetTriggerSetting(t));
        QCOMPARE(t.nSourceA, 1);
        QCOMPARE(t.nLevelA, std::int64_t(12));
        // The setting holds ten times the figure in the edit: 30 there is 300 here.
        // ReadTriggerFromDrive() divides the register value the same way.
        QCOMPARE(t.nPreTrigger, 300);

        // A digital source has no level to type, so the 12 entered for CH1 gives way to 0 and the
        // edit is locked.
        SelectSource(m_page->m_cmbSourceA, 16);
        QCOMPARE(m_page->m_edtLevelA->text(), QString("0"));
        QVERIFY(!m_page->m_edtLevelA->isEnabled());
        QVERIFY(m_page->GetTriggerSetting(t));
        QCOMPARE(t.nLevelA, std::int64_t(0));

        // "A或B" with B none: no trigger; "A且B" with only B none keeps the count.
        SelectSource(m_page->m_cmbSourceA, 1);
        // Index 2 is "or" and index 1 is "and".
        m_page->m_cmbLogic->setCurrentIndex(2);
        m_page->OnTriggerLogicChanged();
        SelectSource(m_page->m_cmbSourceB, 0);
        // The call still succeeds: a setting without a trigger is valid, and its pre-trigger count
        // is 0.
        QVERIFY(m_page->GetTriggerSetting(t));
        QCOMPARE(t.nPreTrigger, 0);
        m_page->m_cmbLogic->setCurrentIndex(1);
        m_page->OnTriggerLogicChanged();
        QVERIFY(m_page->GetTriggerSetting(t));
        QCOMPARE(t.nLogic, 1);
        QCOMPARE(t.nPreTrigger, 300);

        // Out of range: the call returns false and shows one message.
        m_page->m_edtPreTrigger->setText("101");
        QVERIFY(!m_page->GetTriggerSetting(t));
        QCOMPARE(m_messages.size(), 1);
    }

    // The base is 1000 / frequency in milliseconds, so 5000 Hz gives 0.2 ms and the label
    // "*200.0us". The test covers four situations: link down, a good value, zero and a failed
    // read.
    void sampleBase()
    {
        m_link.Set(kRegSampleFrequency, 5000);
        m_page->UpdateSampleBase(); // link down: nothing read, nothing changes
        QCOMPARE(Child<QLabel>(IDC_OSC_UNIT)->text(), QString("*125us"));
        QCOMPARE(m_link.ReadCount(), 0);
        GetSysParam().m_bConnected = TRUE;
        m_page->UpdateSampleBase();
        QCOMPARE(Child<QLabel>(IDC_OSC_UNIT)->text(), QString("*200.0us"));
        QCOMPARE(m_page->m_dSampleBase, 0.2);
        // Zero cannot be turned into a period, so the label says the base is unknown and the last
        // good base of 0.2 stays in use.
        m_link.Set(kRegSampleFrequency, 0);
        m_page->UpdateSampleBase();
        QCOMPARE(Child<QLabel>(IDC_OSC_UNIT)->text(), QString("Unknow"));
        QCOMPARE(m_page->m_dSampleBase, 0.2);
        // A failed read is treated differently from a zero: the page goes back to the default of
        // 125 us and drops the 0.2 it had.
        m_link.FailRead(kRegSampleFrequency);
        m_page->UpdateSampleBase();
        QCOMPARE(Child<QLabel>(IDC_OSC_UNIT)->text(), QString("*125us"));
        QCOMPARE(m_page->m_dSampleBase, 0.125);
    }

    void readTriggerFromDrive()
    {
        GetSysParam().m_bConnected = TRUE;
        // A 32-bit level takes two registers, and this flag says which half comes first. The
        // fixture has to store the halves in the same order as the page reads them.
        const bool low = GetSysParam().m_bLowWordFirst.load();
        // The source code sits in the high byte and the condition in the low byte: 0x0203 is CH2
        // with condition 3.
        m_link.Set(0x310E, (2u << 8) | 3);
        // 0xFFFFFFF6 is -10 in two's complement, so this checks that the level is read as signed.
        m_link.Set32(0x310F, 0xFFFFFFF6u, low);
        // Source code 16 is the first DI pin, packed in the same way as source A.
        m_link.Set(0x3118, (16u << 8) | 1);
        m_link.Set32(0x3119, 1, low);
        m_link.Set(0x3112, 2);
        m_link.Set(0x3113, 300);
        m_link.Set(kRegSampleFrequency, 8000);
        m_page->ReadTriggerFromDrive();
        QVERIFY(m_messages.isEmpty());
        QCOMPARE(m_page->m_cmbSourceA->currentData().toInt(), 2);
        QCOMPARE(m_page->m_cmbCondA->currentIndex(), 3);
        QCOMPARE(m_page->m_dTrigLevelA, -10.0);
        QCOMPARE(m_page->m_cmbSourceB->currentData().toInt(), 16);
        QCOMPARE(m_page->m_edtLevelB->text(), QString("1"));
        QCOMPARE(m_page->m_cmbLogic->currentIndex(), 2);
        QCOMPARE(m_page->m_nPreTrigger, 30u);
        QCOMPARE(m_page->m_edtPreTrigger->text(), QString("30"));
        // A complete read also switches the page to trigger mode, and the interval takes that
        // mode's default of 10.
        QVERIFY(m_page->m_rdoTrigger->isChecked());
        QCOMPARE(m_page->m_nInterval, 10u);

        // The first failed read stops with the communication message and leaves the radios.
        Make();
        m_link.FailRead(0x3118);
        // Cleared after Make(), so the list of addresses below holds just this one call.
        m_link.ClearRequests();
        m_page->ReadTriggerFromDrive();
        QCOMPARE(m_messages, QStringList{LoadResString(6277)});
        // Each level counts as one request although it spans two registers. Nothing after 0x3118
        // is asked for once that read fails.
        QCOMPARE(m_link.ReadAddresses(), (std::vector<UINT>{0x310E, 0x310F, 0x3118}));
        QVERIFY(m_page->m_rdoContinuous->isChecked());
        // Condition A was read before the failure and stays on the new page; what has been applied
        // is not rolled back.
        QCOMPARE(m_page->m_cmbCondA->currentIndex(), 3);
    }

    void templates()
    {
        // Selecting the row does not apply it; ApplyChannelTemplate() sets the channels.
        m_page->m_lstTemplates->setCurrentRow(1);
        m_page->ApplyChannelTemplate();
        QCOMPARE(m_page->GetChannelInfo(1)->nAddress, 134);
        QCOMPARE(m_page->GetChannelInfo(3)->nAddress, 142);
        // Locate time without a coin DO output: CH4 carries DO and the message tells why.
        m_page->m_lstTemplates->setCurrentRow(4);
        m_page->ApplyChannelTemplate();
        QCOMPARE(m_page->GetChannelName(4), QString("DO"));
        QCOMPARE(m_messages, QStringList{LoadResString(37135)});
        QVERIFY(m_page->m_pDOPage->m_CheckList->isEnabled());
        QCOMPARE(m_page->m_wndTab->currentIndex(), 1);
        // With one: the coin output is checked and selected.
        m_page->m_pDOPage->m_CheckList->item(1)->setData(Qt::UserRole, kCoinFunction);
        // The page knows the coin output by the function stored in the item's user data, so
        // marking item 1 is enough. Item 1 stands for bit 1, hence 0x2.
        QVERIFY(m_page->m_pDOPage->CheckDefaultChannel());
        QCOMPARE(m_page->m_pDOPage->m_Selected.dwBits, 0x2u);
    }

    void bitPages()
    {
        CDISettingChildDlg* di = m_page->m_pDIPage;
        QCOMPARE(di->m_CheckList->item(0)->text(), QString("DI1: "));
        // The item's position is its bit number: items 0 and 3 give 1 + 8 = 0x9. Names and colours
        // come out as parallel lists in the same order.
        di->m_CheckList->item(0)->setCheckState(Qt::Checked);
        di->m_CheckList->item(3)->setCheckState(Qt::Checked);
        const SelectedFunctions& s = di->CollectSelectedChannels();
        QCOMPARE(s.dwBits, 0x9u);
        QCOMPARE(s.arrNames, (QList<QString>{"DI1: ", "DI4: "}));
        QCOMPARE(s.arrColors, (QList<COLORREF>{RGB(139, 139, 0), RGB(255, 0, 128)}));
        // A refill shows the marks again from the bits.
        m_page->OnDIButton();
        QCOMPARE(di->m_CheckList->item(3)->checkState(), Qt::Checked);
        QCOMPARE(m_page->GetChannelName(3), QString("DI"));
        // CH3 now carries a DI word, which has no analog scale, so its scale combo is locked.
        QVERIFY(!m_page->m_pOperatePage->m_cmbScale[2]->isEnabled());

        // Entries from the 17th on carry no bit and no check box.
        IOConfigArray many;
        // Eighteen pins run past the sixteen bits available: items 0 to 15 have a bit, items 16
        // and 17 have none.
        for (int i = 0; i < 18; ++i)
            many.push_back(Pin(qPrintable(QString("X%1").arg(i))));
        GetSysParam().m_arrDIs.swap(many);
        di->RefreshList();
        // The list items are already built, so the shared pin table gets its four entries back at
        // once and later tests find what they expect.
        GetSysParam().m_arrDIs.swap(many);
        QVERIFY(!(di->m_CheckList->item(16)->flags() & Qt::ItemIsUserCheckable));
        // setCheckState() works from code even on an item that the user cannot tick, so this shows
        // that the selection itself ignores the item: the bits stay 0x9.
        di->m_CheckList->item(16)->setCheckState(Qt::Checked);
        QCOMPARE(di->m_Selected.dwBits, 0x9u);
    }

    void operatePage()
    {
        COperateChildDlg* op = m_page->m_pOperatePage;
        QCOMPARE(op->m_cmbScale[0]->count(), 32);
        // The scale is per division, and the trace spans ten of them: 10 * 2000 is the range from
        // -10000 to 10000.
        QCOMPARE(op->m_cmbScale[0]->currentText(), QString("2000.000"));
        QCOMPARE(op->m_cmbScale[0]->itemText(31), QString("200000000.000"));
        CChannel& c0 = m_scope->m_Channels[0];
        QCOMPARE(c0.m_dMin, -10000.0);
        // One step moves the window by a single division of 2000 and keeps its height; the step
        // down below undoes it.
        op->OnRangeUp(0);
        QCOMPARE(c0.m_dMin, -8000.0);
        QCOMPARE(c0.m_dMax, 12000.0);
        op->OnRangeDown(0);
        QCOMPARE(c0.m_dMax, 10000.0);
        // "5.000" puts the auto-scaled centre in the middle of ten divisions of 5.
        CChannel& c1 = m_scope->m_Channels[1];
        c1.AppendSamples(std::vector<double>{90, 110}, 2);
        c1.AutoScale();
        // The centre is taken from what AutoScale() set, so the test needs no knowledge of the
        // margins it adds.
        const double centre = (c1.m_dMin + c1.m_dMax) / 2;
        // The window is moved to -1..1, with its centre at 0. If the scale change used the present
        // window and not the auto-scaled centre, the limits would come out as -25 and 25.
        c1.m_dMin = -1;
        c1.m_dMax = 1;
        // Ten divisions of 5 make 50, so the limits lie 25 on either side of the centre.
        op->m_cmbScale[1]->setCurrentIndex(op->m_cmbScale[1]->findText("5.000"));
        op->OnScaleSelected(1);
        QCOMPARE(c1.m_dMin, centre - 25);
        QCOMPARE(c1.m_dMax, centre + 25);
    }

    void waveFileParams()
    {
        CWaveFileParamDetailsChildDlg* w = m_page->m_pWaveParamPage;
        QStringList codes;
        for (TuneResultItem* item : w->m_Items)
            codes << item->m_strCode;
        QCOMPARE(codes, (QStringList{"P0000", "P0001", "P0100"}));
        QCOMPARE(w->m_List->model()->rowCount(), 3);
        // Column 0 starts with the parameter code in brackets; column 1 holds the value, or "--"
        // while there is none.
        QVERIFY(w->m_List->model()->index(1, 0).data().toString().startsWith("[P0001]"));
        QCOMPARE(w->m_List->model()->index(1, 1).data().toString(), QString("--"));
        // Values are addressed by parameter code, not by row.
        w->SetValueText("P0001", "7");
        QCOMPARE(w->m_List->model()->index(1, 1).data().toString(), QString("7"));
        w->ClearValues();
        QCOMPARE(w->m_List->model()->index(1, 1).data().toString(), QString("--"));
        // Link down: nothing is read and the file gets no values.
        CTemplateList<QString, TuneResultItem*> list;
        m_page->CollectWaveFileParams(list);
        QCOMPARE(list.GetCount(), 0);
    }

    // Enabling is not the plain reverse of disabling. The trigger controls keep their state in
    // trigger mode, and the DI list stays locked unless CH3 carries the DI word.
    void enableSettings()
    {
        ChooseTrigger();
        m_page->EnableSettings(FALSE);
        QVERIFY(!m_page->m_lstTemplates->isEnabled());
        QVERIFY(!m_page->m_cmbChannel[0]->isEnabled());
        QVERIFY(m_page->m_cmbSourceA->isEnabled()); // trigger mode: left as they are
        m_page->EnableSettings(TRUE);
        QVERIFY(m_page->m_edtInterval->isEnabled());
        QVERIFY(!m_page->m_pDIPage->m_CheckList->isEnabled()); // CH3 is not DI
    }

    // Fails only if a picture cannot be saved; the pictures themselves are not compared with
    // anything.
    void screenshots()
    {
        m_page->resize(1500, 260);
        m_page->show();
        for (int tab = 0; tab < 4; ++tab) {
            m_page->m_wndTab->setCurrentIndex(tab);
            // Lets the newly selected tab be laid out and painted before it is grabbed.
            QCoreApplication::processEvents();
            const QString shot = QDir(testenv::BinDir() + "/..")
                                     .absoluteFilePath(QString("kovalin-scope-setting-%1.png").arg(tab));
            QVERIFY(m_page->grab().save(shot, "PNG"));
        }
    }
};

// As the test class lives in this .cpp, the moc include below has to follow it.
QTEST_MAIN(OSCSettingPageTest)
#include "OSCSettingPageTest.moc"
