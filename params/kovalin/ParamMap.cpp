#include "params/kovalin/ParamMap.h"

namespace kovalin {

using Guard = std::lock_guard<std::recursive_mutex>;

CParamMap::CParamMap(const CParamMap& other) : m_map(other.Snapshot()) {}

CParamMap& CParamMap::operator=(const CParamMap& other)
{
    if (this != &other) {
        auto copy = other.Snapshot();
        Guard g(m_lock);
        m_map = std::move(copy);
    }
    return *this;
}

CParamMap::Ref CParamMap::operator[](const QString& code)
{
    std::unique_lock<std::recursive_mutex> lock(m_lock);
    CDBPARAMETER* record = &m_map[code];
    return Ref(std::move(lock), record);
}

CParamMap::Ref CParamMap::Find(const QString& code)
{
    std::unique_lock<std::recursive_mutex> lock(m_lock);
    auto it = m_map.find(code);
    if (it == m_map.end())
        return Ref(std::unique_lock<std::recursive_mutex>(), nullptr);
    return Ref(std::move(lock), &it->second);
}

BOOL CParamMap::Lookup(const QString& code, CDBPARAMETER& out) const
{
    Guard g(m_lock);
    auto it = m_map.find(code);
    if (it == m_map.end())
        return FALSE;
    out = it->second;
    return TRUE;
}

BOOL CParamMap::Contains(const QString& code) const
{
    Guard g(m_lock);
    return m_map.count(code) ? TRUE : FALSE;
}

void CParamMap::SetAt(const QString& code, const CDBPARAMETER& record)
{
    Guard g(m_lock);
    m_map[code] = record;
}

BOOL CParamMap::Update(const QString& code, const std::function<void(CDBPARAMETER&)>& fn)
{
    Guard g(m_lock);
    auto it = m_map.find(code);
    if (it == m_map.end())
        return FALSE;
    fn(it->second);
    return TRUE;
}

BOOL CParamMap::RemoveKey(const QString& code)
{
    Guard g(m_lock);
    return m_map.erase(code) ? TRUE : FALSE;
}

void CParamMap::RemoveAll()
{
    Guard g(m_lock);
    m_map.clear();
}

int CParamMap::GetCount() const
{
    Guard g(m_lock);
    return static_cast<int>(m_map.size());
}

QStringList CParamMap::Codes() const
{
    Guard g(m_lock);
    QStringList codes;
    codes.reserve(static_cast<qsizetype>(m_map.size()));
    for (const auto& [code, record] : m_map)
        codes.append(code);
    return codes;
}

std::map<QString, CDBPARAMETER> CParamMap::Snapshot() const
{
    Guard g(m_lock);
    return m_map;
}

void CParamMap::ForEach(const std::function<void(const CDBPARAMETER&)>& fn) const
{
    Guard g(m_lock);
    for (const auto& [code, record] : m_map)
        fn(record);
}

void CParamMap::ForEachMutable(const std::function<void(CDBPARAMETER&)>& fn)
{
    Guard g(m_lock);
    for (auto& [code, record] : m_map)
        fn(record);
}

CParamArray::CParamArray(const CParamArray& other) : m_items(other.Snapshot()) {}

CParamArray& CParamArray::operator=(const CParamArray& other)
{
    if (this != &other) {
        auto copy = other.Snapshot();
        Guard g(m_lock);
        m_items = std::move(copy);
    }
    return *this;
}

int CParamArray::GetSize() const
{
    Guard g(m_lock);
    return static_cast<int>(m_items.size());
}

CDBPARAMETER CParamArray::GetAt(int index) const
{
    CDBPARAMETER out;
    GetAt(index, out);
    return out;
}

BOOL CParamArray::GetAt(int index, CDBPARAMETER& out) const
{
    Guard g(m_lock);
    if (index < 0 || index >= m_items.size())
        return FALSE;
    out = m_items.at(index);
    return TRUE;
}

BOOL CParamArray::SetAt(int index, const CDBPARAMETER& record)
{
    Guard g(m_lock);
    if (index < 0 || index >= m_items.size())
        return FALSE;
    m_items[index] = record;
    return TRUE;
}

int CParamArray::Add(const CDBPARAMETER& record)
{
    Guard g(m_lock);
    m_items.append(record);
    return static_cast<int>(m_items.size() - 1);
}

void CParamArray::RemoveAll()
{
    Guard g(m_lock);
    m_items.clear();
}

BOOL CParamArray::FindByCode(const QString& code, CDBPARAMETER& out) const
{
    Guard g(m_lock);
    for (const CDBPARAMETER& record : m_items) {
        if (record.m_strCode == code) {
            out = record;
            return TRUE;
        }
    }
    return FALSE;
}

QList<CDBPARAMETER> CParamArray::Snapshot() const
{
    Guard g(m_lock);
    return m_items;
}

void CParamArray::ForEachMutable(const std::function<void(CDBPARAMETER&)>& fn)
{
    Guard g(m_lock);
    for (CDBPARAMETER& record : m_items)
        fn(record);
}

CGroupParamMap::CGroupParamMap(const CGroupParamMap& other) : m_map(other.Snapshot()) {}

CGroupParamMap& CGroupParamMap::operator=(const CGroupParamMap& other)
{
    if (this != &other) {
        auto copy = other.Snapshot();
        Guard g(m_lock);
        m_map = std::move(copy);
    }
    return *this;
}

std::map<QString, QList<CDBPARAMETER>> CGroupParamMap::Snapshot() const
{
    Guard g(m_lock);
    return m_map;
}

void CGroupParamMap::Append(const QString& groupNo, const CDBPARAMETER& record)
{
    Guard g(m_lock);
    m_map[groupNo].append(record);
}

BOOL CGroupParamMap::Lookup(const QString& groupNo, QList<CDBPARAMETER>& out) const
{
    Guard g(m_lock);
    auto it = m_map.find(groupNo);
    if (it == m_map.end())
        return FALSE;
    out = it->second;
    return TRUE;
}

QStringList CGroupParamMap::Groups() const
{
    Guard g(m_lock);
    QStringList groups;
    for (const auto& [group, records] : m_map)
        groups.append(group);
    return groups;
}

void CGroupParamMap::RemoveAll()
{
    Guard g(m_lock);
    m_map.clear();
}

int CGroupParamMap::GetCount() const
{
    Guard g(m_lock);
    return static_cast<int>(m_map.size());
}

} // namespace kovalin
