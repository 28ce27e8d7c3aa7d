// The frequency-response chart and the suppression-frequency edit, driven as their dialogs drive them.
#include "frf/OvraEdit.h"
#include "frf/UserControl1.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QImage>
#include <QMimeData>
#include <QTest>

#include <cmath>
#include <complex>

using frf::COvraEdit;
using frf::UserControl1;

namespace {

QApplication& App()
{
    // QApplication keeps a reference to argc and uses argv for as long as it lives, so both have
    // static storage; argv ends in a null entry as main's would.
    static int argc = 1;
    static char arg0[] = "frf_widget_tests";
    static char* argv[] = {arg0, nullptr};
    // Never destroyed: torn down among the other statics at exit it crashes in the platform plugin.
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

// Falling mechanical gain with resonances at 800 Hz (+20 dB) and 1800 Hz (+15 dB).
double TwoPeakGain(double f)
{
    // Each bump adds its full height only at its centre: at 800 Hz the gain is -20*log10(800) +
    // 20, about -58.1 + 20 = -38.1 dB, while the other bump adds practically nothing. The falling
    // baseline pulls the true maxima about 1 Hz below 800 and 1800, which the 4 Hz tolerance of
    // the peak checks absorbs.
    return -20.0 * std::log10(f) + 20.0 * std::exp(-std::pow((f - 800.0) / 60.0, 2)) +
           15.0 * std::exp(-std::pow((f - 1800.0) / 90.0, 2));
}

// Clears first so that a second feed in the same test replaces the curve instead of adding to it.
// The grid runs 5, 9, ... 3025 Hz, 756 points, with 797 and 801 on either side of the first peak
// and 1797 and 1801 on either side of the second.
void FeedMechanical(UserControl1& chart, double (*gain)(double))
{
    chart.Clear();
    for (double f = 5.0; f <= 3025.0; f += 4.0) {
        chart.AddGainData(static_cast<float>(f), static_cast<float>(gain(f)));
        chart.AddPhaseData(static_cast<float>(f), static_cast<float>(-90.0 - 60.0 * std::log10(f)));
    }
    chart.ShowMechanicalView();
}

// Renders the widget afresh and reads one pixel, so a check sees what is painted and not just what
// the state says. Coordinates match the widget's own as long as the device pixel ratio is 1.
QColor Pixel(QWidget& w, int x, int y)
{
    return w.grab().toImage().pixelColor(x, y);
}

// Each value is computed from its index and not by repeated adding, so rounding does not build up.
// Ramp(50, 5, 4) gives 5, 9, ... 201.
std::vector<double> Ramp(int n, double from, double step)
{
    std::vector<double> v(n);
    for (int i = 0; i < n; ++i)
        v[i] = from + step * i;
    return v;
}

} // namespace

TEST(UserControl1, CompareLinesByKeySurviveClearAndGoOneByOne)
{
    App();
    UserControl1 chart(UserControl1::Mode::Plotmere);
    const auto f = Ramp(50, 5, 4), g = Ramp(50, 0, -0.2), p = Ramp(50, -90, -1);
    const QString k1 = QStringLiteral("20261231120000001"), k2 = QStringLiteral("20261231120000002");
    chart.CreateCompareLine(k1, 255, 0, 0, g.data(), p.data(), f.data(), 50);
    // The longer overload takes a second gain and phase pair after the frequencies, the open-loop
    // data. That pair is what gives k2 a Nichols line besides its normal one.
    chart.CreateCompareLine(k2, 117, 122, 138, g.data(), p.data(), f.data(), g.data(), p.data(), 50);
    ASSERT_EQ(chart.CompareKeys().size(), 2u);
    EXPECT_EQ(chart.CompareLineColor(k1), QColor(255, 0, 0));
    EXPECT_FALSE(chart.HasNicholsLine(k1)); // short form: no open-loop data
    EXPECT_TRUE(chart.HasNicholsLine(k2));

    FeedMechanical(chart, TwoPeakGain);
    // Clear drops the measured result but must leave the comparison lines, or each new measurement
    // would wipe the curves it is to be compared with.
    chart.Clear();
    EXPECT_EQ(chart.ResultPointCount(), 0);
    EXPECT_EQ(chart.CompareKeys().size(), 2u);

    // The two kinds of line share a key but keep separate visibility: hiding the Nichols line of
    // k2 leaves its normal line shown.
    chart.ShowCompareline(k1, false);
    EXPECT_FALSE(chart.IsCompareLineShown(k1));
    EXPECT_TRUE(chart.IsCompareLineShown(k2));
    chart.ShowNicholsCompareLine(k2, false);
    EXPECT_FALSE(chart.IsNicholsLineShown(k2));
    EXPECT_TRUE(chart.IsCompareLineShown(k2));

    // Unknown keys do nothing.
    chart.RemoveCompareline(QStringLiteral("2026123112000000"));
    chart.ShowCompareline(QStringLiteral("nope"), true);
    chart.RemoveNicholsLine(QStringLiteral("nope"));
    // The 16-digit key tried above is a prefix of both stored keys, so an unchanged count also
    // shows that keys are matched whole.
    EXPECT_EQ(chart.CompareKeys().size(), 2u);

    chart.RemoveCompareline(k1);
    EXPECT_FALSE(chart.HasCompareLine(k1));
    EXPECT_TRUE(chart.HasCompareLine(k2));
    chart.RemoveCompareline(k2);
    EXPECT_FALSE(chart.HasCompareLine(k2));
    EXPECT_TRUE(chart.HasNicholsLine(k2)); // the Nichols line goes with its own removal
    // To get rid of a key entirely a caller needs both removals; after RemoveCompareline alone the
    // Nichols line is still there.
    chart.RemoveNicholsLine(k2);
    EXPECT_TRUE(chart.CompareKeys().empty());
}

TEST(UserControl1, ResonanceSearchFindsTheTwoPeaksLargerFirst)
{
    App();
    UserControl1 chart(UserControl1::Mode::Plotmere);
    FeedMechanical(chart, TwoPeakGain);
    EXPECT_NEAR(chart.GetFirstResonateFrequnce(), 800, 4);
    EXPECT_NEAR(chart.GetSecondResonateFrequnce(), 1800, 4);

    // A steadily falling curve has no local maximum. Zero is the answer for "no resonance", in
    // both the first and the second place.
    FeedMechanical(chart, [](double f) { return -20.0 * std::log10(f); });
    EXPECT_EQ(chart.GetFirstResonateFrequnce(), 0);
    EXPECT_EQ(chart.GetSecondResonateFrequnce(), 0);

    // A ripple below 3 dB is no resonance.
    FeedMechanical(
        chart, [](double f) { return -20.0 * std::log10(f) + 2.0 * std::exp(-std::pow((f - 500) / 30, 2)); });
    // The bump is a real local maximum: it rises by up to about 0.057 dB per Hz where the baseline
    // falls by about 0.017. So it is its height of 2 dB that rules it out, not the lack of a peak.
    EXPECT_EQ(chart.GetFirstResonateFrequnce(), 0);
    chart.Clear();
    // An empty curve has to give the same zero as a curve without peaks, so callers need no
    // separate check.
    EXPECT_EQ(chart.GetFirstResonateFrequnce(), 0);
}

TEST(UserControl1, FeedsPointByPointAndDrawsEveryView)
{
    App();
    UserControl1 chart(UserControl1::Mode::Plotmere);
    chart.resize(1100, 560);
    chart.show();
    for (int i = 0; i < 32768; ++i) {
        // The points run from 1 Hz to about 2950 Hz, 0.09 Hz apart, far denser than the pixels of
        // the chart. The count checked below must still be the full 32768, so no point may be
        // thinned out.
        const float f = 1.0f + 0.09f * static_cast<float>(i);
        chart.AddGainData(f, static_cast<float>(TwoPeakGain(f)));
        chart.AddPhaseData(f, -90.0f);
    }
    chart.ShowNichols(false);
    chart.ShowMechanicalView();
    EXPECT_EQ(chart.DrawnGainPointCount(), 32768);
    EXPECT_EQ(chart.CurrentView(), UserControl1::View::Mechanical);
    EXPECT_FALSE(chart.IsNicholsShown());
    const auto f = Ramp(400, 5, 7.5), g = Ramp(400, 3, -0.1), p = Ramp(400, -100, -0.3);
    chart.CreateCompareLine(QStringLiteral("a"), 255, 0, 0, g.data(), p.data(), f.data(), 400);
    chart.ShowMarker(false);
    // The assertion covers only that the picture could be written; its content is there to be
    // looked at.
    EXPECT_TRUE(chart.grab().save(testenv::ShotPath(QStringLiteral("frf-chart-mechanical.png")), "PNG"));

    // Closed loop of a second-order plant and its open loop, with the Nichols plot.
    chart.Clear();
    chart.ShowNichols(true);
    // Each step multiplies the frequency by 1.02, which spaces the points evenly on a logarithmic
    // axis and gives a little over 300 of them.
    for (double fr = 5; fr < 3000; fr *= 1.02) {
        // The frequency is scaled so that 300 Hz becomes s = j. There the open loop is 4 / (-1 +
        // j), about 9 dB at -135 degrees, and the closed loop 4 / (3 + j), about 2 dB at -18
        // degrees.
        const std::complex<double> s(0.0, fr / 300.0);
        const std::complex<double> open = 4.0 / (s * (s + 1.0));
        const std::complex<double> close = open / (1.0 + open);
        // The order is closed-loop phase and gain, then open-loop phase and gain. std::arg answers
        // within -180 to 180, so a positive open-loop phase is moved down a full turn to keep the
        // curve in one piece; the comparison counts as 0 or 1 in the product.
        chart.AddOpenPhaseData(static_cast<float>(fr), static_cast<float>(std::arg(close) * 180 / M_PI),
                               static_cast<float>(20 * std::log10(std::abs(close))),
                               static_cast<float>(std::arg(open) * 180 / M_PI - 360.0 * (std::arg(open) > 0)),
                               static_cast<float>(20 * std::log10(std::abs(open))));
    }
    chart.ShowOpenCloseView();
    EXPECT_EQ(chart.CurrentView(), UserControl1::View::OpenClose);
    EXPECT_TRUE(chart.IsNicholsShown());
    EXPECT_GT(chart.OpenPointCount(), 100);
    EXPECT_TRUE(
        chart.grab().save(testenv::ShotPath(QStringLiteral("frf-chart-openclose-nichols.png")), "PNG"));
}

TEST(UserControl1, OldModeDecorations)
{
    App();
    UserControl1 chart(UserControl1::Mode::Old);
    chart.resize(900, 600);
    chart.show();
    // Closed loop of a first-order low-pass at 200 Hz: -3 dB there.
    chart.Clear();
    for (double f = 5; f < 3000; f += 5) {
        const double mag = 1.0 / std::sqrt(1.0 + std::pow(f / 200.0, 2));
        chart.AddPhaseData(static_cast<float>(f), static_cast<float>(-std::atan(f / 200.0) * 180 / M_PI));
        chart.AddGainData(static_cast<float>(f), static_cast<float>(20 * std::log10(mag)));
    }
    chart.ShowCloseLoopArea(true);
    chart.ShowBandwidth();
    chart.InvalidatePlot();
    // At 200 Hz the gain is 20*log10(0.7071) = -3.01 dB, and exactly -3 dB falls near 199.5 Hz.
    // The tolerance of 1 Hz accepts either the grid point or a value interpolated between 195 and
    // 200.
    EXPECT_NEAR(chart.BandwidthHz(), 200.0, 1.0);
    EXPECT_TRUE(chart.IsCloseLoopAreaShown());
    EXPECT_TRUE(chart.grab().save(testenv::ShotPath(QStringLiteral("frf-chart-old-bandwidth.png")), "PNG"));

    // Open loop 1000 / (s (s + 100) (s + 1000))-like: phase crosses -180, gain crosses 0 dB.
    chart.Clear();
    // Unlike the comparison lines, the area and the bandwidth belong to the result and go with
    // Clear; the bandwidth returns to 0.
    EXPECT_FALSE(chart.IsCloseLoopAreaShown());
    EXPECT_EQ(chart.BandwidthHz(), 0.0);
    for (double f = 5; f < 3000; f += 5) {
        const std::complex<double> s(0.0, 2 * M_PI * f);
        // The phase reaches -180 degrees at sqrt(600 * 6000) = 1897 rad/s, about 302 Hz, where the
        // gain is about -13.5 dB. The gain crosses 0 dB near 130 Hz with about 29 degrees of phase
        // left, so both margins exist inside the fed range.
        const std::complex<double> l = 5e9 / (s * (s + 600.0) * (s + 6000.0));
        double ph = std::arg(l) * 180 / M_PI;
        // Past -180 degrees std::arg jumps to positive values; without this step a phase of -190
        // would be fed as 170 and the crossing would show as a leap upwards.
        if (ph > 0)
            ph -= 360;
        chart.AddPhaseData(static_cast<float>(f), static_cast<float>(ph));
        chart.AddGainData(static_cast<float>(f), static_cast<float>(20 * std::log10(std::abs(l))));
    }
    chart.Show6DbLine(true);
    chart.ShowAngle30Line(true);
    chart.ShowMargin();
    chart.ShowGainMaxLimitLabel();
    chart.InvalidatePlot();
    EXPECT_TRUE(chart.Is6DbLineShown());
    EXPECT_TRUE(chart.IsAngle30LineShown());
    EXPECT_FALSE(std::isnan(chart.GainMarginDb()));
    EXPECT_FALSE(std::isnan(chart.PhaseMarginDeg()));
    EXPECT_GT(chart.PhaseMarginDeg(), 0.0);
    EXPECT_TRUE(chart.GainMaxLabel().startsWith(QStringLiteral("Max gain:")));
    // The three arrays are temporaries that end with this statement, so the pointers are good for
    // the duration of the call and no longer. The line answers to the same key functions as the
    // other comparison lines.
    chart.CreateGainLine(QStringLiteral("old"), 46, 125, 187, Ramp(10, 5, 50).data(),
                         Ramp(10, -90, -5).data(), Ramp(10, 5, 50).data(), 10);
    chart.ShowCompareline(QStringLiteral("old"), false);
    EXPECT_FALSE(chart.IsCompareLineShown(QStringLiteral("old")));
    EXPECT_TRUE(chart.grab().save(testenv::ShotPath(QStringLiteral("frf-chart-old-decorations.png")), "PNG"));
}

TEST(COvraEdit, StateColoursAndTheEditableFlag)
{
    App();
    QWidget host;
    host.resize(240, 80);
    auto* edit = new COvraEdit(&host);
    edit->setGeometry(10, 10, 120, 24);
    auto* other = new QLineEdit(&host);
    other->setGeometry(10, 44, 120, 24);
    host.show();
    QApplication::setActiveWindow(&host);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&host));
    // This point lies near the right edge, inside the frame and clear of the left-aligned text, so
    // it shows plain background. Column 0 is the frame itself.
    const int bx = edit->width() - 4, by = edit->height() / 2;
    // Focus goes to the second field first, because the edit paints itself differently while
    // focused and the first checks want its idle look.
    other->setFocus();
    QApplication::processEvents();

    EXPECT_EQ(Pixel(*edit, bx, by), QColor(255, 255, 255));
    EXPECT_EQ(Pixel(*edit, 0, by), QColor(46, 115, 212)); // frame 0xD4732E

    // GetState follows the widget by itself: 3 while disabled, 0 when idle, 2 while focused.
    // Background, frame and text colour have to change along with it.
    edit->setEnabled(false);
    EXPECT_EQ(Pixel(*edit, bx, by), QColor(222, 222, 222));
    EXPECT_EQ(Pixel(*edit, 0, by), QColor(192, 192, 192));
    EXPECT_EQ(edit->GetState(), 3);
    EXPECT_EQ(edit->palette().color(QPalette::Disabled, QPalette::Text), QColor(192, 192, 192));
    EXPECT_TRUE(edit->grab().save(testenv::ShotPath(QStringLiteral("frf-ovraedit-disabled.png")), "PNG"));

    edit->setEnabled(true);
    EXPECT_EQ(Pixel(*edit, bx, by), QColor(255, 255, 255));
    EXPECT_EQ(edit->GetState(), 0);
    EXPECT_EQ(edit->palette().color(QPalette::Active, QPalette::Text), QColor(44, 81, 183)); // 0xB7512C

    QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(20, by));
    EXPECT_EQ(edit->GetState(), 2);
    EXPECT_EQ(Pixel(*edit, bx, by), QColor(250, 250, 250));
    other->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(edit->GetState(), 0);
    EXPECT_EQ(Pixel(*edit, bx, by), QColor(255, 255, 255));

    // The first argument is the state whose background is set, here idle. The colour is packed as
    // 0x00BBGGRR, so 0xEFEFE0 has red 0xE0 = 224 and green and blue 0xEF = 239.
    edit->SetBkColor(0, 0xEFEFE0);
    EXPECT_EQ(Pixel(*edit, bx, by), QColor(224, 239, 239));
    edit->setText(QStringLiteral("5000"));
    EXPECT_TRUE(edit->grab().save(testenv::ShotPath(QStringLiteral("frf-ovraedit-offered.png")), "PNG"));
    edit->SetBkColor(0, 0xFFFFFF);
    EXPECT_EQ(Pixel(*edit, bx, by), QColor(255, 255, 255));

    // Not editable: typing, pasting and the right button change nothing; the program still can.
    edit->SetEditable(FALSE);
    // The field still takes focus when it is not editable, so the keys below do reach it and are
    // turned down there.
    edit->setFocus();
    QTest::keyClicks(edit, QStringLiteral("12"));
    QApplication::clipboard()->setText(QStringLiteral("77"));
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Backspace);
    EXPECT_EQ(edit->text(), QStringLiteral("5000"));
    edit->setText(QStringLiteral("55"));
    EXPECT_EQ(edit->text(), QStringLiteral("55"));
    edit->SetEditable(TRUE);
    // The cursor is put behind "55" so that the typed digit has a known place and the result is
    // "551".
    edit->setCursorPosition(2);
    QTest::keyClicks(edit, QStringLiteral("1"));
    EXPECT_EQ(edit->text(), QStringLiteral("551"));
}

// Not editable: a dropped text and a middle-button paste of the selection change nothing either.
// The selection exists under X only: frf_widget_x11 runs this case again under Xvfb.
TEST(COvraEdit, NotEditableRefusesMiddleClickPasteAndDrop)
{
    App();
    QWidget host;
    host.resize(240, 60);
    auto* edit = new COvraEdit(&host);
    edit->setGeometry(10, 10, 120, 24);
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    const QPoint at(20, edit->height() / 2);
    // The TRUE round is the control: the same events must change the text there, otherwise the
    // FALSE round would pass merely because the events had no effect.
    for (const BOOL editable : {FALSE, TRUE}) {
        SCOPED_TRACE(editable);
        edit->SetEditable(editable);
        edit->setText(QStringLiteral("5000"));
        QMimeData mime;
        mime.setText(QStringLiteral("77"));
        // A drop is delivered as an enter event followed by the drop event. Both go straight to
        // the widget, so no drag by the window system is needed.
        QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(edit, &enter);
        QDropEvent drop(QPointF(at), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(edit, &drop);
        EXPECT_EQ(edit->text() == QStringLiteral("5000"), !editable) << edit->text().toStdString();
        if (QApplication::clipboard()->supportsSelection()) {
            // In the editable round the drop has already changed the text, so it is put back
            // before the middle-click check.
            edit->setText(QStringLiteral("5000"));
            QApplication::clipboard()->setText(QStringLiteral("66"), QClipboard::Selection);
            QTest::mouseClick(edit, Qt::MiddleButton, {}, at);
            EXPECT_EQ(edit->text() == QStringLiteral("5000"), !editable) << edit->text().toStdString();
        }
    }
}
