// Receive-path figures over a pty: time from a frame's last byte written on the far end to its
// delivery to the frame sink, and the bytes per second the path cuts into frames.
#include "link/kovalin/CommunicationAgent.h"
#include "platform/Pty.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

using namespace kovalin;
using Clock = std::chrono::steady_clock;

namespace {

// Frames written to a pty come back through the agent to this sink, while main spins on the sink's
// counter. Nothing in that wait pumps events, so delivery has to happen on another thread, and the
// two atomics are what main reads of it. Single frames are timed first, then bursts, and both
// phases wait for a count relative to one read before their writes.
class TimingSink : public CFrameSink
{
public:
    void OnResponseFrame(const BYTE*, int) override
    {
        // The time is stored before the count goes up, so a waiter that sees the new count also
        // finds this frame's time.
        lastAt.store(Clock::now().time_since_epoch().count());
        frames.fetch_add(1);
    }
    void OnStreamFrame(const BYTE* f, int n) override { OnResponseFrame(f, n); }
    std::atomic<long long> lastAt{0};
    std::atomic<long> frames{0};
};

bool WaitFrames(TimingSink& sink, long count)
{
    auto until = Clock::now() + std::chrono::seconds(10);
    // Spins without sleeping, so that no wake-up delay enters the burst timing; the deadline ends
    // the wait when a frame is lost.
    while (sink.frames.load() < count) {
        if (Clock::now() > until)
            return false;
    }
    return true;
}

} // namespace

int main()
{
    platform::Pty pty;
    if (!pty.Open())
        return 1;
    TimingSink sink;
    CCommunicationAgent agent(&sink);
    CSerialCommParam settings;
    settings.m_strPort = QString::fromStdString(pty.SlavePath());
    settings.m_dwBaudrate = 115200;
    if (!agent.Open(settings))
        return 1;

    const BYTE frame[8] = {0x01, 0x06, 0x00, 0x10, 0x00, 0x01, 0x49, 0xCF};
    std::vector<double> ms;
    const int rounds = 2000;
    for (int i = 0; i < rounds; ++i) {
        // Read before the write: a frame delivered quickly would otherwise already be in the base
        // count, and the wait would run into its deadline.
        long before = sink.frames.load();
        pty.Write(frame, sizeof frame);
        auto written = Clock::now();
        if (!WaitFrames(sink, before + 1))
            return 2;
        // The sink keeps raw ticks of the same steady clock, so they convert back to a time point
        // that can be compared with the write's.
        auto at = Clock::time_point(Clock::duration(sink.lastAt.load()));
        ms.push_back(std::chrono::duration<double, std::milli>(at - written).count());
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    std::sort(ms.begin(), ms.end());
    std::printf("dispatch_latency_median_ms %.4f\n", ms[ms.size() / 2]);
    std::printf("dispatch_latency_p99_ms %.4f\n", ms[ms.size() * 99 / 100]);

    // Throughput: bursts of back-to-back frames.
    std::vector<BYTE> burst;
    for (int i = 0; i < 256; ++i)
        burst.insert(burst.end(), frame, frame + sizeof frame);
    const int bursts = 200;
    // The counter still holds the frames of the latency rounds, so the bursts count from here: the
    // third one waits for before + 768.
    long before = sink.frames.load();
    auto t0 = Clock::now();
    for (int i = 0; i < bursts; ++i) {
        pty.Write(burst.data(), burst.size());
        if (!WaitFrames(sink, before + 256L * (i + 1)))
            return 3;
    }
    double secs = std::chrono::duration<double>(Clock::now() - t0).count();
    // One burst is 256 frames of 8 bytes, 2048 bytes, so the 200 bursts carry 409600 bytes.
    std::printf("receive_bytes_per_second %.0f\n", static_cast<double>(burst.size()) * bursts / secs);
    agent.Close();
    return 0;
}
