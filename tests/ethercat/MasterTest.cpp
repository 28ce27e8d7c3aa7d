// Discovery and register access of the master against the in-process simulated segment.
#include "EcatTestUtil.h"

#include <gtest/gtest.h>

#include <chrono>
#include <sys/wait.h>

using namespace ecat;
using ecattest::InProcessLine;

namespace {
// Checks each result twice, once by what the master's call returns and once by what the simulated
// slave holds or has logged. Most tests open an InProcessLine, count the slaves and assign station
// addresses, because access by station finds nobody before that. The segment's knobs then take
// slaves away, lose frames or falsify counts, and stay in force until they are used up or reset.
// The last two tests need no segment and look at how ec_init fails.
uint16_t ReadStation(uint16_t station, uint16_t ado, int* wkc)
{
    uint8_t b[2] = {};
    *wkc = ReadRegister(station, ado, 2, b);
    return uint16_t(b[0] | (b[1] << 8));
}
} // namespace

TEST(EcatMaster, CountsAndAddressesSegmentsOfEachSize)
{
    // Size 0 is a valid segment: the frame comes back uncounted, and assigning no addresses
    // succeeds.
    for (int n : {0, 1, 3, 8}) {
        InProcessLine line(n);
        ASSERT_TRUE(line.Open());
        EXPECT_EQ(ec_countslaves(), n) << n << " slaves";
        EXPECT_TRUE(ec_assign_addresses(n));
        for (int pos = 1; pos <= n; ++pos) {
            int wkc = 0;
            EXPECT_EQ(ReadStation(StationAddress(pos), 0x0010, &wkc), 0x1000 + pos);
            EXPECT_EQ(wkc, 1);
            EXPECT_EQ(line.segment.Slave(pos).ConfiguredAddress(), 0x1000 + pos);
        }
        // The start value -2 is no result expected here, so the 0 must come from the call. It
        // means that the frame returned but no slave took it, which differs from EC_NOFRAME.
        int wkc = -2;
        ReadStation(0x2000, 0x0010, &wkc);
        EXPECT_EQ(wkc, 0) << "unknown station address";
    }
}

TEST(EcatMaster, ReadsAndWritesByPositionAndStation)
{
    InProcessLine line(3);
    ASSERT_TRUE(line.Open());
    ASSERT_TRUE(ec_assign_addresses(3));
    const uint8_t w[4] = {0x11, 0x22, 0x33, 0x44};
    // Writing by position and reading by station, then the other way round for slave 3, shows that
    // both ways of addressing reach the same slave.
    EXPECT_EQ(WriteRegisterByPosition(2, 0x0800, 4, w), 1);
    uint8_t r[4] = {};
    EXPECT_EQ(ReadRegister(StationAddress(2), 0x0800, 4, r), 1);
    EXPECT_EQ(std::vector<uint8_t>(r, r + 4), std::vector<uint8_t>(w, w + 4));
    const uint8_t w3[2] = {0xAA, 0x55};
    EXPECT_EQ(WriteRegister(StationAddress(3), 0x0808, 2, w3), 1);
    uint8_t r3[2] = {};
    EXPECT_EQ(ReadRegisterByPosition(3, 0x0808, 2, r3), 1);
    EXPECT_EQ(r3[0], 0xAA);
    EXPECT_EQ(r3[1], 0x55);
    // Other slaves untouched; a read-only register keeps its value.
    EXPECT_EQ(line.segment.Slave(1).Reg16(0x0800), 0);
    const uint8_t junk[2] = {0, 0};
    // The working counter is 1 although the register keeps its value, so a count alone does not
    // prove that a write took effect.
    EXPECT_EQ(WriteRegisterByPosition(1, 0x0000, 2, junk), 1);
    EXPECT_EQ(line.segment.Slave(1).Reg16(0x0000) & 0xFF, 0x11);
    // Broadcast write reaches all, broadcast read ORs.
    const uint8_t bits[2] = {0x04, 0x00};
    EXPECT_EQ(ec_BWR(0, 0x0900, 2, bits, EC_TIMEOUTSAFE), 3);
    // Slave 2 now holds 0x0100 and the other two still 0x0004, so the OR is 0x0104, read as the
    // bytes 0x04, 0x01.
    line.segment.Slave(2).SetReg16(0x0900, 0x0100);
    uint8_t ored[2] = {};
    EXPECT_EQ(ec_BRD(0, 0x0900, 2, ored, EC_TIMEOUTSAFE), 3);
    EXPECT_EQ(ored[0], 0x04);
    EXPECT_EQ(ored[1], 0x01);
}

TEST(EcatMaster, SegmentKnobs)
{
    InProcessLine line(3);
    ASSERT_TRUE(line.Open());

    line.segment.SetSlaveMissing(2, true);
    EXPECT_EQ(ec_countslaves(), 2);
    line.segment.ClearKnobs();
    EXPECT_EQ(ec_countslaves(), 3);

    line.segment.PullCableAfter(1);
    EXPECT_EQ(ec_countslaves(), 1);
    line.segment.PullCableAfter(-1);

    // Slave 3 fails to count itself in one frame only. The first count uses that frame up and
    // gives 2, the second is right again.
    line.segment.WrongWorkingCounter(3, 1);
    EXPECT_EQ(ec_countslaves(), 2);
    EXPECT_EQ(ec_countslaves(), 3);

    // One lost frame during address assignment: sent again, same result.
    line.segment.DropFrames(1);
    const int before = line.segment.FramesReceived();
    EXPECT_TRUE(ec_assign_addresses(3));
    // Three assignments and one repeat make 4, so the segment's counter includes the frame it
    // dropped.
    EXPECT_EQ(line.segment.FramesReceived() - before, 4);
    for (int pos = 1; pos <= 3; ++pos)
        EXPECT_EQ(line.segment.Slave(pos).ConfiguredAddress(), 0x1000 + pos);
    // Each slave logged its own assignment once (the lost frame never reached slave 1's log
    // twice: it was dropped before the line).
    for (int pos = 1; pos <= 3; ++pos) {
        // All three assignments travel along the same line, so a count of 1 also shows that a
        // slave's log leaves out datagrams addressed to others.
        int writes = 0;
        for (const auto& e : line.segment.Slave(pos).Log())
            if (e.cmd == EC_CMD_APWR && e.ado == 0x0010)
                ++writes;
        EXPECT_EQ(writes, 1) << "slave " << pos;
    }

    // A late reply within the time-out still counts.
    line.segment.DelayReplies(500, 1);
    EXPECT_EQ(ec_countslaves(), 3);
}

TEST(EcatMaster, CablePulledAtMasterFailsEveryCallAfterItsTimeout)
{
    InProcessLine line(3);
    ASSERT_TRUE(line.Open());
    line.segment.PullCableAfter(0);
    const auto t0 = std::chrono::steady_clock::now();
    EXPECT_EQ(ec_countslaves(), 0);
    EXPECT_FALSE(ec_assign_addresses(3));
    uint8_t b[2];
    EXPECT_EQ(ec_FPRD(0x1001, 0x0130, 2, b, EC_TIMEOUTRET), EC_NOFRAME);
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t0);
    // Counting and assigning each wait out EC_TIMEOUTSAFE at least EC_CONFIG_REPEATS times;
    // dividing by 1000 turns microseconds into milliseconds. The wait of ec_FPRD comes on top, so
    // this is a lower bound.
    EXPECT_GE(ms.count(), 2 * EC_CONFIG_REPEATS * EC_TIMEOUTSAFE / 1000);
    EXPECT_LT(ms.count(), 5000);
    line.segment.PullCableAfter(-1);
    // The line works again without another ec_init.
    EXPECT_EQ(ec_countslaves(), 3);
}

TEST(EcatMaster, InitAndCloseWithoutALine)
{
    ec_close();
    ec_close(); // twice without ec_init: harmless
    EXPECT_EQ(ec_init("kv-no-such-if0"), 0);
    EXPECT_NE(LastInitError().find("kv-no-such-if0"), std::string::npos);
    uint16_t v = 0;
    EXPECT_EQ(ec_BRD(0, 0, 2, &v, EC_TIMEOUTRET), EC_NOFRAME);
    EXPECT_EQ(ec_countslaves(), 0);
}

TEST(EcatMaster, InitWithoutCapabilityGivesTheReason)
{
    // In a child that has dropped root, so CAP_NET_RAW is gone whatever this test runs as.
    int p[2];
    ASSERT_EQ(::pipe(p), 0);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    // The child leaves through _exit on both paths, so it never returns into the test runner it
    // was forked from. It hands the reason back through the pipe and its result as the exit
    // status.
    if (pid == 0) {
        ::close(p[0]);
        // The group has to be changed first, because a process that has given up root may no
        // longer change it.
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(3);
        const int r = ec_init("lo");
        const std::string reason = LastInitError();
        (void)!::write(p[1], reason.data(), reason.size());
        ::_exit(r == 0 ? 0 : 1);
    }
    ::close(p[1]);
    std::string reason;
    char buf[512];
    ssize_t n;
    // The read ends only when no write end is open, hence the close of the parent's own copy
    // before it. Reading before waitpid also keeps the child from blocking on a full pipe.
    while ((n = ::read(p[0], buf, sizeof buf)) > 0)
        reason.append(buf, size_t(n));
    ::close(p[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    // Status 3 is checked first, so a failed set-up is not reported as ec_init having succeeded.
    ASSERT_NE(WEXITSTATUS(status), 3) << "could not drop root";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "ec_init succeeded without the capability";
    EXPECT_NE(reason.find("Operation not permitted (needs CAP_NET_RAW)"), std::string::npos) << reason;
}
