#include "params/kovalin/ADORecordset.h"

#include <QDateTime>

#include <sqlite3.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace kovalin {

namespace {

constexpr HRESULT kNoCurrentRecord = static_cast<HRESULT>(0x800A0BCD);

short TypeFromDecl(const QString& declType)
{
    const QString t = declType.toUpper();
    if (t.isEmpty())
        return adEmpty;
    if (t.contains(QLatin1String("BOOL")) || t.contains(QLatin1String("YESNO")) || t == QLatin1String("BIT"))
        return adBoolean;
    if (t.contains(QLatin1String("DATE")) || t.contains(QLatin1String("TIME")))
        return adDate;
    if (t.contains(QLatin1String("DECIMAL")) || t.contains(QLatin1String("NUMERIC")) ||
        t.contains(QLatin1String("CURRENCY")) || t.contains(QLatin1String("MONEY")))
        return adNumeric;
    if (t.contains(QLatin1String("TINYINT")) || t == QLatin1String("BYTE"))
        return adUnsignedTinyInt;
    if (t.contains(QLatin1String("SMALLINT")) || t.contains(QLatin1String("SHORT")))
        return adSmallInt;
    if (t.contains(QLatin1String("UNSIGNED")))
        return adUnsignedInt;
    if (t.contains(QLatin1String("INT")) || t.contains(QLatin1String("LONG")) ||
        t.contains(QLatin1String("COUNTER")))
        return adInteger;
    if (t.contains(QLatin1String("SINGLE")) || t == QLatin1String("FLOAT4"))
        return adSingle;
    if (t.contains(QLatin1String("DOUB")) || t.contains(QLatin1String("FLOA")) ||
        t.contains(QLatin1String("REAL")))
        return adDouble;
    if (t.contains(QLatin1String("MEMO")) || t == QLatin1String("TEXT") || t.contains(QLatin1String("CLOB")))
        return adLongVarWChar;
    if (t.contains(QLatin1String("CHAR")) || t.contains(QLatin1String("TEXT")))
        return adVarWChar;
    if (t.contains(QLatin1String("BLOB")) || t.contains(QLatin1String("BINARY")))
        return adLongVarBinary;
    return adEmpty;
}

short TypeFromValue(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::LongLong:
        return adInteger;
    case QMetaType::Double:
        return adDouble;
    case QMetaType::QString:
        return adVarWChar;
    case QMetaType::QByteArray:
        return adLongVarBinary;
    default:
        return adEmpty;
    }
}

// Shortest text that reads back as the same number, with at most `maxDigits` significant digits.
QString ShortestText(double v, int maxDigits, bool single)
{
    char buf[64];
    for (int digits = 1; digits <= maxDigits; ++digits) {
        std::snprintf(buf, sizeof buf, "%.*g", digits, v);
        const double back = std::strtod(buf, nullptr);
        if (single ? static_cast<float>(back) == static_cast<float>(v) : back == v)
            break;
    }
    // The C library may run with the user's locale: a decimal comma becomes a point.
    return QString::fromLatin1(buf).replace(QLatin1Char(','), QLatin1Char('.'));
}

// Day count from 1899-12-30 (the date kind's number) for a stored date.
bool DateToDays(const QVariant& v, double& days)
{
    if (v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Double) {
        days = v.toDouble();
        return true;
    }
    QDateTime dt = QDateTime::fromString(v.toString(), Qt::ISODate);
    if (!dt.isValid())
        dt = QDateTime::fromString(v.toString(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!dt.isValid())
        return false;
    dt.setTimeSpec(Qt::UTC);
    const QDateTime epoch(QDate(1899, 12, 30), QTime(0, 0), Qt::UTC);
    days = static_cast<double>(epoch.msecsTo(dt)) / 86400000.0;
    return true;
}

QString FormatDate(double days, const QString& format)
{
    const QDateTime epoch(QDate(1899, 12, 30), QTime(0, 0), Qt::UTC);
    const QDateTime dt = epoch.addMSecs(static_cast<qint64>(std::llround(days * 86400000.0)));
    std::tm tm{};
    tm.tm_year = dt.date().year() - 1900;
    tm.tm_mon = dt.date().month() - 1;
    tm.tm_mday = dt.date().day();
    tm.tm_hour = dt.time().hour();
    tm.tm_min = dt.time().minute();
    tm.tm_sec = dt.time().second();
    char buf[256];
    const QByteArray fmt = (format.isEmpty() ? QStringLiteral("%Y-%m-%d %H:%M:%S") : format).toUtf8();
    const size_t n = std::strftime(buf, sizeof buf, fmt.constData(), &tm);
    return QString::fromUtf8(buf, static_cast<qsizetype>(n));
}

} // namespace

CADORecordset::CADORecordset(CADOConnectionPtr connection) : m_pConnection(std::move(connection)) {}

CADORecordset::~CADORecordset()
{
    Close();
}

BOOL CADORecordset::Open(CADOConnectionPtr connection, const QString& statement, int mode,
                         const QList<QVariant>& params)
{
    Close();
    if (!statement.isEmpty())
        m_strQuery = statement;
    if (!m_pConnection)
        m_pConnection = std::move(connection);

    QString sql = m_strQuery;
    qsizetype lead = 0;
    while (lead < sql.size() && sql.at(lead).isSpace())
        ++lead;
    sql = sql.mid(lead);
    m_bSelect = mode == 0 && sql.left(7).compare(QLatin1String("Select "), Qt::CaseInsensitive) == 0;

    if (!m_pConnection || !m_pConnection->IsOpen() || sql.isEmpty())
        return FALSE;
    sqlite3* db = m_pConnection->Handle();
    sqlite3_stmt* stmt = nullptr;
    const QByteArray utf8 = sql.toUtf8();
    if (sqlite3_prepare_v2(db, utf8.constData(), static_cast<int>(utf8.size()), &stmt, nullptr) !=
            SQLITE_OK ||
        !stmt) {
        sqlite3_finalize(stmt);
        return FALSE;
    }
    for (int i = 0; i < params.size(); ++i) {
        const QVariant& p = params.at(i);
        int rc;
        if (p.isNull())
            rc = sqlite3_bind_null(stmt, i + 1);
        else if (p.typeId() == QMetaType::Double)
            rc = sqlite3_bind_double(stmt, i + 1, p.toDouble());
        else if (p.typeId() == QMetaType::Int || p.typeId() == QMetaType::LongLong ||
                 p.typeId() == QMetaType::UInt || p.typeId() == QMetaType::Bool)
            rc = sqlite3_bind_int64(stmt, i + 1, p.toLongLong());
        else {
            const QByteArray text = p.toString().toUtf8();
            rc = sqlite3_bind_text(stmt, i + 1, text.constData(), static_cast<int>(text.size()),
                                   SQLITE_TRANSIENT);
        }
        if (rc != SQLITE_OK) {
            sqlite3_finalize(stmt);
            return FALSE;
        }
    }

    const int columns = sqlite3_column_count(stmt);
    auto result = std::make_shared<Result>();
    for (int c = 0; c < columns; ++c) {
        Column col;
        col.name = QString::fromUtf8(sqlite3_column_name(stmt, c));
        const char* decl = sqlite3_column_decltype(stmt, c);
        col.declType = decl ? QString::fromUtf8(decl) : QString();
        col.type = TypeFromDecl(col.declType);
        result->columns.append(col);
    }
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        QList<QVariant> row;
        row.reserve(columns);
        for (int c = 0; c < columns; ++c) {
            switch (sqlite3_column_type(stmt, c)) {
            case SQLITE_INTEGER:
                row.append(QVariant(static_cast<qlonglong>(sqlite3_column_int64(stmt, c))));
                break;
            case SQLITE_FLOAT:
                row.append(QVariant(sqlite3_column_double(stmt, c)));
                break;
            case SQLITE_TEXT:
                row.append(
                    QVariant(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, c)),
                                               sqlite3_column_bytes(stmt, c))));
                break;
            case SQLITE_BLOB:
                row.append(QVariant(QByteArray(static_cast<const char*>(sqlite3_column_blob(stmt, c)),
                                               sqlite3_column_bytes(stmt, c))));
                break;
            default:
                row.append(QVariant());
                break;
            }
        }
        result->rows.append(row);
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE)
        return FALSE;
    for (Column& col : result->columns) {
        if (col.type != adEmpty)
            continue;
        const int index = static_cast<int>(&col - result->columns.data());
        for (const auto& row : result->rows) {
            if (!row.at(index).isNull()) {
                col.type = TypeFromValue(row.at(index));
                break;
            }
        }
    }
    // A statement without result columns (alter, update, insert, delete) leaves the recordset closed.
    if (columns > 0) {
        m_pResult = std::move(result);
        m_nPosition = 0;
    }
    return TRUE;
}

void CADORecordset::Close()
{
    if (IsOpen())
        m_nEditStatus = 0;
    m_pResult.reset();
    m_nPosition = 0;
}

BOOL CADORecordset::IsOpen() const
{
    return m_pResult && m_pConnection && m_pConnection->IsOpen() ? TRUE : FALSE;
}

long CADORecordset::GetRecordCount() const
{
    return m_pResult ? static_cast<long>(m_pResult->rows.size()) : 0;
}

int CADORecordset::GetFieldCount() const
{
    return m_pResult ? static_cast<int>(m_pResult->columns.size()) : 0;
}

BOOL CADORecordset::GetFieldInfo(int index, CADOFieldInfo* info) const
{
    if (!m_pResult || !info || index < 0 || index >= m_pResult->columns.size())
        return FALSE;
    const Column& col = m_pResult->columns.at(index);
    info->m_strName = col.name;
    info->m_nType = col.type;
    info->m_lDefinedSize = 0;
    const qsizetype open = col.declType.indexOf(QLatin1Char('('));
    if (open >= 0)
        info->m_lDefinedSize = col.declType.mid(open + 1).section(QLatin1Char(')'), 0, 0).toLong();
    info->m_lAttributes = 0;
    return TRUE;
}

void CADORecordset::MoveFirst()
{
    m_nPosition = 0;
}

void CADORecordset::MoveNext()
{
    if (m_pResult && m_nPosition < m_pResult->rows.size())
        ++m_nPosition;
}

BOOL CADORecordset::IsEOF() const
{
    return !m_pResult || m_nPosition >= m_pResult->rows.size() ? TRUE : FALSE;
}

void CADORecordset::ReportError(HRESULT code, const QString& description)
{
    m_strLastError =
        QStringLiteral("Query = ") + m_strQuery + QLatin1Char('\n') +
        FormatADOErrorReport("CADORecordset", code, QStringLiteral("ADODB.Recordset"), description);
    m_dwLastError = code;
}

BOOL CADORecordset::ReadField(const QString& field, Kind kind, QVariant& out, const QString& dateFormat)
{
    if (!IsOpen()) {
        ReportError(kADO_E_CLOSED, QStringLiteral("Operation is not allowed when the object is closed."));
        return FALSE;
    }
    int index = -1;
    for (int c = 0; c < m_pResult->columns.size(); ++c) {
        if (m_pResult->columns.at(c).name.compare(field, Qt::CaseInsensitive) == 0) {
            index = c;
            break;
        }
    }
    if (index < 0) {
        ReportError(
            kADO_E_NOTFOUND,
            QStringLiteral(
                "Item cannot be found in the collection corresponding to the requested name or ordinal."));
        return FALSE;
    }
    if (m_nPosition >= m_pResult->rows.size()) {
        ReportError(kNoCurrentRecord,
                    QStringLiteral("Either BOF or EOF is True, or the current record has been deleted."));
        return FALSE;
    }
    const QVariant& v = m_pResult->rows.at(m_nPosition).at(index);
    short type = m_pResult->columns.at(index).type;
    if (v.isNull()) {
        out = kind == Kind::Text ? QVariant(QString()) : QVariant(0.0);
        return TRUE;
    }
    // The stored value decides where the declared type cannot hold it.
    const bool isText = v.typeId() == QMetaType::QString;
    if (isText && type != adDate)
        type = adVarWChar;
    else if (!isText && (type == adVarWChar || type == adLongVarWChar || type == adEmpty))
        type = TypeFromValue(v);
    if (v.typeId() == QMetaType::Double &&
        (type == adInteger || type == adSmallInt || type == adUnsignedTinyInt || type == adUnsignedInt))
        type = adDouble;
    if (v.typeId() == QMetaType::LongLong && type == adInteger) {
        const qlonglong n = v.toLongLong();
        if (n > 0x7FFFFFFFLL && n <= 0xFFFFFFFFLL)
            type = adUnsignedInt;
        else if (n < -0x80000000LL || n > 0xFFFFFFFFLL)
            type = adDouble;
    }

    switch (type) {
    case adBoolean:
        if (kind == Kind::Text)
            return FALSE;
        out = QVariant(v.toLongLong() != 0 ? -1.0 : 0.0);
        return TRUE;
    case adSmallInt:
    case adUnsignedTinyInt:
    case adInteger:
    case adUnsignedInt:
        if (kind == Kind::Text)
            out = QVariant(QString::number(v.toLongLong()));
        else if (kind == Kind::Double)
            out = QVariant(static_cast<double>(v.toLongLong()));
        else // the same 32 bits
            out = QVariant(
                static_cast<double>(static_cast<std::int32_t>(static_cast<std::uint32_t>(v.toLongLong()))));
        return TRUE;
    case adSingle:
    case adDouble:
    case adNumeric: {
        const double d = v.toDouble();
        if (kind == Kind::Text)
            out = QVariant(ShortestText(d, type == adSingle ? 10 : 20, type == adSingle));
        else
            out = QVariant(kind == Kind::Double ? d : std::trunc(d));
        return TRUE;
    }
    case adDate: {
        double days = 0;
        if (!DateToDays(v, days))
            return FALSE;
        if (kind == Kind::Text)
            out = QVariant(FormatDate(days, dateFormat));
        else
            out = QVariant(kind == Kind::Double ? days : std::trunc(days));
        return TRUE;
    }
    case adVarWChar:
    case adLongVarWChar: {
        if (kind == Kind::Text) {
            out = v;
            return TRUE;
        }
        bool ok = false;
        const double d = v.toString().trimmed().toDouble(&ok);
        if (!ok)
            return FALSE;
        out = QVariant(kind == Kind::Double ? d : std::trunc(d));
        return TRUE;
    }
    default:
        return FALSE;
    }
}

BOOL CADORecordset::GetFieldValue(const QString& field, double& value)
{
    QVariant v;
    if (!ReadField(field, Kind::Double, v, QString()))
        return FALSE;
    value = v.toDouble();
    return TRUE;
}

BOOL CADORecordset::GetFieldValue(const QString& field, int& value)
{
    QVariant v;
    if (!ReadField(field, Kind::Int, v, QString()))
        return FALSE;
    const double d = v.toDouble();
    value = d >= -2147483648.0 && d <= 2147483647.0 ? static_cast<int>(d) : 0;
    return TRUE;
}

BOOL CADORecordset::GetFieldValue(const QString& field, long& value)
{
    QVariant v;
    if (!ReadField(field, Kind::Long, v, QString()))
        return FALSE;
    const double d = v.toDouble();
    value = d >= -2147483648.0 && d <= 2147483647.0 ? static_cast<long>(d) : 0;
    return TRUE;
}

BOOL CADORecordset::GetFieldValue(const QString& field, QString& value, const QString& dateFormat)
{
    QVariant v;
    if (!ReadField(field, Kind::Text, v, dateFormat))
        return FALSE;
    value = v.toString();
    return TRUE;
}

} // namespace kovalin
