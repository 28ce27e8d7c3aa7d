#include <gtest/gtest.h>

#include <QFile>

#include <functional>

#include "params/DeviceErrorTable.h"
#include "params/SQLiteDatabase.h"
#include "tests/support/TestEnv.h"

using namespace params;

namespace {

TEST(FaultKey, FromTableCodeText)
{
    const struct
    {
        const char* code;
        const char* key;
    } cases[] = {
        {"0x1A12E000", "A12.1"},
        {"1A12E000", "A12.1"},
        {"0X1A12E000", "A12.1"}, // compared lower case
        {"0x0201abcd", "201.0"},
        {"ff0c0000", "F0C.F"},
        {"  0x17400000", "740.1"}, // everything up to the prefix is dropped
        {"1A12E00", ""},           // seven characters: no key
        {"", ""},
        {"abcdef0x12", ""}, // too little left after the prefix
    };
    for (const auto& c : cases)
        EXPECT_EQ(CDeviceErrorTable::KeyFromCode(c.code), c.key) << c.code;
}

TEST(FaultKey, GradeAndResettableFromAttributeBits)
{
    const struct
    {
        const char* code;
        int grade;
        BOOL resettable;
    } cases[] = {
        {"0x1A120000", 1, FALSE}, {"0x1A122000", 1, TRUE}, {"0x1A124000", 2, FALSE}, {"0x1A126000", 2, TRUE},
        {"0x1A12C000", 3, FALSE}, {"0x1A12E000", 3, TRUE}, {"0x1A128000", 0, FALSE}, {"0x1A12A000", 0, TRUE},
        {"1A12E000", 3, TRUE},    {"1a126fff", 2, TRUE},   {"0x1A121FFF", 1, FALSE},
    };
    for (const auto& c : cases) {
        int grade = -1;
        BOOL resettable = -1;
        CDeviceErrorTable::AttributesFromCode(c.code, grade, resettable);
        EXPECT_EQ(grade, c.grade) << c.code;
        EXPECT_EQ(resettable, c.resettable) << c.code;
    }
}

class DeviceErrorTableTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_path = testenv::ScratchDir(QStringLiteral("fault_") +
                                     ::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                 "/InnerData.sqlite";
        CSQLiteDatabase db;
        QString e;
        ASSERT_TRUE(db.Open(m_path, e));
        ASSERT_TRUE(db.Execute(R"(
            CREATE TABLE Table_GlbError (Code TEXT, Main TEXT, Sub TEXT, Reason TEXT, Check_ TEXT, Solution TEXT, Extra TEXT);
            CREATE TABLE Table_DeviceError (Code TEXT, Device TEXT, Extra TEXT);
            INSERT INTO Table_GlbError VALUES
              ('0x1A122000', 'old', 'old sub', 'r', 'c', 's', 'ignored'),
              ('0x02014000', '过流', '硬件过流', '原因', '检查', '解决', NULL),
              ('1A12E000', '编码器', '校验', 'r3', 'c3', 's3', NULL),
              ('0x12E10', 'seven', '', '', '', '', NULL),
              ('0x112E0000', 'main 12E', 'sub 1', '', '', '', NULL);
            INSERT INTO Table_DeviceError VALUES
              ('0x02014000', 'KV620R', NULL),
              ('0x1A12E000', 'KV620R', NULL),
              ('0x99990000', 'KV620R', NULL),
              ('0x02014000', 'KV620R', NULL),
              ('0x12E10', 'KV620R', NULL),
              ('0x02014000', 'KV810L', NULL),
              ('0x02014000', '   ', NULL);
        )",
                               e))
            << e.toStdString();
    }
    QString m_path;
};

TEST_F(DeviceErrorTableTest, LoadsFaultsLaterRowsWin)
{
    CDeviceErrorTable table;
    ASSERT_TRUE(table.LoadFromDatabase(m_path));
    EXPECT_EQ(table.GetFaultCount(), 3); // the 7-character code is skipped, the duplicate replaced

    QString key;
    CErrorItem item;
    ASSERT_TRUE(table.LookupFault16(0xA121, key, item));
    EXPECT_EQ(key, "A12.1");
    EXPECT_EQ(item.m_strKey, "A12.1");
    EXPECT_EQ(item.m_strText1, QStringLiteral("编码器"));
    EXPECT_EQ(item.m_strText2, "校验");
    EXPECT_EQ(item.m_strText3, "r3");
    EXPECT_EQ(item.m_strText4, "c3");
    EXPECT_EQ(item.m_strText5, "s3");
    EXPECT_EQ(item.m_nGrade, 3);
    EXPECT_TRUE(item.m_bResettable);

    ASSERT_TRUE(table.LookupFault32(0x1000A12E, key, item));
    EXPECT_EQ(key, "12E.1");
    EXPECT_EQ(item.m_strText1, "main 12E");
    EXPECT_EQ(item.m_nGrade, 1);
    EXPECT_FALSE(item.m_bResettable);

    ASSERT_TRUE(table.LookupFault16(0x2010, key, item));
    EXPECT_EQ(item.m_strText1, QStringLiteral("过流"));
    EXPECT_EQ(item.m_nGrade, 2);

    // Unknown keys: the key is still formed, the entry left as it was.
    CErrorItem untouched;
    untouched.m_strText1 = "keep";
    EXPECT_FALSE(table.LookupFault16(0x0000, key, untouched));
    EXPECT_EQ(key, "000.0");
    EXPECT_FALSE(table.LookupFault32(0x00000ABC, key, untouched));
    EXPECT_EQ(key, "ABC.0");
    EXPECT_EQ(untouched.m_strText1, "keep");
}

TEST_F(DeviceErrorTableTest, EntryLookupsPutTheKeyIntoAMissedEntry)
{
    CDeviceErrorTable table;
    ASSERT_TRUE(table.LoadFromDatabase(m_path));
    const struct
    {
        const char* how;
        std::function<BOOL(CErrorItem&)> lookup;
        bool found;
        const char* key;
    } cases[] = {
        {"16", [&](CErrorItem& e) { return table.LookupFault16(0xA121, e); }, true, "A12.1"},
        {"16 swapped", [&](CErrorItem& e) { return table.LookupFault16Swapped(0x1A12, e); }, true, "A12.1"},
        {"16 swapped miss", [&](CErrorItem& e) { return table.LookupFault16Swapped(0xA121, e); }, false,
         "121.A"},
        {"32", [&](CErrorItem& e) { return table.LookupFault32(0x1000A12E, e); }, true, "12E.1"},
        {"32 miss", [&](CErrorItem& e) { return table.LookupFault32(0x00000ABC, e); }, false, "ABC.0"},
        {"key", [&](CErrorItem& e) { return table.FindFault("201.0", e); }, true, "201.0"},
        {"key miss", [&](CErrorItem& e) { return table.FindFault("999.9", e); }, false, "999.9"},
    };
    for (const auto& c : cases) {
        CErrorItem item;
        item.m_strText1 = "stale";
        item.m_nGrade = 7;
        item.m_bResettable = TRUE;
        EXPECT_EQ(c.lookup(item) != FALSE, c.found) << c.how;
        EXPECT_EQ(item.m_strKey, c.key) << c.how;
        if (!c.found) { // only the key: a stale entry must not show as the missed fault
            EXPECT_EQ(item.m_strText1, "") << c.how;
            EXPECT_EQ(item.m_nGrade, 0) << c.how;
            EXPECT_FALSE(item.m_bResettable) << c.how;
        } else {
            EXPECT_NE(item.m_strText1, "stale") << c.how;
        }
    }
}

TEST_F(DeviceErrorTableTest, DeviceListsAndFaults)
{
    CDeviceErrorTable table;
    ASSERT_TRUE(table.LoadFromDatabase(m_path));
    QStringList devices{"already there"};
    table.GetDeviceList(devices);
    EXPECT_EQ(devices, (QStringList{"already there", "KV620R", "KV810L"})); // blank key left out

    std::vector<CErrorItem> faults(5);
    table.GetDeviceFaults("KV620R", faults);
    // 0x9999 is not in the dictionary and skipped; the duplicate stays; the 7-character row never counted.
    std::vector<QString> keys;
    for (const auto& f : faults)
        keys.push_back(f.m_strKey);
    EXPECT_EQ(keys, (std::vector<QString>{"201.0", "A12.1", "201.0"}));

    table.GetDeviceFaults("KV999", faults);
    EXPECT_TRUE(faults.empty());
    table.GetDeviceFaults("kv620r", faults); // device keys compare exactly
    EXPECT_TRUE(faults.empty());
}

TEST(DeviceError, GetAtOutOfRangeIsEmpty)
{
    CDeviceError e;
    e.m_arrKeys = {"201.0", "A12.1"};
    for (int i : {-1, 2, 100})
        EXPECT_EQ(e.GetAt(i), "") << i;
    EXPECT_EQ(e.GetAt(1), "A12.1");
}

TEST(DeviceErrorTable, MissingDictionaryIsNotCreated)
{
    QString path = testenv::ScratchDir("fault_missing") + "/InnerData.sqlite";
    CDeviceErrorTable table;
    EXPECT_FALSE(table.LoadFromDatabase(path));
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_EQ(table.GetFaultCount(), 0);
}

} // namespace

namespace {

TEST(DeviceErrorTable, MissingTableLeavesOnlyThatPartUnfilled)
{
    QString path = testenv::ScratchDir("fault_one_table") + "/InnerData.sqlite";
    {
        CSQLiteDatabase db;
        QString e;
        ASSERT_TRUE(db.Open(path, e));
        ASSERT_TRUE(
            db.Execute("CREATE TABLE Table_GlbError (Code TEXT, A TEXT, B TEXT, C TEXT, D TEXT, E TEXT);"
                       "INSERT INTO Table_GlbError VALUES ('0x02010000', 'a', 'b', 'c', 'd', 'e');",
                       e));
    }
    CDeviceErrorTable table;
    EXPECT_FALSE(table.LoadFromDatabase(path));
    EXPECT_EQ(table.GetFaultCount(), 1);
    QStringList devices;
    table.GetDeviceList(devices);
    EXPECT_TRUE(devices.isEmpty());
}

} // namespace
