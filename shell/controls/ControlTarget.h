#pragma once
// Where a control's notifications go and under which number: controls carry their id as their
// objectName, and notify the nearest window above them that receives messages.
#include "platform/WindowMessage.h"

class QWidget;

// The control id held in the objectName (0 when it is no number).
int GetDlgCtrlID(const QWidget* control);
void SetDlgCtrlID(QWidget* control, int id);
// The nearest ancestor (the parent first) that receives messages; 0 when there is none.
platform::HWND ParentReceiver(const QWidget* control);
