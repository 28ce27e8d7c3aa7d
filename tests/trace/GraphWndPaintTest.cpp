// The trace window's paint and picture export on the real widget (offscreen).
#include "trace/BmpFile.h"
#include "trace/GraphWnd.h"

#include "platform/UserPrompt.h"
#include "support/TestEnv.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QtEndian>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace wavrel;

namespace {

// Shared by the tests of this program, since Qt allows one application object at a time. The
// argument storage is static because QApplication goes on referring to it.
QApplication& App()
{
    static int argc = 1;
    static char name[] = "wavrel_window_tests";
    static char* argv[] = {name, nullptr};
    // Never destroyed: shown windows must not be torn down after Qt's own statics at exit.
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

// A window of 640 × 320 (client 640 × 300) on a parent, as a dialog places it.
struct Window
{
    Window()
    {
        parent.resize(700, 400);
        wnd = new CGraphWnd;
        wnd->Create("", "", WS_CHILD | WS_VISIBLE, RECT{0, 0, 640, 320}, &parent, 0xFFFF, nullptr);
        parent.show();
    }
    // name is const, so CreateNewCurve gets a local copy to work with.
    ICurveBase* Curve(const QString& name, COLORREF colour)
    {
        QString n = name;
        ICurveBase* c = wnd->CreateNewCurve(n, 0);
        c->SetColor(colour);
        return c;
    }
    CGraphModel& M() { return wnd->Model(); }
    // Returns the window's image by reference, not a copy. Read the pixels you need before the
    // next paint.
    const QImage& Paint()
    {
        wnd->RenderSnapshot();
        return wnd->Snapshot();
    }
    // Must come before parent, because members are built in order and a widget needs the
    // application first.
    QApplication& app = App();
    QWidget parent;
    CGraphWnd* wnd = nullptr; // owned by the parent
};

int CountColour(const QImage& img, QColor c, QRect area = {})
{
    // A default QRect is null and stands for the whole image. right() and bottom() are the last
    // pixel inside a QRect, which is why both loops use <=.
    if (area.isNull())
        area = img.rect();
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += img.pixelColor(x, y) == c;
    return n;
}

// Reads back which samples the last paints marked as drawn. With no mark set, lo and hi are left
// untouched, so callers preset them to -1.
int ValidPoints(ICurveBase* c, int* lo = nullptr, int* hi = nullptr)
{
    int n = 0;
    for (int i = 0; i < kMaxSamples; ++i)
        if (c->GetPoints()[i].valid) {
            if (lo && n == 0)
                *lo = i;
            if (hi)
                *hi = i;
            ++n;
        }
    return n;
}

void Ramp(ICurveBase* c, int n, float scale = 1.0f)
{
    for (int i = 0; i < n; ++i)
        c->AddData(float(i) * scale);
}

// Records prompts and answers each with its default, so no message box waits for a user. The
// handler is global: keep one log alive at a time.
struct PromptLog
{
    PromptLog()
    {
        platform::SetPromptHandler([this](const platform::PromptRequest& r) {
            requests.push_back(r);
            return platform::DefaultAnswer(r);
        });
    }
    // The handler holds this pointer, so it must be removed before the log goes away.
    ~PromptLog() { platform::SetPromptHandler({}); }
    std::vector<platform::PromptRequest> requests;
};

} // namespace

TEST(CGraphWndPaint, ClientRectangleAndSurfacesFollowTheSize)
{
    Window w;
    EXPECT_EQ(w.wnd->objectName(), QStringLiteral("21000"));
    // The scroll bar takes the lowest 20 pixels, so the client area is 20 less than the window's
    // height. The same holds after the resize: 220 becomes 200, with the bar at y = 200.
    EXPECT_EQ(w.M().ClientRect(), (RECT{0, 0, 640, 300}));
    EXPECT_EQ(w.Paint().size(), QSize(640, 300));
    w.wnd->resize(500, 220);
    EXPECT_EQ(w.M().ClientRect(), (RECT{0, 0, 500, 200}));
    EXPECT_EQ(w.Paint().size(), QSize(500, 200));
    EXPECT_EQ(w.wnd->findChild<QWidget*>(QStringLiteral("21001"))->geometry(), QRect(0, 200, 500, 20));
}

TEST(CGraphWndPaint, MarginsFollowScalesLegendAndTriggerLine)
{
    Window w;
    struct Case
    {
        int curves;
        int left, right;
    };
    // Scales go left and right in turn. The first on a side makes the margin 75 and each further
    // one adds 65, up to 205. With seven curves the left side has four scales but stays at the
    // width for three.
    for (Case k : {Case{0, 50, 50}, Case{1, 75, 50}, Case{2, 75, 75}, Case{3, 140, 75}, Case{4, 140, 140},
                   Case{7, 205, 205}}) {
        SCOPED_TRACE(k.curves);
        w.wnd->RemoveAll();
        for (int i = 0; i < k.curves; ++i)
            w.Curve(QString::number(i), RGB(255, 0, 0))->ShowAxis(1);
        // The margins are read after a paint, so each case paints once its curves are in place.
        w.Paint();
        EXPECT_EQ(w.M().m_nLeftMargin, k.left);
        EXPECT_EQ(w.M().m_nRightMargin, k.right);
    }
    // Top: legend rows of 18 pixels below 10; the trigger line adds 18.
    w.wnd->RemoveAll();
    w.Paint();
    EXPECT_EQ(w.M().m_nTopMargin, 10); // legend on, nothing to list
    // Four names fit in one legend row, so the margin is 10 + 18 = 28. The fifth curve opens a
    // second row and makes it 46.
    for (int i = 0; i < 4; ++i)
        w.Curve(QString::number(i), RGB(255, 0, 0));
    w.Paint();
    EXPECT_EQ(w.M().m_nTopMargin, 28);
    w.Curve(QStringLiteral("5th"), RGB(255, 0, 0));
    w.Paint();
    EXPECT_EQ(w.M().m_nTopMargin, 46);
    w.wnd->ShowTrigInfo(1);
    w.Paint();
    EXPECT_EQ(w.M().m_nTopMargin, 64);
    w.wnd->ShowName(0);
    w.Paint();
    // The trigger line alone gives 10 + 18 = 28. With both legend and trigger line off the margin
    // is a fixed 20, not 10.
    EXPECT_EQ(w.M().m_nTopMargin, 28);
    w.wnd->ShowTrigInfo(0);
    w.Paint();
    EXPECT_EQ(w.M().m_nTopMargin, 20);
}

TEST(CGraphWndPaint, ScaleLabelsAndTheirColour)
{
    EXPECT_EQ(CGraphWnd::ScaleLabel(2000000.0f), QStringLiteral("2.00e+06"));
    // From a magnitude of one million, limit included and either sign, labels switch to exponent
    // form. Below that they have three decimals.
    EXPECT_EQ(CGraphWnd::ScaleLabel(-1000000.0f), QStringLiteral("-1.00e+06"));
    EXPECT_EQ(CGraphWnd::ScaleLabel(999999.5f), QStringLiteral("999999.500"));
    EXPECT_EQ(CGraphWnd::ScaleLabel(-0.25f), QStringLiteral("-0.250"));

    Window w;
    w.wnd->ShowName(0);
    ICurveBase* left = w.Curve(QStringLiteral("a"), RGB(255, 0, 255));
    ICurveBase* right = w.Curve(QStringLiteral("b"), RGB(0, 255, 255));
    left->ShowAxis(1);
    right->ShowAxis(1);
    const QImage& img = w.Paint();
    // Left scale text within x 5..68, the right one from the right edge's scale column.
    EXPECT_GT(CountColour(img, QColor(255, 0, 255), QRect(5, 0, 64, 300)), 20);
    // No samples were added and the legend is off, so the scales account for the curves' colours
    // in the image.
    EXPECT_EQ(CountColour(img, QColor(255, 0, 255), QRect(80, 0, 560, 300)), 0);
    EXPECT_GT(CountColour(img, QColor(0, 255, 255), QRect(640 - 69, 0, 69, 300)), 20);
}

// Checks which samples a paint picks by looking at the valid marks, not at pixels.
TEST(CGraphWndPaint, ThinningDrawsAboutAThousandSegments)
{
    Window w;
    ICurveBase* c = w.Curve(QStringLiteral("ramp"), RGB(255, 0, 0));
    Ramp(c, kMaxSamples, 0.01f);
    w.wnd->SetCurDataLen(kMaxSamples);
    struct Case
    {
        int span;
        bool all;
        int step;
    };
    // The step is the span divided by 1000 without remainder: 5000 gives 5, 1999 still 1 and 11999
    // gives 11. Showing all samples forces it to 1.
    for (Case k : {Case{5000, false, 5}, Case{1999, false, 1}, Case{5000, true, 1}, Case{11999, false, 11}}) {
        SCOPED_TRACE(k.span);
        w.wnd->SetXSampNumb(k.span);
        w.wnd->ShowAll(k.all);
        c->ResetPoints(0, kMaxSamples - 1); // a paint clears only the marks of its own span
        w.Paint();
        // The span ends at the data end: first = one before the start.
        const int first = kMaxSamples - 1 - k.span - 1;
        // Drawn indices are multiples of the step, not offsets from the start of the span. The
        // first one drawn is therefore the first multiple at or after the sample before the span.
        int start = first;
        while (start % k.step)
            ++start;
        int lo = -1, hi = -1;
        EXPECT_EQ(ValidPoints(c, &lo, &hi), (kMaxSamples - 1 - start) / k.step + 1);
        EXPECT_EQ(lo, start);
        EXPECT_EQ(hi % k.step, 0);
        // The last sample itself is drawn only if its index is a multiple of the step, so the
        // final mark may lie up to step - 1 samples before it.
        EXPECT_GE(hi, kMaxSamples - k.step);
    }
    // A span in the middle: one sample before and one after it are drawn.
    w.wnd->ShowAll(0);
    w.M().SetSpan(1000.0f, 2999.0f);
    c->ResetPoints(0, kMaxSamples - 1);
    w.Paint();
    int lo = -1, hi = -1;
    // Samples 999 to 3000 are 2002 points. The span of 1999 gives step 1, so none is skipped.
    EXPECT_EQ(ValidPoints(c, &lo, &hi), 2002);
    EXPECT_EQ(lo, 999);
    EXPECT_EQ(hi, 3000);
}

TEST(CGraphWndPaint, StepLineTypesAndHiddenCurves)
{
    Window w;
    w.wnd->ShowName(0);
    ICurveBase* c = w.Curve(QStringLiteral("bit"), RGB(0, 255, 0));
    // 20 units over the 240 pixel high plot make 12 pixels per unit, far enough apart to tell the
    // two levels and the marks from each other.
    c->SetRange(10, -10);
    for (float v : {0.f, 0.f, 0.f, 0.f, 0.f, 5.f, 5.f, 5.f, 5.f, 5.f, 5.f})
        c->AddData(v);
    // 11 samples with 10 intervals fill the plot, 54 pixels each. The only jump, from 0 to 5, lies
    // between samples 4 and 5.
    w.wnd->SetCurDataLen(11);
    w.wnd->SetXSampNumb(10);
    const QColor green(0, 255, 0);
    for (int type : {1, 2}) {
        SCOPED_TRACE(type);
        c->SetLineType(type);
        const QImage& img = w.Paint();
        const int x4 = w.M().XOfTime(4), x5 = w.M().XOfTime(5);
        const int yLow = w.M().YOfValue(c, 0), yHigh = w.M().YOfValue(c, 5);
        // The midpoints are probed because the corners belong to both line types. Halfway along an
        // edge only one of the two paths has drawn.
        const int xMid = (x4 + x5) / 2, yMid = (yLow + yHigh) / 2;
        if (type == 1) { // along the old level, then up at the new sample
            EXPECT_EQ(img.pixelColor(xMid, yLow), green);
            EXPECT_EQ(img.pixelColor(x5, yMid), green);
            EXPECT_NE(img.pixelColor(x4, yMid), green);
            EXPECT_NE(img.pixelColor(xMid, yHigh), green);
        } else { // up at the old sample, then along the new level
            EXPECT_EQ(img.pixelColor(x4, yMid), green);
            EXPECT_EQ(img.pixelColor(xMid, yHigh), green);
            EXPECT_NE(img.pixelColor(x5, yMid), green);
            EXPECT_NE(img.pixelColor(xMid, yLow), green);
        }
        // Level marks for 1.0 and 0.0 at the plot's left edge.
        const int y1 = w.M().YOfValue(c, 1.0f);
        // The curve itself lies on level 0 here, 12 pixels lower, so green at this spot can only
        // come from the mark.
        EXPECT_EQ(img.pixelColor(w.M().m_nLeftMargin + 3, y1 - 2), green);
    }
    c->Show(0);
    // Counts over the whole image, so the level marks must disappear with the line.
    EXPECT_EQ(CountColour(w.Paint(), green), 0);
}

TEST(CGraphWndPaint, TriggerMarkerBackgroundColourAndDots)
{
    Window w;
    w.wnd->ShowName(0);
    ICurveBase* c = w.Curve(QStringLiteral("flat"), RGB(255, 255, 0));
    for (int i = 0; i < 100; ++i)
        c->AddData(0.0f);
    w.wnd->SetCurDataLen(100);
    w.wnd->SetXSampNumb(99);
    const QColor yellow(255, 255, 0);
    // The curve is flat, so its line doesn't reach 8 pixels up. Yellow there means the trigger
    // marker stands at this sample.
    auto above = [&](int index) {
        const POINT p = w.M().PointOf(c, index);
        return w.Paint().pixelColor(p.x, p.y - 8);
    };
    // The arguments run from year to second, and single digits are padded: 9, 5 and 7 become
    // 09:05:07.
    w.wnd->SetTrigTime(26, 12, 31, 9, 5, 7);
    EXPECT_EQ(w.M().m_strTrigTime, QStringLiteral("触发时间: 26/12/31  09:05:07"));
    w.wnd->SetTrigIndex(0);
    // Index 0 means no trigger, so no marker appears even though sample 0 exists.
    EXPECT_EQ(above(0), QColor(0, 0, 0));
    w.wnd->SetTrigIndex(50);
    EXPECT_EQ(above(50), yellow);
    EXPECT_EQ(above(30), QColor(0, 0, 0));

    // Background around the plot only; the plot stays black.
    w.wnd->SetBKColor(RGB(0, 0, 200));
    const QImage& img = w.Paint();
    EXPECT_EQ(img.pixelColor(3, 3), QColor(0, 0, 200));
    EXPECT_EQ(img.pixelColor(630, 150), QColor(0, 0, 200));
    EXPECT_EQ(img.pixelColor(60, 40), QColor(0, 0, 0));
    // The frame in the grid colour, one pixel outside the plot area.
    EXPECT_EQ(img.pixelColor(w.M().m_nLeftMargin - 1, 100), QColor(100, 100, 100));
    // Dotted grid lines at tenths of the plot.
    const int gridX = w.M().m_nLeftMargin + w.M().PlotWidth() / 10;
    const int gridPixels = CountColour(img, QColor(100, 100, 100), QRect(gridX, 60, 1, 100));
    // The lines are dotted, so of the 100 pixels in this column neither nearly none nor nearly all
    // may have the grid colour.
    EXPECT_GT(gridPixels, 25);
    EXPECT_LT(gridPixels, 75);

    // Dots of radius width + 1 around each sample.
    const POINT p = w.M().PointOf(c, 20);
    EXPECT_NE(w.Paint().pixelColor(p.x, p.y + 2), yellow);
    // With a line width of 1 the dots have a radius of 2 and reach just the pixel that was not
    // yellow before.
    w.wnd->ShowPoint(1);
    EXPECT_EQ(w.Paint().pixelColor(p.x, p.y + 2), yellow);
}

TEST(CGraphWndPaint, BmpExportWritesTheSnapshot)
{
    Window w;
    ICurveBase* c = w.Curve(QStringLiteral("sine"), RGB(255, 128, 0));
    for (int i = 0; i < 1000; ++i)
        c->AddData(150.0f * std::sin(i / 50.0f));
    w.wnd->SetCurDataLen(1000);
    w.wnd->SetXSampNumb(999);
    // Goes through the widget's own paint event instead of RenderSnapshot. The snapshot it leaves
    // has no scroll-bar strip, hence 300 rows rather than 320.
    const QImage shown = w.wnd->grab().toImage(); // a real paint
    ASSERT_EQ(w.wnd->Snapshot().size(), QSize(640, 300));
    EXPECT_EQ(shown.pixelColor(10, 10), w.wnd->Snapshot().pixelColor(10, 10));

    PromptLog prompts;
    const QString dir = testenv::ScratchDir(QStringLiteral("wavrel-bmp"));
    const QString path = dir + QStringLiteral("/trace.bmp");
    w.wnd->SaveAsBmpFile(path);
    EXPECT_TRUE(prompts.requests.empty());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // 14 bytes of file header and 40 of bitmap header come before the pixels. At four bytes per
    // pixel a row is already a multiple of four, so there is no padding.
    ASSERT_EQ(bytes.size(), 54 + 640 * 4 * 300);
    const auto* b = reinterpret_cast<const uchar*>(bytes.constData());
    EXPECT_EQ(bytes.left(2), QByteArray("BM"));
    // Header fields are read byte by byte as little endian, so the check depends on neither the
    // machine's byte order nor struct packing.
    EXPECT_EQ(qFromLittleEndian<quint32>(b + 2), quint32(bytes.size()));
    EXPECT_EQ(qFromLittleEndian<quint32>(b + 10), 54u);
    EXPECT_EQ(qFromLittleEndian<quint32>(b + 14), 40u);
    EXPECT_EQ(qFromLittleEndian<qint32>(b + 18), 640);
    // A positive height says that the rows are stored from the bottom up, which the pixel check
    // below confirms.
    EXPECT_EQ(qFromLittleEndian<qint32>(b + 22), 300);
    EXPECT_EQ(qFromLittleEndian<quint16>(b + 26), 1);
    EXPECT_EQ(qFromLittleEndian<quint16>(b + 28), 32);
    EXPECT_EQ(qFromLittleEndian<quint32>(b + 30), 0u);
    EXPECT_EQ(qFromLittleEndian<quint32>(b + 34), 640u * 4 * 300);
    EXPECT_EQ(qFromLittleEndian<quint32>(b + 46), 0u);
    // Bottom-up: the first row in the file is the snapshot's last.
    const QRgb lastRowFirst = w.wnd->Snapshot().pixel(0, 299);
    EXPECT_EQ(b[54], qBlue(lastRowFirst));
    // Pixels are stored blue, green, red, so red is two bytes after blue.
    EXPECT_EQ(b[56], qRed(lastRowFirst));

    QImage read;
    // Qt's own reader is a second opinion on the file. Both images are brought to one format
    // first, so only pixel values can differ.
    ASSERT_TRUE(read.load(path, "BMP"));
    ASSERT_EQ(read.size(), QSize(640, 300)); // without the scroll-bar strip
    EXPECT_EQ(read.convertToFormat(QImage::Format_RGB32),
              w.wnd->Snapshot().convertToFormat(QImage::Format_RGB32));
}

TEST(CGraphWndPaint, BmpExportFailuresAreReported)
{
    Window w;
    w.Paint();
    PromptLog prompts;
    // An empty path is left quietly, with no file and no prompt.
    w.wnd->SaveAsBmpFile(QString());
    EXPECT_TRUE(prompts.requests.empty());

    const QString dir = testenv::ScratchDir(QStringLiteral("wavrel-bmp-fail"));
    // The folder in between doesn't exist, so opening the file fails. The user gets one prompt and
    // no file is left behind.
    const QString path = dir + QStringLiteral("/missing/trace.bmp");
    w.wnd->SaveAsBmpFile(path);
    ASSERT_EQ(prompts.requests.size(), 1u);
    EXPECT_EQ(prompts.requests[0].text, QStringLiteral("Unable to open the file when saving bitmap"));
    EXPECT_TRUE(prompts.requests[0].caption.isEmpty());
    EXPECT_EQ(prompts.requests[0].style, MB_ICONHAND);
    EXPECT_EQ(prompts.requests[0].parent, w.wnd);
    EXPECT_FALSE(QFileInfo::exists(path));

    EXPECT_EQ(w.wnd->CreateBitmapInfoStruct(nullptr), nullptr);
    // The log still holds the first prompt, so two entries mean that this call added exactly one.
    ASSERT_EQ(prompts.requests.size(), 2u);
    EXPECT_EQ(prompts.requests[1].text,
              QStringLiteral("Unable to retrieve colour format, width and height of bitmap"));
}

TEST(BitmapInfo, HeaderBlockForEachDepth)
{
    struct Case
    {
        WORD bits;
        // Rows are padded to four bytes. Ten pixels at 1 bit need 2 bytes and take 4, and at 24
        // bits they need 30 and take 32, each times 3 rows.
        DWORD imageSize, coloursUsed;
        // 40 bytes of header plus four per colour: 16 colours give 40 + 64 = 104. 24 bits have no
        // table, while 32 bits keep one entry of four bytes although no colours are counted.
        int block;
    };
    // 10 × 3 pixels.
    for (Case k : {Case{1, 4 * 3, 2, 48}, Case{4, 8 * 3, 16, 104}, Case{8, 12 * 3, 256, 1064},
                   Case{16, 20 * 3, 65536, 262184}, Case{24, 32 * 3, 0, 40}, Case{32, 40 * 3, 0, 44}}) {
        SCOPED_TRACE(k.bits);
        BITMAPINFO* info = BuildBitmapInfoStruct(10, 3, 1, k.bits);
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->bmiHeader.biSize, 40u);
        EXPECT_EQ(info->bmiHeader.biWidth, 10);
        EXPECT_EQ(info->bmiHeader.biHeight, 3);
        EXPECT_EQ(info->bmiHeader.biPlanes, 1);
        EXPECT_EQ(info->bmiHeader.biBitCount, k.bits);
        EXPECT_EQ(info->bmiHeader.biCompression, BI_RGB);
        EXPECT_EQ(info->bmiHeader.biSizeImage, k.imageSize);
        EXPECT_EQ(info->bmiHeader.biClrUsed, k.coloursUsed);
        EXPECT_EQ(info->bmiHeader.biClrImportant, 0u);
        EXPECT_EQ(BitmapInfoBlockSize(NormalisedColourBits(1, k.bits)), k.block);
        // The block is allocated by the build function and belongs to the caller, so each one is
        // released here.
        FreeBitmapInfoStruct(info);
    }
    // Planes times bits is rounded up to a supported depth: 15 becomes 16, and 2 × 2 gives 4.
    EXPECT_EQ(NormalisedColourBits(1, 15), 16);
    EXPECT_EQ(NormalisedColourBits(2, 2), 4);
    EXPECT_EQ(BuildBitmapInfoStruct(0, 3, 1, 32), nullptr);
}

// Draws a realistic window with several features switched on at once, for viewing. Only the saving
// of the picture is checked.
TEST(CGraphWndPaint, Screenshot)
{
    Window w;
    w.wnd->resize(900, 420);
    const COLORREF colours[] = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 160, 255), RGB(255, 255, 0)};
    const char* names[] = {"位置指令", "速度反馈", "转矩", "DI1"};
    for (int k = 0; k < 4; ++k) {
        // The names are UTF-8 bytes in plain char strings, so they must be decoded explicitly.
        ICurveBase* c = w.Curve(QString::fromUtf8(names[k]), colours[k]);
        c->ShowAxis(1);
        c->SetLineWidth(k == 0 ? 2 : 1);
        for (int i = 0; i < 200; ++i) {
            float v = 0;
            switch (k) {
            case 0:
                v = 100.0f * std::sin(i / 20.0f);
                break;
            case 1:
                v = 80.0f * std::cos(i / 15.0f);
                break;
            case 2:
                v = float(i % 50) - 25.0f;
                break;
            default:
                // i / 25 counts blocks of 25 samples, and odd blocks are 1. The result is a square
                // wave that starts at 0.
                v = (i / 25) % 2 ? 1.0f : 0.0f;
                break;
            }
            c->AddData(v);
        }
        if (k == 3) {
            c->SetLineType(1);
            // The range from -1 to 3 keeps the 0/1 signal off the edges: 1 is at half the plot's
            // height and 0 a quarter above the bottom.
            c->SetRange(3, -1);
        } else {
            c->SetRange(150, -150);
        }
    }
    w.wnd->SetCurDataLen(200);
    w.wnd->SetXSampNumb(199);
    w.wnd->ShowTrigInfo(1);
    w.wnd->SetTrigSource(QStringLiteral("触发源: 速度反馈"));
    w.wnd->SetTrigFaultCode(QStringLiteral("故障码: Er.201"));
    w.wnd->SetTrigIndex(100);
    w.wnd->ShowPoint(1);
    w.wnd->ShowMark(1);
    const QString shot = testenv::BinDir() + QStringLiteral("/../wavrel-trace-window.png");
    ASSERT_TRUE(w.wnd->grab().save(shot, "PNG"));
}
