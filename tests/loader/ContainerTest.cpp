#include "LoaderTestUtil.h"

#include "loader/BootData.h"

#include <QFileInfo>

#include <cstring>

#include <gtest/gtest.h>

using namespace fenwright;
using fwtest::Concat;
using fwtest::Record;

namespace {

QString Dir()
{
    return fwtest::TestDir();
}

struct Read
{
    BOOL ok;
    QString error;
    std::vector<CBootData> records;
};

Read ReadBytes(const std::vector<BYTE>& bytes, const QString& name = QStringLiteral("c.bin"))
{
    BootDataList list;
    Read r;
    r.ok = ReadContainer(fwtest::WriteFile(Dir(), name, bytes), list, r.error);
    for (CBootData* d : list)
        r.records.push_back(*d);
    list.RemoveAll(TRUE);
    return r;
}

} // namespace

TEST(Container, ExampleRecordParsesToItsFields)
{
    const std::vector<BYTE> example = {0x0a, 0x00, 0x00, 0x00, 0x41, 0x41, 0x41, 0x41, 0x41, 0x41, 0x41,
                                       0x41, 0x41, 0x41, 0x01, 0x00, 0x02, 0x00, 0x03, 0x00, 0x04, 0x00,
                                       0x05, 0x00, 0x06, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x04,
                                       0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xde, 0xad, 0xbe, 0xef,
                                       0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
    ASSERT_EQ(example.size(), 52u);
    // Our own packer writes exactly the same bytes.
    EXPECT_EQ(PackRecord(Record(1, 2, 3, 4, 5, 6, 0, {0xde, 0xad, 0xbe, 0xef})), example);
    Read r = ReadBytes(example);
    ASSERT_EQ(r.ok, TRUE);
    ASSERT_EQ(r.records.size(), 1u);
    const CBootData& d = r.records[0];
    EXPECT_EQ(std::vector<int>({d.company, d.productLine, d.series, d.model, d.mcu, d.fpga, d.chipType}),
              std::vector<int>({1, 2, 3, 4, 5, 6, 0}));
    EXPECT_EQ(d.payloadLength, 4);
    EXPECT_EQ(d.payload, std::vector<BYTE>({0xde, 0xad, 0xbe, 0xef}));
    EXPECT_EQ(d.selected, TRUE);
}

TEST(Container, RecordsInFileOrderWithSecondBlockSkippedAndLowerCaseTag)
{
    auto a = Record(1, 2, 3, 4, 5, 6, 0, fwtest::Pattern(1500, 1), 0x11223344);
    auto b = Record(1, 2, 3, 4, 5, 6, 2, fwtest::Pattern(129, 2));
    Read r = ReadBytes(Concat({PackRecord(a, QStringLiteral("AAAAAAAAAA"), {9, 9, 9}),
                               PackRecord(b, QStringLiteral("aaaaaaaaaa"), fwtest::Pattern(40, 3))}));
    ASSERT_EQ(r.ok, TRUE);
    ASSERT_EQ(r.records.size(), 2u);
    EXPECT_EQ(r.records[0].payload, a.payload);
    EXPECT_EQ(r.records[0].payloadValue, 0x11223344u);
    EXPECT_EQ(r.records[1].payload, b.payload);
    EXPECT_EQ(r.records[1].chipType, 2);
}

TEST(Container, RefusedFilesAndTheirTexts)
{
    const QString noEncrypted = QStringLiteral("请选择加密后的bin文件");
    const auto good = PackRecord(Record(1, 2, 3, 4, 5, 6, 0, fwtest::Pattern(300)));
    auto truncatedLast = Concat({good, good});
    truncatedLast.resize(truncatedLast.size() - 20);
    auto hugeLength = good;
    hugeLength[28] = 0x7F; // the payload length's high word
    std::vector<BYTE> secondTooLong(good.begin(), good.end() - 1);
    secondTooLong.push_back(0x10); // the second length's low word, no bytes follow
    auto cutInFields = good;
    cutInFields.resize(20);
    struct Case
    {
        const char* what;
        std::vector<BYTE> bytes;
        BOOL ok;
        QString error;
    };
    const Case cases[] = {
        {"empty file", {}, FALSE, noEncrypted},
        {"wrong first int32", Concat({{0x0b, 0, 0, 0}, std::vector<BYTE>(good.begin() + 4, good.end())}),
         FALSE, noEncrypted},
        {"payload length 0", PackRecord(Record(1, 2, 3, 4, 5, 6, 0, {})), FALSE, QString()},
        {"tag differs", PackRecord(Record(1, 2, 3, 4, 5, 6, 0, {1}), QStringLiteral("AAAAAAAAAB")), FALSE,
         QString()},
        {"truncated last record", truncatedLast, FALSE, QString()},
        {"payload length past the end", hugeLength, FALSE, QString()},
        {"second block past the end", secondTooLong, FALSE, QString()},
        {"cut inside the fields", cutInFields, FALSE, QString()},
        {"garbage after a record", Concat({good, {1, 2, 3, 4, 5, 6, 7, 8}}), TRUE, noEncrypted},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Read r = ReadBytes(c.bytes);
        EXPECT_EQ(r.ok, c.ok);
        EXPECT_EQ(r.error, c.error);
        EXPECT_EQ(r.records.size(), c.ok ? 1u : 0u);
    }
}

TEST(Container, MissingFileIsNotCreatedAndSecondFileReplacesFirst)
{
    BootDataList list;
    QString error;
    const QString missing = Dir() + QStringLiteral("/missing.bin");
    EXPECT_EQ(ReadContainer(missing, list, error), FALSE);
    EXPECT_TRUE(error.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(missing));

    const auto one = PackRecord(Record(1, 2, 3, 4, 5, 6, 0, {1, 2}));
    const auto two = PackRecord(Record(7, 2, 3, 4, 5, 6, 1, {3}));
    ASSERT_EQ(ReadContainer(fwtest::WriteFile(Dir(), "a.bin", Concat({one, one})), list, error), TRUE);
    EXPECT_EQ(list.GetCount(), 2);
    ASSERT_EQ(ReadContainer(fwtest::WriteFile(Dir(), "b.bin", two), list, error), TRUE);
    ASSERT_EQ(list.GetCount(), 1);
    EXPECT_EQ(list.GetAt(0)->company, 7);
    // A refused file leaves nothing of the earlier one behind.
    EXPECT_EQ(ReadContainer(Dir(), list, error), FALSE);
    EXPECT_EQ(list.GetCount(), 0);
    list.RemoveAll(TRUE);
}

TEST(Archive, LoadsNeedTheWholeValueAndPeekNeedsMoreThanFourBytes)
{
    CSNSArchive ar;
    const BYTE four[] = {10, 0, 0, 0};
    ar.Attach(four, 4);
    EXPECT_EQ(ar.PeekInt32(), 0);
    QString s = QStringLiteral("x");
    EXPECT_FALSE(ar.LoadString(s));
    EXPECT_TRUE(s.isEmpty());
    std::int64_t v = 5;
    EXPECT_FALSE(ar.LoadI64(v));
    EXPECT_EQ(v, 5);
    DWORD d = 0;
    EXPECT_TRUE(ar.LoadU32(d));
    EXPECT_EQ(d, 10u);

    CSNSArchive w;
    w.StoreI64(0x0000000100000002LL);
    w.StoreString(QStringLiteral("主MCU"));
    w.StoreU32(static_cast<DWORD>(-3));
    w.StoreString(QString());
    std::vector<BYTE> bytes = w.Detach();
    EXPECT_EQ(std::vector<BYTE>(bytes.begin(), bytes.begin() + 8),
              std::vector<BYTE>({1, 0, 0, 0, 2, 0, 0, 0}));
    CSNSArchive r;
    r.Attach(bytes.data(), bytes.size());
    ASSERT_TRUE(r.LoadI64(v));
    EXPECT_EQ(v, 0x0000000100000002LL);
    ASSERT_TRUE(r.LoadString(s));
    EXPECT_EQ(s, QStringLiteral("主MCU"));
    ASSERT_TRUE(r.LoadString(s)); // a length of 0 or less: empty, only the length consumed
    EXPECT_TRUE(s.isEmpty());
    EXPECT_EQ(r.Remaining(), 4u);
}

TEST(Archive, EveryValueKindRoundTripsAndCloneCopiesThePosition)
{
    const BYTE guid[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    CSNSArchive w;
    w.SetMode(1);
    w.StoreU8(0xAB);
    w.StoreU16(0xBEEF);
    w.StoreDouble(-2.5);
    w.StoreGuid(guid);
    w.StoreBlock16(guid);
    EXPECT_EQ(w.GetLength(), 1 + 2 + 8 + 16 + 16);
    std::unique_ptr<CSNSArchive> c = w.Clone();
    EXPECT_TRUE(c->IsModeOne());
    EXPECT_EQ(c->GetPosition(), w.GetPosition());
    std::vector<BYTE> bytes = w.Detach();
    CSNSArchive r;
    r.Attach(bytes.data(), bytes.size());
    EXPECT_TRUE(r.IsModeZero());
    BYTE b = 0;
    WORD s = 0;
    double d = 0;
    BYTE g1[16] = {}, g2[16] = {};
    ASSERT_TRUE(r.LoadU8(b) && r.LoadU16(s) && r.LoadDouble(d) && r.LoadGuid(g1) && r.LoadBlock16(g2));
    EXPECT_EQ(b, 0xAB);
    EXPECT_EQ(s, 0xBEEF);
    EXPECT_EQ(d, -2.5);
    EXPECT_EQ(std::memcmp(g1, guid, 16), 0);
    EXPECT_EQ(std::memcmp(g2, guid, 16), 0);
    EXPECT_FALSE(r.LoadU8(b)); // at the end: nothing taken
    EXPECT_EQ(b, 0xAB);
}
