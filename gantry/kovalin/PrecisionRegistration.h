#pragma once
// The precision windows of Kovalin's main frame: the compensation command 32903 opens the
// precision management dialog of the selected model's axis.
namespace kovalin {

struct CMainFrameRegistry;

void RegisterPrecisionWindows(CMainFrameRegistry& windows);

} // namespace kovalin
