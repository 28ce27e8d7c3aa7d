// The motor setup wizard's pages without windows, over the drive-link fake and the sample models of
// a linear (KV810L) and a rotary (KV810R) direct drive: the feedback code, the paging and its
// result map, the resistance/inductance identification by request log, the back-EMF conversion,
// the overload presets and the offline pages.
#include "setup/kovalin/MotorSetupPages.h"

#include "motion/MotionFake.h"
#include "params/kovalin/SysParam.h"
#include "platform/UserPrompt.h"
#include "platform/kovalin/LangText.h"
#include "sim/drive/DriveSim.h"
#include "support/FakeDriveLink.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <QMap>

using namespace kovalin;
using setup::CWizardPaging;
using setup::WizardValues;

namespace {

// The records of a sample model, some of them changed by the test.
class FixtureCodes : public CCodeResolver
{
public:
    // Loads the model's database from the test output folder. A failure is only remembered in
    // m_ok, which SetUp checks before a test uses the records.
    explicit FixtureCodes(const QString& model)
    {
        m_sys.m_strDatabaseDir = testenv::BinDir() + "/RoruZiza/Devices/";
        m_sys.m_strDatabase = model + ".mdb";
        m_ok = m_sys.OpenParamDatabase() && m_sys.LoadParameters();
    }
    bool Ok() const { return m_ok; }
    // A removed code wins over a changed one, and both win over the database, so a test can alter
    // a model without touching its file.
    BOOL ResolveCode(const QString& code, CDBPARAMETER& out) const override
    {
        if (m_removed.contains(code))
            return FALSE;
        if (auto it = m_changed.find(code); it != m_changed.end()) {
            out = *it;
            return TRUE;
        }
        return m_sys.GetParam(code, out);
    }
    BOOL ResolveLowWordFirst() const override { return TRUE; }
    // An unknown code gives a default-made record instead of a failure. Tests take a copy here,
    // alter it and hand it back through Change.
    CDBPARAMETER Record(const QString& code) const
    {
        CDBPARAMETER r;
        ResolveCode(code, r);
        return r;
    }
    void Change(const CDBPARAMETER& r) { m_changed[r.m_strCode] = r; }
    void Remove(const QString& code) { m_removed << code; }
    // The drive holds every parameter at its default.
    void Seed(testsupport::FakeDriveLink& link) const
    {
        // Read straight from the model file, so changes made through Change or Remove do not
        // affect the seeded registers.
        std::vector<sim::ModelParameter> rows;
        ASSERT_TRUE(sim::ReadModelParameters((m_sys.m_strDatabaseDir + m_sys.m_strDatabase).toStdString(),
                                             rows, nullptr));
        for (const auto& row : rows) {
            // Any width other than 16 is stored as a 32-bit value.
            if (row.width == 16)
                link.Set(row.address, UINT(row.raw));
            else
                link.Set32(row.address, UINT(row.raw));
        }
    }

private:
    CSysParam m_sys;
    bool m_ok = false;
    QMap<QString, CDBPARAMETER> m_changed;
    QStringList m_removed;
};

// Notes what the pages ask of the wizard window: whether Back is enabled, the text of Next, and
// which step box is highlighted.
struct TestHost : setup::IWizardHost
{
    bool back = true;
    QString next;
    bool current[3] = {false, false, false};
    void EnableBack(bool enable) override { back = enable; }
    void SetNextText(const QString& text) override { next = text; }
    void ColourStep(int step, bool now) override { current[step] = now; }
};

// Runs the page models without any window: calls a page would make to its window end in TestHost,
// posted messages in posts, and prompts in a list. The fake link starts with the linear model's
// defaults and a ready drive. Identification runs on a worker whose sleeps block on a step clock,
// so a test must wait for the worker to fall asleep before it advances the time.
class MotorWizardTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetUILanguage(LANG_CHINESE_SIMPLIFIED);
        ASSERT_TRUE(linear.Ok());
        ASSERT_TRUE(rotary.Ok());
        linear.Seed(link);
        // Follows the model's defaults, so the ready state is what the pages find.
        link.SeedReadyDrive();
        link.MapOnWrite(true);
        platform::SetPromptHandler([this](const platform::PromptRequest& r) {
            prompts.push_back(r.text);
            return platform::DefaultAnswer(r);
        });
    }
    void TearDown() override { platform::SetPromptHandler({}); }

    // The environment keeps a pointer to codes and references into the fixture, so both must
    // outlive the page that uses it.
    MotionEnv Env(const CCodeResolver& codes)
    {
        MotionEnv env;
        env.link = &link;
        env.sleep = [this](int ms, const std::atomic<bool>& quit) {
            {
                // The lock covers only the note, not the sleep: a worker sleeping with it held
                // would block a test that calls Sleeps().
                std::lock_guard g(sleepLock);
                sleeps.push_back(ms);
            }
            clock.Sleep(ms, quit);
        };
        env.post = [this](UINT msg, WPARAM w, LPARAM l) { posts.Post(msg, w, l); };
        env.connected = [this] { return connected.load(); };
        env.accessCode = QStringLiteral("9052");
        env.codes = &codes;
        return env;
    }
    // The three linear pages attached to the host, initialised as the wizard does.
    struct LinearPages
    {
        setup::CMotorDataPageModel motor;
        CDDFeedbackPageModel feedback;
        setup::COverloadPageModel overload;
        CWizardPaging paging;
        LinearPages(MotionEnv env, TestHost& host, bool online)
            : motor(env, MotorWizardTexts(), LinearMotorDataDesc()), feedback(env, MotorWizardTexts(), false),
              overload(env, MotorWizardTexts(), true)
        {
            // The index is both the step number and the order of paging, so the values are
            // collected in this order too.
            setup::CWizardPageModel* pages[] = {&motor, &feedback, &overload};
            for (int i = 0; i < 3; ++i) {
                // Attach comes first, as it tells the page whether it is online, and Init loads
                // its values according to that.
                pages[i]->Attach(&host, i, online);
                pages[i]->Init();
                // The page pointer is copied into the callback because the local array is gone
                // when Finish collects. Paging therefore points at the members, and the struct
                // must stay where it was made.
                paging.Add(pages[i], [p = pages[i]](WizardValues& v) { p->Collect(v); });
            }
        }
    };
    std::vector<std::string> Wire() const
    {
        std::vector<std::string> out;
        for (const auto& r : link.Requests())
            out.push_back(r.Text());
        return out;
    }
    // Returns a copy taken under the lock, since the worker may be adding to the list.
    std::vector<int> Sleeps()
    {
        std::lock_guard g(sleepLock);
        return sleeps;
    }
    UINT Raw(const FixtureCodes& codes, const char* code, double value)
    {
        return UINT(codes.Record(code).ValueToRaw(value));
    }
    // Formatted the way the request log writes addresses, so the result can be put straight into
    // an expected line.
    std::string Reg(const FixtureCodes& codes, const char* code)
    {
        char text[16];
        std::snprintf(text, sizeof text, "0x%04X", unsigned(codes.Record(code).m_nAddress));
        return text;
    }

    FixtureCodes linear{QStringLiteral("KV810L")};
    FixtureCodes rotary{QStringLiteral("KV810R")};
    testsupport::FakeDriveLink link;
    motiontest::StepClock clock;
    motiontest::Posts posts;
    // Atomic because the worker may ask for it while a test changes it.
    std::atomic<bool> connected{true};
    std::mutex sleepLock;
    std::vector<int> sleeps;
    std::vector<QString> prompts;
    TestHost host;
};

// The code is composed digit by digit after a prefix of 31 for linear or 21 for rotary motors. In
// 31227 the first 2 is the absolute type, the next 2 the BISS signal and the 7 the 26-bit count. A
// choice of -1 leaves its digit at 0, except that without a type the whole code is 0.
TEST(FeedbackCode, ComposedFromTheChoices)
{
    const struct
    {
        bool rotary;
        FeedbackChoice choice;
        int code;
    } cases[] = {
        {false, {0, 1, -1}, 31120},  // incremental sine/cosine
        {false, {0, 0, -1}, 31110},  // incremental ABZ
        {false, {1, 0, 1}, 31227},   // absolute, BISS, 26 bit
        {true, {1, 0, 0}, 21221},    // rotary absolute 17 bit
        {true, {1, 0, 5}, 21229},    // rotary absolute 32 bit
        {false, {-1, 0, 0}, 0},      // no type: 0
        {false, {0, -1, -1}, 31100}, // no signal: tens 0
        {false, {1, 0, -1}, 31220},  // no bit count: units 0
        {false, {1, -1, 1}, 31207},
    };
    // The two motor kinds have separate bit-count lists: index 1 gives the digit 7 for linear,
    // index 0 the digit 1 for rotary.
    for (const auto& c : cases)
        EXPECT_EQ(ComposeFeedbackCode(c.rotary, c.choice, c.rotary ? RotaryBitCounts() : LinearBitCounts()),
                  c.code)
            << c.code;
}

TEST_F(MotorWizardTest, FeedbackCodeOfTheDriveIsShownAndKept)
{
    CDDFeedbackPageModel page(Env(linear), MotorWizardTexts(), false);
    page.Decode(31227);
    EXPECT_EQ(page.m_choice.type, 1);
    // The absolute type offers a single signal, so its tens digit 2 is index 0 here, while in the
    // incremental list 2 is index 1.
    EXPECT_EQ(page.m_signals, QStringList{LoadResString(38707)});
    EXPECT_EQ(page.m_choice.signal, 0);
    EXPECT_TRUE(page.m_bBitsShown);
    EXPECT_EQ(page.m_choice.bits, 1); // 26 bit
    page.Decode(31520);               // hundreds neither 1 nor 2: absolute
    EXPECT_EQ(page.m_choice.type, 1);
    // The units digit 0 matches no entry, so no bit count is chosen, not the first one.
    EXPECT_EQ(page.m_choice.bits, -1); // no bit count has item data 0
    page.Decode(31120);
    EXPECT_EQ(page.m_choice.type, 0);
    EXPECT_EQ(page.m_signals.size(), 2);
    EXPECT_EQ(page.m_choice.signal, 1);
    EXPECT_FALSE(page.m_bBitsShown);

    // read from the drive, then Next and Back: Finish still gives the drive's code
    link.Set(0x0100, 31227);
    // The register is set before this line because the pages read the drive while they are
    // constructed.
    LinearPages pages(Env(linear), host, true);
    EXPECT_EQ(pages.feedback.FeedbackCode(), 31227);
    ASSERT_EQ(pages.paging.Next(), CWizardPaging::Step::Moved);
    ASSERT_EQ(pages.paging.Next(), CWizardPaging::Step::Moved);
    // Going back activates the feedback page a second time, which must not reset the choice to a
    // default.
    ASSERT_EQ(pages.paging.Back(), CWizardPaging::Step::Moved);
    EXPECT_EQ(pages.feedback.FeedbackCode(), 31227);
    ASSERT_EQ(pages.paging.Next(), CWizardPaging::Step::Moved);
    ASSERT_EQ(pages.paging.Next(), CWizardPaging::Step::Finished);
    EXPECT_EQ(pages.paging.Values().at("P0100"), 31227);
}

TEST_F(MotorWizardTest, PagingAndTheResultMap)
{
    LinearPages pages(Env(linear), host, true);
    EXPECT_FALSE(host.back); // the first page disables Back
    EXPECT_TRUE(host.current[0]);
    // Back on the first page is refused by the paging itself, not only by the disabled button.
    EXPECT_EQ(pages.paging.Back(), CWizardPaging::Step::Stayed);
    EXPECT_EQ(pages.paging.Current(), 0);

    ASSERT_EQ(pages.paging.Next(), CWizardPaging::Step::Moved);
    EXPECT_TRUE(host.back);
    EXPECT_FALSE(host.current[0]);
    EXPECT_TRUE(host.current[1]);
    ASSERT_EQ(pages.paging.Next(), CWizardPaging::Step::Moved);
    // The last page changes the text of the Next button, and going back has to restore it.
    EXPECT_EQ(host.next, LoadResString(38704));
    ASSERT_EQ(pages.paging.Back(), CWizardPaging::Step::Moved);
    EXPECT_EQ(host.next, LoadResString(38703));
    EXPECT_FALSE(host.current[2]);
    ASSERT_EQ(pages.paging.Next(), CWizardPaging::Step::Moved);

    // the overload page refuses: its box stays grey while it stays current
    pages.overload.m_strGain = "401";
    // The gain of 401 is just above the limit of 400, so the page refuses to finish.
    EXPECT_EQ(pages.paging.Next(), CWizardPaging::Step::Stayed);
    EXPECT_FALSE(host.current[2]);
    ASSERT_EQ(prompts.size(), 1u);
    EXPECT_EQ(prompts[0], QString::fromUtf8("过载保护增益超出设定范围[25, 400]"));
    // Choosing a preset replaces the refused gain and also sets the multiple, which is why both
    // come out as 90 below.
    pages.overload.ChoosePreset(setup::COverloadPageModel::kU);
    ASSERT_EQ(pages.paging.Next(), CWizardPaging::Step::Finished);

    // every page's codes, with what was loaded where nothing was typed
    const WizardValues& v = pages.paging.Values();
    const QStringList codes = {"P0011", "P0013", "P0015", "P0017", "P0018", "P0019",
                               "P0022", "P0023", "P0024", "P0025", "P0029", "P0030",
                               "P0005", "P0100", "P0124", "P0125", "P0814", "P0823"};
    for (const QString& c : codes)
        EXPECT_EQ(v.count(c), 1u) << c.toStdString();
    // Together with the loop, the size shows that no further code slipped into the result.
    EXPECT_EQ(v.size(), size_t(codes.size()));
    EXPECT_DOUBLE_EQ(v.at("P0011"), 2.5); // KV810L's default
    EXPECT_DOUBLE_EQ(v.at("P0022"), 0.36);
    // No separate value was entered for P0024, so it takes that of P0023.
    EXPECT_DOUBLE_EQ(v.at("P0024"), v.at("P0023"));
    EXPECT_EQ(v.at("P0814"), 90);
    EXPECT_EQ(v.at("P0823"), 90);
    EXPECT_EQ(v.at("P0100"), 31120); // KV810L's default, read at opening
}

TEST(WizardPaging, LaterPageWinsAndPagesAreAddedOnce)
{
    struct Page : setup::IWizardPage
    {
        BOOL OnWizardBack() override { return TRUE; }
        BOOL OnWizardNext() override { return TRUE; }
        BOOL OnSetActive(int) override { return TRUE; }
    } a, b;
    CWizardPaging paging;
    EXPECT_TRUE(paging.Add(&a, [](WizardValues& v) { v["P0001"] = 1, v["P0002"] = 2; }));
    // Neither the repeated page nor the null one is added, so two steps are enough to finish.
    EXPECT_FALSE(paging.Add(&a, {}));
    EXPECT_FALSE(paging.Add(nullptr, {}));
    EXPECT_TRUE(paging.Add(&b, [](WizardValues& v) { v["P0001"] = 5; }));
    ASSERT_EQ(paging.Next(), CWizardPaging::Step::Moved);
    ASSERT_EQ(paging.Next(), CWizardPaging::Step::Finished);
    // The pages share P0001: the 1 from the first is overwritten by the 5 from the second, while
    // P0002 survives.
    EXPECT_EQ(paging.Values(), (WizardValues{{"P0001", 5}, {"P0002", 2}}));
}

TEST_F(MotorWizardTest, LineValuesAreCheckedAsThePhaseValuesWritten)
{
    setup::CMotorDataPageModel page(Env(linear), MotorWizardTexts(), LinearMotorDataDesc());
    page.Attach(&host, 0, true);
    page.Init();
    EXPECT_EQ(page.Text(7), "0.720"); // line resistance = 2 × P0022 (0.360)
    EXPECT_EQ(page.Text(8), "2.84");
    EXPECT_EQ(page.RangeText(7), QString::fromUtf8("Ω [0.000, 65.535]"));
    // P0022 holds at most 65.535: a line resistance of 100 is a phase resistance of 50
    page.SetText(7, "100");
    // Accepted although 100 is above the displayed limit, because the halved value is what gets
    // checked.
    EXPECT_TRUE(page.OnWizardNext());
    // 140 halves to 70, above 65.535; the message names the phase resistance for that reason.
    page.SetText(7, "140");
    EXPECT_FALSE(page.OnWizardNext());
    ASSERT_EQ(prompts.size(), 1u);
    EXPECT_EQ(prompts[0], QString::fromUtf8("相电阻超出设定范围[0.000, 65.535]"));
    // Back to a valid resistance, so the next refusal can only come from the inductance.
    page.SetText(7, "1");

    // P0024 is checked only while the phase values are known
    CDBPARAMETER q = linear.Record("P0024");
    q.m_nMax = 100; // 1.00 mH
    linear.Change(q);
    // A line inductance of 3 is 1.5 per phase, above the limit of 1.00 just given to P0024.
    page.SetText(8, "3");
    EXPECT_FALSE(page.OnWizardNext());
    page.m_bPhaseUnknown = true;
    EXPECT_TRUE(page.OnWizardNext());

    WizardValues v;
    page.Collect(v);
    // The collected values are phase values, half of the entered 1 and 3.
    EXPECT_DOUBLE_EQ(v.at("P0022"), 0.5);
    EXPECT_DOUBLE_EQ(v.at("P0023"), 1.5);
    EXPECT_DOUBLE_EQ(v.at("P0024"), 1.5);
}

TEST_F(MotorWizardTest, IdentificationRefusedWhenNotReadyOrOutOfRange)
{
    setup::CMotorDataPageModel page(Env(linear), MotorWizardTexts(), LinearMotorDataDesc());
    page.Attach(&host, 0, true);
    page.Init();
    link.ClearRequests();
    for (UINT state : {2u, 3u, 0u}) { // enabled, fault, not ready
        // The state sits in the bits from 12 upwards; only the value 1 counts as ready.
        link.Set(0x2028, state << 12);
        page.StartIdentify();
        EXPECT_TRUE(page.m_bIdentifyEnabled);
    }
    ASSERT_EQ(prompts.size(), 3u);
    EXPECT_EQ(prompts[2], QString::fromUtf8("伺服处于非Rdy状态，无法启动辨识！"));
    // The state is read first, so a refusal leaves the drive without a single write.
    EXPECT_TRUE(link.Log().empty());

    prompts.clear();
    link.Set(0x2028, 1u << 12);
    page.SetText(0, "700"); // P0011 holds at most 655.35
    page.StartIdentify();
    ASSERT_EQ(prompts.size(), 1u);
    EXPECT_TRUE(prompts[0].startsWith(QString::fromUtf8("连续电流超出设定范围")));
    // The access code was already sent when the range check failed, but no parameter followed it.
    EXPECT_EQ(link.Log(), (std::vector<testsupport::FakeDriveLink::Write>{{0x0500, 9052}}));
    EXPECT_TRUE(page.m_bIdentifyEnabled);
    EXPECT_FALSE(page.IsIdentifying());

    // a failed start write is told, and the button comes back
    prompts.clear();
    page.SetText(0, "3");
    // The last write of the start sequence fails, after the parameters have gone through.
    link.FailWrite(0x2004);
    page.StartIdentify();
    EXPECT_EQ(prompts, std::vector<QString>{LoadResString(6277)});
    EXPECT_TRUE(page.m_bIdentifyEnabled);
    link.FailWrite(testsupport::FakeDriveLink::kNoRegister);
}

TEST_F(MotorWizardTest, IdentificationSequenceAndResult)
{
    setup::CMotorDataPageModel page(Env(linear), MotorWizardTexts(), LinearMotorDataDesc());
    std::vector<std::pair<int, std::function<void()>>> scheduled;
    // Keeps the delayed step instead of running a timer, so the test decides when the wait is
    // over.
    page.SetScheduler(
        [&](int ms, std::function<void()> step) { scheduled.emplace_back(ms, std::move(step)); });
    page.Attach(&host, 0, true);
    page.Init();
    link.Set(0x2028, 1u << 12);
    link.ClearRequests();
    // With two decimal places, 3.5 and 10 become the 350 and 1000 in the expected writes.
    page.SetText(0, "3.5");
    page.SetText(2, "10");
    page.StartIdentify();
    EXPECT_FALSE(page.m_bIdentifyEnabled);
    ASSERT_EQ(scheduled.size(), 1u);
    EXPECT_EQ(scheduled[0].first, 3000);
    const std::vector<std::string> start = {"R 0x2028", "W 0x0500=9052", "W " + Reg(linear, "P0011") + "=350",
                                            "W " + Reg(linear, "P0015") + "=1000", "W 0x2004=1"};
    EXPECT_EQ(Wire(), start);

    // after the wait: the measurement starts and the watch reads 0x2011 and 0x2028 every 500 ms
    link.ScriptReads(0x2011, {2, 2, 0});
    CDBPARAMETER r = linear.Record("P0022");
    // Four decimal places show that the result is converted with the record's own precision: 12345
    // becomes 1.2345.
    r.m_nDecimalPlaces = 4; // the drive's result 1.2345 ohm per phase
    linear.Change(r);
    link.Set(UINT(r.m_nAddress), 12345);
    // Leaves only the requests of the measuring phase in the log.
    link.ClearRequests();
    scheduled[0].second();
    // The scripted reads 2, 2 and 0 make three rounds with two sleeps between them.
    for (int n = 1; n <= 2; ++n) { // the clock moves on while the worker sleeps
        // The worker must be asleep before the clock moves, otherwise the advance could come too
        // early to wake it.
        ASSERT_TRUE(clock.WaitSleeps(n));
        clock.Advance(500);
    }
    ASSERT_TRUE(posts.WaitFor(setup::WM_RL_IDENTIFY_RESULT));
    EXPECT_EQ(posts.All().back(), (std::pair<UINT, WPARAM>{1026, 1}));
    // One start write, then three rounds of both registers; the third round finds 0 and ends the
    // watch.
    const std::vector<std::string> watch = {"W 0x2011=2", "R 0x2011", "R 0x2028", "R 0x2011",
                                            "R 0x2028",   "R 0x2011", "R 0x2028"};
    EXPECT_EQ(Sleeps(), (std::vector<int>{500, 500}));
    EXPECT_EQ(Wire(), watch);

    link.ClearRequests();
    // Posts are only recorded here, so the test delivers the result itself.
    page.OnIdentifyResult(1);
    EXPECT_EQ(Wire(), (std::vector<std::string>{"W 0x0500=9052", "R " + Reg(linear, "P0022"),
                                                "R " + Reg(linear, "P0023")}));
    // Twice the phase value: 2 * 1.2345 = 2.469.
    EXPECT_EQ(page.Text(7), "2.469");
    EXPECT_TRUE(page.m_bIdentifyEnabled);
    EXPECT_TRUE(prompts.empty());
}

TEST_F(MotorWizardTest, IdentificationFaultAndStopByNext)
{
    setup::CMotorDataPageModel page(Env(linear), MotorWizardTexts(), LinearMotorDataDesc());
    std::function<void()> later;
    page.SetScheduler([&](int, std::function<void()> step) { later = std::move(step); });
    page.Attach(&host, 0, true);
    page.Init();
    link.Set(0x2028, 1u << 12);
    // The register stays at 2, so the measurement cannot end by itself.
    link.Set(0x2011, 2);
    page.StartIdentify();
    later();
    // The first round has passed with a ready drive, so the fault set next is seen in the second
    // one.
    ASSERT_TRUE(clock.WaitSleeps(1));
    link.Set(0x2028, 3u << 12); // a servo fault while it measures
    clock.Advance(500);
    ASSERT_TRUE(posts.WaitFor(setup::WM_RL_IDENTIFY_RESULT));
    EXPECT_EQ(posts.All().back().second, 0u);
    // A result of 0 leads to the failure message.
    page.OnIdentifyResult(0);
    EXPECT_EQ(prompts, std::vector<QString>{QString::fromUtf8("电阻电感辨识失败")});

    // Next while it measures stops waiting; nothing arrives later
    link.Set(0x2028, 1u << 12);
    prompts.clear();
    const size_t before = posts.All().size();
    // The sleep count runs on from the first part, so the second worker is recognised by one sleep
    // more.
    const int sleepsBefore = clock.Sleeps();
    page.StartIdentify();
    later();
    ASSERT_TRUE(clock.WaitSleeps(sleepsBefore + 1));
    EXPECT_TRUE(page.IsIdentifying());
    // Next is allowed during the measurement; it ends the watch and gives the button back.
    EXPECT_TRUE(page.OnWizardNext());
    EXPECT_FALSE(page.IsIdentifying());
    EXPECT_TRUE(page.m_bIdentifyEnabled);
    // The drive now reports the end and time moves on, yet the stopped watch may not post a
    // result.
    link.Set(0x2011, 0);
    clock.Advance(5000);
    page.OnIdentifyResult(1); // one posted before the stop would be dropped as well
    EXPECT_EQ(posts.All().size(), before);
    EXPECT_TRUE(prompts.empty());

    // Next during the wait before the start: the measurement never starts
    link.ClearRequests();
    page.StartIdentify();
    // Leaves the page while the delayed step is still pending; that step is then run late and has
    // to do nothing.
    EXPECT_TRUE(page.OnWizardNext());
    later();
    for (const auto& request : link.Requests())
        EXPECT_NE(request.address, 0x2011);
}

TEST_F(MotorWizardTest, RotaryPageBackEmfAndIdentificationWrites)
{
    // Overwrites the registers seeded from the linear model wherever the rotary one uses the same
    // addresses.
    rotary.Seed(link);
    setup::CMotorDataPageModel page(Env(rotary), MotorWizardTexts(), RotaryMotorDataDesc());
    std::function<void()> later;
    page.SetScheduler([&](int, std::function<void()> step) { later = std::move(step); });
    page.Attach(&host, 0, true);
    page.Init();
    EXPECT_EQ(page.Text(5), "32.50"); // P0025 as read
    EXPECT_EQ(page.Text(6), QString::number(32.5 / setup::BackEmfFactor(), 'f', 2));
    EXPECT_NEAR(setup::BackEmfFactor(), 181.38, 0.005);
    page.SetText(5, "181.38");
    // Entering exactly the factor as the line value gives 1.00 in the phase field.
    EXPECT_EQ(page.Text(6), "1.00");
    page.SetText(6, "2"); // the phase field follows only while the line one is not chosen
    EXPECT_EQ(page.Text(5), "181.38");
    // Now the phase field leads: 2 * 181.38 = 362.76 goes into the line field.
    page.SetBackEmfLineMode(false);
    page.SetText(6, "2");
    EXPECT_EQ(page.Text(5), "362.76");
    // An empty phase value does not clear the line value or turn it into 0.
    page.SetText(6, "");
    EXPECT_EQ(page.Text(5), "362.76");
    page.SetText(5, "32.5");

    link.Set(0x2028, 1u << 12);
    link.ClearRequests();
    page.StartIdentify();
    std::vector<UINT> written;
    for (const auto& w : link.Log())
        written.push_back(w.first);
    std::vector<UINT> expected = {0x0500};
    // The order is part of the check and is not ascending: P0025 and P0021 come before P0019.
    for (const char* code :
         {"P0011", "P0013", "P0015", "P0017", "P0018", "P0025", "P0021", "P0019", "P0022", "P0023"})
        expected.push_back(UINT(rotary.Record(code).m_nAddress));
    expected.push_back(0x2004);
    EXPECT_EQ(written, expected);
    // The resistance is written as the phase value of 0.36 in raw form, not as the doubled one on
    // display.
    EXPECT_EQ(link.Count(UINT(rotary.Record("P0022").m_nAddress), Raw(rotary, "P0022", 0.36)), 1);
    // The delayed step was never run, so the pending identification is ended here.
    page.StopIdentify();

    WizardValues v;
    page.Collect(v);
    EXPECT_EQ(v.count("P0029"), 0u);
    EXPECT_DOUBLE_EQ(v.at("P0025"), 32.5); // only the line value
    EXPECT_DOUBLE_EQ(v.at("P0021"), 5);
    EXPECT_EQ(v.size(), 11u);
}

TEST_F(MotorWizardTest, OverloadPresets)
{
    // Each preset gives both values the same number, so 120 with 110 can only be shown as custom.
    link.Set(UINT(linear.Record("P0814").m_nAddress), 120);
    link.Set(UINT(linear.Record("P0823").m_nAddress), 110);
    setup::COverloadPageModel page(Env(linear), MotorWizardTexts(), true);
    page.Attach(&host, 2, true);
    page.Init();
    EXPECT_EQ(page.m_nPreset, setup::COverloadPageModel::kCustom);
    EXPECT_TRUE(page.m_bEditsEnabled);
    EXPECT_EQ(page.m_strGain, "120");
    EXPECT_EQ(page.m_strMultiple, "110");
    const struct
    {
        int preset;
        const char* value;
    } cases[] = {{0, "100"}, {1, "90"}, {2, "85"}};
    for (const auto& c : cases) {
        // A preset fills both fields and locks them.
        page.ChoosePreset(c.preset);
        EXPECT_EQ(page.m_strGain, c.value);
        EXPECT_EQ(page.m_strMultiple, c.value);
        EXPECT_FALSE(page.m_bEditsEnabled);
    }
    page.ChoosePreset(setup::COverloadPageModel::kCustom);
    // Switching to custom keeps the last preset's 85 as the starting point and only unlocks the
    // fields.
    EXPECT_EQ(page.m_strGain, "85");
    EXPECT_TRUE(page.m_bEditsEnabled);
    // The gain is still a valid 85, so the refusal comes from the multiple.
    page.m_strMultiple = "9x";
    EXPECT_FALSE(page.OnWizardNext());
    EXPECT_EQ(prompts.back(), QString::fromUtf8("请输入一个整数。"));

    setup::COverloadPageModel rotaryPage(Env(rotary), MotorWizardTexts(), false);
    // The choice is ignored, leaving the page on custom.
    rotaryPage.ChoosePreset(setup::COverloadPageModel::kBarrel); // not on the rotary page
    EXPECT_EQ(rotaryPage.m_nPreset, setup::COverloadPageModel::kCustom);
}

TEST_F(MotorWizardTest, OfflinePagesSendNothing)
{
    connected = false;
    link.ClearRequests();
    // The pages are told they are offline, so their Init may not read the drive.
    LinearPages pages(Env(linear), host, false);
    EXPECT_TRUE(link.Requests().empty());
    for (int f = 0; f < 10; ++f)
        EXPECT_TRUE(pages.motor.Text(f).isEmpty());
    // The ranges come from the parameter records and are there without a drive.
    EXPECT_FALSE(pages.motor.RangeText(0).isEmpty());
    EXPECT_FALSE(pages.motor.m_bPhaseUnknownEnabled);
    EXPECT_EQ(pages.feedback.m_choice.type, 0); // incremental with its two signals
    EXPECT_EQ(pages.feedback.m_signals.size(), 2);
    // The motor page is left although its fields are empty, so blank values pass when offline.
    ASSERT_EQ(pages.paging.Next(), CWizardPaging::Step::Moved);
    ASSERT_EQ(pages.paging.Next(), CWizardPaging::Step::Moved);
    ASSERT_EQ(pages.paging.Next(), CWizardPaging::Step::Finished);
    // The code of the first choices: incremental type with the ABZ signal.
    EXPECT_EQ(pages.paging.Values().at("P0100"), 31110);
    // An empty field is collected as 0; its code is not left out.
    EXPECT_EQ(pages.paging.Values().at("P0011"), 0);
    EXPECT_TRUE(link.Requests().empty());
}

TEST_F(MotorWizardTest, TemperatureSensorLeftOutWithoutAChoice)
{
    link.Set(UINT(linear.Record("P0005").m_nAddress), 7); // no such choice
    CDDFeedbackPageModel page(Env(linear), MotorWizardTexts(), false);
    page.Attach(&host, 1, true);
    page.Init();
    EXPECT_TRUE(page.m_bHasTemperature);
    // A value that matches no choice leaves the selection empty instead of falling back to the
    // first one.
    EXPECT_EQ(page.m_nTemperature, -1);
    WizardValues v;
    page.Collect(v);
    // Without a selection the code stays out of the result, so the wizard does not overwrite the
    // drive's 7.
    EXPECT_EQ(v.count("P0005"), 0u);
    page.ChooseTemperature(1);
    page.Collect(v);
    EXPECT_EQ(v.at("P0005"), 1);
    EXPECT_EQ(v.at("P0124"), 1000); // collected for an optical scale as well

    // When the model has no such parameter, the page has no temperature choice at all.
    linear.Remove("P0005");
    CDDFeedbackPageModel without(Env(linear), MotorWizardTexts(), false);
    without.Init();
    EXPECT_FALSE(without.m_bHasTemperature);
}

} // namespace
