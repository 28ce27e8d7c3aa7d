/*
 * Serialises values into a byte buffer and reads them back from a moving position. The bytes live
 * either in the object's own vector or in attached caller memory, and m_owned says which. Typed
 * writes funnel through Append, which switches to own memory first; typed reads funnel through
 * Take, which checks the bounds. Values are stored in the machine's byte order without padding.
 * The lock is recursive because compound operations hold it while calling the simpler ones.
 */
#include "DataParser.h"

#include <QStringEncoder>

#include <cstring>

namespace kovalin {

// Copies attached bytes at unchanged offsets, so the read position stays meaningful. Callers hold
// the lock.
void CDataParser::Own()
{
    if (!m_owned) {
        m_data.assign(m_external, m_external + m_externalLength);
        m_external = nullptr;
        m_externalLength = 0;
        m_owned = true;
    }
}

BOOL CDataParser::Append(const void* data, size_t length)
{
    std::lock_guard lk(m_lock);
    Own();
    const auto* p = static_cast<const BYTE*>(data);
    m_data.insert(m_data.end(), p, p + length);
    return TRUE;
}

BOOL CDataParser::Take(void* out, size_t length)
{
    std::lock_guard lk(m_lock);
    const DWORD len = GetLength();
    // The position can lie beyond the end after Clear or SetReadPosition, so it is tested before
    // the subtraction, which would otherwise wrap. With 10 bytes and position 8, a read of 4 fails
    // since only 2 remain.
    if (m_readPos > len || length > len - m_readPos)
        return FALSE;
    if (length == 0)
        return TRUE; // an empty buffer has no memory to copy from
    std::memcpy(out, GetBuffer() + m_readPos, length);
    m_readPos += static_cast<DWORD>(length);
    return TRUE;
}

BOOL CDataParser::PutDWord(DWORD v)
{
    return Append(&v, sizeof v);
}
BOOL CDataParser::PutInt64(std::int64_t v)
{
    return Append(&v, sizeof v);
}
BOOL CDataParser::PutDouble(double v)
{
    return Append(&v, sizeof v);
}
BOOL CDataParser::PutWord(WORD v)
{
    return Append(&v, sizeof v);
}
BOOL CDataParser::PutByte(BYTE v)
{
    return Append(&v, sizeof v);
}

BOOL CDataParser::PutTime(const TimeRecord& t)
{
    // Held across all eight words so that no other thread's append lands between them.
    std::lock_guard lk(m_lock);
    for (WORD w : t)
        PutWord(w);
    return TRUE;
}

BOOL CDataParser::PutString(const QString& text)
{
    QStringEncoder enc("GBK");
    QByteArray bytes = enc.isValid() ? QByteArray(enc(text)) : text.toLocal8Bit();
    // Empty text appends nothing, not even a zero count.
    if (bytes.isEmpty())
        return FALSE;
    std::lock_guard lk(m_lock);
    // The count is in encoded bytes, not characters: "AB" on a little-endian machine becomes 02 00
    // 00 00 41 42.
    PutDWord(static_cast<DWORD>(bytes.size()));
    return Append(bytes.constData(), static_cast<size_t>(bytes.size()));
}

BOOL CDataParser::PutBytes(const void* data, DWORD length)
{
    if (!data || length == 0)
        return FALSE;
    return Append(data, length);
}

void CDataParser::Attach(const BYTE* data, DWORD length)
{
    std::lock_guard lk(m_lock);
    m_data.clear();
    m_external = data;
    m_externalLength = data ? length : 0;
    m_owned = false;
    m_readPos = 0;
}

// The pointer is good only until the next append, Clear or Attach.
const BYTE* CDataParser::GetBuffer() const
{
    std::lock_guard lk(m_lock);
    return m_owned ? m_data.data() : m_external;
}

BOOL CDataParser::GetDWord(DWORD* v)
{
    return v && Take(v, sizeof *v);
}
BOOL CDataParser::GetInt64(std::int64_t* v)
{
    return v && Take(v, sizeof *v);
}
BOOL CDataParser::GetDouble(double* v)
{
    return v && Take(v, sizeof *v);
}
BOOL CDataParser::GetWord(WORD* v)
{
    return v && Take(v, sizeof *v);
}
BOOL CDataParser::GetByte(BYTE* v)
{
    return v && Take(v, sizeof *v);
}
BOOL CDataParser::GetBytes(void* out, DWORD count)
{
    return out && Take(out, count);
}

BOOL CDataParser::GetTime(TimeRecord* t)
{
    if (!t)
        return FALSE;
    std::lock_guard lk(m_lock);
    // Checks all 16 bytes up front, so a short record fails without consuming some of its words.
    if (GetLength() < m_readPos || GetLength() - m_readPos < sizeof(WORD) * t->size())
        return FALSE;
    for (WORD& w : *t)
        GetWord(&w);
    return TRUE;
}

BOOL CDataParser::GetString(QString* text)
{
    if (!text)
        return FALSE;
    std::lock_guard lk(m_lock);
    const DWORD start = m_readPos;
    DWORD count = 0;
    if (!GetDWord(&count))
        return FALSE;
    // A count larger than the remaining bytes also undoes the read of the count itself, leaving
    // the position at the start of the string.
    if (count > GetLength() - m_readPos) {
        m_readPos = start;
        return FALSE;
    }
    QByteArray bytes(reinterpret_cast<const char*>(GetBuffer() + m_readPos), static_cast<qsizetype>(count));
    m_readPos += count;
    QStringDecoder dec("GBK");
    *text = dec.isValid() ? QString(dec(bytes)) : QString::fromLocal8Bit(bytes);
    return TRUE;
}

void CDataParser::Clear()
{
    std::lock_guard lk(m_lock);
    m_data.clear();
    m_external = nullptr;
    m_externalLength = 0;
    // Leaves attached memory untouched and merely lets go of it; later appends start an empty own
    // buffer.
    m_owned = true;
}

DWORD CDataParser::GetLength() const
{
    std::lock_guard lk(m_lock);
    return m_owned ? static_cast<DWORD>(m_data.size()) : m_externalLength;
}

DWORD CDataParser::GetReadPosition() const
{
    std::lock_guard lk(m_lock);
    return m_readPos;
}

void CDataParser::SetReadPosition(DWORD pos)
{
    std::lock_guard lk(m_lock);
    m_readPos = pos;
}

} // namespace kovalin
