// The simulator's motion model driven by an independent Modbus RTU master (libmodbus).
#include <gtest/gtest.h>
#include <modbus.h>

#include <cerrno>
#include <memory>
#include <thread>

#include "sim/drive/DriveSim.h"

using namespace std::chrono_literals;

namespace {

struct ModbusDeleter
{
    void operator()(modbus_t* ctx) const
    {
        modbus_close(ctx);
        modbus_free(ctx);
    }
};

class DriveSimMotion : public ::testing::Test
{
protected:
    void SetUp() override
    {
        drive.SetLowWordFirst(true);
        drive.SeedStatusRegisters();
        drive.EnableMotion();
        ASSERT_TRUE(drive.Start());
        master.reset(modbus_new_rtu(drive.SlavePath().c_str(), 115200, 'N', 8, 2));
        modbus_set_slave(master.get(), 1);
        modbus_set_response_timeout(master.get(), 0, 300000);
        ASSERT_EQ(modbus_connect(master.get()), 0) << modbus_strerror(errno);
    }
    void W(uint16_t a, uint16_t v)
    {
        ASSERT_EQ(modbus_write_register(master.get(), a, v), 1) << std::hex << a;
    }
    void W32(uint16_t a, uint32_t v)
    {
        uint16_t words[2] = {static_cast<uint16_t>(v & 0xFFFF), static_cast<uint16_t>(v >> 16)};
        ASSERT_EQ(modbus_write_registers(master.get(), a, 2, words), 2);
    }
    int R(uint16_t a)
    {
        uint16_t v = 0;
        return modbus_read_registers(master.get(), a, 1, &v) == 1 ? v : -1;
    }
    int32_t Pos()
    {
        uint16_t v[2] = {};
        EXPECT_EQ(modbus_read_registers(master.get(), 0x0924, 2, v), 2);
        return static_cast<int32_t>(uint32_t(v[1]) << 16 | v[0]);
    }
    int State() { return (R(0x2028) >> 12) & 3; }

    sim::DriveSim drive;
    std::unique_ptr<modbus_t, ModbusDeleter> master;
};

TEST_F(DriveSimMotion, JogMovesWhileHeld)
{
    EXPECT_EQ(State(), 1);
    EXPECT_EQ(R(0x0011), 3000);
    W(0x3009, 600); // 10 rev/s
    W(0x3008, 1);
    W(0x300B, 1);
    std::this_thread::sleep_for(200ms);
    W(0x300B, 0);
    const int32_t p = Pos();
    EXPECT_GT(p, int32_t(sim::MotionModel::kCountsPerRev));      // about 2 revolutions
    EXPECT_LT(p, int32_t(sim::MotionModel::kCountsPerRev) * 20); // a loaded machine sleeps longer
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(Pos(), p);
    EXPECT_EQ(drive.GetRegister32(0x2212), drive.GetRegister32(0x0924));
    W(0x300B, 2);
    std::this_thread::sleep_for(100ms);
    EXPECT_LT(Pos(), p);
    W(0x3008, 0); // disabling stops
    const int32_t stopped = Pos();
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(Pos(), stopped);
}

TEST_F(DriveSimMotion, SingleRunEndsWithTheFlagReciprocatingReturns)
{
    W(0x3008, 1);
    W32(0x3014, sim::MotionModel::kCountsPerRev / 10);
    W(0x301E, 600);
    W(0x3016, 0);
    W(0x3017, 1);
    EXPECT_EQ(R(0x3041), 0);
    std::this_thread::sleep_for(150ms);
    EXPECT_EQ(R(0x3041), 1);
    EXPECT_EQ(Pos(), int32_t(sim::MotionModel::kCountsPerRev / 10));
    // one revolution each way at 10 rev/s: 100 ms legs, 20 ms between them
    W32(0x3014, sim::MotionModel::kCountsPerRev);
    W(0x3016, 1);
    W(0x3018, 20);
    W(0x3017, 2);
    std::this_thread::sleep_for(50ms);
    EXPECT_LT(Pos(), int32_t(sim::MotionModel::kCountsPerRev / 10));
    std::this_thread::sleep_for(150ms);
    W(0x3017, 0); // stop: back and forth ends only so
    const int32_t p = Pos();
    std::this_thread::sleep_for(60ms);
    EXPECT_EQ(Pos(), p);
    EXPECT_EQ(R(0x3041), 0);
}

TEST_F(DriveSimMotion, SpeedJogByCommandWord)
{
    W(0x2000, 0x80);
    W(0x1406, 600);
    W(0x2000, 0x21);
    std::this_thread::sleep_for(100ms);
    EXPECT_LT(Pos(), 0);
    W(0x2000, 0x41);
    const int32_t p = Pos();
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(Pos(), p);
}

TEST_F(DriveSimMotion, FaultEmergencyStopAndSilenceStrikeOnTime)
{
    W(0x3008, 1);
    W(0x3009, 600);
    W(0x300B, 1);
    drive.ScheduleMotion(sim::MotionModel::Strike::EmergencyStop, 200ms);
    EXPECT_EQ(R(0x2002), 0);
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(R(0x2002), 1);
    const int32_t p = Pos();
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(Pos(), p);
    W(0x2002, 0);
    drive.ScheduleMotion(sim::MotionModel::Strike::Fault, 30ms);
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(State(), 3);
    W(0x2003, 1); // fault reset
    EXPECT_NE(State(), 3);
    drive.ScheduleMotion(sim::MotionModel::Strike::Silence, 30ms);
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(R(0x2028), -1);
}

} // namespace
