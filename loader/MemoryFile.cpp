#include "loader/MemoryFile.h"

#include "platform/Win32Error.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fenwright {

CMemoryFile::~CMemoryFile()
{
    Close();
}

BOOL CMemoryFile::Open(const QString& path, BOOL bReadOnly, DWORD disposition)
{
    platform::CSingleLock lock(m_lock);
    if (m_fd >= 0)
        return TRUE;
    const QByteArray native = path.toLocal8Bit();
    int flags = (bReadOnly ? O_RDONLY : O_RDWR) | O_CLOEXEC;
    if (disposition == OPEN_ALWAYS && !bReadOnly)
        flags |= O_CREAT;
    if (disposition == CREATE_NEW && !bReadOnly)
        flags |= O_CREAT | O_EXCL;
    m_fd = ::open(native.constData(), flags, 0644);
    if (m_fd < 0 && !bReadOnly)
        m_fd = ::open(native.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (m_fd < 0) {
        m_lastError = platform::Win32FromErrno(errno);
        return FALSE;
    }
    // A folder opens read-only on Linux; it is not a file.
    struct stat st
    {
    };
    if (::fstat(m_fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(m_fd);
        m_fd = -1;
        m_lastError = ERROR_FILE_NOT_FOUND;
        return FALSE;
    }
    return TRUE;
}

BOOL CMemoryFile::Close()
{
    platform::CSingleLock lock(m_lock);
    if (m_fd < 0)
        return FALSE;
    ::close(m_fd);
    m_fd = -1;
    return TRUE;
}

std::int64_t CMemoryFile::GetSize()
{
    platform::CSingleLock lock(m_lock);
    if (m_fd < 0)
        return -1;
    struct stat st
    {
    };
    if (::fstat(m_fd, &st) != 0)
        return -1;
    return static_cast<std::int64_t>(st.st_size);
}

std::size_t CMemoryFile::ReadAll(void* dest, std::size_t count)
{
    if (!dest || count == 0) {
        m_lastError = ERROR_INVALID_PARAMETER;
        return 0;
    }
    platform::CSingleLock lock(m_lock);
    if (m_fd < 0)
        return 0;
    auto* p = static_cast<char*>(dest);
    std::size_t got = 0;
    while (got < count) {
        ssize_t n = ::pread(m_fd, p + got, count - got, static_cast<off_t>(got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    return got;
}

std::int64_t CMemoryFile::Append(const void* src, std::size_t count)
{
    if (!src || count == 0) {
        m_lastError = ERROR_INVALID_PARAMETER;
        return 0;
    }
    platform::CSingleLock lock(m_lock);
    if (m_fd < 0)
        return 0;
    struct stat st
    {
    };
    if (::fstat(m_fd, &st) != 0)
        return 0;
    const off_t oldSize = st.st_size;
    const auto* p = static_cast<const char*>(src);
    std::size_t done = 0;
    while (done < count) {
        ssize_t n = ::pwrite(m_fd, p + done, count - done, oldSize + static_cast<off_t>(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            m_lastError = platform::Win32FromErrno(errno);
            if (::ftruncate(m_fd, oldSize) != 0) {
                // nothing more can be done; the log is best effort
            }
            return 0;
        }
        done += static_cast<std::size_t>(n);
    }
    return static_cast<std::int64_t>(count);
}

} // namespace fenwright
