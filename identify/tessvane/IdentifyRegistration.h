#pragma once
// Registers Tessvane's identification windows with the main frame: the inertia identification
// (32874) and the pole identification (32847, the dialog chosen by the motor kind). Each is made
// once and goes with its window when closed, so the next command makes it anew.
namespace tessvane {
struct CMainFrameRegistry;
void RegisterIdentifyWindows(CMainFrameRegistry& windows);
} // namespace tessvane
