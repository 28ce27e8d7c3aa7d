#include "sim/ethercat/VethNamespace.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <net/if.h>
#include <poll.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace sim {

namespace {
constexpr int kSkipCode = 77;

bool WriteFile(const char* path, const std::string& text)
{
    const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::write(fd, text.data(), text.size()) == ssize_t(text.size());
    ::close(fd);
    return ok;
}

std::string EnterNamespace()
{
    const uid_t uid = ::geteuid();
    const gid_t gid = ::getegid();
    if (uid == 0 && ::unshare(CLONE_NEWNET) == 0)
        return {};
    if (::unshare(CLONE_NEWUSER | CLONE_NEWNET) != 0)
        return std::string("cannot make a network namespace: ") + std::strerror(errno);
    WriteFile("/proc/self/setgroups", "deny");
    if (!WriteFile("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
        !WriteFile("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1"))
        return std::string("cannot map the user into the namespace: ") + std::strerror(errno);
    return {};
}

bool IsRunning(const char* ifname)
{
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    ifreq ifr{};
    std::strncpy(ifr.ifr_name, ifname, IFNAMSIZ - 1);
    const bool up = ::ioctl(fd, SIOCGIFFLAGS, &ifr) == 0 && (ifr.ifr_flags & IFF_RUNNING);
    ::close(fd);
    return up;
}

std::string MakeVeth()
{
    const std::string cmd = std::string("ip link add ") + kVethMaster + " type veth peer name " +
                            kVethSegment + " && ip link set " + kVethMaster + " up && ip link set " +
                            kVethSegment + " up && ip link set lo up";
    const int rc = std::system((cmd + " 2>/dev/null").c_str());
    if (rc != 0)
        return "cannot create a veth pair with the ip tool (exit " + std::to_string(rc) + ")";
    for (int i = 0; i < 400; ++i) {
        if (IsRunning(kVethMaster) && IsRunning(kVethSegment))
            return {};
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return "the veth pair did not come up";
}
} // namespace

NamespaceRun RunInVethNamespace(const std::function<int(std::FILE* out)>& body, int timeoutMs)
{
    NamespaceRun run;
    int out[2];
    int skip[2];
    if (::pipe2(out, O_CLOEXEC) != 0)
        return run.skipReason = "pipe failed", run;
    if (::pipe2(skip, O_CLOEXEC) != 0) {
        ::close(out[0]);
        ::close(out[1]);
        return run.skipReason = "pipe failed", run;
    }
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid < 0) {
        for (int fd : {out[0], out[1], skip[0], skip[1]})
            ::close(fd);
        return run.skipReason = "fork failed", run;
    }
    if (pid == 0) {
        ::close(out[0]);
        ::close(skip[0]);
        std::string reason = EnterNamespace();
        if (reason.empty())
            reason = MakeVeth();
        if (!reason.empty()) {
            (void)!::write(skip[1], reason.data(), reason.size());
            ::_exit(kSkipCode);
        }
        std::FILE* f = ::fdopen(out[1], "w");
        const int rc = f ? body(f) : 1;
        if (f)
            std::fclose(f);
        ::_exit(rc);
    }
    ::close(out[1]);
    ::close(skip[1]);
    std::string skipText;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    bool outOpen = true;
    bool skipOpen = true;
    bool killed = false;
    while (outOpen || skipOpen) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now())
                .count();
        if (left <= 0) {
            ::kill(pid, SIGKILL);
            killed = true;
            break;
        }
        pollfd p[2] = {{outOpen ? out[0] : -1, POLLIN, 0}, {skipOpen ? skip[0] : -1, POLLIN, 0}};
        if (::poll(p, 2, int(left)) < 0 && errno != EINTR)
            break;
        char buf[4096];
        for (int i = 0; i < 2; ++i) {
            if (!(p[i].revents & (POLLIN | POLLHUP | POLLERR)))
                continue;
            const ssize_t n = ::read(p[i].fd, buf, sizeof buf);
            if (n <= 0) {
                (i == 0 ? outOpen : skipOpen) = false;
                continue;
            }
            (i == 0 ? run.output : skipText).append(buf, size_t(n));
        }
    }
    ::close(out[0]);
    ::close(skip[0]);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (!killed && WIFEXITED(status) && WEXITSTATUS(status) == kSkipCode && !skipText.empty()) {
        run.skipReason = skipText;
        return run;
    }
    run.ran = true;
    run.exitCode = (!killed && WIFEXITED(status)) ? WEXITSTATUS(status) : -1;
    if (killed)
        run.output += "\n(killed at the time limit)\n";
    return run;
}

} // namespace sim
