#pragma once
// The drive's fault history as both editions read it: ten records of 22 words at 0xFF01 + i, their
// texts, the fault and warning filter, and the CSV export's text.
#include "platform/WinTypes.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <functional>

namespace params {

class CDeviceErrorTable;

constexpr int kHistoryRecords = 10;
constexpr int kHistoryWords = 22;
constexpr UINT kHistoryBase = 0xFF01;

// How a link lays the registers of a block read into bytes: the serial line sends each register
// high byte first, CoE carries words low byte first.
enum class RegisterBytes
{
    HighFirst,
    LowFirst
};

struct CHistoryRecord
{
    std::array<std::uint16_t, kHistoryWords> words{};
    // The 44 bytes of a history read as the link copies them.
    static CHistoryRecord FromBytes(const BYTE* data, RegisterBytes order = RegisterBytes::HighFirst);
    // Word 1: the fault code (LookupFault16 form); word 0 holds it in the swapped form.
    WORD FaultValue() const { return words[1]; }
    WORD SwappedFaultValue() const { return words[0]; }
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

// One block read of the link: `count` registers from `start` into `out`, the byte count in *length.
using HistoryBlockRead = std::function<BOOL(UINT start, UINT count, BYTE* out, int* length)>;
// Reads records 0..9 until the first failed (or short) read; the rows read so far stay.
QList<HistoryEntry> ReadFaultHistory(const HistoryBlockRead& read, RegisterBytes order);

// Rows (indices into `rows`) that the filter shows: 0 all, 1 faults (grade 1 or 2), 2 warnings.
QList<int> FilterHistory(const QList<HistoryEntry>& rows, int selection, const CDeviceErrorTable& errors);

enum class CsvQuoting
{
    None,   // fields as they are
    Rfc4180 // a field holding a comma, a quote or a line break is quoted, its quotes doubled
};
// The export's text for every row read: the 20-field header, then one line per row; every line
// ends with a line feed.
QString HistoryCsvText(const QList<HistoryEntry>& rows, const CDeviceErrorTable& errors, CsvQuoting quoting);
// Writes the bytes through a temporary file renamed over the target, so a failure leaves no half
// file; false with *error set when the file cannot be written whole.
bool WriteHistoryFile(const QString& path, const QByteArray& bytes, QString* error);

} // namespace params
