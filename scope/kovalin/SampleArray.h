#pragma once
// A fixed-capacity sample buffer: presized by its owner, every indexed access checked.
#include <stdexcept>
#include <string>
#include <vector>

namespace kovalin {

template <class T> class CSampleArray
{
public:
    explicit CSampleArray(int size = 0) { SetSize(size); }

    int GetSize() const { return int(m_values.size()); }
    // New elements are zero; the kept ones keep their values.
    void SetSize(int size) { m_values.resize(size > 0 ? std::size_t(size) : 0, T()); }
    void RemoveAll() { m_values.clear(); }

    T& operator[](int i) { return m_values[Check(i)]; }
    const T& operator[](int i) const { return m_values[Check(i)]; }
    T GetAt(int i) const { return m_values[Check(i)]; }

    // Unchecked views for loops that clamp their range first.
    T* GetData() { return m_values.data(); }
    const T* GetData() const { return m_values.data(); }

private:
    std::size_t Check(int i) const
    {
        if (i < 0 || std::size_t(i) >= m_values.size())
            throw std::out_of_range("sample index " + std::to_string(i) + " outside 0.." +
                                    std::to_string(m_values.size()));
        return std::size_t(i);
    }
    std::vector<T> m_values;
};

} // namespace kovalin
