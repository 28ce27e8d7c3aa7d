// The headless text rules of the controls: number checks, comma fields and the in-place commit.
#include "platform/CommaSubStr.h"
#include "platform/NumericText.h"
#include "shell/controls/kovalin/CellCommit.h"

#include <gtest/gtest.h>

using namespace kovalin;

TEST(NumericText, DecimalAndHexCases)
{
    const struct
    {
        const char* text;
        BOOL point;
        BOOL expected;
    } decimals[] = {
        {" 12.5 ", TRUE, TRUE}, {" 12.5 ", FALSE, FALSE}, {"1.2.3", TRUE, FALSE}, {"-5", FALSE, TRUE},
        {"5-", FALSE, TRUE},    {"--1", FALSE, FALSE},    {"-", FALSE, TRUE},     {".", TRUE, TRUE},
        {"", FALSE, TRUE},      {"1e3", TRUE, FALSE},     {"12a", FALSE, FALSE},  {"1 2", FALSE, FALSE},
    };
    for (const auto& c : decimals)
        EXPECT_EQ(IsDecimalString(QString::fromLatin1(c.text), c.point), c.expected)
            << c.text << " " << c.point;

    const struct
    {
        const char* text;
        BOOL expected;
    } hex[] = {{"0x1F", TRUE}, {" 1f ", TRUE}, {"0xG1", FALSE}, {"12 0x", TRUE}, {"ab0x", TRUE},
               {"-ff", TRUE},  {"", TRUE},     {"1g", FALSE},   {"0X1F", TRUE},  {"0x1 2", FALSE}};
    for (const auto& c : hex)
        EXPECT_EQ(IsHexString(QString::fromLatin1(c.text)), c.expected) << c.text;
}

TEST(CommaSubStr, FieldsAreTrimmedAndCounted)
{
    CCommaSubStr split;
    split.SetString(" a , b,c");
    EXPECT_EQ(split.GetSubString(0), "a");
    EXPECT_EQ(split.GetSubString(1), "b");
    EXPECT_EQ(split.GetSubString(2), "c");
    EXPECT_EQ(split.GetSubString(3), "");
    split.SetString("a,,b");
    EXPECT_EQ(split.GetSubString(1), "");
    EXPECT_EQ(split.GetSubString(2), "b");
    split.SetString("");
    EXPECT_EQ(split.GetSubString(0), "");
    split.SetString("only");
    EXPECT_EQ(split.GetSubString(0), "only");
    EXPECT_EQ(split.GetSubString(1), "");
}

namespace {

CDBPARAMETER Record(int showType, int decimals, std::int64_t min, std::int64_t max, int sign = 0)
{
    CDBPARAMETER p;
    p.m_strCode = "P0101";
    p.m_nShowType = showType;
    p.m_nDecimalPlaces = decimals;
    p.m_nMin = min;
    p.m_nMax = max;
    p.m_nSign = sign;
    return p;
}

} // namespace

TEST(CellCommit, TextToRawOrRefusal)
{
    const CDBPARAMETER hexU = Record(1, 0, 0, 0xFFFFFFFFll);
    const CDBPARAMETER hexS = Record(1, 0, INT32_MIN, INT32_MAX, 1);
    const CDBPARAMETER hexWide = Record(1, 0, -0xFFFFFFFFll, 0xFFFFFFFFll);
    const CDBPARAMETER dec0 = Record(0, 0, -100, 3000);
    const CDBPARAMETER dec2 = Record(0, 2, -1000, 1000);
    const CDBPARAMETER decU32 = Record(0, 0, 0, 0xFFFFFFFFll);
    using O = CellCommit::Outcome;
    const struct
    {
        CellList list;
        const CDBPARAMETER* param;
        const char* text;
        O outcome;
        std::int64_t raw;
    } cases[] = {
        {CellList::Param, &hexU, "0x1A", O::Store, 26},
        {CellList::Param, &hexU, "1a", O::Store, 26},
        {CellList::Motor, &hexWide, "1A", O::Store, 26},
        {CellList::Param, &hexU, "FFFFFFFF", O::Store, 0xFFFFFFFFll},
        {CellList::Param, &hexS, "FFFFFFFF", O::Store, -1},
        {CellList::Motor, &hexWide, "FFFFFFFF", O::Store, -1},
        {CellList::Param, &hexU, "-ff", O::BadText, 0},
        {CellList::Param, &hexU, "0xG1", O::BadText, 0},
        {CellList::Param, &dec0, "1.5", O::BadText, 0},
        {CellList::Param, &dec0, "-", O::BadText, 0},
        {CellList::Param, &dec0, "5-", O::BadText, 0},
        {CellList::Param, &dec2, ".", O::BadText, 0},
        {CellList::Param, &dec0, "--5", O::BadText, 0},
        {CellList::Param, &dec0, "3000", O::Store, 3000},
        {CellList::Param, &dec0, "-100", O::Store, -100},
        {CellList::Param, &dec0, "3001", O::OutOfRange, 0},
        {CellList::Param, &dec0, "-101", O::OutOfRange, 0},
        {CellList::Param, &dec2, "10.00", O::Store, 1000},
        {CellList::Param, &dec2, "10.01", O::OutOfRange, 0},
        {CellList::Param, &dec2, "1.14", O::Store, 114},
        {CellList::Param, &dec2, " -2.5 ", O::Store, -250},
        {CellList::Param, &dec0, "", O::Close, 0},
        {CellList::Param, &dec0, "--", O::Close, 0},
        {CellList::Motor, &dec0, "", O::Empty, 0},
        {CellList::Motor, &dec0, "--", O::BadText, 0},
        {CellList::Param, &dec0, "7", O::Unchanged, 0},
        // The gantry list: checked whole, then cut to the register's 32 bits.
        {CellList::Gantry, &hexU, "1a", O::Store, 26},
        {CellList::Gantry, &hexU, "0x1A", O::Store, 26},
        {CellList::Gantry, &hexU, "0X1a", O::Store, 26},
        {CellList::Gantry, &hexU, "80000000", O::Store, 0x80000000ll},
        {CellList::Gantry, &hexS, "FFFFFFFF", O::Store, -1},
        {CellList::Gantry, &decU32, "2147483648", O::Store, 0x80000000ll},
        {CellList::Gantry, &decU32, "4294967295", O::Store, 0xFFFFFFFFll},
        {CellList::Gantry, &decU32, "4294967297", O::OutOfRange, 0},
        {CellList::Gantry, &dec0, "1.5", O::BadText, 0},
        {CellList::Gantry, &dec2, "1.5", O::Store, 150},
        {CellList::Gantry, &dec0, "3000", O::Store, 3000},
        {CellList::Gantry, &dec0, "-100", O::Store, -100},
        {CellList::Gantry, &dec0, "3001", O::OutOfRange, 0},
        {CellList::Gantry, &dec0, "-101", O::OutOfRange, 0},
        {CellList::Gantry, &dec0, "", O::Empty, 0},
        {CellList::Gantry, &dec0, "7", O::Unchanged, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const CellCommit r = CommitCellText(c.list, *c.param, QString::fromLatin1(c.text), "7");
        EXPECT_EQ(r.outcome, c.outcome);
        if (c.outcome == O::Store) {
            EXPECT_EQ(r.raw, c.raw);
        }
    }
    // The range message shows the limits as the parameter is displayed.
    const CellCommit range = CommitCellText(CellList::Param, dec2, "10.01", "");
    EXPECT_EQ(range.minText, "-10.00");
    EXPECT_EQ(range.maxText, "10.00");
    const CellCommit hexRange = CommitCellText(CellList::Param, Record(1, 0, 0, 0xFF), "100", "");
    EXPECT_EQ(hexRange.outcome, O::OutOfRange);
    EXPECT_EQ(hexRange.maxText, "0xFF");
    // An empty motor text outside the limits gets the range message first.
    EXPECT_EQ(CommitCellText(CellList::Motor, Record(0, 0, 5, 10), "", "").outcome, O::OutOfRange);
    // A displayed signed hexadecimal value types back to itself.
    CDBPARAMETER shown = hexS;
    EXPECT_EQ(CommitCellText(CellList::Param, shown, shown.FormatValue(shown.RawToValue(-2)), "").raw, -2);
}

TEST(CellCommit, ChoiceByExactText)
{
    CDBPARAMETER p;
    p.m_arrSelects = {{0, "Off"}, {1, "On"}, {2, "on"}};
    ASSERT_NE(FindSelectByText(p, "on"), nullptr);
    EXPECT_EQ(FindSelectByText(p, "on")->m_nValue, 2);
    EXPECT_EQ(FindSelectByText(p, "ON"), nullptr);
}
