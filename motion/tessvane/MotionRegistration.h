#pragma once
// Registers Tessvane's test-motion windows with the main frame: the speed jog (32801), the
// position jog (32824), homing (32876) and the preset position task (32863). Each is made once
// and goes with its window when closed, so the next command makes it anew.
namespace tessvane {
struct CMainFrameRegistry;
void RegisterMotionWindows(CMainFrameRegistry& windows);
} // namespace tessvane
