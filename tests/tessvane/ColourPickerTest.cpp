// The colour picker and its palette popup, driven as a user would with keys and the mouse.
#include "shell/controls/tessvane/ColourPicker.h"
#include "platform/LangText.h"
#include "platform/UserPrompt.h"
#include "support/TestEnv.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QTest>

using namespace tessvane;

namespace {

// Stands in for the picker's parent window and keeps the message ids in order of arrival, so a
// test can check both that a message came and how many did.
struct Owner : QWidget, platform::MessageReceiver
{
    Owner() : platform::MessageReceiver(this) { resize(300, 200); }
    LRESULT OnMessage(UINT msg, WPARAM, LPARAM) override
    {
        messages << msg;
        return 0;
    }
    QList<UINT> messages;
};

void SendMouse(QWidget* w, QEvent::Type type, QPoint pos)
{
    // Qt reports a move with no causing button, and a release with the left button as cause but no
    // longer among the buttons held. The event goes straight to the widget, so positions outside
    // its rectangle reach it too.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(pos), QPointF(w->mapToGlobal(pos)), button,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : button, Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}

void FlushDeletes()
{
    // A deferred delete normally waits for the event loop, which these tests do not return to
    // between steps; sending the events here destroys closed popups at once.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

// Cells lie eight to a row. The entry numbers in the remarks count from 1, while rows, columns and
// ColourName() count from 0: entry 17 is index 16, so row 16 / 8 = 2, column 16 % 8 = 0.
class ColourPickerTest : public QObject
{
    Q_OBJECT

    Owner* m_owner = nullptr;
    CColourPicker* m_picker = nullptr;

    // Sets the background colour before the click, because the popup takes its initial highlight
    // from the picker's colour when it opens. Tests of the text colour click the picker
    // themselves.
    CColourPopup* Open(COLORREF colour)
    {
        m_picker->SetBkColour(colour);
        QTest::mouseClick(m_picker, Qt::LeftButton);
        CColourPopup* popup = m_picker->Popup();
        return popup;
    }

private slots:
    void initTestCase()
    {
        platform::SetLanguageTextFile(testenv::BinDir() + "/tessvane/RoruZiza/english_US.ini");
    }

    // Runs before each test function and each data row, so no colour, mode or recorded message
    // carries over between them.
    void init()
    {
        m_owner = new Owner;
        m_picker = new CColourPicker(m_owner);
        m_picker->move(20, 20);
        m_owner->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_owner));
    }

    void cleanup()
    {
        // The handler set by the colour dialog test captures locals by reference, so it must not
        // outlive that test.
        platform::SetPromptHandler({});
        delete m_owner;
        FlushDeletes();
    }

    void sizesItselfFromTheArrowSquare()
    {
        // The arrow square follows the style's scroll bar width but is never narrower than five
        // edge widths, so the expected size is computed instead of fixed.
        const int arrow =
            std::max(5 * kEdgeWidth, m_picker->style()->pixelMetric(QStyle::PM_ScrollBarExtent));
        QCOMPARE(m_picker->height(), arrow + 2 * kEdgeWidth);
        QCOMPARE(m_picker->ArrowRect(),
                 QRect(m_picker->width() - kEdgeWidth - arrow, kEdgeWidth, arrow, arrow));
    }

    void opensWithTheTableCellOfItsColourHighlightedAndTheNamesOfTheLanguage()
    {
        CColourPopup* popup = Open(RGB(255, 0, 0)); // entry 17
        QVERIFY(popup && popup->isVisible());
        QVERIFY(m_picker->IsPopupOpen());
        QCOMPARE(popup->HighlightedRow(), 2);
        QCOMPARE(popup->HighlightedColumn(), 0);
        QCOMPARE(popup->ColourName(0), QString("Black"));
        QCOMPARE(popup->ColourName(39), QString("White"));
        QCOMPARE(popup->pos(), m_picker->mapToGlobal(QPoint(0, m_picker->height())));
        // Eight cells of 18 pixels make 144, plus one edge on either side.
        QCOMPARE(popup->width(), 8 * 18 + 2 * kEdgeWidth);
        QTest::keyClick(popup, Qt::Key_Escape);

        // This colour is not in the table, so no cell starts highlighted.
        popup = Open(RGB(1, 2, 3));
        QCOMPARE(popup->HighlightedRow(), int(CColourPopup::kNone));
        QCOMPARE(popup->HighlightedColumn(), int(CColourPopup::kNone));
    }

    void escapeRestoresTheInitialColourWithoutTellingTheParent()
    {
        m_picker->SetTrackSelection(TRUE);
        CColourPopup* popup = Open(RGB(0, 0, 0));
        // With tracking on, the key press already changes the picker's colour; that gives Escape
        // something to undo.
        QTest::keyClick(popup, Qt::Key_Right); // previews entry 2
        QCOMPARE(m_picker->GetBkColour(), RGB(165, 42, 0));
        QTest::keyClick(popup, Qt::Key_Escape);
        QCOMPARE(m_picker->GetBkColour(), RGB(0, 0, 0));
        QVERIFY(!m_picker->IsPopupOpen());
        QVERIFY(!m_owner->messages.contains(WM_COLOUR_PICKED));
        // Escape hides the popup at once but the object goes through a deferred delete, so Popup()
        // is checked for null only after the flush.
        FlushDeletes();
        QVERIFY(!m_picker->Popup());
    }

    void trackSelectionPreviewsTheCellUnderThePointer()
    {
        for (const BOOL track : {FALSE, TRUE}) {
            m_picker->SetTrackSelection(track);
            CColourPopup* popup = Open(RGB(0, 0, 0));
            SendMouse(popup, QEvent::MouseMove, popup->CellRect(1, 5).center()); // entry 14
            // Without tracking, hovering leaves the picker's colour alone.
            QCOMPARE(m_picker->GetBkColour(), track ? RGB(0, 0, 255) : RGB(0, 0, 0));
            SendMouse(popup, QEvent::MouseMove, popup->ExtraBoxRect().center());
            QCOMPARE(m_picker->GetBkColour(), RGB(0, 0, 0)); // the extra box previews the initial colour
            QTest::keyClick(popup, Qt::Key_Escape);
        }
    }

    void releaseInsideAcceptsAndOutsideCancels()
    {
        // In this mode the choice goes to the text colour, so the checks read GetTextColour().
        m_picker->SetSelectionMode(CColourPicker::kSelectText);
        m_picker->SetTextColour(RGB(0, 0, 0));
        QTest::mouseClick(m_picker, Qt::LeftButton);
        CColourPopup* popup = m_picker->Popup();
        // Row 4, column 7 is index 4 * 8 + 7 = 39, the last cell, white.
        SendMouse(popup, QEvent::MouseMove, popup->CellRect(4, 7).center());
        SendMouse(popup, QEvent::MouseButtonRelease, popup->CellRect(4, 7).center());
        QCOMPARE(m_picker->GetTextColour(), RGB(255, 255, 255));
        QCOMPARE(m_owner->messages, QList<UINT>{WM_COLOUR_PICKED});
        FlushDeletes();

        QTest::mouseClick(m_picker, Qt::LeftButton);
        popup = m_picker->Popup();
        // Another cell is highlighted first, so the white that remains shows that the outside
        // release dropped the highlight instead of accepting it.
        SendMouse(popup, QEvent::MouseMove, popup->CellRect(0, 1).center());
        SendMouse(popup, QEvent::MouseButtonPress, QPoint(-20, -20));
        QVERIFY(popup->isVisible()); // a press outside does not decide yet
        SendMouse(popup, QEvent::MouseButtonRelease, QPoint(-20, -20));
        QCOMPARE(m_picker->GetTextColour(), RGB(255, 255, 255));
        // Still the one message from the accepted choice: cancelling adds none.
        QCOMPARE(m_owner->messages.size(), 1);
        QVERIFY(!m_picker->IsPopupOpen());
    }

    void theExtraBoxOpensTheColourDialog()
    {
        for (const bool ok : {false, true}) {
            // Both rounds share one owner, so the first round's message must go before the second
            // is counted.
            m_owner->messages.clear();
            COLORREF offered = 0;
            platform::SetPromptHandler([&](const platform::PromptRequest& r) {
                platform::PromptAnswer a;
                if (r.kind == platform::PromptRequest::PickColour) {
                    offered = r.colour;
                    a.button = ok ? IDOK : IDCANCEL;
                    a.colour = RGB(1, 2, 3);
                }
                return a;
            });
            CColourPopup* popup = Open(RGB(0, 64, 64));
            QTest::keyClick(popup, Qt::Key_Up); // entry 3 sits in the first row: up goes to the box
            QCOMPARE(popup->HighlightedRow(), int(CColourPopup::kExtraBox));
            QTest::keyClick(popup, Qt::Key_Return);
            QCOMPARE(offered, RGB(0, 64, 64));
            QCOMPARE(m_picker->GetBkColour(), ok ? RGB(1, 2, 3) : RGB(0, 64, 64));
            // One message is expected even when the dialog is cancelled and the colour stays as it
            // was, unlike Escape in the popup, which sends none.
            QCOMPARE(m_owner->messages, QList<UINT>{WM_COLOUR_PICKED});
            FlushDeletes();
        }
    }

    void arrowKeys_data()
    {
        QTest::addColumn<COLORREF>("initial");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("col");
        // On the extra box, row and column both report this value.
        const int extra = CColourPopup::kExtraBox;
        // Left and right wrap within the row: this colour is in the last column of row 0 and goes
        // to column 0 of the same row.
        QTest::newRow("right wraps to the first column") << RGB(40, 40, 40) << int(Qt::Key_Right) << 0 << 0;
        QTest::newRow("right moves along") << RGB(0, 0, 0) << int(Qt::Key_Right) << 0 << 1;
        QTest::newRow("left wraps to the last column") << RGB(0, 0, 0) << int(Qt::Key_Left) << 0 << 7;
        QTest::newRow("down from the last row") << RGB(255, 255, 255) << int(Qt::Key_Down) << extra << extra;
        QTest::newRow("up from the first row") << RGB(0, 0, 94) << int(Qt::Key_Up) << extra << extra;
        QTest::newRow("down moves along") << RGB(0, 0, 94) << int(Qt::Key_Down) << 1 << 4;
        // RGB(1, 1, 1) is not in the table, so the first key has no cell to start from: right and
        // down enter at the first cell, up at the first column of the last row, left at the last
        // cell.
        QTest::newRow("nothing, right") << RGB(1, 1, 1) << int(Qt::Key_Right) << 0 << 0;
        QTest::newRow("nothing, down") << RGB(1, 1, 1) << int(Qt::Key_Down) << 0 << 0;
        QTest::newRow("nothing, up") << RGB(1, 1, 1) << int(Qt::Key_Up) << 4 << 0;
        QTest::newRow("nothing, left") << RGB(1, 1, 1) << int(Qt::Key_Left) << 4 << 7;
    }

    void arrowKeys()
    {
        QFETCH(COLORREF, initial);
        QFETCH(int, key);
        CColourPopup* popup = Open(initial);
        QTest::keyClick(popup, Qt::Key(key));
        QTEST(popup->HighlightedRow(), "row");
        QTEST(popup->HighlightedColumn(), "col");
        QTest::keyClick(popup, Qt::Key_Escape);
    }

    void keptOnTheScreen_data()
    {
        QTest::addColumn<QPoint>("anchor");
        QTest::addColumn<QPoint>("placed");
        // Screen 0,0 1024x768; popup 150x120; the picker's top 20 pixels above the anchor.
        QTest::newRow("fits") << QPoint(100, 100) << QPoint(100, 100);
        // 950 + 150 = 1100 passes the right edge at 1024, so x becomes 874.
        QTest::newRow("right edge: moved left") << QPoint(950, 100) << QPoint(1024 - 150, 100);
        QTest::newRow("left edge: moved right") << QPoint(-30, 100) << QPoint(0, 100);
        // 700 + 120 = 820 passes the bottom at 768, so the popup's lower edge goes to the picker's
        // top: 680 - 120 = 560.
        QTest::newRow("bottom: above the picker") << QPoint(100, 700) << QPoint(100, 680 - 120);
        QTest::newRow("bottom right corner") << QPoint(1000, 700) << QPoint(1024 - 150, 680 - 120);
    }

    void keptOnTheScreen()
    {
        QFETCH(QPoint, anchor);
        // The placement is computed from its arguments alone, so a made-up screen serves and the
        // result does not depend on the real display.
        QTEST(CColourPopup::PlaceOnScreen(anchor, QSize(150, 120), QRect(0, 0, 1024, 768), anchor.y() - 20),
              "placed");
    }

    void screenshot()
    {
        m_picker->setText(QStringLiteral("CH1"));
        m_picker->resize(120, m_picker->height());
        CColourPopup* popup = Open(RGB(0, 0, 255));
        SendMouse(popup, QEvent::MouseMove, popup->CellRect(2, 3).center());
        // Leaves room for a 10 pixel margin left and right of the wider widget; the popup is drawn
        // directly below the picker, as on the screen.
        QImage shot(std::max(m_picker->width(), popup->width()) + 20,
                    m_picker->height() + popup->height() + 30, QImage::Format_ARGB32);
        shot.fill(Qt::white);
        QPainter p(&shot);
        p.drawPixmap(10, 10, m_picker->grab());
        p.drawPixmap(10, 10 + m_picker->height(), popup->grab());
        p.end();
        QVERIFY(shot.save(testenv::BinDir() + "/../tessvane-colour-popup.png", "PNG"));
        QTest::keyClick(popup, Qt::Key_Escape);
    }
};

// The class with Q_OBJECT is declared in a source file, so its moc output has to be included after
// it.
QTEST_MAIN(ColourPickerTest)
#include "ColourPickerTest.moc"
