// The two-station gantry of the simulator driven by an independent Modbus RTU master (libmodbus):
// the master's relay reaches the second drive, which answers in process.
#include <gtest/gtest.h>
#include <modbus.h>

#include <cerrno>
#include <memory>
#include <thread>

#include "sim/drive/GantryResponder.h"
#include "sim/drive/RequestLog.h"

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

class DriveSimGantry : public ::testing::Test
{
protected:
    void SetUp() override
    {
        master.SetLowWordFirst(true);
        master.SeedStatusRegisters();
        slave.SetLowWordFirst(false); // the relay converts between the two word orders
        slave.SeedStatusRegisters();
        slave.SetRegister(0x0401, 0);
        slave.SetRegister32(0x1333, 0);
        relay = sim::GantryResponder::Attach(master, slave);
        ASSERT_TRUE(master.Start());
        line.reset(modbus_new_rtu(master.SlavePath().c_str(), 115200, 'N', 8, 2));
        modbus_set_slave(line.get(), 1);
        modbus_set_response_timeout(line.get(), 0, 300000);
        ASSERT_EQ(modbus_connect(line.get()), 0) << modbus_strerror(errno);
    }
    void W(uint16_t a, uint16_t v) { ASSERT_EQ(modbus_write_register(line.get(), a, v), 1) << std::hex << a; }
    void WData(uint32_t v)
    {
        uint16_t words[2] = {static_cast<uint16_t>(v & 0xFFFF), static_cast<uint16_t>(v >> 16)};
        ASSERT_EQ(modbus_write_registers(line.get(), 0x093B, 2, words), 2);
    }
    uint32_t RData()
    {
        uint16_t v[2] = {};
        EXPECT_EQ(modbus_read_registers(line.get(), 0x093B, 2, v), 2);
        return uint32_t(v[1]) << 16 | v[0];
    }
    int R(uint16_t a)
    {
        uint16_t v = 0;
        return modbus_read_registers(line.get(), a, 1, &v) == 1 ? v : -1;
    }

    sim::DriveSim master, slave;
    std::shared_ptr<sim::GantryResponder> relay;
    std::unique_ptr<modbus_t, ModbusDeleter> line;
};

TEST_F(DriveSimGantry, WritesAndReadsTheSlaveThroughTheRelay)
{
    W(0x093D, 0x0401);
    WData(1);
    W(0x093E, 2);
    EXPECT_EQ(R(0x093E), 3);
    W(0x093E, 0);
    EXPECT_EQ(slave.GetRegister(0x0401), uint16_t(1));
    EXPECT_FALSE(master.GetRegister(0x0401)); // nothing of it lands on the master

    // A pair register crosses in the slave's own word order.
    W(0x093D, 0x1333);
    WData(0xFFFE0001);
    W(0x093E, 2);
    EXPECT_EQ(R(0x093E), 3);
    EXPECT_EQ(slave.GetRegister32(0x1333), 0xFFFE0001u);
    const auto slaveLog = sim::DecodeRequests(slave);
    ASSERT_EQ(slaveLog.size(), 2u);
    EXPECT_EQ(slaveLog[0].Text(), "W 0x0401=1");
    EXPECT_EQ(slaveLog[1].function, 0x10);
    EXPECT_EQ(slaveLog[1].values, (std::vector<uint16_t>{0xFFFE, 0x0001}));

    slave.SetRegister(0x2028, 0x3000);
    W(0x093D, 0x2028);
    W(0x093E, 1);
    EXPECT_EQ(R(0x093E), 3);
    EXPECT_EQ(RData(), 0x3000u);
}

TEST_F(DriveSimGantry, DelayedNeverAndAbsent)
{
    relay->SetCompletion(sim::GantryResponder::Completion::Delayed, 200ms);
    W(0x093D, 0x0401);
    WData(1);
    W(0x093E, 2);
    EXPECT_EQ(R(0x093E), 2); // not yet
    W(0x093E, 2);            // the same command again keeps its time
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(R(0x093E), 3);

    relay->SetCompletion(sim::GantryResponder::Completion::Never);
    W(0x093E, 0);
    W(0x093E, 1);
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(R(0x093E), 1);

    relay->SetCompletion(sim::GantryResponder::Completion::AtOnce);
    relay->SetSlavePresent(false);
    EXPECT_EQ(R(sim::GantryResponder::kRegLinkV1), 0);
    W(0x093E, 2);
    EXPECT_EQ(R(0x093E), 2);
    relay->SetSlavePresent(true);
    slave.SetSilent(1); // a slave that misses one request leaves the command standing
    W(0x093E, 0);
    W(0x093E, 2);
    EXPECT_EQ(R(0x093E), 2);
    W(0x093E, 2);
    EXPECT_EQ(R(0x093E), 3);
}

} // namespace
