#pragma once
// Private-profile (INI) files with the Windows reading rules, so the configuration and language
// files of the Windows programs work unchanged: section and key names compare without case, the
// first occurrence wins, values are trimmed and lose one pair of matching quotes, answers are cut
// to the caller's buffer size, and a missing file, section or key gives the default.
// Files are in the ANSI code page (GBK); lines that are not touched are written back byte for byte
// and the file's line ends (CR LF or LF) are kept.
#include "platform/WinTypes.h"

#include <QString>

namespace platform {

// Copies the value (or the default) cut to size - 1 characters into `returned`; returns its length.
DWORD GetPrivateProfileString(const QString& section, const QString& key, const QString& defaultValue,
                              QString& returned, DWORD size, const QString& fileName);

// The leading signed decimal number of the value ("12abc" -> 12, "abc" -> 0); the default when the
// key is missing or its value is empty.
int GetPrivateProfileInt(const QString& section, const QString& key, int defaultValue,
                         const QString& fileName);

// Every section name, each followed by '\0'. When the names do not fit into `size` characters the
// answer is cut and size - 2 is returned, as Windows does.
DWORD GetPrivateProfileSectionNames(QString& returned, DWORD size, const QString& fileName);

// Every line of the section ("key=value", trimmed; comments and blank lines left out), each followed
// by '\0'. Cut like GetPrivateProfileSectionNames (size - 2 returned).
DWORD GetPrivateProfileSection(const QString& section, QString& returned, DWORD size,
                               const QString& fileName);

// Sets key=value in the first section of that name: replaces the key's first line, or adds the key
// at the end of the section, or the section at the end of the file (the file is created when
// missing). Every other line, comment and the order stay as they were. FALSE when the file cannot
// be written.
BOOL WritePrivateProfileString(const QString& section, const QString& key, const QString& value,
                               const QString& fileName);

} // namespace platform
