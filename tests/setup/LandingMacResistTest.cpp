// The soft-landing page, the language choice, the MAC block and the braking-resistor calculator
// without windows: the run and stop sequences by request log with the pauses stepped by the test,
// the refusals, the watch worker's done lamp, fault and link loss; the settings file; generation
// order, CRC, parse and the "already written" question; the data files, energy and judgement.
#include "setup/kovalin/LanguageSetting.h"
#include "setup/kovalin/MacAddress.h"
#include "setup/kovalin/ResistData.h"
#include "setup/kovalin/ResistanceCalc.h"
#include "setup/kovalin/SoftLanding.h"

#include "link/kovalin/ModbusRTU2.h"
#include "motion/MotionFake.h"
#include "params/kovalin/ParamByCode.h"
#include "platform/UserPrompt.h"
#include "platform/kovalin/LangText.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <deque>
#include <map>

using namespace kovalin;
using namespace motiontest;

namespace {

// The order matters: it is the order in which a run writes the parameters, and the place in this
// list gives both address and value. P1F10, the fourth, is thus 0x4003 with value 4.
const char* const kLandingCodes[] = {"P1F35", "P1F37", "P1F39", "P1F10", "P1F17", "P1F15", "P1F19",
                                     "P1F21", "P1F25", "P1F26", "P1F27", "P1F29", "P1511", "P1512"};

// The 14 parameters at 0x4000 + their place, each holding its place + 1.
class LandingCodes : public CCodeResolver
{
public:
    LandingCodes()
    {
        int i = 0;
        for (const char* code : kLandingCodes) {
            CDBPARAMETER r;
            r.m_strCode = QString::fromLatin1(code);
            r.m_strName = r.m_strCode;
            r.m_nAddress = 0x4000 + i;
            r.m_nWidth = 16;
            r.m_nMax = 65535;
            // Different values for the parameters make a swapped or repeated write visible in the
            // log.
            r.m_nCurValue = i + 1;
            m_records[r.m_strCode] = r;
            ++i;
        }
    }
    BOOL ResolveCode(const QString& code, CDBPARAMETER& out) const override
    {
        auto it = m_records.find(code);
        if (it == m_records.end())
            return FALSE;
        out = it->second;
        return TRUE;
    }
    BOOL ResolveLowWordFirst() const override { return TRUE; }

private:
    std::map<QString, CDBPARAMETER> m_records;
};

// Drives the page model with a fake link, a stepped clock and a recorded message queue. Pauses are
// queued in `steps` and run only when a test asks, while the watch worker runs on its own thread
// and is paced by the clock. Members are public because the case tables' lambdas reach them
// through a SoftLandingTest reference.
class SoftLandingTest : public ::testing::Test
{
public:
    void SetUp() override
    {
        SetUILanguage(LANG_CHINESE_SIMPLIFIED);
        platform::SetPromptHandler([this](const platform::PromptRequest& r) {
            // Prompts() copies the list under the same lock, so a prompt raised on another thread
            // cannot disturb a reader.
            std::lock_guard g(m);
            prompts.push_back(r.text);
            platform::PromptAnswer a = platform::DefaultAnswer(r);
            if (r.style & MB_YESNO)
                a.button = answer;
            return a;
        });
        link.Set(0x1F1E, 0);
    }
    void TearDown() override
    {
        // The page goes first, while the prompt handler and the fakes it refers to still exist.
        page.reset();
        platform::SetPromptHandler({});
    }

    // Builds the model at first use, so a test can arrange the drive beforehand; after
    // page.reset() the next call gives a fresh model on the same fakes.
    CSoftLandingModel& Page()
    {
        if (!page) {
            MotionEnv env = MakeEnv(link, clock, posts, connected);
            env.codes = &codes;
            // In place of a timer: stores the length and the continuation instead of waiting, so a
            // test can look at the state in the middle of a pause.
            page = std::make_unique<CSoftLandingModel>(
                env, [this](int ms, std::function<void()> step) { steps.emplace_back(ms, std::move(step)); });
        }
        return *page;
    }
    // Runs the pending pause steps in order; returns their lengths.
    std::vector<int> RunSteps()
    {
        std::vector<int> pauses;
        while (!steps.empty()) {
            // Moved out and popped before the call, because a step may queue the next one in the
            // same deque; the loop then runs that one as well.
            auto [ms, step] = std::move(steps.front());
            steps.pop_front();
            pauses.push_back(ms);
            step();
        }
        return pauses;
    }
    // Runs the whole start sequence. A failed ASSERT leaves only this helper, not the test that
    // called it.
    void StartRunning()
    {
        Page().Run();
        RunSteps();
        ASSERT_TRUE(Page().Running());
    }
    std::vector<QString> Prompts()
    {
        std::lock_guard g(m);
        return prompts;
    }
    // Hands the worker's messages from `from` on to the page, as the window does.
    size_t Dispatch(size_t from)
    {
        const auto all = posts.Messages();
        for (size_t i = from; i < all.size(); ++i) {
            if (all[i].msg == CSoftLandingModel::WM_SOFT_LANDING_DONE)
                Page().OnDone(static_cast<UINT>(all[i].w));
            else if (all[i].msg == CSoftLandingModel::WM_SOFT_LANDING_ALARM)
                Page().OnAlarm(static_cast<int>(all[i].w));
        }
        return all.size();
    }

    FakeLink link;
    StepClock clock;
    Posts posts;
    std::atomic<bool> connected{true};
    LandingCodes codes;
    std::deque<std::pair<int, std::function<void()>>> steps;
    // Declared after the link, clock, posts and codes it uses, so it is also destroyed before
    // them.
    std::unique_ptr<CSoftLandingModel> page;
    std::mutex m;
    std::vector<QString> prompts;
    int answer = IDYES;
};

// The expected parameter block: {0x4000, 1} up to {0x400D, 14}. The count 14 has to follow the
// length of kLandingCodes.
std::vector<Write> LandingParameterWrites()
{
    std::vector<Write> out;
    for (UINT i = 0; i < 14; ++i)
        out.push_back({0x4000 + i, i + 1});
    return out;
}

} // namespace

TEST_F(SoftLandingTest, RunWritesTheParametersThenTheStartRegistersWithTheirPauses)
{
    Page().SetRunMode(1); // circulate, the return box clear
    Page().Run();
    // All parameters are written inside Run() itself, before the first pause is queued.
    EXPECT_EQ(link.Log(), LandingParameterWrites());
    EXPECT_TRUE(Page().Starting());
    EXPECT_FALSE(Page().InputsEnabled());
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps.front().first, 100);
    link.ClearLog();
    // the 100 ms pause over: option, mode and enable, then the 500 ms pause before the start
    auto first = std::move(steps.front());
    steps.pop_front();
    first.second();
    // The option 0 is the clear return box and the 1 in 0x1F07 is the run mode chosen above;
    // enable follows last.
    EXPECT_EQ(link.Log(), (std::vector<Write>{{0x1F1F, 0}, {0x1F07, 1}, {0x1F29, 1}}));
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps.front().first, 500);
    // The run counts as running only after the start register is written, not once the servo is
    // enabled.
    EXPECT_FALSE(Page().Running());
    link.ClearLog();
    RunSteps();
    EXPECT_EQ(link.Log(), (std::vector<Write>{{0x1F05, 1}}));
    EXPECT_TRUE(Page().Running());
    EXPECT_FALSE(Page().InputsEnabled());
    EXPECT_TRUE(Prompts().empty());
}

TEST_F(SoftLandingTest, RefusalsBeforeTheParametersWriteNothing)
{
    struct Case
    {
        const char* name;
        std::function<void(SoftLandingTest&)> arrange;
        std::vector<QString> prompts;
    } cases[] = {
        {"e-stop declined",
         [](SoftLandingTest& t) {
             t.link.Set(0x2002, 1);
             t.answer = IDNO;
         },
         {LoadResString(6276)}},
        {"poles not identified", [](SoftLandingTest& t) { t.link.SetPoleAnswer(TRUE); }, {}},
        {"servo already enabled",
         [](SoftLandingTest& t) { t.link.Set(0x2028, 0x2000); },
         {QString::fromUtf8("设备使能冲突！")}},
        {"no answer",
         [](SoftLandingTest& t) { t.link.SetDead(true); },
         {QString::fromUtf8("设备通信已断开！")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a new model and a ready drive, because the previous case left its
        // answer, pole state or dead link behind.
        page.reset();
        link.SeedReadyDrive();
        link.SetPoleAnswer(FALSE);
        link.SetDead(false);
        answer = IDYES;
        prompts.clear();
        c.arrange(*this);
        // Cleared after arranging, so the log can hold nothing but what Run() writes.
        link.ClearLog();
        Page().Run();
        // Runs whatever was queued, to show that no write comes later after a pause either.
        RunSteps();
        EXPECT_TRUE(link.Log().empty());
        EXPECT_FALSE(Page().Running());
        EXPECT_EQ(Prompts(), c.prompts);
    }
}

TEST_F(SoftLandingTest, EmergencyStopReleasedOnYesThenRuns)
{
    link.Set(0x2002, 1);
    StartRunning();
    const auto log = link.Log();
    ASSERT_FALSE(log.empty());
    // The release of the emergency stop must come before the parameter writes; `answer` is Yes by
    // default.
    EXPECT_EQ(log.front(), (Write{0x2002, 0}));
}

TEST_F(SoftLandingTest, FailedStartWriteStopsWithTheDownloadText)
{
    // The second start register fails, so the enable and start writes that would follow must not
    // go out.
    link.FailWrite(0x1F07);
    Page().Run();
    RunSteps();
    EXPECT_FALSE(Page().Running());
    EXPECT_TRUE(Page().InputsEnabled());
    EXPECT_EQ(Prompts(), std::vector<QString>{QString::fromUtf8("下载参数失败，请检查通信是否正常。")});
    EXPECT_EQ(link.Count(0x1F29, 1), 0);
    EXPECT_EQ(link.Count(0x1F05, 1), 0);
}

TEST_F(SoftLandingTest, FailedParameterWriteStopsBeforeTheStartRegisters)
{
    link.FailWrite(0x4003); // P1F10, the fourth
    Page().Run();
    // No pause was queued, so the start registers cannot be reached later.
    EXPECT_TRUE(steps.empty());
    const std::vector<Write> all = LandingParameterWrites();
    // The log keeps the three successful writes; they are not taken back.
    EXPECT_EQ(link.Log(), std::vector<Write>(all.begin(), all.begin() + 3));
    EXPECT_FALSE(Page().Running() || Page().Starting());
    EXPECT_EQ(Prompts(), std::vector<QString>{QString::fromUtf8("参数[P1F10]下载失败。")});
}

TEST_F(SoftLandingTest, DoneLampOnlyWhileRunningAndClearedAtTheNextRun)
{
    Page().OnDone(1); // stopped: no lamp
    EXPECT_FALSE(Page().DoneLamp());
    StartRunning();
    // Once the worker sleeps, its first cycle is over and its message is in the queue, so
    // dispatching now is free of a race.
    ASSERT_TRUE(clock.WaitSleeps(1));
    size_t seen = Dispatch(0);
    EXPECT_FALSE(Page().DoneLamp()); // 0x1F1E still 0
    link.Set(0x1F1E, 1);
    // One watch cycle is 100 ms; advancing by it lets the worker read the changed register and
    // post a second time.
    clock.Advance(100);
    ASSERT_TRUE(posts.WaitForCount(CSoftLandingModel::WM_SOFT_LANDING_DONE, 2));
    seen = Dispatch(seen);
    EXPECT_TRUE(Page().DoneLamp());
    Page().Stop();
    EXPECT_TRUE(Page().DoneLamp()); // stays until the next Run
    link.Set(0x1F1E, 0);
    Page().Run();
    // The lamp goes out within Run() itself, before any queued step has been run.
    EXPECT_FALSE(Page().DoneLamp());
    RunSteps();
    Page().Stop();
}

TEST_F(SoftLandingTest, StopWritesStartEnableAndEnableAgain)
{
    StartRunning();
    link.ClearLog();
    Page().Stop();
    // Start is withdrawn before enable, and the enable register is written 0 twice; the log must
    // show both.
    EXPECT_EQ(link.Log(), (std::vector<Write>{{0x1F05, 0}, {0x1F29, 0}, {0x1F29, 0}}));
    EXPECT_FALSE(Page().Running());
    EXPECT_TRUE(Page().InputsEnabled());
    EXPECT_TRUE(Prompts().empty());

    // the last write fails: the text, and the inputs stay off until a run succeeds
    StartRunning();
    link.FailWrite(0x1F29);
    Page().Stop();
    EXPECT_FALSE(Page().Running());
    // Compare the successful stop above: the run ends either way, but only a complete stop gives
    // the inputs back.
    EXPECT_FALSE(Page().InputsEnabled());
    EXPECT_EQ(Prompts(), std::vector<QString>{QString::fromUtf8("下载参数失败，请检查通信是否正常。")});
}

TEST_F(SoftLandingTest, FaultOrLinkLossEndsTheRunWithItsText)
{
    struct Case
    {
        const char* name;
        std::function<void(SoftLandingTest&)> fail;
        const char* text;
    } cases[] = {
        {"fault at the third cycle", [](SoftLandingTest& t) { t.link.Set(0x2028, 0x3000); }, "设备故障！"},
        {"link down", [](SoftLandingTest& t) { t.connected = false; }, "设备通信已断开！"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        page.reset();
        link.SeedReadyDrive();
        connected = true;
        prompts.clear();
        // An alarm left from the previous case would satisfy the wait below too early.
        posts.Clear();
        // The clock is shared by the cases and its sleep count goes on, so the waits are relative
        // to this start.
        const int base = clock.Sleeps();
        StartRunning();
        ASSERT_TRUE(clock.WaitSleeps(base + 1));
        clock.Advance(100);
        ASSERT_TRUE(clock.WaitSleeps(base + 2));
        // two cycles passed; the third meets the failure
        link.ClearLog();
        c.fail(*this);
        clock.Advance(100);
        ASSERT_TRUE(posts.WaitFor(CSoftLandingModel::WM_SOFT_LANDING_ALARM));
        // The worker only posts; the state change, the writes and the prompt happen when the page
        // handles the message on the test's thread.
        Dispatch(0);
        EXPECT_FALSE(Page().Running());
        EXPECT_TRUE(Page().InputsEnabled());
        EXPECT_EQ(Prompts(), std::vector<QString>{QString::fromUtf8(c.text)});
        // An alarm stop sends start and enable once each, without the repeated enable write of
        // Stop().
        EXPECT_EQ(link.Log(), (std::vector<Write>{{0x1F05, 0}, {0x1F29, 0}}));
    }
}

// --- language -----------------------------------------------------------------------------------

TEST(LanguageSetting, CodeSelectsTheEntryAndTheChoiceKeepsTheFile)
{
    EXPECT_EQ(LanguageEntryOf("CHS"), 0);
    // An unknown or empty code falls back to entry 1, English.
    EXPECT_EQ(LanguageEntryOf("XYZ"), 1);
    EXPECT_EQ(LanguageEntryOf(""), 1);

    const QString dir = testenv::ScratchDir("language-setting");
    const QString path = dir + "/setting.ini";
    QFile::remove(path);
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The comment line, the neighbouring key and the equally named key in [Other] are there to
        // catch a writer that rebuilds the file or replaces the wrong line.
        f.write("; kept\r\n[Setting]\r\nLanguage=CHS\r\nFontSize=200\r\n[Other]\r\nLanguage=x\r\n");
    }
    const auto read = [&] {
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    };
    EXPECT_TRUE(StoreLanguageChoice(1, path));
    EXPECT_EQ(read(),
              QByteArray("; kept\r\n[Setting]\r\nLanguage=EN\r\nFontSize=200\r\n[Other]\r\nLanguage=x\r\n"));
    EXPECT_TRUE(StoreLanguageChoice(0, path));
    EXPECT_TRUE(StoreLanguageChoice(0, path)); // the same again: written again, unchanged
    EXPECT_EQ(read(),
              QByteArray("; kept\r\n[Setting]\r\nLanguage=CHS\r\nFontSize=200\r\n[Other]\r\nLanguage=x\r\n"));

    // no file yet: made with the one key
    QFile::remove(path);
    EXPECT_TRUE(StoreLanguageChoice(1, path));
    EXPECT_TRUE(read().contains("[Setting]"));
    EXPECT_TRUE(read().contains("Language=EN"));
}

// --- MAC address ----------------------------------------------------------------------------------

TEST(MacAddress, GenerationOrderAndItsRefusals)
{
    struct Case
    {
        const char* start;
        int count, step;
        // Three outcomes are told apart: a list, an empty list, and no value at all, which means
        // refused with a text.
        std::optional<QStringList> expected;
    } cases[] = {
        {"00:00:00:00:00:0a", 5, 3,
         QStringList{"00:00:00:00:00:0a", "00:00:00:00:00:0d", "00:00:00:00:00:0b", "00:00:00:00:00:0e",
                     "00:00:00:00:00:0c"}},
        {"00:00:00:00:00:0a", 5, 0, QStringList{}},
        {"00:00:00:00:00:0a", 5, -2, QStringList{}},
        {"00:00:00:00:00:0a", 2, 2000000000, QStringList{"00:00:00:00:00:0a", "00:00:00:00:00:0b"}},
        {"AA:BB:CC:DD:EE:FE", 2, 1, QStringList{"aa:bb:cc:dd:ee:fe", "aa:bb:cc:dd:ee:ff"}},
        {"ff:ff:ff:ff:ff:fe", 3, 1, std::nullopt}, // would pass ff:ff:ff:ff:ff:ff
        {"00:11:zz:33:44:55", 1, 1, std::nullopt},
        {"", 1, 1, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        QString refusal;
        const auto got = GenerateMacAddresses(c.start, c.count, c.step, &refusal);
        EXPECT_EQ(got, c.expected);
        // A zero or negative step gives an empty list but no refusal text.
        EXPECT_EQ(refusal.isEmpty(), c.expected.has_value());
    }
}

TEST(MacAddress, BlockParseAndCrc)
{
    const QByteArray check = "123456789";
    // 0x4B37 is the well-known check value of the Modbus CRC-16 for these nine digits.
    EXPECT_EQ(CModbusRTU2::Crc16(reinterpret_cast<const BYTE*>(check.constData()), 9), 0x4B37);
    const auto mac = ParseMacText("00:11:22:33:44:55");
    ASSERT_TRUE(mac);
    EXPECT_EQ(MacBlock(*mac), (std::array<BYTE, 8>{0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x50, 0xF5}));
    // "0:11:22:33:44:555" has the right number of characters and of groups, so each group's own
    // length must be checked too.
    for (const char* bad : {"00:11:22", "00:11:22:33:44:55:66", "00:11:22:33:44:5", "00:11:22:33:44:5g",
                            "0:11:22:33:44:555", ""})
        EXPECT_FALSE(ParseMacText(bad)) << bad;
}

// The MAC page over the link fake, starting with the four registers 0xFFD0 to 0xFFD3 at zero, like
// a device that has no address yet.
class MacPageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetUILanguage(LANG_CHINESE_SIMPLIFIED);
        for (UINT r = 0xFFD0; r < 0xFFD4; ++r)
            link.Set(r, 0);
    }
    // Writes `text`, answering the question with `yes`; the question asked is counted.
    bool Write(const QString& text, bool yes, QString* message)
    {
        return model.Write(
            text,
            [&] {
                ++questions;
                return yes;
            },
            QDateTime(QDate(2026, 12, 31), QTime(23, 59, 58)), message);
    }
    testsupport::FakeDriveLink link;
    CMacPageModel model{&link};
    int questions = 0;
};

TEST_F(MacPageTest, WritesTheBlockOnceAndMarksTheListedRow)
{
    QString message;
    ASSERT_TRUE(model.Generate("00:11:22:33:44:54", 3, 1, &message));
    ASSERT_TRUE(Write("00:11:22:33:44:55", true, &message));
    EXPECT_EQ(questions, 0); // a device with an all-zero address is not asked about
    EXPECT_EQ(message, QString::fromUtf8("写入MAC地址成功"));
    const std::vector<UINT> regs = {link.Reg(0xFFD0), link.Reg(0xFFD1), link.Reg(0xFFD2), link.Reg(0xFFD3)};
    // Two bytes share a register, the first in the high half: 00 and 11 become 0x0011. The fourth
    // register holds the two check bytes.
    EXPECT_EQ(regs, (std::vector<UINT>{0x0011, 0x2233, 0x4455, 0x50F5}));
    const auto writes = link.Requests();
    ASSERT_EQ(writes.size(), 2u); // the read of the test, then one write of four registers
    EXPECT_EQ(writes[0].Text(), "R 0xFFD0*4");
    // Modbus function 0x10 writes several registers in one request, so the address and its check
    // bytes cannot be left half written between two requests.
    EXPECT_EQ(writes[1].function, 0x10);
    EXPECT_EQ(writes[1].count, 4);
    // The written text equals the second of the generated rows ending in 54, 55 and 56.
    EXPECT_TRUE(model.Items()[1].used);
    EXPECT_EQ(model.Items()[1].time, "2026-12-31 23:59:58");
    EXPECT_FALSE(model.Items()[0].used || model.Items()[2].used);
    EXPECT_EQ(model.ReadAddress(), "00:11:22:33:44:55");

    // now written: asked; No stops it
    link.ClearRequests();
    EXPECT_FALSE(Write("00:11:22:33:44:56", false, &message));
    EXPECT_EQ(questions, 1);
    // Just the read that checks for an existing address; after No there is no write.
    EXPECT_EQ(link.Requests().size(), 1u);
    // a hand-typed address is written but marks no row
    EXPECT_TRUE(Write("0A:0B:0C:0D:0E:0F", true, &message));
    EXPECT_EQ(link.Reg(0xFFD0), 0x0A0Bu);
    EXPECT_FALSE(model.Items()[0].used || model.Items()[2].used);
}

TEST_F(MacPageTest, SilentDeviceCountsAsWrittenAndBadTextIsRefused)
{
    QString message;
    link.FailRead(0xFFD0);
    // When the registers cannot be read, the model assumes an address is there, so the user is
    // asked before anything is overwritten.
    EXPECT_TRUE(model.AlreadyWritten());
    EXPECT_EQ(model.ReadAddress(), "");
    EXPECT_FALSE(Write("00:11:22:33:44:55", false, &message));
    EXPECT_EQ(questions, 1);
    link.ClearScript();
    link.ClearRequests();
    EXPECT_FALSE(Write("00:11:22", true, &message));
    EXPECT_FALSE(message.isEmpty());
    // The text is checked before the link is used, so a malformed address costs not even the read.
    EXPECT_TRUE(link.Requests().empty());
    EXPECT_FALSE(Write("", true, &message));
    // An empty input is refused silently, and the message left from the previous call is cleared.
    EXPECT_TRUE(message.isEmpty());
    link.FailWrite(0xFFD0);
    EXPECT_FALSE(Write("00:11:22:33:44:55", true, &message));
    EXPECT_EQ(message, QString::fromUtf8("写入MAC地址失败"));
}

// --- braking resistor -----------------------------------------------------------------------------

TEST(ResistData, SampleFileSeriesRecordsAndLookup)
{
    const QByteArray sample =
        R"(<Version><A1><Servo Model="M1" InnerResistPower="40W" CapacitanceEnergy="30" OutterMinResist="40"/>)"
        R"(<Servo Model="m2" InnerResistPower="45" CapacitanceEnergy="15.5" OutterMinResist="W40"/></A1>)"
        R"(<B2/><Servo Model="ignored"/></Version>)";
    // Filled beforehand to show that parsing replaces the lists and does not append.
    QStringList series{"old"};
    QList<ServoResist> models{ServoResist{}};
    ParseServoResist(sample, series, models);
    // Every child of the root counts as a series, even B2 without models and the stray Servo
    // element, whose own attributes give no model.
    EXPECT_EQ(series, (QStringList{"A1", "B2", "Servo"}));
    ASSERT_EQ(models.size(), 2);
    const struct
    {
        const char *series, *model;
        // Numbers with a unit behind them still count ("40W" is 40), but "W40" has no leading
        // number and gives 0.
        double inner, capacitor, outer;
    } expected[] = {{"A1", "M1", 40, 30, 40}, {"A1", "m2", 45, 15.5, 0}};
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(models[i].SeriesName, expected[i].series);
        EXPECT_EQ(models[i].Model, expected[i].model);
        EXPECT_EQ(models[i].InnerResistPower, expected[i].inner);
        EXPECT_EQ(models[i].CapacitanceEnergy, expected[i].capacitor);
        EXPECT_EQ(models[i].OutterMinResist, expected[i].outer);
    }
    ServoResist found;
    // Series and model are matched without regard to case, and the record found keeps its own
    // spelling, "m2".
    EXPECT_TRUE(FindServoResist(models, "a1", "M2", found));
    EXPECT_EQ(found.Model, "m2");
    EXPECT_EQ(FiguresOf(found).innerPower, 22); // half of 45, truncated
    EXPECT_FALSE(FindServoResist(models, "B2", "M1", found));

    // An unclosed root, a wrong root and no data. In the first, the M1 entry was complete before
    // the text broke off, yet nothing partial is kept.
    for (const QByteArray& bad :
         {QByteArray("<Version><A1><Servo Model=\"M1\"/></A1>"),
          QByteArray("<Other><A1><Servo Model=\"M1\"/></A1></Other>"), QByteArray()}) {
        series = {"old"};
        models = {ServoResist{}};
        ParseServoResist(bad, series, models);
        EXPECT_TRUE(series.isEmpty() && models.isEmpty()) << bad.constData();
    }
}

// Leading blanks, a sign and an exponent are accepted, and reading stops at the first character
// that does not fit. A comma ends the number whatever the locale, and text such as "inf" gives 0.
TEST(ResistData, NumbersReadAsCDecimals)
{
    const struct
    {
        const char* text;
        double value;
    } cases[] = {{"40", 40}, {"40W", 40}, {"  -1.5e2x", -150}, {"+7", 7}, {".5", 0.5}, {"W40", 0},
                 {"", 0},    {"-", 0},    {"1,5", 1},          {"inf", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(LeadingDecimal(c.text), c.value) << c.text;
}

TEST(ResistanceCalc, MotorTypesOnlyWithTheirFile)
{
    const QString dir = testenv::ScratchDir("resist-types");
    QDir(dir).mkpath("RoruZiza");
    for (const char* name : {"Resist_R.dat", "Resist_DDR.dat", "Resist_DDL.dat"})
        QFile::remove(dir + "/RoruZiza/" + name);
    EXPECT_TRUE(AvailableMotorTypes(dir).empty());
    QFile f(dir + "/RoruZiza/Resist_DDL.dat");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The file stays empty: its existence alone makes the type available, its content is not
    // looked at here.
    f.close();
    const auto types = AvailableMotorTypes(dir);
    ASSERT_EQ(types.size(), 1u);
    EXPECT_EQ(types[0].text, "DDL");
    EXPECT_EQ(types[0].data, 1);
    const auto all = AvailableMotorTypes(testenv::BinDir());
    ASSERT_EQ(all.size(), 3u); // the shipped files
    // The list order differs from the data values (0, 2, 1), so a selection must be mapped through
    // `data`, not through its place.
    EXPECT_EQ(all[0].data, 0);
    EXPECT_EQ(all[1].data, 2);
    EXPECT_EQ(all[2].data, 1);
}

TEST(ResistanceCalc, EnergyAndJudgement)
{
    SetUILanguage(LANG_CHINESE_SIMPLIFIED);
    // Agrees with half J times w squared: 10 * (4 + 1) = 50, taken in units of 1e-4, at 314.16
    // rad/s gives 246.7.
    EXPECT_EQ(BrakingEnergy(0, 3000, 4, 10), 247);
    EXPECT_EQ(BrakingEnergy(2, 3000, 4, 10), 247);
    // The same with mass and speed: 2 * (1 + 1) = 4, and half of 4 * 9 is 18.
    EXPECT_EQ(BrakingEnergy(1, 3000, 1, 2), 18); // 3000 mm/s taken as 3 m/s

    // Builds the expected line from the text resource, so the cases name only the id and the
    // answer.
    const auto line = [](UINT id, const char* answer) { return FormatText(LoadResString(id), {answer}); };
    const DriveFigures drive{40, 20, 30}; // outer min, inner power, capacitor
    struct Case
    {
        int energy;
        double cycle;
        std::optional<std::array<QString, 3>> lines;
    } cases[] = {
        {247, 1,
         std::array<QString, 3>{line(38401, "Y"), line(38402, "N"),
                                line(38403, "Y,") + FormatText(LoadResString(38404), {"620", "40"})}},
        {29, 0, std::array<QString, 3>{line(38401, "N"), line(38402, "N"), line(38403, "N")}},
        {30, 1, std::array<QString, 3>{line(38401, "Y"), line(38402, "Y"), line(38403, "N")}},
        {40, 1, std::array<QString, 3>{line(38401, "Y"), line(38402, "Y"), line(38403, "N")}}, // P = 20
        {247, 0, std::nullopt},
        {247, -1, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.energy * 100 + c.cycle);
        QString refusal;
        const auto j = JudgeBraking(c.energy, drive, c.cycle, &refusal);
        ASSERT_EQ(j.has_value(), c.lines.has_value());
        if (!j) {
            EXPECT_EQ(refusal, LoadResString(38405));
            // Without a judgement there are no lines to compare.
            continue;
        }
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(j->lines[i], (*c.lines)[static_cast<size_t>(i)]);
    }
    // The expected lines above come from FormatText too, so this fixed text checks the placeholder
    // filling on its own.
    EXPECT_EQ(FormatText(LoadResString(38404), {"620", "40"}), QString::fromUtf8("功率>[620]W, 阻值>[40]Ω"));
}
