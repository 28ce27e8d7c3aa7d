// Tessvane's position jog held enabled over a veth pair in a private network namespace (and
// in-process for reference): the periods between the keep-alive writes 0x3000 = 60 as the
// simulated slave logs them, largest and 99th percentile.
#include "link/ethercat/Adapters.h"
#include "link/ethercat/Master.h"
#include "link/tessvane/ECATMaster.h"
#include "motion/tessvane/MotionKit.h"
#include "motion/tessvane/PositionJog.h"
#include "params/tessvane/SysParam.h"
#include "platform/UserPrompt.h"
#include "sim/ethercat/EcatDriveHook.h"
#include "sim/ethercat/EcatMotion.h"
#include "sim/ethercat/EcatSegment.h"
#include "sim/ethercat/VethNamespace.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

using Clock = std::chrono::steady_clock;

namespace {

// Measures how regularly the position jog repeats its keep-alive write, using the times in the
// simulated slave's own request log. Each run seeds a one-slave segment, opens a link on it, holds
// the jog enabled for a fixed time, shuts it down and then picks the matching writes out of the
// log. main does this for 30 s in the network namespace, then for 10 s in-process through a
// transport factory that replaces the real line.
void Seed(sim::EcatSegment& seg)
{
    sim::EcatSlave& s = seg.Slave(1);
    // The motion model is attached through the drive hook, so the hook has to exist first.
    auto hook = sim::EcatDriveHook::Attach(s);
    sim::EcatMotion::Attach(s, *hook);
}

// Holds the jog enabled for `seconds` on the adapter `ifname` serving `seg`.
bool Measure(std::FILE* out, sim::EcatSegment& seg, const char* ifname, int seconds, const char* suffix)
{
    // The link below is constructed with this same description and not with the interface name, so
    // the two texts must stay equal.
    ecat::SetSimulatedAdapters({{ifname, "jog bench line"}});
    tessvane::CECATMaster link(QStringLiteral("jog bench line"));
    if (!link.Open())
        return false;
    tessvane::CSysParam settings;
    kovalin::MotionEnv env = tessvane::SlaveMotionEnv(&link, settings, 1, nullptr, 0);
    // There is no window here to receive the jog's messages, so they are dropped.
    env.post = [](UINT, WPARAM, LPARAM) {};
    // Points into settings, which is declared before the jog and so outlives it.
    env.jogServoOn = &settings.m_bJogServoOn;
    {
        tessvane::CPositionJog jog(env);
        jog.OnInitDialog();
        // Cleared after initialisation and before enabling, so the log holds no requests from the
        // dialog's start.
        seg.Slave(1).ClearRequests();
        if (!jog.Enable())
            return false;
        std::this_thread::sleep_for(std::chrono::seconds(seconds));
        // The jog is shut down before the log is read, so the entries examined below belong to the
        // finished run.
        jog.OnDestroy();
    }
    std::vector<Clock::time_point> keepAlive;
    // Keeps downloads to register 0x3000 whose first two bytes are 60 and 0, the value 60 with its
    // low byte first.
    for (const sim::EcatSlave::SdoRequest& r : seg.Slave(1).Requests())
        if (!r.upload && sim::EcatDriveHook::RegisterOf(r.index, r.subindex) == 0x3000 &&
            r.data.size() >= 2 && r.data[0] == 60 && r.data[1] == 0)
            keepAlive.push_back(r.time);
    // The first write is left out of the periods, so three are needed to give one: the third minus
    // the second.
    if (keepAlive.size() < 3)
        return false;
    std::vector<double> periods;
    // Writes at 0, 5, 105 and 205 ms would give 100 and 100; the 5 ms gap after the enable is not
    // counted.
    for (size_t i = 2; i < keepAlive.size(); ++i) // the enable's own write comes first
        periods.push_back(std::chrono::duration<double, std::milli>(keepAlive[i] - keepAlive[i - 1]).count());
    std::sort(periods.begin(), periods.end());
    std::fprintf(out, "tessvane_jog_cycle_max_ms%s %.2f\n", suffix, periods.back());
    std::fprintf(out, "tessvane_jog_cycle_p99_ms%s %.2f\n", suffix, periods[periods.size() * 99 / 100]);
    return true;
}

} // namespace

int main()
{
    platform::SetPromptHandler([](const platform::PromptRequest& r) { return platform::DefaultAnswer(r); });
    const auto run = sim::RunInVethNamespace(
        [](std::FILE* out) {
            sim::EcatSegment seg(1);
            Seed(seg);
            std::string reason;
            if (!seg.ServeInterface(sim::kVethSegment, &reason))
                return 1;
            const bool ok = Measure(out, seg, sim::kVethMaster, 30, "");
            seg.Stop();
            return ok ? 0 : 1;
        },
        90000);
    // If the namespace run did not take place, its reason is printed as a "#" line and the
    // in-process run still follows.
    if (run.ran)
        std::printf("%s", run.output.c_str());
    else
        std::printf("# veth: %s\n", run.skipReason.c_str());

    sim::EcatSegment seg(1);
    Seed(seg);
    // Must be set before the link opens. It holds seg by reference, so it is removed again before
    // seg goes out of scope.
    ecat::SetTransportFactory(
        [&seg](const std::string&, std::string*) { return ecat::AdoptSocket(seg.ServeSocketPair()); });
    Measure(stdout, seg, "sim0", 10, "_inproc");
    // The context is closed while the segment still serves the other end of the socket pair; the
    // segment stops last.
    ecat::ec_close();
    ecat::SetTransportFactory(nullptr);
    seg.Stop();
    return 0;
}
