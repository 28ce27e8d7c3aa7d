// What the parameter view shows: tree plan, rows under level and filter, unit and limit texts,
// colours, refresh codes and the history.
#include "params/kovalin/ParamViewModel.h"
#include "params/kovalin/ParamMap.h"
#include "params/kovalin/SysParam.h"

#include <gtest/gtest.h>

using namespace kovalin;

namespace {

CDBPARAMETER Rec(const char* code, const char* group, std::int64_t cur, std::int64_t def, const char* drive)
{
    CDBPARAMETER p;
    p.m_strCode = code;
    p.m_strGroupNo = group;
    p.m_nCurValue = cur;
    p.m_nDefault = def;
    p.m_strValue = drive;
    p.m_bValueValid = 1;
    p.m_nMax = 1000;
    return p;
}

} // namespace

TEST(ParamViewModel, TreePlanNestsByPrefix)
{
    const QList<CGroupsVal> groups = {{"0", "Basic", 0},   {"1", "Gain", 0},      {"01", "Basic A", 0},
                                      {"11", "Gain A", 0}, {"111", "Gain AA", 0}, {"2", "Factory", 2},
                                      {"12", "Gain B", 1}, {"31", "Orphan", 0}};
    const QList<TreeNode> plan = BuildTreePlan(groups, 0, "All");
    QStringList shown;
    for (const TreeNode& n : plan)
        shown.append(QStringLiteral("%1<%2:%3")
                         .arg(n.groupNo)
                         .arg(n.parent < 0 ? QString("-") : plan[n.parent].groupNo)
                         .arg(n.image));
    EXPECT_EQ(shown, (QStringList{"<-:0", "0<:1", "01<0:2", "1<:1", "11<1:2", "111<11:3", "31<:1"}));
    EXPECT_EQ(BuildTreePlan(groups, 2, "All").size(), 9);
}

TEST(ParamViewModel, RowsByLevelAndFilter)
{
    CParamArray params;
    CParamMap map;
    QList<CDBPARAMETER> recs = {Rec("P0001", "0", 5, 5, "5"), Rec("P0002", "0", 6, 5, "6"),
                                Rec("P0101", "01", 5, 5, "7"), Rec("P0102", "01", 5, 5, "5"),
                                Rec("P1001", "1", 3, 3, "3")};
    recs[3].m_nRW = 2;
    recs[3].m_strValue = "9";
    recs[4].m_nShowLevel = 1;
    for (const CDBPARAMETER& r : recs) {
        params.Add(r);
        map.SetAt(r.m_strCode, r);
    }
    EXPECT_EQ(GroupRowCodes(params, map, "0", {0, FilterAll}),
              (QStringList{"P0001", "P0002", "P0101", "P0102"}));
    EXPECT_EQ(GroupRowCodes(params, map, "01", {0, FilterAll}), (QStringList{"P0101", "P0102"}));
    EXPECT_EQ(GroupRowCodes(params, map, "", {0, FilterAll}).size(), 4);
    EXPECT_EQ(GroupRowCodes(params, map, "", {1, FilterAll}).size(), 5);
    EXPECT_EQ(GroupRowCodes(params, map, "", {0, FilterSetDiffersFromFactory}), QStringList{"P0002"});
    EXPECT_EQ(GroupRowCodes(params, map, "", {0, FilterDriveDiffersFromSet}), QStringList{"P0101"});
    EXPECT_EQ(GroupRowCodes(params, map, "", {0, FilterDriveDiffersFromFactory}),
              (QStringList{"P0002", "P0101"}));
}

TEST(ParamViewModel, UnitsLimitsAndTexts)
{
    CParamMap map;
    CDBPARAMETER speed = Rec("P0601", "6", 100, 200, "150");
    speed.m_strUnit = "rpm";
    speed.m_nLowerLmtFlag = 1;
    speed.m_nMinRef = 0x050C; // P0512
    speed.m_nShowLevel = 2;
    CDBPARAMETER ref = Rec("P0512", "5", 0, 40, "--");
    map.SetAt("P0601", speed);
    map.SetAt("P0512", ref);
    CellContext c{&map, true, false};
    EXPECT_EQ(LimitRefCode(0x050C), "P0512");
    EXPECT_EQ(LimitRefCode(0x1A00), "P1A00");
    std::int64_t low = 0;
    EXPECT_EQ(LimitText(speed, false, map, &low), "--");
    EXPECT_EQ(low, 40);
    map.Update("P0512", [](CDBPARAMETER& r) { r.m_strValue = "300"; });
    EXPECT_EQ(LimitText(speed, false, map, &low), "300");
    EXPECT_EQ(low, 300);
    EXPECT_EQ(CellText(speed, ColRange, c), "[300, 1000]");
    EXPECT_EQ(CellText(speed, ColName, c), QString::fromUtf8("●"));
    EXPECT_EQ(UnitText(speed, c), "rpm");
    c.linearMotor = true;
    EXPECT_EQ(UnitText(speed, c), "mm/s");
    speed.m_strUnit = "mm/s";
    EXPECT_EQ(UnitText(speed, c), "mm/s");
    c.linearMotor = false;
    EXPECT_EQ(UnitText(speed, c), "rpm");
    EXPECT_EQ(CellText(speed, ColDriveValue, c), "150");
    c.autoRead = false;
    EXPECT_EQ(CellText(speed, ColDriveValue, c), "--");
    speed.m_bValueValid = 0;
    EXPECT_EQ(CellText(speed, ColSetValue, c), "--");
    // A unit that names a selection parameter shows its chosen text after the dash.
    CDBPARAMETER mode = Rec("P0001", "0", 1, 0, "1");
    mode.m_nInput = 1;
    mode.m_arrSelects = {{0, "0-rpm"}, {1, "1-mm/s"}};
    map.SetAt("P0001", mode);
    speed.m_strUnit = "P0001";
    EXPECT_EQ(UnitText(speed, c), "mm/s");
    EXPECT_EQ(RefreshCodes({"P0601"}, 0, 10, map), (QStringList{"P0601", "P0512"}));
    map.SetAt("P0601", speed);
    // The rows from the top one to one past the page, each with its limit and unit codes.
    EXPECT_EQ(RefreshCodes({"P0001", "P0601", "P0512"}, 1, 0, map), (QStringList{"P0601", "P0512", "P0001"}));
    EXPECT_EQ(RefreshCodes({"P0001", "P0601", "P0512"}, 0, 5, map).size(), 5);
}

TEST(ParamViewModel, Colours)
{
    CDBPARAMETER r = Rec("P0001", "0", 6, 5, "5");
    CellContext c{nullptr, true, false};
    EXPECT_EQ(CellColor(r, 0, ColName, c).background, 0xDADAB6u);
    EXPECT_EQ(CellColor(r, 1, ColName, c).background, 0xEFEFE0u);
    EXPECT_EQ(CellColor(r, 1, ColCode, c).background, 0xFFFFFFu);
    EXPECT_EQ(CellColor(r, 0, ColSetValue, c).background, 0xA8A8A8u);
    EXPECT_EQ(CellColor(r, 0, ColDriveValue, c).background, 0xDADAB6u);
    EXPECT_EQ(CellColor(r, 0, ColDriveValue, c).text, 0xF70000u);
    r.m_nRW = 2;
    EXPECT_EQ(CellColor(r, 0, ColCode, c).background, 0xFAEADFu);
    EXPECT_EQ(CellColor(r, 0, ColSetValue, c).text, 0x808080u);
    r.m_nEffect = 1;
    EXPECT_EQ(CellColor(r, 0, ColCode, c).background, 0x8097FFu);
}

TEST(ParamViewModel, HistoryKeepsEleven)
{
    CParamHistory h;
    h.Record("0");
    h.Record("0");
    EXPECT_EQ(h.Count(), 1);
    for (int i = 1; i <= 12; ++i)
        h.Record(QString::number(i));
    EXPECT_EQ(h.Count(), 11);
    EXPECT_EQ(h.Items().front(), "2");
    QString item;
    EXPECT_TRUE(h.Back(&item));
    EXPECT_EQ(item, "11");
    EXPECT_TRUE(h.Forward(&item));
    EXPECT_EQ(item, "12");
    EXPECT_FALSE(h.Forward(&item));
}
