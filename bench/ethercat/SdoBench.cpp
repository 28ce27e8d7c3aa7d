// SDO timings: a 2-byte upload round trip over a veth pair in a private network namespace (and
// in-process for reference), a scan of 8 slaves to PRE-OP with one upload each, and the time an
// upload from a silent slave takes with the drive link's 700000 µs.
#include "link/ethercat/Master.h"
#include "sim/ethercat/EcatSegment.h"
#include "sim/ethercat/VethNamespace.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

using namespace ecat;
using Clock = std::chrono::steady_clock;

namespace {
double MsSince(Clock::time_point t0)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

bool Upload(uint16_t slave)
{
    uint8_t buf[9] = {};
    int size = sizeof buf;
    return ec_SDOread(slave, 0x2002, 0x01, false, &size, buf, 700000) > 0;
}

void Seed(sim::EcatSegment& seg)
{
    for (int pos = 1; pos <= seg.SlaveCount(); ++pos)
        seg.Slave(pos).SetObject16(0x2002, 0x01, uint16_t(20 + pos));
}

// Runs on an open context whose line is `seg`; prints the lines with `suffix` after each name.
void Measure(std::FILE* out, sim::EcatSegment& seg, const char* ifname, const char* suffix)
{
    const auto s0 = Clock::now();
    if (ec_init(ifname) <= 0 || ec_config_init(false) != seg.SlaveCount())
        return;
    for (int pos = 1; pos <= seg.SlaveCount(); ++pos)
        Upload(uint16_t(pos));
    std::fprintf(out, "scan_8_slaves_ms%s %.2f\n", suffix, MsSince(s0));

    std::vector<double> ms;
    for (int i = 0; i < 2000; ++i) {
        const auto t0 = Clock::now();
        Upload(1);
        ms.push_back(MsSince(t0));
    }
    std::sort(ms.begin(), ms.end());
    std::fprintf(out, "sdo_roundtrip_median_ms%s %.3f\n", suffix, ms[ms.size() / 2]);
    std::fprintf(out, "sdo_roundtrip_p99_ms%s %.3f\n", suffix, ms[ms.size() * 99 / 100]);

    seg.Slave(2).SetSilentMailbox(true);
    const auto t0 = Clock::now();
    Upload(2);
    std::fprintf(out, "sdo_timeout_ms%s %.1f\n", suffix, MsSince(t0));
    seg.Slave(2).SetSilentMailbox(false);
    ec_close();
}
} // namespace

int main()
{
    const auto run = sim::RunInVethNamespace(
        [](std::FILE* out) {
            sim::EcatSegment seg(8);
            Seed(seg);
            std::string reason;
            if (!seg.ServeInterface(sim::kVethSegment, &reason))
                return 1;
            Measure(out, seg, sim::kVethMaster, "");
            seg.Stop();
            return 0;
        },
        60000);
    if (run.ran)
        std::printf("%s", run.output.c_str());
    else
        std::printf("# veth: %s\n", run.skipReason.c_str());

    sim::EcatSegment seg(8);
    Seed(seg);
    SetTransportFactory(
        [&seg](const std::string&, std::string*) { return AdoptSocket(seg.ServeSocketPair()); });
    Measure(stdout, seg, "sim0", "_inproc");
    return 0;
}
