/*
 * Runs SQL on an SQLite connection and reads the results through recordsets that each wrap one
 * prepared statement. Prepare creates the recordset, the Bind methods fill its parameters through
 * BindWith, and MoveNext or Step advances it before the column getters read the current row.
 * Database methods take the abstract recordset type and reach the statement by a checked cast. The
 * connection also tracks whether a transaction is open, which Commit and Rollback require.
 */
#include "params/SQLiteDatabase.h"

#include <sqlite3.h>

namespace params {

namespace {

QString FromUtf8(const unsigned char* text, int bytes)
{
    return text ? QString::fromUtf8(reinterpret_cast<const char*>(text), bytes) : QString();
}

} // namespace

// ---- CSQLiteRecordset ----

CSQLiteRecordset::~CSQLiteRecordset()
{
    Close();
}

// The guard in front of the column reads: a closed recordset or an index out of range yields a
// default value instead of reaching SQLite. It also absorbs the -1 that GetColumnIndex returns for
// an unknown name.
bool CSQLiteRecordset::ValidColumn(int nColumn) const
{
    return m_pStmt && nColumn >= 0 && nColumn < sqlite3_column_count(m_pStmt);
}

QByteArray CSQLiteRecordset::GetBlob(int nColumn) const
{
    if (!ValidColumn(nColumn))
        return {};
    // The data is fetched before its size, since the fetch may convert the value and change its
    // length. SQLite owns the memory only until the next step or finalise, so the bytes are copied
    // into the result.
    const void* data = sqlite3_column_blob(m_pStmt, nColumn);
    int size = sqlite3_column_bytes(m_pStmt, nColumn);
    if (!data || size <= 0)
        return {};
    return QByteArray(static_cast<const char*>(data), size);
}

// FALSE also comes back for a column that does not exist, so it does not prove that there is a
// value.
BOOL CSQLiteRecordset::IsNull(int nColumn) const
{
    return ValidColumn(nColumn) && sqlite3_column_type(m_pStmt, nColumn) == SQLITE_NULL;
}

QString CSQLiteRecordset::GetText(int nColumn) const
{
    if (!ValidColumn(nColumn))
        return {};
    // Reading the text first makes SQLite convert the value to UTF-8, so the byte count that
    // follows belongs to that form. An SQL NULL gives a null pointer and ends as a null QString.
    const unsigned char* text = sqlite3_column_text(m_pStmt, nColumn);
    return FromUtf8(text, sqlite3_column_bytes(m_pStmt, nColumn));
}

QString CSQLiteRecordset::GetText(const QString& columnName) const
{
    return GetText(GetColumnIndex(columnName));
}

// SQLite converts other storage types itself: NULL reads as 0, and an integer wider than 32 bits
// keeps only its low 32 bits.
int CSQLiteRecordset::GetInt(int nColumn) const
{
    return ValidColumn(nColumn) ? sqlite3_column_int(m_pStmt, nColumn) : 0;
}

int CSQLiteRecordset::GetInt(const QString& columnName) const
{
    return GetInt(GetColumnIndex(columnName));
}

double CSQLiteRecordset::GetDouble(int nColumn) const
{
    return ValidColumn(nColumn) ? sqlite3_column_double(m_pStmt, nColumn) : 0.0;
}

double CSQLiteRecordset::GetDouble(const QString& columnName) const
{
    return GetDouble(GetColumnIndex(columnName));
}

// Tests the storage type of the current row's value, not the declared column type. Ask before a
// getter such as GetText, because a conversion leaves the reported type undefined.
BOOL CSQLiteRecordset::IsInteger(int nColumn) const
{
    return ValidColumn(nColumn) && sqlite3_column_type(m_pStmt, nColumn) == SQLITE_INTEGER;
}

BOOL CSQLiteRecordset::IsFloat(int nColumn) const
{
    return ValidColumn(nColumn) && sqlite3_column_type(m_pStmt, nColumn) == SQLITE_FLOAT;
}

BOOL CSQLiteRecordset::IsTextOrBlob(int nColumn) const
{
    if (!ValidColumn(nColumn))
        return FALSE;
    int type = sqlite3_column_type(m_pStmt, nColumn);
    return type == SQLITE_TEXT || type == SQLITE_BLOB;
}

int CSQLiteRecordset::GetColumnCount() const
{
    return m_pStmt ? sqlite3_column_count(m_pStmt) : 0;
}

QString CSQLiteRecordset::GetColumnName(int nColumn) const
{
    if (!ValidColumn(nColumn))
        return {};
    return QString::fromUtf8(sqlite3_column_name(m_pStmt, nColumn));
}

// When two columns share a name, the first one wins.
int CSQLiteRecordset::GetColumnIndex(const QString& columnName) const
{
    int count = GetColumnCount();
    for (int i = 0; i < count; ++i) {
        if (GetColumnName(i).compare(columnName, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

// The first call after Prepare lands on the first row. The end of the rows and an error both give
// FALSE; Step tells them apart.
BOOL CSQLiteRecordset::MoveNext()
{
    return m_pStmt && sqlite3_step(m_pStmt) == SQLITE_ROW;
}

// Finalising also releases the locks the statement holds. The pointer is cleared, so a second
// Close or the destructor does nothing.
void CSQLiteRecordset::Close()
{
    if (m_pStmt) {
        sqlite3_finalize(m_pStmt);
        m_pStmt = nullptr;
    }
}

BOOL CSQLiteRecordset::IsOpen() const
{
    return m_pStmt != nullptr;
}

// ---- CSQLiteDatabase ----

CSQLiteDatabase::~CSQLiteDatabase()
{
    Close();
}

// SQLite keeps one message per connection and later calls may replace it, so read it right after
// the call that failed.
QString CSQLiteDatabase::LastError() const
{
    return m_pDb ? QString::fromUtf8(sqlite3_errmsg(m_pDb))
                 : QString::fromUtf8(sqlite3_errstr(SQLITE_MISUSE));
}

// The cast gives null for a null pointer as well as for a recordset of another kind, and all these
// cases share one error text.
sqlite3_stmt* CSQLiteDatabase::StatementOf(CAbstractRecordset* pRecordset, QString& strError) const
{
    auto* rs = dynamic_cast<CSQLiteRecordset*>(pRecordset);
    if (!rs || !rs->m_pStmt) {
        strError = QStringLiteral("The recordset is not open");
        return nullptr;
    }
    return rs->m_pStmt;
}

BOOL CSQLiteDatabase::GetParameterCount(CAbstractRecordset* pRecordset, int& nCount, QString& strError)
{
    auto* rs = dynamic_cast<CSQLiteRecordset*>(pRecordset);
    if (!rs) {
        strError = QStringLiteral("The recordset is not prepared");
        return FALSE;
    }
    // A closed recordset counts as having no parameters and is not an error here.
    nCount = rs->m_pStmt ? sqlite3_bind_parameter_count(rs->m_pStmt) : 0;
    return TRUE;
}

BOOL CSQLiteDatabase::GetParameterName(CAbstractRecordset* pRecordset, int nIndex, QString& strName,
                                       QString& strError)
{
    if (nIndex < 0) {
        strError = QStringLiteral("Wrong parameter index: (%1)").arg(nIndex);
        return FALSE;
    }
    auto* rs = dynamic_cast<CSQLiteRecordset*>(pRecordset);
    if (!rs || !rs->m_pStmt) {
        strError = QStringLiteral("The recordset is closed");
        return FALSE;
    }
    if (nIndex >= sqlite3_bind_parameter_count(rs->m_pStmt)) {
        strError = QStringLiteral("Wrong parameter index: (%1)").arg(nIndex);
        return FALSE;
    }
    // Nameless "?" parameters have no name.
    QString name = QString::fromUtf8(sqlite3_bind_parameter_name(rs->m_pStmt, nIndex + 1));
    // Drops the prefix character, so ":id" is reported as "id" and "?5" as "5". GetParameterIndex
    // accepts the shortened name again.
    if (name.size() > 1 && QStringLiteral("?:@$").contains(name.front()))
        name.remove(0, 1);
    strName = name;
    return TRUE;
}

BOOL CSQLiteDatabase::GetParameterIndex(CAbstractRecordset* pRecordset, const QString& name, int& nIndex,
                                        QString& strError)
{
    if (name.isEmpty()) {
        strError = QStringLiteral("Cannot find the index of the unnamed parameter when searching by name");
        return FALSE;
    }
    sqlite3_stmt* stmt = StatementOf(pRecordset, strError);
    if (!stmt)
        return FALSE;
    // The name may be given with or without its prefix character.
    const QString candidates[] = {name, QLatin1Char(':') + name, QLatin1Char('@') + name,
                                  QLatin1Char('$') + name, QLatin1Char('?') + name};
    // The name as given is tried first, then each prefix in turn: "id" finds ":id" before "@id".
    for (const QString& candidate : candidates) {
        int index = sqlite3_bind_parameter_index(stmt, candidate.toUtf8().constData());
        // SQLite answers 0 for an unknown name and counts from 1, so a result of 3 becomes index
        // 2.
        if (index > 0) {
            nIndex = index - 1;
            return TRUE;
        }
    }
    strError = QStringLiteral("Cannot find the parameter: %1").arg(name);
    return FALSE;
}

// The shared frame of the four Bind methods: find the statement, run the call, translate its
// failure. An index out of range is refused by SQLite and so returns FALSE with its message.
template <class Bind>
BOOL CSQLiteDatabase::BindWith(CAbstractRecordset* pRecordset, QString& strError, Bind bind)
{
    sqlite3_stmt* stmt = StatementOf(pRecordset, strError);
    if (!stmt)
        return FALSE;
    if (bind(stmt) != SQLITE_OK) {
        strError = LastError();
        return FALSE;
    }
    return TRUE;
}

BOOL CSQLiteDatabase::BindDouble(CAbstractRecordset* pRecordset, int nIndex, double dValue, QString& strError)
{
    return BindWith(pRecordset, strError,
                    [&](sqlite3_stmt* stmt) { return sqlite3_bind_double(stmt, nIndex + 1, dValue); });
}

BOOL CSQLiteDatabase::BindText(CAbstractRecordset* pRecordset, int nIndex, const QString& text,
                               QString& strError)
{
    return BindWith(pRecordset, strError, [&](sqlite3_stmt* stmt) {
        const QByteArray utf8 = text.toUtf8();
        // The UTF-8 buffer dies when the lambda returns, so SQLITE_TRANSIENT makes SQLite take its
        // own copy. The length is in bytes, not characters.
        return sqlite3_bind_text(stmt, nIndex + 1, utf8.constData(), static_cast<int>(utf8.size()),
                                 SQLITE_TRANSIENT);
    });
}

BOOL CSQLiteDatabase::BindInt64(CAbstractRecordset* pRecordset, int nIndex, qint64 nValue, QString& strError)
{
    return BindWith(pRecordset, strError,
                    [&](sqlite3_stmt* stmt) { return sqlite3_bind_int64(stmt, nIndex + 1, nValue); });
}

BOOL CSQLiteDatabase::BindInt(CAbstractRecordset* pRecordset, int nIndex, int nValue, QString& strError)
{
    return BindWith(pRecordset, strError,
                    [&](sqlite3_stmt* stmt) { return sqlite3_bind_int(stmt, nIndex + 1, nValue); });
}

// Both a row and the end of the statement count as success. A row reached here is the current one,
// so a following MoveNext goes on to the next.
BOOL CSQLiteDatabase::Step(CAbstractRecordset* pRecordset, QString& strError)
{
    sqlite3_stmt* stmt = StatementOf(pRecordset, strError);
    if (!stmt)
        return FALSE;
    int rc = sqlite3_step(stmt);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        strError = LastError();
        return FALSE;
    }
    return TRUE;
}

// Binds the value to the first parameter and runs the statement once. The statement must finish in
// that one step; one that returns a row is reported as a failure.
BOOL CSQLiteDatabase::ExecuteWithValue(const QString& statement, const QString& value, QString& strError)
{
    CAbstractRecordset* rs = nullptr;
    if (!Prepare(statement, strError, rs))
        return FALSE;
    BOOL ok = BindText(rs, 0, value, strError);
    if (ok) {
        int rc = sqlite3_step(static_cast<CSQLiteRecordset*>(rs)->m_pStmt);
        ok = rc == SQLITE_DONE;
        if (!ok)
            strError = LastError();
    }
    // Deleted only after the error text has been taken, because finalising the statement is
    // another call on the connection.
    delete rs;
    return ok;
}

BOOL CSQLiteDatabase::Prepare(const QString& statement, QString& strError, CAbstractRecordset*& pRecordset)
{
    if (!m_pDb) {
        strError = QStringLiteral("Not connected to the database");
        return FALSE;
    }
    auto* rs = new CSQLiteRecordset;
    QByteArray sql = statement.toUtf8();
    // Only the first statement of the text is compiled. Blank text or a lone comment compiles to
    // no statement without an error code, hence the second test. pRecordset is set only on
    // success.
    if (sqlite3_prepare_v2(m_pDb, sql.constData(), static_cast<int>(sql.size()), &rs->m_pStmt, nullptr) !=
            SQLITE_OK ||
        !rs->m_pStmt) {
        strError = LastError();
        delete rs;
        return FALSE;
    }
    pRecordset = rs;
    return TRUE;
}

BOOL CSQLiteDatabase::Execute(const QString& statement, QString& strError)
{
    if (!m_pDb) {
        strError = QStringLiteral("Not connected to the database");
        return FALSE;
    }
    char* message = nullptr;
    // Runs every statement in the text in turn and drops any result rows, as there is no callback.
    if (sqlite3_exec(m_pDb, statement.toUtf8().constData(), nullptr, nullptr, &message) != SQLITE_OK) {
        strError = message ? QString::fromUtf8(message) : LastError();
        // The message is SQLite's own allocation and must go back through sqlite3_free, which
        // accepts null.
        sqlite3_free(message);
        return FALSE;
    }
    return TRUE;
}

BOOL CSQLiteDatabase::Close()
{
    if (m_pDb) {
        // A recordset still open keeps the connection alive until it is finalised.
        sqlite3_close_v2(m_pDb);
        m_pDb = nullptr;
    }
    m_bInTransaction = false;
    return TRUE;
}

BOOL CSQLiteDatabase::IsConnected() const
{
    return m_pDb != nullptr;
}

// Any earlier connection is closed first, so a failed open leaves the object disconnected.
BOOL CSQLiteDatabase::OpenWithFlags(const QString& path, int flags, QString& strError)
{
    Close();
    if (sqlite3_open_v2(path.toUtf8().constData(), &m_pDb, flags, nullptr) != SQLITE_OK) {
        // SQLite usually hands back a handle even when opening fails, and it has to be closed too.
        sqlite3_close_v2(m_pDb);
        m_pDb = nullptr;
        strError = QStringLiteral("Failed to open database");
        return FALSE;
    }
    return TRUE;
}

BOOL CSQLiteDatabase::Open(const QString& path, QString& strError)
{
    return OpenWithFlags(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, strError);
}

BOOL CSQLiteDatabase::OpenReadOnly(const QString& path, QString& strError)
{
    return OpenWithFlags(path, SQLITE_OPEN_READONLY, strError);
}

BOOL CSQLiteDatabase::BeginTransaction(QString& strError)
{
    if (!m_pDb) {
        strError = QStringLiteral("Not connected to the database");
        return FALSE;
    }
    return BeginTransactionUnchecked(strError);
}

// The flag is only ever raised here: a begin inside a running transaction is refused by SQLite and
// leaves it set.
BOOL CSQLiteDatabase::BeginTransactionUnchecked(QString& strError)
{
    BOOL ok = Execute(QStringLiteral("begin transaction;"), strError);
    if (ok)
        m_bInTransaction = true;
    return ok;
}

BOOL CSQLiteDatabase::EndWith(const char* sql, QString& strError)
{
    if (!m_pDb) {
        strError = QStringLiteral("Not connected to the database");
        return FALSE;
    }
    if (!m_bInTransaction) {
        strError = QStringLiteral("No transaction started");
        return FALSE;
    }
    BOOL ok = Execute(QString::fromLatin1(sql), strError);
    // A commit refused by SQLite (a busy database) leaves the transaction open; keep the flag then.
    m_bInTransaction = sqlite3_get_autocommit(m_pDb) == 0;
    return ok;
}

BOOL CSQLiteDatabase::Commit(QString& strError)
{
    return EndWith("commit;", strError);
}

BOOL CSQLiteDatabase::Rollback(QString& strError)
{
    return EndWith("rollback;", strError);
}

BOOL CSQLiteDatabase::EndTransaction(BOOL bCommit, QString& strError)
{
    return bCommit ? Commit(strError) : Rollback(strError);
}

} // namespace params
