// Tessvane's owner-drawn button: click notifications by id, shapes, state colours and bitmaps.
#include "shell/controls/OvraButton.h"
#include "shell/controls/ControlTarget.h"
#include "support/TestEnv.h"

#include <QPainter>
#include <QTest>

namespace {

// Logs each message as "msg:wParam:lParam:open" or "closed", where the last part is the window's
// visibility at the moment of delivery.
struct Parent : QWidget, platform::MessageReceiver
{
    Parent() : platform::MessageReceiver(this) { resize(200, 100); }
    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        log << QString("%1:%2:%3:%4").arg(msg).arg(wParam).arg(lParam).arg(isVisible() ? "open" : "closed");
        return 0;
    }
    QStringList log;
};

// fromRgba keeps the alpha, so comparing with an opaque QColor also proves that the pixel is fully
// opaque.
QColor Pixel(const QImage& image, int x, int y)
{
    return QColor::fromRgba(image.pixel(x, y));
}

} // namespace

class OvraButtonTest : public QObject
{
    Q_OBJECT
private slots:
    void clickNotificationsByControlId_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QStringList>("posted");
        QTest::addColumn<bool>("closed");
        // Builds the expected log: wParam is the id, lParam is 0, and the window is still open at
        // delivery. For 8208 with {1026, 1224} this gives "1026:8208:0:open" and
        // "1224:8208:0:open".
        auto msgs = [](int id, QList<UINT> list) {
            QStringList out;
            for (UINT m : list)
                out << QString("%1:%2:0:open").arg(m).arg(id);
            return out;
        };
        // The rows probe the edges of the id ranges. Every id posts 1026; 8192 to 8195 also close
        // the window, 8208 to 8211 add 1224, and the two blocks of 256 ids from 8448 and from
        // 12288 add 1025. The neighbours just outside must post 1026 alone.
        QTest::newRow("plain") << 1000 << msgs(1000, {1026}) << false;
        QTest::newRow("close 8192") << 8192 << msgs(8192, {1026}) << true;
        QTest::newRow("close 8195") << 8195 << msgs(8195, {1026}) << true;
        QTest::newRow("after close 8196") << 8196 << msgs(8196, {1026}) << false;
        QTest::newRow("tool 8208") << 8208 << msgs(8208, {1026, 1224}) << false;
        QTest::newRow("tool 8211") << 8211 << msgs(8211, {1026, 1224}) << false;
        QTest::newRow("after tools 8212") << 8212 << msgs(8212, {1026}) << false;
        QTest::newRow("range 8448") << 8448 << msgs(8448, {1026, 1025}) << false;
        QTest::newRow("range 8703") << 8703 << msgs(8703, {1026, 1025}) << false;
        QTest::newRow("after range 8704") << 8704 << msgs(8704, {1026}) << false;
        QTest::newRow("range 12288") << 12288 << msgs(12288, {1026, 1025}) << false;
        QTest::newRow("range 12543") << 12543 << msgs(12543, {1026, 1025}) << false;
        QTest::newRow("before range 12287") << 12287 << msgs(12287, {1026}) << false;
    }

    void clickNotificationsByControlId()
    {
        QFETCH(int, id);
        Parent parent;
        // The parent owns the button and deletes it when it leaves scope.
        auto* button = new COvraButton(&parent);
        SetDlgCtrlID(button, id);
        button->resize(60, 30);
        parent.show();
        QVERIFY(QTest::qWaitForWindowExposed(&parent));
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(parent.log.isEmpty()); // posted, not sent
        // Runs the event loop once, which delivers the posted messages in order and carries out
        // the close. The "open" in the log shows that the messages come before the window closes.
        QCoreApplication::processEvents();
        QTEST(parent.log, "posted");
        QTEST(!parent.isVisible(), "closed");
    }

    void disabledShapedButtonDrawsTheDisabledColours()
    {
        // Both points suit both shapes: (20, 20) lies on the face, and (0, 1) on the left edge,
        // which is also the base of a triangle pointing right.
        for (const int shape : {int(COvraButton::ShapeRect), int(COvraButton::ShapeTriangleRight)}) {
            COvraButton button;
            button.resize(60, 40);
            button.SetShape(shape);
            button.setEnabled(false);
            QCOMPARE(button.CurrentState(), int(COvraControls::Disabled));
            const QImage image = button.grab().toImage();
            QCOMPARE(Pixel(image, 20, 20), QColor(222, 222, 222));
            QCOMPARE(Pixel(image, 0, 1), QColor(192, 192, 192));
        }
    }

    void pixelsOutsideTheShapeStayTransparent()
    {
        // Rendered without the window background that a grab paints behind everything.
        COvraButton button;
        button.resize(60, 40);
        button.SetShape(COvraButton::ShapeTriangleDown);
        QVERIFY(!button.mask().isEmpty());
        QImage image(button.size(), QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        // DrawChildren alone leaves out the window background flag, so pixels the button does not
        // paint keep the transparent fill.
        button.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        QCOMPARE(qAlpha(image.pixel(2, 37)), 0);               // bottom-left corner, outside
        QCOMPARE(qAlpha(image.pixel(57, 37)), 0);              // bottom-right corner, outside
        QCOMPARE(Pixel(image, 30, 10), QColor(255, 255, 255)); // the normal face inside
        button.SetShape(COvraButton::ShapeRect);
        // Going back to a rectangle must clear the mask the triangle set, or the corners would
        // stay cut off.
        QVERIFY(button.mask().isEmpty());
    }

    void shapeRegions()
    {
        COvraButton button;
        button.resize(60, 30);
        button.SetShape(COvraButton::ShapeCircle);
        // In 60 by 30 the circle is about 30 wide and runs from column 15 to 44; the bounds allow
        // one pixel of rounding on each side.
        const QRect circle = button.ShapeRegion().boundingRect(); // of the smaller side, centred
        QVERIFY2(circle.height() >= 29 && circle.width() == circle.height() && circle.left() >= 14 &&
                     circle.right() <= 45,
                 qPrintable(QString("%1,%2 %3x%4")
                                .arg(circle.x())
                                .arg(circle.y())
                                .arg(circle.width())
                                .arg(circle.height())));
        button.SetShape(COvraButton::ShapeEllipse);
        QCOMPARE(button.ShapeRegion().boundingRect(), QRect(0, 0, 60, 30));
        // The ellipse touches the sides only at their middles, so the corner pixel is outside
        // although the bounding box is the full button.
        QVERIFY(!button.ShapeRegion().contains(QPoint(1, 1)));
        button.SetShape(COvraButton::ShapeRoundRect);
        QVERIFY(button.ShapeRegion().contains(QPoint(30, 1)));
        QVERIFY(!button.ShapeRegion().contains(QPoint(0, 0)));
        // A number that is no known shape, such as 42, acts like no shape and gives an empty
        // region.
        for (const int none : {int(COvraButton::ShapeDefault), int(COvraButton::ShapeNone), 42}) {
            button.SetShape(none);
            QVERIFY(button.ShapeRegion().isEmpty());
        }
    }

    void stateRule()
    {
        // The first flag wins over the second. Disabled results when all three are false, and the
        // third flag alone gives Normal.
        QCOMPARE(COvraButton::StateOf(true, true, true), int(COvraControls::Pressed));
        QCOMPARE(COvraButton::StateOf(false, true, true), int(COvraControls::Focused));
        QCOMPARE(COvraButton::StateOf(false, false, false), int(COvraControls::Disabled));
        QCOMPARE(COvraButton::StateOf(false, false, true), int(COvraControls::Normal));
    }

    void stateBitmapsFromBmpFiles()
    {
        const QString dir = testenv::ScratchDir("ovra-bitmaps");
        QImage art(8, 8, QImage::Format_RGB32);
        art.fill(QColor(204, 43, 30));
        // One pixel of another colour at (4, 4) shows where the bitmap lands: centred in 40 by 40
        // it starts at 16, so this pixel is drawn at (20, 20) and bitmap pixel (1, 1) at (17, 17).
        art.setPixel(4, 4, qRgb(0, 128, 0));
        QVERIFY(art.save(dir + "/normal.bmp", "BMP"));

        COvraButton button;
        button.resize(40, 40);
        button.SetShape(COvraButton::ShapeRect);
        QVERIFY(button.StateBitmap(0).isNull()); // none until made or loaded
        QVERIFY(button.SetStateBitmap(dir + "/normal.bmp", 0));
        // A failed load returns false and leaves the bitmap of that state null.
        QVERIFY(!button.SetStateBitmap(dir + "/missing.bmp", 1));
        QCOMPARE(button.StateBitmap(0).size(), QSize(8, 8));
        QVERIFY(button.StateBitmap(1).isNull());

        button.SetUseBitmaps(TRUE, COvraButton::BitmapOpaque);
        QImage image = button.grab().toImage();
        QCOMPARE(Pixel(image, 20, 20), QColor(0, 128, 0));   // the bitmap, centred without text
        QCOMPARE(Pixel(image, 17, 17), QColor(204, 43, 30)); // copied as it is
        // The same bitmap is drawn again in the other mode: the odd pixel stays, while the
        // surrounding colour gives way to the white face.
        button.SetUseBitmaps(TRUE, COvraButton::BitmapTransparent);
        image = button.grab().toImage();
        QCOMPARE(Pixel(image, 20, 20), QColor(0, 128, 0));
        QCOMPARE(Pixel(image, 17, 17), QColor(255, 255, 255)); // the face shows through
    }

    void everyShapeInEveryState()
    {
        constexpr int kCellW = 84, kCellH = 44, kLabel = 70;
        // Four state columns beside a 70 pixel label column, and eleven shape rows under a 20
        // pixel header.
        QImage shot(kLabel + 4 * kCellW, 20 + 11 * kCellH, QImage::Format_ARGB32);
        shot.fill(QColor(236, 236, 236));
        QPainter p(&shot);
        const char* states[] = {"normal", "focused", "pressed", "disabled"};
        for (int s = 0; s < 4; ++s)
            p.drawText(QRect(kLabel + s * kCellW, 0, kCellW, 20), Qt::AlignCenter, states[s]);
        COvraButton button;
        button.resize(76, 36);
        button.setText(QString::fromUtf8("按钮"));
        button.SetGradientColours(RGB(255, 255, 255), RGB(160, 190, 240));
        for (int shape = 0; shape <= 10; ++shape) {
            button.SetShape(shape);
            p.setPen(Qt::black);
            p.drawText(QRect(0, 20 + shape * kCellH, kLabel, kCellH), Qt::AlignCenter,
                       QString("shape %1").arg(shape));
            // s is both the column and the state handed to Draw, so the labels above have to
            // follow the numbering of the states.
            for (int s = 0; s < 4; ++s) {
                // Keeps the widget's own enabled flag in step with the state being drawn.
                button.setEnabled(s != COvraControls::Disabled);
                QImage cell(button.size(), QImage::Format_ARGB32);
                // Whatever lies outside the shape stays transparent, so the grey of the sheet
                // shows through there.
                cell.fill(Qt::transparent);
                QPainter cp(&cell);
                button.Draw(cp, s);
                // Painting on the cell has to end before the cell is drawn onto the sheet.
                cp.end();
                // The 76 by 36 button sits in an 84 by 44 cell, which leaves 4 pixels on each
                // side.
                p.drawImage(kLabel + s * kCellW + 4, 20 + shape * kCellH + 4, cell);
            }
        }
        // The painter is closed before the image it paints on is saved.
        p.end();
        QVERIFY(shot.save(testenv::BinDir() + "/../tessvane-ovra-buttons.png", "PNG"));
    }
};

QTEST_MAIN(OvraButtonTest)
#include "OvraButtonTest.moc"
