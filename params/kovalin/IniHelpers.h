#pragma once
// Small helpers over the profile functions that the settings, the language texts and the pages
// share.
#include "platform/Ini.h"
#include "platform/WinTypes.h"

#include <QMap>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace kovalin {

// The value of key in section, at most 259 characters.
QString GetIniString(const QString& iniPath, const QString& section, const QString& key,
                     const QString& defaultValue);

// Appends every section name of the file to `names`, however long the list (a missing file adds
// none). TRUE.
BOOL ReadIniSectionNames(const QString& iniPath, QStringList& names);

// Enters every "key = value" line of the section into `entries` (both sides trimmed, split at the
// first '='; lines without '=' skipped; a later line of a key replaces it), however long the
// section. TRUE.
BOOL ReadIniSection(const QString& iniPath, const QString& section, QMap<QString, QString>& entries);

// The same three over a file already in memory; the ones above read the file once and call these.
QString GetIniString(const platform::CProfileText& ini, const QString& section, const QString& key,
                     const QString& defaultValue);
BOOL ReadIniSectionNames(const platform::CProfileText& ini, QStringList& names);
BOOL ReadIniSection(const platform::CProfileText& ini, const QString& section,
                    QMap<QString, QString>& entries);

// The groups of any such file: one per section in file order (also an empty one), its codes those
// whose value is exactly "1" after trimming (a repeated key keeps its first value), in ordinal code
// order. Sections and lists of any length are read whole; a missing file gives none.
struct ParamGroup
{
    QString name;
    QStringList codes;
};
std::vector<ParamGroup> ReadParamGroups(const platform::CProfileText& ini);
std::vector<ParamGroup> ReadParamGroups(const QString& path);

// A zero-terminated text of the ANSI code page (GBK); null gives an empty text.
QString AnsiToCString(const char* text);

// The program folder with a trailing '/'.
QString GetExeDirectory();
// Tests and tools that run from elsewhere point the program folder at an installation; empty
// returns to the running program's own folder.
void SetExeDirectory(const QString& folder);

// Program folder + "RoruZiza/setting.ini".
QString GetSettingIniPath();

// The text before the last '.'; a name without '.' gives an empty text.
QString StripFileExtension(const QString& name);

// The config.ini [section] holding the parameter database of a language (2052, 1028, 1033);
// empty for any other language.
QString DatabaseSectionFor(int languageId);

} // namespace kovalin
