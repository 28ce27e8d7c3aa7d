#pragma once
// The in-place drop-down list of the parameter lists: tells its receiver (by default the nearest
// window above it that receives messages) of a chosen entry (wParam 1) and of the lost focus
// (wParam 0).
#include "platform/WindowMessage.h"

#include <QComboBox>

constexpr UINT WM_COMBO_DONE = platform::WM_USER + 101; // 1125

class CMyComboBox : public QComboBox
{
    Q_OBJECT
public:
    explicit CMyComboBox(QWidget* parent = nullptr);
    void SetReceiver(platform::HWND target) { m_target = target; }

protected:
    void focusOutEvent(QFocusEvent* event) override;

private:
    void Notify(WPARAM what);
    platform::HWND m_target = 0;
};
