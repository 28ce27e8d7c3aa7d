/*
 * Paints the label entirely from its own fields, without QLabel's painting; just the text itself
 * comes from QLabel.
 */
#include "shell/controls/Label.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>

// Font and colours are copied here, so later changes to the widget's font or palette don't alter
// them.
CLabel::CLabel(QWidget* parent)
    : QLabel(parent), m_font(font()), m_crText(palette().color(QPalette::ButtonText)),
      m_nFontHeight(QFontMetrics(font()).height()), m_crBack(palette().color(QPalette::Button))
{
}

void CLabel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (m_nBkMode != kTransparent)
        p.fillRect(rect(), m_crBack);
    // An icon replaces the text and is centred at the style's large icon size.
    if (!m_hIcon.isNull()) {
        const int size = style()->pixelMetric(QStyle::PM_LargeIconSize, nullptr, this);
        const QRect r((width() - size) / 2, (height() - size) / 2, size, size);
        m_hIcon.paint(&p, r);
        return;
    }
    p.setFont(m_font);
    p.setPen(m_crText);
    const QRect r = rect().translated(m_nOffsetX, m_nOffsetY);
    // SS_CENTER is tested first and wins over SS_RIGHT.
    int flags = (m_nStyle & SS_CENTER)  ? Qt::AlignHCenter
                : (m_nStyle & SS_RIGHT) ? Qt::AlignRight
                                        : Qt::AlignLeft;
    // Vertical centring goes with a single line; otherwise the text starts at the top and wraps.
    if (m_nStyle & SS_CENTERIMAGE)
        flags |= Qt::AlignVCenter | Qt::TextSingleLine;
    else
        flags |= Qt::AlignTop | Qt::TextWordWrap;
    p.drawText(r, flags, text());
}
