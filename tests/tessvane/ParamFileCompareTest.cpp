// The parameter file comparison over the selected slave's database (the fixture): one value
// written two ways is no difference, select-list parameters by their texts, duplicates in file 2,
// the messages, and the refusal of a file with an over-long line.
#include "shell/tessvane/DlgParamCompare.h"

#include "platform/UserPrompt.h"
#include "platform/tessvane/LangText.h"
#include "shell/tessvane/CommandIds.h"
#include "shell/tessvane/ShellRegistration.h"
#include "tests/tessvane/TvSegment.h"

#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QTreeWidget>
#include <QtTest>

using namespace tessvane;

class TvParamFileCompareTest : public QObject
{
    Q_OBJECT
    QStringList m_prompts;
    QString m_dir;
    CSysParam m_settings;

    QString Write(const QString& name, const QByteArray& body)
    {
        const QString path = m_dir + "/" + name;
        QFile f(path);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write("Test_2.1.mdb\r\nProductVersion 21\r\nNostandardVersion 0\r\nRecipeVersion 1.0\r\n" + body);
        return path;
    }
    static QStringList Rows(const CDlgParamCompare& dialog)
    {
        QStringList out;
        for (int i = 0; i < dialog.m_list->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* item = dialog.m_list->topLevelItem(i);
            QStringList cells;
            for (int c = 0; c < 5; ++c)
                cells << item->text(c);
            out << cells.join('|');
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
        platform::SetLanguageTextFile(testenv::BinDir() + "/tessvane/RoruZiza/Default.ini");
        m_dir = testenv::ScratchDir("tv-file-compare");
        CGlobalModule* model =
            LoadGlobalModule("Test_2.1.mdb", tvtest::MakeFixtureDatabase(m_dir, "Test_2.1.mdb"), QString());
        QVERIFY(model);
        tvtest::AddModules(m_settings, model, {1});
        m_settings.m_pCurModule = m_settings.m_pProjectModuleAgent->FindModule("1");
    }
    void cleanupTestCase()
    {
        platform::SetPromptHandler(nullptr);
        platform::SetLanguageTextFile(QString());
    }

    void differencesThroughTheSlavesDatabase()
    {
        CDlgParamCompare dialog(m_settings);
        QCOMPARE(dialog.windowTitle(), QString::fromUtf8("参数文件比较"));
        QCOMPARE(dialog.m_list->headerItem()->text(4), QString::fromUtf8("单位"));
        const QString a =
            Write("a.txt", "P0B10 0x1a\r\nP0917 1.5\r\nP0314 1\r\nP0607 7\r\nP9999 1\r\nP0001\r\n");
        const QString b =
            Write("b.txt", "P0B10 26\r\nP0917 1.50\r\np0314 2\r\nP0607 8\r\nP0607 7\r\nP0934 5\r\n");
        Run(dialog, a, b);
        QVERIFY(m_prompts.isEmpty());
        // 0x1a and 26, 1.5 and 1.50 are one value; "p0314" is no code of the database (exact
        // case); P0607 twice in file 2 gives one row for its other value; P0934 is in one file only.
        QCOMPARE(Rows(dialog), (QStringList{"P0607|Limit by reference|7|8|rpm"}));
        const QString c = Write("c.txt", "P0314 2\r\nP0B10 0x1B\r\nP0607 9\r\nP0607 6\r\n");
        Run(dialog, a, c);
        QCOMPARE(Rows(dialog),
                 (QStringList{"P0B10|Hex|0x1A|0x1B|-", "P0314|DI function|servo on|alarm reset|-",
                              "P0607|Limit by reference|7|9|rpm", "P0607|Limit by reference|7|6|rpm"}));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QVERIFY(dialog.grab().save(testenv::ShotPath("tessvane-param-file-compare.png"), "PNG"));

        // No difference: the message, and the list is empty.
        Run(dialog, a, a);
        QCOMPARE(m_prompts, QStringList{QString::fromUtf8("对比文件中不存在不同的参数")});
        QCOMPARE(dialog.m_list->topLevelItemCount(), 0);

        // No slave selected: no line can be read.
        m_settings.m_pCurModule = nullptr;
        Run(dialog, a, c);
        QCOMPARE(m_prompts, QStringList{QString::fromUtf8("对比文件中不存在不同的参数")});
        m_settings.m_pCurModule = m_settings.m_pProjectModuleAgent->FindModule("1");
    }

    void refusals()
    {
        CDlgParamCompare dialog(m_settings);
        const QString a = Write("r.txt", "P0607 7\r\n");
        Run(dialog, "", a);
        QCOMPARE(m_prompts, QStringList{GetLangString("IDS_DlgParamCompare_8")});
        Run(dialog, a, m_dir + "/none.txt");
        QCOMPARE(m_prompts, QStringList{GetLangString("IDS_DlgParamCompare_9")});
        QVERIFY(m_prompts[0] != "Not found");
        const QString longLine = Write("long.txt", "P0607 6\r\nP0917 " + QByteArray(130, '1') + "\r\n");
        Run(dialog, a, longLine);
        QCOMPARE(m_prompts.size(), 1);
        QVERIFY(m_prompts[0].contains("long.txt") && m_prompts[0].contains("line 6"));
        QVERIFY(dialog.m_Results.isEmpty());
        QCOMPARE(dialog.m_list->topLevelItemCount(), 0);
        // A path that cannot be opened as a file is named, never read as an empty recipe.
        QList<kovalin::RecipePair> pairs;
        QString error;
        QVERIFY(!dialog.ParseRecipeFile(m_dir, &pairs, &error));
        QVERIFY(error.contains(QFileInfo(m_dir).fileName()));
    }

    void theFrameRunsItModally()
    {
        CMainFrameRegistry windows;
        RegisterShellWindows(windows);
        CMainFrame frame(m_settings, CMainFrameRegistry{});
        for (int command : {ID_PARAM_FILE_COMPARE, ID_PARAM_FILE_COMPARE_MENU}) {
            const auto* tool = windows.FindToolDialog(command);
            QVERIFY(tool && tool->modal);
            std::unique_ptr<QDialog> made(tool->create(&frame));
            QCOMPARE(made->objectName(), QString("140"));
        }
        frame.Shutdown();
    }
};

QTEST_MAIN(TvParamFileCompareTest)
#include "ParamFileCompareTest.moc"
