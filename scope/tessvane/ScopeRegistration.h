#pragma once
// Tessvane's scope windows in the main frame's registry: the scope frame for command 32798.
#include "shell/tessvane/MainFrame.h"

namespace tessvane {

void RegisterScopeWindows(CMainFrameRegistry& windows);

} // namespace tessvane
