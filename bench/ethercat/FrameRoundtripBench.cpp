// One FPRD of 2 bytes from the first slave: round trip over a veth pair in a private network
// namespace, and over the in-process socketpair binding for reference.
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
constexpr int kRounds = 5000;

// Prints "<prefix>_median_us" and "<prefix>_p99_us"; false when the line is not there.
bool Measure(std::FILE* out, const char* prefix)
{
    if (ec_countslaves() < 1 || !ec_assign_addresses(1))
        return false;
    std::vector<double> us;
    us.reserve(kRounds);
    int failed = 0;
    for (int i = 0; i < kRounds; ++i) {
        uint8_t b[2];
        const auto t0 = Clock::now();
        const int wkc = ec_FPRD(StationAddress(1), 0x0130, 2, b, EC_TIMEOUTSAFE);
        us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
        failed += wkc != 1;
    }
    std::sort(us.begin(), us.end());
    std::fprintf(out, "%s_median_us %.1f\n", prefix, us[us.size() / 2]);
    std::fprintf(out, "%s_p99_us %.1f\n", prefix, us[us.size() * 99 / 100]);
    std::fprintf(out, "%s_failures %d\n", prefix, failed);
    return true;
}
} // namespace

int main()
{
    const auto run = sim::RunInVethNamespace(
        [](std::FILE* out) {
            sim::EcatSegment seg(1);
            std::string reason;
            if (!seg.ServeInterface(sim::kVethSegment, &reason) || ec_init(sim::kVethMaster) <= 0)
                return 1;
            const bool ok = Measure(out, "ecat_frame_roundtrip");
            ec_close();
            seg.Stop();
            return ok ? 0 : 1;
        },
        60000);
    if (run.ran)
        std::printf("%s", run.output.c_str());
    else
        std::printf("# veth: %s\n", run.skipReason.c_str());

    sim::EcatSegment seg(1);
    SetTransportFactory(
        [&seg](const std::string&, std::string*) { return AdoptSocket(seg.ServeSocketPair()); });
    if (ec_init("sim0") > 0)
        Measure(stdout, "ecat_frame_roundtrip_inproc");
    ec_close();
    return 0;
}
