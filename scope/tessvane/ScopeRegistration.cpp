/*
 * Registers a factory that builds a new scope frame from the main frame's settings on each call.
 */
#include "scope/tessvane/ScopeRegistration.h"

#include "scope/tessvane/NewScopeFrame.h"

namespace tessvane {

void RegisterScopeWindows(CMainFrameRegistry& windows)
{
    windows.SetChildFactory(ChildKind::Scope, [](CMainFrame* frame) -> QWidget* {
        return new CNewScopeFrame(frame->Settings(), frame);
    });
}

} // namespace tessvane
