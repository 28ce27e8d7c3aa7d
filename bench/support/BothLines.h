#pragma once
// An EtherCAT bench on both lines it compares: a veth pair in a private network namespace (its
// lines printed when the namespace could be made, else a "# veth:" note) and, for reference, a
// socket pair in process. `seed(segment)` prepares a fresh segment of `slaves` for each;
// `measure(out, segment, ifname, suffix)` prints its lines to `out` with `suffix` after each name.
#include "link/ethercat/Master.h"
#include "link/ethercat/Transport.h"
#include "sim/ethercat/EcatSegment.h"
#include "sim/ethercat/VethNamespace.h"

#include <cstdio>

namespace benchsupport {

template <class Seed, class Measure>
void MeasureOnBothLines(int slaves, Seed seed, Measure measure, int timeoutMs)
{
    const auto run = sim::RunInVethNamespace(
        [&](std::FILE* out) {
            sim::EcatSegment seg(slaves);
            seed(seg);
            std::string reason;
            if (!seg.ServeInterface(sim::kVethSegment, &reason))
                return 1;
            const bool ok = measure(out, seg, sim::kVethMaster, "");
            seg.Stop();
            return ok ? 0 : 1;
        },
        timeoutMs);
    if (run.ran)
        std::printf("%s", run.output.c_str());
    else
        std::printf("# veth: %s\n", run.skipReason.c_str());

    sim::EcatSegment seg(slaves);
    seed(seg);
    ecat::SetTransportFactory(
        [&seg](const std::string&, std::string*) { return ecat::AdoptSocket(seg.ServeSocketPair()); });
    measure(stdout, seg, "sim0", "_inproc");
    ecat::ec_close();
    ecat::SetTransportFactory(nullptr);
    seg.Stop();
}

} // namespace benchsupport
