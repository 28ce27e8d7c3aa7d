/*
 * Stores control ids as decimal text and finds receivers by walking up the parents; 0 stands for
 * no id and for no receiver.
 */
#include "shell/controls/ControlTarget.h"

#include <QWidget>

int GetDlgCtrlID(const QWidget* control)
{
    return control ? control->objectName().toInt() : 0;
}

void SetDlgCtrlID(QWidget* control, int id)
{
    control->setObjectName(QString::number(id));
}

platform::HWND ParentReceiver(const QWidget* control)
{
    for (QWidget* w = control ? control->parentWidget() : nullptr; w; w = w->parentWidget())
        if (auto* receiver = dynamic_cast<platform::MessageReceiver*>(w))
            return receiver->GetSafeHwnd();
    return 0;
}
