#pragma once
// What this shell plugs into the main frame: the function view with its monitoring pages and the
// tool dialogs it provides (the version history).
namespace kovalin {

void RegisterShellWindows();

} // namespace kovalin
