// tshark's EtherCAT dissector reads the pcaps of our capture switch.
#include "EcatTestUtil.h"
#include "sim/ethercat/VethNamespace.h"
#include "tests/support/TestEnv.h"

#include <gtest/gtest.h>

#include <cstdio>

using namespace ecat;

namespace {
// Records EtherCAT traffic to a pcap, has tshark decode it and compares the printed fields with
// text written by hand. Shell runs a command and returns its standard output, Fields and Malformed
// put the tshark filters on top, and Discover produces the traffic for the in-process capture. A
// capture has to be ended before tshark reads it, so each test closes the recording side first.
// Shell gives an empty string if the command cannot be started, so the comparisons that expect
// rows are what prove that tshark ran.
std::string Shell(const std::string& cmd)
{
    std::string out;
    std::FILE* p = ::popen((cmd + " 2>/dev/null").c_str(), "r");
    if (!p)
        return out;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0)
        out.append(buf, n);
    ::pclose(p);
    return out;
}

// Prints one line for each frame with tabs between the fields, the form of kDiscovery. The quotes
// around the path keep a folder name with spaces in one piece.
std::string Fields(const std::string& pcap)
{
    return Shell(std::string(KV_TSHARK) + " -r '" + pcap +
                 "' -T fields -e ecat.cmd -e ecat.adp -e ecat.ado -e ecat.subframe.length -e ecat.cnt");
}

std::string Malformed(const std::string& pcap)
{
    return Shell(std::string(KV_TSHARK) + " -r '" + pcap +
                 "' -Y '_ws.malformed || _ws.expert.severity >= error'");
}

// An ASSERT that fails here leaves only this function, and the calling test goes on to its
// comparisons. At least two slaves are needed, since station 0x1002 is read at the end.
void Discover(int slaves)
{
    ASSERT_EQ(ec_countslaves(), slaves);
    ASSERT_TRUE(ec_assign_addresses(slaves));
    uint8_t b[2];
    ASSERT_EQ(ReadRegister(StationAddress(2), 0x0010, 2, b), 1);
}

// Request then reply for each datagram of Discover(3).
const char* const kDiscovery = "0x07\t0x0000\t0x0000\t2\t0\n0x07\t0x0003\t0x0000\t2\t3\n"
                               "0x02\t0x0000\t0x0010\t2\t0\n0x02\t0x0003\t0x0010\t2\t1\n"
                               "0x02\t0xffff\t0x0010\t2\t0\n0x02\t0x0002\t0x0010\t2\t1\n"
                               "0x02\t0xfffe\t0x0010\t2\t0\n0x02\t0x0001\t0x0010\t2\t1\n"
                               "0x04\t0x1002\t0x0010\t2\t0\n0x04\t0x1002\t0x0010\t2\t1\n";
} // namespace

TEST(EcatTshark, InProcessDiscoveryCapture)
{
    const std::string pcap = testenv::ScratchDir("ecat_tshark_inproc").toStdString() + "/master.pcap";
    {
        ecattest::InProcessLine line(3);
        ASSERT_TRUE(SetCaptureFile(pcap));
        ASSERT_TRUE(line.Open());
        Discover(3);
        SetCaptureFile("");
    }
    // Five exchanges give ten rows. The three slaves each add one to a broadcast or positional
    // address, so 0xffff comes back as 0x0002, while the station address 0x1002 returns unchanged.
    EXPECT_EQ(Fields(pcap), kDiscovery);
    EXPECT_EQ(Malformed(pcap), "");
}

TEST(EcatTshark, VethDiscoveryCaptureAtTheSegment)
{
    const std::string pcap = testenv::ScratchDir("ecat_tshark_veth").toStdString() + "/segment.pcap";
    const auto run = sim::RunInVethNamespace(
        [&](std::FILE* out) {
            sim::EcatSegment seg(3);
            std::string reason;
            // The steps run left to right and stop at the first failure, so the master opens its
            // end only once the segment serves the other.
            if (!seg.SetCaptureFile(pcap) || !seg.ServeInterface(sim::kVethSegment, &reason) ||
                ec_init(sim::kVethMaster) <= 0) {
                std::fprintf(out, "setup failed: %s %s\n", reason.c_str(), LastInitError().c_str());
                return 1;
            }
            const bool ok = ec_countslaves() == 3 && ec_assign_addresses(3);
            uint8_t b[2];
            const bool read = ReadRegister(StationAddress(2), 0x0010, 2, b) == 1;
            ec_close();
            seg.Stop();
            // Status 1 stands for a failed set-up and 2 for a failed discovery, which tells them
            // apart in run.exitCode.
            return ok && read ? 0 : 2;
        },
        20000);
    if (!run.ran)
        GTEST_SKIP() << run.skipReason;
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // The capture is taken at the segment's end here, yet the rows must equal those recorded at
    // the master.
    EXPECT_EQ(Fields(pcap), kDiscovery);
    EXPECT_EQ(Malformed(pcap), "");
}

TEST(EcatTshark, MailboxTransfersDecode)
{
    const std::string pcap = testenv::ScratchDir("ecat_tshark_mbx").toStdString() + "/mailbox.pcap";
    std::vector<uint8_t> twenty(20), long600(600);
    {
        ecattest::InProcessLine line(1);
        sim::EcatSlave& s = line.segment.Slave(1);
        s.SetObject16(0x2002, 0x01, 0x0BC4);
        for (size_t i = 0; i < long600.size(); ++i)
            long600[i] = uint8_t(i);
        for (size_t i = 0; i < twenty.size(); ++i)
            twenty[i] = uint8_t(0xA0 + i);
        s.SetObject(0x2100, 0x01, twenty);
        s.SetObject(0x2100, 0x02, long600);
        s.AbortObject(0x2003, 0x05, 0x06010002);
        // The object exists and could hold the value, so the refused write comes from the abort
        // set above and not from a missing entry.
        s.SetObject16(0x2003, 0x05, 0);
        ASSERT_TRUE(SetCaptureFile(pcap));
        ASSERT_TRUE(line.Open());
        ASSERT_EQ(ec_config_init(false), 1);
        uint8_t buf[1024];
        int size = sizeof buf;
        EXPECT_GT(ec_SDOread(1, 0x2002, 0x01, false, &size, buf, 700000), 0);
        // The call stores the length it received in size, so the full room has to be set again
        // before each read.
        size = sizeof buf;
        EXPECT_GT(ec_SDOread(1, 0x2100, 0x01, false, &size, buf, 700000), 0);
        size = sizeof buf;
        EXPECT_GT(ec_SDOread(1, 0x2100, 0x02, false, &size, buf, 700000), 0);
        const uint16_t w = 0x1234;
        EXPECT_GT(ec_SDOwrite(1, 0x2002, 0x01, false, 2, &w, 700000), 0);
        EXPECT_EQ(ec_SDOwrite(1, 0x2003, 0x05, false, 2, &w, 700000), 0);
        SetCaptureFile("");
    }
    // Gives lower-case hex as tshark prints it. There is no range check: from + n must not exceed
    // the size of b.
    auto hex = [](const std::vector<uint8_t>& b, size_t from, size_t n) {
        std::string h;
        char two[3];
        for (size_t i = from; i < from + n; ++i)
            std::snprintf(two, sizeof two, "%02x", b[i]), h += two;
        return h;
    };
    // The frames that came back through the slave: requests as written, replies as read.
    std::string want = "2\t\t0x2002\t0x01\t\t\t\n"
                       "\t2\t0x2002\t0x01\t0x0bc4\t\t\n"
                       "2\t\t0x2100\t0x01\t\t\t\n"
                       "\t2\t0x2100\t0x01\t\t0x00000014\t" +
                       hex(twenty, 0, 20) +
                       "\n"
                       "2\t\t0x2100\t0x02\t\t\t\n"
                       "\t2\t0x2100\t0x02\t\t0x00000258\t" +
                       hex(long600, 0, 112) + "\n";
    // The first reply carries 112 bytes, so the segments start at 112, 231, 350, 469 and 588, and
    // the last brings 12. With the 6-byte mailbox and 2-byte CoE headers both kinds fill 128
    // bytes: 8 SDO bytes and 112 of data, or 1 and 119.
    for (size_t off = 112; off < 600; off += 119)
        want += "3\t\t\t\t\t\t\n\t0\t\t\t\t\t" + hex(long600, off, std::min<size_t>(119, 600 - off)) + "\n";
    want += "1\t\t0x2002\t0x01\t0x1234\t\t\n"
            "\t3\t0x2002\t0x01\t\t\t\n"
            "1\t\t0x2003\t0x05\t0x1234\t\t\n"
            "\t4\t\t\t\t\t\n";
    // The filter on a count of 1 drops the outgoing copy of each frame, which still has 0. A value
    // of up to four bytes appears in the sdodata column; a longer one has its length and its bytes
    // in the last two.
    EXPECT_EQ(Shell(std::string(KV_TSHARK) + " -r '" + pcap +
                    "' -Y 'ecat_mailbox.coe && ecat.cnt == 1' -T fields -e ecat_mailbox.coe.sdoreq -e "
                    "ecat_mailbox.coe.sdores -e ecat_mailbox.coe.sdoidx -e ecat_mailbox.coe.sdosub -e "
                    "ecat_mailbox.coe.sdodata -e ecat_mailbox.coe.sdolength -e ecat_mailbox.coe.dsoldata"),
              want);
    // The dissector names an abort but not its code: find the code in the raw CoE bytes.
    const std::string abort = Shell(std::string(KV_TSHARK) + " -r '" + pcap +
                                    "' -Y 'ecat_mailbox.coe.sdores == 4 && ecat.cnt == 1' -T json -x");
    // In wire order this is 80 for an abort, 03 20 for index 0x2003, 05 for the subindex and 02 00
    // 01 06 for the code 0x06010002, low byte first.
    EXPECT_NE(abort.find("8003200502000106"), std::string::npos) << "abort 0x06010002 of 0x2003:05";
    // Start-up broadcasts two state requests: 0x0011 is Init with the error acknowledged, 0x0002
    // is Pre-Operational. Each appears as sent and as counted by the one slave.
    EXPECT_EQ(Shell(std::string(KV_TSHARK) + " -r '" + pcap +
                    "' -Y ecat.reg.alctrl -T fields -e ecat.cmd -e ecat.reg.alctrl -e ecat.cnt"),
              "0x08\t0x0011\t0\n0x08\t0x0011\t1\n0x08\t0x0002\t0\n0x08\t0x0002\t1\n");
    EXPECT_EQ(Malformed(pcap), "");
}
