#pragma once
// What a main frame asks of its open parameter view: the status refresh switches the controls
// that need the drive with the link state.
#include "platform/WinTypes.h"

#include <QWidget>

namespace shell {

class IParamViewLink
{
public:
    virtual ~IParamViewLink() = default;
    virtual void EnableLinkControls(BOOL enable) = 0;
};

// The view, or the first of its children, that implements `Interface`; null when none does.
template <class Interface> Interface* FindViewInterface(QWidget* view)
{
    if (!view)
        return nullptr;
    if (auto* found = dynamic_cast<Interface*>(view))
        return found;
    for (QWidget* child : view->findChildren<QWidget*>())
        if (auto* found = dynamic_cast<Interface*>(child))
            return found;
    return nullptr;
}

} // namespace shell
