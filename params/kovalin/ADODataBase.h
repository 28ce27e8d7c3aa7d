#pragma once
// The database wrapper the model databases are read through. The files are SQLite; the API is
// the one the loaders were written against: a database object owning one connection and
// recordsets that run one statement each on it and walk the rows. Nothing here throws or shows a
// message: guarded operations return FALSE and keep a last-error text and code.
#include "platform/WinTypes.h"

#include <QString>
#include <QVariant>

#include <memory>

struct sqlite3;

namespace kovalin {

// One open SQLite file, shared (reference-counted) by the database object and its recordsets.
class CADOConnection
{
public:
    CADOConnection() = default;
    ~CADOConnection();
    CADOConnection(const CADOConnection&) = delete;
    CADOConnection& operator=(const CADOConnection&) = delete;

    bool IsOpen() const { return m_db != nullptr; }
    sqlite3* Handle() const { return m_db; }
    void Close();

private:
    friend class CADODataBase;
    sqlite3* m_db = nullptr;
};
using CADOConnectionPtr = std::shared_ptr<CADOConnection>;

class CADODataBase
{
public:
    CADODataBase();
    ~CADODataBase();
    CADODataBase(const CADODataBase&) = delete;
    CADODataBase& operator=(const CADODataBase&) = delete;

    // Closes an open connection first; an empty text keeps the stored connection string. The file
    // is the string's "Data Source"; it must exist and be a database.
    BOOL Open(const QString& connectionString = QString());
    void Close();
    BOOL IsOpen() const;
    QString GetConnectionString() const { return m_strConnection; }
    CADOConnectionPtr GetActiveConnection() const { return m_pConnection; }
    void SetConnectionTimeout(long seconds) { m_nConnectionTimeout = seconds; }

    QString GetLastErrorString() const { return m_strLastError; }
    HRESULT GetLastError() const { return m_dwLastError; }

    // The value of a "key=value;" entry of a connection string (key compared without case).
    static QString ConnectionStringValue(const QString& connectionString, const QString& key);
    // The connection string with every password value replaced.
    static QString RedactConnectionString(const QString& connectionString);

private:
    void ReportError(HRESULT code, const QString& source, const QString& description);

    CADOConnectionPtr m_pConnection;
    QString m_strConnection;
    QString m_strLastError;
    HRESULT m_dwLastError = 0;
    long m_nConnectionTimeout = 0;
};

// Error report texts shared by both classes.
QString FormatADOErrorReport(const char* className, HRESULT code, const QString& source,
                             const QString& description);
QString ADOCodeMeaning(HRESULT code);

constexpr HRESULT kADO_E_FAIL = static_cast<HRESULT>(0x80004005);
constexpr HRESULT kADO_E_NOTFOUND = static_cast<HRESULT>(0x800A0CC1); // no such field
constexpr HRESULT kADO_E_CLOSED = static_cast<HRESULT>(0x800A0E78);   // object closed

} // namespace kovalin
