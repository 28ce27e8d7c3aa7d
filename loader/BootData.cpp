#include "loader/BootData.h"

#include "loader/MemoryFile.h"
#include "loader/Names.h"
#include "platform/Log.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>

namespace fenwright {

void CSNSArchive::Attach(const BYTE* data, std::size_t length)
{
    m_data.assign(data, data + length);
    m_pos = 0;
}

std::vector<BYTE> CSNSArchive::Detach()
{
    std::vector<BYTE> out;
    out.swap(m_data);
    m_pos = 0;
    return out;
}

std::unique_ptr<CSNSArchive> CSNSArchive::Clone() const
{
    auto copy = std::make_unique<CSNSArchive>();
    copy->CopyFrom(*this);
    return copy;
}

void CSNSArchive::CopyFrom(const CSNSArchive& other)
{
    if (&other == this)
        return;
    m_data = other.m_data;
    m_pos = other.m_pos;
    m_mode = other.m_mode;
}

void CSNSArchive::StoreDouble(double v)
{
    std::uint64_t u;
    std::memcpy(&u, &v, 8);
    StoreU32(static_cast<DWORD>(u));
    StoreU32(static_cast<DWORD>(u >> 32));
}

bool CSNSArchive::LoadDouble(double& v)
{
    if (Remaining() < 8)
        return false;
    DWORD lo = 0, hi = 0;
    LoadU32(lo);
    LoadU32(hi);
    const std::uint64_t u = (static_cast<std::uint64_t>(hi) << 32) | lo;
    std::memcpy(&v, &u, 8);
    return true;
}

void CSNSArchive::StoreGuid(const BYTE g[16])
{
    // The GUID's fields are kept in memory order; each is written little-endian as it stands.
    Write(g, 16);
}

bool CSNSArchive::LoadGuid(BYTE g[16])
{
    return Read(g, 16) == 16;
}

void CSNSArchive::Write(const void* bytes, std::size_t count)
{
    const auto* p = static_cast<const BYTE*>(bytes);
    if (m_pos + count > m_data.size())
        m_data.resize(m_pos + count);
    std::memcpy(m_data.data() + m_pos, p, count);
    m_pos += count;
}

std::size_t CSNSArchive::Read(void* bytes, std::size_t count)
{
    if (count > Remaining())
        return 0;
    std::memcpy(bytes, m_data.data() + m_pos, count);
    m_pos += count;
    return count;
}

void CSNSArchive::StoreU16(WORD v)
{
    BYTE b[2] = {static_cast<BYTE>(v), static_cast<BYTE>(v >> 8)};
    Write(b, 2);
}

void CSNSArchive::StoreU32(DWORD v)
{
    BYTE b[4] = {static_cast<BYTE>(v), static_cast<BYTE>(v >> 8), static_cast<BYTE>(v >> 16),
                 static_cast<BYTE>(v >> 24)};
    Write(b, 4);
}

void CSNSArchive::StoreI64(std::int64_t v)
{
    const auto u = static_cast<std::uint64_t>(v);
    StoreU32(static_cast<DWORD>(u >> 32));
    StoreU32(static_cast<DWORD>(u));
}

void CSNSArchive::StoreString(const QString& s)
{
    QStringEncoder enc("GBK");
    QByteArray bytes = enc.isValid() ? QByteArray(enc(s)) : s.toLocal8Bit();
    StoreU32(static_cast<DWORD>(bytes.size()));
    Write(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

bool CSNSArchive::LoadU16(WORD& v)
{
    BYTE b[2];
    if (!Read(b, 2))
        return false;
    v = static_cast<WORD>(b[0] | (b[1] << 8));
    return true;
}

bool CSNSArchive::LoadU32(DWORD& v)
{
    BYTE b[4];
    if (!Read(b, 4))
        return false;
    v = static_cast<DWORD>(b[0]) | (static_cast<DWORD>(b[1]) << 8) | (static_cast<DWORD>(b[2]) << 16) |
        (static_cast<DWORD>(b[3]) << 24);
    return true;
}

bool CSNSArchive::LoadI64(std::int64_t& v)
{
    if (Remaining() < 8)
        return false;
    DWORD hi = 0, lo = 0;
    LoadU32(hi);
    LoadU32(lo);
    v = static_cast<std::int64_t>((static_cast<std::uint64_t>(hi) << 32) | lo);
    return true;
}

std::int32_t CSNSArchive::PeekInt32() const
{
    if (Remaining() <= 4)
        return 0;
    std::int32_t v;
    std::memcpy(&v, m_data.data() + m_pos, 4);
    return v;
}

bool CSNSArchive::LoadString(QString& s)
{
    s.clear();
    if (Remaining() <= 4)
        return false;
    const std::int32_t len = PeekInt32();
    if (len > 0 && static_cast<std::size_t>(len) > Remaining() - 4)
        return false;
    m_pos += 4;
    if (len <= 0)
        return true;
    const char* p = reinterpret_cast<const char*>(m_data.data() + m_pos);
    QStringDecoder dec("GBK");
    s = dec.isValid() ? QString(dec(QByteArrayView(p, len))) : QString::fromLocal8Bit(p, len);
    m_pos += static_cast<std::size_t>(len);
    return true;
}

bool CSNSArchive::Skip(std::size_t count)
{
    if (count > Remaining())
        return false;
    m_pos += count;
    return true;
}

BOOL ReadContainer(const QString& path, BootDataList& list, QString& error)
{
    list.RemoveAll(TRUE);
    CMemoryFile file;
    if (!file.Open(path, TRUE, CMemoryFile::OPEN_EXISTING))
        return FALSE;
    const std::int64_t size = file.GetSize();
    if (size < 0)
        return FALSE;
    std::vector<BYTE> block(static_cast<std::size_t>(size));
    if (size > 0 && file.ReadAll(block.data(), block.size()) != block.size())
        return FALSE;
    file.Close();
    return ParseContainer(block.data(), block.size(), path, list, error);
}

BOOL ParseContainer(const BYTE* data, std::size_t size, const QString& name, BootDataList& list,
                    QString& error)
{
    list.RemoveAll(TRUE);
    CSNSArchive ar;
    ar.Attach(data, size);

    bool added = false;
    bool broken = false; // a length ran past the data
    while (ar.GetPosition() == 0 || static_cast<std::int64_t>(ar.GetPosition()) != ar.GetLength()) {
        auto record = std::make_unique<CBootData>();
        if (ar.PeekInt32() != names::kContainerTag.size()) {
            error = QStringLiteral("请选择加密后的bin文件");
            break;
        }
        QString tag;
        WORD* fields[] = {&record->company, &record->productLine, &record->series,  &record->model,
                          &record->mcu,     &record->fpga,        &record->chipType};
        broken = !ar.LoadString(tag);
        for (WORD* f : fields)
            broken = broken || !ar.LoadU16(*f);
        if (broken)
            break;
        if (tag.compare(names::kContainerTag, Qt::CaseInsensitive) != 0)
            break;
        std::int64_t length = 0;
        if (!ar.LoadI64(length)) {
            broken = true;
            break;
        }
        if (length > 0) {
            // The allocation is bounded by what the file still holds.
            if (!ar.LoadU32(record->payloadValue) || static_cast<std::uint64_t>(length) > ar.Remaining()) {
                broken = true;
                break;
            }
            record->payloadLength = length;
            record->payload.resize(static_cast<std::size_t>(length));
            ar.Read(record->payload.data(), record->payload.size());
        }
        std::int64_t second = 0;
        if (!ar.LoadI64(second)) {
            broken = true;
            break;
        }
        if (second > 0) {
            DWORD ignored = 0;
            if (!ar.LoadU32(ignored) || !ar.Skip(static_cast<std::size_t>(std::min<std::uint64_t>(
                                            static_cast<std::uint64_t>(second), SIZE_MAX)))) {
                broken = true;
                break;
            }
        }
        if (length > 0) {
            CBootData* r = record.release();
            list.Add(r, r);
            added = true;
        }
    }
    if (broken) {
        platform::LogWarning(
            QStringLiteral("Container %1: a record runs past the end of the file at byte %2; file refused")
                .arg(name)
                .arg(ar.GetPosition()));
        list.RemoveAll(TRUE);
        error.clear();
        return FALSE;
    }
    for (CBootData* r : list)
        platform::LogInfo(QStringLiteral("Container record: chip %1, %2 bytes, value 0x%3")
                              .arg(r->chipType)
                              .arg(r->payloadLength)
                              .arg(r->payloadValue, 8, 16, QLatin1Char('0')));
    return added ? TRUE : FALSE;
}

std::vector<BYTE> PackRecord(const CBootData& r, const QString& tag, const std::vector<BYTE>& second)
{
    CSNSArchive ar;
    ar.StoreString(tag);
    for (WORD v : {r.company, r.productLine, r.series, r.model, r.mcu, r.fpga, r.chipType})
        ar.StoreU16(v);
    ar.StoreI64(static_cast<std::int64_t>(r.payload.size()));
    if (!r.payload.empty()) {
        ar.StoreU32(r.payloadValue);
        ar.Write(r.payload.data(), r.payload.size());
    }
    ar.StoreI64(static_cast<std::int64_t>(second.size()));
    if (!second.empty()) {
        ar.StoreU32(0);
        ar.Write(second.data(), second.size());
    }
    return ar.Detach();
}

} // namespace fenwright
