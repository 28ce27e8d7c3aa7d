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

// Starts ecatsim on one end of a veth pair, scans it with the master from the other end, and
// compares what the slaves' objects read. The work runs in a callback inside a network namespace
// and reports through its return code and printed text, which the test checks afterwards. The
// codes tell the stages apart: 1 the program did not start, 2 the master did not open, 3 wrong
// values, 4 the program did not end cleanly.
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
            // Stays 2 unless the master opens its end; the program is stopped and waited for in
            // either case.
            int rc = 2;
            if (ec_init(sim::kVethMaster) > 0) {
                int found = 0;
                // The interface opens whether or not the program is ready, so it is the scan that
                // gets repeated, up to 100 times with 20 ms pauses, until all three slaves are
                // found.
                for (int i = 0; i < 100 && found != 3; ++i) { // until the program is up
                    found = ec_config_init(false);
                    if (found != 3)
                        std::this_thread::sleep_for(std::chrono::milliseconds(20));
                }
                std::vector<int> got;
                // Slave positions count from 1. A failed read is stored as -1, so it shows in the
                // output and spoils the comparison.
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
                // The vectors must match in length too, so a scan that found two slaves fails even
                // if both versions are right.
                rc = got == std::vector<int>{21, 3012, 300} ? 0 : 3;
                ec_close();
            }
            ::kill(pid, SIGTERM);
            int status = 0;
            ::waitpid(pid, &status, 0);
            // Code 4 is given only when all else passed, so an unclean end does not hide an
            // earlier failure.
            if (rc == 0 && !(WIFEXITED(status) && WEXITSTATUS(status) == 0))
                rc = 4;
            return rc;
        },
        20000);
    // Without a namespace the callback's result means nothing, so the test is skipped with the
    // reason rather than failed.
    if (!run.ran)
        GTEST_SKIP() << run.skipReason;
    EXPECT_EQ(run.exitCode, 0) << run.output;
}

TEST(EcatsimProgram, ModelDatabaseGivesEachDriveItsRegisterFile)
{
    const std::string program = testenv::BinDir().toStdString() + "/ecatsim";
    const std::string model = testenv::BinDir().toStdString() + "/tessvane/RoruZiza/Devices/KV620E_2.1.mdb";
    const auto run = sim::RunInVethNamespace(
        [&](std::FILE* out) {
            // Slave 2 is marked foreign. It still counts in the scan, so three slaves are
            // expected, but its version object is expected not to answer.
            const char* argv[] = {
                program.c_str(), "--interface", sim::kVethSegment, "--versions",  "21,0,300",
                "--foreign",     "2",           "--model",         model.c_str(), nullptr};
            pid_t pid = 0;
            if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, const_cast<char**>(argv), environ) !=
                0) {
                std::fprintf(out, "cannot start %s\n", program.c_str());
                return 1;
            }
            int rc = 2;
            if (ec_init(sim::kVethMaster) > 0) {
                int found = 0;
                // Waits for the full count, since a scan made too early finds fewer slaves and the
                // reads below would fail.
                for (int i = 0; i < 100 && found != 3; ++i) { // until the program is up
                    found = ec_config_init(false);
                    if (found != 3)
                        std::this_thread::sleep_for(std::chrono::milliseconds(20));
                }
                // Also insists on exactly two bytes, so an object of the wrong width gives -1
                // instead of a plausible low word.
                auto read16 = [](int pos, uint16_t index, uint8_t sub) {
                    uint8_t buf[9] = {};
                    int size = sizeof buf;
                    return ec_SDOread(uint16_t(pos), index, sub, false, &size, buf, 700000) > 0 && size == 2
                               ? buf[0] | (buf[1] << 8)
                               : -1;
                };
                // Version 0x0200, the model's P0100 at 0x0100, ready state 0x2028, pole identification
                // 0x3044.
                const std::vector<int> got = {read16(1, 0x2002, 0x01), read16(2, 0x2002, 0x01),
                                              read16(3, 0x2002, 0x01), read16(1, 0x2001, 0x01),
                                              read16(3, 0x2020, 0x29), read16(3, 0x2030, 0x45)};
                std::fprintf(out, "found %d:", found);
                for (int v : got)
                    std::fprintf(out, " %d", v);
                std::fprintf(out, "\n");
                // In the order read: version 21, no answer from the foreign slave, version 300,
                // then the value 14001 from the model, the ready state 0x1000 and 1 for the pole
                // identification. The printed list shows which one differs.
                rc = got == std::vector<int>{21, -1, 300, 14001, 0x1000, 1} ? 0 : 3;
                ec_close();
            }
            ::kill(pid, SIGTERM);
            int status = 0;
            ::waitpid(pid, &status, 0);
            // As the program is stopped by SIGTERM, a normal exit with code 0 means that it
            // handled the signal.
            if (rc == 0 && !(WIFEXITED(status) && WEXITSTATUS(status) == 0))
                rc = 4;
            return rc;
        },
        20000);
    if (!run.ran)
        GTEST_SKIP() << run.skipReason;
    EXPECT_EQ(run.exitCode, 0) << run.output;
}
