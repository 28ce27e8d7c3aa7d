#pragma once
// What this shell plugs into the main frame: the function view with its monitoring pages and the
// tool dialogs it provides: real-time monitor, user login, fault manager, fault dictionary and
// version history.
namespace kovalin {

struct CMainFrameRegistry;

void RegisterShellWindows(CMainFrameRegistry& windows);

} // namespace kovalin
