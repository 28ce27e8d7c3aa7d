// Trace control repaint time: four analog channels and both bit words, all visible, painted into
// a 1920 x 1000 image. Prints scope_frame_ms_1M (median), scope_frame_ms_1M_p99 and
// scope_frame_ms_60k.
#include "scope/kovalin/VScope.h"

#include "FrameTiming.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

using namespace kovalin;

namespace {

// Called twice on the same scope, first with 1,000,000 samples and then with 60,000. Each call
// resizes the arrays and rewrites samples, counts, scale and window, so nothing of the longer
// record stays in use.
void Fill(CVScope& scope, int n)
{
    for (int c = 0; c < 4; ++c) {
        CChannel& ch = scope.m_Channels[c];
        ch.m_arrSamples.SetSize(n);
        // A sine of amplitude 100 with a spike of 40 at each multiple of 997, index 0 included.
        // Channel 0 advances 0.0007 rad per sample, about 8976 samples a period; channel 3
        // advances 0.0016, about 3927.
        for (int i = 0; i < n; ++i)
            ch.m_arrSamples[i] = std::sin(i * (0.0007 + 0.0003 * c)) * 100 + (i % 997 == 0 ? 40 : 0);
        ch.m_nCount = n;
        ch.m_crColor = RGB(60 * c, 200 - 40 * c, 50);
        ch.SetName(QString("CH%1").arg(c + 1));
        // Comes after the samples and the count, so that it works on the new record.
        ch.AutoScale();
    }
    for (int w = 0; w < 2; ++w) {
        CDIDOChannel& word = scope.m_BitChannels[w];
        QStringList names;
        QList<DWORD> colors;
        for (int b = 0; b < 4; ++b) {
            names << QString("bit%1").arg(b);
            colors << RGB(40 * b, 0, 200);
        }
        // 0x000F has bits 0 to 3 set, one for each name and colour built above.
        word.SetSelection(0x000F, names, colors);
        word.m_arrSamples.SetSize(n);
        // Word 0 steps every 500 samples and word 1 every 600; the mask wraps the value after 15,
        // so word 0 repeats every 8000 samples.
        for (int i = 0; i < n; ++i)
            word.m_arrSamples[i] = (i / (500 + 100 * w)) & 0xF;
        word.m_nCount = n;
    }
    scope.m_nFirst = 0;
    scope.m_nLast = n;
}

} // namespace

int main(int argc, char** argv)
{
    // Qt reads the platform name when QApplication is constructed, so this has to come first. A
    // value given by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    CVScope scope;
    scope.resize(1920, 1000);
    QImage image(1920, 1000, QImage::Format_RGB32);

    Fill(scope, 1000000);
    Frames(scope, image, 3); // warm up fonts and caches
    std::vector<double> big = Frames(scope, image, 100);
    // The times come back sorted; index 100 / 2 = 50 is the upper of the two middle values.
    std::printf("scope_frame_ms_1M %.3f\n", big[big.size() / 2]);
    std::printf("scope_frame_ms_1M_p99 %.3f\n", big[big.size() * 99 / 100]);

    Fill(scope, 60000);
    std::vector<double> small = Frames(scope, image, 100);
    std::printf("scope_frame_ms_60k %.3f\n", small[small.size() / 2]);
    // The breakdown runs on the 60,000-sample record, the last one filled.
    if (qEnvironmentVariableIsSet("KV_BENCH_STEPS")) {
        QPainter painter(&image);
        // The steps are called directly and not through Draw, so size and layout are set up here
        // first.
        scope.SetClientSize(1920, 1000);
        scope.ComputeLayout();
        auto t = [&](const char* name, auto f) {
            QElapsedTimer timer;
            timer.start();
            for (int i = 0; i < 10; ++i)
                f();
            // Ten runs times 1e6 ns per ms gives the divisor: 25,000,000 ns prints as 2.500 ms per
            // run.
            std::printf("%s %.3f\n", name, timer.nsecsElapsed() / 1e7);
        };
        t("fill", [&] { painter.fillRect(0, 0, 1920, 1000, Qt::gray); });
        t("traces", [&] { scope.DrawTraces(painter); });
        t("margins", [&] { scope.DrawMargins(painter); });
        t("bits", [&] { scope.DrawBitTraces(painter); });
        t("grid", [&] { scope.DrawTimeGrid(painter); });
        t("band", [&] { scope.DrawBitBand(painter); });
        t("names", [&] {
            scope.DrawChannelNames(painter);
            scope.DrawBitNames(painter);
        });
    }

    return 0;
}
