#pragma once
// The parameter records of the loaded model, shared by the user-interface thread and the
// workers. Every container keeps its own lock; readers get copies, so no reader ever sees a
// record (or its texts) half replaced.
#include "params/kovalin/DBParameter.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <mutex>

namespace kovalin {

// Ordered map from parameter code to record; codes compare as plain case-sensitive text.
class CParamMap
{
public:
    // A record held under the map's lock for as long as the reference lives. Keep it short:
    // other threads wait for it.
    class Ref
    {
    public:
        CDBPARAMETER* operator->() const { return m_pRecord; }
        CDBPARAMETER& operator*() const { return *m_pRecord; }
        operator CDBPARAMETER() const { return *m_pRecord; } // NOLINT: copy out
        explicit operator bool() const { return m_pRecord != nullptr; }

    private:
        friend class CParamMap;
        Ref(std::unique_lock<std::recursive_mutex> lock, CDBPARAMETER* record)
            : m_lock(std::move(lock)), m_pRecord(record)
        {
        }
        std::unique_lock<std::recursive_mutex> m_lock;
        CDBPARAMETER* m_pRecord;
    };

    CParamMap() = default;
    CParamMap(const CParamMap& other);
    CParamMap& operator=(const CParamMap& other);

    // The record of the code; a missing code first gets a default record. Only for code that
    // creates entries: readers use Lookup (or CSysParam::GetParam), which never inserts.
    Ref operator[](const QString& code);
    // The record of an existing code, or an empty Ref.
    Ref Find(const QString& code);

    BOOL Lookup(const QString& code, CDBPARAMETER& out) const;
    BOOL Contains(const QString& code) const;
    void SetAt(const QString& code, const CDBPARAMETER& record);
    // Runs fn on the record of an existing code under the lock; FALSE when the code is missing.
    BOOL Update(const QString& code, const std::function<void(CDBPARAMETER&)>& fn);
    BOOL RemoveKey(const QString& code);
    void RemoveAll();
    int GetCount() const;
    bool IsEmpty() const { return GetCount() == 0; }
    QStringList Codes() const; // in map order
    std::map<QString, CDBPARAMETER> Snapshot() const;
    // Walks the records in map order under the lock; fn must not call back into other threads.
    void ForEach(const std::function<void(const CDBPARAMETER&)>& fn) const;
    void ForEachMutable(const std::function<void(CDBPARAMETER&)>& fn);

private:
    mutable std::recursive_mutex m_lock;
    std::map<QString, CDBPARAMETER> m_map;
};

// The records in load order.
class CParamArray
{
public:
    CParamArray() = default;
    CParamArray(const CParamArray& other);
    CParamArray& operator=(const CParamArray& other);

    int GetSize() const;
    int GetCount() const { return GetSize(); }
    bool IsEmpty() const { return GetSize() == 0; }
    // A copy of the record at the index; a default record for an index out of range.
    CDBPARAMETER GetAt(int index) const;
    BOOL GetAt(int index, CDBPARAMETER& out) const;
    BOOL SetAt(int index, const CDBPARAMETER& record);
    int Add(const CDBPARAMETER& record);
    void RemoveAll();
    // The first record whose code equals the code (case-sensitive).
    BOOL FindByCode(const QString& code, CDBPARAMETER& out) const;
    QList<CDBPARAMETER> Snapshot() const;
    void ForEachMutable(const std::function<void(CDBPARAMETER&)>& fn);

private:
    mutable std::recursive_mutex m_lock;
    QList<CDBPARAMETER> m_items;
};

// GroupNO -> that group's records in load order.
class CGroupParamMap
{
public:
    CGroupParamMap() = default;
    CGroupParamMap(const CGroupParamMap& other);
    CGroupParamMap& operator=(const CGroupParamMap& other);
    std::map<QString, QList<CDBPARAMETER>> Snapshot() const;
    void Append(const QString& groupNo, const CDBPARAMETER& record);
    BOOL Lookup(const QString& groupNo, QList<CDBPARAMETER>& out) const;
    QStringList Groups() const;
    void RemoveAll();
    int GetCount() const;

private:
    mutable std::recursive_mutex m_lock;
    std::map<QString, QList<CDBPARAMETER>> m_map;
};

} // namespace kovalin
