// The trigger dialog's and the bit choices' logic without widgets: the object list, range texts,
// raw levels, the six results, and the selection a mask stands for.
#include "scope/tessvane/BitSelection.h"
#include "scope/tessvane/TriggerDialogModel.h"

#include "params/ParamScaling.h"
#include "platform/LangText.h"
#include "tests/support/TestEnv.h"

#include <gtest/gtest.h>

using namespace tessvane;

namespace {
// In English.
struct TriggerAndBits : ::testing::Test
{
    TriggerAndBits()
    {
        platform::SetLanguageTextFile(testenv::BinDir() + "/tessvane/RoruZiza/english_US.ini");
    }
    ~TriggerAndBits() override { platform::SetLanguageTextFile(QString()); }
};
const TrigerObj kTorque{"Torque", -30000, 30000, 2, 0.01};
} // namespace

TEST(TvTriggerLevels, RangeTextsAndRawLevels)
{
    EXPECT_EQ(TriggerRangeText(kTorque), "[-300.00, 300.00]");
    EXPECT_EQ(TriggerRangeText(TrigerObj{"Speed", -6000, 6000, 1, 1}), "[-6000, 6000]");
    EXPECT_EQ(TriggerLevelDecimals(0.001), 3);
    struct Case
    {
        double level;
        std::int32_t raw;
    };
    for (const Case& c : {Case{123.456, 12345}, Case{1.15, 115}, Case{-1.15, -115}, Case{2.999, 299},
                          Case{-300, -30000}, Case{0.07, 7}}) {
        EXPECT_EQ(TriggerRawLevel(c.level, 0.01), c.raw) << c.level;
        EXPECT_EQ(params::TruncScaled(c.level, 2), c.raw) << c.level;
        EXPECT_EQ(params::ToHundredths(c.level), c.raw) << c.level; // the one rule
    }
    EXPECT_EQ(TriggerWord(18, 1), 4609);
    EXPECT_EQ(PreTriggerSamples(1000, 30), 300);
    EXPECT_EQ(PreTriggerSamples(1000, 100), 1000);
    EXPECT_EQ(PreTriggerSamples(4000000, 100), 4000000 & 0xFFFF);
    EXPECT_EQ(DriveOutputCount(2), 3);
    EXPECT_EQ(DriveOutputCount(5), 5);
    EXPECT_EQ(DriveOutputCount(0), 5);
}

TEST_F(TriggerAndBits, ObjectListsOfTheDrive)
{
    TriggerObjectInputs in;
    in.outputs = 3;
    std::vector<CTrigerObject> objects = BuildTriggerObjects({kTorque}, in);
    ASSERT_EQ(objects.size(), 1u + 1 + 9 + 3);
    EXPECT_EQ(objects[0].Name, "None");
    EXPECT_EQ(objects[1].Id, 2);
    EXPECT_EQ(objects[1].HasLevel, 1);
    EXPECT_EQ(objects[2].Id, 16);
    EXPECT_EQ(objects[2].Name, "DI1");
    EXPECT_EQ(objects[4].Id, 18);
    EXPECT_EQ(objects[10].Name, "DI9");
    EXPECT_EQ(objects.back().Id, 34);
    EXPECT_EQ(objects.back().Name, "DO3");
    EXPECT_EQ(objects.back().Kind, 1);

    // Online: the registers 0x0300 + 2i and 0x0314 + 2(k - 1) are read; without the function
    // parameters the labels end with an empty text.
    std::vector<UINT> reads;
    in.connected = true;
    in.outputs = 5;
    in.read = [&reads](UINT reg, UINT& value) {
        reads.push_back(reg);
        value = reg;
        return true;
    };
    objects = BuildTriggerObjects({}, in);
    ASSERT_EQ(objects.size(), 1u + 9 + 5);
    EXPECT_EQ(objects[1].Name, "DI1: ");
    EXPECT_EQ(objects[8].Name, "HDI1: ");
    EXPECT_EQ(objects[14].Name, "DO5: ");
    EXPECT_EQ(reads.front(), 0x0300u);
    EXPECT_EQ(reads[8], 0x0310u);
    EXPECT_EQ(reads.back(), 0x0314u + 8);
}

TEST_F(TriggerAndBits, ResultsOfAConfirmedDialog)
{
    TriggerObjectInputs in;
    const std::vector<TrigerObj> sources{kTorque};
    const std::vector<CTrigerObject> objects = BuildTriggerObjects(sources, in);
    TriggerResults r;
    QString message;
    // A on the torque at 123.456, B on DI3 (Id 18) with its second condition, A and B.
    ASSERT_TRUE(
        ComputeTriggerResults(objects, sources, {1, 0, 123.456}, {4, 1, 55}, 1, 1000, 30, r, &message));
    EXPECT_EQ(r.wordA, 2 * 256);
    EXPECT_EQ(r.levelA, 12345);
    EXPECT_EQ(r.wordB, 4609);
    EXPECT_EQ(r.levelB, 0); // no level for a digital object
    EXPECT_EQ(r.combination, 1);
    EXPECT_EQ(r.preTriggerSamples, 300);
    // Out of range: refused with the range message, nothing given.
    TriggerResults kept = r;
    EXPECT_FALSE(
        ComputeTriggerResults(objects, sources, {1, 0, 300.01}, {0, 0, 0}, 0, 1000, 30, kept, &message));
    EXPECT_EQ(message, QString::fromUtf8("Torque超出范围[-300.00, 300.00]."));
    EXPECT_EQ(kept.levelA, 12345);
    // "none" for A: both words and levels 0.
    ASSERT_TRUE(ComputeTriggerResults(objects, sources, {0, 3, 7}, {0, 0, 0}, 0, 1000, 0, r, &message));
    EXPECT_EQ(r.wordA, 0);
    EXPECT_EQ(r.levelA, 0);
    EXPECT_EQ(r.preTriggerSamples, 0);
}

TEST_F(TriggerAndBits, SelectionsOfAMask)
{
    // Offline: the numbered labels; the mask's entries with their colours.
    const ScopeBitSelection di = CollectBitSelection(false, 0x0005, BitLabelInputs{});
    EXPECT_EQ(di.mask, 0x0005u);
    EXPECT_EQ(di.names, (QStringList{"DI1", "DI3"}));
    EXPECT_EQ(di.colors, (QList<COLORREF>{0x80FF00, 0x8080FF}));
    const ScopeBitSelection dout = CollectBitSelection(true, 0x0012, BitLabelInputs{});
    EXPECT_EQ(dout.names, (QStringList{"DO2", "DO5"}));
    EXPECT_EQ(dout.colors, (QList<COLORREF>{0xFF8000, 0x0000FF}));
    // Online without the function parameter the labels stay as they were.
    BitLabelInputs online;
    online.connected = true;
    EXPECT_EQ(LoadBitLabels(false, online, {"a", "b"}).mid(0, 2), (QStringList{"a", "b"}));
    EXPECT_EQ(BitEntryRegister(false, 8), 0x0310u);
    EXPECT_EQ(BitEntryRegister(true, 4), 0x031Cu);
    EXPECT_TRUE(IsReducedIoVariant(2));
    EXPECT_FALSE(IsReducedIoVariant(4));
}
