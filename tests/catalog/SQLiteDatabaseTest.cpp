#include <gtest/gtest.h>

#include <QFile>
#include <functional>
#include <memory>

#include "params/SQLiteDatabase.h"
#include "tests/support/TestEnv.h"

using namespace params;

namespace {

class SQLiteDatabaseTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_dir = testenv::ScratchDir(
            QString::fromUtf8(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        m_path = m_dir + "/test.sqlite";
        ASSERT_TRUE(m_db.Open(m_path, m_error)) << m_error.toStdString();
        ASSERT_TRUE(
            m_db.Execute("CREATE TABLE t (Code TEXT, Value INTEGER, Ratio REAL, Data BLOB)", m_error));
    }

    int Count()
    {
        CAbstractRecordset* rs = nullptr;
        EXPECT_TRUE(m_db.Prepare("SELECT count(*) FROM t", m_error, rs));
        std::unique_ptr<CAbstractRecordset> guard(rs);
        return rs && rs->MoveNext() ? rs->GetInt(0) : -1;
    }

    QString m_dir, m_path, m_error;
    CSQLiteDatabase m_db;
};

TEST_F(SQLiteDatabaseTest, OpenCreatesButReadOnlyOpenDoesNot)
{
    QString missing = m_dir + "/missing.sqlite";
    CSQLiteDatabase db;
    QString error;
    EXPECT_FALSE(db.OpenReadOnly(missing, error));
    EXPECT_EQ(error, "Failed to open database");
    EXPECT_FALSE(db.IsConnected());
    EXPECT_FALSE(QFile::exists(missing));

    ASSERT_TRUE(db.Open(missing, error));
    EXPECT_TRUE(db.IsConnected());
    EXPECT_TRUE(QFile::exists(missing));
    EXPECT_TRUE(db.Close());
    EXPECT_FALSE(db.IsConnected());

    ASSERT_TRUE(db.OpenReadOnly(m_path, error));
    EXPECT_FALSE(db.Execute("INSERT INTO t (Code) VALUES ('x')", error));
    EXPECT_TRUE(error.contains("readonly")) << error.toStdString();

    EXPECT_FALSE(db.Open(m_dir + "/no/such/folder/x.sqlite", error));
    EXPECT_EQ(error, "Failed to open database");
}

TEST_F(SQLiteDatabaseTest, TransactionErrorTexts)
{
    struct Case
    {
        const char* what;
        bool connected;
        std::function<BOOL(CSQLiteDatabase&, QString&)> call;
        const char* error;
    };
    const Case cases[] = {
        {"commit without begin", true, [](CSQLiteDatabase& d, QString& e) { return d.Commit(e); },
         "No transaction started"},
        {"rollback without begin", true, [](CSQLiteDatabase& d, QString& e) { return d.Rollback(e); },
         "No transaction started"},
        {"end without begin", true, [](CSQLiteDatabase& d, QString& e) { return d.EndTransaction(TRUE, e); },
         "No transaction started"},
        {"begin closed", false, [](CSQLiteDatabase& d, QString& e) { return d.BeginTransaction(e); },
         "Not connected to the database"},
        {"commit closed", false, [](CSQLiteDatabase& d, QString& e) { return d.Commit(e); },
         "Not connected to the database"},
        {"rollback closed", false, [](CSQLiteDatabase& d, QString& e) { return d.Rollback(e); },
         "Not connected to the database"},
    };
    for (const auto& c : cases) {
        CSQLiteDatabase db;
        QString error;
        if (c.connected) {
            ASSERT_TRUE(db.Open(m_path, error));
        }
        EXPECT_FALSE(c.call(db, error)) << c.what;
        EXPECT_EQ(error, c.error) << c.what;
    }
}

TEST_F(SQLiteDatabaseTest, CommitKeepsAndRollbackDiscards)
{
    ASSERT_TRUE(m_db.BeginTransaction(m_error));
    ASSERT_TRUE(m_db.Execute("INSERT INTO t (Code) VALUES ('a')", m_error));
    ASSERT_TRUE(m_db.EndTransaction(FALSE, m_error));
    EXPECT_EQ(Count(), 0);
    EXPECT_FALSE(m_db.Rollback(m_error)); // the transaction is over
    EXPECT_EQ(m_error, "No transaction started");

    ASSERT_TRUE(m_db.BeginTransactionUnchecked(m_error));
    ASSERT_TRUE(m_db.Execute("INSERT INTO t (Code) VALUES ('b')", m_error));
    ASSERT_TRUE(m_db.Commit(m_error));
    EXPECT_EQ(Count(), 1);

    // A nested begin is SQLite's error, passed through.
    ASSERT_TRUE(m_db.BeginTransaction(m_error));
    EXPECT_FALSE(m_db.BeginTransaction(m_error));
    EXPECT_TRUE(m_error.contains("within a transaction")) << m_error.toStdString();
    EXPECT_TRUE(m_db.Rollback(m_error));
}

TEST_F(SQLiteDatabaseTest, BoundParametersByPositionAndName)
{
    CAbstractRecordset* raw = nullptr;
    ASSERT_TRUE(m_db.Prepare("INSERT INTO t VALUES (:code, @value, $ratio, ?)", m_error, raw));
    std::unique_ptr<CAbstractRecordset> rs(raw);

    int count = -1;
    ASSERT_TRUE(m_db.GetParameterCount(rs.get(), count, m_error));
    EXPECT_EQ(count, 4);
    const char* names[] = {"code", "value", "ratio", ""};
    for (int i = 0; i < 4; ++i) {
        QString name = "unset";
        ASSERT_TRUE(m_db.GetParameterName(rs.get(), i, name, m_error)) << i;
        EXPECT_EQ(name, names[i]) << i;
        if (*names[i]) {
            int index = -1;
            ASSERT_TRUE(m_db.GetParameterIndex(rs.get(), name, index, m_error)) << names[i];
            EXPECT_EQ(index, i);
        }
    }
    int index = 0;
    EXPECT_TRUE(m_db.GetParameterIndex(rs.get(), ":code", index, m_error));
    EXPECT_EQ(index, 0);
    EXPECT_FALSE(m_db.GetParameterIndex(rs.get(), "", index, m_error));
    EXPECT_EQ(m_error, "Cannot find the index of the unnamed parameter when searching by name");
    EXPECT_FALSE(m_db.GetParameterIndex(rs.get(), "nothere", index, m_error));
    QString name;
    EXPECT_FALSE(m_db.GetParameterName(rs.get(), -1, name, m_error));
    EXPECT_EQ(m_error, "Wrong parameter index: (-1)");
    EXPECT_FALSE(m_db.GetParameterName(rs.get(), 4, name, m_error));

    // Outside text goes in as bound values, never as SQL.
    const QString hostile = QStringLiteral("x'); DROP TABLE t; --伺服");
    ASSERT_TRUE(m_db.BindText(rs.get(), 0, hostile, m_error));
    ASSERT_TRUE(m_db.BindInt(rs.get(), 1, -42, m_error));
    ASSERT_TRUE(m_db.BindDouble(rs.get(), 2, 2.5, m_error));
    ASSERT_TRUE(m_db.BindInt64(rs.get(), 3, 1LL << 40, m_error));
    EXPECT_FALSE(m_db.BindInt(rs.get(), 4, 1, m_error)); // past the last parameter
    EXPECT_FALSE(m_error.isEmpty());
    ASSERT_TRUE(m_db.Step(rs.get(), m_error)) << m_error.toStdString();

    CAbstractRecordset* q = nullptr;
    ASSERT_TRUE(m_db.Prepare("SELECT Code, Value, Ratio, Data FROM t", m_error, q));
    std::unique_ptr<CAbstractRecordset> read(q);
    ASSERT_TRUE(read->MoveNext());
    EXPECT_EQ(read->GetText(0), hostile);
    EXPECT_EQ(read->GetInt(1), -42);
    EXPECT_DOUBLE_EQ(read->GetDouble(2), 2.5);
    EXPECT_EQ(read->GetText(3), "1099511627776");
    EXPECT_FALSE(read->MoveNext());

    rs->Close();
    EXPECT_FALSE(m_db.GetParameterName(rs.get(), 0, name, m_error));
    EXPECT_EQ(m_error, "The recordset is closed");
    EXPECT_FALSE(m_db.Step(rs.get(), m_error));
    EXPECT_EQ(m_error, "The recordset is not open");
    EXPECT_TRUE(m_db.GetParameterCount(rs.get(), count, m_error));
    EXPECT_EQ(count, 0);
    EXPECT_FALSE(m_db.GetParameterCount(nullptr, count, m_error));
    EXPECT_EQ(m_error, "The recordset is not prepared");
}

TEST_F(SQLiteDatabaseTest, ColumnLookupsAndTypes)
{
    ASSERT_TRUE(
        m_db.Execute("INSERT INTO t VALUES ('过流', 7, 1.25, x'00FF10'), (NULL, NULL, NULL, x'')", m_error));
    CAbstractRecordset* raw = nullptr;
    ASSERT_TRUE(m_db.Prepare("SELECT Code, Value, Ratio, Data FROM t ORDER BY rowid", m_error, raw));
    std::unique_ptr<CAbstractRecordset> rs(raw);
    ASSERT_EQ(rs->GetColumnCount(), 4);
    EXPECT_EQ(rs->GetColumnName(2), "Ratio");
    EXPECT_EQ(rs->GetColumnIndex("RATIO"), 2);
    EXPECT_EQ(rs->GetColumnIndex("value"), 1);
    EXPECT_EQ(rs->GetColumnIndex("Missing"), -1);

    ASSERT_TRUE(rs->MoveNext());
    EXPECT_EQ(rs->GetText("code"), QStringLiteral("过流"));
    EXPECT_EQ(rs->GetInt("VALUE"), 7);
    EXPECT_DOUBLE_EQ(rs->GetDouble("ratio"), 1.25);
    EXPECT_EQ(rs->GetBlob(3), QByteArray("\x00\xFF\x10", 3));
    EXPECT_TRUE(rs->IsTextOrBlob(0));
    EXPECT_TRUE(rs->IsInteger(1));
    EXPECT_TRUE(rs->IsFloat(2));
    EXPECT_TRUE(rs->IsTextOrBlob(3));
    EXPECT_FALSE(rs->IsNull(0));
    // Unknown names and positions read as empty, never out of bounds.
    EXPECT_EQ(rs->GetText("Missing"), "");
    EXPECT_EQ(rs->GetInt(99), 0);
    EXPECT_EQ(rs->GetColumnName(-1), "");

    ASSERT_TRUE(rs->MoveNext());
    for (int c = 0; c < 3; ++c)
        EXPECT_TRUE(rs->IsNull(c)) << c;
    EXPECT_TRUE(rs->GetBlob(3).isEmpty());
    EXPECT_FALSE(rs->MoveNext());

    rs->Close();
    EXPECT_FALSE(rs->IsOpen());
    EXPECT_EQ(rs->GetColumnCount(), 0);
    EXPECT_FALSE(rs->MoveNext());
}

TEST_F(SQLiteDatabaseTest, SqliteMessagesPassThrough)
{
    CAbstractRecordset* rs = nullptr;
    EXPECT_FALSE(m_db.Prepare("SELEKT * FROM t", m_error, rs));
    EXPECT_EQ(rs, nullptr);
    EXPECT_TRUE(m_error.contains("syntax error")) << m_error.toStdString();
    EXPECT_FALSE(m_db.Execute("SELECT * FROM nothere", m_error));
    EXPECT_EQ(m_error, "no such table: nothere");

    EXPECT_TRUE(m_db.ExecuteWithValue("INSERT INTO t (Code) VALUES (?)", "P0300", m_error));
    EXPECT_EQ(Count(), 1);
    EXPECT_FALSE(
        m_db.ExecuteWithValue("SELECT Code FROM t WHERE Code = ?", "P0300", m_error)); // a row, not done
    EXPECT_FALSE(m_db.ExecuteWithValue("INSERT INTO nothere VALUES (?)", "x", m_error));
    EXPECT_EQ(m_error, "no such table: nothere");

    // A recordset may outlive its connection's Close.
    ASSERT_TRUE(m_db.Prepare("SELECT Code FROM t", m_error, rs));
    m_db.Close();
    EXPECT_TRUE(rs->MoveNext());
    EXPECT_EQ(rs->GetText(0), "P0300");
    delete rs;
    EXPECT_FALSE(m_db.Prepare("SELECT 1", m_error, rs));
    EXPECT_EQ(m_error, "Not connected to the database");
}

} // namespace
