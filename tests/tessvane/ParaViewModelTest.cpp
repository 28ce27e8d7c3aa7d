// What Tessvane's parameter view shows of a slave's module: the group tree, the rows of a group,
// a level, a comparison mode or a search, the unit, range and colours, the codes a refresh pass
// reads and the help page.
#include "params/tessvane/ParaViewModel.h"
#include "tests/support/TestEnv.h"
#include "tests/tessvane/TvParamModel.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

using namespace tessvane;

namespace {

// Comparing codes instead of pointers checks both which rows come back and their order, and a
// failure prints readable text.
QStringList Codes(const QList<CProjectVariable*>& rows)
{
    QStringList codes;
    for (const CProjectVariable* v : rows)
        codes << v->m_strCode;
    return codes;
}

// P0101 in 1, P0201 in 1A, P0301 in 1B, P0401 in 1A3 (level 1, a select list), P0501 in 1B.
struct Fixture : tvtest::SlaveModel
{
    // The last argument of Param is the number by which other parameters refer to this one, 0x0101
    // for P0101. The texts serve the search test: P0401 has P09 only in a choice, P0501 only in
    // its name and in lower case.
    Fixture()
    {
        Param("P0101", "1", "Speed limit", 0x0101)->m_strUnit = QStringLiteral("1rpm");
        Param("P0201", "1A", "Gain", 0x0201);
        Param("P0301", "1B", "Filter", 0x0301);
        CGlobalVariable* select = Param("P0401", "1A3", "Mode", 0x0401);
        select->m_nShowLevel = 1;
        select->m_nInput = 1;
        for (auto [value, text] : {std::pair{0, "Speed P09"}, std::pair{1, "Torque"}}) {
            auto* item = new CVariableItem;
            item->m_nValue = value;
            item->m_strText = QString::fromLatin1(text);
            select->m_SelectList.Add(item, item);
        }
        Param("P0501", "1B", "p09 lookalike", 0x0501)->m_nShowLevel = 2;
    }
};

} // namespace

TEST(TvParaViewModel, TreeAndGroupRowsFollowTheNumberPrefix)
{
    Fixture f;
    const QList<params::TreeNode> plan = BuildGroupPlan(&f.global, 1, "All");
    QStringList shown;
    // Each node becomes number<parent:image, where `parent` is an index into the plan and negative
    // for the root. 1A3 under 1A with image 3 gives 1A3<1A:3; the root's own number is empty, so
    // its child reads 1<:1.
    for (const params::TreeNode& n : plan)
        shown << QStringLiteral("%1<%2:%3")
                     .arg(n.groupNo, n.parent < 0 ? "-" : plan[n.parent].groupNo)
                     .arg(n.image);
    // A group's subgroups come before its next sibling, so 1A3 precedes 1B.
    EXPECT_EQ(shown, (QStringList{"<-:0", "1<:1", "1A<1:2", "1A3<1A:3", "1B<1:2"}));
    // 1B is a level-1 group: not in the tree at level 0.
    EXPECT_EQ(BuildGroupPlan(&f.global, 0, "All").size(), 4);
    EXPECT_EQ(BuildGroupPlan(nullptr, 0, "All").size(), 1);

    // The group number works as a prefix: 1 takes in the rows of 1A, 1B and 1A3 as well.
    EXPECT_EQ(Codes(GroupRows(f.Module(), "1", 2, params::FilterAll)),
              (QStringList{"P0101", "P0201", "P0301", "P0401", "P0501"}));
    EXPECT_EQ(Codes(GroupRows(f.Module(), "1A", 2, params::FilterAll)), (QStringList{"P0201", "P0401"}));
    // A level-1 parameter at levels 1 and 2 only, marked.
    EXPECT_EQ(Codes(GroupRows(f.Module(), "1A", 0, params::FilterAll)), (QStringList{"P0201"}));
    // The name cell puts a mark in front of the name, ※ for level 1 and ● for level 2.
    EXPECT_EQ(CellText(f.Module(), f.Var("P0401"), params::ColName, false), QString::fromUtf8("※Mode"));
    EXPECT_EQ(CellText(f.Module(), f.Var("P0501"), params::ColName, false),
              QString::fromUtf8("●p09 lookalike"));
}

TEST(TvParaViewModel, ComparisonModesListTheRowsThatDiffer)
{
    Fixture f;
    CProjectVariable& v = f.Var("P0201");
    // The factory value is 0 here, so a raw value of 7 differs from it and 0 does not. Comparing
    // drive with factory needs no set value, hence its cases with rawValid false.
    const struct
    {
        int mode;
        bool rawValid;
        std::int64_t raw;
        const char* current;
        int rw;
        bool shown;
    } cases[] = {
        {params::FilterAll, false, 0, "", 0, true},
        {params::FilterSetDiffersFromFactory, false, 7, "7", 0, false}, // no set value: never
        {params::FilterSetDiffersFromFactory, true, 7, "0", 0, true},
        {params::FilterSetDiffersFromFactory, true, 0, "7", 0, false},
        {params::FilterDriveDiffersFromSet, true, 7, "7", 0, false},
        {params::FilterDriveDiffersFromSet, true, 7, "8", 0, true},
        {params::FilterDriveDiffersFromSet, true, 7, "8", 2, false}, // read-only rows never
        {params::FilterDriveDiffersFromFactory, false, 0, "5", 0, true},
        {params::FilterDriveDiffersFromFactory, false, 0, "0", 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mode << " raw " << c.raw << " current " << c.current);
        // All four inputs are written for each case, so nothing carries over from the one before.
        v.m_bRawValid = c.rawValid;
        v.m_nRawValue = c.raw;
        v.SetValueText(QString::fromLatin1(c.current));
        v.m_pGlobal->m_nRW = c.rw;
        EXPECT_EQ(ParamShown(v, 0, c.mode), c.shown);
    }
}

TEST(TvParaViewModel, SearchFindsCodesNamesAndChoiceTextsInAnyCase)
{
    Fixture f;
    f.Param("P0901", "1", "Monitor", 0x0901);
    f.Param("P0902", "1", "Monitor 2", 0x0902);
    // Code, name and choice text, level 2 shows all.
    EXPECT_EQ(Codes(SearchRows(f.Module(), "p09", 2, params::FilterAll)),
              (QStringList{"P0401", "P0501", "P0901", "P0902"}));
    // P0401 and P0501 match too, but lie above level 0.
    EXPECT_EQ(Codes(SearchRows(f.Module(), "P09", 0, params::FilterAll)), (QStringList{"P0901", "P0902"}));
    EXPECT_EQ(Codes(SearchRows(f.Module(), "torque", 2, params::FilterAll)), (QStringList{"P0401"}));
}

TEST(TvParaViewModel, UnitRangeAndColours)
{
    Fixture f;
    // A limit whose flag is 1 is the current value of the parameter with the given number. P0605
    // does not exist and gives --, P0101 holds 3000, hence [--, 3000].
    CGlobalVariable* limited = f.Param("P0607", "1A3", "Limited", 0x0607);
    limited->m_nLowerLmtFlag = 1;
    limited->m_nMinRef = 0x0605; // P0605: missing
    limited->m_nUpperLmtFlag = 1;
    limited->m_nMaxRef = 0x0101;                  // P0101
    limited->m_strUnit = QStringLiteral("P0201"); // the unit is another parameter's value
    f.Var("P0101").SetValueText("3000");
    f.Var("P0201").SetValueText("mm");
    EXPECT_EQ(CellText(f.Module(), f.Var("P0607"), params::ColRange, false), "[--, 3000]");
    EXPECT_EQ(CellText(f.Module(), f.Var("P0607"), params::ColUnit, false), "mm");
    // With the flag at 0 the fixed m_nMin applies, here 5.
    limited->m_nLowerLmtFlag = 0;
    limited->m_nMin = 5;
    limited->m_nMaxRef = 0x0699; // a missing upper reference is empty
    EXPECT_EQ(CellText(f.Module(), f.Var("P0607"), params::ColRange, false), "[5, ]");
    // rpm and mm/s follow the motor type.
    EXPECT_EQ(CellText(f.Module(), f.Var("P0101"), params::ColUnit, true), "mm/s");
    // The last argument stands for the motor type: the unit 1rpm of P0101 reads mm/s with true and
    // rpm with false.
    EXPECT_EQ(CellText(f.Module(), f.Var("P0101"), params::ColUnit, false), "rpm");

    CProjectVariable& v = f.Var("P0201");
    EXPECT_EQ(CellText(f.Module(), v, params::ColSetValue, false), "--");
    // Both causes of a colour are set at once to test their order; clearing m_nEffect then
    // uncovers the RW colour.
    v.m_pGlobal->m_nRW = 1;
    v.m_pGlobal->m_nEffect = 1; // wins over the RW colour
    EXPECT_EQ(CellColor(f.Module(), v, 0, params::ColCode, false).background, 0x8097FFu);
    v.m_pGlobal->m_nEffect = 0;
    EXPECT_EQ(CellColor(f.Module(), v, 0, params::ColCode, false).background, 0x00FFFFu);
    v.m_bRawValid = 1;
    v.m_nRawValue = 3; // set differs from factory: grey
    EXPECT_EQ(CellColor(f.Module(), v, 1, params::ColSetValue, false).background, 0xA8A8A8u);
    v.m_nRawValue = 0;
    EXPECT_EQ(CellColor(f.Module(), v, 1, params::ColSetValue, false).background, 0xEFEFE0u);
    v.SetValueText(""); // never read: no comparison
    EXPECT_EQ(CellColor(f.Module(), v, 0, params::ColDriveValue, false).background, 0xDADAB6u);
    // 9 differs from the set value and from the factory value, both 0 by now, so the cell turns
    // grey.
    v.SetValueText("9");
    EXPECT_EQ(CellColor(f.Module(), v, 0, params::ColDriveValue, false).background, 0xA8A8A8u);
}

TEST(TvParaViewModel, RefreshCodesAreTheVisibleRowsAndWhatTheyReferTo)
{
    Fixture f;
    // P0607 refers to three others: P0201 and P0101 for its limits, P0301 for its unit.
    CGlobalVariable* limited = f.Param("P0607", "1A3", "Limited", 0x0607);
    limited->m_nLowerLmtFlag = 1;
    limited->m_nMinRef = 0x0201;
    limited->m_nUpperLmtFlag = 1;
    limited->m_nMaxRef = 0x0101;
    limited->m_strUnit = QStringLiteral("P0301");
    const QList<CProjectVariable*> rows = GroupRows(f.Module(), "", 2, params::FilterAll);
    // The positions used below depend on this order, so the test stops here if it is wrong.
    ASSERT_EQ(Codes(rows), (QStringList{"P0101", "P0201", "P0301", "P0401", "P0501", "P0607"}));
    // A page of two from row 1, plus one.
    EXPECT_EQ(CollectRefreshCodes(f.Module(), rows, 1, 2), (QStringList{"P0201", "P0301", "P0401"}));
    // A page of five from row 4 runs past the end and is cut to rows 4 and 5. The codes P0607
    // refers to follow as lower limit, upper limit and unit; the page before did not show P0607
    // and so added none.
    EXPECT_EQ(CollectRefreshCodes(f.Module(), rows, 4, 5),
              (QStringList{"P0501", "P0607", "P0201", "P0101", "P0301"}));
}

TEST(TvParaViewModel, HelpPageOnlyForParameterCodes)
{
    const QString dir = testenv::ScratchDir("tv_help");
    QDir(dir).mkpath("Help/E0");
    // The pages stay empty, as only their existence matters. P0301 gets none.
    for (const char* page : {"Help/P0101.html", "Help/E0/P0201.html", "Help/blank.html"}) {
        QFile f(dir + "/" + page);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // Series 1 finds P0201 in Help/E0, series 4 does not and falls back to the blank page. Joined
    // to Help/E0, ../P0101 would reach the existing Help/P0101.html, so the blank page shows that
    // the code itself is turned down.
    const struct
    {
        const char* code;
        int series;
        const char* page;
    } cases[] = {{"P0101", 1, "Help/P0101.html"},    {"P0201", 1, "Help/E0/P0201.html"},
                 {"P0201", 4, "Help/blank.html"},    {"P0301", 1, "Help/blank.html"},
                 {"../P0101", 1, "Help/blank.html"}, {"P0G01", 1, "Help/blank.html"},
                 {"", 1, "Help/blank.html"}};
    for (const auto& c : cases)
        EXPECT_EQ(HelpPagePath(dir, c.code, c.series), QDir(dir).filePath(c.page)) << c.code;
}
