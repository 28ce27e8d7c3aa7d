#pragma once
// One statement run on a connection, with its rows held on the client side (a static cursor).
#include "params/kovalin/ADODataBase.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <memory>

namespace kovalin {

// Column data types, numbered as the recordset reports them.
enum : short
{
    adEmpty = 0,
    adSmallInt = 2,
    adInteger = 3,
    adSingle = 4,
    adDouble = 5,
    adDate = 7,
    adBoolean = 11,
    adUnsignedTinyInt = 17,
    adUnsignedInt = 19,
    adNumeric = 131,
    adVarWChar = 202,
    adLongVarWChar = 203,
    adLongVarBinary = 205,
};

struct CADOFieldInfo
{
    QString m_strName;
    short m_nType = adEmpty;
    long m_lDefinedSize = 0;
    long m_lAttributes = 0;
};

class CADORecordset
{
public:
    explicit CADORecordset(CADOConnectionPtr connection = nullptr);
    ~CADORecordset();
    // Copies share the connection and the open result, as the loaders expect.
    CADORecordset(const CADORecordset&) = default;
    CADORecordset& operator=(const CADORecordset&) = default;

    // Runs the statement (empty keeps the stored one). A statement that returns rows leaves the
    // recordset open on its first row; one that returns none (alter, update, insert, delete)
    // leaves it closed. FALSE when the statement fails. `params` are bound to its '?' in order.
    BOOL Open(CADOConnectionPtr connection, const QString& statement = QString(), int mode = 0,
              const QList<QVariant>& params = {});
    void Close();
    BOOL IsOpen() const;

    long GetRecordCount() const;
    int GetFieldCount() const;
    BOOL GetFieldInfo(int index, CADOFieldInfo* info) const;

    BOOL GetFieldValue(const QString& field, double& value);
    BOOL GetFieldValue(const QString& field, int& value);
    BOOL GetFieldValue(const QString& field, long& value);
    BOOL GetFieldValue(const QString& field, QString& value, const QString& dateFormat = QString());

    void MoveFirst();
    void MoveNext();
    BOOL IsEOF() const;
    // The statement counted as a select (first word "Select ", mode 0).
    bool IsSelect() const { return m_bSelect; }

    QString GetQuery() const { return m_strQuery; }
    QString GetLastErrorString() const { return m_strLastError; }
    HRESULT GetLastError() const { return m_dwLastError; }

    struct Column
    {
        QString name;
        QString declType;
        short type = adEmpty;
    };
    struct Result
    {
        QList<Column> columns;
        QList<QList<QVariant>> rows;
    };

private:
    enum class Kind
    {
        Double,
        Long,
        Int,
        Text
    };
    BOOL ReadField(const QString& field, Kind kind, QVariant& out, const QString& dateFormat);
    void ReportError(HRESULT code, const QString& description);

    std::shared_ptr<Result> m_pResult; // null while closed
    CADOConnectionPtr m_pConnection;
    int m_nEditStatus = 0;
    QString m_strLastError;
    HRESULT m_dwLastError = 0;
    QString m_strQuery;
    long m_nPosition = 0;
    bool m_bSelect = false;
};

} // namespace kovalin
