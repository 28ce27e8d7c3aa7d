// The live-status knob: the status registers move while it is on and stand still when it is off.
#include "sim/drive/DriveSim.h"

#include <gtest/gtest.h>

#include <set>
#include <thread>

using namespace std::chrono_literals;

TEST(DriveSimLive, StatusRegistersMoveOnlyWhileOn)
{
    sim::DriveSim drive;
    ASSERT_TRUE(drive.Start());
    EXPECT_FALSE(drive.GetRegister(0x0904));
    drive.SetLiveStatus(true, 5ms);
    std::set<uint16_t> speeds, inputs;
    for (int i = 0; i < 40; ++i) {
        std::this_thread::sleep_for(10ms);
        if (auto v = drive.GetRegister(0x0904))
            speeds.insert(*v);
        if (auto v = drive.GetRegister(0x0912))
            inputs.insert(*v);
    }
    EXPECT_GT(speeds.size(), 5u);
    EXPECT_GT(inputs.size(), 1u);
    for (uint16_t reg : {0x0902, 0x0906, 0x0914, 0x1700, 0x1702})
        EXPECT_TRUE(drive.GetRegister(reg)) << reg;
    drive.SetLiveStatus(false);
    std::this_thread::sleep_for(20ms);
    const auto still = drive.GetRegister(0x0904);
    std::this_thread::sleep_for(60ms);
    EXPECT_EQ(drive.GetRegister(0x0904), still);
    drive.Stop();
}
