// The parameter view over a slave on the in-process simulated segment: showing a group of 300
// parameters (rows, model reset, one paint; median of 20), and the 95th percentile of a scroll
// frame (one page down and a paint) while the refresh worker reads.
#include "link/tessvane/ECATMaster.h"
#include "params/tessvane/SysParam.h"
#include "shell/controls/tessvane/MyListCtrl.h"
#include "shell/tessvane/ParaView.h"
#include "tests/ethercat/EcatTestUtil.h"
#include "tests/tessvane/TvParamModel.h"

#include <QApplication>
#include <QPixmap>
#include <QScrollBar>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

using namespace tessvane;
using Clock = std::chrono::steady_clock;

namespace {
double MsSince(Clock::time_point t0)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

// Takes a copy, so the caller's order survives the sort. The rank is rounded to the nearest index:
// 20 values at 0.5 give 0.5 * 19 + 0.5 = 10, and 60 at 0.95 give 56.55, cut to 56. An empty vector
// yields 0.
double Percentile(std::vector<double> v, double p)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[std::min(v.size() - 1, size_t(p * double(v.size() - 1) + 0.5))];
}
} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    tvtest::SlaveModel model;
    // The number is padded to three digits, so the codes run from P1000 to P1299 at registers
    // 0x1000 + i. These fill group 1; P2001 is the single row of group 2.
    for (int i = 0; i < 300; ++i)
        model.Param(qPrintable(QStringLiteral("P1%1").arg(i, 3, 10, QLatin1Char('0'))), "1", "Row",
                    0x1000 + i);
    model.Param("P2001", "2", "Other", 0x2001);
    ecattest::SimulatedAdapters lines({1});
    CSysParam settings;
    SetLinkSettings(&settings);
    auto* link = new CECATMaster(QString::fromStdString(lines.Description(0)));
    if (!link->Open()) {
        std::fprintf(stderr, "no simulated line\n");
        return 1;
    }
    settings.SetLink(link);
    auto* agent = new CProjectModuleAgent;
    // The plain pointer is taken before release() below, after which the model no longer holds the
    // module.
    CProjectModule* module = &model.Module();
    agent->m_Modules.Add(model.module.release(), module);
    settings.m_pProjectModuleAgent = agent;
    settings.m_pCurModule = module;
    settings.m_nSlaveAddr = 1;

    {
        // The inner block destroys the frame while settings, link and module are still in place.
        CParaFrame frame(settings);
        frame.resize(1300, 760);
        frame.show();
        CParaView& view = *frame.View();
        view.BuildGroupTree(module);
        // Handles the events left from showing the frame, so that they don't fall into the first
        // timing.
        QApplication::processEvents();
        std::vector<double> shows;
        for (int i = 0; i < 20; ++i) {
            // Going to the one-row group outside the timed stretch makes each timed call a real
            // change to the 300 rows.
            view.SelectGroup("2", false);
            const auto t0 = Clock::now();
            // The grab that follows renders the viewport at once, so the paint is inside the
            // measured time and does not wait for the event loop.
            view.SelectGroup("1", false);
            (void)view.m_list->viewport()->grab();
            shows.push_back(MsSince(t0));
        }
        std::printf("paraview_group_show_ms %.2f\n", Percentile(shows, 0.5));

        // Raised for the scroll part only and cleared again before the frame is destroyed.
        settings.m_bDeviceInfoValid = 1;
        QScrollBar* bar = view.m_list->verticalScrollBar();
        std::vector<double> frames;
        for (int i = 0; i < 60; ++i) {
            const auto t0 = Clock::now();
            // QScrollBar clamps the value, so a last partial page lands on the maximum and the
            // next round starts again at 0.
            bar->setValue(bar->value() >= bar->maximum() ? 0 : bar->value() + bar->pageStep());
            (void)view.m_list->viewport()->grab();
            // Events queued meanwhile are handled inside the timed stretch and count towards the
            // frame.
            QApplication::processEvents();
            frames.push_back(MsSince(t0));
        }
        std::printf("paraview_scroll_frame_ms %.2f\n", Percentile(frames, 0.95));
        settings.m_bDeviceInfoValid = 0;
    }
    SetLinkSettings(nullptr);
    return 0;
}
