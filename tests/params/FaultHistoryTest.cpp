// The fault-history records without a drive: byte and word order, the value texts, the detail
// rows, the CSV bytes and a file that cannot take them.
#include "params/kovalin/FaultHistory.h"
#include "params/kovalin/DeviceErrorTable.h"

#include <gtest/gtest.h>

#include <QFile>

using namespace kovalin;

namespace {

CHistoryRecord Words(std::initializer_list<std::pair<int, std::uint16_t>> set)
{
    CHistoryRecord r;
    for (const auto& [index, value] : set)
        r.words[static_cast<size_t>(index)] = value;
    return r;
}

} // namespace

TEST(FaultHistory, RegistersAreHighByteFirstAndPairsLowWordFirst)
{
    BYTE data[2 * kHistoryWords] = {};
    data[2] = 0x20; // word 1: 0x2011
    data[3] = 0x11;
    data[4] = 0x00; // word 2 (low half): 0x0001
    data[5] = 0x01;
    data[6] = 0x00; // word 3 (high half): 0x0002
    data[7] = 0x02;
    const CHistoryRecord r = CHistoryRecord::FromBytes(data);
    EXPECT_EQ(r.FaultValue(), 0x2011);
    EXPECT_EQ(r.Pair(2), 0x00020001u);
    EXPECT_EQ(HistoryValueTexts(r)[0], QString("13107.3"));
}

TEST(FaultHistory, ValueTextsFollowSignAndScale)
{
    struct Case
    {
        int word;
        std::uint16_t value;
        int text; // index into the value texts
        const char* expected;
    };
    const Case cases[] = {
        {8, 0x8000, 4, "-327.68"}, // U phase, signed 0.01 A
        {9, 0x0001, 5, "0.01"},    // V phase
        {10, 0xFFFF, 6, "6553.5"}, // bus voltage, unsigned 0.1 V
        {11, 0xFFFF, 7, "-1"},     // speed, signed
        {12, 0x00AB, 8, "0xAB"},   // DI status
        {17, 0xFFFF, 13, "65535"}, // a counter, unsigned
        {21, 0, 17, "0x0"},        // time-out information
    };
    for (const Case& c : cases) {
        const QStringList texts = HistoryValueTexts(Words({{c.word, c.value}}));
        ASSERT_EQ(texts.size(), 18);
        EXPECT_EQ(texts[c.text], QString(c.expected)) << "word " << c.word;
    }
    EXPECT_EQ(HistoryValueTexts(Words({{4, 0xFFFF}, {5, 0xFFFF}}))[1], QString("429496729.5"));
}

TEST(FaultHistory, DetailRowsEndOnTheTimeoutWord)
{
    const QList<int> serial = HistoryDetailRows(false);
    const QList<int> ethercat = HistoryDetailRows(true);
    EXPECT_EQ(serial.size(), 12);
    EXPECT_EQ(ethercat.size(), 18);
    EXPECT_EQ(serial.back(), 17);
    EXPECT_EQ(ethercat.back(), 17);
    EXPECT_EQ(serial[10], 10);
    EXPECT_EQ(ethercat[11], 11);
}

TEST(FaultHistory, CsvIsUtf16LittleEndianWithLineFeeds)
{
    const CDeviceErrorTable errors; // empty: every key unknown, text 2 empty
    const QByteArray bytes = HistoryCsv({HistoryEntry{0, Words({{1, 0x2011}})}}, errors);
    ASSERT_EQ(bytes.size() % 2, 0);
    EXPECT_FALSE(bytes.startsWith("\xFF\xFE"));
    EXPECT_EQ(bytes.mid(0, 2), QByteArray("\x45\x65", 2)); // U+6545 "故", low byte first
    const QString text =
        QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()), bytes.size() / 2);
    EXPECT_FALSE(text.contains(u'\r'));
    const QStringList lines = text.split(u'\n');
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0].split(u',').size(), 20);
    EXPECT_EQ(lines[1], QString("201.1,,0.0,0.0,0x0,0x0,0.00,0.00,0.0,0,0x0,0x0,0x0,0x0,0x0,0,0,0,0,0x0"));
}

TEST(FaultHistory, AFileThatTakesNothingOrTooLittleIsAnError)
{
    const QByteArray bytes(4096, 'x');
    QString error;
    EXPECT_FALSE(WriteHistoryFile("/nonexistent-folder/history.csv", bytes, &error));
    EXPECT_FALSE(error.isEmpty());
    if (QFile::exists("/dev/full")) { // opens, then every write fails: a short write
        error.clear();
        EXPECT_FALSE(WriteHistoryFile("/dev/full", bytes, &error));
        EXPECT_FALSE(error.isEmpty());
    }
}

TEST(FaultHistory, CoERecordsAreLowByteFirst)
{
    BYTE data[2 * kHistoryWords] = {};
    data[0] = 0x01; // word 0: 0x1201
    data[1] = 0x12;
    data[2] = 0x11; // word 1: 0x2011
    data[3] = 0x20;
    const CHistoryRecord r = CHistoryRecord::FromBytes(data, params::RegisterBytes::LowFirst);
    EXPECT_EQ(r.SwappedFaultValue(), 0x1201);
    EXPECT_EQ(r.FaultValue(), 0x2011);
}

TEST(FaultHistory, ReadingStopsAtTheFirstFailedOrShortBlock)
{
    std::vector<UINT> asked;
    const auto rows = params::ReadFaultHistory(
        [&asked](UINT start, UINT count, BYTE* out, int* length) {
            asked.push_back(start);
            EXPECT_EQ(count, 22u);
            out[2] = BYTE(start); // word 1's high byte, high first
            *length = start == 0xFF03 ? 43 : 44;
            return TRUE;
        },
        params::RegisterBytes::HighFirst);
    EXPECT_EQ(asked, (std::vector<UINT>{0xFF01, 0xFF02, 0xFF03}));
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[1].nIndex, 1);
    EXPECT_EQ(rows[1].record.FaultValue(), 0x0200);
}

TEST(FaultHistory, QuotedFieldsOnlyWhereTheyNeedIt)
{
    const CDeviceErrorTable errors;
    const QList<HistoryEntry> rows{HistoryEntry{0, Words({{1, 0x2011}})}};
    const QString plain = params::HistoryCsvText(rows, errors, params::CsvQuoting::Rfc4180);
    EXPECT_EQ(plain, params::HistoryCsvText(rows, errors, params::CsvQuoting::None));
    EXPECT_TRUE(plain.split(u'\n')[1].startsWith("201.1,,0.0,"));
}
