/*
 * Tests the parameter record, the map that holds records by code, and the CSysParam queries built
 * on them, with records made in memory and no database. Raw integers pass through a record's
 * decimals and show type into text and back, and the range texts and checks build on that
 * conversion. The map tests separate the access that inserts a missing code from the calls that do
 * not, and the last test runs one writer against several readers on a shared map.
 */
#include "params/kovalin/DBParameter.h"
#include "params/kovalin/ParamMap.h"
#include "params/kovalin/SysParam.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

using namespace kovalin;

namespace {

// The name differs from the code, so a test can tell which of them a message used. The limits stay
// 0, which makes [0, 0] the range unless a test sets one.
CDBPARAMETER Param(const QString& code, int decimals = 0, int showType = 0)
{
    CDBPARAMETER p;
    p.m_strCode = code;
    p.m_strName = code + QStringLiteral("名称");
    p.m_nDecimalPlaces = decimals;
    p.m_nShowType = showType;
    p.m_nWidth = 16;
    p.m_nAddress = 0x100;
    return p;
}

} // namespace

TEST(ParamRecord, DefaultRecord)
{
    CDBPARAMETER p;
    EXPECT_EQ(p.m_strValue, "--");
    EXPECT_EQ(p.m_nAddress, 0);
    EXPECT_EQ(p.m_nWidth, 0);
    EXPECT_EQ(p.m_nCurValue, 0);
    EXPECT_TRUE(p.m_strCode.isEmpty());
    EXPECT_TRUE(p.m_arrSelects.isEmpty());
    EXPECT_EQ(p.m_bValueValid, 0);
}

TEST(ParamRecord, CopiesAreIndependent)
{
    CDBPARAMETER a = Param("P0001");
    a.m_arrSelects = {{0, "off"}, {1, "on"}};
    CDBPARAMETER b = a;
    // Qt lists share their data after a copy; writing through b detaches its list first, so a
    // keeps "on".
    b.m_arrSelects[1].m_strText = "changed";
    b.m_strName = "other";
    EXPECT_EQ(a.m_arrSelects[1].m_strText, "on");
    EXPECT_EQ(a.m_strName, "P0001名称");
    EXPECT_EQ(b.m_arrSelects.size(), 2);
}

// raw has 64 bits, so it can hold negative values and values above 32 bits.
struct TextCase
{
    int decimals;
    int showType;
    std::int64_t raw;
    const char* text;
};

TEST(ParamRecord, ValueTextFromRaw)
{
    // Decimals fix the number of digits after the point, so 0 with two decimals reads "0.00".
    // Hexadecimal text keeps the low 32 bits: 0x1ABCDEF01 loses its leading 1.
    const TextCase cases[] = {
        {2, 0, 1234, "12.34"},
        {2, 0, -1234, "-12.34"},
        {0, 0, 65535, "65535"},
        {1, 0, 5, "0.5"},
        {3, 0, 1, "0.001"},
        {2, 0, 0, "0.00"},
        {-1, 0, 12, "120"}, // negative decimals scale up, shown without decimals
        {0, 1, 4660, "0x1234"},
        {0, 1, 0, "0x0"},
        {0, 1, -1, "0xFFFFFFFF"}, // low 32 bits of the two's complement
        {0, 1, 0x1ABCDEF01LL, "0xABCDEF01"},
    };
    for (const TextCase& c : cases) {
        CDBPARAMETER p = Param("P0100", c.decimals, c.showType);
        EXPECT_EQ(p.GetValueText(c.raw), QString::fromUtf8(c.text))
            << "decimals " << c.decimals << " hex " << c.showType << " raw " << c.raw;
    }
}

// The raw value is divided by ten to the power of the decimals: 1234 / 100 = 12.34. With -2
// decimals it is multiplied instead: 7 * 100 = 700.
TEST(ParamRecord, RawToValueScales)
{
    CDBPARAMETER p = Param("P0100", 2);
    EXPECT_DOUBLE_EQ(p.RawToValue(1234), 12.34);
    p.m_nDecimalPlaces = -2;
    EXPECT_DOUBLE_EQ(p.RawToValue(7), 700.0);
}

struct RawCase
{
    int decimals;
    double value;
    std::int64_t raw;
};

// Without decimals the result is the nearest integer, 3.7 giving 4 and 3.2 giving 3. With decimals
// further digits are cut: 1.25 at one decimal is 12.5 and gives 12. Negative values mirror the
// positive ones.
TEST(ParamRecord, ValueToRawRounding)
{
    const RawCase cases[] = {
        {2, 12.34, 1234},
        {2, 12.349, 1234}, // the addend only absorbs representation error
        {2, 0.29, 29},     // 28.999999... without it
        {2, -0.29, -29},
        {0, 3.7, 4},
        {0, -3.7, -4},
        {0, 3.2, 3},
        {0, -3.2, -3},
        {1, 1.25, 12},
        {3, 65.535, 65535},
        {0, 0.0, 0},
        {-1, 120.0, 12}, // negative decimals: no extra
                         // steps from the addend
        {-1, -120.0, -12},
        {-1, 129.0, 12},
        {-2, 700.0, 7},
    };
    for (const RawCase& c : cases) {
        CDBPARAMETER p = Param("P0100", c.decimals);
        EXPECT_EQ(p.ValueToRaw(c.value), c.raw) << "decimals " << c.decimals << " value " << c.value;
    }
}

TEST(ParamRecord, SelectTexts)
{
    CDBPARAMETER p = Param("P0001");
    // Choice texts need both m_nInput 1 and a list that is not empty; the last check clears the
    // list and gets a number.
    p.m_nInput = 1;
    p.m_arrSelects = {{0, "位置模式"}, {1, "速度模式"}, {2, "转矩模式"}};
    EXPECT_EQ(p.GetValueText(1), "速度模式");
    EXPECT_EQ(p.GetValueText(7), ""); // not in the list: empty, not a number
    // The decimals apply before the choice is looked up, so raw 25 becomes 2.5 first.
    p.m_nDecimalPlaces = 1;
    EXPECT_EQ(p.GetValueText(25), "转矩模式"); // 2.5 truncated to 2
    p.m_arrSelects.clear();
    EXPECT_EQ(p.GetValueText(25), "2.5"); // no choices: the number
}

// Only a leading factor that starts with "0." is removed. "1rpm" and "10ms" stay whole, and "0.1"
// leaves nothing.
TEST(ParamRecord, PlainUnit)
{
    const std::pair<const char*, const char*> cases[] = {
        {"0.1ms", "ms"}, {"0.01rpm", "rpm"}, {"1rpm", "1rpm"},  {"ms", "ms"},     {"0.1", ""},
        {"", ""},        {"-", "-"},         {"0.001mm", "mm"}, {"10ms", "10ms"},
    };
    for (const auto& [unit, plain] : cases) {
        CDBPARAMETER p;
        p.m_strUnit = QString::fromUtf8(unit);
        EXPECT_EQ(p.GetPlainUnit(), QString::fromUtf8(plain)) << unit;
    }
}

TEST(ParamRecord, RangeText)
{
    CDBPARAMETER p = Param("P0300", 2);
    p.m_strUnit = "V";
    // Limits are raw values and go through the record's own formatting: -1000 at two decimals
    // reads -10.00.
    p.m_nMin = -1000;
    p.m_nMax = 1000;
    EXPECT_EQ(FormatParamRangeText(p), "V [-10.00, 10.00]");
    p.m_strUnit = "0.1ms";
    p.m_nDecimalPlaces = 1;
    p.m_nMin = 0;
    p.m_nMax = 65535;
    EXPECT_EQ(FormatParamRangeText(p), "ms [0.0, 6553.5]");
    // A unit of "-" is dropped from the range text, though GetPlainUnit returns it unchanged. The
    // blank before the bracket stays.
    p.m_strUnit = "-";
    p.m_nDecimalPlaces = 0;
    EXPECT_EQ(FormatParamRangeText(p), " [0, 65535]");
    p.m_nShowType = 1;
    p.m_strUnit.clear();
    EXPECT_EQ(FormatParamRangeText(p), " [0x0, 0xFFFF]");
}

TEST(ParamMap, InsertingLookupAndGetParam)
{
    CSysParam sys;
    sys.m_ParamMap.SetAt("P0001", Param("P0001"));
    // A failed GetParam must leave the caller's record alone and must not add the code.
    CDBPARAMETER out = Param("keep");
    EXPECT_FALSE(sys.GetParam("P0999", out));
    EXPECT_EQ(out.m_strCode, "keep"); // untouched
    EXPECT_EQ(sys.m_ParamMap.GetCount(), 1);

    // Indexing with an unknown code inserts a default record, so the count rises and the next
    // GetParam finds it. Code that only asks whether a parameter exists must use a lookup.
    CDBPARAMETER fresh = sys.m_ParamMap["P0999"];
    EXPECT_EQ(fresh.m_nAddress, 0);
    EXPECT_EQ(fresh.m_nWidth, 0);
    EXPECT_EQ(fresh.m_strValue, "--");
    EXPECT_EQ(sys.m_ParamMap.GetCount(), 2);
    EXPECT_TRUE(sys.GetParam("P0999", out));
}

TEST(ParamMap, CaseSensitiveOrderedKeys)
{
    CParamMap map;
    for (const char* code : {"P2268", "P0011", "P0A00", "P0101"})
        map.SetAt(code, Param(code));
    // Keys are ordered by character code, digits before letters, so P0A00 follows P0101.
    EXPECT_EQ(map.Codes(), QStringList({"P0011", "P0101", "P0A00", "P2268"}));
    CDBPARAMETER out;
    EXPECT_FALSE(map.Lookup("p0011", out));
    EXPECT_TRUE(map.Lookup("P0011", out));
    EXPECT_FALSE(map.Find("p0011"));
    EXPECT_EQ(map.GetCount(), 4);
}

TEST(ParamMap, UpdatesThroughRefAndUpdate)
{
    CParamMap map;
    map.SetAt("P0001", Param("P0001"));
    // Indexing gives access to the stored record itself, so the assignment changes the map and not
    // a copy.
    map["P0001"]->m_nCurValue = 42;
    EXPECT_TRUE(map.Update("P0001", [](CDBPARAMETER& r) { r.m_strValue = "42"; }));
    // Update does not insert: for a missing code it returns false, and the count below stays 1.
    EXPECT_FALSE(map.Update("P0002", [](CDBPARAMETER& r) { r.m_strValue = "x"; }));
    CDBPARAMETER out;
    ASSERT_TRUE(map.Lookup("P0001", out));
    EXPECT_EQ(out.m_nCurValue, 42);
    EXPECT_EQ(out.m_strValue, "42");
    EXPECT_EQ(map.GetCount(), 1);
}

TEST(SysParamQueries, RangeCheck)
{
    CSysParam sys;
    CDBPARAMETER p = Param("P0100", 1);
    p.m_strName = "速度指令";
    // Raw limits at one decimal: -100 and 250 mean -10.0 and 25.0. The values checked below are in
    // displayed units, not raw ones.
    p.m_nMin = -100;
    p.m_nMax = 250;
    sys.m_ParamMap.SetAt(p.m_strCode, p);
    // Equal limits of 0 are real limits and not a sign for "no range", so 1.0 is refused.
    CDBPARAMETER zero = Param("P0200");
    sys.m_ParamMap.SetAt(zero.m_strCode, zero);

    struct Case
    {
        const char* code;
        double value;
        BOOL ok;
        const char* text;
    } cases[] = {
        {"P0100", -10.0, TRUE, ""},
        {"P0100", 25.0, TRUE, ""},
        {"P0100", 0.0, TRUE, ""},
        {"P0100", 25.1, FALSE, "速度指令超出设定范围[-10.0, 25.0]"},
        {"P0100", -10.1, FALSE, "速度指令超出设定范围[-10.0, 25.0]"},
        {"P0200", 0.0, TRUE, ""},
        {"P0200", 1.0, FALSE, "P0200名称超出设定范围[0, 0]"},
        {"P0999", 1e9, TRUE, ""},
    };
    for (const Case& c : cases) {
        // Starts with old text, because a passed check has to clear it.
        QString text = "stale";
        EXPECT_EQ(sys.CheckParamRange(c.code, &c.value, text), c.ok) << c.code << " " << c.value;
        EXPECT_EQ(text, QString::fromUtf8(c.text)) << c.code << " " << c.value;
    }
    // The unknown code P0999 passed the check and must not have been inserted by it.
    EXPECT_EQ(sys.m_ParamMap.GetCount(), 2);
}

TEST(SysParamQueries, RangeTextAndP2268)
{
    CSysParam sys;
    CDBPARAMETER p = Param("P0100", 2);
    p.m_strUnit = "0.01rpm";
    p.m_nMin = -600000;
    p.m_nMax = 600000;
    sys.m_ParamMap.SetAt(p.m_strCode, p);
    EXPECT_EQ(sys.GetParamRangeText("P0100"), "rpm [-6000.00, 6000.00]");
    // An unknown code gives an empty text, not a range of zeros.
    EXPECT_EQ(sys.GetParamRangeText("P2268"), "");
    EXPECT_FALSE(sys.HasParamP2268());
    CDBPARAMETER out;
    sys.GetParam("P2268", out);
    EXPECT_FALSE(sys.HasParamP2268()); // reading never inserts
    sys.m_ParamMap.SetAt("P2268", Param("P2268"));
    EXPECT_TRUE(sys.HasParamP2268());
}

TEST(SysParamQueries, FlagsArrayAndFactoryPassword)
{
    CSysParam sys;
    CDBPARAMETER a = Param("P0001");
    a.m_bChecked = 1;
    a.m_bValueValid = 1;
    CDBPARAMETER b = Param("P0002");
    b.m_bValueValid = 1;
    b.m_bNeedFactoryPassword = 1;
    // A second record with the same code. The array keeps both, while the map holds one record per
    // code.
    CDBPARAMETER b2 = b;
    b2.m_strName = "second";
    sys.m_ParamMap.SetAt("P0001", a);
    sys.m_ParamMap.SetAt("P0002", b);
    sys.m_arrParams.Add(a);
    sys.m_arrParams.Add(b);
    sys.m_arrParams.Add(b2);

    sys.ResetParamFlags();
    sys.m_ParamMap.ForEach([](const CDBPARAMETER& r) {
        EXPECT_EQ(r.m_bChecked, 0);
        EXPECT_EQ(r.m_bValueValid, 0);
    });

    CDBPARAMETER out;
    ASSERT_TRUE(sys.FindParamInArray("P0002", out));
    EXPECT_EQ(out.m_strName, "P0002名称"); // the first match
    EXPECT_FALSE(sys.FindParamInArray("p0002", out));

    // An empty list needs no password, and one record with the flag is enough to need it.
    EXPECT_FALSE(CSysParam::AnyNeedsFactoryPassword({}));
    EXPECT_FALSE(CSysParam::AnyNeedsFactoryPassword({a}));
    EXPECT_TRUE(CSysParam::AnyNeedsFactoryPassword({a, b}));
}

// A worker replaces values and texts while readers copy records out: every copy must be whole.
TEST(ParamMap, ReadersNeverSeeTornRecords)
{
    CParamMap map;
    map.SetAt("P0001", Param("P0001"));
    std::atomic<bool> stop{false};
    std::thread writer([&] {
        for (int i = 0; i < 20000; ++i) {
            // All three fields come from the same i, so a reader can check one against the others.
            // For i = 10 the text is "10" repeated 1 + 10 % 7 = 4 times, and the changing length
            // makes a mixed copy visible.
            map.Update("P0001", [i](CDBPARAMETER& r) {
                r.m_nCurValue = i;
                r.m_strValue = QString::number(i).repeated(1 + i % 7);
                r.m_arrSelects = {{i, QString::number(i)}};
            });
        }
        // Set after the last update; until then the readers keep copying.
        stop = true;
    });
    std::vector<std::thread> readers;
    std::atomic<int> torn{0};
    for (int t = 0; t < 3; ++t) {
        readers.emplace_back([&] {
            while (!stop) {
                CDBPARAMETER r;
                map.Lookup("P0001", r);
                // Still the first record, before any update; it has no choices and would count as
                // torn.
                if (r.m_strValue == "--")
                    continue;
                const QString n = QString::number(r.m_nCurValue);
                // The size is tested before at(0), so a list caught empty counts as torn and is
                // not read out of range.
                if (r.m_strValue != n.repeated(1 + static_cast<int>(r.m_nCurValue % 7)) ||
                    r.m_arrSelects.size() != 1 || r.m_arrSelects.at(0).m_strText != n)
                    ++torn;
            }
        });
    }
    // The writer ends first and releases the readers through `stop`. All threads must be joined
    // before the count is read and the map is destroyed.
    writer.join();
    for (auto& t : readers)
        t.join();
    EXPECT_EQ(torn.load(), 0);
}
