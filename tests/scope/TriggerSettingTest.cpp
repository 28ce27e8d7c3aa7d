// The setting page's headless parts: channel records, trigger arithmetic and texts.
#include "scope/kovalin/TriggerSetting.h"
#include "params/kovalin/SysParam.h"

#include <gtest/gtest.h>

using namespace kovalin;

namespace {
COscChanel Row(int address, const char* name, int precision = 0, double mn = 0, double mx = 0, int sign = 0)
{
    COscChanel r;
    r.m_nAddress = address;
    r.m_strName = name;
    r.m_nPrecision = precision;
    r.m_dMin = mn;
    r.m_dMax = mx;
    r.m_nSign = sign;
    return r;
}
} // namespace

TEST(TriggerSetting, FirstRowOfAnAddressWins)
{
    CChannelList channels;
    BuildChannelList(
        {Row(0, "NULL"), Row(130, "first", 2, -300.7, 300.7, 1), Row(130, "second"), Row(1, "DI")}, channels);
    ASSERT_EQ(channels.GetCount(), 3);
    const CChannelInfo* c = channels.Find(130);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->strName, "first");
    EXPECT_EQ(c->nMin, -300);
    EXPECT_EQ(c->nMax, 300);
    EXPECT_DOUBLE_EQ(c->dScale, 0.01);
    EXPECT_EQ(c->nDecimals, 2);
    EXPECT_EQ(FormatChannelRange(*c), "[-3.00, 3.00]");
    EXPECT_DOUBLE_EQ(c->RawToValue(0xFFFFFFFFu), -0.01);
    EXPECT_EQ(CChannelInfo::FromRow(Row(5, "x", 5)).nDecimals, 3);
    EXPECT_EQ(FormatChannelRange(CChannelInfo::FromRow(Row(5, "x", 0, -10, 10))), "[-10, 10]");
    channels.RemoveAll(TRUE);
}

TEST(TriggerSetting, NoTriggerByLogic)
{
    struct Case
    {
        int logic, a, b;
        bool none;
    };
    for (const Case& c : {Case{0, 0, 1, true}, Case{0, 1, 0, false}, Case{1, 1, 0, false},
                          Case{1, 0, 0, true}, Case{2, 1, 0, true}, Case{2, 1, 2, false}})
        EXPECT_EQ(IsNoTrigger(c.logic, c.a, c.b), c.none) << c.logic << " " << c.a << " " << c.b;
}

TEST(TriggerSetting, PreTriggerBothWays)
{
    EXPECT_EQ(PreTriggerCount(4096, 30), 300);
    EXPECT_EQ(PreTriggerPercent(4096, 300), 30u);
    EXPECT_EQ(PreTriggerCount(40000, 100), 10000);
    EXPECT_EQ(PreTriggerCount(3000, 50), 0);
    EXPECT_EQ(PreTriggerPercent(3000, 300), 0u); // no divisor below 4000 points
}

TEST(TriggerSetting, LevelsAndSampleBaseTexts)
{
    EXPECT_EQ(TriggerLevelToRaw(1.23, 0.01), 123);
    EXPECT_EQ(TriggerLevelToRaw(-1.23, 0.01), -123);
    EXPECT_EQ(TriggerLevelToRaw(50, 1), 50);
    EXPECT_EQ(SampleBaseText(8000), "*125us");
    EXPECT_EQ(SampleBaseText(4000), "*250us");
    EXPECT_EQ(SampleBaseText(16000), "*62.5us");
    EXPECT_EQ(SampleBaseText(0), "Unknow");
    EXPECT_EQ(SampleBaseText(5000), "*200.0us");
}
