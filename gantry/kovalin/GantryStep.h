#pragma once
// What the gantry wizard and its step pages know of each other: a page says whether it runs the
// servo for its own operation (the wizard then keeps the user on it), and the wizard lets a page
// send the user to the identification step.
#include "platform/WinTypes.h"

namespace kovalin {

class InterfaceSetpChange
{
public:
    virtual ~InterfaceSetpChange() = default;
    // Activates the identification step (tab 1), whatever the argument.
    virtual BOOL ChangeStep(int step) = 0;
};

class InterfaceGantryStepStatus
{
public:
    virtual ~InterfaceGantryStepStatus() { m_pStepChange = nullptr; }
    // TRUE while the page holds the servo enabled for its jog, identification, homing or test.
    virtual BOOL IsStepRunning() = 0;
    virtual void SetStepChange(InterfaceSetpChange* change) { m_pStepChange = change; }

protected:
    InterfaceSetpChange* m_pStepChange = nullptr;
};

} // namespace kovalin
