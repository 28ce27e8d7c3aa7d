// tshark's EtherCAT dissector reads the pcaps of our capture switch.
#include "EcatTestUtil.h"
#include "sim/ethercat/VethNamespace.h"
#include "tests/support/TestEnv.h"

#include <gtest/gtest.h>

#include <cstdio>

using namespace ecat;

namespace {
std::string Run(const std::string& cmd)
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

std::string Fields(const std::string& pcap)
{
    return Run(std::string(KV_TSHARK) + " -r '" + pcap +
               "' -T fields -e ecat.cmd -e ecat.adp -e ecat.ado -e ecat.subframe.length -e ecat.cnt");
}

std::string Malformed(const std::string& pcap)
{
    return Run(std::string(KV_TSHARK) + " -r '" + pcap +
               "' -Y '_ws.malformed || _ws.expert.severity >= error'");
}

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
            return ok && read ? 0 : 2;
        },
        20000);
    if (!run.ran)
        GTEST_SKIP() << run.skipReason;
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(Fields(pcap), kDiscovery);
    EXPECT_EQ(Malformed(pcap), "");
}
