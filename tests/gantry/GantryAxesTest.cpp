// Access to both axes of a gantry: the master's relay to the slave, as it crosses the master's
// line (stepped clock), and the operations on one or both axes built on it.
#include "gantry/kovalin/GantryAxes.h"
#include "gantry/GantryBench.h"
#include "motion/kovalin/ZeroHoming.h"
#include "params/kovalin/ParamByCode.h"
#include "sim/drive/HomingResponder.h"

#include <gtest/gtest.h>

using namespace kovalin;
using namespace gantrytest;
using Log = std::vector<std::string>;

namespace {

class GantryAxesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetUILanguage(LANG_CHINESE_SIMPLIFIED);
        axes = std::make_unique<CGantryAxes>(bench.Env(), &lock);
        bench.ClearLogs();
    }

    Prompts prompts;
    SteppedGantry bench;
    CGantryLock lock;
    std::unique_ptr<CGantryAxes> axes;
};

TEST_F(GantryAxesTest, RelayWriteAndReadCrossTheMasterInOrder)
{
    ASSERT_TRUE(axes->SlaveWriteReg(0x0401, 0xFFFF, 10));
    // A 16-bit value travels as a 32-bit word with a zero high half.
    EXPECT_EQ(bench.MasterLog(),
              (Log{"W 0x093D=1025", "W 0x093B=0xFFFF,0x0000", "W 0x093E=2", "R 0x093E", "W 0x093E=0"}));
    ASSERT_EQ(bench.sleeps.size(), 1u);
    EXPECT_EQ(bench.sleeps[0], (std::pair<size_t, int>{3, 10})); // after the command, before the status
    EXPECT_EQ(bench.SlaveLog(), (Log{"W 0x0401=65535"}));

    bench.ClearLogs();
    bench.slave.drive.SetRegister(0x2028, 0x3000);
    UINT value = 0;
    ASSERT_TRUE(axes->SlaveReadReg(0x2028, &value, 10));
    EXPECT_EQ(value, 0x3000u);
    EXPECT_EQ(bench.MasterLog(),
              (Log{"W 0x093D=8232", "W 0x093E=1", "R 0x093E", "R 0x093B*2", "W 0x093E=0"}));
    EXPECT_EQ(axes->GetAxisServoState(false), 3);
}

TEST_F(GantryAxesTest, AFailedPassStartsOverWithTheAddress)
{
    bench.relay->SetCompletion(sim::GantryResponder::Completion::Delayed, 15ms);
    ASSERT_TRUE(axes->SlaveWriteReg(0x0401, 1, 10));
    EXPECT_EQ(bench.MasterLog(),
              (Log{"W 0x093D=1025", "W 0x093B=0x0001,0x0000", "W 0x093E=2", "R 0x093E", // 2: not done
                   "W 0x093D=1025", "W 0x093B=0x0001,0x0000", "W 0x093E=2", "R 0x093E", "W 0x093E=0"}));
    EXPECT_EQ(bench.SlaveLog(), (Log{"W 0x0401=1"}));

    // Never done: every pass fails and the command stays as written.
    bench.relay->SetCompletion(sim::GantryResponder::Completion::Never);
    bench.ClearLogs();
    UINT value = 0;
    EXPECT_FALSE(axes->SlaveReadReg(0x0401, &value, 3));
    EXPECT_EQ(bench.master.Count(0x093E, 1), 3);
    EXPECT_EQ(bench.master.Reg(0x093E), 1u);
    EXPECT_TRUE(bench.SlaveLog().empty());
}

TEST_F(GantryAxesTest, NoRequestWithoutTheLinkOrWithoutAttempts)
{
    UINT value = 0;
    EXPECT_FALSE(axes->SlaveWriteReg(0x0401, 1, 0));
    EXPECT_FALSE(axes->SlaveReadReg(0x0401, &value, -1));
    bench.connected = false;
    EXPECT_FALSE(axes->SlaveWriteReg(0x0401, 1, 10));
    EXPECT_FALSE(axes->SlaveReadParamByCode("P0401", nullptr, 10));
    EXPECT_TRUE(bench.master.Requests().empty());
    EXPECT_FALSE(axes->SlaveWriteParamByCode("P9999", 1)); // not in the model
    EXPECT_TRUE(bench.master.Requests().empty());
}

TEST_F(GantryAxesTest, SlaveValuesAreWidenedByTheRecord)
{
    bench.relay->SetPairRegisters({0x0101, 0x0208, 0x0922});
    sim::DriveSim& s = bench.slave.drive;
    s.SetRegister(0x2221, 0xFFFE);       // P2233, 16-bit signed
    s.SetRegister32(0x0101, 0x0001FFFF); // P0101, 16-bit unsigned: the whole word
    s.SetRegister32(0x0922, 0xFFFFFFF6); // P0934, 32-bit signed
    s.SetRegister32(0x0208, 0xFFFFFFF6); // P0208, 32-bit unsigned
    s.SetRegister(0x2222, 125);          // P2234, two decimals
    const struct
    {
        const char* code;
        double value;
    } cases[] = {{"P2233", -2}, {"P0101", 131071}, {"P0934", -10}, {"P0208", 4294967286.0}, {"P2234", 1.25}};
    for (const auto& c : cases) {
        double value = 0;
        ASSERT_TRUE(axes->SlaveReadParamByCode(c.code, &value, 10)) << c.code;
        EXPECT_DOUBLE_EQ(value, c.value) << c.code;
    }
    // Texts: the number format, hexadecimal for a hex item, never a select text.
    s.SetRegister(0x0115, 0x1A); // P0121, hexadecimal
    s.SetRegister(0x0001, 1);    // P0001, a select list
    QString text;
    ASSERT_TRUE(axes->SlaveReadParamTextByCode("P0121", &text));
    EXPECT_EQ(text, "0x1A");
    ASSERT_TRUE(axes->SlaveReadParamTextByCode("P0001", &text));
    EXPECT_EQ(text, "1");
    ASSERT_TRUE(axes->SlaveReadParamTextByCode("P2234", &text));
    EXPECT_EQ(text, "1.25");

    // Writes: the link's rounding, the low 32 bits of the raw value.
    bench.ClearLogs();
    ASSERT_TRUE(axes->SlaveWriteParamByCode("P2234", 2.5));
    ASSERT_TRUE(axes->SlaveWriteParamByCode("P2233", -2));
    EXPECT_EQ(bench.master.Count(0x093B, 250), 1);
    EXPECT_EQ(bench.master.Count(0x093B, 0xFFFFFFFE), 1);
    EXPECT_EQ(s.GetRegister(0x2222), uint16_t(250));
    EXPECT_EQ(s.GetRegister(0x2221), uint16_t(0xFFFE));
}

TEST_F(GantryAxesTest, BothAxesMasterFirst)
{
    QString error;
    ASSERT_TRUE(axes->WriteParamByCodeToBoth("P2234", 3.5, &error));
    ASSERT_TRUE(axes->WriteReg1333ToBoth(0xFFFF0010, &error));
    ASSERT_TRUE(axes->WriteReg16ToBoth(0x060A, 178, &error));
    EXPECT_TRUE(error.isEmpty());
    EXPECT_EQ(bench.master.Reg(0x2222), 350u);
    EXPECT_EQ(bench.master.Reg(0x1333), 0x0010u); // low word first
    EXPECT_EQ(bench.master.Reg(0x1334), 0xFFFFu);
    EXPECT_EQ(bench.slave.drive.GetRegister32(0x1333), 0xFFFF0010u);
    EXPECT_EQ(bench.SlaveLog(), (Log{"W 0x2222=350", "W 0x1333=0x0010,0xFFFF", "W 0x060A=178"}));

    // A silent master: the slave is never reached.
    bench.ClearLogs();
    bench.master.SetDead(true);
    EXPECT_FALSE(axes->WriteParamByCodeToBoth("P2234", 1, &error));
    EXPECT_EQ(error, "与主站通信失败");
    error.clear();
    EXPECT_FALSE(axes->WriteReg16ToBoth(0x060A, 1, &error));
    EXPECT_EQ(error, "与主站通信失败");
    EXPECT_TRUE(bench.SlaveLog().empty());
    // An absent slave: the master is written, the slave's failure named.
    bench.master.SetDead(false);
    bench.relay->SetSlavePresent(false);
    EXPECT_FALSE(axes->WriteReg1333ToBoth(5, &error));
    EXPECT_EQ(error, "与从站通信失败");
    EXPECT_EQ(bench.master.Reg(0x1333), 5u);
}

TEST_F(GantryAxesTest, PoleAndFollowEnableChecks)
{
    // With P2268 the follow-enable check passes without a request.
    ASSERT_TRUE(axes->HasP2268());
    EXPECT_TRUE(axes->CheckFollowEnableOff());
    EXPECT_TRUE(bench.master.Requests().empty());

    // An older drive: the model without P2268.
    struct WithoutP2268 : CCodeResolver
    {
        BOOL ResolveCode(const QString& code, CDBPARAMETER& out) const override
        {
            return code != "P2268" && GetSysParam().ResolveCode(code, out);
        }
        BOOL ResolveLowWordFirst() const override { return TRUE; }
    } older;
    MotionEnv env = bench.Env();
    env.codes = &older;
    CGantryAxes old(env, &lock);
    bench.master.Set(0x223B, 1);
    EXPECT_FALSE(old.CheckFollowEnableOff());
    EXPECT_EQ(prompts.Texts(),
              QStringList{"'从轴跟随主轴使能'处于开启状态，请在龙门向导主界面关闭该功能后，再进行操作！"});
    bench.master.FailRead(0x223B);
    EXPECT_TRUE(old.CheckFollowEnableOff()); // a failed read is no objection
    bench.master.ClearScript();

    prompts.Clear();
    bench.slave.drive.SetRegister(0x3044, 0);
    EXPECT_EQ(axes->CheckAxisPoleIdentify(false), 1);
    EXPECT_EQ(axes->SlaveLink()->CheckPoleIdentify(), 1);
    EXPECT_EQ(axes->CheckAxisPoleIdentify(true), 0); // the master has identified its poles
    EXPECT_EQ(prompts.Texts(), (QStringList{"从轴未进行磁极辨识！", "从轴未进行磁极辨识！"}));
    bench.relay->SetSlavePresent(false);
    EXPECT_EQ(axes->CheckAxisPoleIdentify(false), 0);
}

// The slave as a drive link of its own: the homing controller writes its parameters to the slave,
// and the master's line carries nothing but the relay.
TEST_F(GantryAxesTest, ControllersRunOnTheSlaveUnchanged)
{
    sim::HomingResponder::Attach(bench.slave.drive);
    CZeroHoming homing(axes->SlaveEnv());
    homing.OnInitDialog(LANG_CHINESE_SIMPLIFIED);
    homing.m_nHighSpeed = 200;
    homing.m_nOffset = -5;
    bench.ClearLogs();
    ASSERT_TRUE(homing.WriteHomingParams());
    EXPECT_EQ(bench.slave.drive.GetRegister(0x132E), uint16_t(200));
    EXPECT_EQ(bench.slave.drive.GetRegister32(0x1333), uint32_t(-5));
    for (const auto& r : bench.master.Requests())
        EXPECT_TRUE(r.address >= 0x093B && r.address <= 0x093E) << r.Text();
    EXPECT_FALSE(bench.SlaveLog().empty());
}

} // namespace
