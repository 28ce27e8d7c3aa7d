// Kovalin's motion controllers over one EtherCAT slave through CSlaveLink, against the in-process
// segment: the drive sees what the serial link would send, other slaves see nothing, a pulled
// slave raises the link-lost alarm and a silent one holds up a stop for one exchange only.
#include "link/tessvane/SlaveLink.h"
#include "link/ethercat/Master.h"
#include "link/tessvane/ECATMaster.h"
#include "motion/MotionFake.h"
#include "motion/kovalin/SpeedJog.h"
#include "params/tessvane/SlaveCodes.h"
#include "params/tessvane/SysParam.h"
#include "platform/UserPrompt.h"
#include "platform/kovalin/LangText.h"
#include "sim/ethercat/EcatDriveHook.h"
#include "sim/ethercat/EcatDriveModel.h"
#include "tests/ethercat/EcatTestUtil.h"
#include "tuning/kovalin/TuneLimitSetting.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using kovalin::MotionEnv;
using motiontest::Posts;
using motiontest::StepClock;
using testsupport::FakeDriveLink;

namespace {
const QString kDesc = QStringLiteral("sim0 (simulated)");

// What crossed the line, in one form for both links.
struct Op
{
    uint16_t reg;
    bool write;
    int width;
    uint32_t value; // 0 for a read
    bool operator==(const Op&) const = default;
};

// GoogleTest prints a mismatching list through this, so a failed comparison reads as a trace: a
// 16-bit write of 1 to register 0x2000 shows as "W 2000/16=1", with the register in hex and the
// rest in decimal.
std::ostream& operator<<(std::ostream& os, const Op& op)
{
    return os << (op.write ? "W " : "R ") << std::hex << op.reg << "/" << std::dec << op.width << "="
              << op.value;
}

// The serial requests, 32-bit values low word first (the environment's word order here).
std::vector<Op> SerialOps(const FakeDriveLink& link)
{
    std::vector<Op> out;
    for (const sim::DecodedRequest& r : link.Requests()) {
        const int width = r.count == 2 ? 32 : 16;
        // A read keeps 0 here, because only the register and width of a read are compared, not the
        // answer.
        uint32_t value = 0;
        if (r.IsWrite())
            value = width == 32 ? r.values[0] | uint32_t(r.values[1]) << 16 : r.values[0];
        out.push_back({r.address, r.IsWrite(), width, value});
    }
    return out;
}

// Each SDO request is turned back from index and subindex into the register it stands for, which
// makes the list comparable with SerialOps().
std::vector<Op> SlaveOps(const sim::EcatSlave& slave)
{
    std::vector<Op> out;
    for (const sim::EcatSlave::SdoRequest& r : slave.Requests()) {
        const uint16_t reg = sim::EcatDriveHook::RegisterOf(r.index, r.subindex);
        if (r.upload) {
            // An upload request says nothing about length, so the width comes from the object
            // stored in the slave: two bytes give 16. An object that does not exist gives width 0,
            // which no serial operation has, so the comparison fails.
            const auto object = slave.Object(r.index, r.subindex);
            out.push_back({reg, false, object ? int(object->size()) * 8 : 0, 0});
            continue;
        }
        uint32_t value = 0;
        // SDO data is little-endian: 78 EC FF FF becomes 0xFFFFEC78. The limit of four bytes keeps
        // the shift within 32 bits.
        for (size_t i = 0; i < r.data.size() && i < 4; ++i)
            value |= uint32_t(r.data[i]) << (8 * i);
        out.push_back({reg, true, int(r.size) * 8, value});
    }
    return out;
}

// The registers the two controllers use: (register, 32-bit, value).
struct Reg
{
    uint16_t reg;
    bool wide;
    uint32_t value;
};
// Both links are seeded from this one table, so the controllers read the same values on either and
// have no reason to take different branches. A register missing here would be unseeded on both
// sides.
const std::vector<Reg> kDrive = {{0x0011, false, 3000},   {0x2000, false, 0}, {0x2002, false, 0},
                                 {0x2028, false, 0x1000}, {0x1406, false, 0}, {0x1408, false, 0},
                                 {0x1409, false, 0},      {0x3000, false, 0}, {0x3001, false, 0},
                                 {0x3008, false, 0},      {0x3009, false, 0}, {0x300A, false, 0},
                                 {0x300B, false, 0},      {0x300C, false, 0}, {0x301D, false, 0},
                                 {0x0924, true, 1234},    {0x300E, true, 0},  {0x3010, true, 0}};

void Seed(FakeDriveLink& link)
{
    for (const Reg& r : kDrive)
        r.wide ? link.Set32(r.reg, r.value) : link.Set(r.reg, r.value);
}

// The speed limit at 0x0011 is the one value that may differ between slaves, so a test can tell
// which slave answered.
void Seed(sim::EcatSlave& slave, uint32_t speedLimit)
{
    for (const Reg& r : kDrive) {
        const uint32_t v = r.reg == 0x0011 ? speedLimit : r.value;
        const uint16_t index = sim::EcatDriveModel::ObjectIndex(r.reg);
        const uint8_t sub = sim::EcatDriveModel::ObjectSubindex(r.reg);
        r.wide ? slave.SetObject32(index, sub, v) : slave.SetObject16(index, sub, uint16_t(v));
    }
}

// The controllers in the test bodies use this fixture from their own threads, through the
// callbacks of Env(). They are locals of the tests and so are gone before any member here is
// destroyed.
class SlaveLinkTest : public ::testing::Test
{
protected:
    SlaveLinkTest() : line(2)
    {
        kovalin::SetUILanguage(kovalin::LANG_CHINESE_SIMPLIFIED);
        // Prompts are recorded and answered at once with their default, so a controller that asks
        // something does not hold up the test.
        platform::SetPromptHandler([this](const platform::PromptRequest& r) {
            prompts.push_back(r.text);
            return platform::DefaultAnswer(r);
        });
        ecat::SetSimulatedAdapters({{ecattest::kSimAdapter, kDesc.toStdString()}});
        Seed(line.segment.Slave(1), 2000);
        Seed(line.segment.Slave(2), 3000);
        sim::EcatDriveHook::Attach(line.segment.Slave(2));
        EXPECT_TRUE(master.Open());
        // Whatever Open() exchanged with the slaves is dropped here. The later check that slave 1
        // saw no requests depends on starting from an empty log.
        line.segment.Slave(1).ClearRequests();
        line.segment.Slave(2).ClearRequests();
        // This closes the loop the alarm test relies on: a lost link clears the flag, and the
        // controller sees that through env.connected.
        slave.SetLinkLostHandler([this] { connected = false; });
    }
    ~SlaveLinkTest() override
    {
        master.CloseLink();
        ecat::SetSimulatedAdapters({});
        // The handler is global and captures this fixture, so it must not outlive it.
        platform::SetPromptHandler({});
    }
    // Builds the same environment for either link, so the link is the only difference between two
    // runs. The link and clock are held by address and must outlive the controller. Sleeping goes
    // to the step clock, so the monitor's next cycle waits for Advance() instead of real time.
    MotionEnv Env(kovalin::CInterfaceModbusRtu& link, StepClock& clock)
    {
        MotionEnv env;
        env.link = &link;
        env.sleep = [&clock](int ms, const std::atomic<bool>& quit) { clock.Sleep(ms, quit); };
        env.post = [this](UINT msg, WPARAM w, LPARAM l) { posts.Post(msg, w, l); };
        env.connected = [this] { return connected.load(); };
        env.lowWordFirst = TRUE;
        return env;
    }

    // The order of these three matters: the slave link points to the master, and members are
    // destroyed in reverse, so the link goes first and the simulated line last.
    ecattest::InProcessLine line;
    tessvane::CECATMaster master{kDesc};
    tessvane::CSlaveLink slave{&master, 2};
    Posts posts;
    // Atomic because the link-lost handler, the controller and the test thread can touch it at the
    // same time.
    std::atomic<bool> connected{true};
    std::vector<QString> prompts;
};

// Each button event is given while the monitor sleeps, and the clock is then advanced by one step.
// This fixes the place of the event among the polled reads, without which two runs could not be
// compared operation by operation. A failed ASSERT leaves only this helper, not the test that
// called it.
void JogSteps(MotionEnv env, StepClock& clock)
{
    kovalin::CSpeedJog jog(std::move(env));
    jog.Open();
    ASSERT_TRUE(jog.Enable());
    ASSERT_TRUE(clock.WaitSleeps(1));
    jog.OnJogButton(kovalin::CSpeedJog::kForwardButton, 0x0201);
    clock.Advance(100);
    ASSERT_TRUE(clock.WaitSleeps(2));
    jog.OnJogButton(kovalin::CSpeedJog::kForwardButton, 0x0202);
    clock.Advance(100);
    ASSERT_TRUE(clock.WaitSleeps(3));
    jog.DisableServo();
}

void LimitSteps(MotionEnv env, StepClock& clock)
{
    kovalin::CTuneLimitSetting dlg(std::move(env));
    dlg.OnInitDialog();
    ASSERT_TRUE(dlg.Enable());
    ASSERT_TRUE(clock.WaitSleeps(1));
    dlg.OnJogCommand(kovalin::CTuneLimitSetting::IDC_JOG_FWD, 0x0201);
    clock.Advance(100);
    ASSERT_TRUE(clock.WaitSleeps(2));
    dlg.OnJogCommand(kovalin::CTuneLimitSetting::IDC_JOG_FWD, 0x0202);
    dlg.OnJogPosition(5000);
    ASSERT_TRUE(dlg.OnApply(true));
    // The low 32 bits are 0xFFFFEC78, which are the bytes checked in the slave's object at the end
    // of the test.
    dlg.OnJogPosition(WPARAM(-5000)); // a negative 32-bit position
    ASSERT_TRUE(dlg.OnApply(false));
    dlg.OnDestroy();
}

} // namespace

// Each step list runs first over the fake serial link, whose requests become the expected list,
// and then over the slave link. No sequence is written down here, so a deliberate change in a
// controller needs no change to this test.
TEST_F(SlaveLinkTest, ControllersSendTheSerialSequenceToTheirSlaveOnly)
{
    struct Case
    {
        const char* name;
        void (*steps)(MotionEnv, StepClock&);
    } cases[] = {{"speed jog", JogSteps}, {"limit setting", LimitSteps}};
    for (const Case& c : cases) {
        FakeDriveLink serial;
        Seed(serial);
        // Each run needs its own clock, because the step functions wait for sleep counts that
        // start again at one.
        StepClock serialClock, ecatClock;
        c.steps(Env(serial, serialClock), serialClock);
        const std::vector<QString> serialPrompts = prompts;
        prompts.clear();
        line.segment.Slave(2).ClearRequests();
        c.steps(Env(slave, ecatClock), ecatClock);

        const std::vector<Op> expected = SerialOps(serial);
        // Two empty lists would also compare equal; this makes sure the controller really talked
        // to the drive.
        EXPECT_GT(expected.size(), 10u) << c.name;
        EXPECT_EQ(SlaveOps(line.segment.Slave(2)), expected) << c.name;
        EXPECT_EQ(prompts, serialPrompts) << c.name;
        // Slave 1's log is not cleared in the loop, so this covers all runs up to here.
        EXPECT_TRUE(line.segment.Slave(1).Requests().empty()) << c.name;
        EXPECT_TRUE(connected.load()) << c.name;
    }
    // Slave 2's limit went through the slave's register file, 32 bits in one object.
    EXPECT_EQ(line.segment.Slave(2).Object(0x2030, 0x11), (std::vector<uint8_t>{0x78, 0xEC, 0xFF, 0xFF}));
}

TEST_F(SlaveLinkTest, APulledSlaveRaisesTheLinkLostAlarm)
{
    StepClock clock;
    kovalin::CSpeedJog jog(Env(slave, clock));
    jog.Open();
    EXPECT_EQ(jog.m_nSpeedLimit, 3000); // slave 2's, not slave 1's 2000
    ASSERT_TRUE(jog.Enable());
    ASSERT_TRUE(clock.WaitSleeps(1));
    // Cuts the line behind slave 1, so slave 2 drops out.
    line.segment.PullCableAfter(1);
    clock.Advance(100); // this cycle's exchanges fail: the owner's flag goes down
    // The second sleep marks the end of the failing cycle; checking the flag earlier would race
    // with it.
    ASSERT_TRUE(clock.WaitSleeps(2));
    EXPECT_FALSE(connected.load());
    clock.Advance(100); // the next cycle sees it
    ASSERT_TRUE(posts.WaitFor(kovalin::WM_JOG_ALARM));
    EXPECT_EQ(posts.All().back(), (std::pair<UINT, WPARAM>{kovalin::WM_JOG_ALARM, 3}));
}

TEST_F(SlaveLinkTest, StoppingOnASilentSlaveWaitsForTheExchangeInProgressOnly)
{
    sim::EcatSlave& s = line.segment.Slave(2);
    StepClock clock;
    {
        kovalin::CSpeedJog jog(Env(slave, clock));
        jog.Open();
        ASSERT_TRUE(jog.Enable());
        ASSERT_TRUE(clock.WaitSleeps(1));
        // Done while the monitor sleeps, so no exchange is under way and the count below starts
        // from zero.
        s.SetSilentMailbox(true);
        s.ClearRequests();
        clock.Advance(100);
        // The cycle's first read waits for an answer that never comes; stop meanwhile.
        for (int i = 0; i < 2000 && s.Requests().empty(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // Proves that the exchange had begun before the jog is destroyed; otherwise the count
        // after the block would say nothing about stopping.
        ASSERT_EQ(s.Requests().size(), 1u);
    } // the jog's destructor stops and joins the monitor
    // Without the stop between attempts the read alone would have made 10 requests.
    EXPECT_EQ(s.Requests().size(), 1u);
    EXPECT_TRUE(connected.load()); // a stopped exchange is no lost link
}

TEST_F(SlaveLinkTest, ByCodeReadsOverTheSlaveLinkScaleAsTessvanesLink)
{
    // Two slaves of different models: P0901 is 16-bit with one decimal on slave 1 and 32-bit
    // with three on slave 2.
    auto def = [](const char* code, int address, int width, int decimals) {
        auto* v = new tessvane::CGlobalVariable;
        v->m_strCode = QString::fromLatin1(code);
        v->m_nAddress = address;
        v->m_nWidth = width;
        // Signed, so that the raw 0xFF85 put into slave 1 below reads as -123 and not 65413.
        v->m_nSign = 1;
        v->m_nDecimalPlaces = decimals;
        return v;
    };
    tessvane::CSysParam settings;
    auto* a = new tessvane::CGlobalModule;
    a->m_strName = QStringLiteral("A_2.1.mdb");
    a->m_Variables.Add(QStringLiteral("P0901"), def("P0901", 0x0901, 16, 1));
    auto* b = new tessvane::CGlobalModule;
    b->m_strName = QStringLiteral("B_3.0.mdb");
    b->m_Variables.Add(QStringLiteral("P0901"), def("P0901", 0x0A10, 32, 3));
    settings.m_pGlobalModuleAgent->AddModule(a);
    settings.m_pGlobalModuleAgent->AddModule(b);
    for (int pos = 1; pos <= 2; ++pos) {
        // The module is named after the slave's position, "1" or "2", and each position gets the
        // other model.
        tessvane::CProjectModule* m = tessvane::CreateProjectModule(pos == 1 ? a : b, QString::number(pos));
        settings.m_pProjectModuleAgent->m_Modules.Add(m, m);
    }
    // The master's by-code read takes no settings argument, so they are set globally. They point
    // to a local object and are therefore reset at the end of the test.
    tessvane::SetLinkSettings(&settings);
    // Address 0x0901 is object 0x2009:0x02: the high byte is added to 0x2000 and the low byte plus
    // one is the subindex. In the same way 0x0A10 is 0x200A:0x11.
    line.segment.Slave(1).SetObject16(0x2009, 0x02, uint16_t(-123));
    line.segment.Slave(2).SetObject32(0x200A, 0x11, uint32_t(-45678));

    for (BYTE pos = 1; pos <= 2; ++pos) {
        tessvane::CSlaveLink link(&master, pos);
        tessvane::CSlaveCodes codes(settings, pos);
        double kovalinValue = 0, tessvaneValue = 0;
        ASSERT_TRUE(kovalin::ReadParamByCode(&codes, QStringLiteral("P0901"), &link, &kovalinValue, 10));
        ASSERT_TRUE(master.ReadParamByCode(pos, QStringLiteral("P0901"), &tessvaneValue, 10));
        EXPECT_DOUBLE_EQ(kovalinValue, tessvaneValue) << int(pos);
        // The two routes could agree on a wrong value, so the result is also checked against the
        // raw one: -123 / 10 and -45678 / 1000.
        EXPECT_DOUBLE_EQ(kovalinValue, pos == 1 ? -12.3 : -45.678);
        ASSERT_TRUE(kovalin::WriteParamByCode(&codes, QStringLiteral("P0901"), &link, 1.5));
    }
    EXPECT_EQ(line.segment.Slave(1).Object(0x2009, 0x02), (std::vector<uint8_t>{15, 0}));
    // 1.5 with three decimals is raw 1500, or 0x05DC, stored low byte first in all four bytes;
    // slave 1 with one decimal got 15 in two.
    EXPECT_EQ(line.segment.Slave(2).Object(0x200A, 0x11), (std::vector<uint8_t>{0xDC, 0x05, 0, 0}));
    tessvane::SetLinkSettings(nullptr);
}
