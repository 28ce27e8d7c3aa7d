#include "shell/controls/SplitterControl.h"
#include "shell/controls/ControlTarget.h"

#include <QMouseEvent>
#include <QPainter>
#include <QRubberBand>

CSplitterControl::CSplitterControl(QWidget* parent) : QWidget(parent) {}

BOOL CSplitterControl::Create(const QRect& rect, QWidget* parent, UINT id)
{
    if (parent != parentWidget())
        setParent(parent);
    SetDlgCtrlID(this, static_cast<int>(id));
    QRect r = rect;
    if (r.width() >= r.height()) {
        m_nType = SPS_HORIZONTAL;
        r.setHeight(3);
        setCursor(Qt::SizeVerCursor);
    } else {
        m_nType = SPS_VERTICAL;
        r.setWidth(3);
        setCursor(Qt::SizeHorCursor);
    }
    setGeometry(r);
    show();
    m_nMin = m_nMax = Centre();
    return TRUE;
}

int CSplitterControl::Centre() const
{
    const QRect g = geometry();
    return m_nType == SPS_VERTICAL ? g.left() + g.width() / 2 : g.top() + g.height() / 2;
}

void CSplitterControl::SetRange(int below, int above)
{
    m_nMin = Centre() - below;
    m_nMax = Centre() + above;
}

bool CSplitterControl::IsTrackerShown() const
{
    return m_tracker && m_tracker->isVisible();
}

void CSplitterControl::DrawLine(int x, int y)
{
    if (!parentWidget())
        return;
    if (!m_tracker)
        m_tracker = new QRubberBand(QRubberBand::Line, parentWidget());
    const QPoint at(x, y);
    if (m_tracker->isVisible() && m_trackerAt == at) {
        m_tracker->hide();
        m_trackerAt = QPoint(-1, -1);
        return;
    }
    const QRect g = geometry();
    // The two lines at position - 1 and position + 1, as one band across the bar's length.
    m_tracker->setGeometry(m_nType == SPS_VERTICAL ? QRect(x - 1, g.top(), 3, g.height())
                                                   : QRect(g.left(), y - 1, g.width(), 3));
    m_tracker->show();
    m_tracker->raise();
    m_trackerAt = at;
}

void CSplitterControl::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QRect r = rect();
    p.setPen(palette().color(QPalette::Highlight));
    p.drawLine(r.topLeft(), r.topRight());
    p.drawLine(r.topLeft(), r.bottomLeft());
    p.setPen(palette().color(QPalette::Shadow));
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());
    const QRect inner = r.adjusted(1, 1, -1, -1);
    if (inner.isValid()) {
        p.setPen(QColor(200, 200, 200));
        p.setBrush(QColor(200, 220, 220));
        p.drawRect(inner.adjusted(0, 0, -1, -1));
    }
}

void CSplitterControl::mousePressEvent(QMouseEvent* event)
{
    QWidget::mousePressEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    m_bIsPressed = true;
    m_nSavePos = Centre();
    const QPoint c = geometry().center();
    m_nX = m_nType == SPS_VERTICAL ? m_nSavePos : c.x();
    m_nY = m_nType == SPS_HORIZONTAL ? m_nSavePos : c.y();
    DrawLine(m_nX, m_nY);
}

void CSplitterControl::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_bIsPressed)
        return QWidget::mouseMoveEvent(event);
    DrawLine(m_nX, m_nY);
    const QPoint at = mapToParent(event->position().toPoint());
    const int pos = std::clamp(Axis(at), m_nMin, m_nMax);
    if (m_nType == SPS_VERTICAL)
        m_nX = pos;
    else
        m_nY = pos;
    DrawLine(m_nX, m_nY);
}

void CSplitterControl::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_bIsPressed || event->button() != Qt::LeftButton)
        return QWidget::mouseReleaseEvent(event);
    DrawLine(m_nX, m_nY);
    m_bIsPressed = false;
    const int pos = m_nType == SPS_VERTICAL ? m_nX : m_nY;
    const QRect g = geometry();
    if (m_nType == SPS_VERTICAL)
        move(pos - g.width() / 2, g.top());
    else
        move(g.left(), pos - g.height() / 2);
    SplitterNotify notify;
    notify.hdr.hwndFrom = reinterpret_cast<std::uintptr_t>(this);
    notify.hdr.idFrom = static_cast<std::uintptr_t>(GetDlgCtrlID(this));
    notify.hdr.code = SPLITTER_MOVED;
    notify.delta = pos - m_nSavePos;
    platform::SendMessage(m_owner ? m_owner : ParentReceiver(this), platform::WM_NOTIFY,
                          static_cast<WPARAM>(GetDlgCtrlID(this)), reinterpret_cast<LPARAM>(&notify));
}

void CSplitterControl::ChangeWidth(QWidget* window, int delta, int edge)
{
    if (!window || !window->parentWidget())
        return;
    QRect g = window->geometry();
    if (edge == 1)
        g.setRight(g.right() + delta);
    else if (edge == 2)
        g.setLeft(g.left() - delta);
    window->setGeometry(g);
}

void CSplitterControl::ChangeHeight(QWidget* window, int delta, int edge)
{
    if (!window || !window->parentWidget())
        return;
    QRect g = window->geometry();
    if (edge == 3)
        g.setBottom(g.bottom() + delta);
    else if (edge == 4)
        g.setTop(g.top() - delta);
    window->setGeometry(g);
}
