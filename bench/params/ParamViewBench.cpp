// The parameter view and the read dialog's worker: showing a 300-parameter group, scrolling it while
// the refresh worker reads, and reading a 1500-parameter model at 115200 baud 8-N-2 against the wire
// time of its requests. Prints "name value" lines.
#include "link/kovalin/ModbusRTU2.h"
#include "link/kovalin/ModbusRTUOper.h"
#include "params/kovalin/ParamMap.h"
#include "params/kovalin/ParamTransfer.h"
#include "params/kovalin/SysParam.h"
#include "shell/controls/kovalin/MyListCtrl.h"
#include "shell/kovalin/ParaView.h"
#include "sim/drive/DriveSim.h"

#include <QApplication>
#include <QCheckBox>
#include <QScrollBar>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

using namespace kovalin;
using Clock = std::chrono::steady_clock;

namespace {

// Connects the global parameter set to one simulated drive and uses it for two blocks, each of
// which first rebuilds the model at its own size. The first shows a parameter view and times
// selecting a group and scrolling, painting included. The second paces the line and runs the table
// read directly on the main thread, then divides its time by the computed wire time. The view's
// scope ends before the model is replaced.
double Ms(Clock::time_point from)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - from).count();
}

// A model of `count` 16-bit parameters in group "00" at addresses 0x4000 upwards, mapped in the
// simulator too.
void MakeModel(CSysParam& sys, sim::DriveSim& drive, int count)
{
    // Both containers are emptied, so the 1500-parameter model replaces the 300-parameter one
    // instead of adding to it.
    sys.m_arrParams.RemoveAll();
    sys.m_ParamMap.RemoveAll();
    sys.m_arrGroups = {{"00", "Bench", 0}};
    for (int i = 0; i < count; ++i) {
        CDBPARAMETER p;
        // The code is a hexadecimal page plus two decimal digits, not the address: i = 123 gives
        // P4123 at address 0x407B, and i = 1499 gives P4E99.
        p.m_strCode = QString::asprintf("P%02X%02d", 0x40 + i / 100, i % 100);
        p.m_strGroupNo = "00";
        p.m_strName = QStringLiteral("Parameter %1").arg(i);
        p.m_nAddress = 0x4000 + i;
        p.m_nWidth = 16;
        p.m_nMax = 10000;
        p.m_nDefault = i;
        p.m_nDecimalPlaces = i % 3;
        p.m_strUnit = "rpm";
        sys.m_arrParams.Add(p);
        sys.m_ParamMap.SetAt(p.m_strCode, p);
        // The register holds the same number as the parameter's default, and at up to 1499 it
        // stays below the maximum of 10000.
        drive.SetRegister(static_cast<uint16_t>(p.m_nAddress), static_cast<uint16_t>(i));
    }
}

// Discards progress and text lines, so the read is timed without the cost of displaying them.
class NullSink : public ITransferSink
{
public:
    void Progress(int) override {}
    void Line(const QString&) override {}
};

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    CSysParam& sys = GetSysParam();
    sim::DriveSim drive;
    if (!drive.Start())
        return 1;
    drive.SeedStatusRegisters();
    if (!sys.m_pModbus->OpenPort(QString::fromStdString(drive.SlavePath()), 115200, 0, 2))
        return 1;
    sys.m_nSlaveAddr = 1;
    sys.m_bConnected = TRUE;

    {
        MakeModel(sys, drive, 300);
        CParaView view(sys);
        view.resize(1400, 800);
        view.show();
        // Handles the events of the first show before any timing starts.
        QCoreApplication::processEvents();
        std::vector<double> shows;
        for (int i = 0; i < 20; ++i) {
            // Untimed preparation: odd rounds select something else first, so the timed call
            // changes the group, while in even rounds it selects "00" again.
            view.SelectGroup(i % 2 ? QString() : QStringLiteral("00"), false);
            const auto t0 = Clock::now();
            view.SelectGroup(QStringLiteral("00"), false);
            // repaint() paints at once where update() would only schedule it, so the drawing falls
            // inside the measured time.
            view.m_list->viewport()->repaint();
            shows.push_back(Ms(t0));
        }
        std::sort(shows.begin(), shows.end());
        std::printf("paramview_group_show_ms %.2f\n", shows[shows.size() / 2]);

        std::vector<double> frames;
        QScrollBar* bar = view.m_list->verticalScrollBar();
        // Three passes from top to bottom in steps of 3, each step one sample.
        for (int round = 0; round < 3; ++round)
            for (int v = bar->minimum(); v <= bar->maximum(); v += 3) {
                const auto t0 = Clock::now();
                bar->setValue(v);
                view.m_list->viewport()->repaint();
                // Also runs whatever events are pending on this thread, so their cost counts
                // towards the frame.
                QCoreApplication::processEvents();
                frames.push_back(Ms(t0));
            }
        std::sort(frames.begin(), frames.end());
        // This is the 95th percentile, not the median: of 300 samples it would take index 285.
        std::printf("paramview_scroll_frame_ms %.2f\n", frames[frames.size() * 95 / 100]);
        view.m_autoRead->setChecked(false);
    }

    {
        MakeModel(sys, drive, 1500);
        // Pacing is set only now, so the view timings above ran without it.
        drive.SetPacing(*sim::Pacing::FromFormat(115200, "8-N-2"));
        // Drops the requests logged while the view was open, before the timed read begins.
        drive.ClearRequests();
        TransferLink link;
        link.link = &sys.m_ModbusOper;
        link.codes = &sys;
        std::atomic<bool> quit{false};
        NullSink sink;
        const QList<CDBPARAMETER> list = sys.m_arrParams.Snapshot();
        const auto t0 = Clock::now();
        // The result is true on failure, the reverse of the usual sense.
        const bool failed = RunParamRead(list, TRUE, TRUE, link, sys.m_ParamMap, quit, sink);
        const double elapsed = Ms(t0);
        // Each request counts as two frames, itself and its reply, and each frame adds 1.75 ms of
        // silence. A read with 8 characters one way and 7 back takes 15 * 11 * 1000 / 115200 +
        // 3.5, about 4.93 ms.
        const double frames = 2.0 * static_cast<double>(drive.RequestCount());
        const double wire =
            static_cast<double>(drive.CharsIn() + drive.CharsOut()) * 11 * 1000.0 / 115200 + frames * 1.75;
        // Elapsed time over wire time, so 1 means no overhead and larger values are slower.
        std::printf("param_table_read_ratio %.3f\n", elapsed / wire);
        std::printf("param_table_read_failed %d\n", failed ? 1 : 0);
    }
    // The connected flag is cleared first, then the link is closed, and the drive at its other end
    // stops last.
    sys.m_bConnected = FALSE;
    CloseLink(&sys.m_ModbusOper);
    drive.Stop();
    return 0;
}
