#pragma once
// Tessvane's reader of one parameter database (tables "parameter", "selects", "GROUPS",
// "OSCChanel") into a module of definitions.
#include "params/tessvane/GlobalModule.h"

#include <QString>

namespace tessvane {

// The database at `path` as a module named `name`; null when it cannot be opened. A table that
// cannot be read shows its message and leaves its part empty. The password is the installation's
// database password (RoruZiza/access.ini).
CGlobalModule* LoadGlobalModule(const QString& name, const QString& path);
CGlobalModule* LoadGlobalModule(const QString& name, const QString& path, const QString& password);

} // namespace tessvane
