// Continuous sampling end to end: the simulated drive paced at 115200 and at 19200 baud (8-N-1)
// sends stream frames back to back; the master's receive thread, the stream session's queue and
// worker and the trace fill take them for 30 s per rate (KV_BENCH_SECONDS to change). Prints, per
// rate, stream_samples_per_s_<baud> (samples per channel per second that reached the traces),
// stream_ratio_<baud> (that over the line limit baud / (10 x 137) frames/s x 8) and
// stream_lost_<baud> (packets lost or rejected).
#include "link/kovalin/ModbusRTU2.h"
#include "link/kovalin/ModbusRTUOper.h"
#include "params/kovalin/SysParam.h"
#include "scope/kovalin/ScopeModel.h"
#include "scope/kovalin/StreamSession.h"
#include "sim/drive/DriveSim.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

using namespace kovalin;

namespace {

void Run(unsigned baud, double seconds)
{
    sim::DriveSim drive;
    if (!drive.Start()) {
        std::printf("stream_error_%u no pty\n", baud);
        return;
    }
    drive.SeedStatusRegisters();
    drive.SetPacing(*sim::Pacing::FromFormat(baud, "8-N-1"));
    drive.SetStreamBackToBack(true);
    CSysParam& sys = GetSysParam();
    sys.m_nSlaveAddr = 1;
    sys.m_bConnected = TRUE;
    CModbusRTU2& master = *sys.m_pModbus;
    if (!master.OpenPort(QString::fromStdString(drive.SlavePath()), baud, 0, 1)) {
        std::printf("stream_error_%u port\n", baud);
        return;
    }
    StreamChannels channels;
    for (int k = 0; k < 4; ++k) {
        channels[std::size_t(k)].nAddress = 130 + k;
        channels[std::size_t(k)].nSign = 1;
    }
    CScopeModel traces;
    StreamFillContext context;
    context.channels = channels;
    context.saveAndReset = [&traces] {
        for (auto& c : traces.m_Channels)
            c.m_nCount = 0;
    };
    CStreamSession session;
    session.Register(&master);
    if (!StartContinuousUpload(&sys.m_ModbusOper, channels, 1)) {
        std::printf("stream_error_%u start\n", baud);
        return;
    }
    session.ClearStreamRecords();
    session.StartStreamWorker(channels, {}, {});

    long long accepted = 0;
    std::vector<StreamReport> reports;
    const auto t0 = std::chrono::steady_clock::now();
    const auto end = t0 + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
        reports.clear();
        session.TakeStreamReports(reports);
        for (const StreamReport& r : reports) {
            ApplyStreamReport(traces, context, r);
            accepted += r.accepted ? 1 : 0;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5)); // a UI thread's pace
    }
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    session.StopRun(&sys.m_ModbusOper);
    master.ClosePort();

    const double perSecond = accepted * 8.0 / elapsed;
    const double limit = baud / (10.0 * 137.0) * 8.0;
    std::printf("stream_samples_per_s_%u %.1f\n", baud, perSecond);
    std::printf("stream_ratio_%u %.3f\n", baud, perSecond / limit);
    std::printf("stream_lost_%u %lld\n", baud,
                session.m_nPacketsLost.load() + session.m_nFramesRejected.load());
}

} // namespace

int main()
{
    double seconds = 30;
    if (const char* s = std::getenv("KV_BENCH_SECONDS"))
        seconds = std::atof(s) > 0 ? std::atof(s) : seconds;
    Run(115200, seconds);
    Run(19200, seconds);
    return 0;
}
