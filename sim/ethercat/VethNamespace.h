#pragma once
// For tests and benchmarks: runs a function in a forked child inside a fresh network namespace
// that holds a veth pair, so a master and a simulated segment talk over real packet sockets
// without touching the host's interfaces.
#include <cstdio>
#include <functional>
#include <string>

namespace sim {

constexpr const char* kVethMaster = "ecm0";
constexpr const char* kVethSegment = "ecs0";

struct NamespaceRun
{
    bool ran = false; // false: no namespace or veth could be made (see skipReason)
    std::string skipReason;
    int exitCode = -1;  // the body's result; -1 when it crashed or was killed at the time limit
    std::string output; // what the body wrote to `out`
};

// The body runs in the child after the namespace and both veth ends (up) are ready; it must not
// rely on threads of the parent. The child is killed when it overruns `timeoutMs`.
NamespaceRun RunInVethNamespace(const std::function<int(std::FILE* out)>& body, int timeoutMs);

} // namespace sim
