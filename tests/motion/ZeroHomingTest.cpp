// Homing without its window on a fake link with a stepped clock: the method table and its
// cascade, the parameter checks, reads and writes, enable, start, the end reports and closing.
#include "motion/kovalin/ZeroHoming.h"
#include "motion/MotionFake.h"

#include "params/kovalin/SysParam.h"
#include "platform/Sync.h"
#include "platform/UserPrompt.h"
#include "platform/kovalin/LangText.h"

#include <gtest/gtest.h>

#include <thread>

using namespace kovalin;
using namespace motiontest;

namespace {

const QString O3 = QString::fromUtf8("以外部原点开关为原点");
const QString N = QString::fromUtf8("负方向");
const QString NR = QString::fromUtf8("不反转");
const QString S4 = QString::fromUtf8("原点开关正方向侧上升沿");
const QString S5 = QString::fromUtf8("原点开关正方向侧下降沿");

class ZeroHomingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetUILanguage(LANG_CHINESE_SIMPLIFIED);
        platform::SetPromptHandler([this](const platform::PromptRequest& r) {
            prompts.push_back(r.text);
            return platform::DefaultAnswer(r);
        });
        GetSysParam().m_ParamMap.RemoveAll();
        SeedHoming(link);
    }
    static void SeedHoming(FakeLink& drive)
    {
        drive.Set(0x132D, 21);
        drive.Set(0x132E, 200);
        drive.Set(0x132F, 20);
        drive.Set(0x1330, 500);
        drive.Set32(0x1333, static_cast<UINT>(-1000));
        drive.Set(0x1331, 1234);
        drive.Set(0x0100, 14003);
    }
    void TearDown() override
    {
        platform::SetPromptHandler({});
        GetSysParam().m_ParamMap.RemoveAll();
    }
    std::unique_ptr<CZeroHoming> Open(LANGID language = LANG_CHINESE_SIMPLIFIED)
    {
        MotionEnv env = MakeEnv(link, clock, posts, connected);
        auto h = std::make_unique<CZeroHoming>(env);
        h->OnInitDialog(language);
        return h;
    }
    void AddOffsetType()
    {
        CDBPARAMETER r;
        r.m_strCode = "P1353";
        r.m_nAddress = 0x1335;
        r.m_nWidth = 16;
        r.m_arrSelects = {{0, "相对"}, {1, "绝对"}};
        GetSysParam().m_ParamMap.SetAt("P1353", r);
    }

    FakeLink link;
    StepClock clock;
    Posts posts;
    std::atomic<bool> connected{true};
    std::vector<QString> prompts;
};

TEST_F(ZeroHomingTest, TheTableInBothLanguages)
{
    const auto zh = BuildModeTable(LANG_CHINESE_SIMPLIFIED);
    const auto en = BuildModeTable(LANG_ENGLISH_US);
    ASSERT_EQ(zh.size(), 34u);
    ASSERT_EQ(en.size(), 34u);
    std::vector<int> modes;
    for (const auto& item : zh)
        modes.push_back(item->nMode);
    EXPECT_EQ(modes, (std::vector<int>{35, 34, 33, 30, 29, 28, 27, 26, 25, 24, 23, 22, 21, 20, 19, 18, 17,
                                       14, 13, 12, 11, 10, 9,  8,  7,  6,  5,  4,  3,  2,  1,  -1, -2, -5}));
    EXPECT_EQ(zh[1]->strSignal, QString::fromUtf8("电机z信号\t"));
    EXPECT_TRUE(zh[0]->strDirection.isEmpty() && zh[0]->strSignal.isEmpty());
    EXPECT_EQ(en[0]->strDirection, " ");
    EXPECT_EQ(en[33]->strReversal, " ");
    EXPECT_EQ(en[1]->strSignal, " Motor z signal ");
    EXPECT_EQ(en[2]->strSignal, " z motor signal");
    EXPECT_EQ(en[11]->strReversal, " reverse "); // 22: "no reversal" only for -1 and -2
    EXPECT_EQ(en[31]->strReversal, " no reversal ");
    EXPECT_EQ(zh[12]->nPicture, 6828u);
    EXPECT_EQ(en[12]->nPicture, 6986u);
    EXPECT_EQ(en[32]->nPicture, 6177u);
}

TEST_F(ZeroHomingTest, TheCascadeAndTheModeCombo)
{
    link.Unmap(0x132D); // nothing read: the cascade alone
    auto h = Open();
    EXPECT_EQ(h->m_origin.texts.size(), 8);
    EXPECT_EQ(h->m_mode.texts.size(), 34);
    EXPECT_EQ(h->m_pCurrent, nullptr); // filling chooses no method
    h->OnOriginChanged(h->m_origin.Find(O3));
    h->OnDirectionChanged(h->m_direction.Find(N));
    h->OnReversalChanged(h->m_reversal.Find(NR));
    EXPECT_EQ(h->m_signal.texts, (QStringList{S4, S5}));
    EXPECT_EQ(h->m_pCurrent->nMode, 22); // the first signal is chosen with the refill
    h->OnSignalChanged(1);
    ASSERT_TRUE(h->m_pCurrent);
    EXPECT_EQ(h->m_pCurrent->nMode, 21);
    EXPECT_EQ(h->m_nPicture, 6828u);
    EXPECT_EQ(h->m_mode.Selected(), "21");

    h->OnModeSelected(h->m_mode.Find("22"));
    EXPECT_EQ(h->m_origin.Selected(), O3);
    EXPECT_EQ(h->m_direction.Selected(), N);
    EXPECT_EQ(h->m_reversal.Selected(), NR);
    EXPECT_EQ(h->m_signal.Selected(), S4);
    EXPECT_EQ(h->m_pCurrent->nMode, 22);
    EXPECT_EQ(h->m_nPicture, 6829u);

    // English: 28 and 22 share all four texts; the cascade reaches 28, the mode combo 22
    auto en = Open(LANG_ENGLISH_US);
    en->OnOriginChanged(en->m_origin.Find(" EXTERNAL origin switch as the origin ")); // case ignored
    en->OnDirectionChanged(en->m_direction.Find(" negative direction "));
    en->OnReversalChanged(en->m_reversal.Find(" reverse "));
    en->OnSignalChanged(en->m_signal.Find(" origin switch direction side rising along the "));
    EXPECT_EQ(en->m_pCurrent->nMode, 28);
    en->OnModeSelected(en->m_mode.Find("22"));
    EXPECT_EQ(en->m_pCurrent->nMode, 22);
    EXPECT_EQ(en->m_nPicture, 6987u);
}

TEST_F(ZeroHomingTest, ReadingAtStartAndAModeWithoutAnEntry)
{
    auto h = Open();
    EXPECT_EQ(h->m_pCurrent->nMode, 21);
    EXPECT_EQ(h->m_signal.Selected(), S5);
    EXPECT_EQ(h->m_nHighSpeed, 200);
    EXPECT_EQ(h->m_nLowSpeed, 20);
    EXPECT_EQ(h->m_nAccDec, 500);
    EXPECT_EQ(h->m_nOffset, -1000);
    EXPECT_DOUBLE_EQ(h->m_dSearchTime, 12.34);
    EXPECT_TRUE(h->m_offsetType.texts.isEmpty()); // no P1353 in this model: skipped, not fatal

    link.Set(0x132D, 0);
    h = Open();
    EXPECT_EQ(h->m_mode.sel, -1);
    EXPECT_EQ(h->m_pCurrent, nullptr);
    EXPECT_EQ(h->m_origin.sel, 0); // the text combos show the first method's texts
    h->OnBnClickedWrite();
    EXPECT_EQ(prompts, std::vector<QString>{LoadResString(6290)});
    EXPECT_TRUE(link.Log().empty());

    // with P1353 its value is the selection, and it is written last
    AddOffsetType();
    link.Set(0x1335, 1);
    link.Set(0x132D, 21);
    h = Open();
    EXPECT_EQ(h->m_offsetType.texts, (QStringList{"相对", "绝对"}));
    EXPECT_EQ(h->m_offsetType.sel, 1);
    prompts.clear();
    h->OnBnClickedWrite();
    EXPECT_EQ(prompts, std::vector<QString>{LoadResString(6291)});
    const auto log = link.Log();
    ASSERT_EQ(log.size(), 7u);
    EXPECT_EQ(log.front(), (Write{0x132D, 21}));
    EXPECT_EQ(log[4], (Write{0x1333, static_cast<UINT>(-1000)}));
    EXPECT_EQ(log[5], (Write{0x1331, 1234}));
    EXPECT_EQ(log.back(), (Write{0x1335, 1}));
}

TEST_F(ZeroHomingTest, ParameterChecks)
{
    auto h = Open();
    const struct
    {
        double search;
        int written; // -1: refused
    } times[] = {{0.29, 29}, {1.15, 115}, {655.35, 65535}, {0.0, 0}, {655.36, -1}, {-0.01, -1}};
    for (const auto& t : times) {
        prompts.clear();
        link.ClearLog();
        h->m_dSearchTime = t.search;
        if (t.written < 0) {
            EXPECT_FALSE(h->ValidateHomingParams()) << t.search;
            EXPECT_EQ(prompts, std::vector<QString>{LoadResString(6294)});
            continue;
        }
        ASSERT_TRUE(h->ValidateHomingParams()) << t.search;
        ASSERT_TRUE(h->WriteHomingParams());
        EXPECT_EQ(link.Reg(0x1331), static_cast<UINT>(t.written)) << t.search;
    }
    h->m_dSearchTime = 1;
    const struct
    {
        int acc, high, low;
        std::int64_t offset;
        bool ok;
        UINT text;
    } cases[] = {{0, 3000, 1000, 1073741824, true, 0},
                 {65535, 0, 0, -1073741824, true, 0},
                 {65536, 0, 0, 0, false, 6292},
                 {-1, 0, 0, 0, false, 6292},
                 {0, 3001, 0, 0, false, 0},
                 {0, 0, 1001, 0, false, 61447},
                 {0, 0, 0, 1073741825, false, 6293},
                 {0, 0, 0, -1073741825, false, 6293}};
    for (const auto& c : cases) {
        prompts.clear();
        h->m_nAccDec = c.acc;
        h->m_nHighSpeed = c.high;
        h->m_nLowSpeed = c.low;
        h->m_nOffset = c.offset;
        EXPECT_EQ(h->ValidateHomingParams() != FALSE, c.ok) << c.acc << " " << c.high << " " << c.offset;
        if (!c.ok) {
            ASSERT_FALSE(prompts.empty());
            EXPECT_EQ(prompts.front(),
                      c.text ? LoadResString(c.text) : QString::fromUtf8("回零高速度超范围[0, 3000]。"));
        }
    }
}

TEST_F(ZeroHomingTest, EnableRunAndTheEndReports)
{
    auto h = Open();
    link.ClearLog();
    h->OnBnClickedEnable();
    ASSERT_TRUE(h->m_bEnabled) << (prompts.empty() ? "" : prompts.front().toStdString());
    EXPECT_FALSE(h->IsCtrlEnabled(CZeroHoming::IDC_MODE));
    EXPECT_TRUE(h->IsCtrlEnabled(CZeroHoming::IDC_START));
    auto log = link.Log();
    ASSERT_GE(log.size(), 8u);
    EXPECT_EQ(log[6], (Write{0x3008, 1}));
    EXPECT_EQ(log[7], (Write{0x3001, 1}));
    ASSERT_TRUE(clock.WaitSleeps(1));
    EXPECT_EQ(link.Count(0x3000, 70), 1);

    for (UINT end : {1u, 2u}) {
        link.Set(0x302D, 0);
        h->OnBnClickedStartHoming();
        EXPECT_TRUE(h->m_bRunning && h->m_bAnimating);
        EXPECT_EQ(h->m_nStartText, 6289u);
        EXPECT_EQ(link.Reg(0x302E), 1u);
        const size_t before = posts.All().size();
        link.Set(0x302D, end);
        ASSERT_TRUE(CycleUntilPosted(clock, posts, before));
        EXPECT_EQ(posts.All().back().second, end == 1 ? 0u : 2u);
        EXPECT_FALSE(h->m_bRunning);
        prompts.clear();
        h->OnHomingResult(posts.All().back().second);
        EXPECT_EQ(prompts, std::vector<QString>{LoadResString(end == 1 ? 6287 : 6288)});
        EXPECT_EQ(link.Reg(0x302E), 0u);
        EXPECT_TRUE(h->m_bEnabled);
        EXPECT_FALSE(h->m_bAnimating);
        EXPECT_EQ(h->m_nStartText, 6286u);
    }

    // disabling
    link.ClearLog();
    h->OnBnClickedEnable();
    EXPECT_FALSE(h->m_bEnabled);
    EXPECT_FALSE(h->IsMonitorRunning());
    EXPECT_EQ(link.Log(), (std::vector<Write>{{0x302E, 0}, {0x3008, 0}, {0x3000, 40}}));
    EXPECT_TRUE(h->IsCtrlEnabled(CZeroHoming::IDC_MODE));
    EXPECT_FALSE(h->IsCtrlEnabled(CZeroHoming::IDC_START));
}

TEST_F(ZeroHomingTest, FailuresOfStartEnableAndAServoFault)
{
    auto h = Open();
    h->OnBnClickedEnable();
    ASSERT_TRUE(h->m_bEnabled);
    // a start the drive never took stays idle
    link.FailWrite(0x302E);
    prompts.clear();
    h->OnBnClickedStartHoming();
    EXPECT_EQ(prompts, std::vector<QString>{LoadResString(6290)});
    EXPECT_FALSE(h->m_bRunning || h->m_bAnimating);
    link.FailWrite(testsupport::FakeDriveLink::kNoRegister);

    // a servo fault ends it all
    link.Set(0x2028, 0x3000);
    ASSERT_TRUE(CycleUntilPosted(clock, posts, posts.All().size()));
    EXPECT_EQ(posts.All().back().second, 1u);
    link.ClearLog();
    prompts.clear();
    h->OnHomingResult(1);
    EXPECT_EQ(link.Log(), (std::vector<Write>{{0x302E, 0}, {0x3000, 40}, {0x3008, 0}}));
    EXPECT_EQ(prompts, std::vector<QString>{LoadResString(6283)});
    EXPECT_FALSE(h->m_bEnabled);
    EXPECT_FALSE(h->IsMonitorRunning());

    // half an enable is taken back
    link.Set(0x2028, 0x1000);
    link.FailWrite(0x3001);
    link.ClearLog();
    prompts.clear();
    h->OnBnClickedEnable();
    EXPECT_FALSE(h->m_bEnabled);
    EXPECT_EQ(link.Log().back(), (Write{0x3008, 0}));
    EXPECT_EQ(prompts, std::vector<QString>{LoadResString(6277)});
    EXPECT_FALSE(h->IsMonitorRunning());
}

// The monitor's keep-alive write held in flight: it lands once the close's writes are logged, or
// once the monitor is told to stop, whichever comes first.
class HoldingLink : public FakeLink
{
public:
    BOOL WriteReg16(UINT reg, UINT value, int retries) override
    {
        if (reg == 0x3000 && value == 70 && hold.exchange(false)) {
            held = true;
            while (Count(0x3000, 40) == 0 && !platform::CCancelScope::IsCancelled())
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return FakeLink::WriteReg16(reg, value, retries);
    }
    std::atomic<bool> hold{false};
    std::atomic<bool> held{false};
};

TEST_F(ZeroHomingTest, CloseStopsTheMonitorBeforeItsLastWrites)
{
    for (int run = 0; run < 20; ++run) {
        SCOPED_TRACE(run);
        HoldingLink drive;
        SeedHoming(drive);
        StepClock steps;
        auto h = std::make_unique<CZeroHoming>(MakeEnv(drive, steps, posts, connected));
        h->OnInitDialog(LANG_CHINESE_SIMPLIFIED);
        h->OnBnClickedEnable();
        ASSERT_TRUE(h->m_bEnabled);
        ASSERT_TRUE(steps.WaitSleeps(1));
        drive.hold = true;
        steps.Advance(100);
        for (int i = 0; i < 3000 && !drive.held; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_TRUE(drive.held);
        drive.ClearLog();
        h->OnDestroy();
        EXPECT_FALSE(h->IsMonitorRunning());
        const auto log = drive.Log();
        ASSERT_GE(log.size(), 3u);
        EXPECT_EQ(std::vector<Write>(log.end() - 3, log.end()),
                  (std::vector<Write>{{0x3008, 0}, {0x302E, 0}, {0x3000, 40}}));
    }
}

// A lost link ends the monitor with the link message and gives the servo back, as the jogs do.
TEST_F(ZeroHomingTest, ALostLinkEndsTheMonitorWithItsAlarm)
{
    auto h = Open();
    h->OnBnClickedEnable();
    ASSERT_TRUE(h->m_bEnabled);
    h->OnBnClickedStartHoming();
    ASSERT_TRUE(h->m_bAnimating);
    connected = false;
    ASSERT_TRUE(CycleUntilPosted(clock, posts, posts.All().size()));
    EXPECT_EQ(posts.All().back(), (std::pair<UINT, WPARAM>{WM_HOMING_RESULT, 3}));
    for (int i = 0; i < 3000 && h->IsMonitorRunning(); ++i) // the cycle that posted ends the worker
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    prompts.clear();
    h->OnHomingResult(3);
    EXPECT_EQ(prompts, std::vector<QString>{LoadResString(6277)});
    EXPECT_FALSE(h->m_bEnabled);
    EXPECT_FALSE(h->m_bRunning);
    EXPECT_FALSE(h->m_bAnimating);
    EXPECT_FALSE(h->IsMonitorRunning());
    EXPECT_TRUE(h->IsCtrlEnabled(CZeroHoming::IDC_MODE));
    EXPECT_FALSE(h->IsCtrlEnabled(CZeroHoming::IDC_START));
}

TEST_F(ZeroHomingTest, DestroyWritesTheServoBack)
{
    auto h = Open();
    h->m_bSettingsOnly = true;
    link.ClearLog();
    h->OnClose();
    h->OnDestroy();
    EXPECT_EQ(link.Log(), (std::vector<Write>{{0x3008, 0}, {0x302E, 0}, {0x3000, 40}}));
    EXPECT_TRUE(h->m_table.empty());
    EXPECT_EQ(h->m_pCurrent, nullptr);
}

} // namespace
