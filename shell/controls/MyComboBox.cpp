#include "shell/controls/MyComboBox.h"
#include "shell/controls/ControlTarget.h"

#include <QFocusEvent>

CMyComboBox::CMyComboBox(QWidget* parent) : QComboBox(parent)
{
    // Only the user's choice counts, as a selection change of the list would.
    connect(this, &QComboBox::activated, this, [this] { Notify(1); });
}

void CMyComboBox::Notify(WPARAM what)
{
    platform::PostMessage(m_target ? m_target : ParentReceiver(this), WM_COMBO_DONE, what, 0);
}

void CMyComboBox::focusOutEvent(QFocusEvent* event)
{
    QComboBox::focusOutEvent(event);
    // The own drop-down list taking the focus is no end of editing.
    if (event->reason() != Qt::PopupFocusReason)
        Notify(0);
}
