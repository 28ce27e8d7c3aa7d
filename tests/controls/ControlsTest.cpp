// The custom controls and the page host, offscreen: in-place list editing against a parameter map,
// the painted controls by their pixels, and the messages they send.
#include "params/kovalin/ParamMap.h"
#include "params/kovalin/SysParam.h"
#include "platform/UserPrompt.h"
#include "platform/kovalin/LangText.h"
#include "shell/controls/AMSEdit.h"
#include "shell/controls/CardContainerDlg.h"
#include "shell/controls/ControlTarget.h"
#include "shell/controls/JOGButton.h"
#include "shell/controls/Lcd7.h"
#include "shell/controls/ListCtrlEdit.h"
#include "shell/controls/MyComboBox.h"
#include "shell/controls/MyEdit.h"
#include "shell/controls/MyProgressCtrl.h"
#include "shell/controls/PictureCtrl.h"
#include "shell/controls/SplitterControl.h"
#include "shell/controls/TCard.h"
#include "shell/controls/TipEdit.h"
#include "shell/controls/WebWnd.h"
#include "shell/controls/XTipComboBox.h"
#include "shell/controls/kovalin/MotorListCtrl.h"
#include "shell/controls/kovalin/MyListCtrl.h"
#include "shell/controls/xStatic.h"
#include "support/TestEnv.h"

#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTextStream>
#include <QtTest>

#include <atomic>
#include <thread>

using namespace kovalin;

namespace {

// One received message. The l of a WM_NOTIFY is a pointer that is kept here as a bare number, so
// what is needed from its target has to be copied while the message is being handled.
struct Msg
{
    UINT msg;
    WPARAM w;
    LPARAM l;
};

// Parent window that records the messages of its child controls in order of arrival. The
// destructor detaches while got still exists; the children are deleted later, in ~QWidget, when
// the members of this class are already gone.
class Receiver : public QWidget, public platform::MessageReceiver
{
public:
    explicit Receiver(QWidget* parent = nullptr) : QWidget(parent), platform::MessageReceiver(this) {}
    ~Receiver() override { DetachReceiver(); }
    LRESULT OnMessage(UINT msg, WPARAM w, LPARAM l) override
    {
        got.push_back({msg, w, l});
        // Treats each WM_NOTIFY with a payload as coming from a splitter. A control that sends
        // another structure under this message must not be placed under a Receiver.
        if (msg == platform::WM_NOTIFY && l)
            lastDelta = reinterpret_cast<const SplitterNotify*>(l)->delta;
        return 0;
    }
    int Count(UINT msg) const
    {
        return static_cast<int>(
            std::count_if(got.begin(), got.end(), [msg](const Msg& m) { return m.msg == msg; }));
    }
    std::vector<Msg> got;
    int lastDelta = 0;
};

// Builds a parameter record; fields not set here keep the defaults of CDBPARAMETER. In the tests
// below, input 0 opens a text field and 1 a drop-down list, rw 2 opens no editor, and showType 1
// makes the typed text count as hexadecimal.
CDBPARAMETER Record(const QString& code, int input, int rw, int showType, std::int64_t min, std::int64_t max)
{
    CDBPARAMETER p;
    p.m_strCode = code;
    p.m_strName = code + " name";
    p.m_nInput = input;
    p.m_nRW = rw;
    p.m_nShowType = showType;
    p.m_nMin = min;
    p.m_nMax = max;
    return p;
}

// Takes the place of the motor dialog and notes the row and value it is handed, without writing
// them to any map.
class MotorRows : public IMotorParamInterface
{
public:
    void SetItemValue(int index, std::int64_t value) override { calls.push_back({index, value}); }
    std::vector<std::pair<int, std::int64_t>> calls;
};

// Owner of the curve points. It logs each offered value before answering, so refused values appear
// in calls as well.
class CurveOwner : public ICurvePointOwner
{
public:
    BOOL SetCurvePointValue(int row, int column, const QString& text) override
    {
        calls.append(QStringLiteral("%1,%2,%3").arg(row).arg(column).arg(text));
        return accept;
    }
    QStringList calls;
    BOOL accept = TRUE;
};

// A page with a worker that touches the page until it is stopped.
std::atomic<int> g_workersAlive{0};
// OnInitDialog starts the thread and OnDestroy ends it; g_workersAlive counts the pages between
// these two. The tests read that counter to see whether the host ended the worker at the expected
// moment.
class WorkerPage : public TCard
{
public:
    using TCard::TCard;
    ~WorkerPage() override
    {
        // Sampled before the fallback call below. It is true if an earlier OnDestroy has already
        // joined the thread. The fallback is still needed, because destroying a joinable
        // std::thread terminates the program.
        joinedBeforeDelete = !m_worker.joinable();
        OnDestroy();
    }
    BOOL OnInitDialog() override
    {
        TCard::OnInitDialog();
        // Counted before the thread starts, so the count is right as soon as OnInitDialog returns.
        ++g_workersAlive;
        m_worker = std::thread([this] {
            while (!m_quit) {
                ++m_ticks; // a page deleted before the join shows here under ASan
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        });
        return TRUE;
    }
    void OnDestroy() override
    {
        // The flag has to be set before join, or join would wait for a loop that does not end. A
        // second call finds the thread no longer joinable and leaves the counter alone, which
        // matters because the host and the destructor both come here.
        m_quit = true;
        if (m_worker.joinable()) {
            m_worker.join();
            --g_workersAlive;
        }
    }
    // Static, because the test reads it after the page has been deleted.
    static inline bool joinedBeforeDelete = false;
    // Atomic, as are the ticks: the test thread and the worker touch them at the same time.
    std::atomic<bool> m_quit{false};
    std::atomic<long> m_ticks{0};
    std::thread m_worker;
};

// A page that refuses to start, used to see what AddPage does with it.
class FailingPage : public TCard
{
public:
    using TCard::TCard;
    BOOL OnInitDialog() override { return FALSE; }
};

// Writes the hooks of the page host into a log, so that their order can be compared as a list of
// strings.
class HookHost : public TStackedDialog
{
public:
    using TStackedDialog::TStackedDialog;
    // Has to happen in this destructor. Once the base destructor runs, virtual calls no longer
    // reach the overrides here, and log is gone.
    ~HookHost() override { DestroyPages(); }
    void OnPageAdded(UINT id, TCard*) override { log.append(QStringLiteral("added %1").arg(id)); }
    void OnPageDestroying(UINT id, TCard* page) override
    {
        // Tells whether the hook ran before the page was destroyed ("first") or after ("late").
        log.append(QStringLiteral("destroying %1 %2").arg(id).arg(page->IsDestroyed() ? "late" : "first"));
    }
    // With refuse at 0 all test pages pass, since their ids start at 100.
    BOOL CanActivatePage(UINT id, TCard*) override { return id != refuse; }
    void OnPageChanged(UINT id, TCard*, BOOL on) override
    {
        log.append(QStringLiteral("changed %1 %2").arg(id).arg(on));
    }
    QStringList log;
    UINT refuse = 0;
};

// Paints the widget into an image without needing it on screen. This runs a real paint, so effects
// tied to painting, such as the LCD's shown message or the shrinking font, happen here too. RGB32
// has no alpha, so pixels compare directly with opaque colours.
QImage Grab(QWidget& w)
{
    return w.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

} // namespace

// Qt Test runs the private slots as test functions, initTestCase once before them and init before
// each one. The prompts collected in m_prompts are the only state of the object, and init clears
// them.
class ControlsTest : public QObject
{
    Q_OBJECT
    QList<platform::PromptRequest> m_prompts;

    // Delivers one left-button event at once, past the event queue. The point is in the
    // coordinates of w and may lie outside it, as during a drag that has left the widget. buttons
    // is the state after the event: the left button while it is held, none on release.
    void Press(QWidget* w, QPoint at, QEvent::Type type, Qt::MouseButtons buttons)
    {
        QMouseEvent e(type, at, w->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(w, &e);
    }

private slots:
    void initTestCase()
    {
        // Answers prompts with their default and records them, so no message box waits for a user
        // and the tests can compare text, caption and style.
        platform::SetPromptHandler([this](const platform::PromptRequest& r) {
            m_prompts.append(r);
            return platform::DefaultAnswer(r);
        });
        // GetLangString reads its texts from this file, and the expected prompts are looked up
        // through the same function.
        SetLanguageTextFile(testenv::BinDir() + "/RoruZiza/Language/EN.ini");
    }
    void init() { m_prompts.clear(); }

    // Runs one list through the ways an edit can end: text that is no number, a value out of
    // range, an unchanged value, a stored value, a closed parameter, an unknown code and a choice
    // from the drop-down list. The steps build on each other, because the editor widgets and the
    // map live through the whole test.
    void listEditsThroughTheMap()
    {
        CParamMap map;
        map.SetAt("P0101", Record("P0101", 0, 0, 0, -100, 3000));
        map.SetAt("P0102", Record("P0102", 0, 2, 0, 0, 10));
        CDBPARAMETER select = Record("P0103", 1, 0, 0, 0, 2);
        // The value -1 sits at index 2, so storing the index instead of the value would be
        // noticed.
        select.m_arrSelects = {{0, "Off"}, {1, "On"}, {-1, "Back"}};
        map.SetAt("P0103", select);
        // The list finds the parameter code in column 1 and edits the value in column 3.
        QStandardItemModel model(4, 4);
        const char* rows[][2] = {{"P0101", "7"}, {"P0102", "3"}, {"P0103", "Off"}, {"P9999", "1"}};
        for (int r = 0; r < 4; ++r) {
            model.setItem(r, 1, new QStandardItem(rows[r][0]));
            model.setItem(r, 3, new QStandardItem(rows[r][1]));
        }
        CMyListCtrl list;
        list.m_pMap = &map;
        list.setModel(&model);
        list.resize(500, 300);
        list.show();
        list.activateWindow();
        QVERIFY(QTest::qWaitForWindowExposed(&list));

        // Types into the cell as a user would. A QVERIFY that fails in here leaves just the
        // lambda; the test function itself goes on.
        auto typeAndEnter = [&](int row, const QString& text) {
            list.EditCell(model.index(row, 3));
            QVERIFY(list.m_edit && list.m_edit->isVisible());
            list.m_edit->setText(text);
            QTest::keyClick(list.m_edit, Qt::Key_Return);
            QCoreApplication::processEvents();
            list.setFocus(); // the focus loss after Enter finds the edit hidden
            QCoreApplication::processEvents();
        };
        // Returns a copy of the record as it stands in the map, so it has to be called again after
        // each edit. For an unknown code it gives a default record.
        auto value = [&](const QString& code) {
            CDBPARAMETER p;
            map.Lookup(code, p);
            return p;
        };

        // "5-" is not a number: the list prompts and the record stays unmarked.
        typeAndEnter(0, "5-");
        QCOMPARE(m_prompts.size(), 1);
        QCOMPARE(m_prompts[0].text, GetLangString("IDS_MyListCtrl_5"));
        QCOMPARE(m_prompts[0].caption, GetLangString("IDS_MyListCtrl_6"));
        QCOMPARE(m_prompts[0].style, MB_ICONERROR);
        QCOMPARE(value("P0101").m_bChecked, 0);

        m_prompts.clear();
        // One above the maximum of 3000. The prompt names both bounds of the record.
        typeAndEnter(0, "3001");
        QCOMPARE(m_prompts.size(), 1);
        QCOMPARE(m_prompts[0].text, QString::fromUtf8("超出设定范围[-100, 3000]"));
        QCOMPARE(m_prompts[0].caption, GetLangString("IDS_MyListCtrl_2"));

        m_prompts.clear();
        // Equal to the text in the cell, so nothing is stored and m_bChecked stays 0, although 7
        // lies within the range.
        typeAndEnter(0, "7"); // unchanged
        QCOMPARE(value("P0101").m_bChecked, 0);
        typeAndEnter(0, "3000");
        QVERIFY(m_prompts.isEmpty());
        // The upper bound itself is allowed. Storing sets the value and marks the record as
        // checked and valid.
        QCOMPARE(value("P0101").m_nCurValue, std::int64_t(3000));
        QCOMPARE(value("P0101").m_bChecked, 1);
        QCOMPARE(value("P0101").m_bValueValid, 1);
        QCOMPARE(model.index(0, 3).data().toString(), QString("7")); // the owner redraws its rows

        // RW 2 opens nothing; an unknown code edits a default copy and the map stays as it was.
        list.m_edit->hide();
        // The editor was hidden beforehand, since it is kept between edits and would otherwise
        // still count as visible. The record is copied to m_param even though no editor opens.
        list.EditCell(model.index(1, 3));
        QVERIFY(!list.m_edit->isVisible());
        QCOMPARE(list.m_param.m_strCode, QString("P0102"));
        typeAndEnter(3, "5");
        QCOMPARE(map.GetCount(), 3);
        QVERIFY(!map.Contains("P9999"));

        // Outside the value column: the record is copied, no editor opens.
        list.EditCell(model.index(0, 2));
        QVERIFY(!list.m_edit->isVisible());
        QCOMPARE(list.m_param.m_strCode, QString("P0101"));
        // A double-click on no cell forgets the cell.
        QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, QPoint(490, 290));
        // Row -1 stands for no cell.
        QCOMPARE(list.m_nRow, -1);

        // The drop-down list: the shown entry stores nothing, another one its value.
        list.EditCell(model.index(2, 3));
        QVERIFY(list.m_combo && list.m_combo->isVisible());
        QCOMPARE(list.m_combo->count(), 3);
        QCOMPARE(list.m_combo->currentText(), QString("Off"));
        list.OnComboDone(1);
        QCOMPARE(value("P0103").m_bChecked, 0);
        list.EditCell(model.index(2, 3));
        list.m_combo->setCurrentIndex(2);
        list.OnComboDone(1);
        QVERIFY(!list.m_combo->isVisible());
        // The stored value is the -1 that belongs to "Back", not its position 2.
        QCOMPARE(value("P0103").m_nCurValue, std::int64_t(-1));
        QCOMPARE(value("P0103").m_bChecked, 1);
        list.m_combo->hidePopup();
    }

    // Same way of editing as in the list above, but the result goes to IMotorParamInterface with
    // its row number instead of into the map.
    void motorListHandsValuesToTheDialog()
    {
        CParamMap map;
        CDBPARAMETER hex = Record("P0201", 0, 0, 1, -0xFFFFFFFFll, 0xFFFFFFFFll);
        map.SetAt("P0201", hex);
        map.SetAt("P0202", Record("P0202", 0, 0, 0, 0, 10));
        QStandardItemModel model(2, 4);
        model.setItem(0, 1, new QStandardItem("P0201"));
        model.setItem(1, 1, new QStandardItem("P0202"));
        CMotorListCtrl list;
        MotorRows rows;
        list.m_pNotify = &rows;
        list.m_pMap = &map;
        list.setModel(&model);
        list.resize(400, 200);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        list.EditCell(model.index(0, 3));
        list.m_edit->setText("FFFFFFFF");
        // Called directly, so the end of the edit does not depend on key presses or focus.
        list.OnEditDone();
        list.EditCell(model.index(1, 3));
        list.m_edit->setText("");
        list.OnEditDone();
        QCOMPARE(rows.calls.size(), size_t(1));
        // FFFFFFFF is 4294967295 and lies within the wide range of the record. It arrives as a
        // signed 32-bit number: 4294967295 - 4294967296 = -1.
        QCOMPARE(rows.calls[0], (std::pair<int, std::int64_t>(0, -1)));
        // The empty text in row 1 causes this prompt and no call, which is why calls holds one
        // entry.
        QCOMPARE(m_prompts.size(), 1);
        QCOMPARE(m_prompts[0].text, GetLangString("IDS_MyListCtrl_3"));
    }

    // A table cell takes the new text only if the owner returns TRUE. The same cell is edited
    // twice, first refused and then accepted.
    void curveTableTakesWhatTheOwnerTakes()
    {
        QWidget window;
        CListCtrlEdit table(&window);
        // Exists to take the focus away from the cell editor, which is what ends an edit here.
        QLineEdit other(&window);
        other.move(0, 250);
        table.setColumnCount(3);
        table.setRowCount(2);
        table.resize(300, 200);
        table.setItem(0, 2, new QTableWidgetItem("1.0"));
        CurveOwner owner;
        table.m_pOwner = &owner;
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Clicks the cell at row 0, column 2 to open the editor, then moves the focus to the other
        // field to hand the text to the owner.
        auto edit = [&](const QString& text) {
            const QRect cell = table.visualRect(table.model()->index(0, 2));
            QTest::mouseClick(table.viewport(), Qt::LeftButton, {}, cell.center());
            QVERIFY(table.m_edit && table.m_edit->isVisible());
            table.m_edit->setText(text);
            other.setFocus();
            QCoreApplication::processEvents();
        };
        owner.accept = FALSE;
        edit("2.5");
        // The owner was asked, as calls shows below, but its refusal leaves the old text in place.
        QCOMPARE(table.item(0, 2)->text(), QString("1.0"));
        owner.accept = TRUE;
        edit("3.5");
        QCOMPARE(table.item(0, 2)->text(), QString("3.5"));
        QCOMPARE(owner.calls, (QStringList{"0,2,2.5", "0,2,3.5"}));
        QVERIFY(!table.m_edit->isVisible());
    }

    // Dragging sideways steps the digit and wraps at the ends of the range. The wrap is reported
    // to the parent, so that a neighbouring digit could carry, and the shown message follows after
    // a paint.
    void lcdWrapsAndTells()
    {
        Receiver parent;
        parent.resize(100, 100);
        auto* lcd = new Clcd7(&parent);
        SetDlgCtrlID(lcd, 7);
        lcd->setGeometry(10, 10, 40, 60);
        lcd->SetRange(0, 3);
        lcd->SetValue(3);
        parent.show();
        Grab(*lcd);
        // The shown message is there once the paint is done and the event queue has been worked
        // off.
        QCoreApplication::processEvents();
        QCOMPARE(parent.Count(WM_LCD_SHOWN), 1);
        Press(lcd, {5, 5}, QEvent::MouseButtonPress, Qt::LeftButton);
        // 12 px to the right make one step up. The value is at its upper bound 3, so it goes to 0
        // and the parent gets the wrap message.
        Press(lcd, {17, 5}, QEvent::MouseMove, Qt::LeftButton);
        Press(lcd, {17, 5}, QEvent::MouseButtonRelease, Qt::NoButton);
        Grab(*lcd);
        QCoreApplication::processEvents();
        QCOMPARE(lcd->GetValue(), 0);
        QCOMPARE(parent.Count(WM_LCD_WRAP_UP), 1);
        QCOMPARE(parent.got.back().msg, WM_LCD_SHOWN);
        const auto up = std::find_if(parent.got.begin(), parent.got.end(),
                                     [](const Msg& m) { return m.msg == WM_LCD_WRAP_UP; });
        // The sender is known by its control id in w, here the 7 set above.
        QCOMPARE(up->w, WPARAM(7));
        Press(lcd, {30, 5}, QEvent::MouseButtonPress, Qt::LeftButton);
        Press(lcd, {25, 5}, QEvent::MouseMove, Qt::LeftButton); // 5 px: no step
        // Now 12 px left of the press point: one step down, from 0 round to 3.
        Press(lcd, {18, 5}, QEvent::MouseMove, Qt::LeftButton);
        Press(lcd, {18, 5}, QEvent::MouseButtonRelease, Qt::NoButton);
        const QImage img = Grab(*lcd);
        QCoreApplication::processEvents();
        QCOMPARE(lcd->GetValue(), 3);
        QCOMPARE(parent.Count(WM_LCD_WRAP_DOWN), 1);
        // 3 lights a b c d g: the top bar is on, the upper left one off.
        QCOMPARE(img.pixelColor(20, 2), lcd->m_crOn);
        QCOMPARE(img.pixelColor(2, 15), lcd->m_crOff);
        // 16 lies beyond the last hexadecimal digit, so no segment is lit.
        QCOMPARE(Clcd7::Segments(16), (std::array<bool, 7>{}));
    }

    // The button reports press and release as two WM_COMMAND messages. The low word of w holds the
    // control id, the high word tells press (0x0201) from release (0x0202). The count of two also
    // shows that no extra click message follows the release.
    void jogButtonPressAndRelease()
    {
        Receiver parent;
        auto* jog = new CJOGButton(&parent);
        SetDlgCtrlID(jog, 1301);
        jog->resize(60, 30);
        parent.show();
        QTest::mousePress(jog, Qt::LeftButton);
        QTest::mouseRelease(jog, Qt::LeftButton);
        QCOMPARE(parent.got.size(), size_t(2));
        QCOMPARE(parent.got[0].msg, platform::WM_COMMAND);
        QCOMPARE(platform::HIWORD(parent.got[0].w), WORD(0x0201));
        QCOMPARE(platform::HIWORD(parent.got[1].w), WORD(0x0202));
        QCOMPARE(platform::LOWORD(parent.got[1].w), WORD(1301));
    }

    void progressCountsFromTheLowerBound()
    {
        // Both cases are a quarter of the way: 50 / 200 and (150 - 100) / (300 - 100). Leaving out
        // the lower bound would give 150 / 300 = 50% in the second.
        for (auto [lower, upper, pos] : {std::tuple{0, 200, 50}, std::tuple{100, 300, 150}}) {
            CMyProgressCtrl bar;
            bar.resize(200, 20);
            bar.setRange(lower, upper);
            bar.setValue(pos);
            QCOMPARE(bar.PercentText(), QString("25%"));
            const QImage img = Grab(bar);
            int filled = 0;
            // Counts the pixels in the fill colour along one row: 25% of 200 px are 50.
            for (int x = 0; x < img.width(); ++x)
                filled += img.pixelColor(x, 1) == QColor(0x80, 0x80, 0xFF);
            QCOMPARE(filled, 50);
        }
        CMyProgressCtrl empty;
        // Lower and upper bound are equal, so the span is 0. The answer must be 0 and not a
        // division by zero.
        empty.setRange(5, 5);
        QCOMPARE(empty.Percent(), 0);
    }

    // Follows a host from its first page to the destruction of all of them. The host takes over
    // the pages it is given, deletes one that fails to start, switches between them if
    // CanActivatePage agrees and calls the hooks in a fixed order.
    void pageHostAddsSwitchesAndDestroys()
    {
        HookHost host;
        host.resize(10, 10);
        auto* first = new TCard;
        first->resize(200, 100);
        QCOMPARE(host.AddPage(100, first), first);
        QCOMPARE(host.GetActivePage(), first);
        // QPointer turns null when its object is deleted, which shows that AddPage cleans up the
        // refused page itself.
        QPointer<TCard> failing = new FailingPage;
        QVERIFY(!host.AddPage(101, failing));
        QVERIFY(!failing); // deleted
        QCOMPARE(host.GetPageCount(), 1);
        QCOMPARE(host.GetActivePage(), first);
        auto* second = new TCard;
        second->resize(300, 150);
        QCOMPARE(host.AddPage(102, second), second);
        QCOMPARE(host.GetActivePage(), first); // only the first page becomes current by itself
        // UINT picks the overload that takes an id. An unknown id returns FALSE and leaves no
        // entry in the log.
        QCOMPARE(host.SetActivePage(UINT(555)), FALSE);
        QCOMPARE(host.log, (QStringList{"added 100", "changed 100 1", "added 102"}));
        const QSize before = host.size();
        // A size no page would ask for. Activating the page that is already current succeeds
        // without calling a hook or laying out the host again, so this size must survive.
        host.resize(50, 50);
        host.log.clear();
        QCOMPARE(host.SetActivePage(first), TRUE);
        QVERIFY(host.log.isEmpty());
        QCOMPARE(host.size(), QSize(50, 50));
        // Sized for the first page (200 x 100) plus edges and caption. Adding the larger second
        // page did not change it, because that page is not current.
        QCOMPARE(before,
                 QSize(200 + 2 * host.m_nEdgeWidth, 100 + host.m_nCaptionHeight + 2 * host.m_nEdgeHeight));
        host.refuse = 102;
        QCOMPARE(host.SetActivePage(UINT(102)), FALSE);
        QCOMPARE(host.GetActivePage(), first);
        host.refuse = 0;
        QCOMPARE(host.SetActivePage(second), TRUE);
        // The old page is switched off before the new one is switched on.
        QCOMPARE(host.log, (QStringList{"changed 100 0", "changed 102 1"}));
        QVERIFY(!first->isEnabled() && first->isHidden());
        QCOMPARE(first->GetTemplateId(), UINT(100));
        QCOMPARE(first->objectName(), QString("100"));
        // Enter and Escape close no page.
        host.show();
        QTest::keyClick(second, Qt::Key_Escape);
        QTest::keyClick(second, Qt::Key_Return);
        second->reject();
        QVERIFY(second->isVisible());
        host.log.clear();
        host.DestroyPages();
        // The pages go in the order they were added, and the hook still sees each one before it is
        // destroyed.
        QCOMPARE(host.log, (QStringList{"destroying 100 first", "destroying 102 first"}));
        QCOMPARE(host.GetPageCount(), 0);
    }

    // The thread of a page uses its members, so the host has to call OnDestroy before deleting the
    // page. Checked twice: when the host itself is destroyed and when the window around it is
    // closed.
    void pageWorkerJoinedBeforeThePageGoes()
    {
        WorkerPage::joinedBeforeDelete = false;
        {
            TStackedDialog host;
            auto* page = new WorkerPage;
            QVERIFY(host.AddPage(6881, page));
            // Waits until the thread is really running; otherwise the host could be gone before
            // the worker had touched the page.
            QTRY_VERIFY(page->m_ticks > 5);
        }
        QVERIFY(WorkerPage::joinedBeforeDelete);
        QCOMPARE(g_workersAlive.load(), 0);

        // Closing the window above the host stops the page there and then.
        QWidget view;
        auto* host = new CCardContainerDlg(&view);
        auto* page = new WorkerPage;
        host->AddPage(6882, page);
        view.show();
        QCOMPARE(g_workersAlive.load(), 1);
        view.close();
        // view and host still exist here, so it was the closing that stopped the worker, not a
        // destructor.
        QCOMPARE(g_workersAlive.load(), 0);
        QCOMPARE(host->GetPageCount(), 0);
    }

    // A card shown as a window of its own closes from its title bar: its workers stop and it goes.
    void cardAsWindowClosesLikeADialog()
    {
        auto* page = new WorkerPage;
        // Create runs OnInitDialog and with it starts the worker, without any host.
        page->Create(6883, nullptr);
        // setParent with window flags makes the page a top-level window and hides it, so show has
        // to follow.
        page->setParent(nullptr, Qt::Window | Qt::WindowCloseButtonHint);
        page->show();
        QVERIFY(QTest::qWaitForWindowExposed(page));
        QCOMPARE(g_workersAlive.load(), 1);
        QCloseEvent close;
        QApplication::sendEvent(page, &close);
        QVERIFY(close.isAccepted());
        QVERIFY(!page->isVisible());
        QCOMPARE(g_workersAlive.load(), 0);
        // Closing hides the page and stops its worker but does not free it; without a parent it
        // still belongs to the test.
        delete page;
    }

    // Drives both scroll bars through their commands and checks how far the page moves. A
    // horizontal step shifts it by 10 px, a vertical one by 3 px; a line is one step and a page
    // five. Commands at the ends of the range must leave the position as it is.
    void containerScrollsBySteps()
    {
        CCardContainerDlg host;
        host.resize(400, 300);
        auto* page = new TCard;
        page->resize(800, 600);
        host.AddPage(6183, page);
        // Needed again, since adding the first page fits the host to that page.
        host.resize(400, 300);
        const QPoint origin = page->pos();
        host.OnHScroll(CCardContainerDlg::SB_LINEUP); // already at the minimum
        QCOMPARE(host.GetHPos(), 0);
        host.OnHScroll(CCardContainerDlg::SB_LINEDOWN);
        host.OnHScroll(CCardContainerDlg::SB_PAGEDOWN);
        // One line and one page: 1 + 5 = 6 steps, which is 60 px to the left.
        QCOMPARE(host.GetHPos(), 6);
        QCOMPARE(page->pos(), origin + QPoint(-60, 0));
        // The number is an absolute position, not a distance: the page goes back from -60 to -20
        // px.
        host.OnHScroll(CCardContainerDlg::SB_THUMBTRACK, 2);
        QCOMPARE(page->pos(), origin + QPoint(-20, 0));
        host.OnHScroll(CCardContainerDlg::SB_BOTTOM);
        QCOMPARE(host.GetHPos(), 100);
        host.OnHScroll(CCardContainerDlg::SB_LINEDOWN);
        QCOMPARE(host.GetHPos(), 100);
        host.OnHScroll(CCardContainerDlg::SB_TOP);
        QCOMPARE(page->pos(), origin);
        host.OnVScroll(CCardContainerDlg::SB_THUMBTRACK, 89);
        host.OnVScroll(CCardContainerDlg::SB_LINEDOWN); // 90 + 10 <= 100
        QCOMPARE(host.GetVPos(), 90);
        host.OnVScroll(CCardContainerDlg::SB_LINEDOWN);
        // 91 + 10 would exceed 100, so line steps end at 90 vertically, while the horizontal bar
        // reached 100 above.
        QCOMPARE(host.GetVPos(), 90);
        host.OnVScroll(CCardContainerDlg::SB_PAGEDOWN); // 95 + 10 is not below 100
        QCOMPARE(host.GetVPos(), 90);
        host.OnVScroll(CCardContainerDlg::SB_THUMBTRACK, 0);
        QCOMPARE(page->pos(), origin);
        host.OnVScroll(CCardContainerDlg::SB_PAGEUP); // 0 - 5 is not above the minimum
        QCOMPARE(host.GetVPos(), 0);
        QCOMPARE(host.VerticalBar()->value(), 0);
        // -120 is one notch of a common mouse wheel towards the user. It scrolls as many steps as
        // the system sets lines per notch: with 3 lines the position is 3 and the page moves up by
        // 9 px.
        QWheelEvent wheel(QPointF(10, 10), host.mapToGlobal(QPointF(10, 10)), {}, QPoint(0, -120),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(&host, &wheel);
        QCOMPARE(host.GetVPos(), QApplication::wheelScrollLines());
        QCOMPARE(page->pos(), origin + QPoint(0, -3 * QApplication::wheelScrollLines()));
        QTest::keyClick(&host, Qt::Key_Escape);
        QVERIFY(!host.isHidden() || !host.isVisible());
    }

    // Covers the choice of direction, the tracker line, the limits of a drag and the two helpers
    // that resize a neighbouring window.
    void splitterMovesWithinItsRange()
    {
        Receiver parent;
        parent.resize(400, 400);
        // Declared after parent, so it is destroyed first and removes itself from the children;
        // parent would otherwise delete an object on the stack.
        CSplitterControl bar(&parent);
        QVERIFY(bar.Create(QRect(50, 100, 100, 100), &parent, 1501));
        // The direction comes from the shape of the rectangle. Equal sides give a horizontal bar,
        // while 10 x 300 below gives a vertical one. The thickness becomes 3 px in both cases.
        QCOMPARE(bar.m_nType, int(CSplitterControl::SPS_HORIZONTAL));
        QCOMPARE(bar.height(), 3);
        CSplitterControl upright(&parent);
        upright.Create(QRect(200, 0, 10, 300), &parent, 1502);
        QCOMPARE(upright.m_nType, int(CSplitterControl::SPS_VERTICAL));
        QCOMPARE(upright.width(), 3);
        // The reach is relative to the centre of the bar: 20 px up and 30 px down.
        bar.SetRange(20, 30); // centre 101: 81..131
        parent.show();
        QVERIFY(QTest::qWaitForWindowExposed(&parent));
        // Drawing the line a second time at the same place removes it.
        bar.DrawLine(60, 120);
        QVERIFY(bar.IsTrackerShown());
        bar.DrawLine(60, 120);
        QVERIFY(!bar.IsTrackerShown());
        Press(&bar, {10, 1}, QEvent::MouseButtonPress, Qt::LeftButton);
        Press(&bar, {10, 200}, QEvent::MouseMove, Qt::LeftButton); // far below the range
        Press(&bar, {10, 200}, QEvent::MouseButtonRelease, Qt::NoButton);
        QCOMPARE(parent.Count(platform::WM_NOTIFY), 1);
        // The drag aims far past the limit and is held at 131, so the parent is told 131 - 101 =
        // 30. It gets a single message for the whole drag.
        QCOMPARE(parent.lastDelta, 30);
        QCOMPARE(parent.got[0].w, WPARAM(1501));
        QCOMPARE(bar.geometry().center().y(), 131);
        QVERIFY(!bar.IsTrackerShown());
        QWidget left(&parent);
        left.setGeometry(0, 0, 100, 50);
        CSplitterControl::ChangeWidth(&left, 30, 1);
        CSplitterControl::ChangeHeight(&left, 10, 4);
        // The width grew from 100 to 130 with the left edge kept, the height from 50 to 60 with
        // the bottom edge kept, which moves the top to -10.
        QCOMPARE(left.geometry(), QRect(0, -10, 130, 60));
    }

    void staticTextAndPictures()
    {
        CxStatic text(nullptr, CxStatic::SS_CENTER);
        text.resize(120, 60);
        text.m_strText = "one two three four five six";
        text.m_nFillMode = CxStatic::kFillHorizontal;
        text.m_crGradientStart = QColor(255, 0, 0);
        text.m_crGradientEnd = QColor(0, 0, 255);
        QImage img = Grab(text);
        // Near the bottom corners, away from the text: the left end must be nearly the start
        // colour, the right end nearly the end colour.
        QVERIFY(img.pixelColor(1, 58).red() > 200);
        QVERIFY(img.pixelColor(118, 58).blue() > 200);
        const QStringList lines = text.LayoutLines(60);
        QVERIFY(lines.size() > 2);
        // Wrapping drops the blank at the break, and each line has to fit the 60 px in the font of
        // the control.
        for (const QString& line : lines)
            QVERIFY(!line.startsWith(' ') && QFontMetrics(text.m_font).horizontalAdvance(line) <= 60);
        QCOMPARE(text.LayoutLines(1000), QStringList{"one two three four five six"});
        text.m_strText = "a\r\nb\rc\nd";
        // A carriage return with a line feed counts as one break, and each of them alone counts as
        // one too.
        QCOMPARE(text.LayoutLines(1000), (QStringList{"a", "b", "c", "d"}));
        text.m_bMultiLine = FALSE;
        QCOMPARE(text.LayoutLines(1000).size(), 1);

        // Shrinking: a block too tall makes the font smaller at the next paint.
        text.m_bMultiLine = TRUE;
        text.m_bShrinkToFit = TRUE;
        text.m_strText = "x\nx\nx\nx\nx\nx\nx\nx";
        QFont font = text.m_font;
        font.setPixelSize(20);
        text.SetFont(font);
        Grab(text);
        // Eight lines at 20 px do not fit into 60 px. One paint takes off a single pixel, so a
        // text far too tall needs several paints to settle.
        QCOMPARE(text.m_font.pixelSize(), 19);

        // A dropped bitmap file shows; two files or another kind do nothing.
        const QString dir = testenv::ScratchDir("xstatic");
        QImage bmp(8, 8, QImage::Format_RGB32);
        bmp.fill(QColor(0, 200, 0));
        const QString path = dir + "/Pic.BMP";
        QVERIFY(bmp.save(path, "BMP"));
        // The same bitmap data under another extension, so the refusal depends on the name. The
        // upper-case .BMP above is accepted.
        QFile::copy(path, dir + "/pic.png");
        text.OnDropFiles({dir + "/pic.png"});
        text.OnDropFiles({path, path});
        // Neither call took anything: the first file has the wrong extension, and the second drop
        // held two files, though each would do alone.
        QVERIFY(text.m_hBitmap.isNull());
        text.OnDropFiles({path});
        QCOMPARE(text.m_strBitmapPath, path);
        QCOMPARE(Grab(text).pixelColor(60, 30), QColor(0, 200, 0));

        CPictureCtrl picture;
        picture.resize(50, 40);
        QCOMPARE(picture.LoadPngResource(1), FALSE);
        // An unknown id fails without leaving an error code behind.
        QCOMPARE(picture.GetLastError(), DWORD(0));
        QCOMPARE(picture.LoadPngResource(6208), TRUE);
        QVERIFY(Grab(picture).pixelColor(25, 10) != picture.palette().color(QPalette::Window));
        QImage image(3, 3, QImage::Format_RGB32);
        QVERIFY(!LoadPngResource(nullptr, 6208));
        QVERIFY(!LoadPngResource(&image, 1));
        // A failed load empties the image, so its former 3 x 3 content cannot be mistaken for the
        // picture.
        QVERIFY(image.isNull());
        QVERIFY(LoadPngResource(&image, 6272));
        QCOMPARE(image.size(), QSize(96, 64));
    }

    // Each way of finishing an edit sends its own message, so one edit can report twice. The test
    // then goes on to the hint text, the validating field and the tooltip of a narrow combo box.
    void editorsNotifyAndTip()
    {
        Receiver parent;
        auto* edit = new CMyEdit(&parent);
        auto* combo = new CMyComboBox(&parent);
        auto* other = new QLineEdit(&parent);
        other->move(0, 60);
        combo->move(0, 30);
        combo->addItems({"a", "b"});
        parent.show();
        parent.activateWindow();
        // Focus changes reach the widgets only in an active window, and the steps below depend on
        // them.
        QVERIFY(QTest::qWaitForWindowActive(&parent));
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_Return);
        other->setFocus();
        QCoreApplication::processEvents();
        // One message from Enter and one from losing the focus.
        QCOMPARE(parent.Count(WM_EDIT_DONE), 2);
        combo->setFocus();
        emit combo->activated(1);
        other->setFocus();
        QCoreApplication::processEvents();
        QCOMPARE(parent.Count(WM_COMBO_DONE), 2);
        // The later message comes from the focus loss and carries 0 in w.
        QCOMPARE(parent.got.back().w, WPARAM(0));

        auto* tip = new CTipEdit(&parent);
        tip->m_strTip = QString::fromUtf8("通信地址或名称");
        tip->setText(tip->m_strTip);
        tip->show();
        // A text equal to m_strTip counts as a hint and is drawn grey. Focus empties the field,
        // and leaving it empty brings the hint back, so text() can return the hint where nothing
        // was entered.
        QCOMPARE(tip->palette().color(QPalette::Text), QColor(0xC0, 0xC0, 0xC0));
        tip->setFocus();
        QCoreApplication::processEvents();
        QVERIFY(tip->text().isEmpty());
        other->setFocus();
        QCoreApplication::processEvents();
        QCOMPARE(tip->text(), tip->m_strTip);

        // A validating edit keeps only what its rule allows.
        struct Digits : CAMSEdit
        {
            QString GetValidText() const override { return text().remove(QRegularExpression("[^0-9]")); }
        } digits;
        // SetWindowText passes the text through GetValidText, so "a1b2" loses its letters.
        digits.SetWindowText("a1b2");
        QCOMPARE(digits.text(), QString("12"));
        digits.SetBackgroundColor(QColor(1, 2, 3));
        QCOMPARE(digits.palette().color(QPalette::Base), QColor(1, 2, 3));

        CXTipComboBox longCombo;
        longCombo.resize(60, 24);
        longCombo.addItem("a text far too long for the combo box");
        longCombo.show();
        Press(&longCombo, {10, 10}, QEvent::MouseMove, Qt::NoButton);
        // The entry does not fit into 60 px, so moving the mouse over the box without a button
        // makes the full text its tip.
        QCOMPARE(longCombo.TipText(), QString("a text far too long for the combo box"));
        QCOMPARE(longCombo.view(), static_cast<QAbstractItemView*>(longCombo.m_listbox));
    }

    // The pane follows links to pages but ignores the app: scheme. The test emits the view's own
    // click signal, so no position on the page has to be found.
    void helpPaneRefusesApp()
    {
        const QString dir = testenv::ScratchDir("help");
        QFile page(dir + "/a.html");
        QVERIFY(page.open(QIODevice::WriteOnly));
        page.write("<html><body><a href=\"app:\">app</a> <a href=\"b.html\">b</a> first</body></html>");
        page.close();
        QFile b(dir + "/b.html");
        QVERIFY(b.open(QIODevice::WriteOnly));
        b.write("<html><body>second</body></html>");
        b.close();
        CWebWnd pane;
        pane.resize(300, 200);
        pane.show();
        const QString url = QUrl::fromLocalFile(dir + "/a.html").toString();
        pane.m_view->Navigate(url);
        QVERIFY(pane.m_view->toPlainText().contains("first"));
        emit pane.m_view->anchorClicked(QUrl("app:"));
        // The address must stay as it was: the relative link below is resolved against it, and
        // b.html lies in the same folder as a.html.
        QCOMPARE(pane.m_view->CurrentUrl(), url);
        QVERIFY(pane.m_view->toPlainText().contains("first"));
        emit pane.m_view->anchorClicked(QUrl("b.html"));
        QVERIFY(pane.m_view->toPlainText().contains("second"));
        pane.resize(420, 330);
        QCOMPARE(pane.m_view->geometry(), QRect(0, 0, 420, 330));
        QVERIFY(QFile::exists(testenv::BinDir() + "/Help/blank.html"));
    }

    // Puts the controls on one page and saves a picture for a person to look at. What is checked
    // is that the window appears and the file can be written, not how the controls look.
    void screenshotOfEveryControl()
    {
        Receiver page;
        page.resize(760, 420);
        page.setAutoFillBackground(true);
        // Serves both lists below. It lives on the stack and belongs to neither of them.
        QStandardItemModel model(3, 4);
        for (int r = 0; r < 3; ++r) {
            model.setItem(r, 1, new QStandardItem(QStringLiteral("P070%1").arg(r)));
            model.setItem(r, 2, new QStandardItem(QString::fromUtf8("转矩限制")));
            model.setItem(r, 3, new QStandardItem(QString::number(100 * r)));
        }
        auto* list = new CMyListCtrl(&page);
        list->setModel(&model);
        list->setGeometry(10, 10, 360, 120);
        auto* motors = new CMotorListCtrl(&page);
        motors->setModel(&model);
        motors->setGeometry(10, 140, 360, 100);
        auto* curve = new CListCtrlEdit(&page);
        curve->setColumnCount(3);
        curve->setRowCount(2);
        curve->setGeometry(10, 250, 360, 80);
        auto* edit = new CMyEdit(&page);
        edit->setGeometry(390, 10, 100, 24);
        edit->setText("12.5");
        auto* combo = new CMyComboBox(&page);
        combo->addItem("On");
        combo->setGeometry(500, 10, 100, 24);
        auto* tip = new CTipEdit(&page);
        tip->m_strTip = QString::fromUtf8("通信地址或名称");
        tip->setText(tip->m_strTip);
        tip->setGeometry(610, 10, 140, 24);
        auto* ams = new CAMSEdit(&page);
        ams->setGeometry(390, 40, 100, 24);
        ams->SetBackgroundColor(QColor(255, 255, 200));
        ams->setText("AMS");
        auto* xcombo = new CXTipComboBox(&page);
        xcombo->addItem("A long combo entry text");
        xcombo->setGeometry(500, 40, 100, 24);
        auto* jog = new CJOGButton(&page);
        jog->setText("JOG+");
        jog->setGeometry(610, 40, 70, 24);
        for (int i = 0; i < 4; ++i) {
            auto* lcd = new Clcd7(&page);
            lcd->setGeometry(390 + 30 * i, 80, 26, 40);
            lcd->m_nThickness = 5;
            lcd->m_crOn = QColor(0x0B, 0x99, 0x8F);
            lcd->m_crOff = QColor(0xC0, 0xC0, 0xC0);
            lcd->SetRange(0, 15);
            // Gives 2, 6, 10 and 14, all within the range 0 to 15, so the last two show letters.
            lcd->SetValue(i * 4 + 2);
        }
        auto* label = new CxStatic(&page, CxStatic::SS_CENTER | CxStatic::SS_CENTERIMAGE);
        label->setGeometry(520, 80, 230, 40);
        label->m_nFillMode = CxStatic::kFillVertical;
        label->m_crGradientStart = QColor(255, 255, 255);
        label->m_crGradientEnd = QColor(90, 140, 220);
        label->m_b3DText = TRUE;
        label->m_bRaised3D = TRUE;
        label->SetText(QString::fromUtf8("渐变静态文本"));
        auto* picture = new CPictureCtrl(&page);
        picture->setGeometry(390, 130, 96, 64);
        picture->LoadPngResource(6208);
        auto* progress = new CMyProgressCtrl(&page);
        progress->setGeometry(500, 130, 250, 22);
        progress->setRange(0, 200);
        progress->setValue(50);
        auto* splitter = new CSplitterControl(&page);
        splitter->Create(QRect(380, 205, 370, 5), &page, 1501);
        auto* help = new CWebWnd(&page);
        help->setGeometry(390, 220, 360, 110);
        help->m_view->setHtml(QString::fromUtf8("<h3>帮助</h3><p>Help pane</p>"));
        auto* host = new CCardContainerDlg(&page);
        host->setGeometry(10, 340, 740, 70);
        auto* card = new TCard;
        card->resize(700, 50);
        new QLabel(QString::fromUtf8("TCard 页面 in CCardContainerDlg"), card);
        host->AddPage(6183, card);
        // Set a second time because AddPage has just resized the host to fit its first page.
        host->setGeometry(10, 340, 740, 70);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        // Goes into the folder above the one with the test binary; the name is fixed, so each run
        // writes to the same place.
        const QString shot = QDir(testenv::BinDir() + "/..").absoluteFilePath("kovalin-controls.png");
        QVERIFY(page.grab().save(shot, "PNG"));
    }
};

// Supplies main with a QApplication, which the widgets need. The moc file is included after it
// because the class with Q_OBJECT is declared in a .cpp file.
QTEST_MAIN(ControlsTest)
#include "ControlsTest.moc"
