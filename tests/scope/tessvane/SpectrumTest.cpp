// Tessvane's resonance dialog: padding and bins, panes, the peak rule of this edition, amplitudes
// against FFTW for every channel, and the dialog opened by a real pick on the drawing control.
#include "scope/tessvane/DialogScopeFft.h"
#include "scope/tessvane/VScope.h"
#include "support/TestEnv.h"

#include <QApplication>
#include <QTest>
#include <QTimer>

#include <qcustomplot.h>

#include <fftw3.h>

#include <cmath>
#include <complex>
#include <numbers>
#include <random>

using tessvane::CDialogScopeFft;

namespace {

// Sines of the given bins (of a 512-point window) with a little noise, `n` samples each.
std::vector<float> Channels(const std::vector<std::vector<int>>& bins, int n)
{
    // The fixed seed gives the same noise on each call, so the expected spectra do not change from
    // run to run.
    std::mt19937 gen(7);
    std::uniform_real_distribution<float> noise(-0.01f, 0.01f);
    std::vector<float> v;
    for (std::size_t c = 0; c < bins.size(); ++c) {
        for (int q = 0; q < n; ++q) {
            float x = float(c) * 0.5f + noise(gen); // an offset per channel
            // Amplitude grows with position in the list: bins {7, 64, 200} get sines of amplitude
            // 1, 2 and 3. Channels lie one after another, so sample q of channel c is at c * n +
            // q.
            for (std::size_t b = 0; b < bins[c].size(); ++b)
                x += float((b + 1) * std::sin(2 * std::numbers::pi * bins[c][b] * q / 512.0));
            v.push_back(x);
        }
    }
    return v;
}

} // namespace

class TvSpectrumTest : public QObject
{
    Q_OBJECT

private slots:
    void paddingBinsAndPanes()
    {
        // 1000 samples are zero-padded to the next power of two, 1024. OnInitDialog is called
        // directly, so the spectra are computed without a modal loop.
        CDialogScopeFft one;
        one.SetData(std::vector<float>(1000, 1.0f), {"speed"});
        // The period is in milliseconds: 0.125 ms is 8000 Hz, so df is 8000 / 1024 = 7.8125 Hz. It
        // is set before OnInitDialog, whose results depend on it.
        one.m_fSamplePeriod = 0.125f;
        one.OnInitDialog();
        QCOMPARE(one.m_nPoints, 1024);
        const kovalin::ChannelSpectrum& s = one.Spectra().at(0);
        QCOMPARE(int(s.amplitudes.size()), 511 - 3 + 1); // bins 3..511
        QCOMPARE(s.df, float(1.0 / (0.125 * 0.001) / 1024));
        QCOMPARE(s.frequencies.front(), double(3 * s.df));
        // A linear frequency axis from 3 df to N/2 df, the fixed colour of position 0.
        QCPAxis* x = one.Pane(0)->axis(QCPAxis::atBottom);
        QCOMPARE(x->scaleType(), QCPAxis::stLinear);
        // 512 * 7.8125 = 4000 Hz, half the sampling rate and one bin past the last amplitude kept.
        QCOMPARE(x->range().upper, 512.0 * s.df);
        QCOMPARE(one.Series(0)->pen().color(), QColor(255, 0, 0));
        QVERIFY(!one.Readout());

        CDialogScopeFft two;
        two.SetData(Channels({{40}, {90}}, 300), {"speed", "torque"});
        two.OnInitDialog();
        QCOMPARE(two.m_nPoints, 512);
        QCOMPARE(int(two.Spectra().size()), 2);
        const QList<double> rows = two.Chart()->plotLayout()->rowStretchFactors(); // legend, panes
        // mid(1) skips the legend row; the two panes share the height equally.
        QCOMPARE(rows.mid(1), (QList<double>{50, 50}));
        QCOMPARE(two.Series(1)->pen().color(), QColor(255, 255, 0));

        // Beyond eight channels the rest is left out.
        CDialogScopeFft nine;
        // Nine channels of 16 samples each. The cut to eight shows right after SetData, without
        // OnInitDialog.
        nine.SetData(std::vector<float>(9 * 16, 1.0f), {"1", "2", "3", "4", "5", "6", "7", "8", "9"});
        QCOMPARE(int(nine.m_arrCurves.size()), 8);
    }

    void peaksOfThisEdition()
    {
        struct Case
        {
            std::vector<double> v;
            std::vector<double> tessvane, kovalin;
        };
        // Inputs of 11 and 12 values take the peak search, shorter ones the sorting path. The two
        // rules part on a single value and on a lone peak: Tessvane returns nothing, the other
        // returns the value.
        const std::vector<Case> cases{
            {{5}, {}, {5}},                                         // one value: nothing here
            {{3, 1, 2}, {1, 2, 3}, {1, 2, 3}},                      // ten or fewer: sorted
            {std::vector<double>(11, 4.0), {}, {}},                 // flat: no peak at all
            {{0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {}, {1}},        // one lone peak
            {{0, 1, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0}, {1, 2}, {1, 2}}, // two peaks
        };
        for (const Case& c : cases) {
            std::vector<double> tv, kv;
            // The last argument false selects Tessvane's rule; leaving it out gives the other one.
            // Both vectors are new for each case, so nothing carries over.
            kovalin::ReducePeaks(c.v, tv, 1, false);
            kovalin::ReducePeaks(c.v, kv, 1);
            QCOMPARE(tv, c.tessvane);
            QCOMPARE(kv, c.kovalin);
        }
    }

    void amplitudesMatchFftwForEveryChannel()
    {
        // 500 samples leave 12 zeros of padding, so the sines spread into neighbouring bins. Hence
        // the check covers each bin against a reference instead of looking for clean lines.
        const std::vector<float> values = Channels({{20}, {33, 100}, {7, 64, 200}}, 500);
        CDialogScopeFft dlg;
        dlg.SetData(values, {"a", "b", "c"});
        dlg.m_fSamplePeriod = 0.25f;
        dlg.OnInitDialog();
        const int n = dlg.m_nPoints;
        QCOMPARE(n, 512);
        for (int c = 0; c < 3; ++c) {
            std::vector<fftw_complex> in(static_cast<std::size_t>(n)), out(static_cast<std::size_t>(n));
            for (int q = 0; q < n; ++q) {
                in[std::size_t(q)][0] = q < 500 ? double(values[std::size_t(c * 500 + q)]) : 0.0;
                in[std::size_t(q)][1] = 0;
            }
            // FFTW_ESTIMATE plans without overwriting the arrays, so the input may be filled
            // first; a measuring plan would destroy it.
            fftw_plan plan = fftw_plan_dft_1d(n, in.data(), out.data(), FFTW_FORWARD, FFTW_ESTIMATE);
            fftw_execute(plan);
            fftw_destroy_plan(plan);
            std::vector<double> ref;
            // Dividing by n / 2 = 256 turns a full-window sine of amplitude 1 into 1. Bins 3 to
            // 255 give 253 values, and index k of the result is bin k + 3.
            for (int k = 3; k < n / 2; ++k)
                ref.push_back(std::hypot(out[std::size_t(k)][0], out[std::size_t(k)][1]) / (n / 2));
            const double largest = *std::max_element(ref.begin(), ref.end());
            const std::vector<double>& got = dlg.Spectra().at(std::size_t(c)).amplitudes;
            QCOMPARE(got.size(), ref.size());
            // The second term keeps near-zero bins from failing on rounding: with a largest
            // amplitude of 3, a bin of 0.01 may differ by 1e-6 + 3e-6 = 4e-6.
            for (std::size_t k = 0; k < ref.size(); ++k)
                QVERIFY2(std::abs(got[k] - ref[k]) <= 1e-4 * ref[k] + 1e-6 * largest,
                         qPrintable(QString("channel %1 bin %2").arg(c).arg(k + 3)));
        }
    }

    void aPickOpensTheDialogWithMarkedPeaks()
    {
        QWidget parent;
        parent.resize(1000, 500);
        auto* scope = new tessvane::CVScope;
        scope->Create(QString(), QString(), 0, RECT{0, 0, 1000, 500}, &parent, tessvane::IDC_SCOPE_VSCOPE);
        scope->m_crBackground = RGB(255, 255, 255);
        const std::vector<float> values = Channels({{40, 120}, {90, 25}}, 800);
        for (int c = 0; c < 2; ++c) {
            tessvane::CChannel& ch = scope->m_Channels[c];
            // The samples are written straight into the channel's buffer, so the count has to be
            // set by hand before AutoScale.
            for (int q = 0; q < 800; ++q)
                ch.m_Samples[q] = values[std::size_t(c * 800 + q)];
            ch.m_nCount = 800;
            ch.m_strName = c == 0 ? "speed" : "torque";
            ch.AutoScale();
        }
        scope->m_nStart = 0;
        scope->m_nEnd = 800;
        scope->m_dSamplePeriod = 0.125;
        parent.show();
        scope->RenderImage();
        scope->m_bFftSelect = TRUE;
        scope->m_bZoomMode = FALSE;
        bool opened = false;
        // Queued before the mouse events because the dialog is modal: the release does not return
        // until it closes. The lambda runs in the dialog's own event loop, inspects it and rejects
        // it so that the test can go on.
        QTimer::singleShot(0, [&] {
            auto* dlg = qobject_cast<CDialogScopeFft*>(QApplication::activeModalWidget());
            if (dlg) {
                opened = true;
                QCOMPARE(dlg->windowTitle(), QString::fromUtf8("共振点分析"));
                QCOMPARE(int(dlg->Spectra().size()), 2);
                for (const auto& s : dlg->Spectra())
                    QVERIFY(!s.marked.empty());
                QVERIFY(dlg->grab().save(testenv::ShotPath("tvscope-spectrum.png"), "PNG"));
                dlg->reject();
            }
        });
        // Two pixels of inset keep both ends of the drag inside the plot while it spans nearly the
        // whole window.
        const RECT& plot = scope->m_rcPlot;
        QTest::mousePress(scope, Qt::LeftButton, Qt::NoModifier, QPoint(plot.left + 2, plot.top + 2));
        QTest::mouseMove(scope, QPoint(plot.right - 2, plot.bottom - 2));
        QTest::mouseRelease(scope, Qt::LeftButton, Qt::NoModifier, QPoint(plot.right - 2, plot.bottom - 2));
        // Still false if the lambda found no modal dialog of this class.
        QVERIFY(opened);
    }
};

// Supplies the QApplication that the widgets need. The moc output is included below because the
// Q_OBJECT class is declared in this source file.
QTEST_MAIN(TvSpectrumTest)
#include "SpectrumTest.moc"
