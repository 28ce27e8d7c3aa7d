// The gallery window opens with every control, and its spin boxes feed the word monitor.
#include "GalleryWindow.h"

#include "platform/LangText.h"
#include "shell/tessvane/WordBitMonitorDlg.h"
#include "support/TestEnv.h"

#include <QLabel>
#include <QSpinBox>
#include <QTest>

// Checks the wiring from a spin box through the window to the monitor's label, without opening the
// monitor itself.
class GalleryTest : public QObject
{
    Q_OBJECT
private slots:
    void opensAndFeedsTheWordMonitor()
    {
        // Set before the window is built, so its controls find the texts when they are created.
        platform::SetLanguageTextFile(testenv::BinDir() + "/tessvane/RoruZiza/Default.ini");
        CGalleryWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.ControlWordBox()->setValue(0x8001);
        // Control word bits start at id 6784, so 6799 is bit 15, which is set in 0x8001.
        auto* bit15 = window.WordMonitor()->findChild<QLabel*>("6799");
        QCOMPARE(bit15->text(), QString("1"));
        QVERIFY(window.grab().save(testenv::BinDir() + "/../tessvane-gallery.png", "PNG"));
    }
};

QTEST_MAIN(GalleryTest)
#include "GalleryTest.moc"
