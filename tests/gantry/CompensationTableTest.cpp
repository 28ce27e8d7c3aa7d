// The compensation table's files and settings on the fixtures: the four readers, the line
// splitter, the writer byte for byte, the settings of a table and the backlash error.
#include "gantry/CompensationTable.h"
#include "platform/SplitBySpace.h"

#include "support/TestEnv.h"

#include <gtest/gtest.h>

using namespace gantry;

namespace {

QString Fixture(const char* name)
{
    return testenv::SourceDir() + "/tests/gantry/data/compensation/" + name;
}

CompensationTable Load(const char* name, TableShape shape)
{
    CompensationTable table;
    EXPECT_TRUE(LoadCompensationFile(Fixture(name), shape, table)) << name;
    return table;
}

} // namespace

TEST(CompensationTableTest, SplitBySpaceGivesNoEmptyFields)
{
    struct Case
    {
        const char* line;
        QStringList fields;
    } cases[] = {{"  1   2  ", {"1", "2"}},
                 {"r 1 1.0", {"r", "1", "1.0"}},
                 {"", {}},
                 {"   ", {}},
                 {"a\tb c", {"a\tb", "c"}}, // a tab separates nothing
                 {"x", {"x"}}};
    for (const auto& c : cases) {
        QStringList fields;
        SplitBySpace(fields, QString::fromLatin1(c.line));
        EXPECT_EQ(fields, c.fields) << c.line;
    }
    QStringList kept{"before"};
    SplitBySpace(kept, "a b");
    EXPECT_EQ(kept, (QStringList{"before", "a", "b"}));
}

TEST(CompensationTableTest, ReadersOnTheFixtures)
{
    using P = CompensationPoint;
    EXPECT_EQ(Load("cps_basic.cps", TableShape::TwoWay), (CompensationTable{P{1, 1, -2.5}, P{2, 2, 3}}));
    // a line with one field ends the data; the points before it stay
    EXPECT_EQ(Load("cps_short.cps", TableShape::OneWay), (CompensationTable{P{1, 1, -2.5}, P{2, 2, 3}}));
    // the ball screw's reader adds the reverse run, which the data fill in the order travelled
    EXPECT_EQ(Load("two_way.rtl", TableShape::TwoWay),
              (CompensationTable{P{1, 1, 1}, P{2, 2, 2}, P{3, 3, 3}, P{3, 3, 6}, P{2, 2, 5}, P{1, 1, 4}}));
    EXPECT_EQ(Load("two_way.rtl", TableShape::OneWay),
              (CompensationTable{P{1, 1, 1}, P{2, 2, 2}, P{3, 3, 3}}));
    // a data line of two fields ends the data: the rest keeps 0
    EXPECT_EQ(Load("rtl_short_data.rtl", TableShape::OneWay),
              (CompensationTable{P{1, 1, 0.5}, P{0, 2, 0}, P{0, 3, 0}}));
    const CompensationTable angles = Load("angle.rty", TableShape::OneWay);
    ASSERT_EQ(angles.size(), 3u);
    EXPECT_EQ(angles[0].index, 0);
    EXPECT_EQ(angles[2].position, 240);
    EXPECT_NEAR(angles[0].compensation, 17.4533, 1e-4); // 3600 arc seconds
    EXPECT_NEAR(angles[1].compensation, -8.7266, 1e-4);
    EXPECT_EQ(angles[2].compensation, 0);
    EXPECT_TRUE(Load("angle_norange.rty", TableShape::OneWay).empty());
    CompensationTable none;
    EXPECT_FALSE(LoadCompensationFile(Fixture("missing.cps"), TableShape::OneWay, none));
}

TEST(CompensationTableTest, TheExtensionPicksTheReader)
{
    struct Case
    {
        const char* path;
        TableShape shape;
        CompensationFileKind kind;
    } cases[] = {{"a.rtl", TableShape::TwoWay, CompensationFileKind::Target},
                 {"a.RTL", TableShape::TwoWay, CompensationFileKind::Target},
                 {"a.rta", TableShape::TwoWay, CompensationFileKind::Compensation},
                 {"a.rty", TableShape::TwoWay, CompensationFileKind::Compensation},
                 {"a.Rta", TableShape::OneWay, CompensationFileKind::Target},
                 {"a.RTY", TableShape::OneWay, CompensationFileKind::Angle},
                 {"dir.rtl/a.cps", TableShape::OneWay, CompensationFileKind::Compensation},
                 {"noext", TableShape::OneWay, CompensationFileKind::Compensation}};
    for (const auto& c : cases)
        EXPECT_EQ(CompensationFileKindOf(QString::fromLatin1(c.path), c.shape), c.kind) << c.path;
}

TEST(CompensationTableTest, MarkersCountOnlyAtTheStartOfALine)
{
    CompensationTable t;
    ReadCompensationData(" Run Target Data\n1 2\n", t);
    EXPECT_TRUE(t.empty());
    ReadCompensationData("x\nRun Target Data and more\n1 2\n", t);
    EXPECT_EQ(t.size(), 1u);
    // data before any target list end the reading; CR LF and bare LF both end lines
    t.clear();
    ReadTargetData("Run Target Data\nTargets\n1 2\nFlags\nRun Target Data\nr 1 5\n", TableShape::OneWay, t);
    EXPECT_TRUE(t.empty());
    ReadTargetData("Targets\r\n1 2\r\nFlags\nRun Target Data\r\nr 1 5\r\nr 2 6\r\nr 3 7\n",
                   TableShape::OneWay, t);
    EXPECT_EQ(t, (CompensationTable{{1, 1, 5}, {2, 2, 6}}));
    // numbers are their C prefixes
    t.clear();
    ReadCompensationData("Run Target Data\n1.5mm x2\n", t);
    EXPECT_EQ(t, (CompensationTable{{1, 1.5, 0}}));
}

TEST(CompensationTableTest, WriterMatchesByteForByteAndReadsBack)
{
    const CompensationTable table{{7, 1, -2.5}, {9, 2, 3}};
    EXPECT_EQ(CompensationFileBytes(table),
              QByteArray("Run Target Data\r\n1.000000 -2.500000\r\n2.000000 3.000000\r\n"));
    const QString path = testenv::ScratchDir("compensation-table") + "/t.cps";
    ASSERT_TRUE(WriteCompensationFile(path, table));
    CompensationTable back;
    ASSERT_TRUE(LoadCompensationFile(path, TableShape::TwoWay, back));
    EXPECT_EQ(back, (CompensationTable{{1, 1, -2.5}, {2, 2, 3}})); // numbered from 1
    EXPECT_FALSE(
        WriteCompensationFile(testenv::ScratchDir("compensation-table") + "/no/such/dir/t.cps", table));
    EXPECT_EQ(DefaultCompensationFileName(QDateTime(QDate(2024, 3, 7), QTime(9, 5, 2))), "20240307090502");
}

TEST(CompensationTableTest, SettingsOfATable)
{
    CompensationTable two{{1, 0, 1}, {2, 10, 2}, {3, 20, 3}, {3, 20, 6}, {2, 10, 5}, {1, 0, 4}};
    TableSettings s;
    DeriveTableSettings(two, TableShape::TwoWay, s);
    EXPECT_EQ(s.start, 0);
    EXPECT_EQ(s.interval, 10);
    EXPECT_EQ(s.count, 3);
    DeriveTableSettings(two, TableShape::OneWay, s);
    EXPECT_EQ(s.count, 6);
    s.interval = 20;
    s.count = 3;
    RecomputePositions(two, TableShape::TwoWay, s);
    std::vector<double> positions;
    for (const auto& p : two)
        positions.push_back(p.position);
    EXPECT_EQ(positions, (std::vector<double>{0, 20, 40, 40, 20, 0}));
    EXPECT_EQ(two[4].index, 2);
    EXPECT_EQ(two[4].compensation, 5);
    CompensationTable one{{1, 0, 0}, {2, 0, 0}};
    s.start = 5;
    RecomputePositions(one, TableShape::OneWay, s);
    EXPECT_EQ(one[1].position, 25);
    // an empty table keeps start and interval
    DeriveTableSettings({}, TableShape::TwoWay, s);
    EXPECT_EQ(s.start, 5);
    EXPECT_EQ(s.interval, 20);
    EXPECT_EQ(s.count, 0);
}

TEST(CompensationTableTest, BacklashIsTheMeanGap)
{
    struct Case
    {
        CompensationTable table;
        double backlash;
    } cases[] = {
        {{{1, 0, 1}, {2, 10, 2}, {3, 20, 3}, {3, 20, 6}, {2, 10, 5}, {1, 0, 4}}, 3},
        {{{1, 0, 2}, {2, 10, -2}, {2, 10, 0}, {1, 0, 0}}, 0}, // +2 and -2 cancel
        {{{1, 0, 5}}, 0},                                     // no pair
        {{}, 0},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(ComputeBacklashError(c.table), c.backlash);
}
