#pragma once
// The in-place edit of the parameter lists: tells its receiver (by default the nearest window
// above it that receives messages) that editing ended, on Enter (the key is eaten) and after it
// lost the focus.
#include "platform/WindowMessage.h"

#include <QLineEdit>

constexpr UINT WM_EDIT_DONE = platform::WM_USER + 100; // 1124

class CMyEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit CMyEdit(QWidget* parent = nullptr);
    void SetReceiver(platform::HWND target) { m_target = target; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void Notify();
    platform::HWND m_target = 0;
};
