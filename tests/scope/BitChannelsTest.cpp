// Bit channels of a loaded waveform file rebuilt from the I/O definitions, against the simulated
// drive seeded from a shipped model database.
#include "link/kovalin/ModbusRTU2.h"
#include "link/kovalin/ModbusRTUOper.h"
#include "params/kovalin/SysParam.h"
#include "scope/kovalin/DISelecDlg.h"
#include "sim/drive/DriveSim.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

using namespace kovalin;

namespace {

// The force index names the bit of the channel word that selects the definition. The bit reported
// in m_dwBits comes from the definition's place in its list instead.
IOConfigParam Def(const char* func, int force)
{
    IOConfigParam d;
    d.m_strFuncName = func;
    d.m_nForceIndex = force;
    return d;
}

class BitChannels : public ::testing::Test
{
protected:
    sim::DriveSim m_sim;
    void SetUp() override
    {
        CSysParam& sys = GetSysParam();
        sys.m_strDatabaseDir = testenv::BinDir() + "/RoruZiza/Devices/";
        sys.m_strDatabase = "KV620R.mdb";
        ASSERT_TRUE(sys.OpenParamDatabase());
        ASSERT_TRUE(sys.LoadParameters());
        sys.m_arrDIs = {Def("P0300", 0), Def("P0302", 1), Def("P0304", 2), Def("P0306", 16)};
        sys.m_arrDOs = {Def("NOPE", 0), Def("P0302", 1)};
    }
    // Kept out of SetUp so that a test can run with the link down. The simulator must be running
    // before its slave path is opened, and the connected flag is set last.
    void Connect()
    {
        ASSERT_TRUE(m_sim.Start());
        CSysParam& sys = GetSysParam();
        ASSERT_GT(m_sim.SeedFromModelDatabase((sys.m_strDatabaseDir + sys.m_strDatabase).toStdString()), 250);
        ASSERT_TRUE(
            sys.m_pModbus->OpenPort(QString::fromStdString(m_sim.SlavePath()), 57600, NOPARITY, TWOSTOPBITS));
        sys.m_bConnected = TRUE;
    }
    // The system parameters are shared by all tests, so the flag is put back for the next one. The
    // link is closed before the simulator behind it stops.
    void TearDown() override
    {
        CloseLink(&GetSysParam().m_ModbusOper);
        GetSysParam().m_bConnected = FALSE;
        m_sim.Stop();
    }
};

} // namespace

TEST_F(BitChannels, WordZeroGivesNothing)
{
    CDISelecDlg dlg(0);
    dlg.LoadChannels();
    EXPECT_TRUE(dlg.m_arrNames.isEmpty());
    EXPECT_TRUE(dlg.m_arrColors.isEmpty());
    EXPECT_EQ(dlg.m_dwBits, 0u);
}

TEST_F(BitChannels, LinkDownGivesEmptyNamesWithColours)
{
    // Both definitions are selected, so two entries appear; with no drive to read, the names stay
    // empty while the colours still follow the positions.
    CDOSelecDlg dlg(0x3);
    dlg.LoadChannels();
    EXPECT_EQ(dlg.m_arrNames, (QList<QString>{QString(), QString()}));
    EXPECT_EQ(dlg.m_arrColors, (QList<COLORREF>{RGB(255, 128, 128), RGB(0, 128, 255)}));
    EXPECT_EQ(dlg.m_dwBits, 0x3u);
}

TEST_F(BitChannels, FunctionTextsColoursAndPositions)
{
    Connect();
    // The digits of the parameter name are the register address in hex: 0x0300 = 768 and 0x0304 =
    // 772.
    m_sim.SetRegister(768, 1); // P0300
    m_sim.SetRegister(772, 2); // P0304
    // The word is 0x8005. Bits 0 and 2 select list positions 0 and 2, and bit 15 matches no
    // definition, which leaves 0x5.
    CDISelecDlg dlg(0x4 | 0x1 | 0x8000);
    dlg.LoadChannels();
    EXPECT_EQ(dlg.m_arrNames, (QList<QString>{QString::fromUtf8("伺服使能"), QString::fromUtf8("故障复位")}));
    EXPECT_EQ(dlg.m_arrColors, (QList<COLORREF>{RGB(0, 255, 128), RGB(255, 128, 128)}));
    EXPECT_EQ(dlg.m_dwBits, 0x5u); // ForceIndex 16 has no bit in the word
}

TEST_F(BitChannels, ForceIndexTestedOnTheGivenWord)
{
    // ForceIndex out of list order: position 0 tests bit 1, position 1 tests bit 0.
    GetSysParam().m_arrDIs = {Def("P0300", 1), Def("P0302", 0)};
    // Only the definition with force index 0 matches. It stands at position 1, hence the result
    // 0x2 and the colour of position 1.
    CDISelecDlg dlg(0x1);
    dlg.LoadChannels();
    EXPECT_EQ(dlg.m_dwBits, 0x2u);
    EXPECT_EQ(dlg.m_arrColors, (QList<COLORREF>{RGB(0, 128, 255)}));
}
