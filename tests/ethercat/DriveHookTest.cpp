// The serial simulator's drive behaviours behind a simulated slave's register objects.
#include "EcatTestUtil.h"

#include "sim/drive/ScopeCapture.h"
#include "sim/ethercat/EcatDriveHook.h"
#include "sim/ethercat/EcatDriveModel.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>

using namespace ecat;
using Clock = std::chrono::steady_clock;

namespace {
constexpr int kTimeout = 700000;

uint16_t Index(uint16_t reg)
{
    return sim::EcatDriveModel::ObjectIndex(reg);
}
uint8_t Sub(uint16_t reg)
{
    return sim::EcatDriveModel::ObjectSubindex(reg);
}

// Every word the behaviours are told about; a write of 0x0700 maps 0x0701 = 5.
class Recorder : public sim::DriveBehaviour
{
public:
    void OnWritten(Memory& m, uint16_t address, uint16_t value, Clock::time_point) override
    {
        std::lock_guard lock(m_mutex);
        seen.emplace_back(address, value);
        if (address == 0x0700)
            m.regs[0x0701] = 5;
    }
    std::vector<std::pair<uint16_t, uint16_t>> Seen()
    {
        std::lock_guard lock(m_mutex);
        return seen;
    }

private:
    std::mutex m_mutex;
    std::vector<std::pair<uint16_t, uint16_t>> seen;
};

// One slave with the scope registers, a 32-bit register 0x0600 and 0x12FF, on a stepped clock.
struct HookedLine : ::testing::Test
{
    HookedLine() : line(1)
    {
        sim::EcatSlave& s = Slave();
        s.SetClock([this] { return t0 + std::chrono::milliseconds(ms.load()); });
        for (uint16_t r = 0x3107; r <= 0x311A; ++r)
            s.SetObject16(Index(r), Sub(r), 0);
        s.SetObject16(Index(0x303C), Sub(0x303C), 0x0014);
        s.SetObject16(Index(0x3109), Sub(0x3109), 8000);
        s.SetObject32(Index(0x0600), Sub(0x0600), 0);
        s.SetObject16(Index(0x0700), Sub(0x0700), 0);
        s.SetObject16(0x2012, 0x00, 0); // register 0x12FF
        hook = sim::EcatDriveHook::Attach(s);
        hook->AddBehaviour(capture);
        hook->AddBehaviour(recorder);
        EXPECT_TRUE(line.Open());
        EXPECT_EQ(ec_config_init(false), 1);
    }
    sim::EcatSlave& Slave() { return line.segment.Slave(1); }
    int Write(uint16_t reg, uint32_t value, int size)
    {
        const uint8_t b[4] = {uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16),
                              uint8_t(value >> 24)};
        return ec_SDOwrite(1, Index(reg), Sub(reg), false, size, b, kTimeout);
    }
    int WriteObject(uint16_t index, uint8_t sub, uint16_t value)
    {
        const uint8_t b[2] = {uint8_t(value), uint8_t(value >> 8)};
        return ec_SDOwrite(1, index, sub, false, 2, b, kTimeout);
    }
    uint32_t Read(uint16_t reg, int* wkc = nullptr)
    {
        uint8_t buf[4] = {};
        int size = sizeof buf;
        const int w = ec_SDOread(1, Index(reg), Sub(reg), false, &size, buf, kTimeout);
        if (wkc)
            *wkc = w;
        return uint32_t(buf[0]) | uint32_t(buf[1]) << 8 | uint32_t(buf[2]) << 16 | uint32_t(buf[3]) << 24;
    }

    Clock::time_point t0 = Clock::now();
    std::atomic<int> ms{0};
    ecattest::InProcessLine line;
    std::shared_ptr<sim::EcatDriveHook> hook;
    std::shared_ptr<sim::ScopeCapture> capture = std::make_shared<sim::ScopeCapture>(4096);
    std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
};
} // namespace

TEST_F(HookedLine, ACaptureArmedBySdoCompletesOnTheSlavesClock)
{
    ASSERT_GT(Write(0x310A, 10, 2), 0);
    ASSERT_GT(Write(0x3114, 1, 2), 0);
    EXPECT_TRUE(capture->IsArmed());
    EXPECT_EQ(Read(0x3115), 1u);
    ms = 150;
    EXPECT_EQ(Read(0x3115), 2u);
    EXPECT_EQ(capture->Records(), 1);
    const auto pages = hook->ScopePages();
    ASSERT_EQ(pages.count(0), 1u);
    EXPECT_EQ(pages.at(0).size(), 4096u * 4 / 2);
    // The behaviours' writes reach the dictionary too.
    EXPECT_EQ(Slave().Object(Index(0x3115), Sub(0x3115)), (std::vector<uint8_t>{2, 0}));

    // The SDO log carries the slave's time.
    const auto log = Slave().Requests();
    ASSERT_EQ(log.size(), 4u);
    EXPECT_EQ(log[2].time, t0);
    EXPECT_EQ(log[3].time, t0 + std::chrono::milliseconds(150));
}

TEST_F(HookedLine, ARefusedWriteAbortsAndChangesNothing)
{
    capture->RefuseWritesOf(0x3113);
    EXPECT_LE(Write(0x3113, 300, 2), 0);
    EXPECT_EQ(LastSdoAbort(), sim::EcatDriveHook::kAbortRefused);
    EXPECT_EQ(Read(0x3113), 0u);
    EXPECT_TRUE(recorder->Seen().empty());
}

TEST_F(HookedLine, RegistersKeepTheirWidthAndTheModuloSubindex)
{
    // A 4-byte object is two words to the behaviours, the low one at the register.
    ASSERT_GT(Write(0x0600, 0x11223344u, 4), 0);
    // Subindex 0 of 0x2012 is register 0x12FF.
    ASSERT_GT(WriteObject(0x2012, 0x00, 0xBEEF), 0);
    EXPECT_EQ(recorder->Seen(), (std::vector<std::pair<uint16_t, uint16_t>>{
                                    {0x0600, 0x3344}, {0x0601, 0x1122}, {0x12FF, 0xBEEF}}));
    EXPECT_EQ(Read(0x0600), 0x11223344u);
    // A 2-byte write to the 4-byte object is the dictionary's length abort, as without the hook.
    EXPECT_LE(Write(0x0600, 1, 2), 0);
    EXPECT_EQ(LastSdoAbort(), 0x06070010u);
    EXPECT_EQ(recorder->Seen().size(), 3u);

    // A register a behaviour maps becomes a 2-byte object.
    int wkc = 0;
    Read(0x0701, &wkc);
    EXPECT_LE(wkc, 0);
    ASSERT_GT(Write(0x0700, 1, 2), 0);
    EXPECT_EQ(Read(0x0701, &wkc), 5u);
    EXPECT_GT(wkc, 0);
}
