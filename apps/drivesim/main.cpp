// drivesim: opens a pty, prints its device path (first line of stdout) and answers as a servo
// drive on it until SIGINT or SIGTERM.
#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <getopt.h>
#include <map>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "sim/drive/DriveSim.h"
#include "sim/drive/FrfResponder.h"
#include "sim/drive/GantryResponder.h"
#include "sim/drive/HomingResponder.h"
#include "sim/drive/IdentifyResponder.h"
#include "sim/drive/OverloadCurveResponder.h"
#include "sim/drive/ScopeCapture.h"
#include "sim/drive/SetupResponder.h"
#include "sim/drive/TaskResponder.h"
#include "sim/drive/TuneResponder.h"

namespace {

void Usage(const char* self)
{
    std::fprintf(
        stderr,
        "usage: %s [--model DB] [--slave N] [--label TEXT] [--baud B [--format 8-N-2]]\n"
        "          [--word-order low|high] [--stream-interval MS] [--link PATH] [--live]\n"
        "  --model DB       seed the registers with the defaults of a model parameter database\n"
        "  --slave N        Modbus slave address (1)\n"
        "  --label TEXT     device label answered to 0x45 (the model's name, else KV620R)\n"
        "  --baud B         pace replies as on a line of B baud (no pacing without it)\n"
        "  --format F       line format for the pacing: 8-N-2 (default), 8-E-1, 8-O-1, 8-N-1\n"
        "  --word-order W   register order of 32-bit values (low: low word first, the default)\n"
        "  --stream-interval MS\n"
        "                   period of the stream frames while the continuous upload runs (without it a\n"
        "                   frame of eight samples goes every eight sampling intervals the program set)\n"
        "  --link PATH      also make PATH a symbolic link to the pty\n"
        "  --frf            answer the frequency-response test (resonances at 800 and 1800 Hz)\n"
        "  --frf-old        the same as an older drive (0x303C without bit 0x10)\n"
        "  --identify       run the identification procedures (inertia, current loop, poles, UVW, Hall)\n"
        "  --live           move speed, torque, bus voltage, DI/DO states and a few monitors over time,\n"
        "                   with a short fault history\n"
        "  --scope-points P points of a trigger capture the drive records (4096; a multiple of 64)\n"
        "  --gantry-slave DB\n"
        "                   make this drive a gantry's master: a second drive, seeded from DB, answers\n"
        "                   behind its slave relay (0x093B-0x093E)\n",
        self);
}

// Accepts text only if all of it is a decimal number no greater than max, which is itself allowed.
// "12x" fails because parsing stops at the x, and empty text fails because end never moves. On
// failure *out keeps its value. Zero passes, so callers that can't use it test for it themselves.
bool ParseUnsigned(const char* text, unsigned long max, unsigned long* out)
{
    char* end = nullptr;
    errno = 0;
    unsigned long v = std::strtoul(text, &end, 10);
    // strtoul reports overflow only through errno, which is why it is cleared before the call.
    if (errno != 0 || end == text || *end != '\0' || v > max)
        return false;
    *out = v;
    return true;
}

// Gives the file name up to its first dot: "/db/KV620R.v2.db" becomes "KV620R". A path without a
// slash works too, since npos + 1 wraps to 0 and the whole text is taken. A name that starts with
// a dot is kept whole, so it can't shrink to nothing.
std::string BaseName(const std::string& path)
{
    std::string name = path.substr(path.find_last_of('/') + 1);
    if (auto dot = name.find('.'); dot != std::string::npos && dot > 0)
        name.resize(dot);
    return name;
}

} // namespace

int main(int argc, char** argv)
{
    std::string model, label, link, gantrySlave, format = "8-N-2";
    // 0 for baud and streamMs means the option was not given. The parser refuses an explicit 0 for
    // either, so the two cases can't be confused.
    unsigned long slave = 1, baud = 0, streamMs = 0, scopePoints = 4096;
    bool live = false;
    bool lowWordFirst = true; // as the program's link reads 32-bit pairs by default
    bool frf = false, frfOld = false, identify = false;
    // The letters are only keys for the switch below. The short option string given to getopt_long
    // is empty, so -m or -s on the command line is not accepted.
    static const option options[] = {
        {"model", required_argument, nullptr, 'm'},
        {"slave", required_argument, nullptr, 's'},
        {"label", required_argument, nullptr, 'l'},
        {"baud", required_argument, nullptr, 'b'},
        {"format", required_argument, nullptr, 'f'},
        {"word-order", required_argument, nullptr, 'w'},
        {"link", required_argument, nullptr, 'k'},
        {"stream-interval", required_argument, nullptr, 'i'},
        {"help", no_argument, nullptr, 'h'},
        {"frf", no_argument, nullptr, 'r'},
        {"live", no_argument, nullptr, 'v'},
        {"frf-old", no_argument, nullptr, 'o'},
        {"identify", no_argument, nullptr, 'd'},
        {"scope-points", required_argument, nullptr, 'p'},
        {"gantry-slave", required_argument, nullptr, 'g'},
        {nullptr, 0, nullptr, 0},
    };
    for (int c; (c = getopt_long(argc, argv, "", options, nullptr)) != -1;) {
        switch (c) {
        case 'm':
            model = optarg;
            break;
        case 'l':
            label = optarg;
            break;
        case 'k':
            link = optarg;
            break;
        case 'g':
            gantrySlave = optarg;
            break;
        case 'f':
            format = optarg;
            break;
        case 's':
            // A bad option value ends the program with 2, as wrong usage does. Failures that come
            // later from the database, the pty or the link give 1.
            if (!ParseUnsigned(optarg, 247, &slave) || slave == 0) {
                std::fprintf(stderr, "drivesim: bad slave address '%s' (1..247)\n", optarg);
                return 2;
            }
            break;
        case 'b':
            if (!ParseUnsigned(optarg, 4000000, &baud) || baud == 0) {
                std::fprintf(stderr, "drivesim: bad baud rate '%s'\n", optarg);
                return 2;
            }
            break;
        case 'i':
            if (!ParseUnsigned(optarg, 60000, &streamMs) || streamMs == 0) {
                std::fprintf(stderr, "drivesim: bad stream interval '%s' (1..60000 ms)\n", optarg);
                return 2;
            }
            break;
        case 'w':
            if (std::strcmp(optarg, "low") == 0 || std::strcmp(optarg, "high") == 0) {
                lowWordFirst = std::strcmp(optarg, "low") == 0;
            } else {
                std::fprintf(stderr, "drivesim: word order is 'low' or 'high'\n");
                return 2;
            }
            break;
        case 'p':
            // The remainder test lets 4096 through (64 times 64) and refuses 100, which leaves 36.
            if (!ParseUnsigned(optarg, 240000, &scopePoints) || scopePoints == 0 || scopePoints % 64 != 0) {
                std::fprintf(stderr, "drivesim: bad scope point count '%s' (a multiple of 64)\n", optarg);
                return 2;
            }
            break;
        case 'r':
            frf = true;
            break;
        case 'o':
            // Sets frf as well, because the older behaviour is a change made to a register after
            // the frequency-response responder is attached.
            frf = frfOld = true;
            break;
        case 'v':
            live = true;
            break;
        case 'd':
            identify = true;
            break;
        case 'h':
            Usage(argv[0]);
            return 0;
        // getopt_long returns '?' for an unknown option or a missing value, and both end up here.
        default:
            Usage(argv[0]);
            return 2;
        }
    }
    // getopt_long has moved any plain words to the end by now, so an optind below argc means that
    // an argument belongs to no option.
    if (optind < argc) {
        Usage(argv[0]);
        return 2;
    }

    // Prepares one drive's registers and is used for both the main drive and the gantry's slave,
    // so the two share one word order. Without a database it still sets up the status registers
    // and counts as success. On false the message is already printed and the caller only has to
    // exit.
    const auto seed = [lowWordFirst](sim::DriveSim& d, const std::string& db) {
        d.SetLowWordFirst(lowWordFirst);
        d.SeedStatusRegisters();
        if (db.empty())
            return true;
        std::string error;
        std::vector<std::string> overlaps;
        int n = d.SeedFromModelDatabase(db, &error, &overlaps);
        // A negative count marks failure; zero or more is the number of parameters taken over,
        // which is printed below.
        if (n < 0) {
            std::fprintf(stderr, "drivesim: %s\n", error.c_str());
            return false;
        }
        // Overlaps are only warned about, and the drive still starts with the seeded values.
        for (const auto& o : overlaps)
            std::fprintf(stderr, "drivesim: warning: %s (a register holds one value)\n", o.c_str());
        std::fprintf(stderr, "drivesim: %d parameters of %s\n", n, db.c_str());
        return true;
    };
    // The gantry's slave answers in process behind the master's relay, with its own responders;
    // made first, so that it outlives the master that refers to it.
    sim::DriveSim gantry;
    sim::DriveSim drive;
    drive.SetSlaveAddress(static_cast<uint8_t>(slave));
    if (!seed(drive, model))
        return 1;
    if (!gantrySlave.empty()) {
        if (!seed(gantry, gantrySlave))
            return 1;
        // The role is written only if the slave's register file already holds 0x2215. A model
        // without that parameter doesn't gain the register here.
        if (gantry.GetRegister(0x2215))
            gantry.SetRegister(0x2215, 1); // P2221, its role: the slave
        if (identify)
            sim::IdentifyResponder::Attach(gantry);
        gantry.EnableMotion();
        sim::HomingResponder::Attach(gantry);
        sim::TaskResponder::Attach(gantry);
        const auto relay = sim::GantryResponder::Attach(drive, gantry);
        std::vector<sim::ModelParameter> rows;
        // The slave's database is read a second time here, as rows, to tell the relay about the
        // pair registers. No error text is asked for: if this read fails, the relay stays attached
        // without those registers.
        if (sim::ReadModelParameters(gantrySlave, rows, nullptr))
            relay->AddPairRegisters(rows);
    }
    std::shared_ptr<sim::FrfResponder> frfResponder;
    if (frf)
        frfResponder = sim::FrfResponder::Attach(drive);
    // The register is dereferenced without a test, so 0x303C has to exist by this point. Keep this
    // after the Attach above, which has run whenever frfOld is set. Only one bit changes: 0x0013
    // would become 0x0003.
    if (frfOld)
        drive.SetRegister(0x303C, static_cast<uint16_t>(*drive.GetRegister(0x303C) & ~0x0010));
    if (identify)
        sim::IdentifyResponder::Attach(drive);
    sim::ScopeCapture::Attach(drive, static_cast<int>(scopePoints));
    drive.EnableMotion();
    // homing and the preset tables answer on every drive
    const auto homing = sim::HomingResponder::Attach(drive);
    const auto tasks = sim::TaskResponder::Attach(drive);
    // and so does gain tuning: a one-key run leaves the loop gains a quarter higher
    const auto tuning = sim::TuneResponder::Attach(drive);
    // and the setting pages' commands (the analog inputs' zero-drift correction)
    sim::SetupResponder::Attach(drive);
    // and the motor overload page's curve store
    sim::OverloadCurveResponder::Attach(drive);
    // These results are worked out once, from the gains the drive holds at this moment, so this
    // has to come after the seeding. A gain the drive lacks is left out of the map.
    std::map<uint16_t, uint16_t> tuned;
    for (uint16_t gain : {0x0600, 0x0601, 0x0602, 0x0603})
        if (auto v = drive.GetRegister(gain))
            tuned[gain] = static_cast<uint16_t>(std::min<uint32_t>(*v + *v / 4u, 0xFFFF));
    tuning->SetTunedValues(tuned);
    if (streamMs != 0)
        drive.SetStreamInterval(std::chrono::milliseconds(streamMs));
    drive.SetLiveStatus(live);
    if (live) {
        // A short fault history: an overcurrent now, an overload warning and an undervoltage before.
        const uint16_t faults[] = {0x2011, 0x9500, 0x4100};
        // Record 0 is the newest. The other fields of each record are derived from i, so that the
        // values differ from one fault to the next.
        for (int i = 0; i < 3; ++i) {
            std::array<uint16_t, 22> record{};
            record[1] = faults[i];
            // Record 0 stands at 360000 tenths of a second, which is 10 hours, and each older one
            // 12000 tenths (20 minutes) earlier: 348000, then 336000.
            const uint32_t total = 360000u - 12000u * static_cast<uint32_t>(i); // 0.1 s
            // The 32-bit time is split with the low word first, whatever --word-order says. 360000
            // is 0x57E40, so record[2] gets 0x7E40 and record[3] gets 5.
            record[2] = static_cast<uint16_t>(total & 0xFFFF);
            record[3] = static_cast<uint16_t>(total >> 16);
            record[4] = static_cast<uint16_t>(3000 - 600 * i);
            // The currents fit the fault: 12.50 A for the overcurrent in record 0 and 0.85 A for
            // the other two.
            record[8] = static_cast<uint16_t>(i == 0 ? 1250 : 85); // U phase, 0.01 A
            // A negative current is stored in two's complement, so -1190 becomes 0xFB5A and has to
            // be read back as a signed 16-bit value.
            record[9] = static_cast<uint16_t>(i == 0 ? -1190 : -80);
            // Only the undervoltage in record 2 shows a low bus, 185.0 V against 311.0 V.
            record[10] = static_cast<uint16_t>(i == 2 ? 1850 : 3110); // 0.1 V
            record[11] = static_cast<uint16_t>(1500 - 500 * i);
            drive.SetHistoryRecord(i, record);
        }
    }
    // An explicit --label wins, then the model's file name without directory and extension, then
    // the fixed default.
    drive.SetLabel(!label.empty() ? label : !model.empty() ? BaseName(model) : std::string("KV620R"));
    if (baud != 0) {
        // The line format is looked at only here, so it matters, and is checked, only together
        // with --baud.
        auto pacing = sim::Pacing::FromFormat(static_cast<unsigned>(baud), format);
        if (!pacing) {
            std::fprintf(stderr, "drivesim: unknown line format '%s'\n", format.c_str());
            return 2;
        }
        drive.SetPacing(*pacing);
    }

    // The signals are taken by sigwait below, not by a handler on some thread.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // Blocked before Start, because a new thread inherits the mask of the thread that creates it.
    // With a thread that left these signals open, one of them could end the process before the
    // clean-up below. sigwait also needs them blocked.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    if (!drive.Start()) {
        std::fprintf(stderr, "drivesim: cannot open a pty: %s\n", std::strerror(errno));
        return 1;
    }
    if (!link.empty()) {
        struct stat st
        {
        };
        // lstat looks at the link itself and not at its target. Only a symbolic link is removed;
        // an ordinary file at that path stays, and symlink then fails with a message.
        if (::lstat(link.c_str(), &st) == 0 && S_ISLNK(st.st_mode))
            ::unlink(link.c_str()); // a link left by an earlier run
        if (::symlink(drive.SlavePath().c_str(), link.c_str()) != 0) {
            std::fprintf(stderr, "drivesim: cannot link %s: %s\n", link.c_str(), std::strerror(errno));
            return 1;
        }
    }
    // Printed after the link is made, so a script that waits for this line can use either path at
    // once.
    std::printf("%s\n", drive.SlavePath().c_str());
    std::fflush(stdout);

    int sig = 0;
    // A stop signal that arrived since the mask was set is still pending and makes this return
    // immediately.
    sigwait(&stopSignals, &sig);
    drive.Stop();
    if (!link.empty())
        ::unlink(link.c_str());
    return 0;
}
