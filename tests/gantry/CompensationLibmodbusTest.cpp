// The table transfer against libmodbus as an independent RTU slave on a pty: it receives each table
// word with its bytes swapped (the drive's tables are low byte first) and our upload of its table
// decodes. One block stays below 0x10000 in its flat map: 32 words at 0xFFE0.
#include "gantry/kovalin/CompensationTransfer.h"

#include "link/LibmodbusSlave.h"
#include "link/kovalin/ModbusRTU2.h"
#include "params/kovalin/SysParam.h"

#include <gtest/gtest.h>

using namespace kovalin;

namespace {

constexpr int kFirst = 0x1A48;
constexpr int kWords = 32;

uint16_t Swap(uint16_t w)
{
    return static_cast<uint16_t>(w << 8 | w >> 8);
}

class CompensationLibmodbusTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(slave.Ok());
        CSysParam& sys = GetSysParam();
        sys.m_bLowWordFirst = TRUE;
        ASSERT_TRUE(
            sys.m_pModbus->OpenPort(QString::fromStdString(slave.Path()), 115200, NOPARITY, ONESTOPBIT));
        sys.m_bConnected = TRUE;
    }
    void TearDown() override
    {
        GetSysParam().m_bConnected = FALSE;
        CloseLink(&GetSysParam().m_ModbusOper);
    }
    LibmodbusSlave slave{1, kFirst, 0x10000 - kFirst};
};

} // namespace

TEST_F(CompensationLibmodbusTest, TableWordsGoLowByteFirstAndComeBack)
{
    gantry::CompensationTable table;
    for (int i = 0; i < kWords; ++i)
        table.push_back({i + 1, i * 5.0, (i - 10) * 1.25}); // -12.5 .. 26.25 um
    CompensationSettings s;
    s.start = -1.5;
    s.count = kWords;
    s.interval = 5;
    ASSERT_EQ(DownloadCompensation(&GetSysParam().m_ModbusOper, TRUE, CompensationAxis::Linear, table, s),
              DownloadResult::Done);
    EXPECT_EQ(slave.Get(0x1A49), kWords);
    EXPECT_EQ(static_cast<int16_t>(slave.Get(0x1A4A)), -150); // low word first
    EXPECT_EQ(slave.Get(0x1A4B), 0xFFFF);
    EXPECT_EQ(slave.Get(0x1A4C), 500);
    for (int i = 0; i < kWords; ++i)
        EXPECT_EQ(slave.Get(0xFFE0 + i), Swap(static_cast<uint16_t>((i - 10) * 125))) << i;

    // the slave's own table, as a drive would hold it
    for (int i = 0; i < kWords; ++i)
        slave.Set(0xFFE0 + i, Swap(static_cast<uint16_t>(-7 * i)));
    gantry::CompensationTable back;
    CompensationSettings read;
    ASSERT_TRUE(UploadCompensation(&GetSysParam().m_ModbusOper, TRUE, CompensationAxis::Linear, back, read));
    ASSERT_EQ(back.size(), size_t{kWords});
    for (int i = 0; i < kWords; ++i) {
        EXPECT_EQ(back[static_cast<size_t>(i)].index, i + 1);
        EXPECT_DOUBLE_EQ(back[static_cast<size_t>(i)].position, -1.5 + i * 5.0);
        EXPECT_DOUBLE_EQ(back[static_cast<size_t>(i)].compensation, -7 * i / 100.0);
    }
}
