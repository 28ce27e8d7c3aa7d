/*
 * Opens an SQLite file named by an ADO-style connection string and turns failures into ADO-style
 * error reports. Open looks up the data source and mode in the string, checks the file, probes it
 * as a database and only then hands the handle to the shared connection object. Each failure on
 * the way goes through ReportError, which stores the text and code for later reading.
 */
#include "params/kovalin/ADODataBase.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <sqlite3.h>

namespace kovalin {

CADOConnection::~CADOConnection()
{
    Close();
}

// Closes the handle for everyone who shares this connection object; SQLite keeps it alive until
// statements still open are finalised.
void CADOConnection::Close()
{
    if (m_db) {
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
}

QString ADOCodeMeaning(HRESULT code)
{
    // HRESULT is signed and these codes have the top bit set, so the cast lets them match the
    // unsigned labels.
    switch (static_cast<std::uint32_t>(code)) {
    case 0x80004005u:
        return QStringLiteral("Unspecified error");
    case 0x80004003u:
        return QStringLiteral("Invalid pointer");
    case 0x8007000Eu:
        return QStringLiteral("Ran out of memory");
    case 0x80070057u:
        return QStringLiteral("The parameter is incorrect.");
    default:
        return QString::asprintf("Unknown error 0x%0X", static_cast<unsigned int>(code));
    }
}

QString FormatADOErrorReport(const char* className, HRESULT code, const QString& source,
                             const QString& description)
{
    // One arg call fills all the places in a single pass, so a "%1" inside a path or description
    // is not replaced.
    return QStringLiteral("%1 Error\n\tCode = %2\n\tCode meaning = %3\n\tSource = %4\n\tDescription = %5\n")
        .arg(QLatin1String(className), QString::asprintf("%08x", static_cast<unsigned int>(code)),
             ADOCodeMeaning(code), source, description);
}

QString CADODataBase::ConnectionStringValue(const QString& connectionString, const QString& key)
{
    const QStringList entries = connectionString.split(QLatin1Char(';'));
    for (const QString& entry : entries) {
        // Splits at the first equals sign, so "Data Source=a=b.db" gives "a=b.db". The first
        // matching key wins, and a missing key reads the same as an empty value.
        const qsizetype eq = entry.indexOf(QLatin1Char('='));
        if (eq < 0)
            continue;
        if (entry.left(eq).trimmed().compare(key, Qt::CaseInsensitive) == 0)
            return entry.mid(eq + 1).trimmed();
    }
    return QString();
}

QString CADODataBase::RedactConnectionString(const QString& connectionString)
{
    // The pattern may match inside a longer key, so "Database Password=abc;" becomes "Database
    // Password=******;". The value runs up to the next semicolon.
    static const QRegularExpression password(QStringLiteral("(Password\\s*=)[^;]*"),
                                             QRegularExpression::CaseInsensitiveOption);
    QString text = connectionString;
    return text.replace(password, QStringLiteral("\\1******"));
}

CADODataBase::CADODataBase() : m_pConnection(std::make_shared<CADOConnection>()) {}

CADODataBase::~CADODataBase()
{
    Close();
    m_strConnection.clear();
    m_strLastError.clear();
}

void CADODataBase::ReportError(HRESULT code, const QString& source, const QString& description)
{
    m_strLastError = QStringLiteral("Connection String = ") + RedactConnectionString(m_strConnection) +
                     QLatin1Char('\n') + FormatADOErrorReport("CADODataBase", code, source, description);
    m_dwLastError = code;
}

BOOL CADODataBase::Open(const QString& connectionString)
{
    if (IsOpen())
        Close();
    // An empty argument reuses the string of the previous call. A new string is kept even if
    // opening fails.
    if (!connectionString.isEmpty())
        m_strConnection = connectionString;
    // Recordsets of the previous connection keep theirs; this one starts fresh.
    m_pConnection = std::make_shared<CADOConnection>();

    const QString path = ConnectionStringValue(m_strConnection, QStringLiteral("Data Source"));
    if (path.isEmpty()) {
        ReportError(kADO_E_FAIL, QStringLiteral("SQLite"),
                    QStringLiteral("No data source in the connection string."));
        return FALSE;
    }
    // Rejects a missing file or a folder with a message that names the path.
    if (!QFileInfo(path).isFile()) {
        ReportError(kADO_E_FAIL, QStringLiteral("SQLite"),
                    QStringLiteral("Could not find file '%1'.").arg(path));
        return FALSE;
    }
    sqlite3* db = nullptr;
    // Read-write when the file allows it, else read-only (writes then fail). "Mode=Read" asks
    // for read-only access.
    const QString mode = ConnectionStringValue(m_strConnection, QStringLiteral("Mode"));
    const bool readOnly = mode.compare(QLatin1String("Read"), Qt::CaseInsensitive) == 0;
    int rc = sqlite3_open_v2(path.toUtf8().constData(), &db,
                             readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE, nullptr);
    if (rc == SQLITE_OK) {
        // SQLite takes milliseconds, so 15 becomes 15000. Set before the schema read, so that read
        // also waits for a locked file.
        if (m_nConnectionTimeout > 0)
            sqlite3_busy_timeout(db, static_cast<int>(m_nConnectionTimeout * 1000));
        // The file must really be a database: read its schema once.
        rc = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    }
    // Covers a failed open and a failed schema read. The message belongs to the handle, so it is
    // copied before closing; the handle is null only when SQLite could not allocate it.
    if (rc != SQLITE_OK) {
        const QString description =
            db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("out of memory");
        if (db)
            sqlite3_close_v2(db);
        ReportError(kADO_E_FAIL, QStringLiteral("SQLite"), description);
        return FALSE;
    }
    // Handed over last, so IsOpen stays false after any failure above.
    m_pConnection->m_db = db;
    return TRUE;
}

void CADODataBase::Close()
{
    if (m_pConnection && m_pConnection->IsOpen())
        m_pConnection->Close();
}

BOOL CADODataBase::IsOpen() const
{
    return m_pConnection && m_pConnection->IsOpen() ? TRUE : FALSE;
}

} // namespace kovalin
