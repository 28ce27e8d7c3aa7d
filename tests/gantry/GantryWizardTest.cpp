// The gantry wizard without its window: the status cycle, the fault box, the axis states, the
// role, switch and command buttons and the step-change rule, on the stepped two-station bench.
#include "gantry/kovalin/GantryWizard.h"
#include "gantry/GantryBench.h"
#include "params/kovalin/DeviceErrorTable.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

using namespace kovalin;
using namespace gantrytest;
using Log = std::vector<std::string>;

namespace {

QString MakeDictionary()
{
    const QString path =
        testenv::ScratchDir(QStringLiteral("gantryfaults_%1").arg(QCoreApplication::applicationPid())) +
        "/InnerData.sqlite";
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
    // 0x2000 resettable; grade 1 without 0x4000/0x8000, 2 with 0x4000, 3 with both.
    const char* sql = "CREATE TABLE Table_GlbError(Code TEXT, T1 TEXT, T2 TEXT, T3 TEXT, T4 TEXT, T5 TEXT);"
                      "CREATE TABLE Table_DeviceError(Code TEXT, Device TEXT);"
                      "INSERT INTO Table_GlbError VALUES('0x1A122000','过流','','','','');"
                      "INSERT INTO Table_GlbError VALUES('0x1B204000','编码器故障','','','','');"
                      "INSERT INTO Table_GlbError VALUES('0x1C30E000','过载警告','','','','');";
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    return path;
}

struct StubStep : InterfaceGantryStepStatus
{
    BOOL IsStepRunning() override { return running; }
    BOOL running = FALSE;
};

class GantryWizardTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(s_faults.LoadFromDatabase(MakeDictionary())); }
    void SetUp() override
    {
        SetUILanguage(LANG_CHINESE_SIMPLIFIED);
        MotionEnv env = bench.Env();
        env.post = [this](UINT msg, WPARAM, LPARAM) { posts.push_back(msg); };
        wizard = std::make_unique<CGantryWizard>(GantryFamilyV1(), env, Program());
        bench.ClearLogs();
    }
    void UseOlderFamily()
    {
        MotionEnv env = bench.Env();
        wizard = std::make_unique<CGantryWizard>(GantryFamilyOld(), env, Program());
        bench.ClearLogs();
    }

    static GantryProgram Program()
    {
        GantryProgram p;
        p.faults = &s_faults;
        return p;
    }

    static CDeviceErrorTable s_faults;
    Prompts prompts;
    SteppedGantry bench;
    std::vector<UINT> posts;
    std::unique_ptr<CGantryWizard> wizard;
};
CDeviceErrorTable GantryWizardTest::s_faults;

TEST_F(GantryWizardTest, StatusCycleReadsBothAxes)
{
    bench.master.Set(0x0902, 123);    // P0902, 0.1 %
    bench.master.Set(0x2221, 0xFFFB); // P2233
    bench.master.Set(0x221E, 1);
    bench.master.Set(0x221F, 1); // P2231: sync reached
    bench.master.Set(0x2224, 2); // deviation cleared
    bench.slave.drive.SetRegister(0x0904, 1500);
    bench.slave.drive.SetRegister(0x2028, 0x2000);
    wizard->RunStatusCycle();
    GantryStatus s = wizard->TakeStatus();
    EXPECT_EQ(posts, std::vector<UINT>{1025});
    EXPECT_TRUE(s.linkUp);
    EXPECT_EQ(s.masterCurrent, "12.3");
    EXPECT_EQ(s.syncDeviation, "-5");
    EXPECT_EQ(s.slaveSpeed, "1500");
    EXPECT_TRUE(s.syncReached);
    EXPECT_TRUE(s.deviationCleared);
    EXPECT_EQ(s.masterState, 1);
    EXPECT_EQ(s.slaveState, 2);
    EXPECT_EQ(s.slaveFault, "无");
    // The polled texts take one attempt each; only the states and the link take more.
    const auto reads = bench.master.ReadAddresses();
    EXPECT_EQ(reads.front(), 0x221Eu);

    // The link down (0 or no answer): the values stay, only the flag falls.
    for (int down : {0, -1}) {
        bench.master.ClearScript();
        if (down == 0)
            bench.master.Set(0x221E, 0);
        else
            bench.master.FailRead(0x221E);
        bench.master.Set(0x0902, 999);
        bench.ClearLogs();
        wizard->RunStatusCycle();
        s = wizard->TakeStatus();
        EXPECT_FALSE(s.linkUp);
        EXPECT_EQ(s.masterCurrent, "12.3");
        EXPECT_EQ(s.masterState, 1);
        EXPECT_EQ(bench.master.ReadAddresses(), std::vector<UINT>{0x221E});
    }
}

TEST_F(GantryWizardTest, SlaveFaultTextAndColour)
{
    const struct
    {
        std::optional<uint32_t> code; // nullopt: the read fails
        const char* text;
        QColor color;
    } cases[] = {
        {0x10000A12, "[可复位] EA12.1 过流", QColor(233, 73, 27)},
        {0x10000B20, "[不可复位] EB20.1 编码器故障", QColor(238, 116, 81)},
        {0x10000C30, "[可复位] AC30.1 过载警告", QColor(255, 255, 128)},
        {0, "无", Qt::white},
        {0x10000DDD, "", QColor(238, 116, 81)},
        {std::nullopt, "--", QColor(238, 116, 81)}, // the colour stays
    };
    for (const auto& c : cases) {
        bench.relay->SetSlavePresent(true);
        if (c.code)
            bench.slave.drive.SetRegister32(0x303F, *c.code);
        else
            bench.relay->SetSlavePresent(false);
        GantryStatus s;
        s.slaveFaultColor = QColor(238, 116, 81);
        wizard->ReadSlaveStatus(s);
        EXPECT_EQ(s.slaveFault, QString::fromUtf8(c.text)) << c.text;
        EXPECT_EQ(s.slaveFaultColor, c.color) << c.text;
    }
}

TEST_F(GantryWizardTest, AxisStateLooks)
{
    const struct
    {
        int state;
        const char* text;
        QColor color;
    } cases[] = {{0, "离线", Qt::white},
                 {1, "RDY", QColor(193, 245, 247)},
                 {2, "RUN", QColor(0, 255, 64)},
                 {3, "ERR", QColor(255, 0, 0)},
                 {4, "NRDY", QColor(255, 255, 128)}};
    for (const auto& c : cases) {
        const AxisStateLook look = AxisStateLookOf(GantryFamilyOld(), c.state);
        EXPECT_EQ(look.text, QString::fromUtf8(c.text));
        EXPECT_EQ(look.color, c.color);
    }
    SetUILanguage(LANG_ENGLISH_US);
    EXPECT_EQ(AxisStateLookOf(GantryFamilyV1(), 0).text, "Offline");
    EXPECT_EQ(AxisStateLookOf(GantryFamilyOld(), 0).text, "离线"); // built in
}

TEST_F(GantryWizardTest, ARunningStepKeepsTheUserOnIt)
{
    StubStep steps[kGantrySteps];
    for (int i = 0; i < kGantrySteps; ++i)
        wizard->SetStepPage(i, &steps[i]);
    EXPECT_TRUE(wizard->OnChangingActiveTab(3));
    steps[3].running = TRUE;
    EXPECT_FALSE(wizard->OnChangingActiveTab(5));
    EXPECT_TRUE(wizard->OnChangingActiveTab(3)); // staying is always allowed
    EXPECT_EQ(wizard->CurrentStep(), 3);
    EXPECT_EQ(prompts.Texts(), QStringList{"当前界面伺服正在使能运行，请先停止后再进行其他操作！"});
    steps[3].running = FALSE;
    EXPECT_TRUE(wizard->OnChangingActiveTab(5));
    EXPECT_EQ(wizard->CurrentStep(), 5);
}

TEST_F(GantryWizardTest, RolesReadAndWritten)
{
    wizard->PrepareRoleCombos();
    EXPECT_EQ(wizard->m_roleCurrent.texts, (QStringList{"0-主轴", "1-从轴"}));
    EXPECT_EQ(wizard->m_roleCurrent.sel, 0);
    EXPECT_EQ(wizard->m_roleCounter.sel, -1); // never the master role unread
    // Write before any Read: the counter axis is left alone.
    wizard->OnWrite();
    EXPECT_EQ(bench.MasterLog(), (Log{"W 0x2215=0", "W 0x2214=0", "W 0x093D=8724", "W 0x093B=0x0000,0x0000",
                                      "W 0x093E=2", "R 0x093E", "W 0x093E=0"}));
    EXPECT_EQ(bench.SlaveLog(), (Log{"W 0x2214=0"}));

    bench.master.Set(0x2217, 1);
    wizard->OnRead();
    EXPECT_EQ(wizard->m_roleCounter.sel, 1); // the slave's P2221
    EXPECT_TRUE(wizard->m_bSwitch);
    EXPECT_TRUE(prompts.Texts().isEmpty());

    // A slave that does not answer: its combo without a selection, and a message.
    bench.relay->SetSlavePresent(false);
    wizard->OnRead();
    EXPECT_EQ(wizard->m_roleCounter.sel, -1);
    EXPECT_EQ(wizard->m_roleCurrent.sel, 0);
    EXPECT_EQ(prompts.Texts(), QStringList{"设备通信异常"});
}

TEST_F(GantryWizardTest, OlderFamilyRolesArePositions)
{
    UseOlderFamily();
    wizard->PrepareRoleCombos();
    EXPECT_EQ(wizard->m_roleCurrent.sel, 0);
    EXPECT_EQ(wizard->m_roleCounter.sel, 1);
    wizard->m_roleCounter.sel = 2;
    wizard->OnWrite();
    EXPECT_EQ(bench.master.Count(0x222A, 0), 1); // P2242
    EXPECT_EQ(bench.slave.drive.GetRegister(0x222A), uint16_t(2));
    bench.slave.drive.SetRegister(0x222A, 7); // no such position
    bench.master.Set(0x223B, 1);
    wizard->OnRead();
    EXPECT_EQ(wizard->m_roleCounter.sel, -1);
    EXPECT_TRUE(wizard->m_bSwitch);
    bench.master.FailWrite(0x223B);
    EXPECT_FALSE(wizard->OnSwitchChanged(false));
    EXPECT_TRUE(wizard->m_bSwitch);
    EXPECT_EQ(prompts.Texts(), QStringList{"写入主从跟随使能参数失败！"});
}

TEST_F(GantryWizardTest, CommandsAndTheirFailures)
{
    wizard->OnFaultReset();
    EXPECT_EQ(bench.master.Count(0x2003, 1), 2);
    EXPECT_EQ(bench.SlaveLog(), (Log{"W 0x2003=1"}));
    const auto log = bench.MasterLog();
    EXPECT_EQ(log.front(), "W 0x2003=1");
    EXPECT_EQ(log.back(), "W 0x2003=1");
    EXPECT_TRUE(prompts.Texts().isEmpty());

    bench.ClearLogs();
    wizard->OnCancelEmergencyStop();
    EXPECT_EQ(bench.MasterLog().front(), "W 0x2002=0");
    EXPECT_EQ(bench.SlaveLog(), (Log{"W 0x2003=1"}));
    wizard->OnCallMaster();
    wizard->OnCallSlave();
    EXPECT_EQ(bench.master.Count(0x2026, 1), 1);
    EXPECT_EQ(bench.slave.drive.GetRegister(0x2026), uint16_t(1));
    wizard->OnSoftReset();
    EXPECT_EQ(bench.slave.drive.GetRegister(0x2004), uint16_t(1));
    EXPECT_EQ(prompts.Texts().size(), 1); // 41017: the reset is under way

    // Failures are said.
    prompts.Clear();
    bench.relay->SetSlavePresent(false);
    wizard->OnFaultReset();
    wizard->OnSoftReset();
    bench.master.FailWrite(0x2002);
    wizard->OnEmergencyStop();
    wizard->OnCancelEmergencyStop();
    EXPECT_EQ(prompts.Texts(), (QStringList{GantryFamilyV1().Text(41016), GantryFamilyV1().Text(41016),
                                            "设备通信异常", "设备通信异常"}));
}

TEST(GantryDiagram, BoxesAndConnectorsScaled)
{
    FlowDiagram d;
    BuildGantryStepDiagram(d, GantryFamilyOld(), 96, 96);
    ASSERT_EQ(d.BoxCount(), 7);
    ASSERT_EQ(d.ConnectorCount(), 6);
    EXPECT_EQ(d.BoxRect(0), (FlowRect{15, 15, 107, 45}));
    EXPECT_EQ(d.BoxRect(6), (FlowRect{752, 15, 844, 45})); // 980 × 0.768
    EXPECT_EQ(d.Box(4).label, "回零>>");
    EXPECT_EQ(d.Box(0).outline, QColor(46, 139, 87));
    EXPECT_EQ(d.Connector(0).fromPort, FlowPortCenter);
    EXPECT_EQ(d.Connector(1).fromPort, FlowPortRight);
    EXPECT_EQ(d.ConnectorPath(5).back(), d.PortPoint(6, FlowPortLeft));
    BuildGantryStepDiagram(d, GantryFamilyOld(), 125, 125);
    EXPECT_EQ(d.BoxRect(3), (FlowRect{500, 20, 620, 60}));
    EXPECT_EQ(d.HitTest({510, 30}), 3);
}

} // namespace
