#pragma once
// Ours against a reference on a shared machine: both run in alternating rounds on one core, each
// round keeps the median of many single calls, and the figure is the median of the rounds' ratios,
// so one busy moment of the machine does not decide it.
#include <sched.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace benchsupport {

// Stays on the core it runs on now, unless it was started pinned already (taskset -c N).
inline void PinToCurrentCore()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) != 0 || CPU_COUNT(&set) <= 1)
        return;
    const int cpu = sched_getcpu();
    if (cpu < 0)
        return;
    CPU_ZERO(&set);
    CPU_SET(cpu, &set);
    sched_setaffinity(0, sizeof set, &set);
}

template <class F> double MedianCallNs(F& f, int calls)
{
    std::vector<double> ns(static_cast<std::size_t>(calls));
    for (double& v : ns) {
        const auto t0 = std::chrono::steady_clock::now();
        f();
        v = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count();
    }
    std::nth_element(ns.begin(), ns.begin() + calls / 2, ns.end());
    return ns[std::size_t(calls / 2)];
}

struct Figures
{
    double oursNs = 0; // median over the rounds
    double ratio = 0;  // median over the rounds of ours / theirs
};

template <class A, class B> Figures AlternatingRounds(A ours, B theirs, int rounds, int calls)
{
    for (int warm = 0; warm < 5; ++warm) {
        ours();
        theirs();
    }
    std::vector<double> ratios, times;
    for (int r = 0; r < rounds; ++r) {
        double a = 0, b = 0;
        if (r % 2 == 0) {
            a = MedianCallNs(ours, calls);
            b = MedianCallNs(theirs, calls);
        } else {
            b = MedianCallNs(theirs, calls);
            a = MedianCallNs(ours, calls);
        }
        ratios.push_back(a / b);
        times.push_back(a);
    }
    const auto median = [](std::vector<double>& v) {
        std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
        return v[v.size() / 2];
    };
    return {median(times), median(ratios)};
}

} // namespace benchsupport
