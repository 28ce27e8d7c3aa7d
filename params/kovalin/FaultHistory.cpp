#include "params/kovalin/FaultHistory.h"

#include "link/kovalin/RegisterBlocks.h"

namespace kovalin {

QList<HistoryEntry> ReadFaultHistory(CRegisterBlocks* blocks)
{
    return params::ReadFaultHistory(
        [blocks](UINT start, UINT count, BYTE* out, int* length) {
            return blocks && blocks->ReadRegisters(start, count, out, length);
        },
        params::RegisterBytes::HighFirst);
}

QByteArray HistoryCsv(const QList<HistoryEntry>& rows, const CDeviceErrorTable& errors)
{
    const QString text = params::HistoryCsvText(rows, errors, params::CsvQuoting::None);
    QByteArray bytes;
    bytes.reserve(text.size() * 2);
    for (QChar c : text) {
        bytes.append(static_cast<char>(c.unicode() & 0xFF));
        bytes.append(static_cast<char>(c.unicode() >> 8));
    }
    return bytes;
}

} // namespace kovalin
