// The recipe comparison: pairs read as the recipe reader reads them, every differing combination,
// and the refusals.
#include "shell/kovalin/DlgParamCompare.h"
#include "params/kovalin/ParamMap.h"
#include "params/kovalin/SysParam.h"
#include "platform/UserPrompt.h"
#include "platform/kovalin/LangText.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTreeWidget>
#include <QtTest>

using namespace kovalin;

// Write makes the recipe files, Run compares two of them and Rows reads back the list. The tests
// share the parameter map filled in initTestCase, which gets P0101, P0A13 and P0300; a code
// outside it, such as P9999, gives no row.
class DlgParamCompareTest : public QObject
{
    Q_OBJECT
    QStringList m_prompts;
    QString m_dir;

    QString Write(const QString& name, const QByteArray& body)
    {
        const QString path = m_dir + "/" + name;
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write("KV620R.mdb\r\nProductVersion 1\r\nNostandardVersion 0\r\nRecipeVersion 1.0\r\n" + body);
        return path;
    }
    // One text per row from columns 0, 2 and 3, the code and the two values, such as P0300 5 6.
    QStringList Rows(const CDlgParamCompare& dialog) const
    {
        QStringList out;
        for (int i = 0; i < dialog.m_list->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* item = dialog.m_list->topLevelItem(i);
            out.append(QStringList{item->text(0), item->text(2), item->text(3)}.join(' '));
        }
        return out;
    }
    void Run(CDlgParamCompare& dialog, const QString& a, const QString& b)
    {
        m_prompts.clear();
        dialog.m_editFile1->setText(a);
        dialog.m_editFile2->setText(b);
        dialog.OnCompare();
    }

private slots:
    void initTestCase()
    {
        platform::SetPromptHandler([this](const platform::PromptRequest& r) {
            m_prompts.append(r.text);
            return platform::DefaultAnswer(r);
        });
        SetUILanguage(LANG_ENGLISH_US);
        SetLanguageTextFile(testenv::BinDir() + "/RoruZiza/Language/EN.ini");
        m_dir = testenv::ScratchDir("compare");
        CSysParam& sys = GetSysParam();
        const struct
        {
            const char* code;
            int decimals, showType;
        } rows[] = {{"P0101", 2, 0}, {"P0A13", 0, 1}, {"P0300", 0, 0}};
        for (const auto& r : rows) {
            CDBPARAMETER p;
            p.m_strCode = r.code;
            p.m_strName = QStringLiteral("name %1").arg(r.code);
            // The unit carries a scale in front; the dialog must show V alone.
            p.m_strUnit = "0.01V";
            p.m_nDecimalPlaces = r.decimals;
            p.m_nShowType = r.showType;
            sys.m_ParamMap.SetAt(p.m_strCode, p);
        }
    }
    void init() { m_prompts.clear(); }

    void differencesInFileOrder()
    {
        CDlgParamCompare dialog(GetSysParam());
        const QString a = Write("a.txt", "P0101 1.14\r\nP0A13 0x1F\r\nP0300 5\r\nP0300 6\r\nP9999 1\r\n");
        const QString b = Write("b.txt", "p0101 1.15\r\nP0A13 31\r\nP0300 6\r\nP7777 2\r\nP0101 1.14\r\n");
        Run(dialog, a, b);
        QVERIFY(m_prompts.isEmpty());
        // P0101 1.14 against 1.15: the writer's own texts, not 1.13; P0300 5 against 6; 0x1F equals 31.
        // "p0101" is no key of the model (case-sensitive look-up) and is passed over.
        QCOMPARE(Rows(dialog), (QStringList{"P0300 5 6"}));
        const QString c = Write("c.txt", "P0101 1.15\r\nP0300 5\r\nP0300 7\r\n");
        Run(dialog, a, c);
        // P0300 has 5 and 6 in the first recipe and 5 and 7 in the second. Of the four pairs 5-5
        // is equal and the other three are listed, ordered by the first recipe's value. P0A13 is
        // not in c.txt and gives no row.
        QCOMPARE(Rows(dialog), (QStringList{"P0101 1.14 1.15", "P0300 5 7", "P0300 6 5", "P0300 6 7"}));
        QCOMPARE(dialog.m_rows[0].name, QString("name P0101"));
        QCOMPARE(dialog.m_rows[0].unit, QString("V"));

        // Identical files: the message, and the list stays as it was.
        Run(dialog, b, b);
        // b.txt serves here because it has P0300 once. a.txt has it with 5 and 6, which would
        // differ from each other even in a comparison with itself.
        QCOMPARE(m_prompts, QStringList{LoadResString(6346)});
        QCOMPARE(dialog.m_list->topLevelItemCount(), 4);
        const QString shot = QDir(testenv::BinDir() + "/..").absoluteFilePath("kovalin-param-compare.png");
        dialog.show();
        QVERIFY(dialog.grab().save(shot, "PNG"));
    }

    void refusals()
    {
        CDlgParamCompare dialog(GetSysParam());
        const QString a = Write("a2.txt", "P0300 5\r\n");
        Run(dialog, "", a);
        QCOMPARE(m_prompts, QStringList{LoadResString(6344)});
        Run(dialog, a, m_dir + "/none.txt");
        QCOMPARE(m_prompts, QStringList{LoadResString(6344)});
        // The 130 digits are on the second body line. The line before them, P0300 6, differs from
        // the 5 in a2.txt, so the empty m_rows shows that nothing read before the bad line is
        // compared.
        const QString longLine = Write("long.txt", "P0300 6\r\nP0101 " + QByteArray(130, '1') + "\r\n");
        Run(dialog, a, longLine);
        QCOMPARE(m_prompts.size(), 1);
        QVERIFY(m_prompts[0].contains("long.txt") && m_prompts[0].contains("line 6"));
        QVERIFY(dialog.m_rows.isEmpty());
        QCOMPARE(dialog.m_list->topLevelItemCount(), 0);
        // Larger than any recipe: refused, not compared cut short.
        QByteArray lines;
        // Each line has 9 bytes, so the loop ends after 466034 lines with 4194306 bytes, just over
        // 4 MiB. The lines themselves are valid and differ from a2.txt, which leaves the size as
        // the reason for the refusal.
        while (lines.size() <= 4 * 1024 * 1024)
            lines += "P0300 6\r\n";
        Run(dialog, a, Write("big.txt", lines));
        QCOMPARE(m_prompts.size(), 1);
        QVERIFY(m_prompts[0].contains("big.txt"));
        QVERIFY(dialog.m_rows.isEmpty());
    }
};

QTEST_MAIN(DlgParamCompareTest)
#include "DlgParamCompareTest.moc"
