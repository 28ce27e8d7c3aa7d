// The custom parameter list against a copy of a shipped model database, checked with sqlite3.
#include "shell/kovalin/DlgParamCustom.h"
#include "params/kovalin/ParamMap.h"
#include "params/kovalin/SysParam.h"
#include "platform/UserPrompt.h"
#include "platform/kovalin/LangText.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTreeWidget>
#include <QtTest>

using namespace kovalin;

namespace {

class Owner : public QObject, public platform::MessageReceiver
{
public:
    Owner() : platform::MessageReceiver(this) {}
    // Detached here, while got and the OnMessage override still exist; when the base destructor
    // runs both are gone.
    ~Owner() override { DetachReceiver(); }
    LRESULT OnMessage(UINT msg, WPARAM, LPARAM) override
    {
        got.append(msg);
        return 0;
    }
    QList<UINT> got;
};

} // namespace

// The tests work the dialog and then read CUSTOMS from outside, so they check what reached the
// database and not just what the list shows. Both use one copy of KV620R.mdb, which initTestCase
// opens and the second test empties.
class DlgParamCustomTest : public QObject
{
    Q_OBJECT
    QString m_db;

    // A separate sqlite3 process sees just what is committed to the database. If it cannot run,
    // the result is an empty list, which looks the same as an empty table.
    QStringList Table() const
    {
        QProcess sqlite;
        sqlite.start("sqlite3", {m_db, "select NUM from CUSTOMS order by rowid"});
        sqlite.waitForFinished(5000);
        return QString::fromUtf8(sqlite.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    }
    // The dialog collects codes on the click signal, so selecting a row is not enough; the row is
    // selected first because the signal makes the dialog look at the selection.
    static void Click(QTreeWidget* list, int row)
    {
        list->topLevelItem(row)->setSelected(true);
        emit list->itemClicked(list->topLevelItem(row), 0);
    }

private slots:
    void initTestCase()
    {
        platform::SetPromptHandler(
            [](const platform::PromptRequest& r) { return platform::DefaultAnswer(r); });
        SetLanguageTextFile(testenv::BinDir() + "/RoruZiza/Language/CHS.ini");
        const QString dir = testenv::ScratchDir("custom");
        m_db = dir + "/KV620R.mdb";
        QVERIFY(QFile::copy(testenv::BinDir() + "/RoruZiza/Devices/KV620R.mdb", m_db));
        CSysParam& sys = GetSysParam();
        sys.m_strDatabaseDir = dir + "/";
        sys.m_strDatabase = "KV620R.mdb";
        QVERIFY(sys.OpenParamDatabase());
        QVERIFY(sys.LoadParameters());
        // The apostrophe would end an SQL string early if it were put into a statement unescaped.
        // The record goes in after LoadParameters, so it becomes the last row of the full list.
        CDBPARAMETER quoted;
        quoted.m_strCode = "P0'1";
        quoted.m_strName = "quoted";
        sys.m_arrParams.Add(quoted);
    }

    // Nothing read the table before the dialog opens: it shows the codes the database holds.
    void firstOpenShowsTheCodesOfTheTable()
    {
        CSysParam& sys = GetSysParam();
        // With the list in memory empty, the codes shown must come from the dialog's own read of
        // the table.
        sys.m_arrCustoms.clear();
        const QStringList table = Table();
        QVERIFY(!table.isEmpty()); // the shipped model has a custom group
        Owner owner;
        CDlgParamCustom dialog(sys, owner.GetSafeHwnd());
        QStringList shown;
        for (int i = 0; i < dialog.m_listCustom->topLevelItemCount(); ++i)
            shown << dialog.m_listCustom->topLevelItem(i)->text(0);
        QCOMPARE(shown, table);
    }

    void addsAndRemovesWhatWasClicked()
    {
        QProcess::execute("sqlite3", {m_db, "delete from CUSTOMS"});
        // The table was emptied by another process, so the list in memory is read again to agree
        // with it.
        GetSysParam().LoadCustomParams();
        Owner owner;
        {
            CDlgParamCustom dialog(GetSysParam(), owner.GetSafeHwnd());
            const int last = dialog.m_listAll->topLevelItemCount() - 1;
            QCOMPARE(dialog.m_listAll->topLevelItem(last)->text(0), QString("P0'1"));
            // Selected but never clicked: nothing goes in, and the collection is emptied.
            dialog.m_listAll->topLevelItem(0)->setSelected(true);
            dialog.OnAddSelected();
            QVERIFY(Table().isEmpty());
            QVERIFY(dialog.m_arrLeftCodes.isEmpty());
            // Two clicks add three codes: row 0 is still selected from before, and a click takes
            // in the whole selection. Row 1 is selected during both clicks and still goes in once.
            Click(dialog.m_listAll, 1);
            Click(dialog.m_listAll, last);
            dialog.OnAddSelected();
            const QString first = dialog.m_listAll->topLevelItem(0)->text(0);
            const QString second = dialog.m_listAll->topLevelItem(1)->text(0);
            QCOMPARE(Table(), (QStringList{first, second, "P0'1"}));
            QCOMPARE(dialog.m_listCustom->topLevelItemCount(), 3);
            QCOMPARE(dialog.m_listCustom->topLevelItem(2)->text(1), QString("quoted"));
            // The next add needs a new click.
            dialog.OnAddSelected();
            QCOMPARE(Table().size(), 3);

            // A code the model does not know lists with an empty name.
            QProcess::execute("sqlite3", {m_db, "insert into CUSTOMS (NUM) values ('P7777')"});
            Click(dialog.m_listCustom, 0);
            dialog.OnRemoveSelected();
            QCOMPARE(Table(), (QStringList{second, "P0'1", "P7777"}));
            QCOMPARE(dialog.m_listCustom->topLevelItem(2)->text(0), QString("P7777"));
            QCOMPARE(dialog.m_listCustom->topLevelItem(2)->text(1), QString());
            dialog.OnRemoveAll();
            QVERIFY(Table().isEmpty());
            QCOMPARE(GetSysParam().m_arrCustoms.size(), 0);

            for (int i = 0; i < 11; ++i)
                dialog.CaptionStep();
            QCOMPARE(dialog.windowTitle(),
                     GetLangString("IDS_DlgParamCustom_7") + GetLangString("IDS_DlgParamCustom_8"));
            dialog.show();
            const QString shot = QDir(testenv::BinDir() + "/..").absoluteFilePath("kovalin-param-custom.png");
            QVERIFY(dialog.grab().save(shot, "PNG"));
            // The closing message comes with the end of the dialog object, so none may be there
            // while it lives, and exactly one after the block.
            QVERIFY(owner.got.isEmpty());
        }
        QCOMPARE(owner.got, QList<UINT>{WM_CUSTOM_PARAM_CLOSED});
    }
};

QTEST_MAIN(DlgParamCustomTest)
#include "DlgParamCustomTest.moc"
