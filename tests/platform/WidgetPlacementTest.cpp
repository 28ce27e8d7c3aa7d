// Windows the program places itself stay on the screen they open on.
#include "platform/WidgetPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QtTest>

class WidgetPlacementTest : public QObject
{
    Q_OBJECT

private slots:
    void fitsInsideTheArea()
    {
        const QRect area(100, 50, 800, 600); // right edge 899, bottom 649
        const struct
        {
            QPoint at;
            QSize size;
            QPoint expected;
        } cases[] = {
            {{200, 100}, {300, 200}, {200, 100}}, // fits: where asked
            {{700, 100}, {300, 200}, {600, 100}}, // past the right edge
            {{200, 500}, {300, 200}, {200, 450}}, // past the bottom
            {{0, 0}, {300, 200}, {100, 50}},      // before the left and top edges
            {{300, 300}, {1000, 700}, {100, 50}}, // larger than the area: its top-left corner shows
        };
        for (const auto& c : cases)
            QCOMPARE(platform::FitInside(area, c.at, c.size), c.expected);
    }

    void placedAndCentredWindowsStayOnTheirScreen()
    {
        QWidget window;
        window.resize(300, 200);
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        window.show(); // shown, the window knows its frame
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        platform::PlaceOnScreen(&window, screen.bottomRight() - QPoint(50, 50), screen.center());
        QVERIFY(screen.contains(window.frameGeometry()));

        QWidget owner;
        owner.resize(200, 100);
        owner.move(screen.right() - 150, screen.top());
        owner.show();
        platform::CentreOnScreen(&window, &owner);
        QVERIFY(screen.contains(window.frameGeometry()));
        QCOMPARE(window.frameGeometry().top(), screen.top()); // as close to the centre as fits
    }
};

QTEST_MAIN(WidgetPlacementTest)
#include "WidgetPlacementTest.moc"
