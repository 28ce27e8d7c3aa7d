#include "shell/controls/MyEdit.h"
#include "shell/controls/ControlTarget.h"

#include <QKeyEvent>

CMyEdit::CMyEdit(QWidget* parent) : QLineEdit(parent) {}

void CMyEdit::Notify()
{
    platform::PostMessage(m_target ? m_target : ParentReceiver(this), WM_EDIT_DONE, 0, 0);
}

void CMyEdit::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        Notify();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void CMyEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    Notify();
}
