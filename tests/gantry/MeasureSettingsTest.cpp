// The measurement plans file on real INI files: defaults, the C library's conversions, single
// precision, the exact bytes written, and sections that never disturb each other.
#include "gantry/kovalin/MeasureSettings.h"

#include "support/TestEnv.h"

#include <QDir>

#include <clocale>

#include <gtest/gtest.h>

using namespace kovalin;

namespace {

// A program folder's "RoruZiza/", which the program always has.
QString Scratch()
{
    // The path ends in a slash because callers append a file name, or "..", straight to it.
    const QString dir = testenv::ScratchDir("measure-settings") + "/RoruZiza/";
    QDir().mkpath(dir);
    return dir;
}

using testenv::ReadFile;

} // namespace

TEST(MeasureSettingsTest, MissingFileGivesTheDefaultsOfEachSection)
{
    // The ".." leads from RoruZiza back to its parent, so the path built from it ends in the
    // folder that Scratch() has just made.
    const QString folder = Scratch() + "..";
    const QString file = MeasureSettingsPath(folder);
    EXPECT_EQ(file, folder + "/RoruZiza/Correct.ini");
    // The expected plans are aggregates in the member order of MeasurePlan; a member added or
    // moved there shifts these numbers. The point count and the loops are not compared.
    struct Case
    {
        MeasureAxis axis;
        MeasurePlan expected;
    } cases[] = {{MeasureAxis::BallScrew, {-100, 100, 0, 20, 5, 0, 20, 200, 2000}},
                 {MeasureAxis::Rotary, {0, 360, 0, 20, 5, 0, 30, 100, 2000}},
                 {MeasureAxis::Linear, {-100, 100, 0, 20, 5, 0, 400, 100, 2000}}};
    for (const auto& c : cases) {
        // Starting from the page's own defaults shows what loading replaces: the linear plan goes
        // in with an over-run of 20 and comes out with 5.
        MeasurePlan p = DefaultMeasurePlan(c.axis);
        LoadMeasureSettings(p, c.axis, file);
        EXPECT_EQ(p.start, c.expected.start);
        EXPECT_EQ(p.end, c.expected.end);
        EXPECT_EQ(p.interval, c.expected.interval);
        EXPECT_EQ(p.overRun, c.expected.overRun); // the file's 5, not the linear page's own 20
        EXPECT_EQ(p.speed, c.expected.speed);
        EXPECT_EQ(p.accTime, c.expected.accTime);
        EXPECT_EQ(p.dwell, c.expected.dwell);
    }
    EXPECT_EQ(DefaultMeasurePlan(MeasureAxis::Linear).overRun, 20);
}

TEST(MeasureSettingsTest, ValuesConvertLikeTheCLibrary)
{
    const QString file = Scratch() + "Correct.ini";
    // A text without digits is not the same as an empty one: "abc" converts to 0, while the empty
    // OverRun falls back to 5. Blanks around -7 are skipped, and the base 10 conversion of "0x10"
    // stops at the x, which leaves 0.
    ASSERT_TRUE(
        testenv::WriteFile(file, "[BallScrew]\r\nStartPoint=-100.000000\r\nEndPoint=12abc\r\nInterval=abc\r\n"
                                 "OverRun=\r\nSpeed=25.9\r\nAccTime= -7 \r\nWaitTime=0x10\r\n"));
    MeasurePlan p;
    LoadMeasureSettings(p, MeasureAxis::BallScrew, file);
    EXPECT_EQ(p.start, -100);
    EXPECT_EQ(p.end, 12);     // the numeric prefix
    EXPECT_EQ(p.interval, 0); // no number at all
    EXPECT_EQ(p.overRun, 5);  // empty: the default
    EXPECT_EQ(p.speed, 25);   // an integer key stops at the point
    EXPECT_EQ(p.accTime, -7); // no range is applied
    EXPECT_EQ(p.dwell, 0);    // base 10
}

TEST(MeasureSettingsTest, SavedFileMatchesTheFixtureAndReadsBackInSinglePrecision)
{
    const QString file = Scratch() + "Correct.ini";
    MeasurePlan p = DefaultMeasurePlan(MeasureAxis::BallScrew);
    // 0.1 has no exact binary form and rounds differently in float and double, so the value read
    // back tells which precision it went through.
    p.start = 0.1;
    SaveMeasureSettings(p, MeasureAxis::BallScrew, file);
    // Compared as bytes, so key order, line ends and number format all count.
    EXPECT_EQ(ReadFile(file), ReadFile(testenv::SourceDir() + "/tests/gantry/data/Correct.ini"));
    MeasurePlan back;
    LoadMeasureSettings(back, MeasureAxis::BallScrew, file);
    // 0.1f widened to double is about 0.1000000015, which is why the plain 0.1 must differ.
    EXPECT_EQ(back.start, static_cast<double>(0.1f));
    EXPECT_NE(back.start, 0.1);
    // seven significant digits survive
    p.end = 123.456789;
    // Floats near 123 lie about 0.0000076 apart, so six decimals in the file are enough to find
    // the same float again.
    SaveMeasureSettings(p, MeasureAxis::BallScrew, file);
    LoadMeasureSettings(back, MeasureAxis::BallScrew, file);
    EXPECT_EQ(back.end, static_cast<double>(123.456789f));
}

TEST(MeasureSettingsTest, SectionsNeverDisturbEachOther)
{
    const QString file = Scratch() + "Correct.ini";
    // The rotary section comes with a comment line and a key the plans do not use; both have to
    // survive two saves of other sections.
    ASSERT_TRUE(
        testenv::WriteFile(file, "; kept\r\n[DDR]\r\nStartPoint=10.000000\r\nSpeed=45\r\nExtra=1\r\n"));
    MeasurePlan ball = DefaultMeasurePlan(MeasureAxis::BallScrew);
    ball.speed = 33;
    SaveMeasureSettings(ball, MeasureAxis::BallScrew, file);
    MeasurePlan linear = DefaultMeasurePlan(MeasureAxis::Linear);
    linear.interval = 2.5;
    SaveMeasureSettings(linear, MeasureAxis::Linear, file);
    MeasurePlan rotary = DefaultMeasurePlan(MeasureAxis::Rotary);
    LoadMeasureSettings(rotary, MeasureAxis::Rotary, file);
    EXPECT_EQ(rotary.start, 10);
    EXPECT_EQ(rotary.speed, 45);
    // EndPoint is missing from [DDR], so 360 is the rotary default.
    EXPECT_EQ(rotary.end, 360);
    MeasurePlan b, l;
    // Read after the linear save, so 33 also shows that the later save left the ball screw section
    // alone.
    LoadMeasureSettings(b, MeasureAxis::BallScrew, file);
    LoadMeasureSettings(l, MeasureAxis::Linear, file);
    EXPECT_EQ(b.speed, 33);
    EXPECT_EQ(l.interval, 2.5);
    EXPECT_EQ(l.speed, 400);
    const QByteArray bytes = ReadFile(file);
    EXPECT_TRUE(bytes.startsWith("; kept\r\n[DDR]\r\nStartPoint=10.000000\r\nSpeed=45\r\nExtra=1\r\n"));
}

TEST(MeasureSettingsTest, RealsUsePointDecimalsWhateverTheLocale)
{
    const QString file = Scratch() + "Correct.ini";
    // The locale belongs to the whole process. If it is not installed, setlocale returns null and
    // leaves the current one in force.
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8"); // where installed: decimal commas
    MeasurePlan p = DefaultMeasurePlan(MeasureAxis::BallScrew);
    p.interval = 2.5;
    SaveMeasureSettings(p, MeasureAxis::BallScrew, file);
    MeasurePlan back;
    LoadMeasureSettings(back, MeasureAxis::BallScrew, file);
    // Put back before the checks, so that later tests do not inherit the decimal comma.
    std::setlocale(LC_NUMERIC, "C");
    EXPECT_EQ(back.interval, 2.5);
    // The round trip would also succeed if saving and loading both used a comma, so the bytes are
    // checked for the point.
    EXPECT_TRUE(ReadFile(file).contains("Interval=2.500000"));
}
