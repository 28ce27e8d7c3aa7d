// The command source, limit, gear-ratio and analog input pages without windows, over the
// drive-link fake: the enable tables, which values a pass sends and in which order, the texts of
// a failure, the calculators and the refusals that keep a bad ratio from the drive.
#include "setup/kovalin/SourcePages.h"
#include "params/kovalin/SysParam.h"
#include "platform/UserPrompt.h"
#include "platform/kovalin/LangText.h"
#include "setup/kovalin/GearRatio.h"
#include "support/FakeDriveLink.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <map>

using namespace kovalin;
using testsupport::FakeDriveLink;

namespace {

// Google Test makes a new fixture object for each test, so link and prompts start empty every
// time, while the parameter database behind sys is loaded once and shared by the suite. Tests put
// register values into the link, let a page model read or write through it, and then compare the
// requests it recorded. Since sys outlives the single test, a test that needs other parameter data
// wraps it, as the Codes resolver does, and leaves the shared object as it is.
class SetupModelTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        SetUILanguage(LANG_CHINESE_SIMPLIFIED);
        sys = new CSysParam;
        sys->m_strDatabaseDir = testenv::BinDir() + "/RoruZiza/Devices/";
        sys->m_strDatabase = "KV620P.mdb";
        // The database has to be open before its parameters can load. A fatal assertion returns
        // from this function at once, so a failed open never goes on to LoadParameters.
        ASSERT_TRUE(sys->OpenParamDatabase());
        ASSERT_TRUE(sys->LoadParameters());
    }
    static void TearDownTestSuite()
    {
        delete sys;
        sys = nullptr;
    }
    void SetUp() override
    {
        // Answers each prompt with its default and keeps the text, so messages can be checked
        // without a window. The lambda captures this and must not outlive the fixture.
        platform::SetPromptHandler([this](const platform::PromptRequest& r) {
            prompts.append(r.text);
            return platform::DefaultAnswer(r);
        });
        link.MapOnWrite(true);
    }
    // The empty handler drops the lambda before the fixture it points to is destroyed.
    void TearDown() override { platform::SetPromptHandler({}); }

    static UINT Address(const char* code)
    {
        CDBPARAMETER r;
        // EXPECT rather than ASSERT, because a fatal assertion needs a function returning void. An
        // unknown code is reported by name and the test runs on.
        EXPECT_TRUE(sys->GetParam(code, r)) << code;
        return UINT(r.m_nAddress);
    }
    static std::vector<UINT> Addresses(std::initializer_list<const char*> codes)
    {
        std::vector<UINT> out;
        for (const char* c : codes)
            out.push_back(Address(c));
        return out;
    }
    // Puts the database default of each value control into the link, so that a following read
    // finds something. The ASSERT leaves only this helper, not the calling test. Tests set the
    // selection registers after calling it, so their own values are the last ones in.
    void Seed(const SettingPageDesc& desc)
    {
        for (const auto& c : desc.controls) {
            CDBPARAMETER r;
            ASSERT_TRUE(sys->GetParam(c.code, r)) << c.code;
            link.Set(UINT(r.m_nAddress), UINT(r.m_nDefault));
        }
    }
    // Keeps the registers in the order they were written, repeats included, and drops the values.
    // A comparison with it therefore checks order and count too.
    std::vector<UINT> Written() const
    {
        std::vector<UINT> out;
        for (const auto& [reg, value] : link.Log())
            out.push_back(reg);
        return out;
    }
    // The codes whose values are enabled, in the page's order.
    static std::vector<std::string> Enabled(const CParamPageModel& page)
    {
        std::vector<std::string> out;
        // Values() and the description's controls are matched by index, so this works only as long
        // as both lists keep the same order.
        for (size_t i = 0; i < page.Values().size(); ++i)
            if (page.Values()[i]->IsEnabled())
                out.push_back(page.Desc().controls[i].code);
        return out;
    }

    // Owned by the suite: created in SetUpTestSuite and deleted in TearDownTestSuite. The models
    // and the static address helpers borrow it.
    static CSysParam* sys;
    FakeDriveLink link;
    QStringList prompts;
};

CSysParam* SetupModelTest::sys = nullptr;

} // namespace

// The mode decides which of the two lists count, and only a counting list can enable a value or a
// button. In the row {0, 0, 1} the mode takes A alone: A is 0, which enables P1407, while B is 1,
// the preset choice, yet the preset button stays off because B is not used. In {2, 0, 3} both
// count, so P1407 comes from A, and P0362 with the analog button from B.
TEST_F(SetupModelTest, SpeedSourceEnableTable)
{
    const struct
    {
        UINT mode, a, b;
        bool listA, listB, preset, aiButton;
        std::vector<std::string> enabled;
        std::vector<const char*> written; // after the read, what a write sends
    } cases[] = {
        {4, 0, 1, false, false, false, false, {"P2052"}, {"P1400", "P2052"}},
        {0, 1, 1, true, false, true, false, {}, {"P1400", "P1401"}},
        {0, 0, 1, true, false, false, false, {"P1407"}, {"P1400", "P1401", "P1407"}},
        {1, 0, 2, false, true, false, true, {"P0362"}, {"P1400", "P1402", "P0362"}},
        {2, 0, 3, true, true, false, true, {"P1407", "P0362"}, {"P1400", "P1401", "P1402", "P1407", "P0362"}},
        {3, 1, 0, true, true, true, false, {"P1407"}, {"P1400", "P1401", "P1402", "P1407"}},
    };
    for (const auto& c : cases) {
        CSourcePageModel page(SpeedSourcePage(), SpeedSourceTables(), &link, sys);
        Seed(SpeedSourcePage());
        // Overwrites the selections for this row after seeding; the page then has to derive its
        // whole enable state from the read.
        link.Set(0x1400, c.mode);
        link.Set(0x1401, c.a);
        link.Set(0x1402, c.b);
        link.ClearRequests();
        QString error;
        ASSERT_TRUE(page.ReadFromDrive(error)) << error.toStdString();
        // A read fetches all six registers whatever the mode is, with the selections first. Only
        // the write below leaves out what is disabled.
        EXPECT_EQ(link.ReadAddresses(), (std::vector<UINT>{0x1400, 0x1401, 0x1402, Address("P1407"),
                                                           Address("P2052"), Address("P0362")}));
        EXPECT_EQ(page.SourceA().IsEnabled(), c.listA) << c.mode;
        EXPECT_EQ(page.SourceB().IsEnabled(), c.listB) << c.mode;
        EXPECT_EQ(page.PresetEnabled(), c.preset) << c.mode << c.a;
        EXPECT_EQ(page.AnalogButtonEnabled(), c.aiButton) << c.mode << c.a;
        EXPECT_EQ(Enabled(page), c.enabled) << c.mode << c.a;
        link.ClearRequests();
        ASSERT_TRUE(page.WriteToDrive(error));
        // A write sends the mode, then the lists in use, then the enabled values. With mode 4 that
        // is P1400 and P2052 alone, so P1401 and P1402 keep what the drive holds.
        std::vector<UINT> expected;
        for (const char* code : c.written)
            expected.push_back(Address(code));
        EXPECT_EQ(Written(), expected) << c.mode << c.a;
    }
}

// Mode and B stay at 0 while A runs through its values. Here 1 already means an analog source,
// where the speed table has the preset speeds, so 1 and 2 both enable P0363 and the analog button,
// and the preset button never comes on.
TEST_F(SetupModelTest, TorqueSourceUsesItsOwnTable)
{
    CSourcePageModel page(TorqueSourcePage(), TorqueSourceTables(), &link, sys);
    Seed(TorqueSourcePage());
    const struct
    {
        UINT a;
        std::vector<std::string> enabled;
        bool aiButton;
    } cases[] = {{0, {"P1513"}, false}, {1, {"P0363"}, true}, {2, {"P0363"}, true}, {3, {}, false}};
    for (const auto& c : cases) {
        link.Set(0x1500, 0);
        link.Set(0x1501, c.a);
        link.Set(0x1502, 0);
        QString error;
        ASSERT_TRUE(page.ReadFromDrive(error));
        EXPECT_TRUE(page.Mode().IsEnabled());
        EXPECT_TRUE(page.SourceA().IsEnabled());
        EXPECT_FALSE(page.SourceB().IsEnabled());
        EXPECT_FALSE(page.PresetEnabled());
        EXPECT_EQ(page.AnalogButtonEnabled(), c.aiButton) << c.a;
        EXPECT_EQ(Enabled(page), c.enabled) << c.a;
    }
    // The last row left A at 3, so the return to 0 shows that the defaults replace what was read.
    page.ShowDefaultValues();
    EXPECT_EQ(page.Mode().Selection(), 0);
    EXPECT_EQ(page.SourceA().Selection(), 0);
    EXPECT_EQ(page.SourceB().Selection(), 0);
}

// A mode of 7 matches no entry, so the selection becomes -1 and the lists keep the enable state
// they had from the database's mode 0: A on, B off. The source rule still runs on that state. A is
// 2 and enables P0362 and the analog button, while B's 1 has no effect.
TEST_F(SetupModelTest, ModeBeyondTheListRunsOnlyTheSourceRule)
{
    CSourcePageModel page(SpeedSourcePage(), SpeedSourceTables(), &link, sys);
    ASSERT_EQ(page.Mode().Selection(), 0); // the database's mode: A alone
    Seed(SpeedSourcePage());
    link.Set(0x1400, 7);
    link.Set(0x1401, 2);
    link.Set(0x1402, 1);
    QString error;
    ASSERT_TRUE(page.ReadFromDrive(error));
    EXPECT_EQ(page.Mode().Selection(), -1);
    EXPECT_TRUE(page.SourceA().IsEnabled());
    EXPECT_FALSE(page.SourceB().IsEnabled());
    EXPECT_EQ(Enabled(page), (std::vector<std::string>{"P0362"}));
    EXPECT_TRUE(page.AnalogButtonEnabled());
    // a write has no mode to send: it stops at once
    link.ClearRequests();
    EXPECT_FALSE(page.WriteToDrive(error));
    EXPECT_EQ(error, QString::fromUtf8("参数[速度指令来源模式]下载失败。"));
    EXPECT_TRUE(link.Requests().empty());
    // Defaults come from the database without touching the link, which is why the request list is
    // still empty at the end. They also give the mode a valid selection again.
    page.ShowDefaultValues();
    EXPECT_EQ(page.Mode().Selection(), 0);
    EXPECT_EQ(page.SourceA().Selection(), 0);
    EXPECT_EQ(page.SourceB().Selection(), 1);
    EXPECT_TRUE(link.Requests().empty());
}

// Each page stops at its first failed transfer. The speed page gets through the mode and fails on
// source A, the pulse page fails on its only selection, and the limit page on its second one.
TEST_F(SetupModelTest, FailedSelectionTransfersNameTheLink)
{
    const QString lost = QString::fromUtf8("通信异常");
    CSourcePageModel speed(SpeedSourcePage(), SpeedSourceTables(), &link, sys);
    CPulseSourcePageModel pulse(&link, sys);
    CTorqueLimitPageModel limit(&link, sys);
    link.FailRead(0x1401);
    link.Set(0x1400, 0);
    link.Set(0x1300, 0);
    link.FailRead(0x1300);
    link.Set(0x1503, 0);
    link.FailRead(0x1509);
    QString error;
    EXPECT_FALSE(speed.ReadFromDrive(error));
    EXPECT_EQ(error, lost);
    EXPECT_FALSE(pulse.ReadFromDrive(error));
    EXPECT_EQ(error, LoadResString(6277));
    EXPECT_FALSE(limit.ReadFromDrive(error));
    EXPECT_EQ(error, LoadResString(6277));
    // The failed reads are recorded too, and no value register follows them: two addresses for
    // speed, one for pulse, two for limit.
    EXPECT_EQ(link.ReadAddresses(), (std::vector<UINT>{0x1400, 0x1401, 0x1300, 0x1503, 0x1509}));
    link.ClearRequests();
    link.FailWrite(0x1400);
    EXPECT_FALSE(speed.WriteToDrive(error));
    EXPECT_EQ(error, lost);
    link.FailWrite(0x1300);
    EXPECT_FALSE(pulse.WriteToDrive(error));
    EXPECT_EQ(error, LoadResString(6277));
    // One failed write from each page and nothing after it.
    EXPECT_EQ(link.Requests().size(), 2u);
}

// Choices whose texts sort against their values: the entry of the register's value is shown and
// its value written.
TEST_F(SetupModelTest, SourceListsGoByValueNotBySortedText)
{
    // Passes every code on to the shared database but replaces the choices of P1400, so that an
    // entry's position differs from its value. Value 1, for example, lies at position 3. A page
    // that mixed up the two would pass with the real list and fail here.
    struct Codes : CCodeResolver
    {
        BOOL ResolveCode(const QString& code, CDBPARAMETER& out) const override
        {
            if (!sys->GetParam(code, out))
                return FALSE;
            if (code == "P1400")
                out.m_arrSelects = {{4, "A: communication"},
                                    {0, "B: source A"},
                                    {2, "C: A + B"},
                                    {1, "D: source B"},
                                    {3, "E: switched"}};
            return TRUE;
        }
        BOOL ResolveLowWordFirst() const override { return TRUE; }
    } codes;
    CSourcePageModel page(SpeedSourcePage(), SpeedSourceTables(), &link, &codes);
    Seed(SpeedSourcePage());
    link.Set(0x1400, 1);
    link.Set(0x1401, 0);
    link.Set(0x1402, 1);
    QString error;
    ASSERT_TRUE(page.ReadFromDrive(error));
    EXPECT_EQ(page.Mode().Entries()[page.Mode().Selection()], "D: source B");
    EXPECT_FALSE(page.SourceA().IsEnabled()); // mode 1: B alone
    EXPECT_TRUE(page.SourceB().IsEnabled());
    link.ClearRequests();
    // Select only moves the selection. Without a window there is no signal, so the test calls the
    // change handler itself to have the enable rules run.
    page.Mode().Select(0); // "A: communication"
    page.OnSourceModeChanged();
    EXPECT_EQ(Enabled(page), (std::vector<std::string>{"P2052"}));
    ASSERT_TRUE(page.WriteToDrive(error));
    // The first entry carries the value 4, so 4 has to be sent; its position would have been 0.
    EXPECT_EQ(link.Log().front(), FakeDriveLink::Write(0x1400, 4));
}

// The list works by position here: a register value of 2 is shown as position 1, and the write
// sends that 1. Unlike the speed page, it writes all four values even while none of them is
// enabled.
TEST_F(SetupModelTest, PulseSourceWritesItsPositionAndEveryValue)
{
    CPulseSourcePageModel page(&link, sys);
    EXPECT_EQ(page.Source(), 0);
    EXPECT_FALSE(page.PresetEnabled());
    Seed(PulseSourcePage());
    link.Set(0x1300, 2);
    QString error;
    ASSERT_TRUE(page.ReadFromDrive(error));
    EXPECT_EQ(page.Source(), 1);
    EXPECT_TRUE(page.PresetEnabled());
    EXPECT_TRUE(Enabled(page).empty());
    EXPECT_EQ(link.ReadAddresses(), (std::vector<UINT>{0x1300, Address("P1313"), Address("P1314"),
                                                       Address("P0774"), Address("P0775")}));
    link.ClearRequests();
    ASSERT_TRUE(page.WriteToDrive(error));
    std::vector<UINT> expected = {0x1300};
    for (UINT a : Addresses({"P1313", "P1314", "P0774", "P0775"}))
        expected.push_back(a);
    EXPECT_EQ(Written(), expected);
    EXPECT_EQ(link.Log().front(), FakeDriveLink::Write(0x1300, 1));
    page.ShowDefaultValues();
    EXPECT_EQ(page.Source(), 0);
    EXPECT_EQ(Enabled(page).size(), 4u);
}

// Two independent halves. The torque source governs P1504 to P1508 and the speed source P1510 to
// P1512, and the enabled set is the sum of both. For 2/2 the torque half gives P1505 to P1508 and
// the speed half adds P1510.
TEST_F(SetupModelTest, LimitSourcesEnableTheirLimits)
{
    CTorqueLimitPageModel page(&link, sys);
    Seed(TorqueLimitPage());
    const struct
    {
        UINT torque, speed;
        std::vector<std::string> enabled;
    } cases[] = {
        {0, 0, {"P1505", "P1506", "P1511", "P1512"}},
        {1, 1, {"P1504", "P1511", "P1512"}},
        {2, 2, {"P1505", "P1506", "P1507", "P1508", "P1510"}},
        {3, 0, {"P1505", "P1506", "P1504", "P1511", "P1512"}},
        {4, 9, {"P1505", "P1506", "P1504", "P1510"}}, // a speed source without an entry: P1510
        {8, 0, {"P1511", "P1512"}},                   // nor a torque source: nothing of its half
    };
    for (const auto& c : cases) {
        link.Set(0x1503, c.torque);
        link.Set(0x1509, c.speed);
        QString error;
        ASSERT_TRUE(page.ReadFromDrive(error));
        EXPECT_EQ(Enabled(page), c.enabled) << c.torque << "/" << c.speed;
    }
    link.Set(0x1503, 1);
    link.Set(0x1509, 2);
    link.ClearRequests();
    QString error;
    ASSERT_TRUE(page.ReadFromDrive(error));
    // Both sources and all eight values are read, whatever is enabled.
    EXPECT_EQ(link.ReadAddresses().size(), 2u + 8u);
    link.ClearRequests();
    ASSERT_TRUE(page.WriteToDrive(error));
    // With sources 1 and 2 only P1504 and P1510 are enabled, yet the write sends all ten
    // registers. P1504 comes after P1508 because the page's order counts, not the number.
    EXPECT_EQ(Written(), Addresses({"P1503", "P1509", "P1505", "P1506", "P1507", "P1508", "P1504", "P1510",
                                    "P1511", "P1512"}));
    page.ShowDefaultValues();
    EXPECT_EQ(page.TorqueSource().Selection(), 0);
    EXPECT_EQ(page.SpeedSource().Selection(), 0);
    EXPECT_EQ(Enabled(page), (std::vector<std::string>{"P1505", "P1506", "P1511", "P1512"}));
}

// P0922 appears in both boxes, at index 3 and index 7. It has two decimals, so the raw 25 reads as
// 0.25, and the texts 0.30 and 0.40 go out as 30 and 40. The second write lands last and decides
// what the drive keeps.
TEST_F(SetupModelTest, AnalogInputWritesTheSharedValueTwice)
{
    CAnalogInputPageModel page(&link, sys);
    Seed(AnalogInputPage());
    link.Set(Address("P0922"), 25);
    QString error;
    ASSERT_TRUE(page.ReadFromDrive(error));
    EXPECT_EQ(page.Values()[3]->Text(), "0.25");
    EXPECT_EQ(page.Values()[7]->Text(), "0.25");
    page.Values()[3]->SetText("0.30");
    page.Values()[7]->SetText("0.40");
    link.ClearRequests();
    page.OnWrite(nullptr);
    EXPECT_EQ(Written(), Addresses({"P0364", "P0346", "P0344", "P0922", "P0365", "P0350", "P0348", "P0922"}));
    EXPECT_EQ(link.Reg(Address("P0922")), 40u); // the AI2 box's value stays
    EXPECT_EQ(prompts, QStringList{QString::fromUtf8("下载成功")});

    link.ClearRequests();
    page.ZeroDrift(1, nullptr);
    page.ZeroDrift(2, nullptr);
    // Both corrections use the same register, and the written value is the number of the input.
    EXPECT_EQ(link.Log(), (std::vector<FakeDriveLink::Write>{{0x200F, 1}, {0x200F, 2}}));
    EXPECT_EQ(prompts.mid(1),
              (QStringList{QString::fromUtf8("AI1零点校正成功"), QString::fromUtf8("AI2零点校正成功")}));
    link.SetDead(true);
    page.ZeroDrift(1, nullptr);
    // The three are the download message and the two corrections from before the link went dead.
    EXPECT_EQ(prompts.size(), 3); // a failure says nothing
}

TEST(GearCalculators, UnitsPerRevolution)
{
    // Starts from the mechanism's default fields, applies one change to its own copy and returns
    // the result, so each row shows only what differs from the defaults.
    const auto with = [](Mechanism m, auto change) {
        GearCalcFields f = GearCalcFields::Defaults(m);
        change(f);
        return GearUnitsPerRevolution(m, f);
    };
    const auto same = [](GearCalcFields&) {};
    // The result is cut to a whole number: 5 / 0.0003 is 16666.67 and gives 16666. The round
    // mechanisms count with 3.14 for pi, so a pulley of 10 at 0.001 gives 3.14 * 10 / 0.001 =
    // 31400. In direct mode loadUnits is the answer and n has no influence. A zero n or m, or an
    // increment that is not positive, yields no value.
    const struct
    {
        std::optional<double> got;
        std::optional<double> expected;
    } cases[] = {
        {with(Mechanism::BallScrew, same), 10000},
        {with(Mechanism::Disc, same), 36000},
        {with(Mechanism::Pulley, same), 31400},
        {with(Mechanism::RackAndPinion, same), 31400},
        {with(Mechanism::RollerBelt, same), 31400},
        {with(Mechanism::Disc, [](GearCalcFields& f) { f.n = 2; }), 18000},
        {with(Mechanism::Pulley, [](GearCalcFields& f) { f.p = 10, f.increment = 0.001; }), 31400},
        {with(Mechanism::BallScrew, [](GearCalcFields& f) { f.p = 5, f.increment = 0.0003; }), 16666},
        {with(Mechanism::BallScrew, [](GearCalcFields& f) { f.p = 3, f.increment = 0.0001; }), 30000},
        {with(Mechanism::Disc,
              [](GearCalcFields& f) { f.incrementMode = false, f.n = 3, f.loadUnits = 5000; }),
         5000},
        {with(Mechanism::BallScrew, [](GearCalcFields& f) { f.n = 0; }), std::nullopt},
        {with(Mechanism::BallScrew, [](GearCalcFields& f) { f.m = 0; }), std::nullopt},
        {with(Mechanism::RollerBelt, [](GearCalcFields& f) { f.increment = 0; }), std::nullopt},
        {with(Mechanism::RollerBelt, [](GearCalcFields& f) { f.increment = -0.1; }), std::nullopt},
    };
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(cases[i].got, cases[i].expected) << i;
}

// The steps build on each other: the calculated denominator of 10000, the manual pair read from
// the link and the last refusal text are carried from one block to the next, so moving a block
// changes what later ones expect.
TEST_F(SetupModelTest, GearRatioPassesAndRefusals)
{
    CGearRatioModel gear(&link, sys);
    QString refusal;
    ASSERT_TRUE(gear.Calc(Mechanism::BallScrew, GearCalcFields::Defaults(Mechanism::BallScrew), refusal));
    // 1048576 / 10000 = 104.8576, with the denominator from the ball screw's defaults.
    EXPECT_DOUBLE_EQ(gear.m_dManualRatio, 104.8576);
    EXPECT_DOUBLE_EQ(gear.m_dCalcRatio, 104.8576);
    EXPECT_EQ(FormatGearNumber(gear.m_dCalcRatio), "104.8576");

    // calculated mode: P0105 not read yet, the numerator is 2^20
    gear.m_bManual = false;
    QString error;
    ASSERT_TRUE(gear.WriteToDrive(error));
    EXPECT_EQ(link.Log(), (std::vector<FakeDriveLink::Write>{{0x1303, 1048576}, {0x1305, 10000}}));
    link.Set32(0x1303, 5);
    link.Set32(0x1305, 3);
    link.Set32(0x0105, 131072);
    // The read fills the manual pair from 0x1303 and 0x1305 and takes the calculated numerator
    // from 0x0105.
    ASSERT_TRUE(gear.ReadFromDrive(error));
    EXPECT_EQ(gear.m_nManualNumerator, 5u);
    EXPECT_EQ(gear.m_nCalcNumerator, 131072u);
    EXPECT_EQ(gear.m_nCalcDenominator, 10000u); // only Calc changes it
    link.ClearRequests();
    ASSERT_TRUE(gear.WriteToDrive(error));
    EXPECT_EQ(link.Log(), (std::vector<FakeDriveLink::Write>{{0x1303, 131072}, {0x1305, 10000}}));

    // refused before anything is written
    GearCalcFields zero = GearCalcFields::Defaults(Mechanism::Disc);
    zero.incrementMode = false;
    zero.loadUnits = 0;
    EXPECT_FALSE(gear.Calc(Mechanism::Disc, zero, refusal));
    // The refusal names the upper bound, the largest unsigned 32-bit number.
    EXPECT_TRUE(refusal.contains("4294967295"));
    GearCalcFields huge = GearCalcFields::Defaults(Mechanism::BallScrew);
    // 1e6 / 1e-6 is 1e12, far beyond 32 bits, so it is refused and the old denominator stays.
    huge.p = 1e6, huge.increment = 1e-6;
    // Without clearing, the text of the previous refusal would satisfy the check that follows.
    refusal.clear();
    EXPECT_FALSE(gear.Calc(Mechanism::BallScrew, huge, refusal));
    EXPECT_FALSE(refusal.isEmpty());
    EXPECT_EQ(gear.m_nCalcDenominator, 10000u);
    GearCalcFields none = GearCalcFields::Defaults(Mechanism::BallScrew);
    none.m = 0;
    refusal.clear();
    EXPECT_FALSE(gear.Calc(Mechanism::BallScrew, none, refusal));
    EXPECT_TRUE(refusal.isEmpty()); // no value: nothing to say, nothing changes
    gear.m_bManual = true;
    gear.SetManual(7, 0);
    // The pair 7 and 0 has no quotient, so the ratio shown is still 5 / 3 from the read. The zero
    // itself is taken over, and that is what makes the next write refuse.
    EXPECT_DOUBLE_EQ(gear.m_dManualRatio, 5.0 / 3.0); // kept
    link.ClearRequests();
    EXPECT_FALSE(gear.WriteToDrive(error));
    EXPECT_EQ(error, QString::fromUtf8("电子齿轮比分母不能为0。"));
    EXPECT_TRUE(link.Requests().empty());

    // a failed numerator leaves the denominator unwritten; reads name what failed
    gear.SetManual(7, 2);
    link.FailWrite(0x1303);
    EXPECT_FALSE(gear.WriteToDrive(error));
    EXPECT_EQ(error, QString::fromUtf8("参数[电子齿轮比分子]下载失败。"));
    EXPECT_EQ(link.Requests().size(), 1u);
    link.FailRead(0x1305);
    EXPECT_FALSE(gear.ReadFromDrive(error));
    EXPECT_EQ(error, QString::fromUtf8("参数[电子齿轮比分母]上传失败。"));

    gear.ShowDefaultValues();
    EXPECT_EQ(gear.m_nManualNumerator, 1048576u);
    EXPECT_EQ(gear.m_nManualDenominator, 10000u);
}

// Blanks around a number are accepted. 4294967296 is one more than a DWORD holds, and 1e999 is
// beyond a double. A refused text leaves the earlier value in place, which the second check for 42
// shows.
TEST(GearFields, ExchangeRefusesWhatIsNoNumber)
{
    DWORD u = 9;
    double d = 9;
    EXPECT_TRUE(ParseGearUnsigned(" 42 ", u));
    EXPECT_EQ(u, 42u);
    for (const char* bad : {"-1", "1.5", "abc", "", "4294967296"})
        EXPECT_FALSE(ParseGearUnsigned(bad, u)) << bad;
    EXPECT_EQ(u, 42u);
    EXPECT_TRUE(ParseGearReal("0.0003", d));
    EXPECT_DOUBLE_EQ(d, 0.0003);
    for (const char* bad : {"x", "", "1e999"})
        EXPECT_FALSE(ParseGearReal(bad, d)) << bad;
}
