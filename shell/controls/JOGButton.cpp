/*
 * Turns left-button presses and releases into WM_COMMAND messages to the parent, with the control
 * id and the event code packed into wParam.
 */
#include "shell/controls/JOGButton.h"
#include "shell/controls/ControlTarget.h"

#include <QMouseEvent>

CJOGButton::CJOGButton(QWidget* parent) : QPushButton(parent) {}

void CJOGButton::Notify(WORD what)
{
    const WORD id = static_cast<WORD>(GetDlgCtrlID(this));
    platform::SendMessage(ParentReceiver(this), platform::WM_COMMAND, platform::MAKEWPARAM(id, what), 0);
}

void CJOGButton::mousePressEvent(QMouseEvent* event)
{
    QPushButton::mousePressEvent(event);
    if (event->button() == Qt::LeftButton)
        Notify(kPressed);
}

void CJOGButton::mouseReleaseEvent(QMouseEvent* event)
{
    // The base class goes first, so a clicked signal comes before kReleased. Qt's mouse grab
    // delivers the release even when the pointer has left the button.
    QPushButton::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton)
        Notify(kReleased);
}
