// Tessvane's drawing control repaint time: four analog traces of 60000 samples (their capacity)
// and both bit traces with eight bits each, all shown, painted into a 1920 x 1000 image. Prints
// tessvane_scope_frame_ms_60k (median), tessvane_scope_frame_ms_60k_p99 and
// tessvane_scope_frame_ms_60k_zoom (zoom mode over the whole record, median).
#include "scope/tessvane/VScope.h"

#include "FrameTiming.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

using namespace tessvane;

namespace {

void Fill(CVScope& scope)
{
    const int n = kScopeSampleCapacity;
    for (int c = 0; c < 4; ++c) {
        CChannel& ch = scope.m_Channels[c];
        for (int i = 0; i < n; ++i)
            ch.m_Samples[i] = std::sin(i * (0.0007 + 0.0003 * c)) * 100 + (i % 997 == 0 ? 40 : 0);
        ch.m_nCount = n;
        ch.m_crColor = RGB(60 * c, 200 - 40 * c, 50);
        ch.m_strName = QString("CH%1").arg(c + 1);
        ch.AutoScale();
    }
    for (int w = 0; w < 2; ++w) {
        CDIDOChannel& word = scope.BitChannel(w);
        QStringList names;
        QList<COLORREF> colors;
        for (int b = 0; b < 8; ++b) {
            names << QString("bit%1").arg(b);
            colors << RGB(30 * b, 0, 200);
        }
        word.SetBits(0x00FF, names, colors);
        for (int i = 0; i < n; ++i)
            word.m_arrSamples[i] = (i / (500 + 100 * w)) & 0xFF;
        word.m_nCount = n;
    }
    scope.m_nStart = 0;
    scope.m_nEnd = n;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    CVScope scope;
    scope.resize(1920, 1000);
    scope.m_crBackground = RGB(255, 255, 255);
    QImage image(1920, 1000, QImage::Format_RGB32);

    Fill(scope);
    Frames(scope, image, 3); // warm up fonts and caches
    const std::vector<double> normal = Frames(scope, image, 100);
    std::printf("tessvane_scope_frame_ms_60k %.3f\n", normal[normal.size() / 2]);
    std::printf("tessvane_scope_frame_ms_60k_p99 %.3f\n", normal[normal.size() * 99 / 100]);

    scope.SetZoomMode(TRUE);
    const std::vector<double> zoom = Frames(scope, image, 100);
    std::printf("tessvane_scope_frame_ms_60k_zoom %.3f\n", zoom[zoom.size() / 2]);
    return 0;
}
