/*
 * Qt events come in here and go to the model as client-coordinate points and scroll codes. The
 * model answers through two callbacks: Repaint schedules a paint, and ScrollBarChanged copies its
 * scroll state to the Qt bar. Create must run first, because it builds the surfaces, the bar and
 * the cursor dialog that the other methods use or test for null. Numbered messages take a second
 * path through OnMessage, which handles length changes and the cursor dialog's notices. The client
 * rectangle excludes the scroll bar strip and sets the size of the off-screen images.
 */
#include "trace/GraphWnd.h"

#include "platform/BmpFormat.h"
#include "platform/UserPrompt.h"
#include "platform/WidgetKeys.h"
#include "trace/BmpFile.h"
#include "trace/CursorDlg.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>
#include <QSignalBlocker>

namespace wavrel {

namespace {
QFont TraceFont(int pixelSize)
{
    // The face the window is designed for, then the CJK faces a Linux machine has.
    QFont font;
    // Qt tries the families in order, so a machine without the first two falls through to the Noto
    // or WenQuanYi faces.
    font.setFamilies({QStringLiteral("宋体"), QStringLiteral("SimSun"), QStringLiteral("Noto Sans CJK SC"),
                      QStringLiteral("Noto Serif CJK SC"), QStringLiteral("WenQuanYi Micro Hei")});
    font.setPixelSize(pixelSize);
    return font;
}
} // namespace

CGraphWnd::CGraphWnd() : platform::MessageReceiver(this)
{
    m_model.SetView(this);
    m_model.SetSelfHandle(GetSafeHwnd());
    // Every paint covers the whole window from the off-screen surfaces: nothing is erased.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::ClickFocus);
    // Without tracking, Qt sends move events only while a button is held, and the model would not
    // see a hovering mouse.
    setMouseTracking(true);
    setObjectName(QString::number(kGraphWndId));
    // 9 and 10 points at 96 dots per inch.
    m_font9 = TraceFont(12);
    // 10 points are 10 * 96 / 72 = 13.3 pixels, taken as 13.
    m_font10 = TraceFont(13);
}

CGraphWnd::~CGraphWnd()
{
    DetachReceiver();
    // m_model is destroyed after this body has run. With no view set, its Repaint does nothing
    // instead of calling into a half-destroyed window.
    m_model.SetView(nullptr);
}

// A rect of {10, 20, 410, 320} gives a 400 x 300 widget and a 400 x 280 client rectangle, the last
// 20 rows being the scroll bar's.
BOOL CGraphWnd::Create(const char*, const char*, DWORD style, const RECT& rect, QWidget* parent, UINT,
                       CCreateContext*)
{
    setParent(parent);
    setGeometry(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
    m_bCreated = 1;
    // The first layout, before any resize event arrives (a hidden window gets it only when shown).
    m_model.SetClientRect(RECT{0, 0, width(), height() - kScrollBarHeight});
    BuildSurfaces();
    // Offsets from the plot's edges, not coordinates. With the default margins and a 400 x 280
    // client rectangle, cursor A stands at x = 50 + 60 = 110, B at 400 - 60 - 50 = 290, the upper
    // line at y = 60 and the lower at 200.
    m_model.m_nCursorA = 60;
    m_model.m_nCursorB = 60;
    m_model.m_nCursorUpper = 40;
    m_model.m_nCursorLower = 40;
    m_pScrollBar = new QScrollBar(Qt::Horizontal, this);
    m_pScrollBar->setObjectName(QString::number(kScrollBarId));
    m_pScrollBar->setGeometry(0, height() - kScrollBarHeight, width(), kScrollBarHeight);
    m_pScrollBar->setSingleStep(1);
    connect(m_pScrollBar, &QScrollBar::actionTriggered, this, [this](int action) { OnScrollAction(action); });
    // Dragging reports SB_THUMBTRACK through OnScrollAction; letting go adds this one final
    // SB_THUMBPOSITION.
    connect(m_pScrollBar, &QScrollBar::sliderReleased, this,
            [this] { m_model.OnHScroll(SB_THUMBPOSITION, m_pScrollBar->sliderPosition()); });
    m_pScrollBar->show();
    // Scroll state that changed before the bar existed was not shown, so it is copied now.
    ScrollBarChanged();

    m_pCursorDlg = new CCursorDlg;
    m_pCursorDlg->Create(IDD_CURSOR_DLG, this);
    m_pCursorDlg->SetNotify(GetSafeHwnd(), WM_CURSOR_DLG_NOTIFY);
    m_pCursorDlg->ShowPage(m_model.m_nCursorType);
    m_pCursorDlg->SetLock(0);
    if (style & WS_VISIBLE)
        show();
    return 1;
}

ICurveBase* CGraphWnd::GetCurve(UINT index)
{
    return m_model.GetCurve(static_cast<int>(index));
}

void CGraphWnd::ShowTip(int show)
{
    // Reduced to 0 or 1, while the mark, name and point flags keep the value they are given.
    m_model.m_bShowTip = show ? 1 : 0;
    UpdateWnd();
}

void CGraphWnd::ShowMark(int show)
{
    m_model.m_bShowMark = show;
    UpdateWnd();
}

void CGraphWnd::ShowName(int show)
{
    m_model.m_bShowName = show;
    UpdateWnd();
}

void CGraphWnd::ShowPoint(int show)
{
    m_model.m_bShowPoint = show;
    UpdateWnd();
}

void CGraphWnd::ShowCursor(int show)
{
    // Before Create there is no dialog, and the flag stays unchanged too.
    if (!m_pCursorDlg)
        return;
    if (show) {
        m_model.m_bShowCursor = 1;
        m_pCursorDlg->show();
        // Centred under the window, in screen coordinates; the size is kept.
        const QPoint topLeft = mapToGlobal(QPoint(0, 0));
        // Read after show(), since the frame's size is not known reliably before. A 300 pixel
        // frame under a 400 pixel window starts 50 pixels in; a wider frame than the window starts
        // to its left.
        const QSize frame = m_pCursorDlg->frameGeometry().size();
        m_pCursorDlg->move(topLeft.x() + (width() - frame.width()) / 2, topLeft.y() + height());
    } else {
        m_model.m_bShowCursor = 0;
        m_pCursorDlg->hide();
    }
    UpdateWnd();
}

void CGraphWnd::SetTrigTime(int a, int b, int c, int d, int e, int f)
{
    // Two digits are a minimum width: 7 prints as 07 and 2024 in full. No repaint is requested, so
    // the text appears with the next paint.
    m_model.m_strTrigTime = QString::asprintf("触发时间: %02d/%02d/%02d  %02d:%02d:%02d", a, b, c, d, e, f);
}

void CGraphWnd::SaveAsBmpFile(const QString& path)
{
    if (path.isEmpty())
        return;
    BITMAPINFO* info = CreateBitmapInfoStruct(&m_imgSnapshot);
    if (!info)
        return;
    const QString failure = WriteBmpFile(path, m_imgSnapshot, *info);
    // Freed before the result is looked at, so success and failure both release it.
    FreeBitmapInfoStruct(info);
    if (!failure.isEmpty())
        platform::MessageBox(this, failure, QString(), MB_ICONHAND);
}

// Returns null only after telling the user, so callers can simply leave. A non-null result is the
// caller's to release with FreeBitmapInfoStruct.
BITMAPINFO* CGraphWnd::CreateBitmapInfoStruct(HBITMAP bitmap)
{
    BITMAPINFO* info = nullptr;
    if (bitmap && !bitmap->isNull())
        info = BuildBitmapInfoStruct(bitmap->width(), bitmap->height(), 1, WORD(bitmap->depth()));
    if (!info)
        platform::MessageBox(this, platform::BmpFailureText(platform::BmpFailure::NoBitmapInfo), QString(),
                             MB_ICONHAND);
    return info;
}

LRESULT CGraphWnd::OnMessage(UINT msg, WPARAM, LPARAM lParam)
{
    if (msg == WM_TRACE_LENGTH_CHANGED) {
        m_model.ScrollUpdateWithEnable();
        return 0;
    }
    if (msg == WM_CURSOR_DLG_NOTIFY) {
        // The notice code travels in lParam; an unknown code changes nothing but still repaints.
        switch (lParam) {
        case kCursorDlgClosed:
            // Hides the dialog and clears the flag first, so the owner is told about a state that
            // already holds.
            ShowCursor(0);
            if (m_model.GetWndHandle())
                platform::PostMessage(m_model.GetWndHandle(), WM_TRACE_CURSOR_CLOSED, 0, 0);
            break;
        case kCursorDlgVertical:
            m_model.m_nCursorType = 2;
            break;
        case kCursorDlgHorizontal:
            m_model.m_nCursorType = 3;
            break;
        case kCursorDlgLockOn:
            m_model.m_bLockDistance = 1;
            break;
        case kCursorDlgLockOff:
            m_model.m_bLockDistance = 0;
            break;
        default:
            break;
        }
        UpdateWnd();
        return 0;
    }
    return 0;
}

void CGraphWnd::Repaint(bool)
{
    // Only schedules a paint; Qt merges several requests into one.
    update();
}

void CGraphWnd::ScrollBarChanged()
{
    if (!m_pScrollBar)
        return;
    const ScrollState& st = m_model.m_scroll;
    // Moving the slider makes Qt emit actionTriggered, which would feed this update back into
    // OnScrollAction.
    const QSignalBlocker block(m_pScrollBar);
    // Qt's maximum is the last reachable position, while the model's includes the page. With range
    // 0 to 100 and page 21, the bar ends at 100 - 20 = 80.
    m_pScrollBar->setRange(st.minimum, st.Limit());
    m_pScrollBar->setPageStep(std::max(st.page, 1));
    m_pScrollBar->setSliderPosition(st.position);
    m_pScrollBar->setValue(st.position);
    // Shown disabled rather than hidden when it cannot scroll.
    m_pScrollBar->setEnabled(st.enabled && st.CanScroll());
}

void CGraphWnd::OnScrollAction(int action)
{
    int code = SB_ENDSCROLL;
    switch (action) {
    case QAbstractSlider::SliderSingleStepAdd:
        code = SB_LINERIGHT;
        break;
    case QAbstractSlider::SliderSingleStepSub:
        code = SB_LINELEFT;
        break;
    case QAbstractSlider::SliderPageStepAdd:
        code = SB_PAGERIGHT;
        break;
    case QAbstractSlider::SliderPageStepSub:
        code = SB_PAGELEFT;
        break;
    case QAbstractSlider::SliderToMinimum:
        code = SB_LEFT;
        break;
    case QAbstractSlider::SliderToMaximum:
        code = SB_RIGHT;
        break;
    case QAbstractSlider::SliderMove:
        code = SB_THUMBTRACK;
        break;
    default:
        return;
    }
    // The bar has already moved its slider; the model decides where it ends up.
    const int thumb = m_pScrollBar->sliderPosition();
    {
        // Puts the slider back to the model's position without signals, which would re-enter this
        // function. The wanted position had to be read before this overwrites it.
        const QSignalBlocker block(m_pScrollBar);
        m_pScrollBar->setSliderPosition(m_model.m_scroll.position);
    }
    // Qt takes the slider position as the bar's value once this slot returns, so whatever the
    // model sets here is what stays.
    m_model.OnHScroll(code, thumb);
}

namespace {
POINT ToPoint(const QPointF& p)
{
    return POINT{int(p.x()), int(p.y())};
}
} // namespace

void CGraphWnd::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        setFocus(Qt::MouseFocusReason);
        // Ctrl may have gone down while another window had the keyboard.
        m_model.m_bCtrlDown = (event->modifiers() & Qt::ControlModifier) ? 1 : 0;
        m_model.OnLButtonDown(ToPoint(event->position()));
    } else if (event->button() == Qt::RightButton) {
        m_model.OnRButtonDown(ToPoint(event->position()));
    }
    event->accept();
}

void CGraphWnd::mouseMoveEvent(QMouseEvent* event)
{
    m_model.OnMouseMove(ToPoint(event->position()));
    event->accept();
}

void CGraphWnd::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_model.OnLButtonUp(ToPoint(event->position()));
    event->accept();
}

void CGraphWnd::keyPressEvent(QKeyEvent* event)
{
    // Comes first, so a key it claims reaches neither the Ctrl flag nor the base class.
    if (platform::SwallowDialogKey(event))
        return;
    if (event->key() == Qt::Key_Control) {
        m_model.m_bCtrlDown = 1;
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void CGraphWnd::keyReleaseEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Control) {
        m_model.m_bCtrlDown = 0;
        event->accept();
        return;
    }
    QWidget::keyReleaseEvent(event);
}

void CGraphWnd::BuildSurfaces()
{
    const RECT& rc = m_model.ClientRect();
    // A window lower than the scroll bar gives a negative height, for example 12 - 20 = -8. The
    // clamp turns that into an empty image.
    const QSize size(std::max(0, int(rc.right - rc.left)), std::max(0, int(rc.bottom - rc.top)));
    m_imgBack = QImage(size, QImage::Format_RGB32);
    m_imgPlot = QImage(size, QImage::Format_RGB32);
    m_imgSnapshot = QImage(size, QImage::Format_RGB32);
    // A new surface is black, as a fresh compatible bitmap is.
    m_imgBack.fill(Qt::black);
    m_imgPlot.fill(Qt::black);
    // The last picture is lost here, so an export before the next paint writes a black one.
    m_imgSnapshot.fill(Qt::black);
}

void CGraphWnd::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int w = event->size().width(), h = event->size().height();
    m_model.SetClientRect(RECT{0, 0, w, h - kScrollBarHeight});
    // A resize can arrive before Create has made the bar.
    if (m_pScrollBar)
        m_pScrollBar->setGeometry(0, h - kScrollBarHeight, w, kScrollBarHeight);
    // Reads the model's client rectangle, so it has to follow SetClientRect.
    BuildSurfaces();
    setCursor(Qt::ArrowCursor);
    UpdateWnd();
}

} // namespace wavrel
