/*
 * Tests how CSysParam loads a model database into its record array, parameter map, groups, custom
 * list and scope channels. The fixture tests write a small SQLite file with plain sqlite3 calls,
 * point CSysParam at it, open it and then call the loaders, since a loader without an open
 * connection returns false. A second sqlite3 connection checks what reached the file, and Prompts
 * catches the messages a failure shows. The ShippedModels tests read the databases and the
 * catalogue under the binary directory instead and hold them to the rules the program relies on.
 */
#include "params/kovalin/SysParam.h"
#include "params/kovalin/WidgetSelectList.h"
#include "platform/UserPrompt.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>

#include <sqlite3.h>

using namespace kovalin;

namespace {

// %EXTRA% sits in the middle of the column list, so a legacy table differs from a current one in
// the position of each column from IsMotorParam on. Code that read columns by number would then
// take the wrong field.
const char* kSchema = R"(
CREATE TABLE parameter (NUM VARCHAR(8), GroupNO VARCHAR(4), Name VARCHAR(64), Address INTEGER,
  CurValue DOUBLE, DefaultValue DOUBLE, UpperLmtFlag INTEGER, LowerLmtFlag INTEGER, Max DOUBLE, Min DOUBLE,
  Unit VARCHAR(16), Sign INTEGER, Width INTEGER, Input INTEGER, %EXTRA% IsMotorParam INTEGER,
  ShowLevel INTEGER, IsNeedFactoryPassword INTEGER, ShowType INTEGER, DecimalPlaces INTEGER, isshow BOOLEAN);
CREATE TABLE selects (NUM VARCHAR(8), VALUE INTEGER, DESCRIPTION VARCHAR(64));
)";

// The rows are stored out of order, with one group number in lower case, one channel name padded
// with blanks and one custom code that has no parameter. The load test depends on each of these,
// so tidying the data would weaken it.
const char* kTables = R"(
CREATE TABLE GROUPS (GroupNO VARCHAR(4), GroupName VARCHAR(64), ShowLevel INTEGER);
CREATE TABLE CUSTOMS (NUM VARCHAR(8));
CREATE TABLE OSCChanel (ChanelAddress INTEGER, ChanelName VARCHAR(32), Sign INTEGER, Precision INTEGER,
  Min DOUBLE, Max DOUBLE, Note VARCHAR(64));
INSERT INTO GROUPS VALUES ('01', 'Motor', 0), ('0B', 'Extra', 0), ('0a', 'Communication', 1), ('00', 'Basic', 0);
INSERT INTO CUSTOMS VALUES ('P0001'), ('P9999');
INSERT INTO OSCChanel VALUES (3, '  Speed  ', 1, 0, -6000, 6000, 'rpm'), (0, 'None', 0, 0, 0, 0, ''),
  (1, 'DI', 0, 0, 0, 65535, '');
)";

// Columns: NUM, GroupNO, Name, Address, CurValue, DefaultValue, Upper, Lower, Max, Min, Unit, Sign,
// Width, Input, [RW, Effect,] IsMotorParam, ShowLevel, IsNeedFactoryPassword, ShowType, DecimalPlaces, isshow
const char* kRows = R"(
INSERT INTO parameter VALUES ('P0001', '00', 'Mode', 1, 1, 1, 0, 0, 6, 0, '-', 0, 16, 1, %RW% 0, 0, 0, 0, 0, TRUE);
INSERT INTO parameter VALUES ('P0002', '00', 'No choices', 2, 0, 0, 0, 0, 1, 0, '-', 0, 16, 1, %RW% 0, 0, 0, 0, 0, TRUE);
INSERT INTO parameter VALUES ('P0003', '00', 'Upper ref', 3, 0, -2.9, 1, 0, 1024.7, -5.6, 'ms', 1, 16, 0, %RW% 1, 2, 1, 0, 1, TRUE);
INSERT INTO parameter VALUES ('P0004', '00', 'Lower ref', 4, 7.9, 5, 0, 1, 100, 3.99, '0.1ms', 0, 32, 0, %RW% 0, 0, 0, 1, -1, TRUE);
INSERT INTO parameter VALUES ('P0005', '00', 'Hidden', 5, 0, 0, 0, 0, 1, 0, '', 0, 16, 0, %RW% 0, 0, 0, 0, 0, FALSE);
INSERT INTO parameter VALUES ('P''06', '0a', 'Quoted', 6, 0, 0, 0, 0, 1, 0, '', 0, 16, 1, %RW% 0, 0, 0, 0, 0, TRUE);
INSERT INTO parameter VALUES ('p0050', '01', 'Lower-case code', 80, 0, 0, 0, 0, 1, 0, '', 0, 16, 0, %RW% 0, 0, 0, 0, 0, TRUE);
INSERT INTO parameter VALUES ('P0100', '01', 'Motor', 256, 0, 0, 0, 0, 65535, 0, '', 0, 16, 0, %RW% 1, 0, 0, 0, 0, TRUE);
INSERT INTO selects VALUES ('P0001', 2, 'two'), ('P0001', 0, 'zero'), ('P0001', 1, 'one'), ('P''06', 9, 'quoted');
)";

// Replaces every occurrence, which kRows needs because each of its parameter rows carries its own
// %RW%.
QString Replace(QString text, const char* key, const char* value)
{
    return text.replace(QLatin1String(key), QLatin1String(value));
}

// Writes a model database; `legacy` leaves out the RW and Effect columns.
void WriteModel(const QString& path, bool legacy, bool withTables = true, const QString& extraSql = {})
{
    // %EXTRA% and %RW% must be filled for the same layout. The INSERT statements name no columns,
    // so SQLite refuses a row whose value count differs from the table: 22 values in the current
    // layout, 20 in the legacy one.
    QString sql = Replace(kSchema, "%EXTRA%", legacy ? "" : "RW INTEGER, Effect INTEGER,");
    sql += Replace(kRows, "%RW%", legacy ? "" : "2, 1,");
    if (withTables)
        sql += kTables;
    // Extra statements run last, when the tables exist. A parameter row passed here has to match
    // the layout chosen by `legacy`.
    sql += extraSql;
    // A file left by an earlier run would make CREATE TABLE fail, so each model starts from
    // nothing.
    QFile::remove(path);
    sqlite3* db = nullptr;
    // A failed ASSERT returns from this helper only; the calling test goes on.
    ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
    char* err = nullptr;
    // sqlite3_exec runs the whole script and stops at the first statement that fails. The message
    // it then allocates belongs to the caller and is released with sqlite3_free, which accepts
    // null.
    const int rc = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &err);
    EXPECT_EQ(rc, SQLITE_OK) << (err ? err : "");
    sqlite3_free(err);
    sqlite3_close(db);
}

// Opens its own connection, so the answer is what the file holds and not what CSysParam has in
// memory. Column 1 of a table_info row is the column's name.
QStringList ColumnNames(const QString& path)
{
    sqlite3* db = nullptr;
    sqlite3_open(path.toUtf8().constData(), &db);
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA table_info(parameter)", -1, &stmt, nullptr);
    QStringList names;
    while (sqlite3_step(stmt) == SQLITE_ROW)
        names << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1)));
    // The statement has to go first: sqlite3_close refuses to close a connection that still has an
    // open statement.
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return names;
}

// Records each prompt text and answers at once with a default answer, so a test never waits for a
// user. The handler captures `this`; the destructor therefore puts the previous handler back
// before the object is gone.
struct Prompts
{
    Prompts()
    {
        previous = platform::SetPromptHandler([this](const platform::PromptRequest& r) {
            texts << r.text;
            return platform::PromptAnswer{};
        });
    }
    ~Prompts() { platform::SetPromptHandler(previous); }
    QStringList texts;
    platform::PromptHandler previous;
};

// Each test gets a scratch directory named after itself, so tests do not share files. SetUp only
// fills in names; a test must write its model before it opens it.
class ParamDatabase : public ::testing::Test
{
protected:
    void SetUp() override
    {
        dir = testenv::ScratchDir(
            QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        sys.m_strDatabaseDir = dir + "/";
        // The name ends in .mdb, but WriteModel fills the file as a SQLite database.
        sys.m_strDatabase = "model.mdb";
        // OpenFailureShowsTheReportWithoutThePassword searches the report for this text, so the
        // two must stay equal.
        sys.m_Access.m_strDatabasePassword = "Tirpa8265";
    }
    QString Path(const QString& name = "model.mdb") const { return QDir(dir).filePath(name); }

    QString dir;
    CSysParam sys;
};

} // namespace

// Follows one file in the current layout through all the loaders. ASSERT guards the loads and the
// lookups, because the checks after them would otherwise read stale or absent records.
TEST_F(ParamDatabase, LoadsRecordsChoicesAndTables)
{
    WriteModel(Path(), false);
    Prompts prompts;
    ASSERT_TRUE(sys.OpenParamDatabase());
    ASSERT_TRUE(sys.LoadParameters());
    ASSERT_TRUE(sys.LoadGroups());
    ASSERT_TRUE(sys.LoadCustomParams());
    ASSERT_TRUE(sys.LoadScopeChannels());
    EXPECT_TRUE(prompts.texts.isEmpty());

    // The apostrophe sorts before the digits, which puts P'06 first. A comparison by character
    // code would move p0050 to the end, as 'p' comes after 'P'.
    QStringList codes;
    for (const CDBPARAMETER& p : sys.m_arrParams.Snapshot())
        codes << p.m_strCode;
    // Ignoring case, as the stored files were ordered; isshow false left out.
    EXPECT_EQ(codes, QStringList({"P'06", "P0001", "P0002", "P0003", "P0004", "p0050", "P0100"}));
    // Eight rows are written and P0005 is hidden, which leaves seven.
    EXPECT_EQ(sys.m_ParamMap.GetCount(), 7);

    CDBPARAMETER p;
    ASSERT_TRUE(sys.GetParam("P0001", p));
    // The choices are stored as 2, 0, 1 and come back ordered by value.
    ASSERT_EQ(p.m_arrSelects.size(), 3);
    EXPECT_EQ(p.m_arrSelects[0], (CSelectVal{0, "zero"}));
    EXPECT_EQ(p.m_arrSelects[2], (CSelectVal{2, "two"}));
    EXPECT_EQ(p.m_nRW, 2);
    EXPECT_EQ(p.m_nEffect, 1);
    // The stored CurValue of 1 does not become the display text; that keeps the default of a new
    // record.
    EXPECT_EQ(p.m_strValue, "--");
    ASSERT_TRUE(sys.GetParam("P'06", p));
    EXPECT_EQ(p.m_arrSelects, (QList<CSelectVal>{{9, "quoted"}})); // the code is bound, not spliced
    // A choice parameter without any row in selects still loads, with an empty list.
    ASSERT_TRUE(sys.GetParam("P0002", p));
    EXPECT_EQ(p.m_nInput, 1);
    EXPECT_TRUE(p.m_arrSelects.isEmpty());

    // With UpperLmtFlag set, Max is not a limit: 1024.7 goes to m_nMaxRef as 1024 and m_nMax stays
    // 0. Fractions are cut toward zero, so -5.6 gives -5 and -2.9 gives -2, where rounding down
    // would give -6 and -3.
    ASSERT_TRUE(sys.GetParam("P0003", p));
    EXPECT_EQ(p.m_nMaxRef, 1024);
    EXPECT_EQ(p.m_nMax, 0);
    EXPECT_EQ(p.m_nMin, -5);
    EXPECT_EQ(p.m_nDefault, -2);
    EXPECT_EQ(p.m_nSign, 1);
    EXPECT_EQ(p.m_bMotorParam, 1);
    EXPECT_EQ(p.m_nShowLevel, 2);
    EXPECT_EQ(p.m_bNeedFactoryPassword, 1);
    EXPECT_EQ(p.m_nDecimalPlaces, 1);
    EXPECT_EQ(p.m_strUnit, "ms");
    // The mirror case: LowerLmtFlag sends Min 3.99 to m_nMinRef as 3 and leaves m_nMin at 0, while
    // Max stays an ordinary limit of 100.
    ASSERT_TRUE(sys.GetParam("P0004", p));
    EXPECT_EQ(p.m_nMinRef, 3);
    EXPECT_EQ(p.m_nMin, 0);
    EXPECT_EQ(p.m_nMax, 100);
    EXPECT_EQ(p.m_nCurValue, 7);
    EXPECT_EQ(p.m_nWidth, 32);
    EXPECT_EQ(p.m_nShowType, 1);
    EXPECT_EQ(p.m_nDecimalPlaces, -1);
    EXPECT_EQ(p.m_nAddress, 4);

    // P0001 to P0004; the hidden P0005 of the same group is missing here too.
    QList<CDBPARAMETER> group;
    ASSERT_TRUE(sys.m_GroupParams.Lookup("00", group));
    EXPECT_EQ(group.size(), 4);

    ASSERT_EQ(sys.m_arrGroups.size(), 4);
    EXPECT_EQ(sys.m_arrGroups[0].m_strGroupNo, "00");
    EXPECT_EQ(sys.m_arrGroups[2].m_strGroupNo, "0A"); // stored lower case, ordered ignoring case
    EXPECT_EQ(sys.m_arrGroups[2].m_nShowLevel, 1);
    EXPECT_EQ(sys.m_arrGroups[3].m_strGroupNo, "0B");
    // Custom codes are not matched against the parameters: P9999 stays although no record has it.
    EXPECT_EQ(sys.m_arrCustoms, QStringList({"P0001", "P9999"}));
    // Channels are ordered by address 0, 1, 3, so index 2 is the row stored first. Its name has
    // lost the surrounding blanks.
    ASSERT_EQ(sys.m_arrOscChanels.size(), 3);
    EXPECT_EQ(sys.m_arrOscChanels[0].m_nAddress, 0);
    EXPECT_EQ(sys.m_arrOscChanels[2].m_strName, "Speed");
    EXPECT_EQ(sys.m_arrOscChanels[2].m_dMin, -6000);
    EXPECT_EQ(sys.m_arrOscChanels[2].m_strNote, "rpm");

    // The result is a position in the choice list, not a value; the two agree here only because
    // the values run 0, 1, 2. An unknown value and an unknown code both give -1.
    EXPECT_EQ(sys.FindSelectIndex("P0001", 2), 2);
    EXPECT_EQ(sys.FindSelectIndex("P0001", 5), -1);
    EXPECT_EQ(sys.FindSelectIndex("P7777", 0), -1);
}

TEST_F(ParamDatabase, LegacyTableGainsColumnsOnce)
{
    WriteModel(Path(), true);
    // Makes sure the file starts without the columns; otherwise the counts below would prove
    // nothing.
    ASSERT_FALSE(ColumnNames(Path()).contains("RW"));
    ASSERT_TRUE(sys.OpenParamDatabase());
    ASSERT_TRUE(sys.LoadParameters());
    const QStringList upgraded = ColumnNames(Path());
    EXPECT_EQ(upgraded.count("RW"), 1);
    EXPECT_EQ(upgraded.count("Effect"), 1);
    CDBPARAMETER p;
    ASSERT_TRUE(sys.GetParam("P0003", p));
    // Rows that were there before the upgrade read 0 in both added columns.
    EXPECT_EQ(p.m_nRW, 0);
    EXPECT_EQ(p.m_nEffect, 0);
    EXPECT_EQ(p.m_bMotorParam, 1); // columns after the new ones still read by name
    // A second load finds the columns in place and must leave the list as it is, order included.
    ASSERT_TRUE(sys.LoadParameters());
    EXPECT_EQ(ColumnNames(Path()), upgraded);
}

TEST_F(ParamDatabase, ReadOnlyLegacyTableFailsTheLoad)
{
    WriteModel(Path(), true);
    // Opens the connection directly in read mode, so the missing columns cannot be added to the
    // file.
    const QString connection =
        QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=%1;Mode=Read;").arg(Path());
    ASSERT_TRUE(sys.m_Database.Open(connection));
    // A failed upgrade fails the whole load, and the array stays empty instead of holding records
    // without RW and Effect.
    EXPECT_FALSE(sys.UpgradeParameterTable());
    EXPECT_FALSE(sys.LoadParameters());
    EXPECT_EQ(sys.m_arrParams.GetSize(), 0);
    EXPECT_FALSE(ColumnNames(Path()).contains("RW"));
}

// Two kinds of failure: without a connection the loaders return false and show nothing, while a
// missing table in an open database is reported to the user.
TEST_F(ParamDatabase, ClosedConnectionAndMissingTables)
{
    Prompts prompts;
    EXPECT_FALSE(sys.LoadParameters());
    EXPECT_FALSE(sys.LoadGroups());
    EXPECT_FALSE(sys.LoadCustomParams());
    EXPECT_FALSE(sys.LoadScopeChannels());
    EXPECT_TRUE(prompts.texts.isEmpty());

    WriteModel(Path(), false, false);
    ASSERT_TRUE(sys.OpenParamDatabase());
    // The parameter and selects tables are part of kSchema, so this load does not depend on the
    // tables left out.
    EXPECT_TRUE(sys.LoadParameters());
    EXPECT_FALSE(sys.LoadGroups());
    EXPECT_FALSE(sys.LoadCustomParams());
    EXPECT_FALSE(sys.LoadScopeChannels());
    // One message for each failed load, in the order of the calls.
    EXPECT_EQ(prompts.texts, QStringList({"Open table Groups failed", "Open table CUSTOMS failed",
                                          "Open table Osc failed"}));
}

TEST_F(ParamDatabase, OpenFailureShowsTheReportWithoutThePassword)
{
    Prompts prompts;
    // No file of this name is written. The default sqlite3_open would create one, so the expected
    // failure also means that opening must not make an empty database.
    sys.m_strDatabase = "missing.mdb";
    EXPECT_FALSE(sys.OpenParamDatabase());
    // Stops here when there is no message, because texts[0] below needs one.
    ASSERT_EQ(prompts.texts.size(), 1);
    EXPECT_TRUE(
        prompts.texts[0].startsWith("Connection String = Provider=Microsoft.Jet.OLEDB.4.0;Data Source="));
    EXPECT_TRUE(prompts.texts[0].contains("missing.mdb"));
    EXPECT_FALSE(prompts.texts[0].contains("Tirpa8265"));
}

TEST_F(ParamDatabase, AnotherModelLeavesNoEntryOfThePrevious)
{
    // A full row in the current layout, in the order of the column list above kRows. The address
    // keeps the code rule: 0x22 * 256 + 68 = 8772.
    WriteModel(Path("a.mdb"), false, true,
               "INSERT INTO parameter VALUES ('P2268', '22', 'Gantry', 8772, 0, 0, 0, 0,"
               " 100, 0, '', 0, 16, 0, 0, 0, 0, 0, 0, 0, 0, TRUE);");
    WriteModel(Path("b.mdb"), false);
    sys.m_strDatabase = "a.mdb";
    ASSERT_TRUE(sys.OpenParamDatabase());
    ASSERT_TRUE(sys.LoadParameters());
    EXPECT_TRUE(sys.HasParamP2268());

    ASSERT_TRUE(sys.OpenParamDatabase()); // the same file again keeps what the map had
    ASSERT_TRUE(sys.LoadParameters());
    EXPECT_TRUE(sys.HasParamP2268());

    sys.m_strDatabase = "b.mdb";
    ASSERT_TRUE(sys.OpenParamDatabase());
    ASSERT_TRUE(sys.LoadParameters());
    EXPECT_FALSE(sys.HasParamP2268());
    // Seven and not eight: the map dropped the extra code of the other file. The array also holds
    // seven after three loads, so a load replaces its records and does not append.
    EXPECT_EQ(sys.m_ParamMap.GetCount(), 7);
    EXPECT_EQ(sys.m_arrParams.GetSize(), 7);
}

TEST_F(ParamDatabase, ComboFromSelectList)
{
    int argc = 1;
    char name[] = "params_db_tests";
    char* argv[] = {name, nullptr};
    // Qt needs an application object before any widget is made. It keeps references to argc and
    // argv, so these are declared first and outlive it.
    QApplication app(argc, argv);
    WriteModel(Path(), false);
    ASSERT_TRUE(sys.OpenParamDatabase());
    ASSERT_TRUE(sys.LoadParameters());

    // Declared after the application, so it is destroyed before it.
    QComboBox combo;
    combo.addItem("old");
    // Filling drops the old entry, then adds the choices in value order, the text as the item and
    // the value as its data. The first item is selected.
    FillComboFromSelectList(sys, &combo, "P0001");
    ASSERT_EQ(combo.count(), 3);
    EXPECT_EQ(combo.itemText(1), "one");
    EXPECT_EQ(combo.itemData(2).toInt(), 2);
    EXPECT_EQ(combo.currentIndex(), 0);
    // A code that is not found still empties the box, so the choices of the previous parameter do
    // not remain.
    FillComboFromSelectList(sys, &combo, "P7777");
    EXPECT_EQ(combo.count(), 0);
    FillComboFromSelectList(sys, &combo, "P0002");
    EXPECT_EQ(combo.count(), 0);
    EXPECT_EQ(combo.currentIndex(), -1);
}

namespace {

// A code is "P", the group in two hexadecimal digits and the index in two decimal digits; its
// register is group * 256 + index. -1 for text that is no code.
int RegisterOfCode(const QString& code)
{
    // mid() returns a shorter or empty string when the text is too short, so both parts can be
    // taken before the length is checked.
    bool groupOk = false;
    const int group = code.mid(1, 2).toInt(&groupOk, 16);
    const QString index = code.mid(3);
    // index.size() is tested before at(0) and at(1) are reached. Testing digits instead of relying
    // on toInt refuses an index such as "+5", which toInt would accept.
    if (code.size() != 5 || !code.startsWith('P') || !groupOk || index.size() != 2 ||
        !index.at(0).isDigit() || !index.at(1).isDigit())
        return -1;
    // P0934 gives 9 * 256 + 34 = 2338, which is 0x0922.
    return group * 256 + index.toInt();
}

} // namespace

// A code names its register: group in hexadecimal times 256 plus the index in decimal.
TEST(ShippedModels, CodeNamesGroupAndDecimalIndex)
{
    // The decimal index looks different in the hexadecimal address: 23 becomes 0x17 and 68 becomes
    // 0x44. P001A fails because A is no decimal digit, P092 because it is too short.
    const std::pair<const char*, int> cases[] = {
        {"P0923", 0x0917}, {"P0010", 0x000A}, {"P1A05", 0x1A05}, {"P0934", 0x0922}, {"P0902", 0x0902},
        {"P2268", 0x2244}, {"P0099", 0x0063}, {"P001A", -1},     {"P092", -1},
    };
    for (const auto& [code, address] : cases)
        EXPECT_EQ(RegisterOfCode(code), address) << code;

    // Every row of every shipped database follows the rule, hidden rows included.
    int databases = 0;
    for (const char* folder : {"Devices", "Devices_En"}) {
        const QDir dir(testenv::BinDir() + "/RoruZiza/" + folder);
        for (const QString& file : dir.entryList({"*.mdb"}, QDir::Files)) {
            ++databases;
            sqlite3* db = nullptr;
            // Read-only, so the test neither changes a shipped file nor creates one.
            ASSERT_EQ(
                sqlite3_open_v2(dir.filePath(file).toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr),
                SQLITE_OK);
            sqlite3_stmt* stmt = nullptr;
            // Reads the table directly, because LoadParameters leaves out the rows that are not
            // shown.
            ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT NUM, Address FROM parameter", -1, &stmt, nullptr),
                      SQLITE_OK);
            int rows = 0;
            while (sqlite3_step(stmt) == SQLITE_ROW) {
                ++rows;
                const QString code =
                    QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
                const int address = sqlite3_column_int(stmt, 1);
                // Checked apart from the address: a bad code gives -1, and an address of -1 would
                // then compare equal.
                EXPECT_NE(RegisterOfCode(code), -1)
                    << folder << "/" << file.toStdString() << " " << code.toStdString();
                EXPECT_EQ(address, RegisterOfCode(code))
                    << folder << "/" << file.toStdString() << " " << code.toStdString();
            }
            sqlite3_finalize(stmt);
            sqlite3_close(db);
            // An empty table would pass the loop without a single check.
            EXPECT_GT(rows, 250) << folder << "/" << file.toStdString();
        }
    }
    // A missing folder lists no files and raises no error, so the count shows that the databases
    // were really there.
    EXPECT_GE(databases, 16);
}

// The shipped model databases: the sample models as the catalogue names them.
TEST(ShippedModels, SampleModelsLoad)
{
    // The candidates of the real-time monitor: every model has all of them.
    const QStringList monitor = {"P0900", "P0901", "P0902", "P0903", "P0904", "P0906", "P0910", "P0911",
                                 "P0912", "P0913", "P0914", "P0915", "P0917", "P0918", "P0920", "P0922",
                                 "P0923", "P0930", "P0932", "P0934", "P0936", "P0938", "P0940"};
    // The status bar's registers: torque, speed and the 32-bit position.
    const struct
    {
        const char* code;
        int address, width;
    } status[] = {{"P0902", 0x0902, 16}, {"P0904", 0x0904, 16}, {"P0934", 0x0922, 32}};
    for (const char* folder : {"Devices", "Devices_En"}) {
        for (const char* model : {"KV620E", "KV620P", "KV620R", "KV620A", "KV620C", "KV810L", "KV810R"}) {
            // A new object for each model, so no record of the model before can satisfy a check.
            CSysParam sys;
            sys.m_strDatabaseDir = testenv::BinDir() + "/RoruZiza/" + folder + "/";
            sys.m_strDatabase = QString::fromLatin1(model) + ".mdb";
            ASSERT_TRUE(sys.OpenParamDatabase()) << folder << "/" << model;
            ASSERT_TRUE(sys.LoadParameters()) << model;
            ASSERT_TRUE(sys.LoadGroups()) << model;
            ASSERT_TRUE(sys.LoadScopeChannels()) << model;
            EXPECT_GT(sys.m_arrParams.GetSize(), 250) << model;
            EXPECT_GE(sys.m_arrGroups.size(), 20) << model;
            for (const QString& code : monitor)
                EXPECT_TRUE(sys.m_ParamMap.Contains(code)) << model << " " << code.toStdString();
            CDBPARAMETER p;
            ASSERT_TRUE(sys.GetParam("P0500", p)) << model;
            EXPECT_EQ(p.m_nAddress, 0x0500);
            EXPECT_TRUE(sys.GetParam("P0512", p)) << model;
            // The `pulse` model has neither P1A00 nor P2268; one other model has P1A00 but no
            // P2268.
            const bool pulse = QLatin1String(model) == QLatin1String("KV620A");
            EXPECT_EQ(sys.HasParamP2268(), !pulse && QLatin1String(model) != QLatin1String("KV810L"))
                << model;
            EXPECT_EQ(sys.m_ParamMap.Contains("P1A00"), !pulse) << model;
            for (const auto& st : status) {
                ASSERT_TRUE(sys.GetParam(st.code, p)) << model << " " << st.code;
                EXPECT_EQ(p.m_nAddress, st.address) << model << " " << st.code;
                EXPECT_EQ(p.m_nWidth, st.width) << model << " " << st.code;
                EXPECT_EQ(p.m_nSign, 1) << model << " " << st.code;
            }
            // P0934 is 32 bits wide and starts at 0x0922, so it also takes 0x0923, the register
            // that P0935 would name.
            EXPECT_FALSE(sys.m_ParamMap.Contains("P0935")) << model; // the high word of P0934
            sys.m_arrParams.ForEachMutable([&](CDBPARAMETER& r) {
                EXPECT_EQ(r.m_nAddress, RegisterOfCode(r.m_strCode)) << r.m_strCode.toStdString();
                // Unlike the made-up P0002 above, a shipped choice parameter must have choices.
                if (r.m_nInput == 1) {
                    EXPECT_FALSE(r.m_arrSelects.isEmpty()) << r.m_strCode.toStdString();
                }
            });
            // The model's DI/DO terminals name parameters the model has.
            CDeviceCatalog catalogue;
            ASSERT_TRUE(catalogue.Load(testenv::BinDir() + "/RoruZiza/Devices.xml"));
            const DeviceModel* device = catalogue.FindModelByName(model);
            // device is dereferenced below, so an unknown model ends the test here.
            ASSERT_NE(device, nullptr) << model;
            IOConfigArray dis, dos;
            LoadModelIOConfig(testenv::BinDir() + "/", device, dis, dos);
            EXPECT_FALSE(dis.empty()) << model;
            // The identity word the drive reports (P0100's default on a simulated drive) names the
            // catalogue model by its last two decimal digits, which is how Scan finds it.
            ASSERT_TRUE(sys.GetParam("P0100", p)) << model;
            // Only the last two digits count: a default of 1234 would need the mapping ID 34.
            EXPECT_EQ(p.m_nDefault % 100, device->m_nMappingID) << model;
            for (const auto& arr : {dis, dos}) {
                for (const IOConfigParam& io : arr) {
                    EXPECT_TRUE(sys.m_ParamMap.Contains(io.m_strFuncName))
                        << model << " " << io.m_strFuncName.toStdString();
                    EXPECT_TRUE(sys.m_ParamMap.Contains(io.m_strPolarityName))
                        << model << " " << io.m_strPolarityName.toStdString();
                }
            }
            // The channels are addressed by index next, so there must be at least three.
            ASSERT_GE(sys.m_arrOscChanels.size(), 3);
            EXPECT_EQ(sys.m_arrOscChanels[1].m_strName, "DI");
            EXPECT_EQ(sys.m_arrOscChanels[2].m_strName, "DO");
        }
    }
}
