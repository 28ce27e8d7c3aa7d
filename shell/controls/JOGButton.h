#pragma once
// A push button that tells its parent when it is pressed and when it is released, so that a jog
// runs exactly while the button is held.
#include "platform/WindowMessage.h"

#include <QPushButton>

class CJOGButton : public QPushButton
{
    Q_OBJECT
public:
    static constexpr WORD kPressed = 0x0201;
    static constexpr WORD kReleased = 0x0202;

    explicit CJOGButton(QWidget* parent = nullptr);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void Notify(WORD what);
};
