#pragma once
// A small file class with its own lock: whole-file reads for the container reader and appends for
// the traffic log.
#include "platform/Sync.h"
#include "platform/WinTypes.h"

#include <QString>

#include <cstddef>
#include <cstdint>

namespace fenwright {

class CMemoryFile
{
public:
    // Open dispositions.
    static constexpr DWORD CREATE_NEW = 1;
    static constexpr DWORD OPEN_EXISTING = 3;
    static constexpr DWORD OPEN_ALWAYS = 4;

    CMemoryFile() = default;
    virtual ~CMemoryFile();
    CMemoryFile(const CMemoryFile&) = delete;
    CMemoryFile& operator=(const CMemoryFile&) = delete;

    // A writable open that fails tries once more creating the file. A read-only open never creates
    // a file: a missing file stays missing.
    BOOL Open(const QString& path, BOOL bReadOnly, DWORD disposition);
    BOOL Close();
    bool IsOpen() const { return m_fd >= 0; }
    // -1 without an open file.
    std::int64_t GetSize();
    // Copies the first `count` bytes of the file; returns the bytes copied.
    std::size_t ReadAll(void* dest, std::size_t count);
    // Appends the bytes; on failure the file is cut back to its old size and 0 is returned.
    std::int64_t Append(const void* src, std::size_t count);
    DWORD GetLastError() const { return m_lastError; }

private:
    int m_fd = -1;
    DWORD m_lastError = 0;
    platform::CCriticalSection m_lock;
};

} // namespace fenwright
