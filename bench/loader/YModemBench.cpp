// 1 MiB through the YModem sender into the simulated boot loader, which paces the line as a
// 115200 baud 8N2 link would. Reports the payload rate over the line's character rate.
#include "loader/ModbusRTU.h"
#include "loader/SeriesPort.h"
#include "loader/YModemProtocol.h"
#include "sim/boot/BootSim.h"

#include <QDir>

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

// Sends one generated payload through the YModem sender to a fresh simulated boot loader and
// relates its byte rate to what the line can carry. The callback drops progress reports and never
// asks to quit. The label read, jump and format requests go out on the same port before the
// transfer, outside the timed span, and only the transfer's own result decides whether the run
// failed.
class NoCallback : public fenwright::ICallbackEvent
{
public:
    void Notify(int, int, int) override {}
    BOOL IsQuit() override { return FALSE; }
};

void YModemRatio115200(benchmark::State& state)
{
    constexpr int kBaud = 115200;
    constexpr double kBitsPerChar = 11.0; // start, 8 data, 2 stop
    const std::size_t size = 1 << 20;
    std::vector<BYTE> payload(size);
    // The factor 131 is odd, so every byte value occurs once in each 256 bytes: 7, 138, 13 and so
    // on.
    for (std::size_t i = 0; i < size; ++i)
        payload[i] = static_cast<BYTE>(i * 131 + 7);
    double ratio = 0;
    for (auto _ : state) {
        sim::BootSimConfig cfg;
        // No erase delay, so the ratio reflects the transfer and not a wait for the flash.
        cfg.eraseMs = 0;
        cfg.paceBaud = kBaud;
        sim::BootSim loader(cfg);
        if (!loader.Start()) {
            state.SkipWithError("no pty");
            return;
        }
        fenwright::CSeriesPort port(QDir::tempPath() + QStringLiteral("/fw_bench_log.txt"), 0);
        port.Open(loader.SlavePath(), kBaud, 8, 0, 2);
        fenwright::CModbusRTU rtu;
        BYTE label[32];
        WORD v;
        rtu.ReadLabel(1, &port, 5, label, nullptr);
        rtu.RequestJump(1, &port, 5, &v);
        rtu.SetRequestFormat(1, &port, 0, 0, 5);
        NoCallback cb;
        fenwright::CYModemProtocol sender(&cb);
        const auto start = std::chrono::steady_clock::now();
        const BOOL ok = sender.Transfer(static_cast<std::int64_t>(size), &port, QStringLiteral("bench.bin"),
                                        payload.data());
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // The benchmark is registered with manual time, so the framework takes this figure and not
        // the time of the whole loop body.
        state.SetIterationTime(seconds);
        if (!ok) {
            state.SkipWithError("transfer failed");
            return;
        }
        // The line carries 115200 / 11, about 10473 characters per second. A transfer of 110 s
        // moves about 9533 bytes per second, a ratio of 0.91; framing, replies and pauses keep it
        // below 1.
        ratio = (static_cast<double>(size) / seconds) / (kBaud / kBitsPerChar);
    }
    state.counters["ymodem_ratio_115200"] = ratio;
    std::printf("ymodem_ratio_115200 %.3f\n", ratio);
}

} // namespace

// A single iteration is enough, because 1 MiB takes at least 100 s at this line rate.
BENCHMARK(YModemRatio115200)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK_MAIN();
