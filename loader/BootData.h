#pragma once
// Firmware containers: a sequence of records, each naming the product it is for and carrying the
// firmware image as an opaque payload.
#include "platform/TemplateList.h"
#include "platform/WinTypes.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace fenwright {

struct CBootData
{
    WORD company = 0;
    WORD productLine = 0;
    WORD series = 0;
    WORD model = 0;
    WORD mcu = 0;
    WORD fpga = 0;
    std::int64_t payloadLength = 0;
    std::vector<BYTE> payload; // payloadLength bytes, owned by the record
    DWORD payloadValue = 0;
    WORD chipType = 0;
    BOOL selected = TRUE;
};

using BootDataList = CTemplateList<CBootData*, CBootData*>;

// A memory archive over one block: little-endian values, 64-bit values as two 32-bit words (high
// word first), texts as an int32 byte length and GBK bytes. Loads take a value only when it lies
// wholly inside the data, and say so.
class CSNSArchive
{
public:
    CSNSArchive() = default;
    virtual ~CSNSArchive() = default;
    CSNSArchive(const CSNSArchive&) = delete;
    CSNSArchive& operator=(const CSNSArchive&) = delete;

    std::unique_ptr<CSNSArchive> Clone() const;
    // Length, position, mode and a private copy of the bytes of `other`.
    void CopyFrom(const CSNSArchive& other);
    void SetMode(int mode) { m_mode = mode; }
    bool IsModeOne() const { return m_mode == 1; }
    bool IsModeZero() const { return m_mode == 0; }

    // Uses a copy of the bytes; position 0.
    void Attach(const BYTE* data, std::size_t length);
    std::vector<BYTE> Detach();
    const BYTE* GetBuffer() const { return m_data.data(); }
    std::int64_t GetLength() const { return static_cast<std::int64_t>(m_data.size()); }
    std::size_t GetPosition() const { return m_pos; }
    std::size_t Remaining() const { return m_data.size() - m_pos; }

    void Write(const void* bytes, std::size_t count);
    std::size_t Read(void* bytes, std::size_t count); // 0 unless all `count` bytes are there

    void StoreU8(BYTE v) { Write(&v, 1); }
    void StoreDouble(double v);
    // 32-bit, 16-bit, 16-bit, then 8 single bytes.
    void StoreGuid(const BYTE guid[16]);
    void StoreBlock16(const BYTE block[16]) { Write(block, 16); }
    void StoreU16(WORD v);
    void StoreU32(DWORD v);
    void StoreI64(std::int64_t v);
    void StoreString(const QString& s);

    bool LoadU8(BYTE& v) { return Read(&v, 1) == 1; }
    bool LoadDouble(double& v);
    bool LoadGuid(BYTE guid[16]);
    bool LoadBlock16(BYTE block[16]) { return Read(block, 16) == 16; }
    bool LoadU16(WORD& v);
    bool LoadU32(DWORD& v);
    bool LoadI64(std::int64_t& v);
    // Empties `s` first; needs more than four bytes after the position.
    bool LoadString(QString& s);
    // The int32 at the position without moving; 0 with four bytes or fewer left.
    std::int32_t PeekInt32() const;
    bool Skip(std::size_t count);

private:
    std::vector<BYTE> m_data;
    std::size_t m_pos = 0;
    int m_mode = 0;
};

// Reads the records of a container into `list` (cleared first). TRUE when at least one record was
// added. A record whose lengths run past the data refuses the whole file (the list stays empty,
// `error` stays empty). `error` gets "请选择加密后的bin文件" when a record does not start with the
// tag length. A missing file is not created.
BOOL ReadContainer(const QString& path, BootDataList& list, QString& error);
// The same over the file's bytes in memory (`name` for the log); ReadContainer reads the file
// and calls it.
BOOL ParseContainer(const BYTE* data, std::size_t size, const QString& name, BootDataList& list,
                    QString& error);

// Builds the bytes of one record, for packing tools and tests.
std::vector<BYTE> PackRecord(const CBootData& record, const QString& tag = QStringLiteral("AAAAAAAAAA"),
                             const std::vector<BYTE>& second = {});

} // namespace fenwright
