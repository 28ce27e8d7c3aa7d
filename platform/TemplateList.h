#pragma once
// Keyed container for heap objects: the values in insertion order plus an ordered index from key to
// value. The container never owns its values on its own; the owner says when they are deleted.
#include <cstddef>
#include <map>
#include <unordered_set>
#include <vector>

#include "platform/WinTypes.h"

template <class KEY, class VALUE = KEY> class CTemplateList
{
public:
    CTemplateList() = default;
    CTemplateList(const CTemplateList&) = delete;
    CTemplateList& operator=(const CTemplateList&) = delete;

    // Frees only the container's own storage: owners that own the values call RemoveAll(TRUE) first.
    virtual ~CTemplateList()
    {
        m_map.clear();
        m_vec.clear();
        m_vec.shrink_to_fit();
    }

    // Refuses a null value, and a key already present when bCheck is set (the caller keeps the
    // refused object). Without the check an earlier entry of the key is replaced in the index but
    // stays in the sequence.
    BOOL Add(const KEY& key, VALUE value, BOOL bCheck = TRUE)
    {
        if (value == nullptr)
            return FALSE;
        if (bCheck && Find(key) != nullptr)
            return FALSE;
        m_map[key] = value;
        m_vec.push_back(value);
        return TRUE;
    }

    VALUE Find(const KEY& key) const
    {
        auto it = m_map.find(key);
        return it == m_map.end() ? nullptr : it->second;
    }

    // Takes the key's object out of the sequence (first occurrence) and the index, and deletes it.
    BOOL Remove(const KEY& key)
    {
        auto it = m_map.find(key);
        if (it == m_map.end())
            return FALSE;
        VALUE value = it->second;
        for (auto v = m_vec.begin(); v != m_vec.end(); ++v) {
            if (*v == value) {
                m_vec.erase(v);
                break;
            }
        }
        m_map.erase(it);
        delete value;
        return TRUE;
    }

    // Deletes the values only when bDelete is exactly TRUE: each object reached through the index,
    // in key order, once. Values replaced in the index by an unchecked Add are not reached.
    void RemoveAll(BOOL bDelete)
    {
        if (bDelete == TRUE) {
            std::unordered_set<const void*> deleted;
            for (auto& entry : m_map) {
                if (deleted.insert(entry.second).second)
                    delete entry.second;
            }
        }
        m_map.clear();
        m_vec.clear();
    }

    int GetCount() const { return static_cast<int>(m_vec.size()); }

    VALUE GetAt(int nIndex) const
    {
        if (nIndex < 0 || nIndex >= GetCount())
            return nullptr;
        return m_vec[static_cast<std::size_t>(nIndex)];
    }

    // Walks the values in insertion order.
    auto begin() const { return m_vec.begin(); }
    auto end() const { return m_vec.end(); }

private:
    std::vector<VALUE> m_vec;
    std::map<KEY, VALUE> m_map;
};
