// The exported interface, linked from the shared library as a program links it.
#include "trace/CorvelTraceAPI.h"

#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <type_traits>

namespace {

// Builds the application object on the first call and returns that same object afterwards. A
// QWidget cannot be constructed before it exists, so a test calls this, or creates a Host, before
// its first widget.
QApplication& App()
{
    // QApplication keeps references to argc and argv for its whole life, so these need static
    // storage and not the stack of the first call.
    static int argc = 1;
    static char name[] = "wavrel_api_tests";
    static char* argv[] = {name, nullptr};
    // Never destroyed: shown windows must not be torn down after Qt's own statics at exit.
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

// A ready window for the tests that are not about creation: a 700 by 400 parent and an api whose
// wave window is already created inside it.
struct Host
{
    Host()
    {
        parent.resize(700, 400);
        // This runs in a constructor, where gtest's ASSERT macros cannot be used. A failed
        // creation is recorded as a failure, but the test body still runs.
        EXPECT_EQ(
            api.CreateWaveWnd(0, "", "", WS_CHILD | WS_VISIBLE, RECT{0, 0, 640, 320}, &parent, 7, nullptr),
            1);
    }
    // Declared first because members are initialised in declaration order: the application must
    // exist before parent is built. Destruction runs in reverse, so api goes before the parent
    // widget.
    QApplication& app = App();
    QWidget parent;
    CCorvelTraceAPI api;
};

} // namespace

// Both ways of copying are ruled out at compile time, so a change that makes the class copyable
// stops this program from building.
static_assert(!std::is_copy_constructible_v<CCorvelTraceAPI>);
static_assert(!std::is_copy_assignable_v<CCorvelTraceAPI>);

// The refusals are tried on a fresh object first, because an earlier successful creation changes
// the outcome: the created flag stays set and type 1 starts to succeed.
TEST(CCorvelTraceAPI, CreateWaveWndChecksParentAndType)
{
    App();
    QWidget parent;
    CCorvelTraceAPI api;
    EXPECT_EQ(api.IsCreated(), 0);
    EXPECT_EQ(api.GetWaveWnd(), nullptr);
    EXPECT_EQ(api.CreateWaveWnd(0, "", "", WS_CHILD, RECT{0, 0, 100, 100}, nullptr, 0, nullptr), 0);
    EXPECT_EQ(api.GetWaveWnd(), nullptr);
    // The parent is valid here, so the refusal comes from type 1 alone: there is no window yet for
    // it to reuse.
    EXPECT_EQ(api.CreateWaveWnd(1, "", "", WS_CHILD, RECT{0, 0, 100, 100}, &parent, 0, nullptr), 0);
    EXPECT_EQ(api.IsCreated(), 0);

    EXPECT_EQ(
        api.CreateWaveWnd(0, "x", "y", WS_CHILD | WS_VISIBLE, RECT{10, 20, 650, 340}, &parent, 5, nullptr),
        1);
    EXPECT_EQ(api.IsCreated(), 1);
    QWidget* wnd = api.GetWaveWnd();
    ASSERT_NE(wnd, nullptr);
    EXPECT_EQ(wnd->parentWidget(), &parent);
    // RECT holds edges while QRect holds position and size: 650 - 10 gives width 640, and 340 - 20
    // gives height 320.
    EXPECT_EQ(wnd->geometry(), QRect(10, 20, 640, 320));
    // The object name does not follow the 5 passed to the call. It is fixed, and lookups with
    // findChild depend on it.
    EXPECT_EQ(wnd->objectName(), QStringLiteral("21000"));
    EXPECT_NE(wnd->findChild<QWidget*>(QStringLiteral("21001")), nullptr);

    // A null parent leaves the created flag as it was.
    EXPECT_EQ(api.CreateWaveWnd(0, "", "", WS_CHILD, RECT{0, 0, 100, 100}, nullptr, 0, nullptr), 0);
    EXPECT_EQ(api.IsCreated(), 1);
    // Type 1 reuses the window.
    EXPECT_EQ(api.CreateWaveWnd(1, "", "", WS_CHILD, RECT{0, 0, 300, 200}, &parent, 0, nullptr), 1);
    EXPECT_EQ(api.GetWaveWnd(), wnd);

    api.UpdateWndSize(RECT{0, 0, 500, 260});
    EXPECT_EQ(wnd->size(), QSize(500, 260));
}

// First the flags that read back, then the calls that must change nothing, and last the getters
// and the curve, which show that nothing moved.
TEST(CCorvelTraceAPI, FlagsAndTheMembersWithoutEffect)
{
    Host h;
    CCorvelTraceAPI& api = h.api;
    // Any non-zero type tried here reads back as plain 1; the type itself is not returned.
    for (int type : {1, 2, 3, 7}) {
        api.SetMoveType(type);
        EXPECT_EQ(api.IsMoveEnable(), 1) << type;
    }
    api.SetMoveType(0);
    EXPECT_EQ(api.IsMoveEnable(), 0);
    api.ShowTip(5);
    EXPECT_EQ(api.IsShowTip(), 1);
    api.ShowMark(5);
    // Unlike ShowTip, which turns 5 into 1, the mark setting hands back the value it was given.
    EXPECT_EQ(api.IsShowMark(), 5);
    EXPECT_EQ(api.IsShowName(), 1);
    api.ShowTrigInfo(1);
    EXPECT_EQ(api.IsShowTrigInfo(), 1);
    api.SetDragZoom(1);
    EXPECT_EQ(api.IsDragZoomEnable(), 1);
    api.SetFFT(1);
    EXPECT_EQ(api.IsFFTEnable(), 1);
    api.ShowAll(1);
    EXPECT_EQ(api.IsShowAll(), 1);
    EXPECT_EQ(api.IsYCursorShow(), 0);
    EXPECT_EQ(api.GetSampInterVal(), 1.0f);

    QString name = QStringLiteral("速度");
    // One curve with samples 0 to 9 gives the calls below something they could disturb.
    ICurveBase* c = api.CreateNewCurve(name, 0);
    ASSERT_NE(c, nullptr);
    for (int i = 0; i < 10; ++i)
        c->AddData(float(i));
    api.SetCurDataLen(10);

    EXPECT_EQ(api.AddCurve(name, name, name, 1, 2, 3, 1, 2, 3, 4), 0);
    EXPECT_EQ(api.AddData(c, 1, 2), 0);
    EXPECT_EQ(api.AddData(name, 1, 2), 0);
    api.Pan(POINT{1, 2}, POINT{30, 40});
    api.panLength(5, 6);
    api.ShowAxes(false);
    api.ShowGird(false);
    api.UpdateAxes();
    api.SaveAsBMP(QStringLiteral("/nonexistent/x.bmp"));
    api.CreateBMP(nullptr, nullptr, nullptr, nullptr);
    api.SetMargin(RECT{1, 2, 3, 4});
    api.SetXAxisStyle(3);
    api.SetXSegCount(4);
    api.SetYSegCount(5);
    // The setters above passed non-zero values, yet these getters still return zero. The extra
    // parentheses keep the preprocessor from splitting the braces at their commas.
    EXPECT_EQ(api.GetMargin(), (RECT{0, 0, 0, 0}));
    EXPECT_EQ(api.GetXAxisStyle(), 0);
    EXPECT_EQ(api.GetYSegCount(), 0);
    // AddCurve added nothing, so the curve created above is still the only one.
    EXPECT_EQ(api.GetCurveCount(), 1);
    EXPECT_EQ(api.GetCurDataLen(), 10);
    EXPECT_EQ(c->GetData()[9], 9.0f);
    EXPECT_EQ(c->GetRange(), (CurveRange{200, -200}));
}

TEST(CCorvelTraceAPI, AutoRangeByIndexFollowsTheAutoRangeType)
{
    Host h;
    CCorvelTraceAPI& api = h.api;
    QString name = QStringLiteral("a");
    ICurveBase* c = api.CreateNewCurve(name, 0);
    for (float v : {3.0f, 7.0f})
        c->AddData(v);
    api.SetCurDataLen(2);
    api.AutoRange(0); // type 0 from the start: centred
    // A range is written upper bound first. The middle of samples 3 and 7 is 5, and 10 to 0 lies
    // evenly around it.
    EXPECT_EQ(c->GetRange(), (CurveRange{10, 0}));
    api.SetAutoRangeType(1);
    api.AutoRange(0); // symmetric: peak 7 -> x 1.75 -> step 2
    EXPECT_EQ(c->GetRange(), (CurveRange{10, -10}));
    // Starts at a value the call must overwrite, so the 7 below can only come from GetYGridIndex.
    int pos = -1;
    EXPECT_EQ(api.GetYGridIndex(api.GetIndex(c), pos), 1);
    EXPECT_EQ(pos, 7);
    EXPECT_EQ(api.GetCurve(QStringLiteral("a")), c);
    // The cast picks the overload that takes a number. The only curve has index 0, so 1 finds
    // nothing.
    EXPECT_EQ(api.GetCurve(UINT(1)), nullptr);
}

TEST(CCorvelTraceAPI, WindowFillsItsBackgroundAroundABlackPlot)
{
    Host h;
    // Pure blue also checks the channel order: RGB packs red into the low byte, so a mix-up with
    // QColor's order would come out red.
    h.api.SetBKColor(RGB(0, 0, 255));
    h.api.ShowName(0);
    QWidget* wnd = h.api.GetWaveWnd();
    // grab renders the widget into a pixmap, so the parent need not be shown on screen.
    const QImage img = wnd->grab(QRect(0, 0, 640, 300)).toImage();
    EXPECT_EQ(img.pixelColor(5, 5), QColor(0, 0, 255));
    EXPECT_EQ(img.pixelColor(300, 150), QColor(0, 0, 0));
}

namespace {
// Stands in for the program's own window: it keeps the message ids in order of arrival and drops
// both parameters.
class Owner : public QObject, public platform::MessageReceiver
{
public:
    // QObject is the first base, so it is already constructed when this is handed to
    // MessageReceiver.
    Owner() : platform::MessageReceiver(this) {}
    LRESULT OnMessage(UINT msg, WPARAM, LPARAM) override
    {
        msgs.push_back(msg);
        return 0;
    }
    std::vector<UINT> msgs;
};
} // namespace

TEST(CCorvelTraceAPI, OwnerGetsTheWindowsMessagesAcrossTheLibraryEdge)
{
    // The library and the program share one message registry: the dialog's notice reaches the
    // window, and the window's reaches the program's owner window.
    Host h;
    Owner owner;
    h.api.SetWndHandle(owner.GetSafeHwnd());
    h.parent.show();
    h.api.ShowCursor(1);
    EXPECT_EQ(h.api.IsShowCursor(), 1);
    // The dialog is found by object name, and findChild searches the whole tree below the window,
    // so its depth does not matter.
    auto* dialog = h.api.GetWaveWnd()->findChild<QDialog*>(QStringLiteral("131"));
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    dialog->close();
    // The notice may need several event passes. The loop stops at the first message and gives up
    // after five, so a lost message fails the comparison below instead of hanging.
    for (int i = 0; i < 5 && owner.msgs.empty(); ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(owner.msgs, (std::vector<UINT>{WM_TRACE_CURSOR_CLOSED}));
    // Closing the dialog clears the flag by itself; ShowCursor(0) was not called.
    EXPECT_EQ(h.api.IsShowCursor(), 0);
}
