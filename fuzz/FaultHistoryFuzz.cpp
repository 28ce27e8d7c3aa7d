// Fault-history records as the drives send them (44 bytes each, either byte order): any bytes
// decode, every text can be formed, the filters only pick rows that exist, and both exports have
// one line of 20 fields per record after their header.
#include "fuzz/FuzzSupport.h"
#include "params/kovalin/DeviceErrorTable.h"
#include "params/kovalin/FaultHistory.h"

using namespace kovalin;

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    kvfuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QList<HistoryEntry> rows;
    const auto order = size % 2 ? params::RegisterBytes::LowFirst : params::RegisterBytes::HighFirst;
    for (std::size_t at = 0; at + 2 * kHistoryWords <= size && rows.size() < kHistoryRecords;
         at += 2 * kHistoryWords)
        rows.append(HistoryEntry{static_cast<int>(rows.size()), CHistoryRecord::FromBytes(data + at, order)});
    const CDeviceErrorTable errors; // empty: every key is unknown
    for (const HistoryEntry& row : rows) {
        const QStringList texts = HistoryValueTexts(row.record);
        KV_FUZZ_CHECK(texts.size() == 18);
        for (const QString& t : texts)
            KV_FUZZ_CHECK(!t.isEmpty() && !t.contains(u',') && !t.contains(u'\n'));
    }
    for (int selection = 0; selection < 4; ++selection) {
        const QList<int> shown = FilterHistory(rows, selection, errors);
        KV_FUZZ_CHECK(shown.size() == (selection == 0 ? rows.size() : 0));
    }
    const QByteArray csv = HistoryCsv(rows, errors);
    KV_FUZZ_CHECK(csv.size() % 2 == 0);
    const QString text =
        QString::fromUtf16(reinterpret_cast<const char16_t*>(csv.constData()), csv.size() / 2);
    const QStringList lines = text.split(u'\n');
    KV_FUZZ_CHECK(lines.size() == rows.size() + 2 && lines.back().isEmpty());
    for (int i = 0; i + 1 < lines.size(); ++i)
        KV_FUZZ_CHECK(lines[i].split(u',').size() == 20);
    KV_FUZZ_CHECK(params::HistoryCsvText(rows, errors, params::CsvQuoting::Rfc4180) == text);
    return 0;
}
