// The simulator checked by an independent Modbus RTU master (libmodbus).
#include <gtest/gtest.h>
#include <modbus.h>

#include <cerrno>
#include <memory>

#include "sim/drive/DriveSim.h"

namespace {

struct ModbusDeleter
{
    void operator()(modbus_t* ctx) const
    {
        modbus_close(ctx);
        modbus_free(ctx);
    }
};
using Master = std::unique_ptr<modbus_t, ModbusDeleter>;

class DriveSimModbus : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (uint16_t a = 0x1000; a < 0x1010; ++a)
            drive.SetRegister(a, static_cast<uint16_t>(0x0100 + a));
        ASSERT_TRUE(drive.Start());
        master.reset(modbus_new_rtu(drive.SlavePath().c_str(), 115200, 'N', 8, 2));
        ASSERT_TRUE(master);
        modbus_set_slave(master.get(), 1);
        modbus_set_response_timeout(master.get(), 3, 0);
        ASSERT_EQ(modbus_connect(master.get()), 0) << modbus_strerror(errno);
    }

    sim::DriveSim drive;
    Master master;
};

TEST_F(DriveSimModbus, ReadsOneOrSeveralRegisters)
{
    struct Case
    {
        uint16_t start;
        int count;
    } cases[] = {{0x1000, 1}, {0x1003, 2}, {0x1000, 16}, {0x100F, 1}};
    for (const auto& c : cases) {
        uint16_t got[16] = {};
        ASSERT_EQ(modbus_read_registers(master.get(), c.start, c.count, got), c.count)
            << "start " << c.start << ": " << modbus_strerror(errno);
        for (int i = 0; i < c.count; ++i)
            EXPECT_EQ(got[i], 0x0100 + c.start + i);
    }
}

TEST_F(DriveSimModbus, WritesSingleAndMultipleRegisters)
{
    ASSERT_EQ(modbus_write_register(master.get(), 0x1002, 0xBEEF), 1);
    EXPECT_EQ(drive.GetRegister(0x1002), 0xBEEF);

    const uint16_t words[3] = {0x1234, 0x0000, 0xFFFF};
    ASSERT_EQ(modbus_write_registers(master.get(), 0x1005, 3, words), 3);
    EXPECT_EQ(drive.GetRegister(0x1005), 0x1234);
    EXPECT_EQ(drive.GetRegister(0x1006), 0x0000);
    EXPECT_EQ(drive.GetRegister(0x1007), 0xFFFF);
    EXPECT_EQ(drive.GetRegister(0x1008), 0x1108); // untouched neighbour

    uint16_t back[3] = {};
    ASSERT_EQ(modbus_read_registers(master.get(), 0x1005, 3, back), 3);
    EXPECT_EQ(back[0], 0x1234);
    EXPECT_EQ(back[2], 0xFFFF);
}

TEST_F(DriveSimModbus, UnmappedRegisterAnswersIllegalAddress)
{
    uint16_t v[4] = {};
    const uint16_t words[2] = {1, 2};
    EXPECT_EQ(modbus_read_registers(master.get(), 0x2000, 1, v), -1);
    EXPECT_EQ(errno, EMBXILADD);
    // A range that runs past the mapped block fails as a whole.
    EXPECT_EQ(modbus_read_registers(master.get(), 0x100E, 4, v), -1);
    EXPECT_EQ(errno, EMBXILADD);
    EXPECT_EQ(modbus_write_register(master.get(), 0x0FFF, 7), -1);
    EXPECT_EQ(errno, EMBXILADD);
    EXPECT_EQ(modbus_write_registers(master.get(), 0x100F, 2, words), -1);
    EXPECT_EQ(errno, EMBXILADD);
    EXPECT_EQ(drive.GetRegister(0x100F), 0x110F); // nothing of the refused write landed
    // The drive is still in step afterwards.
    EXPECT_EQ(modbus_read_registers(master.get(), 0x1001, 1, v), 1);
}

TEST_F(DriveSimModbus, ThirtyTwoBitValueSpansTwoRegistersInLinkWordOrder)
{
    for (bool lowFirst : {false, true}) {
        drive.SetLowWordFirst(lowFirst);
        drive.SetRegister32(0x1008, 0x12345678);
        uint16_t v[2] = {};
        ASSERT_EQ(modbus_read_registers(master.get(), 0x1008, 2, v), 2);
        EXPECT_EQ(v[0], lowFirst ? 0x5678 : 0x1234) << "low word first " << lowFirst;
        EXPECT_EQ(v[1], lowFirst ? 0x1234 : 0x5678);
        EXPECT_EQ(drive.GetRegister32(0x1008), 0x12345678u);
    }
}

TEST_F(DriveSimModbus, ExceptionKnobAnswersGivenCodeForNextRequestsOnly)
{
    drive.SetException(4, 2);
    uint16_t v = 0;
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(modbus_read_registers(master.get(), 0x1000, 1, &v), -1);
        EXPECT_EQ(errno, EMBXSFAIL);
    }
    EXPECT_EQ(modbus_read_registers(master.get(), 0x1000, 1, &v), 1);
}

TEST_F(DriveSimModbus, OtherSlaveAddressesAndBroadcasts)
{
    drive.SetSlaveAddress(7);
    uint16_t v = 0;
    modbus_set_response_timeout(master.get(), 0, 300000);
    EXPECT_EQ(modbus_read_registers(master.get(), 0x1000, 1, &v), -1); // not for us: no answer
    modbus_set_response_timeout(master.get(), 3, 0);
    modbus_flush(master.get());
    modbus_set_slave(master.get(), 7);
    EXPECT_EQ(modbus_read_registers(master.get(), 0x1000, 1, &v), 1);
    // A broadcast write is carried out without an answer.
    modbus_set_slave(master.get(), MODBUS_BROADCAST_ADDRESS);
    modbus_set_response_timeout(master.get(), 0, 200000);
    modbus_write_register(master.get(), 0x1001, 0x4242);
    ASSERT_TRUE(drive.WaitForRequests(3, std::chrono::seconds(5)));
    for (int i = 0; i < 100 && drive.GetRegister(0x1001) != 0x4242; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(drive.GetRegister(0x1001), 0x4242);
}

} // namespace
