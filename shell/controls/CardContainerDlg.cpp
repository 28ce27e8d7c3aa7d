#include "shell/controls/CardContainerDlg.h"
#include "shell/controls/ControlTarget.h"
#include "shell/controls/TCard.h"

#include <QApplication>
#include <QPointer>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStyle>
#include <QWheelEvent>

namespace {

UINT RequestOf(int action)
{
    switch (action) {
    case QAbstractSlider::SliderSingleStepSub:
        return CCardContainerDlg::SB_LINEUP;
    case QAbstractSlider::SliderSingleStepAdd:
        return CCardContainerDlg::SB_LINEDOWN;
    case QAbstractSlider::SliderPageStepSub:
        return CCardContainerDlg::SB_PAGEUP;
    case QAbstractSlider::SliderPageStepAdd:
        return CCardContainerDlg::SB_PAGEDOWN;
    case QAbstractSlider::SliderToMinimum:
        return CCardContainerDlg::SB_TOP;
    case QAbstractSlider::SliderToMaximum:
        return CCardContainerDlg::SB_BOTTOM;
    case QAbstractSlider::SliderMove:
        return CCardContainerDlg::SB_THUMBTRACK;
    default:
        return CCardContainerDlg::SB_ENDSCROLL;
    }
}

} // namespace

CCardContainerDlg::CCardContainerDlg(QWidget* parent) : TStackedDialog(parent)
{
    SetDlgCtrlID(this, IDD);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    setAutoFillBackground(true);
    m_client = new QWidget(this);
    m_hBar = new QScrollBar(Qt::Horizontal, this);
    m_vBar = new QScrollBar(Qt::Vertical, this);
    for (QScrollBar* bar : {m_hBar, m_vBar}) {
        bar->setRange(kMin, kMax);
        bar->setPageStep(kPage);
        bar->setSingleStep(1);
    }
    connect(m_hBar, &QAbstractSlider::actionTriggered, this, [this](int action) {
        OnHScroll(RequestOf(action), m_hBar->sliderPosition());
        m_hBar->setSliderPosition(m_nHPos);
    });
    connect(m_vBar, &QAbstractSlider::actionTriggered, this, [this](int action) {
        OnVScroll(RequestOf(action), m_vBar->sliderPosition());
        m_vBar->setSliderPosition(m_nVPos);
    });
}

CCardContainerDlg::~CCardContainerDlg()
{
    DestroyPages();
}

void CCardContainerDlg::ScrollContent(int dx, int dy)
{
    if (!dx && !dy)
        return;
    m_offset += QPoint(dx, dy);
    for (QWidget* child : m_client->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        child->move(child->pos() + QPoint(dx, dy));
}

void CCardContainerDlg::SyncBars()
{
    QSignalBlocker h(m_hBar), v(m_vBar);
    m_hBar->setValue(m_nHPos);
    m_vBar->setValue(m_nVPos);
}

void CCardContainerDlg::OnHScroll(UINT request, int thumb)
{
    const int old = m_nHPos;
    int pos = old;
    switch (request) {
    case SB_LINEUP:
        pos = old - 1;
        if (pos < kMin)
            return;
        break;
    case SB_LINEDOWN:
        pos = old + 1;
        if (pos > kMax)
            return;
        break;
    case SB_PAGEUP:
        pos = old - 5;
        if (pos < kMin)
            return;
        break;
    case SB_PAGEDOWN:
        pos = old + 5;
        if (pos > kMax)
            return;
        break;
    case SB_THUMBTRACK:
        pos = thumb;
        break;
    case SB_TOP:
        pos = kMin;
        break;
    case SB_BOTTOM:
        pos = kMax;
        break;
    default:
        return;
    }
    m_nHPos = pos;
    ScrollContent((old - pos) * kHStep, 0);
    SyncBars();
}

void CCardContainerDlg::OnVScroll(UINT request, int thumb)
{
    const int old = m_nVPos;
    int pos = old;
    switch (request) {
    case SB_LINEUP:
        pos = old - 1;
        if (pos < kMin)
            return;
        break;
    case SB_LINEDOWN:
        pos = old + 1;
        if (pos + kPage > kMax)
            return;
        break;
    case SB_PAGEUP:
        pos = old - 5;
        if (pos <= kMin)
            return;
        break;
    case SB_PAGEDOWN:
        pos = old + 5;
        if (pos + kPage >= kMax)
            return;
        break;
    case SB_THUMBTRACK:
        pos = thumb;
        break;
    default:
        return;
    }
    m_nVPos = pos;
    ScrollContent(0, (old - pos) * kVStep);
    SyncBars();
}

void CCardContainerDlg::wheelEvent(QWheelEvent* event)
{
    const int delta = event->angleDelta().y();
    const int lines = QApplication::wheelScrollLines();
    const UINT request = delta < 0 ? SB_LINEDOWN : SB_LINEUP;
    const int count = lines * std::abs(delta) / 120;
    for (int i = 0; i < count; ++i)
        OnVScroll(request);
    event->accept();
}

void CCardContainerDlg::resizeEvent(QResizeEvent* event)
{
    TStackedDialog::resizeEvent(event);
    OnSize(0, event->size().width(), event->size().height());
}

void CCardContainerDlg::OnSize(UINT, int cx, int cy)
{
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    m_hBar->setGeometry(0, cy - bar, std::max(0, cx - bar), bar);
    m_vBar->setGeometry(cx - bar, 0, bar, std::max(0, cy - bar));
    const QRect client(0, 0, std::max(0, cx - bar), std::max(0, cy - bar));
    // The client keeps the pages' scrolled places: it is only clipped, never moved.
    m_client->setGeometry(client);
    // The current page lays itself out again once the resize is over.
    if (TCard* page = GetActivePage()) {
        QPointer<TCard> target(page);
        QMetaObject::invokeMethod(
            this,
            [target] {
                if (target)
                    target->OnSize(0, 0, 0);
            },
            Qt::QueuedConnection);
    }
}
