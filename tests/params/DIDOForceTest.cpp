// Forcing DI/DO terminals over the drive-link fake: the bit each box sets or clears, the
// read-modify-write of one terminal, and a release that goes on past a failed write.
#include "params/DIDOForce.h"
#include "tests/support/FakeDriveLink.h"

#include <gtest/gtest.h>

using namespace params;
using testsupport::FakeDriveLink;

TEST(DIDOForce, ACheckedBoxDrivesItsTerminalHigh)
{
    const struct
    {
        ForceGroup group;
        WORD word;
        int bit;
        bool checked;
        WORD expected;
    } cases[] = {
        {ForceGroup::Inputs, 0x01BF, 1, true, 0x01BD}, // an input's bit cleared
        {ForceGroup::Inputs, 0x01BD, 1, false, 0x01BF},
        {ForceGroup::Outputs, 0x0000, 2, true, 0x0004}, // an output's bit set
        {ForceGroup::Outputs, 0x0005, 0, false, 0x0004},
        {ForceGroup::Inputs, 0x0000, 15, false, 0x8000},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ForceLevelWord(c.group, c.word, c.bit, c.checked), c.expected) << c.bit;
}

TEST(DIDOForce, OneTerminalIsReadThenWrittenBack)
{
    FakeDriveLink drive;
    drive.Set(kInputForceRegister, 0x01BF);
    drive.Set(kOutputForceRegister, 0x0001);
    ForceLevelResult r = SetForceLevel(drive, ForceGroup::Inputs, 0, true);
    EXPECT_TRUE(r.read && r.written);
    EXPECT_EQ(r.word, 0x01BE);
    r = SetForceLevel(drive, ForceGroup::Outputs, 4, true);
    EXPECT_EQ(r.word, 0x0011);
    EXPECT_EQ(drive.ReadAddresses(), (std::vector<UINT>{kInputForceRegister, kOutputForceRegister}));
    EXPECT_EQ(drive.Log(), (std::vector<FakeDriveLink::Write>{{kInputForceRegister, 0x01BE},
                                                              {kOutputForceRegister, 0x0011}}));

    // A word that cannot be read is not written; a bit outside the word is refused at once.
    drive.ClearRequests();
    drive.FailRead(kOutputForceRegister);
    r = SetForceLevel(drive, ForceGroup::Outputs, 1, true);
    EXPECT_FALSE(r.read || r.written);
    EXPECT_FALSE(SetForceLevel(drive, ForceGroup::Inputs, 16, true).read);
    EXPECT_TRUE(drive.Log().empty());
}

TEST(DIDOForce, ReleaseWritesEveryWordWhateverFails)
{
    FakeDriveLink drive;
    for (UINT reg : {kForceModeRegister, kInputForceRegister, kOutputForceRegister})
        drive.Set(reg, 3);
    EXPECT_TRUE(ReleaseForce(drive, WORD(0x01BF)));
    EXPECT_EQ(drive.Log(),
              (std::vector<FakeDriveLink::Write>{
                  {kForceModeRegister, 0}, {kInputForceRegister, 0x01BF}, {kOutputForceRegister, 0}}));
    drive.ClearRequests();
    drive.FailWrite(kForceModeRegister);
    EXPECT_FALSE(ReleaseForce(drive, std::nullopt)); // no input word: the inputs stay as they are
    EXPECT_EQ(drive.Log(), (std::vector<FakeDriveLink::Write>{{kOutputForceRegister, 0}}));
}
