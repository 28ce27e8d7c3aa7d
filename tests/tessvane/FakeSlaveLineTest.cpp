// The test link with Tessvane's face keeps the EtherCAT link's rules, which Tessvane's own tests
// rely on.
#include "platform/Sync.h"
#include "tests/support/FakeDriveLink.h"

#include <gtest/gtest.h>

using testsupport::FakeDriveLink;
using testsupport::FakeSlaveLine;

TEST(FakeSlaveLine, RoutesByPositionWithTheEtherCatRules)
{
    FakeDriveLink one, two;
    one.Set(0x2002, 11);
    two.Set(0x2002, 22);
    two.Set32(0x0600, 0x11223344u);
    one.Set32(0x0600, 0);
    FakeSlaveLine line({&one, &two});

    UINT v = 0;
    ASSERT_TRUE(line.ReadReg16(2, 0x2002, &v, 10));
    EXPECT_EQ(v, 22u);
    EXPECT_TRUE(one.Requests().empty());
    // 32 bits: one object, the low word at the register whatever order the caller names.
    ASSERT_TRUE(line.ReadReg32(2, 0x0600, &v, FALSE, 10));
    EXPECT_EQ(v, 0x11223344u);
    ASSERT_TRUE(line.WriteReg32(1, 0x0600, 0xAABBCCDDu, FALSE, 10));
    EXPECT_EQ(one.Reg(0x0600), 0xCCDDu);
    EXPECT_EQ(one.Reg(0x0601), 0xAABBu);

    // Only the 16-bit read makes its attempts; everything else is one request.
    one.FailRead(0x2002);
    one.FailWrite(0x2003);
    one.ClearRequests();
    EXPECT_FALSE(line.ReadReg16(1, 0x2002, &v, 4));
    EXPECT_FALSE(line.ReadReg32(1, 0x2002, &v, TRUE, 4));
    EXPECT_FALSE(line.WriteReg16(1, 0x2003, 1, 4));
    EXPECT_EQ(one.Reads(0x2002), 5);
    EXPECT_EQ(one.Requests().size(), 6u);
    const auto calls = line.Calls();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back().slave, 1);
    EXPECT_TRUE(calls.back().request.IsWrite());

    // A cancelled caller stops between attempts.
    {
        platform::CCancelScope cancel([] { return true; });
        one.ClearRequests();
        EXPECT_FALSE(line.ReadReg16(1, 0x2002, &v, 4));
        EXPECT_TRUE(one.Requests().empty());
    }

    // No drive at the position, or a closed line: no request at all.
    EXPECT_FALSE(line.ReadReg16(3, 0x2002, &v, 10));
    EXPECT_FALSE(line.ReadReg16(0, 0x2002, &v, 10));
    line.CloseLink();
    two.ClearRequests();
    EXPECT_FALSE(line.ReadReg16(2, 0x2002, &v, 10));
    EXPECT_TRUE(two.Requests().empty());
    EXPECT_TRUE(line.Reconnect());
    EXPECT_TRUE(line.ReadReg16(2, 0x2002, &v, 10));
}
