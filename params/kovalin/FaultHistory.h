#pragma once
// Kovalin's fault history: the records both editions read, over the serial link, and the CSV export
// in UTF-16LE without BOM, LF, no quoting.
#include "params/FaultHistory.h"

namespace params {
class CDeviceErrorTable;
}

namespace kovalin {

using params::CDeviceErrorTable;
using params::CHistoryRecord;
using params::FilterHistory;
using params::HistoryDetailRows;
using params::HistoryEntry;
using params::HistoryValueTexts;
using params::kHistoryBase;
using params::kHistoryRecords;
using params::kHistoryWords;
using params::WriteHistoryFile;
class CRegisterBlocks;

// Reads records 0..9 until the first failed read; the rows read so far stay.
QList<HistoryEntry> ReadFaultHistory(CRegisterBlocks* blocks);

// The export file's bytes for every row read.
QByteArray HistoryCsv(const QList<HistoryEntry>& rows, const CDeviceErrorTable& errors);

} // namespace kovalin
