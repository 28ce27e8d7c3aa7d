#include "trace/GraphWnd.h"

#include "platform/UserPrompt.h"
#include "trace/BmpFile.h"

#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>

namespace wavrel {

namespace {
QFont TraceFont(int pixelSize)
{
    // The face the window is designed for, then the CJK faces a Linux machine has.
    QFont font;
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
    setMouseTracking(true);
    setObjectName(QString::number(kGraphWndId));
    // 9 and 10 points at 96 dots per inch.
    m_font9 = TraceFont(12);
    m_font10 = TraceFont(13);
}

CGraphWnd::~CGraphWnd()
{
    DetachReceiver();
    m_model.SetView(nullptr);
}

BOOL CGraphWnd::Create(const char*, const char*, DWORD style, const RECT& rect, QWidget* parent, UINT,
                       CCreateContext*)
{
    setParent(parent);
    setGeometry(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
    m_bCreated = 1;
    // The first layout, before any resize event arrives (a hidden window gets it only when shown).
    m_model.SetClientRect(RECT{0, 0, width(), height() - kScrollBarHeight});
    BuildSurfaces();
    m_model.m_nCursorA = 60;
    m_model.m_nCursorB = 60;
    m_model.m_nCursorUpper = 40;
    m_model.m_nCursorLower = 40;
    m_pScrollBar = new QScrollBar(Qt::Horizontal, this);
    m_pScrollBar->setObjectName(QString::number(kScrollBarId));
    m_pScrollBar->setGeometry(0, height() - kScrollBarHeight, width(), kScrollBarHeight);
    m_pScrollBar->show();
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
    m_model.m_bShowCursor = show ? 1 : 0;
    UpdateWnd();
}

void CGraphWnd::SetTrigTime(int a, int b, int c, int d, int e, int f)
{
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
    FreeBitmapInfoStruct(info);
    if (!failure.isEmpty())
        platform::MessageBox(this, failure, QString(), MB_ICONHAND);
}

BITMAPINFO* CGraphWnd::CreateBitmapInfoStruct(HBITMAP bitmap)
{
    BITMAPINFO* info = nullptr;
    if (bitmap && !bitmap->isNull())
        info = BuildBitmapInfoStruct(bitmap->width(), bitmap->height(), 1, WORD(bitmap->depth()));
    if (!info)
        platform::MessageBox(this,
                             QStringLiteral("Unable to retrieve colour format, width and height of bitmap"),
                             QString(), MB_ICONHAND);
    return info;
}

LRESULT CGraphWnd::OnMessage(UINT msg, WPARAM, LPARAM)
{
    if (msg == WM_TRACE_LENGTH_CHANGED) {
        m_model.ScrollUpdateWithEnable();
        return 0;
    }
    return 0;
}

void CGraphWnd::Repaint(bool)
{
    update();
}

void CGraphWnd::ScrollBarChanged() {}

void CGraphWnd::BuildSurfaces()
{
    const RECT& rc = m_model.ClientRect();
    const QSize size(std::max(0, int(rc.right - rc.left)), std::max(0, int(rc.bottom - rc.top)));
    m_imgBack = QImage(size, QImage::Format_RGB32);
    m_imgPlot = QImage(size, QImage::Format_RGB32);
    m_imgSnapshot = QImage(size, QImage::Format_RGB32);
    // A new surface is black, as a fresh compatible bitmap is.
    m_imgBack.fill(Qt::black);
    m_imgPlot.fill(Qt::black);
    m_imgSnapshot.fill(Qt::black);
}

void CGraphWnd::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int w = event->size().width(), h = event->size().height();
    m_model.SetClientRect(RECT{0, 0, w, h - kScrollBarHeight});
    if (m_pScrollBar)
        m_pScrollBar->setGeometry(0, h - kScrollBarHeight, w, kScrollBarHeight);
    BuildSurfaces();
    setCursor(Qt::ArrowCursor);
    UpdateWnd();
}

} // namespace wavrel
