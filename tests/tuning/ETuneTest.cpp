// The auto-tuning result table and the easy tuning on a fake link with a stepped clock: the group
// file in a scratch program folder, the parameter records in the settings object's map.
#include "tuning/kovalin/ETune.h"
#include "motion/kovalin/PositionJog.h"
#include "tuning/TuneFixture.h"

#include "params/kovalin/IniHelpers.h"
#include "params/kovalin/SysParam.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>

using namespace kovalin;
using namespace motiontest;

namespace {

// Adds to the base fixture what the result table needs: a group file that says which parameters
// belong together, and a record with address, decimals and unit for each parameter code.
class ETuneTest : public TuneTest
{
protected:
    void SetUp() override
    {
        TuneTest::SetUp();
        const QString dir = testenv::ScratchDir("etune");
        QDir(dir).mkpath("RoruZiza");
        QFile f(dir + "/RoruZiza/Tune.ini");
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs against a
        // missing group file.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The entries are uneven on purpose: P0800 stands in two groups, P0899 has no record, and
        // P0803 and P0804 carry values other than a plain 1. GroupsRowsAndColours depends on each
        // of these.
        f.write("[Speed]\r\nP0801=1\r\nP0800=1\r\nP0899=1\r\n"
                "[Position]\r\nP0802=1\r\nP0800=1\r\nP0803=yes\r\nP0804=01\r\n"
                "[Filter]\r\nP0705=1\r\n");
        // Closing flushes the text to disk before the table reads the file.
        f.close();
        SetExeDirectory(dir + "/");
        CParamMap& map = GetSysParam().m_ParamMap;
        map.RemoveAll();
        int n = 0;
        // Addresses come from the position in this list, not from the code: P0800 is at 0x0801
        // with value 100, P0801 at 0x0802 with 200, and so on to P0019 at 0x0808 with 800.
        // Reordering the list breaks the addresses used in the tests.
        for (const char* code : {"P0800", "P0801", "P0802", "P0803", "P0804", "P0705", "P0013", "P0019"}) {
            CDBPARAMETER r;
            r.m_strCode = code;
            r.m_strName = QStringLiteral("参数%1").arg(++n);
            r.m_nAddress = 0x0800 + n;
            r.m_nWidth = 16;
            r.m_nMax = 60000;
            // Only P0800 has a decimal place, so its raw 100 is shown as "10.0", while P0801's 200
            // is shown as "200".
            r.m_nDecimalPlaces = QString(code) == "P0800" ? 1 : 0;
            r.m_strUnit = "0.1Hz";
            map.SetAt(code, r);
            link.Set(static_cast<UINT>(r.m_nAddress), static_cast<UINT>(100 * n));
        }
        // Opening the page reads this register into m_nCoefficient.
        link.Set(0x3021, 80);
        link.Set(0x3024, 0);
        // The current position is 32 bits wide, hence Set32; the monitor posts it to the page.
        link.Set32(0x0924, 0);
    }
    // The parameter map and the program folder outlive a single test, so both are put back here;
    // otherwise the next test would start with these records.
    void TearDown() override
    {
        GetSysParam().m_ParamMap.RemoveAll();
        SetExeDirectory(QString());
        TuneTest::TearDown();
    }
    // Builds a page and runs its dialog start. The fault hook reads the fixture's member at each
    // call, so a test can change the fault after opening.
    std::unique_ptr<CETune> Open(MotionEnv env)
    {
        auto page = std::make_unique<CETune>(std::move(env));
        page->m_currentFault = [this] { return fault; };
        page->OnInitDialog();
        return page;
    }
    // Given to the page as the current fault. Setting a code such as "E01.0" makes a start refuse
    // with Text(6283).
    QString fault;
};

TEST_F(ETuneTest, GroupsRowsAndColours)
{
    CTuneResultTable table(&link, &GetSysParam());
    // The entries are "ALL" followed by the groups in alphabetical order, so index 2 is Position
    // and 3 is Speed, whatever their order in the file.
    EXPECT_EQ(table.GroupEntries(), (QStringList{"ALL", "Filter", "Position", "Speed"}));
    table.OnGroupChange(0);
    // P0899 is not in the map; P0800 twice shows once, where its first group has it
    QStringList codes;
    for (int r = 0; r < table.RowCount(); ++r)
        codes.append(table.RowCode(r));
    // The rows run Speed, Position, Filter as in the file, unlike the sorted entries. Inside
    // Speed, P0800 comes before P0801 although the file lists them the other way round.
    EXPECT_EQ(codes, (QStringList{"P0800", "P0801", "P0802", "P0705"}));
    table.OnGroupChange(2);
    EXPECT_EQ(table.RowCount(), 2); // "yes" and "01" are not listed
    // Columns used below: 0 is the running number, 1 the code and name, 2 the present value, 3 the
    // tuned value, 4 the raw value and 5 the unit.
    EXPECT_EQ(table.CellText(0, 0), "001");
    EXPECT_EQ(table.CellText(1, 1), QString::fromUtf8("[P0802]参数3"));
    // The record's unit is "0.1Hz"; the scale in front is dropped for display, since the decimals
    // already express it.
    EXPECT_EQ(table.CellText(1, 5), "Hz");
    EXPECT_EQ(table.CellText(1, 2), "--");

    table.OnGroupChange(3);
    int changes = 0;
    table.m_onChanged = [&] { ++changes; };
    ASSERT_TRUE(table.ReadRawValues());
    EXPECT_EQ(table.CellText(0, 4), "10.0");
    EXPECT_EQ(table.CellText(1, 4), "200");
    // Changed between the two reads so that raw and tuned values differ: 10.0 stays in column 4
    // and 15.0 appears in the others.
    link.Set(0x0801, 150);
    ASSERT_TRUE(table.ReadTunedValues());
    EXPECT_EQ(table.CellText(0, 3), "15.0");
    // The tuned read fills the present value too, so the two columns start equal and the cell is
    // plain.
    EXPECT_EQ(table.CellText(0, 2), "15.0");
    EXPECT_EQ(table.CellColour(0, 2), CTuneResultTable::kPlain);
    // Rows are banded from row 0 as even, but column 2 keeps its own colour, which tells whether
    // the value was edited by hand.
    EXPECT_EQ(table.CellColour(0, 1), CTuneResultTable::kEvenRow);
    EXPECT_EQ(table.CellColour(1, 3), CTuneResultTable::kOddRow);
    // the editor wrote a value: grey while it differs from the tuned one, white again when equal
    table.OnValueChange("P0800", 160);
    // The editor passes the unscaled number, so 160 with one decimal place is shown as 16.0.
    EXPECT_EQ(table.CellText(0, 2), "16.0");
    EXPECT_EQ(table.CellColour(0, 2), CTuneResultTable::kManualChanged);
    table.OnValueChange("P0800", 150);
    EXPECT_EQ(table.CellColour(0, 2), CTuneResultTable::kPlain);
    // A lower bound and not an exact count: the two reads and the two value changes since the hook
    // was set must bring at least four notices.
    EXPECT_GE(changes, 4);
    // Clears only the tuned side; the raw values remain for comparison.
    table.ResetTunedValues();
    EXPECT_EQ(table.CellText(0, 3), "--");
    EXPECT_EQ(table.CellText(0, 4), "10.0");
    link.SetDead(true);
    EXPECT_FALSE(table.ReadRawValues());
}

// Checks the starting speed taken from the drive's limit, then the acceleration limit, which
// follows the speed on an ordinary motor and register data on a rotary direct drive.
TEST_F(ETuneTest, SpeedAndAccDecLimits)
{
    struct Case
    {
        UINT speedLimit;
        // A limit of 900 gives 450, which is half of it, while 2000 gives 600 and not 1000.
        std::int64_t speed;
    } limits[] = {{2000, 600}, {900, 450}};
    for (const auto& c : limits) {
        link.Set(0x0011, c.speedLimit);
        // A new page for each case, because the speed limit in 0x0011 is picked up when the page
        // opens.
        auto page = Open(Env());
        EXPECT_EQ(page->m_nSpeed, c.speed);
        EXPECT_EQ(page->SpeedRangeText(), QString("rpm [1, %1]").arg(c.speedLimit));
    }
    auto page = Open(Env());
    struct AccCase
    {
        // The limit is five times the speed, held at 5000: 700 gives 3500, and 1200 would give
        // 6000 but stops at 5000.
        std::int64_t speed, limit;
    } accs[] = {{700, 3500}, {1200, 5000}, {1, 5}};
    for (const auto& c : accs) {
        page->m_nSpeed = c.speed;
        page->UpdateAccLimit();
        EXPECT_EQ(page->m_nAccLimit, c.limit);
    }
    page->m_nAccDec = 4000;
    page->m_nSpeed = 100;
    page->UpdateAccLimit();
    // A time above the new limit is pulled down to it: speed 100 allows 500, so 4000 becomes 500.
    EXPECT_EQ(page->m_nAccDec, 500);
    EXPECT_EQ(page->AccRangeText(), "ms[0, 500]");

    // rotary direct drive: from the motor data behind the access code
    MotionEnv env = Env();
    env.ddrMotor = TRUE;
    auto ddr = Open(env);
    struct DdrCase
    {
        // p13 goes to 0x0807 and p19 to 0x0808, the addresses that SetUp gave to P0013 and P0019.
        // A zero p13 must give limit 0, and the last row reaches the same 5000 ceiling.
        UINT p13, p19;
        std::int64_t speed;
        int limit;
    } ddrs[] = {{100, 7000, 300, 439}, {0, 7000, 300, 0}, {1, 60000, 600, 5000}};
    for (const auto& c : ddrs) {
        link.Set(0x0807, c.p13);
        link.Set(0x0808, c.p19);
        ddr->m_nSpeed = c.speed;
        link.ClearLog();
        ddr->UpdateAccLimit();
        EXPECT_EQ(ddr->m_nAccLimit, c.limit) << c.p13;
        // Each calculation sends the access code exactly once; clearing the log before the call
        // keeps the cases apart.
        EXPECT_EQ(link.Log(), (std::vector<Write>{{0x0500, 4660}}));
    }
    // The last case left the limit at 5000, so the 0 below shows that a failed read resets it and
    // does not keep the old value.
    link.Unmap(0x0807);
    ddr->UpdateAccLimit();
    EXPECT_EQ(ddr->m_nAccLimit, 0);
}

// Each start clears the previous obstacle and meets the next one, so the prompts come in the order
// limits, speed, ramp time, fault.
TEST_F(ETuneTest, RefusedStartsWriteNothing)
{
    auto page = Open(Env());
    page->OnBnClickedStart();
    page->SetLimits(1000, -1000);
    page->m_nSpeed = 0;
    page->OnBnClickedStart();
    page->m_nSpeed = 100;
    page->UpdateAccLimit(); // as when the speed edit loses the focus
    // One above the limit: speed 100 allows 5 * 100 = 500.
    page->m_nAccDec = 501;
    page->OnBnClickedStart();
    page->m_nAccDec = 100;
    fault = "E01.0";
    page->OnBnClickedStart();
    EXPECT_EQ(prompts, (std::vector<QString>{Text(38207), "最大运行速度超限[1, 3000]",
                                             "加减速时间超限[0, 500]", Text(6283)}));
    EXPECT_TRUE(link.Log().empty());
    EXPECT_EQ(page->m_nRunState, 0);
    // a failed raw read refuses the start before the scenario is written
    fault.clear();
    prompts.clear();
    // 0x0802 belongs to P0801, one of the rows the raw read covers.
    link.Unmap(0x0802);
    page->OnBnClickedStart();
    EXPECT_EQ(prompts, std::vector<QString>{Text(6277)});
    // Looks at the scenario and command registers only, because other writes may already have gone
    // out by now.
    EXPECT_TRUE(WritesOf({0x3022, 0x3023}).empty());
    EXPECT_EQ(page->m_nRunState, 0);
}

TEST_F(ETuneTest, StartProgressDoneAndAbort)
{
    auto page = Open(Env());
    EXPECT_EQ(page->m_nCoefficient, 80);
    page->SetLimits(100000, -100000);
    page->m_nSpeed = 300;
    page->m_nAccDec = 100;
    page->m_nScenario = 1;
    page->m_nLevel = 2;
    page->ResultTable()->OnGroupChange(0);
    // Lets the background thread finish its first cycle and go to sleep, so it does not run into
    // the start.
    ASSERT_TRUE(clock.WaitSleeps(1));
    page->OnBnClickedStart();
    ASSERT_EQ(page->m_nRunState, 1);
    // 0x301F holds the ramp scaled to 1000 rpm: 100 * 1000 / 300 = 333, fraction dropped. 0x3022
    // packs the scenario in the low bits and the level from bit 6: 1 + (2 << 6) = 129. The command
    // register comes last, after the values it acts on.
    EXPECT_EQ(
        WritesOf({0x3020, 0x301E, 0x301F, 0x3022, 0x3023}),
        (std::vector<Write>{
            {0x3020, 0}, {0x301E, 300}, {0x301F, 333}, {0x3022, 1 + (2 << 6)}, {0x3023, 1}, {0x3023, 1}}));
    EXPECT_EQ(page->m_nStartText, 38212u);
    EXPECT_TRUE(page->IsCtrlShown(CETune::IDC_ANIMATION));
    EXPECT_FALSE(page->IsCtrlEnabled(CETune::IDC_LIMIT_SETTING));
    EXPECT_EQ(page->ResultTable()->CellText(0, 4), "10.0"); // raw values read before the start
    ASSERT_TRUE(posts.WaitFor(WM_TUNE_PROGRESS));

    // Progress depends on the state alone, so a repeated state 3 stays at 30. Only state 7 moves
    // the run state to 2, finished.
    struct Step
    {
        UINT state;
        int progress, runState;
    } steps[] = {{3, 30, 1}, {3, 30, 1}, {4, 50, 1}, {5, 80, 1}, {7, 100, 2}};
    // P0800 changes while the run is on. Its tuned value must therefore be read when state 7
    // arrives, giving 14.0 next to the raw 10.0.
    link.Set(0x0801, 140);
    for (const auto& s : steps) {
        page->OnTuneState(s.state);
        EXPECT_EQ(page->m_nProgress, s.progress) << s.state;
        EXPECT_EQ(page->m_nRunState, s.runState) << s.state;
    }
    EXPECT_EQ(page->m_nStartIcon, 6169);
    EXPECT_TRUE(page->IsCtrlShown(CETune::IDC_DONE_TEXT));
    EXPECT_TRUE(page->IsCtrlEnabled(CETune::IDC_RESULT));
    EXPECT_TRUE(page->IsCtrlEnabled(CETune::IDC_SLIDER));
    EXPECT_FALSE(page->IsCtrlShown(CETune::IDC_ANIMATION));
    EXPECT_EQ(page->ResultTable()->CellText(0, 3), "14.0");

    // Raises the coefficient from 80 to 81 on the page; the register changes only with the set
    // button.
    page->OnPlus();
    EXPECT_TRUE(page->OnBnClickedSetCoefficient());
    EXPECT_EQ(link.Reg(0x3021), 81u);
    link.ClearLog();
    // The one button follows the run state: from 0 it starts, from 1 it aborts by writing 0 to
    // 0x3023, and from 2 it accepts the result by writing 2.
    page->OnBnClickedStart(); // Done
    EXPECT_EQ(WritesOf({0x3023}), (std::vector<Write>{{0x3023, 2}}));
    EXPECT_EQ(page->m_nRunState, 0);
    EXPECT_FALSE(page->IsCtrlEnabled(CETune::IDC_SLIDER));
    EXPECT_TRUE(page->IsCtrlEnabled(CETune::IDC_LIMIT_SETTING));
    page->OnTuneState(3); // still queued from the run
    EXPECT_EQ(page->m_nRunState, 0);

    // abort
    page->OnBnClickedStart();
    ASSERT_EQ(page->m_nRunState, 1);
    link.ClearLog();
    page->OnBnClickedStart();
    EXPECT_EQ(WritesOf({0x3023}), (std::vector<Write>{{0x3023, 0}}));
    EXPECT_EQ(page->m_nRunState, 0);
    EXPECT_FALSE(page->IsCtrlShown(CETune::IDC_ANIMATION));
    link.ClearLog();
    // Closing writes the abort command even though the page is already idle.
    page->OnDestroy();
    EXPECT_EQ(link.Log(), (std::vector<Write>{{0x3023, 0}}));
    EXPECT_EQ(prompts, std::vector<QString>{Text(38215)});
}

TEST_F(ETuneTest, AlarmsHeartbeatAndAFailedStartCommand)
{
    struct Case
    {
        int code;
        UINT text;
    } cases[] = {{1, 6283}, {2, 32788}, {3, 6277}};
    for (const auto& c : cases) {
        // Posts and clock are new for each case, so counts and waits start from zero. The link and
        // the connected flag are shared and have to be reset by hand.
        Posts p;
        StepClock k;
        link.Set(0x2028, 0x1000);
        link.Set(0x2002, 0);
        connected = true;
        MotionEnv env = MakeEnv(link, k, p, connected);
        env.accessCode = "4660";
        auto page = Open(env);
        page->SetLimits(10, 0);
        ASSERT_TRUE(k.WaitSleeps(1));
        // Set just below the top of the range to show the wrap: after 65534 the next heartbeat is
        // 0, so 65535 is never sent here.
        g_nTuneHeartbeat = 65534;
        link.ClearLog();
        page->OnBnClickedStart();
        ASSERT_TRUE(k.WaitSleeps(2));
        k.Advance(100);
        // Two sleepers by now, one since the opening and one since the start. Both wake on the
        // advance and sleep again, which brings the count to 4.
        ASSERT_TRUE(k.WaitSleeps(4));
        EXPECT_EQ(WritesOf({0x3006}), (std::vector<Write>{{0x3006, 65534}, {0x3006, 0}})) << c.code;
        // Each branch raises one alarm source: the status word for code 1, register 0x2002 for
        // code 2 and the lost link for code 3.
        if (c.code == 1)
            link.Set(0x2028, 0x3000);
        else if (c.code == 2)
            link.Set(0x2002, 1);
        else
            connected = false;
        k.Advance(100);
        ASSERT_TRUE(p.WaitFor(WM_TUNE_ALARM));
        prompts.clear();
        link.ClearLog();
        // Posts are only recorded, so the test calls the handler itself, as the message loop
        // would.
        page->OnTuneAlarm(c.code);
        EXPECT_EQ(prompts, std::vector<QString>{Text(c.text)});
        EXPECT_EQ(page->m_nRunState, 0);
        EXPECT_TRUE(page->IsCtrlEnabled(CETune::IDC_SPEED));
        // An alarm puts the page back to idle without sending a command to 0x3023, unlike an abort
        // by the button.
        EXPECT_TRUE(WritesOf({0x3023}).empty());
    }
    // The last case left the link disconnected, so the good state is restored before the failed
    // write is tried.
    link.Set(0x2028, 0x1000);
    link.Set(0x2002, 0);
    connected = true;
    auto page = Open(Env());
    page->SetLimits(10, 0);
    // Only the command write fails. The page must return to idle with its controls enabled and not
    // hang in a run that never began.
    link.FailWrite(0x3023);
    prompts.clear();
    page->OnBnClickedStart();
    EXPECT_EQ(prompts, std::vector<QString>{Text(6277)});
    EXPECT_EQ(page->m_nRunState, 0);
    EXPECT_TRUE(page->IsCtrlEnabled(CETune::IDC_SPEED));
}

TEST_F(ETuneTest, LimitSettingWaitsForThePositionJog)
{
    auto page = Open(Env());
    g_bPositionJogActive = TRUE;
    EXPECT_FALSE(page->CanOpenLimitSetting());
    // The flag is global; left set, it would also block later tests.
    g_bPositionJogActive = FALSE;
    EXPECT_TRUE(page->CanOpenLimitSetting());
    EXPECT_EQ(prompts, std::vector<QString>{Text(38210)});
    link.Set32(0x0924, static_cast<UINT>(-42));
    ASSERT_TRUE(posts.WaitFor(WM_TUNE_POSITION));
    ASSERT_TRUE(clock.WaitSleeps(1)); // asleep: a step taken before would not wake it
    clock.Advance(100);
    // The second sleep means the cycle after the step is complete, so the newest post carries -42
    // and not an earlier position.
    ASSERT_TRUE(clock.WaitSleeps(2));
    page->OnTunePosition(posts.All().back().second);
    EXPECT_EQ(page->m_nCurPos, -42);
}

} // namespace
