#pragma once
// The main frame's windows of Tessvane's own shell: the parameter view (32773), the real-time
// monitor (32795, modeless), the fault manager (32822, modal), the DI/DO
// monitor of the selected slave (32859, the page of its drive series) and the whole-machine window
// (32905, modeless; the slave scan opens it too), and the parameter file comparison (32820 and the
// parameter view's 2012, modal).
#include "shell/tessvane/MainFrame.h"

namespace tessvane {

void RegisterShellWindows(CMainFrameRegistry& windows);

} // namespace tessvane
