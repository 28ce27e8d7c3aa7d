/*
 * Line edit that paints its background, text and frame in colours picked by a state index. The
 * focus, mouse and enable handlers set the state and ask for a repaint, and paintEvent reads the
 * colours for it. Editability is a second switch, kept apart from the state: when it is off, the
 * input handlers swallow the events that could change the text before QLineEdit sees them.
 */
#include "OvraEdit.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace frf {

COvraEdit::COvraEdit(QWidget* parent) : QLineEdit(parent)
{
    // The base frame is off because paintEvent draws its own; the margins keep the text clear of
    // it.
    setFrame(false);
    setFont(m_controls.m_font);
    setTextMargins(2, 0, 2, 0);
}

void COvraEdit::SetBkColor(int state, COLORREF color)
{
    if (state < 0 || state > 3)
        return;
    m_controls.m_bkColor[state] = color;
    update();
}

COLORREF COvraEdit::GetBkColor(int state) const
{
    return state >= 0 && state <= 3 ? m_controls.m_bkColor[state] : 0;
}

void COvraEdit::SetTransparent(bool transparent)
{
    m_controls.m_bTransparent = transparent;
    update();
}

void COvraEdit::ApplyStateRule()
{
    // Disabled wins over the other states; on enabling, the field starts again from Normal.
    if (!isEnabled())
        m_controls.m_nState = COvraControls::Disabled;
    else if (m_controls.m_nState == COvraControls::Disabled)
        m_controls.m_nState = COvraControls::Normal;
}

void COvraEdit::paintEvent(QPaintEvent* event)
{
    // Applied again here because the focus handlers set the state without asking whether the field
    // is enabled.
    ApplyStateRule();
    const int s = m_controls.m_nState;
    const QColor bk = ColorFromColorref(m_controls.m_bkColor[s]);
    const QColor text = ColorFromColorref(m_controls.m_textColor[s]);
    QPalette pal = palette();
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        pal.setColor(group, QPalette::Base, m_controls.m_bTransparent ? QColor(Qt::transparent) : bk);
        pal.setColor(group, QPalette::Text, text);
    }
    // setPalette asks for another repaint, so calling it unconditionally would repaint without
    // end.
    if (pal != palette())
        setPalette(pal);
    {
        // This painter must be gone before the base class opens its own on the same widget.
        QPainter p(this);
        if (!m_controls.m_bTransparent)
            p.fillRect(rect(), bk);
    }
    QLineEdit::paintEvent(event);
    QPainter p(this);
    p.setPen(ColorFromColorref(m_controls.m_frameColor[s]));
    p.setBrush(Qt::NoBrush);
    // One pixel less each way, as a 1-pixel outline reaches one pixel beyond the rectangle's width
    // and height.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void COvraEdit::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    m_controls.m_nState = COvraControls::Focused;
    update();
}

void COvraEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    m_controls.m_nState = COvraControls::Normal;
    update();
}

void COvraEdit::mousePressEvent(QMouseEvent* event)
{
    if (!m_bEditable && event->button() == Qt::RightButton) {
        event->accept();
        return;
    }
    QLineEdit::mousePressEvent(event);
    if (event->button() == Qt::LeftButton) {
        // The state stays Pressed after the release, until the focus changes or the field is
        // disabled.
        m_controls.m_nState = COvraControls::Pressed;
        update();
    }
}

bool COvraEdit::event(QEvent* event)
{
    // Not editable: no dropped text, and no paste of the selection by the middle button (it comes
    // with the release).
    if (!m_bEditable) {
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
            event->ignore();
            return true;
        case QEvent::MouseButtonRelease:
            if (static_cast<QMouseEvent*>(event)->button() == Qt::MiddleButton) {
                event->accept();
                return true;
            }
            break;
        default:
            break;
        }
    }
    return QLineEdit::event(event);
}

void COvraEdit::keyPressEvent(QKeyEvent* event)
{
    if (!m_bEditable) {
        // Accepted, as an ignored key would go on to the parent widget.
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void COvraEdit::inputMethodEvent(QInputMethodEvent* event)
{
    if (!m_bEditable) {
        event->accept();
        return;
    }
    QLineEdit::inputMethodEvent(event);
}

void COvraEdit::contextMenuEvent(QContextMenuEvent* event)
{
    // The context menu would offer Paste.
    if (!m_bEditable) {
        event->accept();
        return;
    }
    QLineEdit::contextMenuEvent(event);
}

void COvraEdit::changeEvent(QEvent* event)
{
    QLineEdit::changeEvent(event);
    if (event->type() == QEvent::EnabledChange) {
        ApplyStateRule();
        update();
    }
}

} // namespace frf
