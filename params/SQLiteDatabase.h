#pragma once
// A thin layer over SQLite 3: texts are UTF-16 on our side and UTF-8 on SQLite's. Nothing throws;
// failures return FALSE and fill the caller's error text. One thread uses a connection at a time.
#include "params/AbstractDatabase.h"

struct sqlite3;
struct sqlite3_stmt;

namespace params {

class CSQLiteDatabase;

class CSQLiteRecordset : public CAbstractRecordset
{
public:
    CSQLiteRecordset() = default;
    CSQLiteRecordset(const CSQLiteRecordset&) = delete;
    CSQLiteRecordset& operator=(const CSQLiteRecordset&) = delete;
    ~CSQLiteRecordset() override;

    QByteArray GetBlob(int nColumn) const override; // empty when the column holds no bytes
    BOOL IsNull(int nColumn) const override;
    QString GetText(int nColumn) const override;
    QString GetText(const QString& columnName) const override;
    int GetInt(int nColumn) const override;
    int GetInt(const QString& columnName) const override;
    double GetDouble(int nColumn) const override;
    double GetDouble(const QString& columnName) const override;
    BOOL IsInteger(int nColumn) const override;
    BOOL IsFloat(int nColumn) const override;
    BOOL IsTextOrBlob(int nColumn) const override;
    int GetColumnCount() const override;
    QString GetColumnName(int nColumn) const override;
    int GetColumnIndex(const QString& columnName) const override; // ignoring case; -1 when absent
    BOOL MoveNext() override;                                     // TRUE while a row is available
    void Close() override;
    BOOL IsOpen() const override;

private:
    friend class CSQLiteDatabase;
    bool ValidColumn(int nColumn) const;

    sqlite3_stmt* m_pStmt = nullptr;
};

class CSQLiteDatabase : public CAbstractDatabase
{
public:
    CSQLiteDatabase() = default;
    CSQLiteDatabase(const CSQLiteDatabase&) = delete;
    CSQLiteDatabase& operator=(const CSQLiteDatabase&) = delete;
    ~CSQLiteDatabase() override;

    // Parameter positions are 0-based here and 1-based in SQLite.
    BOOL GetParameterCount(CAbstractRecordset* pRecordset, int& nCount, QString& strError) override;
    BOOL GetParameterName(CAbstractRecordset* pRecordset, int nIndex, QString& strName,
                          QString& strError) override;
    BOOL GetParameterIndex(CAbstractRecordset* pRecordset, const QString& name, int& nIndex,
                           QString& strError) override;
    BOOL BindDouble(CAbstractRecordset* pRecordset, int nIndex, double dValue, QString& strError) override;
    BOOL BindText(CAbstractRecordset* pRecordset, int nIndex, const QString& text,
                  QString& strError) override;
    BOOL BindInt64(CAbstractRecordset* pRecordset, int nIndex, qint64 nValue, QString& strError) override;
    BOOL BindInt(CAbstractRecordset* pRecordset, int nIndex, int nValue, QString& strError) override;
    BOOL Step(CAbstractRecordset* pRecordset, QString& strError) override;
    BOOL ExecuteWithValue(const QString& statement, const QString& value, QString& strError) override;
    // On success the caller owns the new recordset (delete it after Close).
    BOOL Prepare(const QString& statement, QString& strError, CAbstractRecordset*& pRecordset) override;
    BOOL Execute(const QString& statement, QString& strError) override;
    BOOL Close() override;
    BOOL IsConnected() const override;
    // Read-write; a missing file is created.
    BOOL Open(const QString& path, QString& strError) override;
    // Read-only; a missing file is an error and is not created.
    BOOL OpenReadOnly(const QString& path, QString& strError);
    BOOL BeginTransaction(QString& strError) override;
    BOOL Commit(QString& strError) override;
    BOOL Rollback(QString& strError) override;
    BOOL BeginTransactionUnchecked(QString& strError) override;
    BOOL EndTransaction(BOOL bCommit, QString& strError) override;

private:
    BOOL OpenWithFlags(const QString& path, int flags, QString& strError);
    BOOL EndWith(const char* sql, QString& strError);
    sqlite3_stmt* StatementOf(CAbstractRecordset* pRecordset, QString& strError) const;
    // Runs `bind(statement)` (an sqlite3_bind_* call) on the recordset's statement.
    template <class Bind> BOOL BindWith(CAbstractRecordset* pRecordset, QString& strError, Bind bind);
    QString LastError() const;

    sqlite3* m_pDb = nullptr;
    bool m_bInTransaction = false;
};

} // namespace params
