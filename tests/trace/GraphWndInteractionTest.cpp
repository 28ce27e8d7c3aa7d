// Mouse, keys, scroll bar and measurement cursors of the trace window (offscreen widget).
#include "trace/CursorDlg.h"
#include "trace/GraphWnd.h"

#include "support/TestEnv.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

using namespace wavrel;

namespace {

// Builds the one QApplication on the first call and hands the same object back afterwards, so a
// test can ask for it in any order.
QApplication& App()
{
    // QApplication keeps a reference to argc and the argv pointers for its whole life, so all
    // three must be static. Locals would dangle once this function returns.
    static int argc = 1;
    static char name[] = "wavrel_interaction_tests";
    static char* argv[] = {name, nullptr};
    // Never destroyed: QTest's input device must not outlive it at exit.
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

// Stands in for the window that receives the trace window's notifications. It stores message codes
// in order of arrival and ignores the parameters, so tests can check how often something was
// reported but not with what values.
class Owner : public QObject, public platform::MessageReceiver
{
public:
    Owner() : platform::MessageReceiver(this) {}
    LRESULT OnMessage(UINT msg, WPARAM, LPARAM) override
    {
        msgs.push_back(msg);
        return 0;
    }
    // Runs the event loop before counting, so queued messages are included. The count runs since
    // msgs was last cleared, not since the last call.
    int Count(UINT msg)
    {
        QCoreApplication::processEvents();
        return int(std::count(msgs.begin(), msgs.end(), msg));
    }
    std::vector<UINT> msgs;
};

// Stays within ±100, inside the sine curve's ±150 range, and repeats about every 251 samples.
float Sine(int i)
{
    return 100.0f * std::sin(float(i) / 40.0f);
}

// 1000 samples of a ramp and a sine at interval 1.0 in a 640 × 320 window; plot (50, 20)-(590, 260).
struct Trace
{
    // Leaves the window filled, painted and with an empty message log. The span is then [0, 999],
    // so one pixel of the 540 pixel wide plot is 1.85 samples.
    Trace()
    {
        parent.resize(700, 420);
        wnd = new CGraphWnd;
        wnd->Create("", "", WS_CHILD | WS_VISIBLE, RECT{0, 0, 640, 320}, &parent, 0xFFFF, nullptr);
        wnd->SetWndHandle(owner.GetSafeHwnd());
        // Without the legend the top margin is 20. A legend row would make it 28 and shift the y
        // coordinates used throughout the tests.
        wnd->ShowName(0);
        QString n1 = QStringLiteral("ramp"), n2 = QStringLiteral("sine");
        ramp = wnd->CreateNewCurve(n1, 0);
        sine = wnd->CreateNewCurve(n2, 0);
        ramp->SetRange(1000, 0);
        sine->SetRange(150, -150);
        sine->SetColor(RGB(0, 255, 0));
        for (int i = 0; i < 1000; ++i) {
            ramp->AddData(float(i));
            sine->AddData(Sine(i));
        }
        wnd->SetCurDataLen(1000);
        wnd->SetXSampNumb(999);
        parent.show();
        // Handles what the setup has queued while the log may still fill. Clearing it two lines
        // later lets each test count from zero.
        QCoreApplication::processEvents();
        wnd->RenderSnapshot();
        owner.msgs.clear();
    }
    CGraphModel& M() { return wnd->Model(); }
    // Each step is one mouse move, and the last one lands exactly on the end point before the
    // release. The number of steps matters where a test counts messages per move or where
    // intermediate positions would be accepted. The modifiers go with the press and the release
    // only.
    void Drag(QPoint from, QPoint to, int steps = 4, Qt::KeyboardModifiers mods = {})
    {
        QTest::mousePress(wnd, Qt::LeftButton, mods, from);
        for (int k = 1; k <= steps; ++k)
            QTest::mouseMove(wnd, from + (to - from) * k / steps);
        QTest::mouseRelease(wnd, Qt::LeftButton, mods, to);
    }
    // Members are built in this order, and a QWidget needs an existing QApplication, so app must
    // stay ahead of parent.
    QApplication& app = App();
    // Declared before parent so that it is destroyed after it. The trace window, a child of
    // parent, is then gone before the receiver it reports to.
    Owner owner;
    QWidget parent;
    CGraphWnd* wnd = nullptr;
    ICurveBase* ramp = nullptr;
    ICurveBase* sine = nullptr;
};

} // namespace

// Rejected drags come first, while the span is still untouched. Then one valid zoom is checked on
// both axes and undone with a right click.
TEST(CGraphWndInteraction, DragZoomNeedsARectangleDownAndToTheRight)
{
    Trace t;
    t.wnd->SetDragZoom(1);
    ASSERT_EQ(t.M().PlotRect(), (RECT{50, 20, 590, 260}));
    const float start = t.M().XStart(), end = t.M().XEnd();
    // The first drag is 19 pixels wide, the second 19 pixels high, the third runs upwards and the
    // fourth to the left. Each must leave the span and the zoom flag as they were.
    for (auto [from, to] :
         {std::pair{QPoint(100, 60), QPoint(119, 200)}, std::pair{QPoint(100, 60), QPoint(300, 79)},
          std::pair{QPoint(100, 200), QPoint(300, 60)}, std::pair{QPoint(300, 60), QPoint(100, 200)}}) {
        t.Drag(from, to);
        EXPECT_EQ(t.M().m_bZoomed, 0);
        EXPECT_EQ(t.M().XStart(), start);
        EXPECT_EQ(t.M().XEnd(), end);
    }
    EXPECT_EQ(t.owner.Count(WM_TRACE_RANGE_MOVED), 0);

    // Taken before the zoom, because the zoom changes the span and with it the time per pixel.
    const float tpp = t.M().TimePerPixel();
    t.Drag(QPoint(100, 60), QPoint(300, 200));
    EXPECT_EQ(t.M().m_bZoomed, 1);
    // The plot begins at x = 50, so x = 100 and x = 300 lie 50 and 250 pixels inside it. At 1.85
    // samples per pixel the new span is [92.5, 462.5].
    EXPECT_FLOAT_EQ(t.M().XStart(), start + 50 * tpp);
    EXPECT_FLOAT_EQ(t.M().XEnd(), start + 250 * tpp);
    EXPECT_EQ(t.M().SavedXStart(), start); // the right click goes back here
    // Values at the rectangle's top and bottom edges.
    EXPECT_FLOAT_EQ(t.ramp->GetRange().top, 1000.0f - 1000.0f / 240 * 40);
    // The plot begins at y = 20, so the edges at 60 and 200 are 40 and 180 pixels down. For the
    // ramp's range of 1000 to 0 that gives about 833.3 at the top and 250 at the bottom.
    EXPECT_FLOAT_EQ(t.ramp->GetRange().bottom, 1000.0f - 1000.0f / 240 * 180);
    EXPECT_EQ(t.owner.Count(WM_TRACE_RANGE_MOVED), 1);
    EXPECT_FALSE(t.wnd->ScrollBar()->isEnabled());

    // A right click undoes the time span and the curve ranges together, and the scroll bar works
    // again.
    QTest::mouseClick(t.wnd, Qt::RightButton, {}, QPoint(200, 100));
    EXPECT_EQ(t.M().m_bZoomed, 0);
    EXPECT_EQ(t.M().XStart(), start);
    EXPECT_EQ(t.M().XEnd(), end);
    EXPECT_EQ(t.ramp->GetRange(), t.ramp->GetDefaultRange());
    EXPECT_TRUE(t.wnd->ScrollBar()->isEnabled());
}

// The rectangle is large enough in pixels to count as a zoom, but covers too little time and too
// small a value range, so both are widened.
TEST(CGraphWndInteraction, ZoomKeepsAMinimumWidthAndHeight)
{
    Trace t;
    t.wnd->SetDragZoom(1);
    t.wnd->SetXSampNumb(60); // 9 pixels per interval
    t.ramp->SetRange(0.1f, -0.1f);
    const float start = t.M().XStart();
    // The span starts at 939. The left edge is 54 pixels in, which is 6 intervals, so the zoom
    // starts at 945. The 27 pixels would end it at 948, but the width is raised to 5 intervals and
    // it ends at 950.
    t.Drag(QPoint(104, 60), QPoint(131, 90)); // 3 intervals, 30 pixels high
    ASSERT_EQ(t.M().m_bZoomed, 1);
    EXPECT_FLOAT_EQ(t.M().XStart(), start + 54.0f / 9.0f);
    EXPECT_FLOAT_EQ(t.M().XEnd(), t.M().XStart() + 5.0f);
    const CurveRange r = t.ramp->GetRange();
    EXPECT_FLOAT_EQ(r.top, 0.1f - 0.2f / 240 * 40);
    // 30 of 240 pixels cover only 0.025 of the 0.2 range. The top edge stays where it was drawn
    // and the bottom is moved down to reach the minimum height.
    EXPECT_FLOAT_EQ(r.bottom, r.top - 0.099975f);
}

TEST(CGraphWndInteraction, DragRectangleAndFftSelection)
{
    Trace t;
    // Looks at 101 pixels of row 200, the bottom edge of the dragged rectangle. The comma
    // expression renders first, so the image shows the drag as it stands at the time of the call.
    auto rectPixels = [&](QColor colour) {
        const QImage& img = (t.wnd->RenderSnapshot(), t.wnd->Snapshot());
        int n = 0;
        for (int x = 150; x <= 250; ++x)
            n += img.pixelColor(x, 200) == colour;
        return n;
    };
    t.wnd->SetDragZoom(1);
    QTest::mousePress(t.wnd, Qt::LeftButton, {}, QPoint(100, 60));
    QTest::mouseMove(t.wnd, QPoint(300, 200));
    // Checked while the button is still down. The sine has the same green and crosses this row
    // once in the stretch, near x = 167, so a bare "more than zero" would pass without a
    // rectangle.
    EXPECT_GT(rectPixels(QColor(0, 255, 0)), 20); // dotted green bottom edge
    QTest::mouseRelease(t.wnd, Qt::LeftButton, {}, QPoint(300, 200));

    QTest::mouseClick(t.wnd, Qt::RightButton, {}, QPoint(200, 100));
    // The return value is of no interest here. The call only drains the queue, so that messages
    // from the zoom and its undo don't arrive after the log is cleared.
    t.owner.Count(0);
    t.owner.msgs.clear();
    t.wnd->SetDragZoom(0);
    t.wnd->SetFFT(1);
    const CurveRange before = t.ramp->GetRange();
    const float start = t.M().XStart();
    QTest::mousePress(t.wnd, Qt::LeftButton, {}, QPoint(100, 60));
    QTest::mouseMove(t.wnd, QPoint(300, 200));
    EXPECT_GT(rectPixels(QColor(255, 255, 0)), 20);
    QTest::mouseRelease(t.wnd, Qt::LeftButton, {}, QPoint(300, 200));
    EXPECT_EQ(t.M().m_bZoomed, 0); // gathered and discarded
    EXPECT_EQ(t.M().XStart(), start);
    EXPECT_EQ(t.ramp->GetRange(), before);
    EXPECT_EQ(t.owner.Count(WM_TRACE_RANGE_MOVED), 0);

    // Mouse handling leaves no result to look at, so the selection is asked for directly with the
    // same two corners.
    const std::vector<FftSelection> sel = t.M().SelectForFft(POINT{100, 60}, POINT{300, 200});
    ASSERT_EQ(sel.size(), 2u);
    EXPECT_EQ(sel[0].name, QStringLiteral("ramp"));
    // Both times are cut to whole samples and the last one is excluded. 92.5 and 462.5 give
    // samples 92 to 461, which is 370 values, and the ramp's first value equals its index.
    const int first = int(t.M().TimeAtX(100)), last = int(t.M().TimeAtX(300));
    ASSERT_EQ(int(sel[0].samples.size()), last - first);
    EXPECT_EQ(sel[0].samples.front(), float(first));
    t.sine->Show(0);
    EXPECT_EQ(t.M().SelectForFft(POINT{100, 60}, POINT{300, 200}).size(), 1u);
    EXPECT_TRUE(t.M().SelectForFft(POINT{100, 60}, POINT{110, 200}).empty()); // too narrow
}

TEST(CGraphWndInteraction, ScrollBarComesBackWithEachSpanReset)
{
    Trace t;
    t.wnd->SetDragZoom(1);
    QScrollBar* bar = t.wnd->ScrollBar();
    // A failed ASSERT leaves only this lambda, not the test, so the checks after a call still run.
    auto zoom = [&] {
        t.Drag(QPoint(100, 60), QPoint(300, 200));
        ASSERT_FALSE(bar->isEnabled());
    };
    zoom();
    t.wnd->SetXSampNumb(500);
    EXPECT_TRUE(bar->isEnabled());
    zoom();
    t.wnd->AutoXRange();
    EXPECT_TRUE(bar->isEnabled());
    zoom();
    // The new length takes effect through a message, so unlike the two resets above this one is
    // checked after the event loop has run.
    t.wnd->SetCurDataLen(900);
    QCoreApplication::processEvents(); // the length message
    EXPECT_TRUE(bar->isEnabled());
    EXPECT_EQ(bar->objectName(), QStringLiteral("21001"));
}

TEST(CGraphWndInteraction, PanningTimeAndRanges)
{
    Trace t;
    t.wnd->SetMoveType(1);
    const float start = t.M().XStart(), tpp = t.M().TimePerPixel();
    // 100 pixels to the right is 185 samples back. The span started at 0, so it now starts at
    // -185: a pan may run past the beginning of the data.
    t.Drag(QPoint(200, 100), QPoint(300, 100), 5);
    EXPECT_FLOAT_EQ(t.M().XStart(), start - 100 * tpp);
    EXPECT_FLOAT_EQ(t.M().SavedXStart(), t.M().XStart()); // not zoomed: the saved span follows
    EXPECT_EQ(t.ramp->GetRange(), (CurveRange{1000, 0}));
    EXPECT_EQ(t.owner.Count(WM_TRACE_RANGE_MOVED), 0);

    t.wnd->SetMoveType(2);
    t.Drag(QPoint(200, 150), QPoint(200, 174), 3); // 24 pixels down: values move up
    // 24 of 240 pixels is a tenth of each curve's own range. The ramp moves by 100 and the sine,
    // whose range is 300, by 30.
    EXPECT_FLOAT_EQ(t.ramp->GetRange().top, 1100.0f);
    EXPECT_FLOAT_EQ(t.sine->GetRange().top, 180.0f);
    // One message for each of the three moves. The time pan before it sent none, so the whole
    // count belongs to this drag.
    EXPECT_EQ(t.owner.Count(WM_TRACE_RANGE_MOVED), 3);
    // Leaving the plot cancels the drag.
    QTest::mousePress(t.wnd, Qt::LeftButton, {}, QPoint(200, 150));
    // y = 280 is below the plot, which ends at 260, but still inside the 300 pixel high client
    // area.
    QTest::mouseMove(t.wnd, QPoint(200, 280));
    EXPECT_EQ(t.M().m_bButtonDown, 0);
    EXPECT_EQ(t.M().m_nDragState, 0);
    QTest::mouseRelease(t.wnd, Qt::LeftButton, {}, QPoint(200, 280));
}

TEST(CGraphWndInteraction, ScrollBarPagesTwentySamplesAUnit)
{
    Trace t;
    t.wnd->SetXSampNumb(100);
    QScrollBar* bar = t.wnd->ScrollBar();
    EXPECT_EQ(bar->maximum(), 45); // 999 / 20 = 49, page 5
    EXPECT_EQ(bar->pageStep(), 5);
    EXPECT_EQ(bar->value(), 45);
    // triggerAction goes the way of a user's click on the bar, so the model must follow through
    // the bar's signals.
    bar->triggerAction(QAbstractSlider::SliderToMinimum);
    EXPECT_EQ(t.M().XStart(), 0.0f);
    EXPECT_EQ(t.M().XEnd(), 100.0f);
    bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(bar->value(), 5);
    EXPECT_EQ(t.M().XStart(), 100.0f);
    EXPECT_EQ(t.M().XEnd(), 200.0f);
    EXPECT_EQ(t.M().SavedXStart(), 100.0f);
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(t.M().XStart(), 120.0f);
    // Twelve more pages from position 6 would reach 66, so the bar has to stop at its maximum.
    // There 45 × 20 = 900 would give [900, 1000], and the span is held back to end at sample 999.
    for (int k = 0; k < 12; ++k)
        bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(bar->value(), 45);
    EXPECT_EQ(t.M().XEnd(), 999.0f); // stops at the data end
    EXPECT_EQ(t.M().XStart(), 899.0f);

    // A pan brings the bar along.
    t.wnd->SetMoveType(1);
    // 270 of 540 pixels is half of the 100 sample span, so the start goes from 899 to 849. Whole
    // units of 20 samples make that 42.
    t.Drag(QPoint(100, 100), QPoint(370, 100), 3); // 50 samples back
    EXPECT_EQ(bar->value(), 42);
}

TEST(CGraphWndInteraction, TipSnapsOrInterpolates)
{
    Trace t;
    t.wnd->ShowTip(1);
    t.wnd->SetXSampNumb(270); // span [729, 999]: half a sample per pixel
    t.ramp->SetUnit(QStringLiteral("rpm"));
    t.sine->SetPrecision(1);
    QTest::mouseMove(t.wnd, QPoint(51, 100)); // t = 729.5: a tie
    TipInfo tip;
    ASSERT_TRUE(t.M().BuildTip(tip));
    // The tie between 729 and 730 goes to the later sample. The anchor moves to that sample's own
    // x, while y stays with the mouse.
    EXPECT_EQ(tip.sample, 730);
    EXPECT_EQ(tip.anchor.x, t.M().XOfTime(730.0f));
    EXPECT_EQ(tip.anchor.y, 100);
    EXPECT_EQ(tip.header, QStringLiteral(" X:730.000"));
    ASSERT_EQ(tip.lines.size(), 2u);
    EXPECT_EQ(tip.lines[0].text, QStringLiteral(" ramp:730.000(rpm)"));
    EXPECT_EQ(tip.lines[1].text, QStringLiteral(" sine:") + QString::asprintf("%0.1f", double(Sine(730))));
    EXPECT_EQ(tip.lines[1].colour, RGB(0, 255, 0));

    // Style 0 reads at the mouse position without snapping, so the anchor stays at x = 51 and the
    // ramp shows the interpolated 729.5.
    t.wnd->SetTipStyle(0);
    ASSERT_TRUE(t.M().BuildTip(tip));
    EXPECT_EQ(tip.anchor.x, 51);
    EXPECT_EQ(tip.header, QStringLiteral(" X:729.500"));
    EXPECT_EQ(tip.lines[0].text, QStringLiteral(" ramp729.500(rpm)"));

    // The box sits right of the anchor, and flips left near the plot's right edge.
    RECT box = t.M().TipBox(tip, 80);
    EXPECT_EQ(box.left, 61);
    EXPECT_EQ(box.right, 51 + 95);
    // Two curve lines of 18 pixels plus 28 give a height of 64. With the gap of 8 above the anchor
    // the top is 100 - 72 = 28.
    EXPECT_EQ(box.bottom - box.top, 2 * 18 + 28);
    EXPECT_EQ(box.top, 100 - 64 - 8);
    // Above the anchor the box would start at 60 - 72 = -12, so it goes 8 pixels below instead.
    tip.anchor.y = 60; // no room above
    EXPECT_EQ(t.M().TipBox(tip, 80).top, 68);
    QTest::mouseMove(t.wnd, QPoint(560, 250));
    ASSERT_TRUE(t.M().BuildTip(tip));
    box = t.M().TipBox(tip, 80);
    // On the right the box would end at 560 + 95 = 655, beyond the plot edge at 590. It flips with
    // the same distances, so its near side is 10 pixels left of the anchor.
    EXPECT_EQ(box.right, 550);
    EXPECT_EQ(box.left, 560 - 95);
    EXPECT_EQ(box.top, 250 - 64 - 8);

    // Drawn in its colour into the plot.
    const QImage& img = (t.wnd->RenderSnapshot(), t.wnd->Snapshot());
    EXPECT_EQ(img.pixelColor(box.left + 3, box.bottom - 3), QColor(100, 120, 130));
}

TEST(CGraphWndInteraction, ClickSelectsADrawnCurveAndCtrlTogglesItsFlag)
{
    Trace t;
    const POINT on = t.M().PointOf(t.sine, 300); // far from the ramp
    // Pressed 3 pixels below the line, so a near miss must still count as a hit. The ramp is more
    // than 100 pixels lower at this sample.
    QTest::mousePress(t.wnd, Qt::LeftButton, {}, QPoint(on.x, on.y + 3));
    EXPECT_EQ(t.M().m_nSelCurve, 1);
    QTest::mouseRelease(t.wnd, Qt::LeftButton, {}, QPoint(on.x, on.y + 3));
    // The selection lasts only as long as the button is held, and a plain click leaves the flag
    // alone.
    EXPECT_EQ(t.M().m_nSelCurve, -1);
    EXPECT_EQ(t.sine->GetFlag(), 0);

    // Control comes with the mouse event here and no key is pressed. The key events that follow
    // test the separate key state.
    QTest::mouseClick(t.wnd, Qt::LeftButton, Qt::ControlModifier, QPoint(on.x, on.y));
    EXPECT_EQ(t.sine->GetFlag(), 1);
    QTest::keyPress(t.wnd, Qt::Key_Control);
    EXPECT_EQ(t.M().m_bCtrlDown, 1);
    QTest::keyRelease(t.wnd, Qt::Key_Control);
    EXPECT_EQ(t.M().m_bCtrlDown, 0);

    // Far from both curves: nothing selected.
    QTest::mousePress(t.wnd, Qt::LeftButton, {}, QPoint(300, 30));
    EXPECT_EQ(t.M().m_nSelCurve, -1);
    QTest::mouseRelease(t.wnd, Qt::LeftButton, {}, QPoint(300, 30));
}

TEST(CGraphWndInteraction, EnterAndEscapeNeverReachTheDialog)
{
    App();
    QDialog dialog;
    auto* ok = new QPushButton(QStringLiteral("OK"), &dialog);
    // With a default button, Enter passed on to the dialog would accept and close it, which gives
    // the test something to catch.
    ok->setDefault(true);
    QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    auto* wnd = new CGraphWnd;
    wnd->Create("", "", WS_CHILD | WS_VISIBLE, RECT{0, 40, 400, 240}, &dialog, 0, nullptr);
    dialog.resize(420, 260);
    dialog.show();
    QCoreApplication::processEvents();
    for (QWidget* target : {static_cast<QWidget*>(wnd), static_cast<QWidget*>(wnd->ScrollBar())})
        for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
            QTest::keyClick(target, key);
            // Escape would reject the dialog and leave its result at 0 as well, so the visibility
            // check is the one that notices it.
            EXPECT_TRUE(dialog.isVisible()) << key;
            EXPECT_EQ(dialog.result(), 0) << key;
        }
}

TEST(CGraphWndInteraction, LockedCursorsMoveTogetherInsideThePlot)
{
    Trace t;
    t.wnd->ShowCursor(1);
    QCheckBox* lock = t.wnd->CursorDlg()->findChild<QCheckBox*>(QStringLiteral("1015"));
    ASSERT_NE(lock, nullptr);
    lock->click();
    QCoreApplication::processEvents();
    ASSERT_EQ(t.M().m_bLockDistance, 1);
    const int xA = t.M().CursorAX(), xB = t.M().CursorBX();
    // The cursors start 60 pixels inside the plot's left and right edges, 50 and 590.
    ASSERT_EQ(xA, 110);
    ASSERT_EQ(xB, 530);
    // y = 25 keeps clear of the horizontal cursors at 60 and 220, so the press takes hold of A.
    t.Drag(QPoint(xA, 25), QPoint(xA + 40, 25));
    EXPECT_EQ(t.M().CursorAX(), xA + 40);
    EXPECT_EQ(t.M().CursorBX(), xB + 40);
    // B would leave the plot (590): neither moves.
    t.Drag(QPoint(xA + 40, 25), QPoint(xA + 110, 25), 1);
    // B stands at 570 and would go to 640. The drag is a single step on purpose: with four steps
    // the first one, about 17 pixels, would still fit and move both.
    EXPECT_EQ(t.M().CursorAX(), xA + 40);
    EXPECT_EQ(t.M().CursorBX(), xB + 40);

    // Without the lock only the dragged cursor moves; horizontal pair likewise.
    lock->click();
    QCoreApplication::processEvents();
    t.Drag(QPoint(xB + 40, 25), QPoint(xB - 100, 25));
    EXPECT_EQ(t.M().CursorBX(), xB - 100);
    EXPECT_EQ(t.M().CursorAX(), xA + 40);
    const int yUp = t.M().CursorUpperY(), yLow = t.M().CursorLowerY();
    EXPECT_EQ(yUp, 60);
    EXPECT_EQ(yLow, 220);
    // x = 585 is far from the vertical cursors, now at 150 and 430, so the press takes the lower
    // horizontal one.
    t.Drag(QPoint(585, yLow), QPoint(585, yLow - 30));
    EXPECT_EQ(t.M().CursorLowerY(), yLow - 30);
    EXPECT_EQ(t.M().CursorUpperY(), yUp);
}

TEST(CGraphWndInteraction, VerticalReadings)
{
    Trace t;
    t.wnd->SetXSampNumb(540); // span [459, 999], 1 per pixel
    CGraphModel& m = t.M();
    std::vector<X_CURSORINFO> rows;
    // A right of B.
    m.m_nCursorA = 300; // tA = 759
    // A counts from the left end of the plot and B from the right: 459 + 300 = 759 and 999 - 340 =
    // 659. The difference is B minus A, hence negative here.
    m.m_nCursorB = 340; // tB = 659
    ASSERT_TRUE(m.VerticalReadings(rows));
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].name, QStringLiteral("时间(ms)"));
    EXPECT_FLOAT_EQ(rows[0].a, 759);
    EXPECT_FLOAT_EQ(rows[0].b, 659);
    EXPECT_FLOAT_EQ(rows[0].ba, -100);
    EXPECT_EQ(rows[1].name, QStringLiteral("ramp"));
    EXPECT_FLOAT_EQ(rows[1].a, 759); // snapping: the sample at cursor A
    EXPECT_FLOAT_EQ(rows[1].b, 659);
    EXPECT_FLOAT_EQ(rows[1].ba, -100);
    // The statistics run from the earlier to the later cursor whichever is A, with both ends
    // included: 101 samples.
    double sum = 0;
    float lo = 1e9f, hi = -1e9f;
    for (int i = 659; i <= 759; ++i) {
        sum += double(Sine(i)) * Sine(i);
        lo = std::min(lo, Sine(i));
        hi = std::max(hi, Sine(i));
    }
    EXPECT_NEAR(rows[2].rms, std::sqrt(sum / 101), 1e-3);
    EXPECT_FLOAT_EQ(rows[2].min, lo);
    EXPECT_FLOAT_EQ(rows[2].max, hi);

    // Interpolation between samples: A at tA, B at tB.
    m.SetSpan(459.5f, 999.5f);
    m.m_nTipStyle = 0;
    ASSERT_TRUE(m.VerticalReadings(rows));
    EXPECT_FLOAT_EQ(rows[1].a, 759.5f);
    EXPECT_FLOAT_EQ(rows[1].b, 659.5f);
    // The interpolated end points take part in the extremes. Whole samples alone would give 660
    // and 759.
    EXPECT_FLOAT_EQ(rows[1].min, 659.5f);
    EXPECT_FLOAT_EQ(rows[1].max, 759.5f);

    // Cursor B past the last sample: the span runs to the data end.
    m.SetSpan(500, 1040);
    m.m_nTipStyle = 1;
    m.m_nCursorA = 400; // 900
    m.m_nCursorB = 10;  // 1030
    ASSERT_TRUE(m.VerticalReadings(rows));
    EXPECT_FLOAT_EQ(rows[1].a, 900);
    // Cursor B is at 1030, but the last sample is 999, so the reading stops there.
    EXPECT_FLOAT_EQ(rows[1].b, 999);
    EXPECT_FLOAT_EQ(rows[1].max, 999);

    // Hidden curves and curves without values are left out; no data leaves the time row.
    t.sine->Show(0);
    t.ramp->ShowValue(0);
    ASSERT_TRUE(m.VerticalReadings(rows));
    EXPECT_EQ(rows.size(), 1u);
    t.sine->Show(1);
    // The sine is visible again, so it is the missing data that now leaves it out. The ramp still
    // has its values switched off.
    t.wnd->ClearAllData();
    ASSERT_TRUE(m.VerticalReadings(rows));
    EXPECT_EQ(rows.size(), 1u);
}

TEST(CGraphWndInteraction, HorizontalReadingsAndTheDialog)
{
    Trace t;
    CGraphModel& m = t.M();
    t.wnd->ShowCursor(1);
    CCursorDlg* dlg = t.wnd->CursorDlg();
    ASSERT_TRUE(dlg->isVisible());
    EXPECT_EQ(dlg->windowTitle(), QStringLiteral("游标信息"));
    // Centred under the window.
    const QRect frame = dlg->frameGeometry();
    const QPoint wndTopLeft = t.wnd->mapToGlobal(QPoint(0, 0));
    EXPECT_EQ(frame.top(), wndTopLeft.y() + 320);
    EXPECT_EQ(frame.left(), wndTopLeft.x() + (640 - frame.width()) / 2);

    // Painting fills the tables in the dialog, so render before reading any cell.
    t.wnd->RenderSnapshot();
    QTableWidget* vertical = dlg->findChild<QTableWidget*>(QStringLiteral("1016"));
    QTableWidget* horizontal = dlg->findChild<QTableWidget*>(QStringLiteral("1014"));
    ASSERT_TRUE(vertical && horizontal);
    EXPECT_FALSE(vertical->isHidden());
    EXPECT_TRUE(horizontal->isHidden());
    ASSERT_EQ(vertical->rowCount(), 3);
    EXPECT_EQ(vertical->columnCount(), 7);
    EXPECT_EQ(vertical->horizontalHeaderItem(4)->text(), QStringLiteral("RMS"));
    EXPECT_EQ(vertical->columnWidth(0), 100);
    EXPECT_EQ(vertical->columnWidth(6), 75);
    EXPECT_EQ(vertical->item(0, 0)->text(), QStringLiteral("时间(ms)"));
    EXPECT_EQ(vertical->item(0, 5)->text(), QStringLiteral("--"));
    EXPECT_EQ(vertical->item(1, 0)->text(), QStringLiteral("ramp"));

    // The tables swap inside the click itself, but the model learns the new cursor type through a
    // queued message. Hence the event loop runs before m_nCursorType is read.
    dlg->findChild<QRadioButton*>(QStringLiteral("1013"))->click();
    EXPECT_TRUE(vertical->isHidden()); // at once
    EXPECT_FALSE(horizontal->isHidden());
    QCoreApplication::processEvents();
    EXPECT_EQ(m.m_nCursorType, 3);
    t.wnd->RenderSnapshot();
    ASSERT_EQ(horizontal->rowCount(), 2);
    EXPECT_EQ(horizontal->columnWidth(0), 160);
    EXPECT_EQ(horizontal->columnWidth(1), 120);
    // Ramp range (1000, 0) over 240 pixels; offsets 40.
    EXPECT_EQ(horizontal->item(0, 1)->text(), QString::asprintf("%0.3f", 0 + 40 * 1000.0 / 240));
    // Column 1 belongs to the lower cursor and column 2 to the upper: 40 pixels from either end
    // are 166.667, giving 166.667 and 833.333.
    EXPECT_EQ(horizontal->item(0, 2)->text(), QString::asprintf("%0.3f", 1000 - 40 * 1000.0 / 240));
    std::vector<Y_CURSORINFO> rows;
    ASSERT_TRUE(m.HorizontalReadings(rows));
    EXPECT_FLOAT_EQ(rows[1].ba, rows[1].b - rows[1].a);

    // Closing the dialog hides it and the cursors and tells the owner.
    dlg->close();
    QCoreApplication::processEvents();
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_EQ(t.wnd->IsShowCursor(), 0);
    // The dialog is only hidden by closing, so dlg may still be used here, and the owner hears of
    // it exactly once.
    EXPECT_EQ(t.owner.Count(WM_TRACE_CURSOR_CLOSED), 1);
}

TEST(CGraphWndInteraction, Screenshots)
{
    Trace t;
    t.wnd->ShowName(1);
    t.wnd->SetXSampNumb(400);
    t.wnd->ShowCursor(1);
    t.wnd->ShowTip(1);
    QTest::mouseMove(t.wnd, QPoint(300, 150));
    const QString dir = testenv::BinDir() + QStringLiteral("/../");
    // Only the saving is checked, the pictures are for looking at. The window is grabbed first
    // because its paint supplies the values in the dialog's tables.
    ASSERT_TRUE(t.wnd->grab().save(dir + QStringLiteral("wavrel-trace-cursors.png"), "PNG"));
    ASSERT_TRUE(t.wnd->CursorDlg()->grab().save(dir + QStringLiteral("wavrel-cursor-dialog.png"), "PNG"));
}
