// The ecatsim program serves slaves with their firmware versions on one end of a veth pair.
#include "link/ethercat/Master.h"
#include "sim/ethercat/VethNamespace.h"
#include "tests/support/TestEnv.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

extern char** environ;

using namespace ecat;

TEST(EcatsimProgram, ServesVersionsOnAVethEnd)
{
    const std::string program = testenv::BinDir().toStdString() + "/ecatsim";
    const auto run = sim::RunInVethNamespace(
        [&](std::FILE* out) {
            const char* argv[] = {program.c_str(), "--interface", sim::kVethSegment,
                                  "--versions",    "21,3012,300", nullptr};
            pid_t pid = 0;
            if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, const_cast<char**>(argv), environ) !=
                0) {
                std::fprintf(out, "cannot start %s\n", program.c_str());
                return 1;
            }
            int rc = 2;
            if (ec_init(sim::kVethMaster) > 0) {
                int found = 0;
                for (int i = 0; i < 100 && found != 3; ++i) { // until the program is up
                    found = ec_config_init(false);
                    if (found != 3)
                        std::this_thread::sleep_for(std::chrono::milliseconds(20));
                }
                std::vector<int> got;
                for (int pos = 1; pos <= found; ++pos) {
                    uint8_t buf[9] = {};
                    int size = sizeof buf;
                    got.push_back(ec_SDOread(uint16_t(pos), 0x2002, 0x01, false, &size, buf, 700000) > 0
                                      ? buf[0] | (buf[1] << 8)
                                      : -1);
                }
                std::fprintf(out, "found %d:", found);
                for (int v : got)
                    std::fprintf(out, " %d", v);
                std::fprintf(out, "\n");
                rc = got == std::vector<int>{21, 3012, 300} ? 0 : 3;
                ec_close();
            }
            ::kill(pid, SIGTERM);
            int status = 0;
            ::waitpid(pid, &status, 0);
            if (rc == 0 && !(WIFEXITED(status) && WEXITSTATUS(status) == 0))
                rc = 4;
            return rc;
        },
        20000);
    if (!run.ran)
        GTEST_SKIP() << run.skipReason;
    EXPECT_EQ(run.exitCode, 0) << run.output;
}
