#include "params/FaultHistory.h"

#include "params/DeviceErrorTable.h"
#include "platform/WholeFile.h"

namespace params {
namespace {

QString Hex(std::uint32_t v)
{
    return QStringLiteral("0x") + QString::number(v, 16).toUpper();
}

QString Fixed(double v, int decimals)
{
    return QString::number(v, 'f', decimals);
}

QString CsvField(const QString& text, CsvQuoting quoting)
{
    if (quoting == CsvQuoting::None ||
        !(text.contains(u',') || text.contains(u'"') || text.contains(u'\n') || text.contains(u'\r')))
        return text;
    QString quoted = text;
    quoted.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

} // namespace

CHistoryRecord CHistoryRecord::FromBytes(const BYTE* data, RegisterBytes order)
{
    CHistoryRecord r;
    const int high = order == RegisterBytes::HighFirst ? 0 : 1;
    for (int i = 0; i < kHistoryWords; ++i)
        r.words[static_cast<size_t>(i)] =
            static_cast<std::uint16_t>((data[2 * i + high] << 8) | data[2 * i + 1 - high]);
    return r;
}

QStringList HistoryValueTexts(const CHistoryRecord& r)
{
    auto s16 = [&r](int w) { return static_cast<std::int16_t>(r.words[static_cast<size_t>(w)]); };
    auto u16 = [&r](int w) { return r.words[static_cast<size_t>(w)]; };
    QStringList t;
    t << Fixed(r.Pair(2) / 10.0, 1) << Fixed(r.Pair(4) / 10.0, 1) << Hex(u16(6)) << Hex(u16(7))
      << Fixed(s16(8) / 100.0, 2) << Fixed(s16(9) / 100.0, 2) << Fixed(u16(10) / 10.0, 1)
      << QString::number(s16(11)) << Hex(u16(12)) << Hex(u16(13)) << Hex(u16(14)) << Hex(u16(15))
      << Hex(u16(16)) << QString::number(u16(17)) << QString::number(u16(18)) << QString::number(u16(19))
      << QString::number(u16(20)) << Hex(u16(21));
    return t;
}

QList<int> HistoryDetailRows(bool etherCAT)
{
    QList<int> rows{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    if (etherCAT)
        rows << 11 << 12 << 13 << 14 << 15 << 16;
    rows << 17;
    return rows;
}

QList<HistoryEntry> ReadFaultHistory(const HistoryBlockRead& read, RegisterBytes order)
{
    QList<HistoryEntry> rows;
    for (int i = 0; i < kHistoryRecords && read; ++i) {
        BYTE data[2 * kHistoryWords] = {};
        int length = 0;
        if (!read(kHistoryBase + static_cast<UINT>(i), kHistoryWords, data, &length) ||
            length < 2 * kHistoryWords)
            break;
        rows.append(HistoryEntry{i, CHistoryRecord::FromBytes(data, order)});
    }
    return rows;
}

QList<int> FilterHistory(const QList<HistoryEntry>& rows, int selection, const CDeviceErrorTable& errors)
{
    QList<int> shown;
    for (int i = 0; i < rows.size(); ++i) {
        QString key;
        CErrorItem item;
        const int grade = errors.LookupFault16(rows[i].record.FaultValue(), key, item) ? item.m_nGrade : 0;
        if (selection == 0 || (selection == 1 && (grade == 1 || grade == 2)) ||
            (selection == 2 && grade == 3))
            shown.append(i);
    }
    return shown;
}

QString HistoryCsvText(const QList<HistoryEntry>& rows, const CDeviceErrorTable& errors, CsvQuoting quoting)
{
    QString text =
        QString::fromUtf8("故障码,子故障名称,总上电时间(s),单次上电时间(s),FPGA系统状态,FPGA系统故障,"
                          "U相电流(A),V相电流(A),母线电压(V),电机转速(rpm),DI状态,DO状态,编码器状态,"
                          "控制字,状态字,Port0帧无效计数,Port1帧无效计数,Port0或1帧发送错误计数,"
                          "Port0或1帧丢失错误计数,FPGA超时故障信息\n");
    for (const HistoryEntry& row : rows) {
        QString key;
        CErrorItem item;
        const bool known = errors.LookupFault16(row.record.FaultValue(), key, item);
        QStringList fields{CsvField(key, quoting), CsvField(known ? item.m_strText2 : QString(), quoting)};
        fields += HistoryValueTexts(row.record);
        text += fields.join(u',') + u'\n';
    }
    return text;
}

bool WriteHistoryFile(const QString& path, const QByteArray& bytes, QString* error)
{
    return platform::WriteWholeFile(path, bytes, error);
}

} // namespace params
