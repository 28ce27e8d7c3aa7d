#include "shell/controls/CardContainerDlg.h"
#include "shell/controls/ControlTarget.h"
#include "shell/controls/TCard.h"

#include <QApplication>
#include <QPointer>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStyle>
#include <QWheelEvent>

#include <optional>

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

struct ScrollLimits
{
    int lineMin, lineMax; // lowest/highest place a line step may land on
    int pageMin, pageMax; // lowest/highest place a page step may land on
    bool ends;            // SB_TOP/SB_BOTTOM jump to kMin/kMax
};

// The position a scroll request moves to from `old`, or nothing when it is refused.
std::optional<int> ScrollTarget(UINT request, int old, int thumb, const ScrollLimits& lim)
{
    // Each step is checked only against the end it moves towards (a thumb may have left the other one
    // behind).
    const auto step = [](int pos, bool refused) { return refused ? std::nullopt : std::optional<int>(pos); };
    switch (request) {
    case CCardContainerDlg::SB_LINEUP:
        return step(old - 1, old - 1 < lim.lineMin);
    case CCardContainerDlg::SB_LINEDOWN:
        return step(old + 1, old + 1 > lim.lineMax);
    case CCardContainerDlg::SB_PAGEUP:
        return step(old - 5, old - 5 < lim.pageMin);
    case CCardContainerDlg::SB_PAGEDOWN:
        return step(old + 5, old + 5 > lim.pageMax);
    case CCardContainerDlg::SB_THUMBTRACK:
        return thumb;
    case CCardContainerDlg::SB_TOP:
        return lim.ends ? std::optional<int>(CCardContainerDlg::kMin) : std::nullopt;
    case CCardContainerDlg::SB_BOTTOM:
        return lim.ends ? std::optional<int>(CCardContainerDlg::kMax) : std::nullopt;
    default:
        return std::nullopt;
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
    // Steps stop at either end of the range; the ends can be jumped to.
    static constexpr ScrollLimits kLimits{kMin, kMax, kMin, kMax, true};
    const int old = m_nHPos;
    const std::optional<int> pos = ScrollTarget(request, old, thumb, kLimits);
    if (!pos)
        return;
    m_nHPos = *pos;
    ScrollContent((old - *pos) * kHStep, 0);
    SyncBars();
}

void CCardContainerDlg::OnVScroll(UINT request, int thumb)
{
    // The bottom of the page, not its top, stops a step down; a page step stops one short of either end.
    static constexpr ScrollLimits kLimits{kMin, kMax - kPage, kMin + 1, kMax - kPage - 1, false};
    const int old = m_nVPos;
    const std::optional<int> pos = ScrollTarget(request, old, thumb, kLimits);
    if (!pos)
        return;
    m_nVPos = *pos;
    ScrollContent(0, (old - *pos) * kVStep);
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
