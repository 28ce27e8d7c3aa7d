#pragma once
// Tessvane's fault history: the records both editions read, through the EtherCAT link's block read
// (words low byte first, as CoE carries them), and the CSV export in GBK without BOM, LF, a field
// with a comma, quote or line break quoted.
#include "link/tessvane/InterfaceModbusRtu.h"
#include "params/FaultHistory.h"

namespace params {
class CDeviceErrorTable;
}

namespace tessvane {

using params::HistoryEntry;

QList<HistoryEntry> ReadFaultHistory(CInterfaceModbusRtu* link, BYTE slave);
QByteArray HistoryCsv(const QList<HistoryEntry>& rows, const params::CDeviceErrorTable& errors);

} // namespace tessvane
