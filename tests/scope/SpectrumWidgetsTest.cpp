// The spectrum graph's geometry and mouse states, and the resonance dialog opened through a real
// pick on the trace control (with a screenshot of two channels' spectra).
#include "scope/FFTCurve.h"
#include "scope/FFTGraph.h"
#include "scope/kovalin/DialogScopeFft.h"
#include "scope/kovalin/ScopeSpectrum.h"
#include "scope/kovalin/VScope.h"
#include "support/TestEnv.h"

#include "platform/UserPrompt.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QTest>
#include <QTimer>

#include <qcustomplot.h>

#include <cmath>
#include <numbers>

using namespace kovalin;
using scope::CFFTCurve;
using scope::CFFTGraph;

namespace {

// The graph's own list keeps the pointer, and nothing in these tests deletes the curve.
CFFTCurve* AddCurve(CFFTGraph& g, bool axis, bool legend)
{
    auto* c = new CFFTCurve;
    c->ShowAxis(axis);
    c->ShowInLegend(legend);
    g.m_aCurves.push_back(c);
    return c;
}

// A graph of 1000 x 504 (client height 500) with `n` samples 0, 1, 2, ... on one curve.
void Fill(CFFTGraph& g, int n)
{
    g.resize(1000, 504);
    CFFTCurve* c = AddCurve(g, false, false);
    // The X values are written straight into the graph's shared buffer, so the graph cannot count
    // them; m_nXCount has to be set by hand after the loop.
    float* x = g.XData();
    for (int i = 0; i < n; ++i) {
        x[i] = float(i);
        c->AddData(std::sin(i / 50.0f) * 100);
    }
    g.m_nXCount = n;
    // The live and the saved range start out equal. A right click brings back the saved one, so
    // the zoom test gets 0..n-1 back.
    g.m_fXMin = g.m_fSavedXMin = 0;
    g.m_fXMax = g.m_fSavedXMax = float(n - 1);
    g.m_bShowLegend = FALSE;
}

// Paints into an image without showing the widget. Tests also call it for its side effects: the
// margins and the point cache that the mouse handlers work with are in place only after a paint.
QImage Paint(CFFTGraph& g)
{
    QImage image(g.size(), QImage::Format_RGB32);
    QPainter p(&image);
    g.DrawAll(p);
    return image;
}

} // namespace

class SpectrumWidgetsTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this after each test function. It drops the prompt handler of
    // refusesAStretchTooLong, whose lambda refers to a local list that is gone by then.
    void cleanup() { platform::SetPromptHandler({}); }

    void graphMarginsAndLegend()
    {
        CFFTGraph g;
        g.resize(1000, 504);
        g.ComputeMargins();
        QCOMPARE(g.m_nLeftMargin, 50);
        QCOMPARE(g.m_nRightMargin, 50);
        for (int i = 0; i < 3; ++i)
            AddCurve(g, true, true);
        g.ComputeMargins();
        // Three curves with an axis widen both sides, but unequally: 90 more on the left, 25 more
        // on the right.
        QCOMPARE(g.m_nLeftMargin, 140);
        QCOMPARE(g.m_nRightMargin, 75);
        AddCurve(g, false, true);
        AddCurve(g, false, true);
        g.ComputeTop();
        QCOMPARE(g.m_nTopMargin, 46); // two legend rows
        g.m_bShowTitle = TRUE;
        g.ComputeTop();
        // The title line adds 18 to the 46 of the two legend rows. With title and legend both off,
        // 20 remain.
        QCOMPARE(g.m_nTopMargin, 64);
        g.m_bShowTitle = FALSE;
        g.m_bShowLegend = FALSE;
        g.ComputeTop();
        QCOMPARE(g.m_nTopMargin, 20);
        // Painting with an empty X range draws no curve and divides by nothing.
        Paint(g);
    }

    void graphDecimatesAndFillsThePointCache()
    {
        CFFTGraph g;
        // Far more samples than the plot has pixels, so that the curve has to be thinned out when
        // painted.
        Fill(g, 12001);
        Paint(g);
        scope::CurvePoint* cache = g.m_aCurves[0]->GetPoints();
        int valid = 0;
        bool onlyTwelfths = true;
        for (int i = 0; i < 12001; ++i) {
            // A skipped sample keeps its place in the cache and is marked invalid, so cache index
            // and sample index stay the same.
            if (cache[i].valid) {
                ++valid;
                onlyTwelfths = onlyTwelfths && i % 12 == 0;
            }
        }
        QVERIFY(onlyTwelfths);
        // Indexes 0, 12, ..., 12000 are drawn: 12000 / 12 + 1 = 1001 points.
        QCOMPARE(valid, 1001);
        // Names, tip and cursors paint too.
        g.m_bShowNames = TRUE;
        g.m_bShowCursors = TRUE;
        g.m_bShowTip = TRUE;
        g.m_aCurves[0]->SetName("speed");
        g.OnMouseMove({400, 200});
        const QImage image = Paint(g);
        QCOMPARE(image.pixelColor(570, 188), QColor(100, 120, 130)); // the tip box above the mouse
        // The filled cache lets a click select the curve.
        const QPoint onCurve(cache[84].x, cache[84].y); // near the flat top of the sine
        g.OnLButtonDown(onCurve);
        QCOMPARE(g.m_nSelCurve, 0);
        g.OnLButtonUp(onCurve);
        // The selection lasts only while the button is held.
        QCOMPARE(g.m_nSelCurve, -1);
    }

    void graphZoomPanAndRestore()
    {
        CFFTGraph g;
        Fill(g, 1000);
        Paint(g); // margins 50, top 20: plot 50..950 x 20..460
        g.m_bDragZoom = TRUE;
        // One full gesture. The zoom is judged on release, from the distance between the press and
        // the release point.
        auto drag = [&](QPoint a, QPoint b) {
            g.OnLButtonDown(a);
            g.OnMouseMove(b);
            g.OnLButtonUp(b);
        };
        drag({100, 100}, {119, 300}); // 19 pixels wide
        QVERIFY(!g.m_bZoomed);
        drag({300, 300}, {100, 100}); // lower right to upper left
        QVERIFY(!g.m_bZoomed);
        drag({140, 100}, {500, 300});
        QVERIFY(g.m_bZoomed);
        // The press at x = 140 is 90 pixels into a plot 900 wide that shows 0..999, so the new
        // minimum is 90 * 999 / 900 = 99.9.
        QCOMPARE(g.m_fXMin, 90.0f * 999 / 900);
        // Under five samples: widened to five intervals.
        g.m_fXMin = 0;
        g.m_fXMax = 999;
        // The 30 pixel drag covers about 33 units, less than one interval of 100. The result is
        // therefore widened to 5 * 100 = 500.
        g.m_fXInterval = 100;
        drag({100, 100}, {130, 300});
        QCOMPARE(g.m_fXMax - g.m_fXMin, 500.0f);
        // A right click outside the plot restores nothing; inside, the saved range comes back.
        g.OnRButtonDown({10, 10});
        QVERIFY(g.m_bZoomed);
        g.OnRButtonDown({500, 200});
        QVERIFY(!g.m_bZoomed);
        // Setting m_fXMin and m_fXMax by hand above left the saved range alone, so the restore
        // still ends at 999.
        QCOMPARE(g.m_fXMax, 999.0f);
        float top = 0, bottom = 0;
        g.m_aCurves[0]->GetRange(top, bottom);
        QCOMPARE(top, 200.0f);

        // Panning in X moves the content with the mouse.
        g.m_bDragZoom = FALSE;
        g.m_nMoveType = 1;
        g.OnLButtonDown({500, 200});
        g.OnMouseMove({410, 200});
        g.OnLButtonUp({410, 200});
        // The mouse goes 90 pixels to the left, so the range starts 99.9 later.
        QCOMPARE(g.m_fXMin, 90.0f * 999 / 900);
        // A pan moves the saved range along, unlike a zoom. A later right click would thus return
        // to the panned position.
        QCOMPARE(g.m_fSavedXMin, g.m_fXMin);
    }

    void dialogFromARealPick()
    {
        QWidget parent;
        parent.resize(1020, 508);
        auto* trace = new CVScope(&parent);
        trace->setGeometry(0, 0, 1020, 508);
        parent.show();
        QVERIFY(QTest::qWaitForWindowExposed(&parent));
        const int n = 4096;
        const COLORREF colors[2] = {RGB(200, 0, 0), RGB(0, 0, 200)};
        for (int c = 0; c < 2; ++c) {
            CChannel& ch = trace->m_Channels[c];
            for (int i = 0; i < n; ++i) {
                // One sample every 0.125 ms, the period the dialog also needs for its frequency
                // axis. Each channel is a strong and a weaker sine, so each spectrum has two
                // separate peaks.
                const double t = i * 0.125e-3;
                ch.m_arrSamples[i] = c == 0 ? 3 * std::sin(2 * std::numbers::pi * 250 * t) +
                                                  std::sin(2 * std::numbers::pi * 1200 * t)
                                            : 2 * std::sin(2 * std::numbers::pi * 600 * t) +
                                                  0.5 * std::sin(2 * std::numbers::pi * 90 * t);
            }
            // The samples went straight into the array, so the count must be set before AutoScale
            // can look at them.
            ch.m_nCount = n;
            ch.m_crColor = colors[c];
            ch.SetName(c == 0 ? "Speed" : "Torque");
            ch.AutoScale();
        }
        trace->m_nLast = n;
        trace->m_bPickMode = TRUE;

        CDialogScopeFft* seen = nullptr;
        QString readoutInside, readoutOutside;
        bool shot = false, readoutFits = false;
        // The timer has to be armed before the drag. The release opens the dialog modally and does
        // not return until it closes; the timer then fires in the dialog's own event loop, does
        // the checks and ends it with accept().
        QTimer::singleShot(0, [&] {
            seen = qobject_cast<CDialogScopeFft*>(QApplication::activeModalWidget());
            if (!seen)
                return;
            QCOMPARE(seen->windowTitle(), QString("共振点分析"));
            QCustomPlot* chart = seen->Chart();
            QCPAxisRect* pane = seen->Pane(0);
            seen->OnChartMouseTrack(pane->rect().center());
            readoutInside = seen->Readout()->text();
            // the whole text with its decimals fits the box, and the legend starts right of it
            const QLabel* readout = seen->Readout();
            // The box is also measured against 99999.999, a longer text than the pane's centre
            // gives, so that it fits wherever the mouse is.
            readoutFits =
                readout->contentsRect().width() >= readout->fontMetrics().horizontalAdvance(readoutInside) &&
                readout->contentsRect().width() >=
                    readout->fontMetrics().horizontalAdvance(ReadoutText(true, 99999.999)) &&
                chart->legend->margins().left() > readout->geometry().right();
            // This point lies in the chart but outside the pane, so the readout falls back to its
            // placeholder.
            seen->OnChartMouseTrack(QPoint(2, 2));
            readoutOutside = seen->Readout()->text();
            shot = seen->grab().save(testenv::BinDir() + "/../scope-resonance.png", "PNG");
            QVERIFY(chart);
            seen->accept();
        });
        // Drag over the whole plot: all 4096 samples of both channels.
        QTest::mousePress(trace, Qt::LeftButton, Qt::NoModifier, QPoint(161, 100));
        QTest::mouseMove(trace, QPoint(600, 300));
        QTest::mouseRelease(trace, Qt::LeftButton, Qt::NoModifier, QPoint(859, 300));
        // The dialog may already be gone here, so the pointer is only tested for null. Everything
        // else was copied into locals while the dialog was open.
        QVERIFY(seen);
        QVERIFY(shot);
        QVERIFY(readoutInside.startsWith("Frequnce: "));
        QVERIFY(readoutFits);
        QCOMPARE(readoutOutside, QString("--"));
    }

    void dialogPanesPeaksAndAxis()
    {
        CDialogScopeFft dialog;
        const int n = 4096;
        std::vector<float> samples;
        // The channels follow each other as blocks of 4096 samples. Channel c has amplitude c + 1
        // and exactly 100 + 50 * c periods, so its peak falls on a single bin: 100, 150 or 200.
        for (int c = 0; c < 3; ++c)
            for (int q = 0; q < n; ++q)
                samples.push_back(float((c + 1) * std::sin(2 * std::numbers::pi * (100 + 50 * c) * q / n)));
        dialog.SetData(samples, {"a", "b", "c"}, {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255)});
        dialog.m_fSamplePeriod = 0.125f;
        // Called directly instead of opening the dialog, so nothing blocks. The samples and the
        // period must be set first, because panes, curves and axis range are built from them here.
        dialog.OnInitDialog();
        QCOMPARE(dialog.m_nPoints, 4096);
        QVERIFY(dialog.Pane(2));
        QVERIFY(!dialog.Pane(3));
        QCPLayoutGrid* layout = dialog.Chart()->plotLayout();
        // The first layout row is not a pane and is skipped.
        QCOMPARE(layout->rowStretchFactors().mid(1), QList<double>({33, 33, 34}));
        QCPAxis* x = dialog.Pane(1)->axis(QCPAxis::atBottom);
        QCOMPARE(x->scaleType(), QCPAxis::stLogarithmic);
        // A bin is 1000 / (4096 * 0.125) = 1.953125 Hz wide. The axis starts at bin 3, 5.859375
        // Hz, which also keeps zero off the logarithmic scale, and ends at 2048 bins, 4000 Hz.
        QCOMPARE(x->range().lower, 5.859375);
        QCOMPARE(x->range().upper, 4000.0);
        QCOMPARE(dialog.Pane(0)->axis(QCPAxis::atLeft)->label(), QString("幅值"));
        QCOMPARE(dialog.Series(1)->dataCount(), 2048 - 3);
        QCOMPARE(dialog.Series(1)->name(), QString("b"));
        // The peak of channel b at bin 150 carries its frequency label.
        bool labelled = false;
        // The labels of all panes share the chart's one item list, so the whole list is searched.
        // The wanted text holds 150 * 1.953125 = 292.96875, shown as 292.969.
        for (int i = 0; i < dialog.Chart()->itemCount(); ++i)
            if (auto* t = qobject_cast<QCPItemText*>(dialog.Chart()->item(i)))
                labelled =
                    labelled || t->text() == QString::asprintf("%.3f", 150 * 1.953125).prepend("频率：");
        QVERIFY(labelled);
        QCOMPARE(dialog.Readout()->text(), QString("--"));
    }

    void refusesAStretchTooLong()
    {
        QStringList shown;
        // Records the prompt and answers at once; a real message box would wait for a user.
        platform::SetPromptHandler([&](const platform::PromptRequest& r) {
            shown << r.text;
            return platform::PromptAnswer{};
        });
        // 600000 samples exceed the limit of 524288, so the call must prompt and return without
        // opening its dialog. If it did open, the test would hang here.
        RunResonanceDialog(nullptr, std::vector<float>(600000), {"long"}, {0}, 0.125f);
        QCOMPARE(shown.size(), 1);
        QVERIFY(shown.front().contains("524288"));
        QVERIFY(!QApplication::activeModalWidget());
    }
};

QTEST_MAIN(SpectrumWidgetsTest)
#include "SpectrumWidgetsTest.moc"
