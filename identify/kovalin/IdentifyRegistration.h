#pragma once
// Registers the identification windows with the main frame: inertia (32874), pole identification
// (32847, the dialog chosen by the motor kind) and current-loop tuning (32925).
namespace kovalin {
struct CMainFrameRegistry;
void RegisterIdentifyWindows(CMainFrameRegistry& windows);
} // namespace kovalin
