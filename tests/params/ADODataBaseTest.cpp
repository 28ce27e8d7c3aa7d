#include "params/kovalin/ADODataBase.h"
#include "params/kovalin/ADORecordset.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <sqlite3.h>

using namespace kovalin;

namespace {

QString MakeDatabase(const QString& name, const char* sql)
{
    const QString path = QDir(testenv::ScratchDir(name)).filePath("model.mdb");
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
    char* err = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "");
    sqlite3_free(err);
    sqlite3_close(db);
    return path;
}

QString ConnectionString(const QString& path)
{
    return QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=%1;Jet OLEDB:Database Password=%2;")
        .arg(path, "Tirpa8265");
}

const char* kValues = R"(
CREATE TABLE v (i INTEGER, s SMALLINT, u UNSIGNED INT, f SINGLE, d DOUBLE, n DECIMAL(10,2),
                dt DATETIME, t TEXT, b BOOLEAN, name VARCHAR(40));
INSERT INTO v VALUES (-7, 12, 4294967295, 0.1, 1024.7, 12.5, '2024-03-05 06:07:08', 'O''Brien', 1, 'first');
INSERT INTO v VALUES (NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 0, 'second');
)";

} // namespace

TEST(ADODataBase, OpenFailuresReportWithoutThePassword)
{
    const QString dir = testenv::ScratchDir("ado_open_fail");
    QFile garbage(QDir(dir).filePath("garbage.mdb"));
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    garbage.write(QByteArray(4096, 'x'));
    garbage.close();

    for (const QString& path : {QDir(dir).filePath("missing.mdb"), garbage.fileName()}) {
        CADODataBase db;
        EXPECT_FALSE(db.Open(ConnectionString(path))) << path.toStdString();
        EXPECT_FALSE(db.IsOpen());
        const QString text = db.GetLastErrorString();
        EXPECT_TRUE(
            text.startsWith("Connection String = Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + path +
                            ";Jet OLEDB:Database Password=******;\nCADODataBase Error\n\tCode = 80004005\n"
                            "\tCode meaning = Unspecified error\n\tSource = "))
            << text.toStdString();
        EXPECT_FALSE(text.contains("Tirpa8265"));
        EXPECT_EQ(static_cast<std::uint32_t>(db.GetLastError()), 0x80004005u);
    }
}

TEST(ADODataBase, ReopenWithTheStoredString)
{
    const QString path = MakeDatabase("ado_reopen", "CREATE TABLE t (a INTEGER); INSERT INTO t VALUES (1);");
    CADODataBase db;
    ASSERT_TRUE(db.Open(ConnectionString(path)));
    CADORecordset rs(db.GetActiveConnection());
    ASSERT_TRUE(rs.Open(db.GetActiveConnection(), "select * from t"));
    EXPECT_TRUE(rs.IsOpen());
    ASSERT_TRUE(db.Open());
    EXPECT_TRUE(db.IsOpen());
    EXPECT_EQ(db.GetConnectionString(), ConnectionString(path));
    EXPECT_FALSE(rs.IsOpen()); // the old connection was closed
    CADORecordset again;
    EXPECT_TRUE(again.Open(db.GetActiveConnection(), "select * from t"));
    EXPECT_EQ(again.GetRecordCount(), 1);
    db.Close();
    EXPECT_FALSE(db.IsOpen());
    EXPECT_FALSE(again.IsOpen());
}

TEST(ADORecordset, StatementKinds)
{
    const QString path =
        MakeDatabase("ado_kinds", "CREATE TABLE t (a INTEGER); INSERT INTO t VALUES (1),(2),(3);");
    CADODataBase db;
    ASSERT_TRUE(db.Open(ConnectionString(path)));
    auto conn = db.GetActiveConnection();

    CADORecordset rs;
    ASSERT_TRUE(rs.Open(conn, "  \t select * from t order by a"));
    EXPECT_TRUE(rs.IsSelect());
    EXPECT_TRUE(rs.IsOpen());
    EXPECT_EQ(rs.GetRecordCount(), 3);
    EXPECT_EQ(rs.GetQuery(), "  \t select * from t order by a");
    int sum = 0;
    for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext()) {
        int a = 0;
        ASSERT_TRUE(rs.GetFieldValue("A", a)); // field names compare without case
        sum += a;
    }
    EXPECT_EQ(sum, 6);

    ASSERT_TRUE(rs.Open(conn, "alter table t add RW INTEGER default 0"));
    EXPECT_FALSE(rs.IsSelect());
    EXPECT_FALSE(rs.IsOpen());
    EXPECT_TRUE(rs.Open(conn, "update t set RW = 2"));
    EXPECT_FALSE(rs.IsOpen());

    ASSERT_TRUE(rs.Open(conn, "select * from t where a > 5"));
    EXPECT_TRUE(rs.IsOpen()); // no rows, still a result
    EXPECT_EQ(rs.GetRecordCount(), 0);
    EXPECT_TRUE(rs.IsEOF());

    EXPECT_FALSE(rs.Open(conn, "select * from nowhere"));
    EXPECT_FALSE(rs.IsOpen());
    EXPECT_TRUE(rs.GetLastErrorString().isEmpty()); // a failed open records nothing

    ASSERT_TRUE(rs.Open(conn, "select a, RW from t where a = ?", 0, {2}));
    int rw = 0;
    ASSERT_TRUE(rs.GetFieldValue("RW", rw));
    EXPECT_EQ(rw, 2);
    EXPECT_EQ(rs.GetFieldCount(), 2);
    CADOFieldInfo info;
    ASSERT_TRUE(rs.GetFieldInfo(1, &info));
    EXPECT_EQ(info.m_strName, "RW");
    EXPECT_EQ(info.m_nType, adInteger);
    EXPECT_FALSE(rs.GetFieldInfo(2, &info));
}

TEST(ADORecordset, FieldValueConversions)
{
    const QString path = MakeDatabase("ado_values", kValues);
    CADODataBase db;
    ASSERT_TRUE(db.Open(ConnectionString(path)));
    CADORecordset rs;
    ASSERT_TRUE(rs.Open(db.GetActiveConnection(), "select * from v order by name"));
    ASSERT_EQ(rs.GetRecordCount(), 2);

    struct TextCase
    {
        const char* field;
        const char* text;
    } texts[] = {
        {"i", "-7"},     {"s", "12"},   {"u", "4294967295"},           {"f", "0.1"},
        {"d", "1024.7"}, {"n", "12.5"}, {"dt", "2024-03-05 06:07:08"}, {"t", "O'Brien"},
    };
    for (const TextCase& c : texts) {
        QString text;
        EXPECT_TRUE(rs.GetFieldValue(c.field, text)) << c.field;
        EXPECT_EQ(text, QString::fromUtf8(c.text)) << c.field;
    }
    QString text = "unchanged";
    EXPECT_FALSE(rs.GetFieldValue("b", text)); // Boolean as text: FALSE, value left alone
    EXPECT_EQ(text, "unchanged");
    EXPECT_TRUE(rs.GetFieldValue("dt", text, "%d.%m.%Y"));
    EXPECT_EQ(text, "05.03.2024");

    double d = 0;
    int i = 0;
    long l = 0;
    EXPECT_TRUE(rs.GetFieldValue("d", d));
    EXPECT_DOUBLE_EQ(d, 1024.7);
    EXPECT_TRUE(rs.GetFieldValue("u", d));
    EXPECT_DOUBLE_EQ(d, 4294967295.0);
    EXPECT_TRUE(rs.GetFieldValue("u", l));
    EXPECT_EQ(l, -1); // the same 32 bits
    EXPECT_TRUE(rs.GetFieldValue("b", i));
    EXPECT_EQ(i, -1);
    EXPECT_TRUE(rs.GetFieldValue("i", i));
    EXPECT_EQ(i, -7);
    EXPECT_TRUE(rs.GetFieldValue("dt", d));
    EXPECT_NEAR(d, 45356.2549537, 1e-6); // days since 1899-12-30

    rs.MoveNext();
    for (const char* field : {"i", "s", "u", "f", "d", "n", "dt"}) {
        d = 5;
        i = 5;
        EXPECT_TRUE(rs.GetFieldValue(field, d)) << field;
        EXPECT_TRUE(rs.GetFieldValue(field, i)) << field;
        EXPECT_EQ(d, 0) << field;
        EXPECT_EQ(i, 0) << field;
    }
    text = "x";
    EXPECT_TRUE(rs.GetFieldValue("t", text));
    EXPECT_EQ(text, "");
    EXPECT_TRUE(rs.GetFieldValue("b", i));
    EXPECT_EQ(i, 0);

    d = 3;
    EXPECT_FALSE(rs.GetFieldValue("NoSuchColumn", d));
    EXPECT_EQ(d, 3);
    EXPECT_TRUE(rs.GetLastErrorString().startsWith(
        "Query = select * from v order by name\nCADORecordset Error\n\tCode = 800a0cc1\n"
        "\tCode meaning = Unknown error 0x800A0CC1\n"))
        << rs.GetLastErrorString().toStdString();
}

TEST(ADORecordset, CopiesShareTheResult)
{
    const QString path =
        MakeDatabase("ado_copy", "CREATE TABLE t (a INTEGER); INSERT INTO t VALUES (4),(5);");
    CADODataBase db;
    ASSERT_TRUE(db.Open(ConnectionString(path)));
    CADORecordset held;
    {
        CADORecordset rs(db.GetActiveConnection());
        ASSERT_TRUE(rs.Open(nullptr, "select a from t order by a"));
        held = rs;
    }
    ASSERT_TRUE(held.IsOpen());
    int a = 0;
    ASSERT_TRUE(held.GetFieldValue("a", a));
    EXPECT_EQ(a, 4);
    held.Close();
    EXPECT_FALSE(held.IsOpen());
    EXPECT_EQ(held.GetRecordCount(), 0);
}
