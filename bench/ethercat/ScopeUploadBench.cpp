// The upload of one capture pass (4096 words: 64 blocks of 128 bytes) through Tessvane's link over
// a veth pair in a private network namespace (and in-process for reference), against the bound of
// one SDO exchange per block: the ratio is the pass time over 64 median 2-byte SDO round trips of
// the same run. The slave's mailboxes hold a whole block (256 bytes), so a block is one exchange.
#include "bench/support/BothLines.h"
#include "link/ethercat/Adapters.h"
#include "link/ethercat/Master.h"
#include "link/tessvane/ECATMaster.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

using Clock = std::chrono::steady_clock;

namespace {
constexpr int kBlocks = 64;

double MsSince(Clock::time_point t0)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void Seed(sim::EcatSegment& seg)
{
    sim::EcatSlave& s = seg.Slave(1);
    s.SetMailboxLayout(0x1000, 256, 0x1100, 256);
    s.SetObject16(0x2031, 0x0A, 8000); // 0x3109
    for (int i = 0; i < kBlocks; ++i)
        s.SetObject(uint16_t(tessvane::kScopeBlockObject + i), tessvane::kScopeBlockSubindex,
                    std::vector<uint8_t>(tessvane::kScopeBlockBytes, uint8_t(i)));
}

// Runs with the adapter `ifname` serving `seg`; prints the lines with `suffix` after each name.
bool Measure(std::FILE* out, const char* ifname, const char* suffix)
{
    ecat::SetSimulatedAdapters({{ifname, "scope bench line"}});
    tessvane::CECATMaster link(QStringLiteral("scope bench line"));
    if (!link.Open())
        return false;
    std::vector<double> sdo;
    for (int i = 0; i < 1000; ++i) {
        UINT v = 0;
        const auto t0 = Clock::now();
        if (!link.ReadReg16(1, 0x3109, &v, 1))
            return false;
        sdo.push_back(MsSince(t0));
    }
    std::vector<double> pass;
    BYTE block[tessvane::kScopeBlockBytes];
    for (int round = 0; round < 50; ++round) {
        const auto t0 = Clock::now();
        for (int i = 0; i < kBlocks; ++i)
            if (!link.ReadScopeBlock(1, WORD(i), block))
                return false;
        pass.push_back(MsSince(t0));
    }
    const double passMs = Median(pass);
    std::fprintf(out, "ecat_scope_upload_ms_4096%s %.3f\n", suffix, passMs);
    std::fprintf(out, "ecat_scope_upload_ratio%s %.2f\n", suffix, passMs / (kBlocks * Median(sdo)));
    return true;
}
} // namespace

int main()
{
    benchsupport::MeasureOnBothLines(
        1, Seed,
        [](std::FILE* out, sim::EcatSegment&, const char* ifname, const char* suffix) {
            return Measure(out, ifname, suffix);
        },
        120000);
    return 0;
}
