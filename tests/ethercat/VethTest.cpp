// The master and the segment over raw packet sockets on a veth pair inside a private network
// namespace (skipped, with the reason, where no namespace can be made).
#include "link/ethercat/Master.h"
#include "sim/ethercat/EcatSegment.h"
#include "sim/ethercat/VethNamespace.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace ecat;

namespace {
// Runs master and segment at the two ends of a veth pair and reports through a stream and an exit
// code, which the test sees as run.output and run.exitCode. Checker prints and counts each failure
// but lets the run go on, so one run can show several. The adapter list and the unanswered read
// come first, while nothing serves the other end; discovery follows once the segment is up.
struct Checker
{
    std::FILE* out;
    int fails = 0;
    void operator()(bool ok, const std::string& what)
    {
        if (!ok) {
            std::fprintf(out, "FAIL: %s\n", what.c_str());
            ++fails;
        }
    }
};
} // namespace

TEST(EcatVeth, AdaptersAndDiscoveryOverRawSockets)
{
    const auto run = sim::RunInVethNamespace(
        [](std::FILE* out) {
            Checker check{out};
            bool master = false, segment = false, loopback = false;
            ec_adaptert* list = ec_find_adapters();
            for (ec_adaptert* a = list; a; a = a->next) {
                std::fprintf(out, "adapter %s \"%s\"\n", a->name, a->desc);
                if (std::strcmp(a->name, sim::kVethMaster) == 0)
                    master = std::strncmp(a->desc, "ecm0 (", 6) == 0 && std::strlen(a->desc) == 6 + 17 + 1;
                segment |= std::strcmp(a->name, sim::kVethSegment) == 0;
                loopback |= std::strcmp(a->name, "lo") == 0;
            }
            ec_free_adapters(list);
            check(master && segment, "both veth ends listed, described as \"<ifname> (<MAC>)\"");
            check(!loopback, "lo is not listed");

            check(ec_init(sim::kVethMaster) > 0, "ec_init on the veth: " + LastInitError());
            // This has to come before the segment is started. Nobody can answer yet, so any reply
            // would be the master's own frame seen again on its packet socket.
            uint16_t v = 0;
            check(ec_BRD(0, 0, 2, &v, EC_TIMEOUTRET) == EC_NOFRAME,
                  "our own outgoing frame taken as the reply");

            sim::EcatSegment seg(3);
            std::string reason;
            check(seg.ServeInterface(sim::kVethSegment, &reason), "segment on the veth: " + reason);
            check(ec_countslaves() == 3, "three slaves counted");
            check(ec_assign_addresses(3), "addresses assigned");
            for (int pos = 1; pos <= 3; ++pos) {
                uint8_t b[2] = {};
                // The address comes low byte first: slave 2 holds 0x1002 and answers 0x02, 0x10.
                check(ReadRegister(StationAddress(pos), 0x0010, 2, b) == 1 && b[0] == pos && b[1] == 0x10,
                      "station address of slave " + std::to_string(pos));
            }
            ec_close();
            seg.Stop();
            return check.fails ? 1 : 0;
        },
        20000);
    // Checked before the exit code, which means something only if the run took place.
    if (!run.ran)
        GTEST_SKIP() << run.skipReason;
    EXPECT_EQ(run.exitCode, 0) << run.output;
}
