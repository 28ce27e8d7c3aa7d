#include "shell/controls/tessvane/ColourPicker.h"

#include "platform/Colorref.h"
#include "platform/tessvane/LangText.h"
#include "shell/controls/ControlTarget.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <qdrawutil.h>

namespace tessvane {

CColourPicker::CColourPicker(QWidget* parent)
    : QPushButton(parent), platform::MessageReceiver(this),
      m_crColourBk(ColorrefFromColor(QApplication::palette().color(QPalette::Button))),
      m_crColourText(ColorrefFromColor(QApplication::palette().color(QPalette::ButtonText)))
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    const int arrow = ArrowSize();
    resize(std::max(width(), 2 * arrow + 2 * kEdgeWidth), arrow + 2 * kEdgeWidth);
    connect(this, &QPushButton::clicked, this, &CColourPicker::OpenPopup);
}

int CColourPicker::ArrowSize() const
{
    // A square as wide as a scroll bar's thumb, at least five edges.
    return std::max(5 * kEdgeWidth, style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this));
}

QSize CColourPicker::sizeHint() const
{
    const int arrow = ArrowSize();
    return QSize(std::max(QPushButton::sizeHint().width(), 2 * arrow + 2 * kEdgeWidth),
                 arrow + 2 * kEdgeWidth);
}

void CColourPicker::resizeEvent(QResizeEvent* event)
{
    QPushButton::resizeEvent(event);
    const int arrow = std::min(ArrowSize(), std::max(0, height() - 2 * kEdgeWidth));
    m_ArrowRect = QRect(width() - kEdgeWidth - arrow, kEdgeWidth, arrow, arrow);
}

void CColourPicker::SetBkColour(COLORREF colour)
{
    m_crColourBk = colour;
    update();
}

void CColourPicker::SetTextColour(COLORREF colour)
{
    m_crColourText = colour;
    update();
}

void CColourPicker::SetSelectionMode(int mode)
{
    m_nSelectionMode = mode;
    update();
}

void CColourPicker::SetColour(COLORREF colour)
{
    if (m_nSelectionMode == kSelectText)
        SetTextColour(colour);
    else
        SetBkColour(colour);
}

COLORREF CColourPicker::Colour() const
{
    return m_nSelectionMode == kSelectText ? m_crColourText : m_crColourBk;
}

void CColourPicker::OpenPopup()
{
    m_bActive = TRUE;
    update();
    m_popup =
        new CColourPopup(this, GetSafeHwnd(), mapToGlobal(QPoint(0, height())), mapToGlobal(QPoint(0, 0)).y(),
                         Colour(), GetLangString(QStringLiteral("IDS_ColourPicker_1")));
}

LRESULT CColourPicker::OnMessage(UINT msg, WPARAM wParam, LPARAM)
{
    const auto colour = static_cast<COLORREF>(wParam);
    switch (msg) {
    case WM_COLOUR_HIGHLIGHTED:
        if (m_bTrackSelection)
            SetColour(colour);
        break;
    case WM_COLOUR_CANCELLED:
        m_bActive = FALSE;
        SetColour(colour);
        break;
    case WM_COLOUR_ACCEPTED:
        m_bActive = FALSE;
        SetColour(colour);
        platform::SendMessage(ParentReceiver(this), WM_COLOUR_PICKED, 0, 0);
        break;
    default:
        break;
    }
    return 0;
}

void CColourPicker::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QPalette& pal = palette();
    const bool enabled = isEnabled();
    qDrawWinPanel(&p, rect(), pal, true);

    QRect inner = rect().adjusted(kEdgeWidth, kEdgeWidth, -kEdgeWidth, -kEdgeWidth);
    inner.setRight(m_ArrowRect.left() - 1);
    p.fillRect(inner, enabled ? ColorFromColorref(m_crColourBk) : pal.color(QPalette::Button));
    p.setPen(pal.color(QPalette::Dark));
    p.drawRect(inner.adjusted(0, 0, -1, -1));
    if (enabled) {
        p.setPen(ColorFromColorref(m_crColourText));
        p.drawText(inner, Qt::AlignCenter, text());
    } else {
        p.setPen(pal.color(QPalette::Light));
        p.drawText(inner.translated(1, 1), Qt::AlignCenter, text());
        p.setPen(pal.color(QPalette::Dark));
        p.drawText(inner, Qt::AlignCenter, text());
    }

    qDrawWinButton(&p, m_ArrowRect, pal, m_bActive, &pal.brush(QPalette::Button));
    QStyleOption arrow;
    arrow.initFrom(this);
    arrow.rect = m_ArrowRect.adjusted(3, 3, -3, -3).translated(m_bActive ? 1 : 0, m_bActive ? 1 : 0);
    if (!enabled)
        arrow.state &= ~QStyle::State_Enabled;
    arrow.palette.setColor(QPalette::ButtonText, pal.color(enabled ? QPalette::ButtonText : QPalette::Dark));
    style()->drawPrimitive(QStyle::PE_IndicatorArrowDown, &arrow, &p, this);

    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = inner.adjusted(2, 2, -2, -2);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &p, this);
    }
}

} // namespace tessvane
