// One full paint of the trace window: 8 curves of 12000 samples at 1280 × 720, thinned and with
// every sample drawn. Prints "name value" lines (milliseconds per paint, best of the runs).
#include "trace/GraphWnd.h"

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cmath>
#include <cstdio>

using namespace wavrel;

namespace {

double BestPaintMs(CGraphWnd& wnd, int runs)
{
    double best = 1e9;
    for (int r = 0; r < runs; ++r) {
        QElapsedTimer t;
        t.start();
        wnd.RenderSnapshot();
        best = std::min(best, double(t.nsecsElapsed()) / 1e6);
    }
    return best;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QWidget parent;
    CGraphWnd* wnd = new CGraphWnd;
    wnd->Create("", "", WS_CHILD | WS_VISIBLE, RECT{0, 0, 1280, 740}, &parent, 0, nullptr);
    for (int k = 0; k < 8; ++k) {
        QString name = QStringLiteral("curve %1").arg(k);
        ICurveBase* c = wnd->CreateNewCurve(name, 0);
        c->SetColor(RGB(40 * k, 255 - 30 * k, 128));
        c->ShowAxis(k < 6);
        c->SetRange(1200, -1200);
        for (int i = 0; i < kMaxSamples; ++i)
            c->AddData(1000.0f * std::sin(float(i) / (200.0f + 37.0f * float(k))) + float(i % 97));
    }
    wnd->SetCurDataLen(kMaxSamples);
    wnd->SetXSampNumb(kMaxSamples - 1);
    wnd->ShowTrigInfo(1);
    wnd->SetTrigIndex(6000);

    BestPaintMs(*wnd, 2); // warm up
    std::printf("trace_paint_ms_8x12000 %.2f\n", BestPaintMs(*wnd, 20));
    wnd->ShowAll(1);
    std::printf("trace_paint_ms_8x12000_showall %.2f\n", BestPaintMs(*wnd, 10));
    return 0;
}
