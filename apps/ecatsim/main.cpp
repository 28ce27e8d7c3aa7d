// ecatsim: simulated EtherCAT slaves on a named interface (one end of a veth pair), so the
// EtherCAT programs can be tried without drives. Each slave answers 0x2002:01 with its
// firmware version times ten.
#include "sim/ethercat/EcatSegment.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {
void Usage()
{
    std::fprintf(stderr,
                 "usage: ecatsim --interface IF [--slaves N] [--versions V1,V2,...] [--capture FILE]\n"
                 "  --versions  firmware version x10 per slave (default 21 for each)\n");
}

bool ParseVersions(const std::string& text, std::vector<int>& out)
{
    out.clear();
    size_t pos = 0;
    while (pos <= text.size()) {
        const size_t comma = text.find(',', pos);
        const std::string item =
            text.substr(pos, comma == std::string::npos ? std::string::npos : comma - pos);
        char* end = nullptr;
        const long v = std::strtol(item.c_str(), &end, 10);
        if (item.empty() || *end != '\0' || v < 0 || v > 0xFFFF)
            return false;
        out.push_back(int(v));
        if (comma == std::string::npos)
            break;
        pos = comma + 1;
    }
    return !out.empty();
}
} // namespace

int main(int argc, char** argv)
{
    std::string ifname, capture;
    int slaves = 1;
    std::vector<int> versions;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool hasValue = i + 1 < argc;
        if (a == "--interface" && hasValue) {
            ifname = argv[++i];
        } else if (a == "--slaves" && hasValue) {
            slaves = std::atoi(argv[++i]);
        } else if (a == "--versions" && hasValue) {
            if (!ParseVersions(argv[++i], versions)) {
                std::fprintf(stderr, "ecatsim: bad --versions list\n");
                return 2;
            }
        } else if (a == "--capture" && hasValue) {
            capture = argv[++i];
        } else {
            Usage();
            return 2;
        }
    }
    if (!versions.empty())
        slaves = int(versions.size());
    if (ifname.empty() || slaves < 0 || slaves > 200) {
        Usage();
        return 2;
    }
    versions.resize(size_t(slaves), 21);

    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &set, nullptr); // the serving thread inherits the mask

    sim::EcatSegment segment(slaves);
    for (int pos = 1; pos <= slaves; ++pos)
        segment.Slave(pos).SetObject16(0x2002, 0x01, uint16_t(versions[size_t(pos - 1)]));
    if (!capture.empty() && !segment.SetCaptureFile(capture)) {
        std::fprintf(stderr, "ecatsim: cannot write %s\n", capture.c_str());
        return 1;
    }
    std::string reason;
    if (!segment.ServeInterface(ifname, &reason)) {
        std::fprintf(stderr, "ecatsim: %s\n", reason.c_str());
        return 1;
    }
    std::printf("ecatsim: %d slave(s) on %s\n", slaves, ifname.c_str());
    std::fflush(stdout);
    int sig = 0;
    sigwait(&set, &sig);
    segment.Stop();
    return 0;
}
