// The main frame's database switch is done whole or not at all: a database that fails at any step
// leaves the connection label, the parameter records, the open views and the saved config.ini as
// they were. In a copy of the shipped installation, with broken copies of a shipped database.
#include "link/kovalin/ModbusRTU2.h"
#include "params/kovalin/IniHelpers.h"
#include "params/kovalin/ParamByCode.h"
#include "params/kovalin/SysParam.h"
#include "platform/Ini.h"
#include "platform/UserPrompt.h"
#include "platform/kovalin/LangText.h"
#include "shell/kovalin/MainFrame.h"
#include "sim/drive/DriveSim.h"
#include "support/TestEnv.h"

#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QtTest>

#include <sqlite3.h>

using namespace kovalin;

namespace {

// The calls are chained with &&, so the statement runs only on an open database. sqlite3_open
// normally hands out a handle even when it fails, and sqlite3_close accepts null, so one close
// serves both outcomes.
bool RunSql(const QString& path, const char* sql)
{
    sqlite3* db = nullptr;
    bool ok = sqlite3_open(path.toUtf8().constData(), &db) == SQLITE_OK &&
              sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

// A file that cannot be opened reads as empty bytes, the same as an empty file. A caller that
// compares two results must first check that the content is there, as the DSN check in
// failedSwitchChangesNothing does.
QByteArray ReadBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// The slots run in the order of their declaration and share the process-wide settings of
// GetSysParam. initTestCase leaves them on KV620R.mdb, and both tests end with a switch back to
// it. KV620R has P2268 and KV620A lacks it, so HasParamP2268 tells which records are loaded.
class DatabaseSwitchTest : public QObject
{
    Q_OBJECT
    QString m_install;
    CMainFrameRegistry m_windows;
    QString m_openFile;
    QString m_initial; // where the last file dialog opened
    QStringList m_prompts;
    // Grows with each parameter view the factory makes and is never reset, so tests compare
    // differences.
    int m_views = 0;

    QString Folder() const { return GetSysParam().m_strDatabaseDir; }
    QString ConfigPath() const { return m_install + "/RoruZiza/config.ini"; }

    // A copy of a shipped database changed by `sql` (nothing when null).
    void MakeDatabase(const QString& name, const char* sql, const QString& from = "KV620A.mdb")
    {
        // QFile::copy does not overwrite, and NoGroups.mdb is made in both tests, so a copy of
        // that name is deleted first.
        QFile::remove(Folder() + name);
        QVERIFY(QFile::copy(Folder() + from, Folder() + name));
        if (sql)
            QVERIFY2(RunSql(Folder() + name, sql), sql);
    }

    void Switch(CMainFrame& frame, const QString& name)
    {
        // Clears the messages so that m_prompts holds those of this switch alone, and sets the
        // path before RunCommand, during which the handler is asked for it.
        m_prompts.clear();
        m_openFile = Folder() + name;
        frame.RunCommand(ID_PARA_DISCONN_VIEW);
    }

private slots:
    void initTestCase()
    {
        m_install =
            testenv::ScratchDir(QStringLiteral("dbswitch_%1").arg(QCoreApplication::applicationPid()));
        QVERIFY(testenv::CopyTree(testenv::BinDir() + "/RoruZiza", m_install + "/RoruZiza"));
        SetExeDirectory(m_install);
        platform::SetPromptHandler([this](const platform::PromptRequest& request) {
            // Message boxes keep the default answer. For the other kinds of request just the path
            // is replaced, which plays a user who picks m_openFile.
            platform::PromptAnswer answer = platform::DefaultAnswer(request);
            if (request.kind == platform::PromptRequest::MessageBox)
                m_prompts.append(request.text);
            else {
                m_initial = request.initial;
                answer.path = m_openFile;
            }
            return answer;
        });
        m_windows.SetChildFactory(ChildKind::Parameter, [this](CMainFrame*) {
            ++m_views;
            return new QLabel("parameters");
        });

        CSysParam& settings = GetSysParam();
        settings.m_Settings.m_strLanguage = "EN";
        SetUILanguage(LANG_ENGLISH_US);
        SetLanguageTextFile(LanguageTextFileFor(m_install, LANG_ENGLISH_US));
        settings.InitDeviceFolders();
        QVERIFY(settings.m_Catalogue.Load(m_install + "/RoruZiza/Devices.xml"));
        settings.m_pDeviceModel = settings.m_Catalogue.FindModelByName("KV620R");
        QVERIFY(settings.m_pDeviceModel);
        QVERIFY(settings.SwitchDatabase("KV620R.mdb"));
        // Written here so that the config.ini compared later byte for byte already names
        // KV620R.mdb.
        settings.SaveConfig();
    }
    void cleanupTestCase()
    {
        CSysParam& settings = GetSysParam();
        settings.m_pModbus->ClosePort();
        settings.m_strConfigPath.clear(); // nothing of the copy is written at exit
        settings.m_pDeviceModel = nullptr;
        SetExeDirectory(QString());
    }

    void failedSwitchChangesNothing()
    {
        // The cases break one step after another: opening, parameters, groups, customs, OSCChanel.
        // In NoOsc.mdb the earlier tables are intact, so a switch that took over data step by step
        // would leave KV620A records behind.
        struct Case
        {
            const char* file;
            const char* sql; // applied to a copy of KV620A.mdb; null: not a database at all
            const char* text;
        } cases[] = {
            {"Garbage.mdb", nullptr, "Init Database Connection failed."},
            {"NoParameter.mdb", "DROP TABLE parameter", "Get Data of Database Parameter failed."},
            {"Unshown.mdb", "ALTER TABLE parameter RENAME COLUMN isshow TO shown",
             "Get Data of Database Parameter failed."},
            {"NoGroups.mdb", "DROP TABLE GROUPS", "Get Data of Database Groups failed."},
            {"NoCustoms.mdb", "DROP TABLE CUSTOMS", "Get Data of Database Customs failed."},
            {"NoOsc.mdb", "DROP TABLE OSCChanel", "Get Data of Database osc failed."},
        };
        CSysParam& settings = GetSysParam();
        CMainFrame frame(settings, nullptr, m_windows);
        frame.show();
        frame.UpdateCommandStates();
        frame.RunCommand(ID_PARA_VIEW);
        QVERIFY(frame.ChildFrame(ChildKind::Parameter));
        const QString label = frame.ConnectionLabelText();
        QVERIFY(label.contains("_KV620R]"));
        const int records = settings.m_ParamMap.GetCount();
        const int groups = settings.m_arrGroups.size();
        const int channels = settings.m_arrOscChanels.size();
        // With zero counts the comparisons below would hold even if nothing had been restored.
        QVERIFY(records > 0 && groups > 0 && channels > 0);
        const QByteArray config = ReadBytes(ConfigPath());
        QVERIFY(config.contains("DSN=KV620R.mdb"));

        for (const Case& c : cases) {
            // MakeDatabase with null would give an intact copy, so the garbage file is written by
            // hand. Its QFile closes at the end of the block, which flushes the bytes before the
            // switch reads them.
            if (c.sql) {
                MakeDatabase(c.file, c.sql);
            } else {
                QFile garbage(Folder() + c.file);
                QVERIFY(garbage.open(QIODevice::WriteOnly));
                garbage.write("not a database");
            }
            const int viewsBefore = m_views;
            Switch(frame, c.file);
            // The dialog opens on the database in use.
            QCOMPARE(QFileInfo(m_initial).fileName(), QString("KV620R.mdb"));
            QCOMPARE(QFileInfo(m_initial).absolutePath(), QDir(Folder()).absolutePath());
            // Earlier messages are allowed; the last one must name the failed step. The empty
            // check comes first because last() needs an entry.
            QVERIFY2(!m_prompts.isEmpty() && m_prompts.last() == c.text, qPrintable(m_prompts.join('|')));
            QCOMPARE(settings.m_strDatabase, QString("KV620R.mdb"));
            QCOMPARE(frame.ConnectionLabelText(), label);
            QCOMPARE(settings.m_ParamMap.GetCount(), records);
            QCOMPARE(settings.m_arrParams.GetSize(), records);
            QVERIFY(settings.HasParamP2268()); // KV620R's, which KV620A lacks
            QCOMPARE(settings.m_arrGroups.size(), groups);
            QCOMPARE(settings.m_arrOscChanels.size(), channels);
            // The connection is on the previous file again.
            QVERIFY(settings.LoadGroups());
            // An equal count after this second load also shows that LoadGroups refills the list
            // and does not append to it.
            QCOMPARE(settings.m_arrGroups.size(), groups);
            // The view is open again on the same records.
            QCOMPARE(m_views, viewsBefore + 1);
            QTest::qWait(20); // the closed view is deleted meanwhile
            QVERIFY(frame.ChildFrame(ChildKind::Parameter));
            QCOMPARE(frame.MdiArea()->subWindowList().size(), 1);
            // What the next start reads: the previous database (also written at exit).
            settings.SaveConfig();
            QCOMPARE(ReadBytes(ConfigPath()), config);
        }

        // A good database still switches, and back.
        Switch(frame, "KV620A.mdb");
        QVERIFY2(m_prompts.isEmpty(), qPrintable(m_prompts.join('|')));
        QCOMPARE(settings.m_strDatabase, QString("KV620A.mdb"));
        QVERIFY(!settings.HasParamP2268());
        QVERIFY(frame.ConnectionLabelText().contains("_KV620A]"));
        Switch(frame, "KV620R.mdb");
        QCOMPARE(settings.m_strDatabase, QString("KV620R.mdb"));
        QVERIFY(settings.HasParamP2268());
    }

    // The failed switch cannot go back here, since the previous database was deleted meanwhile.
    // The name stays Old.mdb, but records and groups are empty, and a parameter access by code
    // must fail before it reaches the drive.
    void previousFileGoneLeavesNoRecordsAndSendsNothing()
    {
        sim::DriveSim drive;
        QVERIFY(drive.Start());
        CSysParam& settings = GetSysParam();
        QVERIFY(drive.SeedFromModelDatabase((Folder() + "KV620R.mdb").toStdString()) > 0);
        QVERIFY(settings.m_pModbus->OpenPort(QString::fromStdString(drive.SlavePath()), 57600, NOPARITY,
                                             TWOSTOPBITS));
        CMainFrame frame(settings, nullptr, m_windows);
        // Null SQL gives an unchanged copy of KV620R that can be deleted, while the shipped
        // database remains for the switch back.
        MakeDatabase("Old.mdb", nullptr, "KV620R.mdb");
        MakeDatabase("NoGroups.mdb", "DROP TABLE GROUPS");
        Switch(frame, "Old.mdb");
        QVERIFY(m_prompts.isEmpty());
        double value = 0;
        // A read that works proves the line to the drive, without which the zero requests counted
        // later would mean nothing.
        QVERIFY(ReadParamByCode(&settings, "P0601", &settings.m_ModbusOper, &value, 3));
        QVERIFY(drive.RequestCount() > 0);

        QVERIFY(QFile::remove(Folder() + "Old.mdb"));
        Switch(frame, "NoGroups.mdb");
        QCOMPARE(m_prompts.last(), QString("Get Data of Database Groups failed."));
        QCOMPARE(settings.m_strDatabase, QString("Old.mdb"));
        QCOMPARE(settings.m_ParamMap.GetCount(), 0);
        QCOMPARE(settings.m_arrParams.GetSize(), 0);
        QVERIFY(settings.m_arrGroups.isEmpty());
        // From here the count covers just the refused read and write.
        drive.ClearRequests();
        QVERIFY(!ReadParamByCode(&settings, "P0601", &settings.m_ModbusOper, &value, 3));
        QVERIFY(!WriteParamByCode(&settings, "P0601", &settings.m_ModbusOper, 1));
        QCOMPARE(drive.RequestCount(), size_t(0));

        settings.m_pModbus->ClosePort();
        Switch(frame, "KV620R.mdb");
        QVERIFY(settings.HasParamP2268());
    }
};

QTEST_MAIN(DatabaseSwitchTest)
#include "DatabaseSwitchTest.moc"
