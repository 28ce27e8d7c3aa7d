// The trace control as a widget: pictures painted into images, mouse, wheel, combo and scroll bar
// through real events, the snapshot file and screenshots of normal and zoom mode.
#include "scope/kovalin/VScope.h"
#include "ScopeTestSupport.h"
#include "ScopeWidgetTestSupport.h"
#include "shell/InterfaceWordDataAgent.h"
#include "support/TestEnv.h"

#include "platform/UserPrompt.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include <cmath>

using namespace kovalin;
using scopetest::Agent;
using scopetest::ColumnHas;
using scopetest::Parent;

namespace {

// Four well-separated colours, because the tests recognise a trace in a painted image by its exact
// pixel colour.
constexpr COLORREF kColors[4] = {RGB(220, 0, 0), RGB(0, 150, 0), RGB(0, 0, 230), RGB(200, 120, 0)};

// Fills a trace with f(0) to f(n - 1). The sample buffer grows when it is too short but never
// shrinks, so only m_nCount tells how much of it is valid.
void FillChannel(CChannel& c, int n, const QString& name, COLORREF color, double (*f)(int))
{
    if (c.m_arrSamples.GetSize() < n)
        c.m_arrSamples.SetSize(n);
    for (int i = 0; i < n; ++i)
        c.m_arrSamples[i] = f(i);
    c.m_nCount = n;
    c.SetName(name);
    c.m_crColor = color;
    // Scaling comes last, once samples and count are both in place; run earlier it would see the
    // previous trace's data.
    c.AutoScale();
}

// Writes straight into the word buffer without growing it, so n must fit the size the buffer
// already has.
void FillBits(CDIDOChannel& w, int n, DWORD mask, const QStringList& names, const QList<DWORD>& colors,
              int period)
{
    w.SetSelection(mask, names, colors);
    // Whole runs of zeros and ones, with every other bit flipped during each second group of three
    // runs, so neighbouring bits part ways. With period 700, samples 0..699 are 0, 700..1399 are
    // 0xFFFF, 1400..2099 are 0 and 2100..2799 are 0xAAAA.
    for (int i = 0; i < n; ++i)
        w.m_arrSamples[i] = ((i / period) % 2 ? 0xFFFF : 0) ^ ((i / (period * 3)) % 2 ? 0x5555 : 0);
    w.m_nCount = n;
}

void Wheel(QWidget* w, QPoint at, int delta)
{
    // The turn travels in the angle delta, where 120 is one notch; the pixel delta stays empty.
    QWheelEvent event(at, w->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    // sendEvent returns after the widget has handled the event, so the caller can check the result
    // on the next line.
    QApplication::sendEvent(w, &event);
}

} // namespace

// Each test starts with Make(), since cleanup() destroys the widgets after every test function.
// Tests then set the scope's public fields directly, act through events or calls, and check
// fields, pixels or the messages the parent has counted.
class VScopeTest : public QObject
{
    Q_OBJECT

    Parent* m_parent = nullptr;
    // Child of m_parent and deleted together with it; valid from Make() until the next Make() or
    // cleanup().
    CVScope* m_scope = nullptr;

    // A 1020 x 508 control: plot 160..860 x 60..460.
    void Make()
    {
        // Some tests call Make() again for a fresh control. Deleting the old parent takes the old
        // scope with it, so pointers to its combo or scroll bar must be fetched anew afterwards.
        delete m_parent;
        m_parent = new Parent;
        m_parent->resize(1020, 508);
        m_scope = new CVScope(m_parent);
        m_scope->setGeometry(0, 0, 1020, 508);
        m_scope->m_crBackground = RGB(255, 255, 255);
        m_parent->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_parent));
    }

    // Shapes with values that can be worked out by hand. CH3 is a sawtooth equal to the sample
    // index modulo 1000, so a value read back tells which sample it came from.
    void FourTraces(int n)
    {
        FillChannel(m_scope->m_Channels[0], n, "CH1 speed", kColors[0],
                    [](int i) { return 3000 * std::sin(i / 300.0); });
        FillChannel(m_scope->m_Channels[1], n, "CH2 torque", kColors[1],
                    [](int i) { return 80 * std::cos(i / 130.0) + 20 * std::sin(i / 17.0); });
        FillChannel(m_scope->m_Channels[2], n, "CH3 position", kColors[2],
                    [](int i) { return double(i % 1000); });
        // Two words that swap every 500 samples: sample 400 is 0x0231, sample 800 is 0x0237 (800 /
        // 500 = 1, odd).
        FillChannel(m_scope->m_Channels[3], n, "CH4 6041 status", kColors[3],
                    [](int i) { return double((i / 500) % 2 ? 0x0237 : 0x0231); });
    }

private slots:
    // Qt Test runs this after every test function, also after one that failed.
    void cleanup()
    {
        delete m_parent;
        // Without the null, the delete in the next Make() would free the same parent twice.
        m_parent = nullptr;
        // saveAsBitmap() installs a handler that refers to one of its local variables, so it must
        // not stay installed once that test has returned.
        platform::SetPromptHandler({});
    }

    void childrenAreNumbered()
    {
        Make();
        QVERIFY(m_scope->findChild<QScrollBar*>("4660"));
        // The children are looked up by object name, which is the control id in decimal. Boxes
        // 4661 to 4664 belong to CH1 to CH4 in order, start checked and show dashes until a name
        // is set.
        for (int id = 4661; id <= 4664; ++id) {
            auto* box = m_scope->findChild<QCheckBox*>(QString::number(id));
            QVERIFY(box);
            QVERIFY(box->isChecked());
            QCOMPARE(box->text(), QString("- - -"));
        }
        QVERIFY(m_scope->findChild<QComboBox*>("4665"));
        QVERIFY(m_scope->findChild<QWidget*>("37123"));
        // The bar ends flush with the bottom of the control: 490 + 18 = 508.
        QCOMPARE(m_scope->findChild<QScrollBar*>("4660")->geometry(), QRect(0, 490, 750, 18));
        QCOMPARE(m_scope->findChild<QCheckBox*>("4663")->geometry(), QRect(4 * 127, 2, 117, 28));

        m_scope->m_Channels[1].SetName("Torque");
        QCOMPARE(m_scope->findChild<QCheckBox*>("4662")->text(), QString("Torque"));
        // CH3's box also shows or hides the DI word.
        m_scope->findChild<QCheckBox*>("4663")->click();
        QVERIFY(!m_scope->m_Channels[2].m_bVisible);
        QVERIFY(!m_scope->m_BitChannels[0].m_bVisible);
        // Index 1 is the DO word. It must not follow CH3's box, so a click that hid both words
        // would fail here.
        QVERIFY(m_scope->m_BitChannels[1].m_bVisible);

        // Set before the combo is filled, because the item texts are computed from it: 10 samples
        // per division at 0.0625 ms give the "0.625 ms" expected for item 1.
        m_scope->m_dSamplePeriod = 0.0625;
        m_scope->FillDivisionCombo();
        QComboBox* combo = m_scope->DivisionCombo();
        QCOMPARE(combo->count(), 35);
        QCOMPARE(combo->itemText(0), QString("ALL"));
        QCOMPARE(combo->itemText(1), QString("0.625 ms"));
        // The item data is the number of samples per division, here the 100 that is selected after
        // filling.
        QCOMPARE(combo->currentData().toInt(), 100);
    }

    void pictures()
    {
        Make();
        // Under ten samples: traces, but no grid, scales or frame.
        FillChannel(m_scope->m_Channels[0], 5, "few", kColors[0], [](int i) { return double(i); });
        m_scope->m_nFirst = 0;
        m_scope->m_nLast = 5;
        QImage image = m_scope->RenderImage();
        const QColor frame(100, 100, 100);
        // The two probes sit on the plot's left edge (x = 160) and bottom edge (y = 460), where
        // the frame runs when it is drawn.
        QVERIFY(image.pixelColor(160, 300) != frame);
        QVERIFY(image.pixelColor(500, 460) != frame);
        // Any column with the trace colour will do, so this does not depend on where the five
        // samples fall.
        bool trace = false;
        for (int x = 160; x < 860 && !trace; ++x)
            trace = ColumnHas(image, x, 60, 460, kColors[0]);
        QVERIFY(trace);
        // A normal window draws the frame.
        m_scope->m_nLast = 100;
        image = m_scope->RenderImage();
        QCOMPARE(image.pixelColor(160, 300), frame);

        // An empty range draws at mid-height and the paint completes.
        m_scope->m_Channels[0].m_dMax = m_scope->m_Channels[0].m_dMin;
        image = m_scope->RenderImage();
        QVERIFY(ColumnHas(image, 170, 258, 262, kColors[0]));

        // DO bits take row 0 when the DI word is hidden.
        FillBits(m_scope->m_BitChannels[0], 5, 0x0003, {"a", "b"}, {RGB(1, 1, 1), RGB(2, 2, 2)}, 1000);
        FillBits(m_scope->m_BitChannels[1], 5, 0x0001, {"DO1"}, {RGB(0, 200, 200)}, 1000);
        m_scope->m_BitChannels[0].m_bVisible = FALSE;
        image = m_scope->RenderImage();
        QCOMPARE(m_scope->FirstBitRow(1), 0);
        QVERIFY(
            ColumnHas(image, 170, m_scope->BitRowLow(0) - 1, m_scope->BitRowLow(0) + 1, RGB(0, 200, 200)));

        // A bit without a colour of its own draws and names in black instead of failing.
        m_scope->m_BitChannels[1].SetSelection(0x0003, {"DO1"}, {RGB(0, 200, 200)});
        image = m_scope->RenderImage();
        QVERIFY(!image.isNull());
    }

    // About 1429 samples share each of the 700 columns. A painter that took one sample per column
    // would most likely miss a single odd one, so this guards the rule that every sample counts
    // towards its column.
    void spikeInAMillionSamplesIsVisible()
    {
        Make();
        CChannel& c = m_scope->m_Channels[0];
        c.m_arrSamples.SetSize(1000000);
        // The only sample written; the baseline depends on SetSize filling new elements with
        // zeros.
        c.m_arrSamples[654321] = 10;
        c.m_nCount = 1000000;
        c.m_crColor = kColors[0];
        // Limits set by hand instead of AutoScale(), so the height of the spike is known in
        // advance.
        c.m_dMin = -1;
        c.m_dMax = 11;
        m_scope->m_nFirst = 0;
        m_scope->m_nLast = 1000000;
        const QImage image = m_scope->RenderImage();
        // The spike belongs at 160 + 654321 * 700 / 1000000, about x = 618, and value 10 in -1..11
        // at about y = 93.
        const int x = m_scope->SampleToX(654321, 0, 1000000);
        const int y = m_scope->ValueToY(10, -1, 11);
        QVERIFY(ColumnHas(image, x, y - 1, y + 1, kColors[0]));
        // A neighbouring column stays at the baseline.
        QVERIFY(!ColumnHas(image, x + 3, y - 1, y + 1, kColors[0]));

        // A one-sample pulse of a traced bit shows as an edge in its column.
        CDIDOChannel& di = m_scope->m_BitChannels[0];
        di.m_arrSamples.SetSize(1000000);
        di.m_arrSamples[654321] = 0x0001;
        di.m_nCount = 1000000;
        di.SetSelection(0x0001, {"DI1"}, {RGB(0, 160, 160)});
        const QImage bits = m_scope->RenderImage();
        // A set bit is drawn 10 pixels above the low line of its row.
        const int high = m_scope->BitRowLow(0) - 10;
        QVERIFY(ColumnHas(bits, x, high - 1, high + 1, RGB(0, 160, 160)));
        QVERIFY(!ColumnHas(bits, x + 3, high - 1, high + 1, RGB(0, 160, 160)));
        // high + 10 is the low line again: three columns away the bit is back at zero but still
        // drawn.
        QVERIFY(ColumnHas(bits, x + 3, high + 9, high + 11, RGB(0, 160, 160)));
    }

    void tipShowsValuesAndForwardsWords()
    {
        Make();
        FourTraces(4000);
        // The scope is given a plain pointer, so the agent has to live through every paint in this
        // test.
        Agent agent;
        m_scope->m_pWordAgent = &agent;
        m_scope->m_nFirst = 0;
        m_scope->m_nLast = 4000;
        m_scope->m_bTipMode = TRUE;
        // x = 300 is 140 of 700 pixels into a window of 4000 samples: 140 * 4000 / 700 = sample
        // 800.
        QTest::mouseMove(m_scope, QPoint(300, 100));
        QCOMPARE(m_scope->m_ptTip, (POINT{300, 100}));
        QImage image = m_scope->RenderImage();
        const QColor tip(255, 255, 210);
        QCOMPARE(image.pixelColor(310, 130), tip);
        // The move and the picture together forward the word once, not once each.
        QCOMPARE(agent.status.size(), size_t(1));
        QCOMPARE(agent.status.front(), 100000 + 0x0237); // sample 800 of CH4
        QVERIFY(agent.control.empty());
        // Near the right edge the box opens to the left of the mouse.
        QTest::mouseMove(m_scope, QPoint(850, 100));
        image = m_scope->RenderImage();
        // The plot ends at x = 860, so a box to the right of x = 850 would not fit. One probe lies
        // left of the mouse, the other in the strip on its right.
        QCOMPARE(image.pixelColor(840, 130), tip);
        QVERIFY(image.pixelColor(858, 130) != tip);
        // Outside the plot: no tip.
        QTest::mouseMove(m_scope, QPoint(100, 100));
        // The point (-1, -1) stands for no tip.
        QCOMPARE(m_scope->m_ptTip, (POINT{-1, -1}));
    }

    void cursorGrabAndLockedDrag()
    {
        Make();
        FourTraces(1000);
        m_scope->m_nLast = 1000;
        // Both cursors start a tenth of the plot width, 70 pixels, inside the edges.
        m_scope->ResetCursors(); // A at 230, B at 790
        m_scope->m_nCursorMode = 1;
        // Four pixels beside cursor A still grabs it. Together with the miss at five pixels
        // further down, this pins the catch distance.
        QTest::mousePress(m_scope, Qt::LeftButton, Qt::NoModifier, QPoint(234, 200));
        QCOMPARE(m_scope->m_nCursorHit, 1);
        QTest::mouseMove(m_scope, QPoint(400, 200));
        // The line jumps to the mouse and does not keep the 4 pixel offset of the press, otherwise
        // this would be 396.
        QCOMPARE(m_scope->m_nCursorXA, 400);
        QVERIFY(m_parent->Count(WM_SCOPE_VIEW_CHANGED) >= 1);
        QTest::mouseRelease(m_scope, Qt::LeftButton, Qt::NoModifier, QPoint(400, 200));
        QCOMPARE(m_scope->m_nCursorHit, 0);
        // Five pixels away the press misses the line and drags the plot instead.
        QTest::mousePress(m_scope, Qt::LeftButton, Qt::NoModifier, QPoint(405, 200));
        QCOMPARE(m_scope->m_nCursorHit, 0);
        QVERIFY(m_scope->m_bDragging);
        QTest::mouseRelease(m_scope, Qt::LeftButton, Qt::NoModifier, QPoint(405, 200));
        QVERIFY(!m_scope->m_bDragging);

        m_scope->m_bCursorsLocked = TRUE;
        m_scope->m_nCursorXA = 300;
        m_scope->m_nCursorXB = 350;
        QTest::mousePress(m_scope, Qt::LeftButton, Qt::NoModifier, QPoint(300, 200));
        // Locked cursors keep their gap of 50. Following the mouse to 840 would put B at 890,
        // beyond the plot, so the pair stops with B on the edge at 860 and A at 810.
        QTest::mouseMove(m_scope, QPoint(840, 200));
        QCOMPARE(m_scope->m_nCursorXA, 810);
        QCOMPARE(m_scope->m_nCursorXB, 860);
        QTest::mouseRelease(m_scope, Qt::LeftButton, Qt::NoModifier, QPoint(840, 200));

        QTest::mousePress(m_scope, Qt::RightButton, Qt::NoModifier, QPoint(500, 200));
        QCOMPARE(m_parent->Count(WM_SCOPE_RIGHT_CLICK), 1);
    }

    void wheelComboAndScrollBar()
    {
        Make();
        FourTraces(60000);
        m_scope->FillDivisionCombo();
        QComboBox* combo = m_scope->DivisionCombo();
        combo->setCurrentIndex(0);
        // Qt emits activated for a choice made by the user and not for setCurrentIndex, so the
        // test sends it by hand.
        emit combo->activated(0); // "ALL"
        QCOMPARE(m_scope->m_nFirst, 0);
        QCOMPARE(m_scope->m_nLast, 60000);
        // With the whole record in view there is nothing to scroll.
        QVERIFY(!m_scope->ScrollBar()->isEnabled());
        m_scope->RenderImage(); // the time band is known after a paint
        std::vector<int> divisions;
        for (int i = 0; i < 3; ++i) {
            Wheel(m_scope, QPoint(510, 200), 120);
            divisions.push_back(combo->currentData().toInt());
        }
        // All 60000 samples over ten divisions make 6000 per division, so the first notch goes to
        // the next smaller step, 5000. After three notches the window is 10 * 3000 samples wide.
        QCOMPARE(divisions, (std::vector<int>{5000, 4000, 3000}));
        QCOMPARE(m_scope->m_nLast - m_scope->m_nFirst, 30000);
        QVERIFY(m_scope->ScrollBar()->isEnabled());
        // At least one message for the combo and one for each of the three notches.
        QVERIFY(m_parent->Count(WM_SCOPE_VIEW_CHANGED) >= 4);
        // Half a notch does nothing until the other half arrives.
        Wheel(m_scope, QPoint(510, 200), 60);
        QCOMPARE(combo->currentData().toInt(), 3000);
        Wheel(m_scope, QPoint(510, 200), 60);
        QCOMPARE(combo->currentData().toInt(), 2000);

        // 100 per division on 400 samples: -600..400.
        Make();
        FillChannel(m_scope->m_Channels[0], 400, "short", kColors[0], [](int i) { return double(i); });
        m_scope->FillDivisionCombo();
        combo = m_scope->DivisionCombo();
        const int at = combo->findData(100);
        combo->setCurrentIndex(at);
        emit combo->activated(at);
        // Ten divisions of 100 need 1000 samples. The window stays aligned to the end of the data,
        // so its start goes negative: 400 - 1000.
        QCOMPARE(m_scope->m_nFirst, -600);
        QCOMPARE(m_scope->m_nLast, 400);

        // Paging right with exactly one page left ends on the last page.
        Make();
        FourTraces(5000);
        m_scope->FillDivisionCombo();
        combo = m_scope->DivisionCombo();
        combo->setCurrentIndex(combo->findData(100));
        emit combo->activated(combo->currentIndex()); // 4000..5000, bar at 4000
        QScrollBar* bar = m_scope->ScrollBar();
        // The bar holds the first visible sample, so its largest value is 5000 samples minus a
        // window of 1000.
        QCOMPARE(bar->maximum(), 4000);
        bar->setSliderPosition(3500);
        QCOMPARE(m_scope->m_nFirst, 3500);
        bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
        // From 3500..4500 only 500 samples remain to the right, so the page is cut short. Bar and
        // window must agree afterwards, or the next step would start from the wrong place.
        QCOMPARE(m_scope->m_nFirst, 4000);
        QCOMPARE(m_scope->m_nLast, 5000);
        QCOMPARE(bar->value(), 4000);
        bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
        // One single step is one division, 100 samples.
        QCOMPARE(m_scope->m_nFirst, 3900);
        QCOMPARE(bar->value(), 3900);
    }

    void pickHandsTheStretchOver()
    {
        Make();
        FourTraces(1000);
        m_scope->m_Channels[1].m_bVisible = FALSE;
        m_scope->m_Channels[3].m_bVisible = FALSE;
        // 700 samples on 700 pixels put sample s at x = 160 + s, which makes the picked range easy
        // to read off the mouse positions.
        m_scope->m_nLast = 700;
        m_scope->m_bPickMode = TRUE;
        m_scope->m_bZoomMode = TRUE; // pick mode wins
        m_scope->m_dZoomFirst = 0;
        m_scope->m_dZoomLast = 700;
        std::vector<ResonancePick> picks;
        m_scope->SetResonanceHandler([&](const ResonancePick& p) { picks.push_back(p); });
        // Dragged from lower right to upper left: inverted rectangles count.
        QTest::mousePress(m_scope, Qt::LeftButton, Qt::NoModifier, QPoint(560, 300));
        QTest::mouseMove(m_scope, QPoint(400, 200));
        QTest::mouseMove(m_scope, QPoint(260, 100));
        QTest::mouseRelease(m_scope, Qt::LeftButton, Qt::NoModifier, QPoint(260, 100));
        QCOMPARE(picks.size(), size_t(1));
        // x = 260..560 covers samples 100 to 399, 300 for each of the two visible traces. Hidden
        // CH2 and CH4 are left out of samples, names and colours alike.
        QCOMPARE(picks[0].samples.size(), size_t(600));
        QCOMPARE(picks[0].names, QStringList({"CH1 speed", "CH3 position"}));
        QCOMPARE(picks[0].colors, (std::vector<COLORREF>{kColors[0], kColors[2]}));
        // The traces follow one another in the array, so index 300 is the first value of the
        // second one.
        QCOMPARE(picks[0].samples[300], 100.0f); // CH3 from sample 100
        // Smaller than 20 x 20: nothing.
        QTest::mousePress(m_scope, Qt::LeftButton, Qt::NoModifier, QPoint(300, 100));
        QTest::mouseMove(m_scope, QPoint(400, 115));
        QTest::mouseRelease(m_scope, Qt::LeftButton, Qt::NoModifier, QPoint(400, 115));
        QCOMPARE(picks.size(), size_t(1));
    }

    void zoomRectangle()
    {
        Make();
        FourTraces(1000);
        m_scope->m_nLast = 1000;
        m_scope->SetZoomMode(TRUE);
        QVERIFY(!m_scope->ScrollBar()->isEnabled());
        // Up and to the left of the start is no rectangle.
        QTest::mousePress(m_scope, Qt::LeftButton, Qt::NoModifier, QPoint(500, 300));
        QTest::mouseMove(m_scope, QPoint(300, 100));
        QTest::mouseRelease(m_scope, Qt::LeftButton, Qt::NoModifier, QPoint(300, 100));
        // Zooming began with the normal window 0..1000, and the refused rectangle leaves it alone.
        // In pick mode the same drag direction is accepted.
        QCOMPARE(m_scope->m_dZoomLast, 1000.0);
        QTest::mousePress(m_scope, Qt::LeftButton, Qt::NoModifier, QPoint(160, 60));
        QTest::mouseMove(m_scope, QPoint(510, 260));
        QTest::mouseRelease(m_scope, Qt::LeftButton, Qt::NoModifier, QPoint(510, 260));
        QCOMPARE(m_scope->m_dZoomFirst, 0.0);
        // The drag covers 350 of 700 pixels from the left edge, so half of the 1000 samples
        // remain.
        QCOMPARE(m_scope->m_dZoomLast, 500.0);
        m_scope->SetZoomMode(FALSE);
        QCOMPARE(m_scope->m_dZoomLast, 0.0);
    }

    void saveAsBitmap()
    {
        Make();
        FourTraces(2000);
        m_scope->m_nLast = 2000;
        const QString dir = testenv::ScratchDir("vscope-bmp");
        QVERIFY(m_scope->SaveAsBitmap(dir + "/scope.bmp"));
        const QImage back(dir + "/scope.bmp");
        QCOMPARE(back.size(), QSize(1020, 508));
        // This point lies outside the plot and has the grey of the surround, not the white set as
        // m_crBackground.
        QCOMPARE(back.pixelColor(5, 5), QColor(232, 232, 232));
        QFile file(dir + "/scope.bmp");
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.read(2), QByteArray("BM"));

        QStringList shown;
        // Catches the message instead of letting a dialog wait for someone to close it.
        platform::SetPromptHandler([&](const platform::PromptRequest& r) {
            shown << r.text;
            return platform::PromptAnswer{};
        });
        QVERIFY(!m_scope->SaveAsBitmap(dir + "/missing/scope.bmp"));
        QCOMPARE(shown, QStringList{"Unable to open the file when saving bitmap"});
        QVERIFY(!QFile::exists(dir + "/missing/scope.bmp"));
    }

    void screenshots()
    {
        Make();
        // Parent and scope are enlarged together, so the plot limits noted at Make() do not hold
        // in this test.
        m_parent->resize(1280, 720);
        m_scope->setGeometry(0, 0, 1280, 720);
        FourTraces(4000);
        FillBits(m_scope->m_BitChannels[0], 4000, 0x0007, {"DI1 S-ON", "DI2 ALM-RST", "DI3 P-OT"},
                 {RGB(128, 0, 128), RGB(0, 128, 128), RGB(128, 128, 0)}, 700);
        FillBits(m_scope->m_BitChannels[1], 4000, 0x0003, {"DO1 S-RDY", "DO2 COIN"},
                 {RGB(200, 0, 100), RGB(0, 100, 200)}, 450);
        m_scope->m_nLast = 4000;
        m_scope->m_bShowTrigger = TRUE;
        m_scope->m_nTriggerSample = 1000;
        m_scope->FillDivisionCombo();
        // Ten divisions of 400 show the whole 4000 samples.
        m_scope->SelectDivision(400);
        // The pictures are meant for the eye: the test checks that they are saved, not what they
        // show.
        QVERIFY(m_scope->grab().save(testenv::ShotPath("scope-normal.png"), "PNG"));

        m_scope->SetZoomMode(TRUE);
        QTest::mousePress(m_scope, Qt::LeftButton, Qt::NoModifier, QPoint(300, 80));
        QTest::mouseMove(m_scope, QPoint(700, 400));
        QTest::mouseRelease(m_scope, Qt::LeftButton, Qt::NoModifier, QPoint(700, 400));
        // The exact range is left open; it is enough that the drag has narrowed the window.
        QVERIFY(m_scope->m_dZoomLast < 4000);
        m_scope->ResetCursors();
        m_scope->m_nCursorMode = 1;
        m_scope->m_bTipMode = TRUE;
        QTest::mouseMove(m_scope, QPoint(600, 200));
        QVERIFY(m_scope->grab().save(testenv::ShotPath("scope-zoom.png"), "PNG"));
        QVERIFY(QFile::exists(testenv::ShotPath("scope-zoom.png")));
    }

    // Chinese names come from a font with taller lines: each value still stands beside its name.
    void tipWithChineseNames()
    {
        Make();
        m_parent->resize(1280, 720);
        m_scope->setGeometry(0, 0, 1280, 720);
        FourTraces(4000);
        const char* names[] = {"速度指令", "母线电压", "平均负载率", "电机转速"};
        for (int c = 0; c < 4; ++c)
            m_scope->m_Channels[c].SetName(QString::fromUtf8(names[c]));
        m_scope->m_nLast = 4000;
        m_scope->FillDivisionCombo();
        m_scope->SelectDivision(400);
        m_scope->m_bTipMode = TRUE;
        const QPoint at(500, 150);
        // Built and sent by hand, so the move reaches the scope directly and is handled before the
        // next line.
        QMouseEvent move(QEvent::MouseMove, at, m_scope->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(m_scope, &move);
        QCOMPARE(m_scope->m_ptTip, (POINT{500, 150}));
        QVERIFY(m_scope->grab().save(testenv::ShotPath("scope-tip-chinese.png"), "PNG"));
    }
};

// Supplies main() with a QApplication and runs the private slots. As the class with Q_OBJECT sits
// in a .cpp file, its moc output has to be included below.
QTEST_MAIN(VScopeTest)
#include "VScopeTest.moc"
