#pragma once
// Database-neutral interfaces of a connection and of one prepared statement's rows.
#include <QByteArray>
#include <QString>

#include "platform/WinTypes.h"

namespace params {

class CAbstractRecordset
{
public:
    virtual ~CAbstractRecordset() = default;
    virtual QByteArray GetBlob(int nColumn) const = 0;
    virtual BOOL IsNull(int nColumn) const = 0;
    virtual QString GetText(int nColumn) const = 0;
    virtual QString GetText(const QString& columnName) const = 0;
    virtual int GetInt(int nColumn) const = 0;
    virtual int GetInt(const QString& columnName) const = 0;
    virtual double GetDouble(int nColumn) const = 0;
    virtual double GetDouble(const QString& columnName) const = 0;
    virtual BOOL IsInteger(int nColumn) const = 0;
    virtual BOOL IsFloat(int nColumn) const = 0;
    virtual BOOL IsTextOrBlob(int nColumn) const = 0;
    virtual int GetColumnCount() const = 0;
    virtual QString GetColumnName(int nColumn) const = 0;
    virtual int GetColumnIndex(const QString& columnName) const = 0;
    virtual BOOL MoveNext() = 0;
    virtual void Close() = 0;
    virtual BOOL IsOpen() const = 0;
};

class CAbstractDatabase
{
public:
    virtual ~CAbstractDatabase() = default;
    virtual BOOL GetParameterCount(CAbstractRecordset* pRecordset, int& nCount, QString& strError) = 0;
    virtual BOOL GetParameterName(CAbstractRecordset* pRecordset, int nIndex, QString& strName,
                                  QString& strError) = 0;
    virtual BOOL GetParameterIndex(CAbstractRecordset* pRecordset, const QString& name, int& nIndex,
                                   QString& strError) = 0;
    virtual BOOL BindDouble(CAbstractRecordset* pRecordset, int nIndex, double dValue, QString& strError) = 0;
    virtual BOOL BindText(CAbstractRecordset* pRecordset, int nIndex, const QString& text,
                          QString& strError) = 0;
    virtual BOOL BindInt64(CAbstractRecordset* pRecordset, int nIndex, qint64 nValue, QString& strError) = 0;
    virtual BOOL BindInt(CAbstractRecordset* pRecordset, int nIndex, int nValue, QString& strError) = 0;
    virtual BOOL Step(CAbstractRecordset* pRecordset, QString& strError) = 0;
    virtual BOOL ExecuteWithValue(const QString& statement, const QString& value, QString& strError) = 0;
    virtual BOOL Prepare(const QString& statement, QString& strError, CAbstractRecordset*& pRecordset) = 0;
    virtual BOOL Execute(const QString& statement, QString& strError) = 0;
    virtual BOOL Close() = 0;
    virtual BOOL IsConnected() const = 0;
    virtual BOOL Open(const QString& path, QString& strError) = 0;
    virtual BOOL BeginTransaction(QString& strError) = 0;
    virtual BOOL Commit(QString& strError) = 0;
    virtual BOOL Rollback(QString& strError) = 0;
    virtual BOOL BeginTransactionUnchecked(QString& strError) = 0;
    virtual BOOL EndTransaction(BOOL bCommit, QString& strError) = 0;
};

} // namespace params
