// Time to feed 32768 points into the frequency-response chart point by point and replot it.
#include "frf/UserControl1.h"

#include <QApplication>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

// Refills one offscreen chart seven times, each time clearing it, adding 32768 gain and phase
// points one call at a time and switching to the mechanical view, then prints the median time in
// milliseconds.
int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    frf::UserControl1 chart(frf::UserControl1::Mode::Plotmere);
    chart.resize(1200, 600);
    chart.show();
    std::vector<double> ms;
    for (int round = 0; round < 7; ++round) {
        const auto t0 = std::chrono::steady_clock::now();
        chart.Clear();
        for (int i = 0; i < 32768; ++i) {
            // The frequency runs from 1 to about 2950, and the gain falls by 20 per decade, so f =
            // 10 gives -20.
            const float f = 1.0f + 0.09f * static_cast<float>(i);
            chart.AddGainData(f, -20.0f * std::log10(f));
            chart.AddPhaseData(f, -90.0f);
        }
        chart.ShowMechanicalView();
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    // Only index 3 has to be in its sorted place: of seven samples three lie on either side, so it
    // is the median.
    std::nth_element(ms.begin(), ms.begin() + 3, ms.end());
    std::printf("frf_chart_feed_ms_32768 %.2f\n", ms[3]);
    return 0;
}
