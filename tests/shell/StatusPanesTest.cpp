// Status-bar panes made from one poll's values, against a real fault dictionary file.
#include "params/kovalin/DeviceErrorTable.h"
#include "platform/kovalin/LangText.h"
#include "shell/kovalin/StatusPoll.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <sqlite3.h>

using namespace kovalin;

namespace {

// Writes a small fault dictionary as an SQLite file, which the suite loads once and
// MakeStatusPanes consults when it turns a poll's values into pane texts and colours. The function
// is called without a window; what must survive from one refresh to the next, the blink phase and
// the current fault text, is held by the fixture and passed in. The cases cover a lost connection,
// the states, units and languages, the blinking stop pane and the fault grades.
QString MakeDictionary()
{
    const QString path =
        testenv::ScratchDir(QStringLiteral("statuspanes_%1").arg(QCoreApplication::applicationPid())) +
        "/InnerData_En.sqlite";
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
    const char* sql = "CREATE TABLE Table_GlbError(Code TEXT, T1 TEXT, T2 TEXT, T3 TEXT, T4 TEXT, T5 TEXT);"
                      "CREATE TABLE Table_DeviceError(Code TEXT, Device TEXT);"
                      // 0x2000 resettable; 0x4000/0x8000 grade: none 1, 0x4000 2, both 3, 0x8000 alone 0.
                      "INSERT INTO Table_GlbError VALUES('0x1A122000','Overcurrent','','','','');"
                      "INSERT INTO Table_GlbError VALUES('0x1B204000','Encoder fault','','','','');"
                      "INSERT INTO Table_GlbError VALUES('0x1C30E000','Overload warning','','','','');"
                      "INSERT INTO Table_GlbError VALUES('0x1D408000','Odd grade','','','','');";
    // Fault 0x10000A12 finds row 0x1A122000, whose upper half is the fault's top digit 1 followed
    // by its code A12. The low half holds the flags: 0xE000 is 0x8000 + 0x4000 + 0x2000, so grade
    // 3 and resettable, while 0x4000 alone is grade 2 and not resettable.
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    return path;
}

class StatusPanes : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        SetUILanguage(LANG_ENGLISH_US);
        // Loaded once for the suite, as the cases just read the table.
        ASSERT_TRUE(s_faults.LoadFromDatabase(MakeDictionary()));
    }
    // Each call updates m_blink and m_fault, so repeated calls in one test act as successive
    // refreshes. Every test gets a new fixture and starts from no blink and an empty fault.
    std::array<PaneLook, PaneCount> Make(bool connected, const StatusValues& values, bool linear = false)
    {
        return MakeStatusPanes(connected, values, s_faults, linear, m_blink, m_fault);
    }
    static CDeviceErrorTable s_faults;
    bool m_blink = false;
    QString m_fault;
};
CDeviceErrorTable StatusPanes::s_faults;

} // namespace

TEST_F(StatusPanes, DisconnectedShowsDashes)
{
    // The values look like live data, to prove that a lost connection overrides them all.
    StatusValues values;
    values.firmware = "V1.2";
    values.state = 1;
    values.fault = 0x10000A12;
    values.estop = TRUE;
    m_fault = "stale";
    // Two refreshes, because a blinking pane would be white on one of them anyway.
    for (int refresh = 0; refresh < 2; ++refresh) {
        const auto panes = Make(false, values);
        EXPECT_EQ(panes[PaneFirmware].text, "MCU: --");
        EXPECT_EQ(panes[PaneState].text, "--");
        EXPECT_EQ(panes[PaneState].background, QColor(Qt::white));
        EXPECT_EQ(panes[PaneEStop].text, "E-Stop");
        EXPECT_EQ(panes[PaneEStop].background, QColor(Qt::white)); // no blinking while disconnected
        EXPECT_EQ(panes[PaneFault].text, "[Double click to view details >>]Message");
        EXPECT_EQ(panes[PaneFault].background, QColor(Qt::white));
        for (int pane : {PaneTorque, PaneSpeed, PanePosition})
            EXPECT_EQ(panes[pane].text, "--");
        // The text left by an earlier fault must be cleared too.
        EXPECT_EQ(m_fault, "");
    }
}

TEST_F(StatusPanes, StatePaneByMeaning)
{
    struct Case
    {
        int state;
        const char* text;
        DWORD colorRef;
    } cases[] = {
        {1, "RDY", 0xF7F5C1},  {2, "RUN", 0x40FF00}, {3, "ERR", 0x0000FF},
        {4, "NRDY", 0x80FFFF}, {0, "", 0xFFFFFF},    {5, "", 0xFFFFFF},
    };
    // States 0 and 5 lie just outside the known range 1 to 4 and give an empty text on white.
    for (const Case& c : cases) {
        StatusValues values;
        values.state = c.state;
        const auto panes = Make(true, values);
        EXPECT_EQ(panes[PaneState].text, c.text) << c.state;
        EXPECT_EQ(panes[PaneState].background, ColorFromRef(c.colorRef)) << c.state;
    }
    // A fault is red: COLORREF 0x0000FF is red 255, not blue.
    EXPECT_EQ(ColorFromRef(0x0000FF), QColor(255, 0, 0));
    // A COLORREF holds blue, green and red from the high byte down, so 0x1B49E9 has red 0xE9,
    // green 0x49 and blue 0x1B.
    EXPECT_EQ(ColorFromRef(0x1B49E9), QColor(0xE9, 0x49, 0x1B));
}

TEST_F(StatusPanes, ValuesAndUnits)
{
    StatusValues values;
    values.firmware = "10203";
    values.torque = -12;
    values.speed = 3000;
    values.position = -123456;
    auto panes = Make(true, values);
    EXPECT_EQ(panes[PaneFirmware].text, "MCU: 10203");
    // Numbers are right-aligned in eleven characters: -12 gets eight blanks, 3000 seven and
    // -123456 four.
    EXPECT_EQ(panes[PaneTorque].text, "Torque：        -12 ");
    EXPECT_EQ(panes[PaneSpeed].text, "Speed：       3000 rpm");
    EXPECT_EQ(panes[PanePosition].text, "Pos：    -123456 ");
    panes = Make(true, values, true);
    // A linear motor changes the unit and not the number.
    EXPECT_EQ(panes[PaneSpeed].text, "Speed：       3000 mm/s");

    SetUILanguage(LANG_CHINESE_SIMPLIFIED);
    panes = Make(true, values);
    // The texts were already made in the call above, so the language can go back before they are
    // checked.
    SetUILanguage(LANG_ENGLISH_US);
    EXPECT_EQ(panes[PaneTorque].text, QString::fromUtf8("转矩：        -12 指令"));
    EXPECT_EQ(panes[PaneEStop].text, QString::fromUtf8("急停"));
}

TEST_F(StatusPanes, EmergencyStopBlinksEachRefresh)
{
    StatusValues values;
    values.estop = TRUE;
    QList<QColor> seen;
    // The first refresh with the stop active must already be coloured; then white and colour
    // alternate.
    for (int i = 0; i < 4; ++i)
        seen.append(Make(true, values)[PaneEStop].background);
    EXPECT_EQ(seen, QList<QColor>({ColorFromRef(0x1B49E9), Qt::white, ColorFromRef(0x1B49E9), Qt::white}));
    values.estop = FALSE;
    // Two calls again, so that a blink phase left over from the loop would show.
    EXPECT_EQ(Make(true, values)[PaneEStop].background, QColor(Qt::white));
    EXPECT_EQ(Make(true, values)[PaneEStop].background, QColor(Qt::white));
}

TEST_F(StatusPanes, FaultPaneByGrade)
{
    struct Case
    {
        DWORD fault;
        // Grades 1 and 2 put E before the code and grade 3 puts A; grade 0 shows the prefix alone,
        // and a code that has no row is shown without letter or reset note.
        const char* text;
        // A fault missing from the dictionary gets the same colour as grade 2.
        DWORD colorRef;
        // What the call leaves in m_fault: the code, a dot and the fault's top digit, so
        // 0x10000A12 gives A12.1. It is filled in even when the pane shows no text for the fault.
        const char* current;
    } cases[] = {
        {0x10000A12, "[Double click to view details >>][Can Reset] EA12.1 Overcurrent", 0x1B49E9, "A12.1"},
        {0x10000B20, "[Double click to view details >>][Cannot Reset] EB20.1 Encoder fault", 0x5174EE,
         "B20.1"},
        {0x10000C30, "[Double click to view details >>][Can Reset] AC30.1 Overload warning", 0x80FFFF,
         "C30.1"},
        {0x10000D40, "[Double click to view details >>]", 0xFFFFFF, "D40.1"},      // no grade: empty text
        {0x10000E50, "[Double click to view details >>]E50.1", 0x5174EE, "E50.1"}, // not in the dictionary
        {0, "[Double click to view details >>]Message", 0xFFFFFF, ""},
    };
    for (const Case& c : cases) {
        StatusValues values;
        values.fault = c.fault;
        const auto panes = Make(true, values);
        EXPECT_EQ(panes[PaneFault].text, QString::fromUtf8(c.text)) << std::hex << c.fault;
        EXPECT_EQ(panes[PaneFault].background, ColorFromRef(c.colorRef)) << std::hex << c.fault;
        EXPECT_EQ(m_fault, c.current) << std::hex << c.fault;
    }
}
