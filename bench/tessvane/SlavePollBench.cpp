// Over a veth pair in a private network namespace: the scan of 8 slaves with the database choice
// over a folder of the fixture's file names, one status-poll cycle of a healthy slave (median),
// and the stop of a poll whose slave has fallen silent.
#include "link/tessvane/ECATMaster.h"
#include "params/tessvane/SlaveInfo.h"
#include "params/tessvane/SysParam.h"
#include "shell/tessvane/StatusPoll.h"
#include "sim/ethercat/EcatDriveModel.h"
#include "sim/ethercat/EcatSegment.h"
#include "sim/ethercat/VethNamespace.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

using namespace tessvane;
using Clock = std::chrono::steady_clock;

namespace {
double MsSince(Clock::time_point t0)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

// The description the master lists for the master's veth end.
QString MasterAdapter()
{
    // Goes through the listed descriptions and maps each back to its interface name, because the
    // scan and the link are opened by description. An empty result makes Measure return 2.
    QStringList descriptions;
    ListAdapterDescriptions(descriptions);
    for (const QString& d : descriptions)
        if (FindAdapterName(d) == QLatin1String(sim::kVethMaster))
            return d;
    return QString();
}

// The process id keeps parallel runs out of each other's folder. The path ends in a slash because
// the file names are appended directly.
QString DevicesFolder()
{
    const QString dir = QDir::tempPath() + QStringLiteral("/bench_tv_devices_%1/").arg(::getpid());
    QDir().mkpath(dir);
    for (const char* name : {"Test_2.0.mdb", "Test_2.1.mdb", "Test_2.2.mdb", "Test_1.9.mdb",
                             "Other_204.0.mdb", "NoUnderscore.mdb", "Test_abc.mdb"}) {
        // Opening for writing is enough to create the file; it stays empty, so only its name
        // carries information.
        QFile f(dir + QLatin1String(name));
        (void)f.open(QIODevice::WriteOnly);
    }
    return dir;
}

// The return value tells the stage that failed: 2 adapter, 3 scan, 4 opening the link, 5 status
// poll. It becomes the exit code of the bench.
int Measure(std::FILE* out, sim::EcatSegment& seg)
{
    const QString adapter = MasterAdapter();
    if (adapter.isEmpty())
        return 2;
    const QString folder = DevicesFolder();
    std::vector<CSlaveInfo> slaves;
    // Started after the folder is made, and read before it is removed, so file handling of the
    // bench itself is not counted.
    const auto s0 = Clock::now();
    if (!ScanAdapter(adapter, folder, slaves) || slaves.size() != 8)
        return 3;
    std::fprintf(out, "slave_scan_8_ms %.2f\n", MsSince(s0));
    QDir(folder).removeRecursively();

    CSysParam settings;
    auto* link = new CECATMaster(adapter);
    if (!link->Open())
        return 4;
    settings.SetLink(link);
    // The same slave is silenced further down.
    settings.m_nSlaveAddr = 3;
    CStatusPoll poll(settings);
    std::vector<double> ms;
    for (int i = 0; i < 200; ++i) {
        const auto t0 = Clock::now();
        // Called directly on this thread, so each sample is one cycle without any wait between
        // polls.
        poll.PollDriveStatus();
        ms.push_back(MsSince(t0));
    }
    // Without valid device information the cycles were not those of a healthy slave, so no median
    // is printed.
    if (!settings.m_bDeviceInfoValid)
        return 5;
    std::sort(ms.begin(), ms.end());
    std::fprintf(out, "poll_cycle_ms %.3f\n", ms[ms.size() / 2]);

    // The order matters: the slave is silent and its requests are counted before the poll starts,
    // so any growth comes from the poll and gets no answer.
    seg.Slave(3).SetSilentMailbox(true);
    const size_t before = seg.Slave(3).Requests().size();
    poll.StartStatusPoll(0);
    // Waits until a request has reached the slave, so that the stop is timed against a read
    // already under way.
    while (seg.Slave(3).Requests().size() == before)
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    const auto t0 = Clock::now();
    poll.StopStatusPoll();
    std::fprintf(out, "poll_stop_ms %.1f\n", MsSince(t0));
    return 0;
}
} // namespace

int main()
{
    const auto run = sim::RunInVethNamespace(
        [](std::FILE* out) {
            sim::EcatSegment seg(8);
            sim::EcatDriveModel drive;
            // Odd positions are seeded with 21 and even ones with 22, four slaves of each; the
            // polled slave 3 has 21.
            for (int pos = 1; pos <= 8; ++pos)
                drive.Seed(seg.Slave(pos), uint16_t(pos % 2 ? 21 : 22));
            std::string reason;
            if (!seg.ServeInterface(sim::kVethSegment, &reason))
                return 1;
            // The code is held back so that the segment is stopped on failure too.
            const int rc = Measure(out, seg);
            seg.Stop();
            return rc;
        },
        60000);
    if (run.ran)
        std::printf("%s", run.output.c_str());
    else
        std::printf("# skipped: %s\n", run.skipReason.c_str());
    // A machine where the namespace can't be made prints the skip note and exits with 0, not as a
    // failure.
    return run.ran ? run.exitCode : 0;
}
