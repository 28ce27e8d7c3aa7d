#pragma once
// Registers Tessvane's gain tuning window with the main frame (32869). It is made once and goes
// with its window when closed, so the next command makes it anew.
namespace tessvane {
struct CMainFrameRegistry;
void RegisterTuningWindows(CMainFrameRegistry& windows);
} // namespace tessvane
