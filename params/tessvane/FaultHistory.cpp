#include "params/tessvane/FaultHistory.h"

#include <QStringEncoder>

namespace tessvane {

QList<HistoryEntry> ReadFaultHistory(CInterfaceModbusRtu* link, BYTE slave)
{
    if (!link)
        return {};
    return params::ReadFaultHistory(
        [link, slave](UINT start, UINT count, BYTE* out, int* length) {
            return link->ReadRegisters(slave, start, count, out, length);
        },
        params::RegisterBytes::LowFirst);
}

QByteArray HistoryCsv(const QList<HistoryEntry>& rows, const params::CDeviceErrorTable& errors)
{
    QStringEncoder encoder("GBK");
    return encoder.encode(params::HistoryCsvText(rows, errors, params::CsvQuoting::Rfc4180));
}

} // namespace tessvane
