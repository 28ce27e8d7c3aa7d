#pragma once
// The drive's fault history: ten records of 22 words at 0xFF01 + i, their texts, the fault and
// warning filter, and the CSV export (UTF-16LE without BOM, LF, no quoting).
#include "platform/WinTypes.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>

namespace params {
class CDeviceErrorTable;
}

namespace kovalin {

using params::CDeviceErrorTable;
class CModbusRTUOper;

constexpr int kHistoryRecords = 10;
constexpr int kHistoryWords = 22;
constexpr UINT kHistoryBase = 0xFF01;

struct CHistoryRecord
{
    std::array<std::uint16_t, kHistoryWords> words{};
    // The 44 bytes of a history read as the link copies them: high byte first per register.
    static CHistoryRecord FromBytes(const BYTE* data);
    WORD FaultValue() const { return words[1]; }
    // Two words, the first the low half.
    std::uint32_t Pair(int first) const { return words[first] | (std::uint32_t(words[first + 1]) << 16); }
};

struct HistoryEntry
{
    int nIndex = 0; // 0 the current fault, i the i-th before
    CHistoryRecord record;
};

// The detail values of a record in the order of the detail rows and CSV columns: words 2-3, 4-5,
// 6 ... 21 (18 texts).
QStringList HistoryValueTexts(const CHistoryRecord& record);
// Indices into HistoryValueTexts of the detail rows (12, or 18 for an EtherCAT device).
QList<int> HistoryDetailRows(bool etherCAT);

// Reads records 0..9 until the first failed read; the rows read so far stay.
QList<HistoryEntry> ReadFaultHistory(CModbusRTUOper* oper);

// Rows (indices into `rows`) that the filter shows: 0 all, 1 faults (grade 1 or 2), 2 warnings.
QList<int> FilterHistory(const QList<HistoryEntry>& rows, int selection, const CDeviceErrorTable& errors);

// The export file's bytes for every row read.
QByteArray HistoryCsv(const QList<HistoryEntry>& rows, const CDeviceErrorTable& errors);
// Writes the bytes in one write; false with *error set when the file cannot be written whole.
bool WriteHistoryFile(const QString& path, const QByteArray& bytes, QString* error);

} // namespace kovalin
