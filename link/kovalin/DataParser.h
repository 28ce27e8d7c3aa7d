#pragma once
// A byte buffer with typed appends and typed reads from a read position. Reads never go past the
// end: a read that does not fit fails and leaves the position where it was.
#include "platform/WinTypes.h"

#include <QString>

#include <array>
#include <cstdint>
#include <mutex>
#include <vector>

namespace kovalin {

// A date-and-time record of eight 16-bit words (year, month, weekday, day, hour, minute, second, ms).
using TimeRecord = std::array<WORD, 8>;

class CDataParser
{
public:
    CDataParser() = default;
    virtual ~CDataParser() = default;
    CDataParser(const CDataParser&) = delete;
    CDataParser& operator=(const CDataParser&) = delete;

    BOOL PutDWord(DWORD v);
    BOOL PutTime(const TimeRecord& t);
    BOOL PutInt64(std::int64_t v);
    BOOL PutDouble(double v);
    // A 32-bit byte count, then the text in the ANSI code page (GBK) without terminator.
    BOOL PutString(const QString& text);
    // FALSE and nothing appended for a null pointer or a length of 0.
    BOOL PutBytes(const void* data, DWORD length);
    BOOL PutWord(WORD v);
    BOOL PutByte(BYTE v);

    // Reads caller memory from now on (not owned, read position 0). The memory must outlive the
    // reads; an append first copies it into own memory.
    void Attach(const BYTE* data, DWORD length);
    const BYTE* GetBuffer() const;

    BOOL GetDWord(DWORD* v);
    BOOL GetTime(TimeRecord* t);
    BOOL GetInt64(std::int64_t* v);
    BOOL GetDouble(double* v);
    BOOL GetString(QString* text);
    BOOL GetBytes(void* out, DWORD count);
    BOOL GetWord(WORD* v);
    BOOL GetByte(BYTE* v);

    // Empties the buffer; the read position is kept.
    void Clear();
    DWORD GetLength() const;
    DWORD GetReadPosition() const;
    void SetReadPosition(DWORD pos);

private:
    BOOL Append(const void* data, size_t length);
    BOOL Take(void* out, size_t length);
    void Own();

    mutable std::recursive_mutex m_lock;
    std::vector<BYTE> m_data;
    const BYTE* m_external = nullptr;
    DWORD m_externalLength = 0;
    bool m_owned = true;
    DWORD m_readPos = 0;
};

} // namespace kovalin
