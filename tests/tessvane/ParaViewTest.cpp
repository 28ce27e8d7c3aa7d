// Tessvane's parameter view and real-time monitor over a slave on the in-process simulated
// segment: tree, filters, level, search, history, ticks and help; the refresh worker's reads in
// the slave's request log; the monitor's texts, choices and refusals.
#include "shell/tessvane/ParaView.h"
#include "link/tessvane/ECATMaster.h"
#include "params/tessvane/GlobalModule.h"
#include "params/tessvane/ProjectModule.h"
#include "params/tessvane/SysParam.h"
#include "platform/UserPrompt.h"
#include "shell/controls/TipEdit.h"
#include "shell/controls/WebWnd.h"
#include "shell/controls/tessvane/MyListCtrl.h"
#include "shell/tessvane/DlgParamRealData.h"
#include "tests/ethercat/EcatTestUtil.h"
#include "tests/support/TestEnv.h"
#include "tests/tessvane/TvParamModel.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

#include <memory>
#include <set>

using namespace tessvane;

namespace {

using Object = std::pair<uint16_t, uint8_t>;

// A register's object on the slave: 0x2000 + high byte, low byte + 1.
Object ObjectOf(int address)
{
    return {uint16_t(0x2000 + ((address >> 8) & 0xFF)), uint8_t((address & 0xFF) + 1)};
}

} // namespace

class TvParaViewTest : public QObject
{
    Q_OBJECT

    // Groups 1, 1A, 1B (level 1), 1A3; 40 parameters P0101..P0140 in 1 (P0105 limited by P0201
    // below and P0202 above), P0201, P0202 in 1A, P0301 in 1B, P0401 in 1A3 (level 1).
    void MakeModel(tvtest::SlaveModel& model)
    {
        for (int i = 1; i <= 40; ++i)
            model.Param(qPrintable(QStringLiteral("P01%1").arg(i, 2, 10, QLatin1Char('0'))), "1", "Row",
                        0x0100 + i);
        CGlobalVariable* limited = model.global.FindVariable("P0105");
        limited->m_nLowerLmtFlag = 1;
        limited->m_nMinRef = 0x0201;
        limited->m_nUpperLmtFlag = 1;
        limited->m_nMaxRef = 0x0202;
        model.Param("P0201", "1A", "Gain", 0x0201);
        model.Param("P0202", "1A", "Gain limit", 0x0202);
        model.Param("P0301", "1B", "Filter", 0x0301);
        model.Param("P0401", "1A3", "Mode", 0x0401)->m_nShowLevel = 1;
    }

    void Attach(tvtest::SlaveModel& model)
    {
        auto* agent = new CProjectModuleAgent;
        CProjectModule* module = &model.Module();
        agent->m_Modules.Add(model.module.release(), module);
        m_settings->m_pProjectModuleAgent = agent;
        m_settings->m_pCurModule = module;
    }

    std::vector<Object> Uploads()
    {
        std::vector<Object> out;
        for (const auto& r : m_lines->Segment(0).Slave(1).Requests())
            if (r.upload)
                out.emplace_back(r.index, r.subindex);
        return out;
    }

    static QStringList Codes(const QList<CProjectVariable*>& rows)
    {
        QStringList codes;
        for (const CProjectVariable* v : rows)
            codes << v->m_strCode;
        return codes;
    }

    std::unique_ptr<tvtest::SlaveModel> m_model;
    std::unique_ptr<ecattest::SimulatedAdapters> m_lines;
    std::unique_ptr<CSysParam> m_settings;
    QStringList m_prompts;
    QStringList m_initialPaths;
    QString m_answerPath; // the file dialogs' choice
    platform::PromptHandler m_oldPrompts;

private slots:
    void init()
    {
        m_model = std::make_unique<tvtest::SlaveModel>();
        m_lines = std::make_unique<ecattest::SimulatedAdapters>(std::vector<int>{1});
        m_settings = std::make_unique<CSysParam>();
        SetLinkSettings(m_settings.get());
        auto* link = new CECATMaster(QString::fromStdString(m_lines->Description(0)));
        QVERIFY(link->Open());
        m_settings->SetLink(link);
        m_settings->m_nSlaveAddr = 1;
        m_prompts.clear();
        m_initialPaths.clear();
        m_answerPath.clear();
        m_oldPrompts = platform::SetPromptHandler([this](const platform::PromptRequest& r) {
            if (r.kind == platform::PromptRequest::MessageBox)
                m_prompts << r.text;
            platform::PromptAnswer answer = platform::DefaultAnswer(r);
            if (r.kind == platform::PromptRequest::SaveFile || r.kind == platform::PromptRequest::OpenFile) {
                m_initialPaths << r.initial;
                answer.path = m_answerPath;
            }
            return answer;
        });
    }
    void cleanup()
    {
        platform::SetPromptHandler(m_oldPrompts);
        SetLinkSettings(nullptr);
        m_settings.reset();
        m_lines.reset();
        m_model.reset();
    }

    void treeLevelSearchHistoryTicksAndHelp()
    {
        MakeModel(*m_model);
        Attach(*m_model);
        CParaFrame frame(*m_settings);
        frame.resize(1300, 760);
        frame.show();
        CParaView& view = *frame.View();
        QVERIFY(view.BuildGroupTree(m_settings->m_pCurModule));
        QCOMPARE(view.m_tree->topLevelItemCount(), 1);
        QCOMPARE(view.m_GroupItems.keys().size(), 3); // 1B is above level 0
        QCOMPARE(view.m_GroupItems.value("1A3")->data(0, Qt::UserRole + 1).toInt(), 3);
        QCOMPARE(view.m_model->rowCount(), 43); // P0401 is above level 0

        view.SelectGroup("1A", true);
        QCOMPARE(Codes(view.m_model->Rows()), (QStringList{"P0201", "P0202"}));
        // The factory level with its dialog cancelled: level and list stay.
        view.m_askFactoryAccess = [] { return false; };
        view.m_level->setCurrentIndex(2);
        view.OnLevelChanged(2);
        QCOMPARE(view.m_level->currentIndex(), 0);
        QCOMPARE(view.m_nLevel, 0);
        QCOMPARE(view.m_model->rowCount(), 2);
        // Level 1 needs no check; the group stays selected and shows its level-1 row.
        view.m_level->setCurrentIndex(1);
        view.OnLevelChanged(1);
        QCOMPARE(view.m_strSelectedGroup, QString("1A"));
        QCOMPARE(Codes(view.m_model->Rows()), (QStringList{"P0201", "P0202", "P0401"}));
        QVERIFY(view.m_GroupItems.contains("1B"));

        // History: a group chosen twice is recorded once; previous at the first entry does nothing.
        view.SelectGroup("1A", true);
        view.SelectGroup("1A", true);
        view.SelectGroup("1B", true);
        QCOMPARE(view.m_History.Items(), (QStringList{"1A", "1B"}));
        view.OnCommand(32885);
        QCOMPARE(view.m_strSelectedGroup, QString("1A"));
        view.OnCommand(32885);
        QCOMPARE(view.m_strSelectedGroup, QString("1A"));
        view.OnCommand(32887);
        QCOMPARE(view.m_strSelectedGroup, QString("1B"));
        QCOMPARE(view.m_History.Items().size(), 2);

        // Enter searches the text as typed; the button with the hint resets to the root.
        view.m_search->setText("gain");
        view.OnMessage(CParaView::WM_PARA_SEARCH, 0, 0);
        QCOMPARE(Codes(view.m_model->Rows()), (QStringList{"P0201", "P0202"}));
        view.m_search->setText(view.m_search->m_strTip);
        view.OnSearchButton();
        QCOMPARE(view.m_model->rowCount(), 44);
        QCOMPARE(view.m_tree->currentItem(), view.m_tree->topLevelItem(0));

        // Ticks: a click on the check box toggles one row; tick all and untick all act on the rows shown.
        view.SelectGroup("1A", true);
        view.OnListClicked(view.m_model->index(1, params::ColTick));
        QCOMPARE(m_settings->m_pCurModule->FindVariable("P0202")->m_bChecked, 1);
        QVERIFY(view.m_help->m_view->CurrentUrl().endsWith("Help/blank.html"));
        view.OnCommand(2014);
        QCOMPARE(m_settings->m_pCurModule->FindVariable("P0201")->m_bChecked, 1);
        QCOMPARE(m_settings->m_pCurModule->FindVariable("P0101")->m_bChecked, 0);
        view.OnCommand(2015);
        QCOMPARE(m_settings->m_pCurModule->FindVariable("P0202")->m_bChecked, 0);

        // Set value against factory value: only the modified row, through group changes, until dismissed.
        CProjectVariable* gain = m_settings->m_pCurModule->FindVariable("P0201");
        gain->m_nRawValue = 7;
        gain->m_bRawValid = 1;
        view.OnCompare(32882);
        QCOMPARE(Codes(view.m_model->Rows()), QStringList{"P0201"});
        QVERIFY(view.m_compare->menu()->findChild<QAction*>("32882")->isChecked());
        QCOMPARE(view.m_compare->text(), QString::fromUtf8("取消比较"));
        view.SelectGroup("", true);
        QCOMPARE(Codes(view.m_model->Rows()), QStringList{"P0201"});
        m_prompts.clear();
        view.OnCompare(32883); // offline: refused, the mode stays
        QCOMPARE(m_prompts, QStringList{QString::fromUtf8("设备离线，无法进行比较")});
        QCOMPARE(view.m_nCompareMode, int(params::FilterSetDiffersFromFactory));
        // The menu dismissed without a choice ends the comparison.
        view.m_compare->menu()->popup(QPoint(0, 0));
        view.m_compare->menu()->hide();
        QTRY_COMPARE(view.m_compare->text(), QString::fromUtf8("比较"));
        QVERIFY(!view.m_compare->menu()->findChild<QAction*>("32882")->isChecked());
        QCOMPARE(view.m_model->rowCount(), 44);
        view.SelectGroup("1A", true);

        // The frame's commands are on; the read and write entries follow the link.
        QVERIFY(frame.Action(32884)->isEnabled());
        QVERIFY(frame.Action(2014)->isEnabled());
        std::unique_ptr<QMenu> menu(view.BuildContextMenu());
        QVERIFY(!menu->findChild<QAction*>("2011")->isEnabled());
        QVERIFY(menu->findChild<QAction*>("2015")->isEnabled());
        QVERIFY(frame.grab().save(testenv::ShotPath("tessvane-parameter-view.png")));
    }

    void theButtonsAndTheCompareMenuRunTheCommandsOnTheRowsShown()
    {
        MakeModel(*m_model);
        Attach(*m_model);
        CParaFrame frame(*m_settings);
        frame.show();
        CParaView& view = *frame.View();
        QVERIFY(view.BuildGroupTree(m_settings->m_pCurModule));
        view.SelectGroup("1A", true);
        CProjectVariable* gain = m_settings->m_pCurModule->FindVariable("P0201");
        CProjectVariable* limit = m_settings->m_pCurModule->FindVariable("P0202");
        gain->m_nRawValue = gain->m_pGlobal->m_nDefault + 7;
        limit->m_nRawValue = limit->m_pGlobal->m_nDefault;
        for (CProjectVariable* v : {gain, limit})
            v->m_bRawValid = v->m_bChecked = 1;
        // "设定值 VS 出厂值" works offline and lists what differs; restoring the ticked rows empties it.
        view.OnCompare(32882);
        QCOMPARE(view.m_nCompareMode, 2);
        QCOMPARE(view.m_compare->text(), QString::fromUtf8("取消比较"));
        QVERIFY(view.m_compare->menu()->findChild<QAction*>("32882")->isChecked());
        QCOMPARE(Codes(view.m_model->Rows()), (QStringList{"P0201"}));
        view.m_buttons.value(6698)->click();
        QCOMPARE(gain->m_nRawValue, gain->m_pGlobal->m_nDefault);
        QVERIFY(view.m_model->Rows().isEmpty());
        view.OnCompare(32881); // offline: refused, the mode stays
        QCOMPARE(m_prompts.last(), QString::fromUtf8("设备离线，无法进行比较"));
        QCOMPARE(view.m_nCompareMode, 2);
        view.OnCompare(0);
        QCOMPARE(view.m_nCompareMode, 1);
        QCOMPARE(view.m_compare->text(), QString::fromUtf8("比较"));
        QVERIFY(!view.m_compare->menu()->findChild<QAction*>("32882")->isChecked());
        QCOMPARE(view.m_model->Rows().size(), 2);
        // The transfer buttons follow the link; restoring needs none.
        view.EnableLinkControls(FALSE);
        QVERIFY(!view.m_buttons.value(6697)->isEnabled());
        QVERIFY(view.m_buttons.value(6698)->isEnabled());
        view.EnableLinkControls(TRUE);
        QVERIFY(view.m_buttons.value(6699)->isEnabled());
    }

    void refreshReadsTheVisibleRowsWhileOnline()
    {
        MakeModel(*m_model);
        Attach(*m_model);
        sim::EcatSlave& slave = m_lines->Segment(0).Slave(1);
        for (int i = 1; i <= 40; ++i)
            slave.SetObject16(ObjectOf(0x0100 + i).first, ObjectOf(0x0100 + i).second, uint16_t(i * 10));
        slave.SetObject16(0x2002, 0x02, 7);
        slave.SetObject16(0x2002, 0x03, 900);
        CParaFrame frame(*m_settings);
        frame.resize(1300, 760);
        frame.show();
        CParaView& view = *frame.View();
        view.SetRefresh(false); // the pass is started below, once the rows are on show
        view.BuildGroupTree(m_settings->m_pCurModule);
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        view.PublishVisibleRange();
        const int perPage =
            view.m_list->viewport()->height() / view.m_list->verticalHeader()->defaultSectionSize();
        QVERIFY(perPage > 5 && perPage < 40);

        // Exactly the rows on show and one more, and P0105's two limit parameters.
        std::set<Object> expected;
        for (int i = 1; i <= perPage + 1; ++i)
            expected.insert(ObjectOf(0x0100 + i));
        expected.insert(ObjectOf(0x0201));
        expected.insert(ObjectOf(0x0202));
        m_settings->m_bDeviceInfoValid = 1;
        slave.ClearRequests();
        view.SetRefresh(true);
        CProjectVariable* first = m_settings->m_pCurModule->FindVariable("P0101");
        CProjectVariable* limitAbove = m_settings->m_pCurModule->FindVariable("P0202");
        // The pass ends with the row below the page.
        CProjectVariable* last = m_settings->m_pCurModule->FindVariable(
            QStringLiteral("P01%1").arg(perPage + 1, 2, 10, QLatin1Char('0')));
        QTRY_COMPARE_WITH_TIMEOUT(last->GetValueText(), QString::number((perPage + 1) * 10), 10000);
        QCOMPARE(first->GetValueText(), QString("10"));
        QCOMPARE(limitAbove->GetValueText(), QString("900"));
        view.SetRefresh(false);
        const std::vector<Object> pass = Uploads();
        QCOMPARE(std::set<Object>(pass.begin(), pass.end()), expected);
        QCOMPARE(view.m_model->data(view.m_model->index(4, params::ColRange), Qt::DisplayRole).toString(),
                 QString("[7, 900]"));

        // Scrolled to the end: the next pass reads the last rows.
        view.m_list->verticalScrollBar()->setValue(view.m_list->verticalScrollBar()->maximum());
        view.PublishVisibleRange();
        const QStringList next = view.CollectRefreshCodes();
        QVERIFY(!next.isEmpty());
        QCOMPARE(next.back(), Codes(view.m_model->Rows()).back());
        QVERIFY(!next.contains("P0101"));

        // Offline: nothing is read and the last texts stay.
        m_settings->m_bDeviceInfoValid = 0;
        slave.ClearRequests();
        view.SetRefresh(true);
        QTest::qWait(1200); // more than two passes' pauses
        view.SetRefresh(false);
        QVERIFY(Uploads().empty());
        QCOMPARE(first->GetValueText(), QString("10"));
    }

    void recipeSaveAndOpen()
    {
        MakeModel(*m_model);
        m_model->global.FindVariable("P0201")->m_nDecimalPlaces = 2;
        Attach(*m_model);
        m_settings->m_strDatabase = QStringLiteral("Test_2.1.mdb");
        const QString dir = testenv::ScratchDir("tv_paraview_recipe");
        m_settings->m_strRecipeDir = dir;
        CParaFrame frame(*m_settings);
        CParaView& view = *frame.View();
        view.BuildGroupTree(m_settings->m_pCurModule);
        view.SelectGroup("1A", true);
        CProjectModule& module = *m_settings->m_pCurModule;

        // Nothing modified: the message and no dialog.
        view.OnCommand(2024);
        QCOMPARE(m_prompts, QStringList{QString::fromUtf8("没有参数被修改的参数！")});
        QVERIFY(m_initialPaths.isEmpty());

        // The ticked rows; the versions cannot be read (no such objects): 0 and said so; the unread row is
        // counted.
        module.FindVariable("P0201")->m_nRawValue = 12345;
        module.FindVariable("P0201")->m_bRawValid = 1;
        view.OnCommand(2014);
        m_answerPath = dir + "/ticked.txt";
        m_prompts.clear();
        view.OnCommand(2017);
        QCOMPARE(m_initialPaths.size(), 1);
        QVERIFY(m_initialPaths[0].startsWith(dir + "/") && m_initialPaths[0].endsWith("[Test_2.1].txt"));
        QFile saved(m_answerPath);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QCOMPARE(saved.readAll(), QByteArray("Test_2.1.mdb\r\nProductVersion 0\r\nNostandardVersion 0\r\n"
                                             "RecipeVersion 1.0\r\nP0201 123.45\r\n"));
        QCOMPARE(m_prompts.size(), 1);
        QVERIFY(m_prompts[0].contains(QString::fromUtf8("版本号写为 0")));
        QVERIFY(m_prompts[0].contains(QString::fromUtf8("1 个参数")));

        // Open: a bad line changes nothing; a good file sets values and ticks and names itself.
        QFile bad(dir + "/bad.txt");
        QVERIFY(bad.open(QIODevice::WriteOnly));
        bad.write("db\r\nh\r\nh\r\nh\r\nP0202 5\r\nP0201 abc\r\n");
        bad.close();
        m_answerPath = bad.fileName();
        m_prompts.clear();
        view.OnCommand(2016);
        QCOMPARE(m_prompts.size(), 1);
        QVERIFY(m_prompts[0].contains("line 6"));
        QCOMPARE(module.FindVariable("P0202")->m_bRawValid, 0);
        QFile good(dir + "/good.txt");
        QVERIFY(good.open(QIODevice::WriteOnly));
        good.write("db\r\nh\r\nh\r\nh\r\nP0202 5\r\nP9999 1\r\n");
        good.close();
        m_answerPath = good.fileName();
        view.OnCommand(2016);
        QCOMPARE(module.FindVariable("P0202")->m_nRawValue, 5);
        QCOMPARE(module.FindVariable("P0202")->m_bChecked, 1);
        QVERIFY(frame.windowTitle().contains("good.txt"));
        // A file that cannot be opened: said, nothing changes.
        m_answerPath = dir + "/missing.txt";
        m_prompts.clear();
        view.OnCommand(2016);
        QCOMPARE(m_prompts.size(), 1);
        QVERIFY(frame.windowTitle().contains("good.txt"));
    }

    void monitorShowsChosenValuesAndRefuses()
    {
        QCOMPARE(RealDataText(*m_model->Param("P0918", "9", "DI", 0x0918), 5), QString("0000000101"));
        QCOMPARE(RealDataText(*m_model->global.FindVariable("P0918"), 0x3FF), QString("1111111111"));
        QCOMPARE(RealDataText(*m_model->global.FindVariable("P0918"), 0x7FF), QString("11111111111"));
        QCOMPARE(RealDataText(*m_model->global.FindVariable("P0918"), -1), QString("1111111111111111"));
        CGlobalVariable* speed = m_model->Param("P0936", "9", "Speed", 0x0936);
        speed->m_nSign = 1;
        speed->m_strUnit = QStringLiteral("1rpm");
        m_model->Param("P0912", "9", "Bus", 0x0912)->m_nDecimalPlaces = 1;
        m_model->Param("P0910", "9", "Load", 0x0910);
        m_model->Param("P0917", "9", "Torque", 0x0917);
        Attach(*m_model);
        sim::EcatSlave& slave = m_lines->Segment(0).Slave(1);
        for (auto [address, value] : {std::pair{0x0918, 5}, std::pair{0x0936, 0xFFF6},
                                      std::pair{0x0912, 3110}, std::pair{0x0910, 42}})
            slave.SetObject16(ObjectOf(address).first, ObjectOf(address).second, uint16_t(value));

        CDlgParamRealData dialog(*m_settings);
        dialog.show();
        QVERIFY(m_prompts.isEmpty());
        QCOMPARE(dialog.Candidates().size(), 5); // no P0920, P0934, P0922
        QCOMPARE(dialog.Box(1)->currentText(), QString("Speed[rpm]"));
        dialog.OnTimer();
        QTRY_COMPARE_WITH_TIMEOUT(dialog.Field(2)->text(), QString("311.0"), 5000);
        QCOMPARE(dialog.Field(0)->text(), QString("0000000101"));
        QCOMPARE(dialog.Field(1)->text(), QString("-10"));
        // P0910 in 1178: field 1179 shows it from the next tick.
        dialog.Box(2)->setCurrentIndex(
            static_cast<int>(dialog.Candidates().indexOf(m_model->global.FindVariable("P0910"))));
        QCOMPARE(dialog.Field(2)->text(), QString("311.0"));
        dialog.OnTimer();
        QTRY_COMPARE_WITH_TIMEOUT(dialog.Field(2)->text(), QString("42"), 5000);
        // A silent slave: the window stays responsive and keeps the texts.
        slave.SetSilentMailbox(true);
        dialog.OnTimer();
        QTest::qWait(50);
        QCOMPARE(dialog.Field(0)->text(), QString("0000000101"));
        QVERIFY(dialog.grab().save(testenv::ShotPath("tessvane-realtime-monitor.png")));
        slave.SetSilentMailbox(false);
    }

    void monitorWithoutItsDefaultsReadsNothing()
    {
        m_model->Param("P0918", "9", "DI", 0x0918);
        m_model->Param("P0936", "9", "Speed", 0x0936);
        Attach(*m_model);
        m_lines->Segment(0).Slave(1).ClearRequests();
        CDlgParamRealData dialog(*m_settings);
        QCOMPARE(m_prompts.size(), 1);
        QVERIFY(dialog.Shown().isEmpty());
        QCOMPARE(dialog.Box(0)->count(), 0);
        dialog.OnTimer();
        QTest::qWait(100);
        QVERIFY(Uploads().empty());
    }
};

QTEST_MAIN(TvParaViewTest)
#include "ParaViewTest.moc"
