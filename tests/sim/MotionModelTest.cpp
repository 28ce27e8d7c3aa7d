// The simulated drive's motion model on its own, on a clock the test sets: the ramp of a run and
// the profile's end.
#include "sim/drive/MotionModel.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using sim::MotionModel;

namespace {

class MotionModelTest : public ::testing::Test
{
protected:
    void SetUp() override { model.Seed(regs, true); }
    void Write(uint16_t reg, uint16_t value, MotionModel::Clock::duration at)
    {
        regs[reg] = value;
        model.OnWritten(regs, true, reg, value, t0 + at);
    }
    void Write32(uint16_t reg, uint32_t value, MotionModel::Clock::duration at)
    {
        Write(reg, static_cast<uint16_t>(value & 0xFFFF), at);
        Write(static_cast<uint16_t>(reg + 1), static_cast<uint16_t>(value >> 16), at);
    }
    int32_t PositionAt(MotionModel::Clock::duration at)
    {
        model.Step(regs, true, t0 + at);
        return static_cast<int32_t>(uint32_t(regs[0x0925]) << 16 | regs[0x0924]);
    }
    // One revolution at 3000 r/min, ramped at `ramp` ms per 1000 r/min.
    void Start(uint16_t ramp)
    {
        Write(0x3008, 1, 0ms);
        Write(0x301E, 3000, 0ms);
        Write(0x301F, ramp, 0ms);
        Write32(0x3014, MotionModel::kCountsPerRev, 0ms);
        Write(0x3017, 1, 0ms);
    }

    MotionModel::Registers regs;
    MotionModel model;
    MotionModel::Clock::time_point t0 = MotionModel::Clock::now();
};

} // namespace

TEST_F(MotionModelTest, WithoutARampARunGoesAtFullSpeed)
{
    Start(0);
    EXPECT_EQ(PositionAt(10ms), int32_t(MotionModel::kCountsPerRev / 2)); // 50 rev/s
    EXPECT_EQ(regs[0x3041], 0);
    EXPECT_EQ(PositionAt(20ms), int32_t(MotionModel::kCountsPerRev));
    EXPECT_EQ(regs[0x3041], 1);
}

TEST_F(MotionModelTest, ARampedRunAcceleratesAndBrakesOntoItsTarget)
{
    // 100 ms per 1000 r/min: 300 ms to full speed, more than one revolution takes, so a triangle
    // of 2 × sqrt(rev / a) = 155 ms
    Start(100);
    const double a = 3000.0 / 60 * MotionModel::kCountsPerRev / 0.3; // counts/s²
    EXPECT_EQ(PositionAt(50ms), int32_t(0.5 * a * 0.05 * 0.05));
    const int32_t half = PositionAt(77ms);
    EXPECT_LT(half, int32_t(MotionModel::kCountsPerRev / 2));
    EXPECT_GT(PositionAt(100ms), int32_t(MotionModel::kCountsPerRev / 2));
    EXPECT_EQ(regs[0x3041], 0);
    EXPECT_LT(PositionAt(154ms), int32_t(MotionModel::kCountsPerRev));
    EXPECT_EQ(regs[0x3041], 0);
    EXPECT_EQ(PositionAt(156ms), int32_t(MotionModel::kCountsPerRev));
    EXPECT_EQ(regs[0x3041], 1);
    EXPECT_EQ(PositionAt(300ms), int32_t(MotionModel::kCountsPerRev));
}

TEST_F(MotionModelTest, ALongRampedRunCruisesBetweenTheRamps)
{
    // ten revolutions with 3 ms per 1000 r/min: 9 ms ramps around 200 ms at 50 rev/s
    Write(0x3008, 1, 0ms);
    Write(0x301E, 3000, 0ms);
    Write(0x301F, 3, 0ms);
    Write32(0x3014, 10 * MotionModel::kCountsPerRev, 0ms);
    Write(0x3017, 2, 0ms);
    const double v = 50.0 * MotionModel::kCountsPerRev, ta = 0.009;
    EXPECT_EQ(PositionAt(100ms), -int32_t(0.5 * v * ta + v * (0.1 - ta)));
    EXPECT_EQ(regs[0x3041], 0);
    EXPECT_EQ(PositionAt(209ms), -int32_t(10 * MotionModel::kCountsPerRev));
    EXPECT_EQ(regs[0x3041], 1);
}
