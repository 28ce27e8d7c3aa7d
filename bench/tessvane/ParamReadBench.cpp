// The read dialog's worker over 1500 parameters of one slave through Tessvane's link over a veth
// pair in a private network namespace (and in-process for reference): the elapsed time over the
// sum of its own SDO round trips, timed at the link as they went.
#include "bench/support/BothLines.h"
#include "link/ethercat/Adapters.h"
#include "link/tessvane/ECATMaster.h"
#include "link/tessvane/SlaveLink.h"
#include "params/tessvane/ParamTransfer.h"
#include "params/tessvane/SysParam.h"
#include "sim/ethercat/EcatDriveModel.h"

#include <atomic>
#include <chrono>
#include <cstdio>

using Clock = std::chrono::steady_clock;
using namespace tessvane;

namespace {
constexpr int kParams = 1500;

// Times every register read as the worker makes it.
class TimedMaster : public CECATMaster
{
public:
    using CECATMaster::CECATMaster;
    // Covers the whole base call, with any retries made inside it, and counts failed reads as
    // well.
    BOOL ReadReg16(BYTE slave, UINT reg, UINT* value, int retries) override
    {
        const auto t0 = Clock::now();
        const BOOL ok = CECATMaster::ReadReg16(slave, reg, value, retries);
        linkNs += std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - t0).count();
        return ok;
    }
    // Sum in nanoseconds over all reads, the divisor of the printed ratio. Being atomic, it stays
    // correct whichever thread makes the reads.
    std::atomic<long long> linkNs{0};
};

// Drops progress and counts each reported line as a failure, so a single line is enough to make
// Measure return false.
struct NoSink : kovalin::ITransferSink
{
    void Progress(int) override {}
    void Line(const QString&) override { ++failed; }
    int failed = 0;
};

// Spreads the parameters over blocks of 0x100 with 200 registers used in each: 199 gives 0x10C7,
// 200 gives 0x1100 and the last, 1499, gives 0x1763. No two indices share a register. Model and
// Seed both go through here, which keeps the database and the simulated slave in step.
uint16_t Register(int i)
{
    return uint16_t(0x1000 + (i / 200) * 0x100 + i % 200);
}

CGlobalModule* Model()
{
    auto* m = new CGlobalModule;
    m->m_strName = QStringLiteral("Bench_2.1.mdb");
    for (int i = 0; i < kParams; ++i) {
        auto* v = new CGlobalVariable;
        // Starting at 10000 keeps all codes at five digits, P10000 to P11499.
        v->m_strCode = QStringLiteral("P%1").arg(10000 + i);
        v->m_nAddress = Register(i);
        v->m_nWidth = 16;
        v->m_nMax = 65535;
        m->m_Variables.Add(v->m_strCode, v);
    }
    return m;
}

// Runs once per line, each time on a fresh segment. Parameter i holds the value i, which always
// fits 16 bits.
void Seed(sim::EcatSegment& seg)
{
    for (int i = 0; i < kParams; ++i)
        seg.Slave(1).SetObject16(sim::EcatDriveModel::ObjectIndex(Register(i)),
                                 sim::EcatDriveModel::ObjectSubindex(Register(i)), uint16_t(i));
}

bool Measure(std::FILE* out, const char* ifname, const char* suffix)
{
    CSysParam settings;
    CGlobalModule* model = Model();
    settings.m_pGlobalModuleAgent->AddModule(model);
    CProjectModule* module = CreateProjectModule(model, QStringLiteral("1"));
    settings.m_pProjectModuleAgent->m_Modules.Add(module, module);
    std::vector<CProjectVariable*> list;
    for (CProjectVariable* v : module->m_Variables)
        list.push_back(v);
    SetLinkSettings(&settings);
    // Ties the fixed description to the interface of the current line. It has to precede Open, and
    // the text must match the one given to TimedMaster.
    ecat::SetSimulatedAdapters({{ifname, "param read bench line"}});
    auto* link = new TimedMaster(QStringLiteral("param read bench line"));
    settings.SetLink(link);
    if (!link->Open())
        return false;
    CSlaveLink slave(link, 1);
    std::atomic<bool> quit{false};
    NoSink sink;
    std::vector<VariableReadResult> results;
    // Opening the link and building the model stay outside the measured time.
    const auto t0 = Clock::now();
    RunVariableRead(list, TRUE, FALSE, slave, quit, sink, &results);
    const double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
    // Near 1 means that almost all the time went into the reads: 1.5 s elapsed over 1.2e9 ns at
    // the link prints 1.250.
    std::fprintf(out, "tessvane_param_table_read_ratio%s %.3f\n", suffix,
                 seconds * 1e9 / double(link->linkNs.load()));
    std::fprintf(out, "tessvane_param_table_read_params_per_s%s %.0f\n", suffix, kParams / seconds);
    // Withdraws the pointer to the local settings before they go out of scope.
    SetLinkSettings(nullptr);
    // Checks the count too, so a run that ended early without reporting a line does not pass.
    return sink.failed == 0 && results.size() == std::size_t(kParams);
}
} // namespace

int main()
{
    // The segment is not needed by Measure, which reaches the slave through the interface name
    // alone.
    benchsupport::MeasureOnBothLines(
        1, Seed,
        [](std::FILE* out, sim::EcatSegment&, const char* ifname, const char* suffix) {
            return Measure(out, ifname, suffix);
        },
        120000);
    return 0;
}
