// Slave configuration to PRE-OP, AL states and CoE SDO transfers against the in-process segment.
#include "EcatTestUtil.h"

#include <gtest/gtest.h>

#include <chrono>

using namespace ecat;
using ecattest::InProcessLine;
using Clock = std::chrono::steady_clock;

namespace {
constexpr int kTimeout = 700000;

std::vector<uint8_t> Bytes(size_t n, uint8_t seed)
{
    std::vector<uint8_t> b(n);
    for (size_t i = 0; i < n; ++i)
        b[i] = uint8_t(seed + i * 7);
    return b;
}

long long MsSince(Clock::time_point t0)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t0).count();
}

// A configured line of `n` slaves with a few objects on each.
struct Configured : InProcessLine
{
    explicit Configured(int n) : InProcessLine(n)
    {
        for (int pos = 1; pos <= n; ++pos) {
            sim::EcatSlave& s = segment.Slave(pos);
            s.SetObject16(0x2002, 0x01, uint16_t(100 * pos + 1));
            s.SetObject32(0x2030, 0x40, 0x12345678u + uint32_t(pos));
            s.SetObject(0x2100, 0x01, Bytes(20, 1));
            s.SetObject(0x2100, 0x02, Bytes(600, 3));
        }
        EXPECT_TRUE(Open());
        EXPECT_EQ(ec_config_init(false), n);
    }
    int Read16(uint16_t slave, uint16_t index, uint8_t sub, uint16_t* v, int timeout = kTimeout)
    {
        uint8_t buf[9] = {};
        int size = sizeof buf;
        const int wkc = ec_SDOread(slave, index, sub, false, &size, buf, timeout);
        *v = uint16_t(buf[0] | (buf[1] << 8));
        return wkc;
    }
};
} // namespace

TEST(EcatConfig, BringsEverySlaveToPreOp)
{
    {
        InProcessLine empty(0);
        ASSERT_TRUE(empty.Open());
        EXPECT_EQ(ec_config_init(false), 0);
        EXPECT_EQ(ec_slavecount, 0);
    }
    Configured line(3);
    EXPECT_EQ(ec_slavecount, 3);
    EXPECT_EQ(ec_readstate(), EC_STATE_PRE_OP);
    for (int pos = 1; pos <= 3; ++pos) {
        const ec_slavet s = ec_getslave(pos);
        EXPECT_EQ(s.configadr, 0x1000 + pos);
        EXPECT_EQ(s.state, EC_STATE_PRE_OP);
        EXPECT_EQ(s.ALstatuscode, 0);
        EXPECT_EQ(s.eep_man, 0x00000A1Bu);
        EXPECT_EQ(s.mbx_wo, sim::EcatSlave::kMbxOut);
        EXPECT_EQ(s.mbx_rl, sim::EcatSlave::kMbxSize);
        EXPECT_TRUE(s.mbx_proto & ECT_MBXPROT_COE);
        EXPECT_EQ(line.segment.Slave(pos).AlState(), sim::EcatSlave::kPreOp);
    }
}

TEST(EcatConfig, SlaveRefusingPreOpStillCountsAndFailsAlone)
{
    InProcessLine line(3);
    for (int pos = 1; pos <= 3; ++pos)
        line.segment.Slave(pos).SetObject16(0x2002, 0x01, uint16_t(pos));
    line.segment.Slave(2).RefuseState(sim::EcatSlave::kPreOp, 0x0016);
    ASSERT_TRUE(line.Open());
    EXPECT_EQ(ec_config_init(false), 3);
    EXPECT_EQ(ec_readstate(), EC_STATE_INIT);
    EXPECT_EQ(ec_getslave(2).state, EC_STATE_INIT | EC_STATE_ERROR);
    EXPECT_EQ(ec_getslave(2).ALstatuscode, 0x0016);
    for (int pos = 1; pos <= 3; ++pos) {
        uint8_t buf[9] = {};
        int size = sizeof buf;
        const int wkc = ec_SDOread(uint16_t(pos), 0x2002, 0x01, false, &size, buf, 100000);
        if (pos == 2) {
            EXPECT_EQ(wkc, 0);
        } else {
            EXPECT_GT(wkc, 0) << pos;
            EXPECT_EQ(buf[0], pos);
        }
    }
}

TEST(EcatConfig, InvalidStateChangesAndReinitialisation)
{
    Configured line(2);
    const uint8_t init[2] = {EC_STATE_INIT, 0};
    const uint8_t op[2] = {EC_STATE_OPERATIONAL, 0};
    const uint8_t unknown[2] = {0x05, 0};
    ASSERT_EQ(ec_FPWR(StationAddress(1), 0x0120, 2, init, EC_TIMEOUTSAFE), 1);
    ASSERT_EQ(ec_FPWR(StationAddress(1), 0x0120, 2, op, EC_TIMEOUTSAFE), 1);
    ASSERT_EQ(ec_FPWR(StationAddress(2), 0x0120, 2, unknown, EC_TIMEOUTSAFE), 1);
    EXPECT_EQ(ec_readstate(), EC_STATE_INIT);
    EXPECT_EQ(ec_getslave(1).state, EC_STATE_INIT | EC_STATE_ERROR);
    EXPECT_EQ(ec_getslave(1).ALstatuscode, 0x0011);
    EXPECT_EQ(ec_getslave(2).state, EC_STATE_PRE_OP | EC_STATE_ERROR);
    EXPECT_EQ(ec_getslave(2).ALstatuscode, 0x0012);

    // Closing and opening again configures afresh; the INIT request acknowledges the errors.
    ec_close();
    EXPECT_EQ(ec_slavecount, 0);
    EXPECT_EQ(ec_getslave(1).configadr, 0);
    ASSERT_TRUE(line.Open());
    EXPECT_EQ(ec_config_init(false), 2);
    EXPECT_EQ(ec_readstate(), EC_STATE_PRE_OP);
    EXPECT_EQ(ec_getslave(1).ALstatuscode, 0);
    uint16_t v = 0;
    EXPECT_GT(line.Read16(1, 0x2002, 0x01, &v), 0);
    EXPECT_EQ(v, 101);
}

TEST(EcatSdo, Uploads)
{
    Configured line(2);
    uint8_t buf[1024];
    struct Case
    {
        uint16_t slave, index;
        uint8_t sub;
        std::vector<uint8_t> want;
    };
    const Case cases[] = {
        {2, 0x2002, 0x01, {201 & 0xFF, 201 >> 8}},
        {1, 0x2030, 0x40, {0x79, 0x56, 0x34, 0x12}},
        {1, 0x2100, 0x01, Bytes(20, 1)},  // normal
        {2, 0x2100, 0x02, Bytes(600, 3)}, // segmented
    };
    for (const Case& c : cases) {
        std::fill(std::begin(buf), std::end(buf), 0xEE);
        int size = sizeof buf;
        EXPECT_GT(ec_SDOread(c.slave, c.index, c.sub, false, &size, buf, kTimeout), 0) << c.want.size();
        ASSERT_EQ(size, int(c.want.size()));
        EXPECT_EQ(std::vector<uint8_t>(buf, buf + size), c.want);
        EXPECT_EQ(buf[size], 0xEE);
    }
}

TEST(EcatSdo, ReplyLargerThanTheBufferWritesNothing)
{
    Configured line(1);
    for (auto [index, sub, room] :
         {std::tuple{0x2100, 0x01, 9}, std::tuple{0x2100, 0x02, 100}, std::tuple{0x2030, 0x40, 2}}) {
        uint8_t buf[700];
        std::fill(std::begin(buf), std::end(buf), 0xCC);
        int size = room;
        EXPECT_EQ(ec_SDOread(1, uint16_t(index), uint8_t(sub), false, &size, buf, kTimeout), 0);
        EXPECT_TRUE(std::all_of(std::begin(buf), std::end(buf), [](uint8_t b) { return b == 0xCC; }));
    }
}

TEST(EcatSdo, AbortsFailAtOnceWithTheCodeKept)
{
    Configured line(1);
    sim::EcatSlave& s = line.segment.Slave(1);
    s.AbortObject(0x2002, 0x01, 0x08000020);
    struct Case
    {
        uint16_t index;
        uint8_t sub;
        uint32_t code;
    };
    for (const Case& c :
         {Case{0x2002, 0x01, 0x08000020}, Case{0x2777, 0x01, 0x06020000}, Case{0x2100, 0x09, 0x06090011}}) {
        const auto t0 = Clock::now();
        uint16_t v = 0;
        EXPECT_EQ(line.Read16(1, c.index, c.sub, &v), 0);
        EXPECT_EQ(LastSdoAbort(), c.code);
        EXPECT_LT(MsSince(t0), 300);
    }
    const uint16_t w = 7;
    EXPECT_EQ(ec_SDOwrite(1, 0x2002, 0x01, false, 2, &w, kTimeout), 0);
    EXPECT_EQ(LastSdoAbort(), 0x08000020u);
    s.AbortObject(0x2002, 0x01, 0);
    s.AbortRequests(1, 0x06010000);
    uint16_t v = 0;
    EXPECT_EQ(line.Read16(1, 0x2002, 0x01, &v), 0);
    EXPECT_EQ(LastSdoAbort(), 0x06010000u);
    EXPECT_GT(line.Read16(1, 0x2002, 0x01, &v), 0);
    EXPECT_EQ(LastSdoAbort(), 0u);
}

TEST(EcatSdo, Downloads)
{
    Configured line(2);
    const uint8_t two[2] = {0x34, 0x12};
    const uint8_t four[4] = {1, 2, 3, 4};
    const std::vector<uint8_t> twenty = Bytes(20, 9);
    EXPECT_GT(ec_SDOwrite(2, 0x2002, 0x01, false, 2, two, kTimeout), 0);
    EXPECT_GT(ec_SDOwrite(2, 0x2030, 0x40, false, 4, four, kTimeout), 0);
    EXPECT_GT(ec_SDOwrite(2, 0x2100, 0x01, false, 20, twenty.data(), kTimeout), 0);
    sim::EcatSlave& s = line.segment.Slave(2);
    EXPECT_EQ(s.Object(0x2002, 0x01), std::vector<uint8_t>(two, two + 2));
    EXPECT_EQ(s.Object(0x2030, 0x40), std::vector<uint8_t>(four, four + 4));
    EXPECT_EQ(s.Object(0x2100, 0x01), twenty);
    const auto log = s.Requests();
    ASSERT_EQ(log.size(), 3u);
    EXPECT_FALSE(log[0].upload);
    EXPECT_EQ(log[0].index, 0x2002);
    EXPECT_EQ(log[0].subindex, 0x01);
    EXPECT_EQ(log[0].size, 2u);
    EXPECT_EQ(log[1].data, std::vector<uint8_t>(four, four + 4));
    EXPECT_EQ(log[2].size, 20u);
    EXPECT_EQ(line.segment.Slave(1).Object(0x2002, 0x01), (std::vector<uint8_t>{101, 0}));
    // A download of the wrong length is aborted by the slave.
    EXPECT_EQ(ec_SDOwrite(2, 0x2002, 0x01, false, 4, four, kTimeout), 0);
    EXPECT_EQ(LastSdoAbort(), 0x06070010u);
}

TEST(EcatSdo, RefusedWithoutTraffic)
{
    Configured line(2);
    const int before = line.segment.FramesReceived();
    uint8_t buf[9];
    int size = sizeof buf;
    const uint16_t w = 1;
    for (uint16_t pos : {0, 3}) {
        EXPECT_EQ(ec_SDOread(pos, 0x2002, 0x01, false, &size, buf, kTimeout), 0);
        EXPECT_EQ(ec_SDOwrite(pos, 0x2002, 0x01, false, 2, &w, kTimeout), 0);
    }
    EXPECT_EQ(ec_SDOread(1, 0x2002, 0x01, true, &size, buf, kTimeout), 0); // complete access
    EXPECT_EQ(line.segment.FramesReceived(), before);
}

TEST(EcatSdo, ForeignSlaveWithoutCoE)
{
    InProcessLine line(2);
    line.segment.Slave(2).SetCoE(false);
    line.segment.Slave(1).SetObject16(0x2002, 0x01, 5);
    ASSERT_TRUE(line.Open());
    ASSERT_EQ(ec_config_init(false), 2);
    uint8_t buf[9];
    int size = sizeof buf;
    EXPECT_EQ(ec_SDOread(2, 0x2002, 0x01, false, &size, buf, kTimeout), 0);
    EXPECT_GT(ec_SDOread(1, 0x2002, 0x01, false, &size, buf, kTimeout), 0);
}

TEST(EcatSdo, SilentSlaveTimesOutWithSpreadPolls)
{
    Configured line(1);
    sim::EcatSlave& s = line.segment.Slave(1);
    s.SetSilentMailbox(true);
    s.ClearLog();
    const auto t0 = Clock::now();
    uint16_t v = 0;
    EXPECT_EQ(line.Read16(1, 0x2002, 0x01, &v, 200000), 0);
    const long long ms = MsSince(t0);
    EXPECT_GE(ms, 200);
    EXPECT_LT(ms, 2000);
    int polls = 0;
    for (const auto& e : s.Log())
        polls += e.cmd == EC_CMD_FPRD && e.ado == 0x080D;
    EXPECT_GT(polls, 50) << "polls not spread over the time-out";
    EXPECT_LT(polls, 5000) << "polling without a pause";
    s.SetSilentMailbox(false);
    EXPECT_GT(line.Read16(1, 0x2002, 0x01, &v), 0);
    EXPECT_EQ(v, 101);
}

TEST(EcatSdo, RepeatsEmergenciesDelaysAndLostFrames)
{
    Configured line(1);
    sim::EcatSlave& s = line.segment.Slave(1);
    uint16_t v = 0;
    ASSERT_GT(line.Read16(1, 0x2002, 0x01, &v), 0);
    s.SetObject16(0x2002, 0x01, 555);
    s.RepeatPreviousReply(1); // carries the old value for the same object
    ASSERT_GT(line.Read16(1, 0x2002, 0x01, &v), 0);
    EXPECT_EQ(v, 555);

    s.EmergencyBeforeReply(1);
    s.SetObject16(0x2002, 0x01, 556);
    ASSERT_GT(line.Read16(1, 0x2002, 0x01, &v), 0);
    EXPECT_EQ(v, 556);

    s.DelayMailboxReplies(30000);
    const auto t0 = Clock::now();
    ASSERT_GT(line.Read16(1, 0x2002, 0x01, &v), 0);
    EXPECT_GE(MsSince(t0), 30);
    s.DelayMailboxReplies(0);

    for (int lost = 1; lost <= 4; ++lost) {
        line.segment.DropFrames(1);
        s.SetObject16(0x2002, 0x01, uint16_t(600 + lost));
        int ok = line.Read16(1, 0x2002, 0x01, &v);
        if (ok <= 0) // that attempt may fail; the next one must not
            ok = line.Read16(1, 0x2002, 0x01, &v);
        EXPECT_GT(ok, 0);
        EXPECT_EQ(v, 600 + lost);
    }
}

TEST(EcatSdo, RequestCounterCyclesOneToSeven)
{
    Configured line(1);
    sim::EcatSlave& s = line.segment.Slave(1);
    uint16_t v = 0;
    for (int i = 0; i < 9; ++i)
        ASSERT_GT(line.Read16(1, 0x2002, 0x01, &v), 0);
    std::vector<int> counters;
    for (const auto& r : s.Requests())
        counters.push_back(r.counter);
    EXPECT_EQ(counters, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 1, 2}));
}
