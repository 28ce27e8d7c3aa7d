// Tessvane's drawing control as a widget: pictures painted into images, cursors, scale labels,
// zoom and the spectrum pick through real mouse and key events, the read-out, the snapshot file
// and screenshots.
#include "scope/tessvane/VScope.h"

#include "../ScopeTestSupport.h"
#include "../ScopeWidgetTestSupport.h"
#include "platform/LangText.h"
#include "platform/UserPrompt.h"
#include "shell/controls/MyEdit.h"
#include "support/TestEnv.h"

#include <QApplication>
#include <QFile>
#include <QTest>

#include <cmath>
#include <cstring>

using namespace tessvane;
using scopetest::Agent;
using scopetest::C;
using scopetest::ColumnHas;
using scopetest::Parent;

namespace {

// The Tessvane channel colours CH1..CH4.
constexpr COLORREF kColors[4] = {0x0000FF, 0x00FFFF, 0xCBC0FF, 0x00FF00};

// AutoScale takes no arguments and works on what the channel holds, so it comes last, after the
// samples and their count. n must not exceed the channel's sample capacity; nothing here checks
// it.
void Fill(CChannel& c, int n, const QString& name, COLORREF color, double (*f)(int))
{
    for (int i = 0; i < n; ++i)
        c.m_Samples[i] = f(i);
    c.m_nCount = n;
    c.m_strName = name;
    c.m_crColor = color;
    c.AutoScale();
}

// The samples toggle all 16 bits each period, and the even-numbered bits are inverted in every
// second stretch of three periods. With period 100: 0 up to sample 99, 0xFFFF up to 199, 0 up to
// 299, then 0xAAAA, 0x5555, 0xAAAA up to 599, and so on. Neighbouring rows thus differ from sample
// 300 on.
void FillBits(CDIDOChannel& w, int n, DWORD mask, const QStringList& names, const QList<COLORREF>& colors,
              int period)
{
    w.SetBits(mask, names, colors);
    for (int i = 0; i < n; ++i)
        w.m_arrSamples[i] = ((i / period) % 2 ? 0xFFFF : 0) ^ ((i / (period * 3)) % 2 ? 0x5555 : 0);
    w.m_nCount = n;
}

// Both ends of the rectangle count, as QRect's right and bottom are its last column and row:
// QRect(170, 80, 660, 10) covers x 170..829 and y 80..89. The match is exact, so a smoothed edge
// pixel is not counted.
int CountColour(const QImage& image, const QRect& r, COLORREF color)
{
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += image.pixelColor(x, y) == C(color);
    return n;
}

// The read-out box's extent by its fill colour, over the plot (the scale labels' smoothed edges
// outside it can take that colour too).
QRect BoxOf(const QImage& image)
{
    // Starts null and grows by one pixel per match, so a picture without the box gives a null
    // rectangle, which the callers test with isNull(). The scan limits fit the 1000 x 500 control
    // of Make().
    QRect box;
    for (int y = 31; y < 470; ++y)
        for (int x = 161; x < 845; ++x)
            if (image.pixelColor(x, y) == QColor(255, 255, 210))
                box |= QRect(x, y, 1, 1);
    return box;
}

// Copied with memcpy because the header fields lie at offsets such as 2 and 10, which need not be
// aligned for a 32-bit read. The bytes are taken in the host's order, which agrees with the file's
// on a little-endian machine. The caller must have at + 4 bytes.
quint32 U32(const QByteArray& b, int at)
{
    quint32 v = 0;
    std::memcpy(&v, b.constData() + at, 4);
    return v;
}

} // namespace

// Each test builds its own window with Make(), fills channels directly through the control's
// public members, then checks either the members after mouse events or the pixels of
// RenderImage(). Pixel positions come from the scope:: mapping functions or from the fixed plot of
// the default size.
class TvVScopeTest : public QObject
{
    Q_OBJECT

    Parent* m_parent = nullptr;
    // Set anew by Make(). cleanup() deletes just the parent, so a test must call Make() before it
    // touches this pointer.
    CVScope* m_scope = nullptr;

    // A 1000 x 500 control, white as the view makes it: plot 160..840 x 30..470.
    void Make(int width = 1000, int height = 500)
    {
        // Deleting null is allowed, so the first call and a repeated call in one test both work.
        delete m_parent;
        m_parent = new Parent;
        m_parent->resize(width, height);
        m_scope = new CVScope;
        m_scope->Create(QString(), QString(), 0, RECT{0, 0, width, height}, m_parent, IDC_SCOPE_VSCOPE);
        // The view leaves zoom mode on a right click.
        m_parent->onMessage = [this](UINT msg) {
            // Reads m_scope when the message arrives, not when the handler is set.
            // zoomAndRightClickRestore depends on this answer: the control reports the click, and
            // the parent ends the zoom.
            if (msg == WM_SCOPE_RBUTTON_DOWN)
                m_scope->SetZoomMode(FALSE);
        };
        m_scope->m_crBackground = RGB(255, 255, 255);
        m_parent->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_parent));
    }

    // Four shapes with very different ranges: about ±3000, about ±100, a ramp 0..999 that restarts
    // every 1000 samples, and a status word that changes between 0x0231 and 0x0237 every 500
    // samples.
    void FourTraces(int n)
    {
        Fill(m_scope->m_Channels[0], n, "CH1 speed", kColors[0],
             [](int i) { return 3000 * std::sin(i / 300.0); });
        Fill(m_scope->m_Channels[1], n, "CH2 torque", kColors[1],
             [](int i) { return 80 * std::cos(i / 130.0) + 20 * std::sin(i / 17.0); });
        Fill(m_scope->m_Channels[2], n, "CH3 position", kColors[2], [](int i) { return double(i % 1000); });
        Fill(m_scope->m_Channels[3], n, "CH4 6041 status", kColors[3],
             [](int i) { return double((i / 500) % 2 ? 0x0237 : 0x0231); });
        // The window ends at n, one past the last filled index. Zoom and pick positions in the
        // tests are worked out from this 0..n window.
        m_scope->m_nStart = 0;
        m_scope->m_nEnd = n;
    }

    // Each mask has as many set bits as there are names and colours: 0x003F goes with six, 0x000F
    // with four. The differing periods, 700 and 450, keep most DI and DO edges apart.
    void SixAndFourBits(int n)
    {
        FillBits(m_scope->m_DIChannel, n, 0x003F, {"DI1", "DI2", "DI3", "DI4", "DI5", "DI6"},
                 {RGB(128, 0, 128), RGB(0, 128, 128), RGB(128, 128, 0), RGB(200, 0, 0), RGB(0, 0, 200),
                  RGB(90, 90, 0)},
                 700);
        FillBits(m_scope->m_DOChannel, n, 0x000F, {"DO1", "DO2", "DO3", "DO4"},
                 {RGB(200, 0, 100), RGB(0, 100, 200), RGB(100, 200, 0), RGB(50, 50, 50)}, 450);
    }

private slots:
    void initTestCase()
    {
        platform::SetLanguageTextFile(testenv::BinDir() + "/tessvane/RoruZiza/english_US.ini");
    }

    // QtTest calls this after each test, also after a failed one. The prompt handler has to go as
    // well: the one in bitmapSnapshot refers to a local list that no longer exists once the test
    // returns.
    void cleanup()
    {
        delete m_parent;
        m_parent = nullptr;
        platform::SetPromptHandler({});
    }

    void layoutFollowsTheBitRows()
    {
        Make();
        FourTraces(1000);
        // RenderImage() works out m_rcPlot and m_rcBits as it paints, so the rectangles are read
        // after it.
        m_scope->RenderImage();
        QCOMPARE(m_scope->m_rcPlot, (RECT{160, 30, 840, 470}));
        FillBits(m_scope->m_DIChannel, 1000, 0x0003, {"a", "b"}, {RGB(1, 1, 1), RGB(2, 2, 2)}, 100);
        QImage image = m_scope->RenderImage();
        // Two bit rows of 20 pixels and a margin of 50 leave the bottom at 410. The height is then
        // 410 - 30 = 380, which still divides by ten.
        QCOMPARE(m_scope->m_rcPlot.bottom, 500 - 2 * 20 - 50);
        // The frame of the bit rows and the plot, both in the grid grey.
        QCOMPARE(image.pixelColor(500, m_scope->m_rcBits.bottom), QColor(100, 100, 100));
        QCOMPARE(image.pixelColor(500, m_scope->m_rcPlot.bottom), QColor(100, 100, 100));
        // The bottom scale label stands on the bottom grid line.
        QCOMPARE((m_scope->m_rcPlot.bottom - m_scope->m_rcPlot.top) % 10, 0);
    }

    void decimationKeepsSpikes()
    {
        Make();
        CChannel& c = m_scope->m_Channels[0];
        c.m_Samples[40001] = 10; // one odd sample: stepping by 30 would skip it
        c.m_nCount = kScopeSampleCapacity;
        c.m_crColor = kColors[0];
        // A fixed scale instead of AutoScale: on -1..11 the spike of 10 stands near the top of the
        // plot and the zero samples near its bottom, so the two cannot be confused in the check.
        c.m_dMin = -1;
        c.m_dMax = 11;
        m_scope->m_nStart = 0;
        m_scope->m_nEnd = kScopeSampleCapacity;
        QImage image = m_scope->RenderImage();
        const int x = scope::SampleToX(m_scope->m_rcPlot, 40001, 0, kScopeSampleCapacity);
        const int y = scope::ValueToY(m_scope->m_rcPlot, 10, -1, 11);
        QVERIFY(ColumnHas(image, x, y - 1, y + 1, kColors[0]));
        // Three columns further on the colour must be gone at that height, which shows that the
        // spike is kept narrow and not spread over its neighbours.
        QVERIFY(!ColumnHas(image, x + 3, y - 1, y + 1, kColors[0]));

        // A one-sample pulse of a DI bit shows as an edge in its column.
        CDIDOChannel& di = m_scope->m_DIChannel;
        di.m_arrSamples[40001] = 1;
        di.m_nCount = kScopeSampleCapacity;
        di.SetBits(0x0001, {"DI1"}, {RGB(0, 160, 160)});
        image = m_scope->RenderImage();
        // A high bit is drawn 10 pixels above its row's baseline. x from the analogue check still
        // serves here, because bit rows change the plot's height and not its left and right edges.
        const int high = scope::BitRowBaseline(m_scope->m_rcBits, 0) - 10;
        QVERIFY(ColumnHas(image, x, high - 1, high + 1, RGB(0, 160, 160)));
        QVERIFY(!ColumnHas(image, x + 3, high - 1, high + 1, RGB(0, 160, 160)));

        // Window 0..1999: every sample, the spike at its own pixel.
        di.Clear();
        c.m_Samples[40001] = 0;
        c.m_Samples[1001] = 10;
        m_scope->m_nEnd = 1999;
        image = m_scope->RenderImage();
        const int x2 = scope::SampleToX(m_scope->m_rcPlot, 1001, 0, 1999);
        // y was worked out before the DI row shortened the plot. It holds again because the bits
        // were cleared before this picture.
        QVERIFY(ColumnHas(image, x2, y - 1, y + 1, kColors[0]));
        c.m_Samples[1001] = 0;
    }

    void fewSamplesAndTheFirstValidOne()
    {
        Make();
        // Five samples: the trace is drawn, no time-grid line (the division would be 0).
        Fill(m_scope->m_Channels[0], 5, "few", kColors[0], [](int i) { return double(i); });
        m_scope->m_nStart = 0;
        m_scope->m_nEnd = 5;
        QImage image = m_scope->RenderImage();
        QVERIFY(CountColour(image, QRect(161, 31, 678, 438), kColors[0]) > 0);
        // Between two horizontal grid lines the plot holds no grey dot of a vertical line.
        QCOMPARE(CountColour(image, QRect(170, 80, 660, 10), RGB(100, 100, 100)), 0);
        // The frame and the value grid are still drawn.
        QCOMPARE(image.pixelColor(160, 300), QColor(100, 100, 100));

        // A ramp from sample 0, valid from sample 100: nothing left of it, no read-out there.
        Fill(m_scope->m_Channels[0], 1000, "ramp", kColors[0], [](int) { return 1.0; });
        // With the window 0..999 sample 100 falls at about x 228. The first count below covers
        // columns 161..226 and so stops just short of the trace's first column.
        m_scope->m_nEnd = 999;
        m_scope->m_nFirstSample = 100;
        image = m_scope->RenderImage();
        const int x100 = scope::SampleToX(m_scope->m_rcPlot, 100, 0, 999);
        QCOMPARE(CountColour(image, QRect(161, 31, x100 - 162, 438), kColors[0]), 0);
        QVERIFY(CountColour(image, QRect(x100 + 1, 31, 100, 438), kColors[0]) > 0);
        // The two mouse positions, 20 pixels either side of sample 100, stand for about samples 70
        // and 129: one before the first valid sample, one after it.
        m_scope->m_bCrosshair = TRUE;
        QTest::mouseMove(m_scope, QPoint(x100 - 20, 200));
        QVERIFY(BoxOf(m_scope->RenderImage()).isNull());
        QTest::mouseMove(m_scope, QPoint(x100 + 20, 200));
        QVERIFY(!BoxOf(m_scope->RenderImage()).isNull());
    }

    void cursorsDragAndTellTheParent()
    {
        Make();
        FourTraces(1000);
        m_scope->m_nCursorKind = 1;
        m_scope->ResetCursors();
        const int a = m_scope->m_nTimeCursorA;
        // Pressed four pixels beside the line to show that a near hit takes hold of cursor A. The
        // drag then sets the cursor to the mouse's own x, 400, without keeping that offset of
        // four.
        QTest::mousePress(m_scope, Qt::LeftButton, Qt::NoModifier, QPoint(a + 4, 200));
        QCOMPARE(m_scope->m_nDragCursor, 1);
        QTest::mouseMove(m_scope, QPoint(400, 200));
        QCOMPARE(m_scope->m_nTimeCursorA, 400);
        QVERIFY(m_parent->Count(WM_SCOPE_CURSOR_CHANGED) >= 1);
        QTest::mouseRelease(m_scope, Qt::LeftButton, Qt::NoModifier, QPoint(400, 200));
        QCOMPARE(m_scope->m_nDragCursor, 0);
        const QImage image = m_scope->RenderImage();
        QVERIFY(ColumnHas(image, 400, 100, 300, RGB(255, 0, 128)));
        // A right click: 5025, then 5024 while cursors show.
        m_parent->messages.clear();
        // The message list was emptied just before, so the notices sent during the drag do not
        // count and the comparison fixes both the messages and their order.
        QTest::mouseClick(m_scope, Qt::RightButton, Qt::NoModifier, QPoint(500, 200));
        QCOMPARE(m_parent->messages, (std::vector<UINT>{WM_SCOPE_RBUTTON_DOWN, WM_SCOPE_CURSOR_CHANGED}));
    }

    void scaleLabelEditor()
    {
        Make();
        FourTraces(1000);
        CChannel& ch1 = m_scope->m_Channels[0];
        ch1.m_dMin = -10;
        ch1.m_dMax = 10;
        // A reference, so type() uses the plot as it is laid out at the time of each click.
        const RECT& p = m_scope->m_rcPlot;
        // Opens the editor by a click on the topmost label of the first channel, 40 pixels left of
        // the plot, replaces the text and confirms with Return. Pending events are run before the
        // caller looks at the result.
        auto type = [&](const QString& text) {
            QTest::mouseClick(m_scope, Qt::LeftButton, Qt::NoModifier, QPoint(p.left - 40, p.top));
            QVERIFY(m_scope->m_Edit && m_scope->m_Edit->isVisible());
            QCOMPARE(m_scope->m_Edit->objectName(), QString("1"));
            m_scope->m_Edit->setText(text);
            QTest::keyClick(m_scope->m_Edit, Qt::Key_Return);
            QCoreApplication::processEvents();
        };
        type("12.5");
        // The span of 22.5 has ten divisions of 2.25. Moving it up by 1 gives -9 = -4 x 2.25 and
        // 13.5 = 6 x 2.25, so the span is kept and zero falls on a line.
        QCOMPARE(ch1.m_dMin, -9.0); // (-10, 12.5) with zero on a grid line
        QCOMPARE(ch1.m_dMax, 13.5);
        QVERIFY(!m_scope->m_Edit->isVisible());
        // The channel is counted from 1 and the label from 0 at the top, hence 1 and 0 for the
        // first channel's maximum.
        QCOMPARE(m_scope->m_nEditChannel, 1);
        QCOMPARE(m_scope->m_nEditLabel, 0);

        // -20 is a number but lies below the minimum of -9, so it cannot be a maximum.
        type("-20");
        QVERIFY(m_scope->m_Edit->isVisible()); // refused: open for correction
        QCOMPARE(ch1.m_dMax, 13.5);
        // A click elsewhere commits the edit: still refused, still open.
        m_scope->m_Edit->setText("1e3");
        // Unlike -20, the text 1e3 is not taken as a number at all, so leaving the field ends the
        // edit.
        QTest::mouseClick(m_scope, Qt::LeftButton, Qt::NoModifier, QPoint(500, 200));
        QVERIFY(!m_scope->m_Edit->isVisible()); // not a number: closed without change
        QCOMPARE(ch1.m_dMax, 13.5);

        // No label editing in zoom mode or while recording continuously.
        m_scope->m_bContinuous = TRUE;
        // The same spot opened the editor in type(), so the flag alone makes the difference.
        QTest::mouseClick(m_scope, Qt::LeftButton, Qt::NoModifier, QPoint(p.left - 40, p.top));
        QVERIFY(!m_scope->m_Edit->isVisible());
    }

    void zoomAndRightClickRestore()
    {
        Make();
        FourTraces(4000);
        const QImage before = m_scope->RenderImage();
        const double min0 = m_scope->m_Channels[0].m_dMin, max0 = m_scope->m_Channels[0].m_dMax;
        m_scope->SetZoomMode(TRUE);
        // The plot is 680 pixels wide for 4000 samples. x 330 is 170 pixels in, a quarter, so
        // sample 1000; x 500 is the middle, so sample 2000.
        QTest::mousePress(m_scope, Qt::LeftButton, Qt::NoModifier, QPoint(330, 100));
        QTest::mouseMove(m_scope, QPoint(500, 300));
        QTest::mouseRelease(m_scope, Qt::LeftButton, Qt::NoModifier, QPoint(500, 300));
        QCOMPARE(m_scope->m_dZoomStart, 1000.0);
        QCOMPARE(m_scope->m_dZoomEnd, 2000.0);
        QVERIFY(m_scope->RenderImage() != before);
        // A band under the tracker's minimum size does nothing.
        QTest::mousePress(m_scope, Qt::LeftButton, Qt::NoModifier, QPoint(330, 100));
        QTest::mouseRelease(m_scope, Qt::LeftButton, Qt::NoModifier, QPoint(340, 110));
        QCOMPARE(m_scope->m_dZoomEnd, 2000.0);

        // The control tells the parent, whose handler from Make() calls SetZoomMode(FALSE). That
        // brings back the scales and the window, and comparing whole pictures also catches any
        // other state left changed.
        QTest::mouseClick(m_scope, Qt::RightButton, Qt::NoModifier, QPoint(500, 200));
        QVERIFY(!m_scope->m_bZoomMode);
        QCOMPARE(m_scope->m_Channels[0].m_dMin, min0);
        QCOMPARE(m_scope->m_Channels[0].m_dMax, max0);
        QCOMPARE(m_scope->RenderImage(), before);
    }

    void fftPickHandsTheSamplesOver()
    {
        Make();
        FourTraces(680);
        // 680 samples over 680 pixels make one sample per pixel, so the drag from x 560 to 260
        // picks 300 samples.
        std::vector<FftPick> picks;
        m_scope->SetFftHandler([&](const FftPick& pick) { picks.push_back(pick); });
        m_scope->m_bFftSelect = TRUE;
        // A left drag also serves the zoom, so zoom mode is off while the pick is tested.
        m_scope->m_bZoomMode = FALSE;
        QTest::mousePress(m_scope, Qt::LeftButton, Qt::NoModifier, QPoint(560, 300));
        QTest::mouseMove(m_scope, QPoint(260, 100)); // inverted: allowed
        QTest::mouseRelease(m_scope, Qt::LeftButton, Qt::NoModifier, QPoint(260, 100));
        QCOMPARE(int(picks.size()), 1);
        QCOMPARE(picks[0].names.size(), 4);
        // One flat array holds the values of all four channels: 4 x 300 = 1200.
        QCOMPARE(int(picks[0].values.size()), 4 * 300);
    }

    void readoutFlipsAndFeedsTheWords()
    {
        Make();
        FourTraces(1000);
        Agent agent;
        m_scope->m_pWordAgent = &agent;
        m_scope->m_bCrosshair = TRUE;
        QTest::mouseMove(m_scope, QPoint(300, 100));
        QRect box = BoxOf(m_scope->RenderImage());
        QVERIFY(box.left() > 300 && box.top() > 100); // right of and below the mouse
        QVERIFY(!agent.status.empty());
        // x 300 stands for about sample 205, where the status trace is still 0x0231 = 561, so the
        // agent is handed 100561.
        const int i = scope::SampleAtX(m_scope->m_rcPlot, 0, 1000, 300);
        QCOMPARE(agent.status.back(), 100000 + int(m_scope->m_Channels[3].m_Samples[i]));
        QVERIFY(agent.control.empty());

        // Close to the plot's lower right corner there is no room for the box right of and below
        // the mouse, so it has to change sides in both directions.
        QTest::mouseMove(m_scope, QPoint(830, 460));
        box = BoxOf(m_scope->RenderImage());
        QVERIFY(box.left() < 700 && box.right() <= 835); // left of the mouse
        QVERIFY(box.top() < 400 && box.bottom() <= 466); // and above it
        // The crosshair line at the sample's x.
        QVERIFY(ColumnHas(m_scope->RenderImage(), 830, 40, 60, RGB(64, 128, 128)) ||
                ColumnHas(m_scope->RenderImage(), 829, 40, 60, RGB(64, 128, 128)));
        // Outside the plot: no read-out.
        QTest::mouseMove(m_scope, QPoint(900, 200));
        // (-1, -1) stands for no crosshair. x 900 is still inside the control but right of the
        // plot, which ends at 840.
        QCOMPARE(m_scope->m_ptCrosshair, (POINT{-1, -1}));
        QVERIFY(BoxOf(m_scope->RenderImage()).isNull());
    }

    void bitmapSnapshot()
    {
        // The odd width makes the row padding matter: 1001 pixels take 3003 bytes, and each row is
        // filled up to 3004.
        Make(1001, 500);
        FourTraces(2000);
        const QString dir = testenv::ScratchDir("tv-vscope-bmp");
        QVERIFY(m_scope->SaveBitmap(dir + "/scope.bmp"));
        const QImage back(dir + "/scope.bmp");
        const QImage painted = m_scope->RenderImage().convertToFormat(QImage::Format_RGB32);
        // Both pictures are brought to one format first, since QImage's comparison should see
        // colours and not a difference in storage.
        QCOMPARE(back.convertToFormat(QImage::Format_RGB32), painted);
        QFile file(dir + "/scope.bmp");
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray b = file.readAll();
        // (24024 + 31) / 32 = 751 whole words, times 4 gives 3004 bytes a row, times 500 gives
        // 1502000. With the 54 header bytes the file has 1502054.
        const quint32 imageSize = ((24 * 1001 + 31) / 32) * 4 * 500;
        QCOMPARE(b.left(2), QByteArray("BM"));
        QCOMPARE(U32(b, 2), quint32(14 + 40 + imageSize)); // no colour table at 24 bits
        QCOMPARE(U32(b, 10), quint32(14 + 40));
        QCOMPARE(U32(b, 14), quint32(40));
        QCOMPARE(U32(b, 34), imageSize);
        QCOMPARE(quint32(b.size()), 14 + 40 + imageSize);

        QStringList shown;
        platform::SetPromptHandler([&](const platform::PromptRequest& r) {
            // Text and caption are joined by a bar, so the expected string ending in the bar also
            // checks that the caption is empty.
            shown << r.text + "|" + r.caption;
            return platform::PromptAnswer{};
        });
        // The folder was never made, so opening the file fails. The call must return false, show
        // one message and leave nothing behind.
        QVERIFY(!m_scope->SaveBitmap(dir + "/missing/scope.bmp"));
        QCOMPARE(shown, QStringList{"Unable to open the file when saving bitmap|"});
        QVERIFY(!QFile::exists(dir + "/missing/scope.bmp"));
    }

    void screenshots()
    {
        Make(1280, 720);
        FourTraces(4000);
        SixAndFourBits(4000);
        m_scope->m_bShowTrigger = TRUE;
        m_scope->m_nTriggerIndex = 1000;
        // grab() takes the widget as it paints itself, while the other tests look at
        // RenderImage().
        QImage normal = m_scope->grab().toImage();
        const int xt = scope::SampleToX(m_scope->m_rcPlot, 1000, 0, 4000);
        QVERIFY(ColumnHas(normal, xt, 31, 37, RGB(179, 0, 0)));
        QVERIFY(normal.save(testenv::ShotPath("tvscope-normal.png"), "PNG"));

        m_scope->SetZoomMode(TRUE);
        QTest::mousePress(m_scope, Qt::LeftButton, Qt::NoModifier, QPoint(300, 80));
        QTest::mouseMove(m_scope, QPoint(700, 400));
        QTest::mouseRelease(m_scope, Qt::LeftButton, Qt::NoModifier, QPoint(700, 400));
        QVERIFY(m_scope->m_dZoomEnd < 4000);
        m_scope->ResetCursors();
        m_scope->m_nCursorKind = 1;
        m_scope->m_bCrosshair = TRUE;
        QTest::mouseMove(m_scope, QPoint(600, 200));
        QVERIFY(m_scope->grab().save(testenv::ShotPath("tvscope-zoom.png"), "PNG"));

        // A comparison waveform over the live one, in black on the live scales.
        m_scope->SetZoomMode(FALSE);
        m_scope->m_nCursorKind = 0;
        for (int c = 0; c < 4; ++c) {
            CChannel& cmp = m_scope->m_CmpChannels[c];
            const CChannel& live = m_scope->m_Channels[c];
            // The copy runs 150 samples ahead of the live trace at 0.8 of its height, so both stay
            // visible. The modulo wraps the end round: i = 3900 takes live sample 50.
            for (int i = 0; i < 4000; ++i)
                cmp.m_Samples[i] = live.m_Samples[(i + 150) % 4000] * 0.8;
            cmp.m_nCount = 4000;
            cmp.m_strName = QString("Cmp%1-").arg(c + 1) + live.m_strName;
            cmp.m_crColor = 0;
        }
        m_scope->m_bShowCompare = TRUE;
        // The read-out follows the mouse, so this keeps its box out of the left 100 columns where
        // the black pixels are counted next.
        QTest::mouseMove(m_scope, QPoint(500, 300));
        const QImage compare = m_scope->grab().toImage();
        QVERIFY(CountColour(compare, QRect(161, 31, 100, 300), 0) > 50);
        QVERIFY(compare.save(testenv::ShotPath("tvscope-compare.png"), "PNG"));
    }
};

// Supplies main() with a QApplication, which the widgets need, and runs the private slots in the
// order they are declared.
QTEST_MAIN(TvVScopeTest)
#include "VScopeTest.moc"
