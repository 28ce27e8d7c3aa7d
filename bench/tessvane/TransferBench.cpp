// An upload job of 3 slaves x 300 parameters through Tessvane's link over a veth pair in a private
// network namespace (and in-process for reference): the job's elapsed time over the sum of the
// round trips of its own requests, timed at the link as they went, and the parameters a second.
#include "bench/support/BothLines.h"
#include "link/ethercat/Adapters.h"
#include "link/tessvane/ECATMaster.h"
#include "params/tessvane/SlaveTransferJob.h"
#include "params/tessvane/SysParam.h"
#include "sim/ethercat/EcatDriveModel.h"

#include <atomic>
#include <chrono>
#include <cstdio>

using Clock = std::chrono::steady_clock;
using namespace tessvane;

namespace {
constexpr int kSlaves = 3, kParams = 300;

// Times every by-code read as the job makes it.
class TimedMaster : public CECATMaster
{
public:
    using CECATMaster::CECATMaster;
    BOOL ReadParamByCode(BYTE slave, const QString& code, double* value, int retries) override
    {
        const auto t0 = Clock::now();
        const BOOL ok = CECATMaster::ReadParamByCode(slave, code, value, retries);
        linkNs += std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - t0).count();
        return ok;
    }
    std::atomic<long long> linkNs{0};
};

// 300 16-bit parameters at 0x1000 + i, the same database on every slave.
CGlobalModule* Model()
{
    auto* m = new CGlobalModule;
    m->m_strName = QStringLiteral("Bench_2.1.mdb");
    for (int i = 0; i < kParams; ++i) {
        auto* v = new CGlobalVariable;
        v->m_strCode = QStringLiteral("P%1").arg(1000 + i);
        v->m_nAddress = 0x1000 + i;
        v->m_nWidth = 16;
        v->m_nMax = 65535;
        m->m_Variables.Add(v->m_strCode, v);
    }
    return m;
}

void Seed(sim::EcatSegment& seg)
{
    for (int pos = 1; pos <= kSlaves; ++pos)
        for (int i = 0; i < kParams; ++i) {
            const auto reg = uint16_t(0x1000 + i);
            seg.Slave(pos).SetObject16(sim::EcatDriveModel::ObjectIndex(reg),
                                       sim::EcatDriveModel::ObjectSubindex(reg), uint16_t(i));
        }
}

bool Measure(std::FILE* out, const char* ifname, const char* suffix)
{
    CSysParam settings;
    CGlobalModule* model = Model();
    settings.m_pGlobalModuleAgent->AddModule(model);
    CSlaveTransferJob job(settings);
    for (int pos = 1; pos <= kSlaves; ++pos) {
        CProjectModule* m = CreateProjectModule(model, QString::number(pos));
        settings.m_pProjectModuleAgent->m_Modules.Add(m, m);
        std::list<CProjectVariable*> all;
        for (CProjectVariable* v : m->m_Variables)
            all.push_back(v);
        job.AddSlave(pos, all);
    }
    SetLinkSettings(&settings);
    ecat::SetSimulatedAdapters({{ifname, "transfer bench line"}});
    auto* link = new TimedMaster(QStringLiteral("transfer bench line"));
    settings.SetLink(link);
    if (!link->Open())
        return false;
    const auto t0 = Clock::now();
    job.Run(CSlaveTransferJob::kUpload);
    const double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
    const bool ok = job.Failed().empty();
    std::fprintf(out, "multi_slave_read_ratio%s %.3f\n", suffix, seconds * 1e9 / double(link->linkNs.load()));
    std::fprintf(out, "multi_slave_read_params_per_s%s %.0f\n", suffix, kSlaves * kParams / seconds);
    SetLinkSettings(nullptr);
    return ok;
}
} // namespace

int main()
{
    benchsupport::MeasureOnBothLines(
        kSlaves, Seed,
        [](std::FILE* out, sim::EcatSegment&, const char* ifname, const char* suffix) {
            return Measure(out, ifname, suffix);
        },
        120000);
    return 0;
}
