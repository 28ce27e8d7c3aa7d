// Tessvane's editable parameter list: in-place editing of the set values of the current slave's
// module, with the texts of the language file.
#include "shell/controls/tessvane/MyListCtrl.h"
#include "params/tessvane/SysParam.h"
#include "platform/UserPrompt.h"
#include "platform/tessvane/LangText.h"
#include "shell/controls/MyComboBox.h"
#include "shell/controls/MyEdit.h"
#include "shell/controls/tessvane/ValueText.h"
#include "tests/support/TestEnv.h"

#include <QDir>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QtTest>

#include <memory>

using namespace tessvane;

namespace {
// Registers one parameter definition in `module` under its code, which also serves as its name.
// `min` and `max` are raw integers without the decimal point: with two decimals, 10000 stands for
// 100.00. The result lets the caller fill in more, as initTestCase does for the select list.
CGlobalVariable* Define(CGlobalModule& module, const char* code, int decimals, std::int64_t min,
                        std::int64_t max, int showType = 0, int rw = 0)
{
    auto* v = new CGlobalVariable;
    v->m_strCode = QString::fromLatin1(code);
    v->m_strName = QString::fromLatin1(code);
    v->m_nDecimalPlaces = decimals;
    v->m_nMin = min;
    v->m_nMax = max;
    v->m_nShowType = showType;
    v->m_nRW = rw;
    v->m_nWidth = 16;
    module.m_Variables.Add(v->m_strCode, v);
    return v;
}
} // namespace

// Qt Test runs the private slots in the order they are declared, with initTestCase once before the
// others and init before each test. The module and the table are built once and shared, so values
// stored by one test stay for whatever runs after it.
class TvMyListCtrlTest : public QObject
{
    Q_OBJECT
    QList<platform::PromptRequest> m_prompts;
    // Declared before m_module, which is created from its address: members are destroyed in
    // reverse order, so the project module goes first.
    CGlobalModule m_global;
    std::unique_ptr<CProjectModule> m_module;
    QStandardItemModel m_model{6, 4};

    CProjectVariable* Var(const char* code) { return m_module->FindVariable(QString::fromLatin1(code)); }

private slots:
    void initTestCase()
    {
        // Each request is recorded and then gets the default answer, so a test can compare a
        // message's text, caption and style without anyone closing it.
        platform::SetPromptHandler([this](const platform::PromptRequest& r) {
            m_prompts.append(r);
            return platform::DefaultAnswer(r);
        });
        platform::SetLanguageTextFile(testenv::BinDir() + "/tessvane/RoruZiza/english_US.ini");
        Define(m_global, "P0001", 0, -100, 3000);
        Define(m_global, "P0917", 2, 0, 10000);
        Define(m_global, "P0B10", 0, 0, 0xFFFF, 1);
        CGlobalVariable* select = Define(m_global, "P0314", 0, 0, 2);
        select->m_nInput = 1;
        for (auto [value, text] : {std::pair{0, "none"}, {1, "servo on"}, {2, "alarm reset"}}) {
            auto* item = new CVariableItem{value, QString::fromLatin1(text)};
            select->m_SelectList.Add(item, item);
        }
        Define(m_global, "P0602", 0, 0, 10, 0, 2);
        m_module.reset(CreateProjectModule(&m_global, "1"));
        QVERIFY(m_module);
        const char* rows[][3] = {{"P0001", "First", "7"},     {"P0917", "Scaled", "1.50"},
                                 {"P0B10", "Hex", "0x10"},    {"P0314", "DI", "none"},
                                 {"P0602", "Read-only", "3"}, {"P9999", "Unknown", "1"}};
        // Column 0 gets no item: the code, name and value of a row go to columns 1, 2 and 3, and 3
        // is the column the list edits.
        for (int r = 0; r < 6; ++r)
            for (int c = 0; c < 3; ++c)
                m_model.setItem(r, c == 0 ? 1 : c + 1, new QStandardItem(QString::fromLatin1(rows[r][c])));
    }
    void init() { m_prompts.clear(); }

    void valueTextFunctionsGoByTheirNames()
    {
        // The second argument says whether a decimal point may occur, so 1.2.3 fails for its
        // second point and 1.5 for having one at all. Blank text and a trailing minus pass here,
        // though the list refuses 5- on entry.
        for (auto [text, fraction, ok] : {std::tuple{"  ", TRUE, TRUE},
                                          {"1.2.3", TRUE, FALSE},
                                          {"5-", FALSE, TRUE},
                                          {"--5", FALSE, FALSE},
                                          {"1.5", FALSE, FALSE}})
            QCOMPARE(IsDecimalText(QString::fromLatin1(text), fraction), ok);
        for (auto [text, ok] : {std::pair{"0X1f", TRUE}, {"0xg", FALSE}, {"0x", TRUE}})
            QCOMPARE(IsHexText(QString::fromLatin1(text)), ok);
        // Hundredths are not rounded up: 0.125 is exactly 12.5 hundredths and gives 12.
        QCOMPARE(ToRawHundredths(1.005), std::int64_t(100));
        QCOMPARE(ToRawHundredths(0.125), std::int64_t(12));
        QCOMPARE(ToRawHundredths(-2.5), std::int64_t(-250));
    }

    void editorsExistFromTheStart()
    {
        CMyListCtrl list;
        QCOMPARE(list.m_nRow, 0);
        QCOMPARE(list.m_nEditColumn, 3);
        QVERIFY(list.m_edit && list.m_combo && list.m_spin);
        QCOMPARE(list.m_edit->objectName(), QString("2000"));
        QCOMPARE(list.m_combo->objectName(), QString("2001"));
        QCOMPARE(list.m_spin->objectName(), QString("2002"));
        QCOMPARE(list.m_combo->count(), 3);
        QCOMPARE(list.m_combo->itemText(2), QString("COMBOX3"));
        // The list has not been shown, so isVisible would be false in any case; isVisibleTo tells
        // whether the editors would appear along with it.
        QVERIFY(!list.m_edit->isVisibleTo(&list) && !list.m_combo->isVisibleTo(&list) &&
                !list.m_spin->isVisibleTo(&list));
    }

    void typedValuesBecomeTickedSetValues()
    {
        CMyListCtrl list;
        list.SetModule(m_module.get());
        list.setModel(&m_model);
        list.resize(520, 240);
        list.show();
        list.activateWindow();
        QVERIFY(QTest::qWaitForWindowExposed(&list));

        // Opens the cell's editor, replaces its text and presses Return. Events are processed
        // after the key and again once the focus is given to the list, so queued work is done
        // before the caller checks. A failing QVERIFY in here leaves only the lambda, not the
        // test.
        auto typeAndEnter = [&](int row, const QString& text) {
            list.EditCell(m_model.index(row, 3));
            QVERIFY(list.m_edit->isVisible());
            list.m_edit->setText(text);
            QTest::keyClick(list.m_edit, Qt::Key_Return);
            QCoreApplication::processEvents();
            list.setFocus();
            QCoreApplication::processEvents();
        };
        // A message starting with IDS_ is a key of the language file, any other is the literal
        // text. Empty text, -- and the unchanged value are dropped silently; the rest is refused
        // with one error box.
        const struct
        {
            int row;
            const char* text;
            int prompts; // 0, or the one message
            const char* message;
            const char* caption;
        } refused[] = {
            {0, "", 0, "", ""},
            {0, "--", 0, "", ""},
            {0, "7", 0, "", ""}, // the shown text
            {0, "-", 1, "IDS_MyListCtrl_5", "IDS_MyListCtrl_6"},
            {0, "5-", 1, "IDS_MyListCtrl_5", "IDS_MyListCtrl_6"},
            {0, "1.5", 1, "IDS_MyListCtrl_5", "IDS_MyListCtrl_6"}, // no decimals
            {2, "0xg", 1, "IDS_MyListCtrl_5", "IDS_MyListCtrl_6"},
            {0, "3001", 1, "超出设定范围[-100, 3000]", "IDS_MyListCtrl_2"},
            {1, "100.01", 1, "超出设定范围[0.00, 100.00]", "IDS_MyListCtrl_2"},
        };
        // These cases must run before the accepted entries: they expect the tick and the valid
        // flag to be unset, and nothing in the test clears those again.
        for (const auto& c : refused) {
            m_prompts.clear();
            typeAndEnter(c.row, QString::fromUtf8(c.text));
            QCOMPARE(m_prompts.size(), c.prompts);
            if (c.prompts) {
                const QString message = QString::fromUtf8(c.message);
                QCOMPARE(m_prompts[0].text, message.startsWith("IDS_") ? GetLangString(message) : message);
                QCOMPARE(m_prompts[0].caption, GetLangString(QString::fromLatin1(c.caption)));
                QCOMPARE(m_prompts[0].style, UINT(MB_ICONERROR));
            }
            QVERIFY(!list.m_edit->isVisible());
            for (const char* code : {"P0001", "P0917", "P0B10"})
                QVERIFY2(!Var(code)->m_bChecked && !Var(code)->m_bRawValid, c.text);
        }

        m_prompts.clear();
        typeAndEnter(2, "1f"); // hexadecimal without its prefix
        typeAndEnter(1, "12.34");
        typeAndEnter(0, "-100");
        QVERIFY(m_prompts.isEmpty());
        // Raw values drop the decimal point: 12.34 with two decimals is 1234, and 1f read as
        // hexadecimal is 31.
        for (auto [code, raw] : {std::pair{"P0B10", 31}, {"P0917", 1234}, {"P0001", -100}}) {
            QCOMPARE(Var(code)->m_nRawValue, std::int64_t(raw));
            QCOMPARE(Var(code)->m_bRawValid, 1);
            QCOMPARE(Var(code)->m_bChecked, 1);
        }

        // Read-only, unknown and other columns open nothing.
        for (QModelIndex cell : {m_model.index(4, 3), m_model.index(5, 3), m_model.index(0, 2)}) {
            list.EditCell(cell);
            QVERIFY(!list.m_edit->isVisible() && !list.m_combo->isVisible());
        }

        // The drop-down: the shown entry stores nothing, another its value; 1126 closes unchanged.
        list.EditCell(m_model.index(3, 3));
        QVERIFY(list.m_combo->isVisible());
        // The count alone would not show that the entries were replaced, as the drop-down also
        // starts with three; the current text does.
        QCOMPARE(list.m_combo->count(), 3);
        QCOMPARE(list.m_combo->currentText(), QString("none"));
        list.OnComboDone(1);
        QCOMPARE(Var("P0314")->m_bChecked, 0);
        list.EditCell(m_model.index(3, 3));
        list.m_combo->setCurrentIndex(2);
        // Entry 2 is selected at this point, yet the cancel message must close the drop-down
        // without storing it.
        platform::SendMessage(list.GetSafeHwnd(), WM_EDIT_CANCEL, 0, 0);
        QVERIFY(!list.m_combo->isVisible());
        QCOMPARE(Var("P0314")->m_bChecked, 0);
        list.EditCell(m_model.index(3, 3));
        list.m_combo->setCurrentIndex(2);
        list.OnComboDone(1);
        QVERIFY(!list.m_combo->isVisible());
        QCOMPARE(Var("P0314")->m_nRawValue, std::int64_t(2));
        QCOMPARE(Var("P0314")->m_bChecked, 1);
        list.m_combo->hidePopup();

        // The current slave's module is the default.
        GetSysParam().m_pCurModule = m_module.get();
        // SetModule is not called here: the list has to find P0001 through the current module set
        // just above.
        CMyListCtrl fallback;
        fallback.setModel(&m_model);
        fallback.resize(520, 240);
        fallback.show();
        fallback.EditCell(m_model.index(0, 3));
        QVERIFY(fallback.m_edit->isVisible());
        fallback.m_edit->hide();
        // The settings are reached globally, so the pointer to this test's module is taken out
        // again.
        GetSysParam().m_pCurModule = nullptr;

        list.EditCell(m_model.index(1, 3));
        QCoreApplication::processEvents();
        const QString shot = testenv::ShotPath("tessvane-param-list-edit.png");
        QVERIFY(list.grab().save(shot));
    }
};

// Supplies main with a QApplication, which widgets need.
QTEST_MAIN(TvMyListCtrlTest)
#include "MyListCtrlTest.moc"
