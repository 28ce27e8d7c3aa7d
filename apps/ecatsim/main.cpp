// ecatsim: simulated EtherCAT slaves on a named interface (one end of a veth pair) or a Unix
// socket, so the EtherCAT programs can be tried without drives. Each slave answers 0x2002:01 with its
// firmware version times ten; with a model database each holds a drive's register file, and with
// --scope-points the scope capture of the simulated drive, its memory served as block objects.
#include "sim/ethercat/EcatControl.h"
#include "sim/ethercat/EcatDriveCommands.h"
#include "sim/ethercat/EcatDriveHook.h"
#include "sim/ethercat/EcatDriveModel.h"
#include "sim/ethercat/EcatDriveStatus.h"
#include "sim/ethercat/EcatMotion.h"
#include "sim/ethercat/EcatResponders.h"
#include "sim/ethercat/EcatSegment.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {
void Usage()
{
    std::fprintf(stderr,
                 "usage: ecatsim (--interface IF | --socket PATH) [--slaves N] [--versions V1,V2,...]\n"
                 "               [--model DB] [--foreign P1,P2,...] [--scope-points N] [--capture FILE]\n"
                 "               [--control PATH] [--access-code N]\n"
                 "  --socket    serve on a Unix seqpacket socket instead of an interface\n"
                 "  --versions  firmware version x10 per slave (default 21 for each)\n"
                 "  --model     model database (SQLite): every parameter at its default and the\n"
                 "              status registers of a ready drive, in every slave, which restarts\n"
                 "              on 0x2020:05 = 1, clears a resettable fault on 0x2020:04 = 1 and\n"
                 "              moves as the PC's jogs, runs and speed jog command it,\n"
                 "              answers the gain tuning, the identifications, the motor save,\n"
                 "              homing and the position task\n"
                 "              and has DI/DO that can be forced\n"
                 "  --foreign   positions of slaves of another maker (no CoE, no registers)\n"
                 "  --scope-points  a trigger capture of N 16-bit words a pass in every CoE\n"
                 "              slave (64..240000), uploaded as objects 0x5000 + block\n"
                 "  --control   a Unix socket taking one command a line: pull [<slave>], plug,\n"
                 "              estop <slave> 0|1, state <slave> ready|run|fault|nrdy|<word> (with\n"
                 "              --model the drive tells only ready from fault), silent <slave> [0|1];\n"
                 "              with --model also fault <slave> <code> [fixed], di <slave> <word>,\n"
                 "              do <slave> <word>\n"
                 "  --access-code  with --model: the factory access code 0x0500 unlocks with\n"
                 "              (default: any non-zero value)\n"
                 "       ecatsim --tell PATH COMMAND...  gives a running ecatsim's control socket one\n"
                 "              command and prints its answer\n");
}

// The client side of --control: one command, one answer.
int Tell(int argc, char** argv)
{
    // Four arguments are the least that make sense: the program, --tell, the socket path and one
    // word of command.
    if (argc < 4) {
        Usage();
        return 2;
    }
    std::string line;
    // The shell has split the command into words, so they are joined again with single spaces. The
    // newline added after the loop ends the command: state 1 run is sent as "state 1 run\n".
    for (int i = 3; i < argc; ++i)
        line += (i > 3 ? " " : "") + std::string(argv[i]);
    line += '\n';
    sockaddr_un addr{};
    const std::string path = argv[2];
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // A path as long as sun_path is refused too, because the last byte has to stay zero. The copy
    // below doesn't write a terminator and relies on addr being zeroed.
    if (fd < 0 || path.size() >= sizeof addr.sun_path) {
        std::fprintf(stderr, "ecatsim: no control socket %s\n", path.c_str());
        return 1;
    }
    addr.sun_family = AF_UNIX;
    std::memcpy(addr.sun_path, path.c_str(), path.size());
    // MSG_NOSIGNAL turns a connection closed by the other side into an error return, where SIGPIPE
    // would end the program without a message. A partial send counts as a failure too.
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0 ||
        ::send(fd, line.data(), line.size(), MSG_NOSIGNAL) != ssize_t(line.size())) {
        std::fprintf(stderr, "ecatsim: %s: %s\n", path.c_str(), std::strerror(errno));
        ::close(fd);
        return 1;
    }
    std::string reply;
    char c = 0;
    // Reads up to the newline, a closed connection or an error. If nothing came, the reply is
    // empty and the exit code below is 1.
    while (::recv(fd, &c, 1, 0) == 1 && c != '\n')
        reply += c;
    ::close(fd);
    std::printf("%s\n", reply.c_str());
    // Only the exact answer "ok" gives exit code 0, so scripts can test the result without reading
    // the text.
    return reply == "ok" ? 0 : 1;
}

// Splits comma-separated decimal numbers into out: "21,22" gives 21 and 22. The old content is
// dropped first, and on false out may hold the items that came before the bad one, so callers
// shouldn't use it then.
bool ParseList(const std::string& text, std::vector<int>& out)
{
    out.clear();
    size_t pos = 0;
    // The test is <= so that a trailing comma is caught. For "21," the second pass starts at pos
    // 3, the end of the text, finds an empty item and fails. Empty text fails in the same way on
    // the first pass.
    while (pos <= text.size()) {
        const size_t comma = text.find(',', pos);
        const std::string item =
            text.substr(pos, comma == std::string::npos ? std::string::npos : comma - pos);
        char* end = nullptr;
        const long v = std::strtol(item.c_str(), &end, 10);
        // Empty items need their own test, since strtol leaves end on the terminator for them and
        // returns 0. The upper limit is what lets callers narrow the values to uint16_t without
        // loss.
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
    // Recognised only as the first argument, and it takes over the whole command line; none of the
    // options below are parsed then.
    if (argc >= 2 && std::strcmp(argv[1], "--tell") == 0)
        return Tell(argc, argv);
    std::string ifname, socketPath, capture, controlPath;
    // Empty means that no code was given, which is different from a code of 0.
    std::optional<uint16_t> accessCode;
    int slaves = 1;
    std::vector<int> versions, foreign;
    std::string model;
    int scopePoints = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // An option that needs a value but stands last matches no branch below and ends in the
        // usage text.
        const bool hasValue = i + 1 < argc;
        if (a == "--interface" && hasValue) {
            ifname = argv[++i];
        } else if (a == "--socket" && hasValue) {
            socketPath = argv[++i];
        } else if (a == "--slaves" && hasValue) {
            slaves = std::atoi(argv[++i]);
        } else if (a == "--versions" && hasValue) {
            if (!ParseList(argv[++i], versions)) {
                std::fprintf(stderr, "ecatsim: bad --versions list\n");
                return 2;
            }
        } else if (a == "--model" && hasValue) {
            model = argv[++i];
        } else if (a == "--foreign" && hasValue) {
            if (!ParseList(argv[++i], foreign)) {
                std::fprintf(stderr, "ecatsim: bad --foreign list\n");
                return 2;
            }
        } else if (a == "--scope-points" && hasValue) {
            scopePoints = std::atoi(argv[++i]);
            if (scopePoints < 64 || scopePoints > 240000) {
                std::fprintf(stderr, "ecatsim: --scope-points takes 64..240000\n");
                return 2;
            }
        } else if (a == "--capture" && hasValue) {
            capture = argv[++i];
        } else if (a == "--control" && hasValue) {
            controlPath = argv[++i];
        } else if (a == "--access-code" && hasValue) {
            std::vector<int> code;
            // Uses the list parser for its range check and then insists on exactly one entry.
            if (!ParseList(argv[++i], code) || code.size() != 1) {
                std::fprintf(stderr, "ecatsim: bad --access-code\n");
                return 2;
            }
            accessCode = uint16_t(code[0]);
        } else {
            Usage();
            return 2;
        }
    }
    // The length of the version list decides the number of slaves and overrides --slaves:
    // "21,22,23" makes three.
    if (!versions.empty())
        slaves = int(versions.size());
    // The two empty() results are equal when both or neither of the options were given, so this
    // demands exactly one of them.
    if (ifname.empty() == socketPath.empty() || slaves < 0 || slaves > 200) {
        Usage();
        return 2;
    }
    // Fills in 21 for each slave when no list was given; with a list the size already matches. It
    // has to follow the range check, because a negative count would turn into a huge size.
    versions.resize(size_t(slaves), 21);
    // The database is loaded once and this one model then seeds the slaves in turn.
    sim::EcatDriveModel drive;
    if (!model.empty()) {
        std::string error;
        if (!drive.Load(model, &error)) {
            std::fprintf(stderr, "ecatsim: %s\n", error.c_str());
            return 1;
        }
        std::fprintf(stderr, "ecatsim: %d parameters of %s\n", drive.ParameterCount(), model.c_str());
    }

    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &set, nullptr); // the serving thread inherits the mask

    sim::EcatSegment segment(slaves);
    // Done before the seeding and attaching loops, since both ask HasCoE. Positions count from 1,
    // and naming one twice changes nothing.
    for (int pos : foreign) {
        if (pos < 1 || pos > slaves) {
            std::fprintf(stderr, "ecatsim: no slave %d for --foreign\n", pos);
            return 2;
        }
        segment.Slave(pos).SetCoE(false);
    }
    for (int pos = 1; pos <= slaves; ++pos) {
        // Positions start at 1 and the list at 0, hence the shift by one.
        const auto version = uint16_t(versions[size_t(pos - 1)]);
        if (!model.empty())
            drive.Seed(segment.Slave(pos), version);
        else if (segment.Slave(pos).HasCoE())
            segment.Slave(pos).SetObject16(0x2002, 0x01, version);
    }
    // Holds a shared reference to each hook until main returns.
    std::vector<std::shared_ptr<sim::EcatDriveHook>> hooks;
    // By position (index 0 unused); null where the slave is no drive.
    std::vector<std::shared_ptr<sim::EcatDriveCommands>> commands(size_t(slaves) + 1);
    // Indexed like commands and filled in the same pass, so a non-null commands entry means that
    // this one was set from AttachDIDO as well. The control handler below relies on that.
    std::vector<std::shared_ptr<sim::DIDOResponder>> dido(size_t(slaves) + 1);
    // The flags in the condition don't change during the loop: with neither a scope nor a model it
    // is not entered at all.
    for (int pos = 1; pos <= slaves && (scopePoints > 0 || !model.empty()); ++pos) {
        if (!segment.Slave(pos).HasCoE())
            continue;
        // The hook comes first because the responders below are attached to it. hooks.back() is
        // this slave's hook until the next pass.
        hooks.push_back(sim::EcatDriveHook::Attach(segment.Slave(pos)));
        if (scopePoints > 0)
            sim::AttachScopeCapture(segment.Slave(pos), *hooks.back(), scopePoints);
        if (!model.empty()) { // a drive's restart takes about two seconds
            commands[size_t(pos)] =
                sim::EcatDriveCommands::Attach(segment.Slave(pos), *hooks.back(), 2000000);
            sim::EcatMotion::Attach(segment.Slave(pos), *hooks.back());
            sim::EcatDriveStatus::Attach(*hooks.back(), accessCode, true);
            sim::AttachTuneResponder(segment.Slave(pos), *hooks.back());
            dido[size_t(pos)] = sim::AttachDIDO(segment.Slave(pos), *hooks.back());
            sim::AttachIdentifyResponder(segment.Slave(pos), *hooks.back());
            sim::AttachSaveResponder(segment.Slave(pos), *hooks.back());
            sim::AttachHomingResponder(segment.Slave(pos), *hooks.back());
            sim::AttachTaskResponder(segment.Slave(pos), *hooks.back());
        }
    }
    // Opened before the line is served, so a file that can't be written ends the program with
    // nothing to undo.
    if (!capture.empty() && !segment.SetCaptureFile(capture)) {
        std::fprintf(stderr, "ecatsim: cannot write %s\n", capture.c_str());
        return 1;
    }
    std::string reason;
    // Serving starts only now, with the slaves seeded and their responders attached, so a master
    // doesn't meet a half-prepared slave.
    const bool serving = socketPath.empty() ? segment.ServeInterface(ifname, &reason)
                                            : segment.ServeUnixSocket(socketPath, &reason);
    if (!serving) {
        std::fprintf(stderr, "ecatsim: %s\n", reason.c_str());
        return 1;
    }
    sim::ControlServer control;
    if (!controlPath.empty()) {
        // Captures by reference, so segment, commands and dido must stay alive while the control
        // server runs. They are declared before it and therefore destroyed after it. An empty
        // result means the command was carried out, and text says why it was not.
        const auto apply = [&](const sim::ControlCommand& c) -> std::string {
            using Kind = sim::ControlCommand::Kind;
            // Faults, inputs and outputs need a drive's own objects. The other kinds act on the
            // line and work without --model.
            if (c.kind != Kind::Fault && c.kind != Kind::Inputs && c.kind != Kind::Outputs)
                return sim::ApplyLineCommand(segment, c);
            // A negative number becomes a huge one in this cast, so the one size test covers both
            // ends. Position 0 is inside the vector but null, and is refused together with slaves
            // that are no drive.
            const auto at = size_t(c.slave);
            if (at >= commands.size() || !commands[at])
                return "slave " + std::to_string(c.slave) + " is no simulated drive (--model)";
            if (c.kind == sim::ControlCommand::Fault)
                commands[at]->RaiseFault(segment.Slave(c.slave), c.value, c.resettable);
            else if (c.kind == sim::ControlCommand::Inputs)
                dido[at]->SetInputs(uint16_t(c.value));
            else
                dido[at]->SetOutputs(uint16_t(c.value));
            return {};
        };
        if (!control.Serve(controlPath, apply, &reason)) {
            std::fprintf(stderr, "ecatsim: %s\n", reason.c_str());
            // The segment is already being served here, unlike at the earlier exits, so it has to
            // be stopped first.
            segment.Stop();
            return 1;
        }
    }
    // Comes after the line and the control socket are up, so a script can wait for it before it
    // connects. The flush lets it through a pipe at once.
    std::printf("ecatsim: %d slave(s) on %s\n", slaves,
                socketPath.empty() ? ifname.c_str() : socketPath.c_str());
    std::fflush(stdout);
    int sig = 0;
    sigwait(&set, &sig);
    // Stopped before the segment, because its commands act on the slaves.
    control.Stop();
    segment.Stop();
    return 0;
}
