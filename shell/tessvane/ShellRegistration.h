#pragma once
// The main frame's windows of Tessvane's own shell: the fault manager (32822, modal) and the DI/DO
// monitor of the selected slave (32859, the page of its drive series).
#include "shell/tessvane/MainFrame.h"

namespace tessvane {

void RegisterShellWindows(CMainFrameRegistry& windows);

} // namespace tessvane
