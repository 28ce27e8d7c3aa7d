#pragma once
// Tessvane's three INI functions over the profile layer. The section readers grow their buffer
// until everything fits, so a large recipe section is never cut short.
#include "platform/Ini.h"
#include "platform/WinTypes.h"

#include <QString>

#include <map>
#include <vector>

namespace tessvane {

// The value of key in section, at most 259 characters (longer values are cut).
QString ReadIniString(const QString& iniPath, const QString& section, const QString& key,
                      const QString& defaultValue);

// Every "key=value" line of the section, split at the first '=', both sides trimmed; a key already
// present keeps its first value; lines without '=' are skipped. FALSE only when memory runs out.
BOOL ReadIniSection(const QString& iniPath, const QString& section, std::map<QString, QString>& keys);

// Appends every section name in file order. FALSE only when memory runs out.
BOOL ReadIniSectionNames(const QString& iniPath, std::vector<QString>& names);

// The same three over a file already in memory; the ones above read the file once and call these.
QString ReadIniString(const platform::CProfileText& ini, const QString& section, const QString& key,
                      const QString& defaultValue);
BOOL ReadIniSection(const platform::CProfileText& ini, const QString& section,
                    std::map<QString, QString>& keys);
BOOL ReadIniSectionNames(const platform::CProfileText& ini, std::vector<QString>& names);

} // namespace tessvane
