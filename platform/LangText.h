#pragma once
// The language text file both editions read their keyed texts from: an INI file in the ANSI code
// page with a "String", a "MENU" and a "DIALOG" section. The program chooses the file once at
// start-up; every look-up reads it again (nothing is cached).
#include <QString>
#include <QStringList>

namespace platform {

void SetLanguageTextFile(const QString& path);
QString GetLanguageTextFile();

// The value of key in section of the language file (at most 999 characters), "Not found" when
// the file, the section or the key is missing, with \t, \r and \n (two characters each) turned
// into tab, CR and LF.
QString GetLangText(const QString& section, const QString& key);
QString GetMenuText(const QString& key);   // section "MENU"
QString GetLangString(const QString& key); // section "String"
// The "DIALOG" text of key, empty when missing; escapes replaced when asked.
QString GetDialogText(const QString& key, bool replaceEscapes);

// Turns the two-character escapes \t, \r, \n into their characters, in that order.
QString ReplaceTextEscapes(QString text);

// Fills a printf-style text ("%d", "%11d", "%s", "%-5s", "%%") with `args` only when its
// placeholders are exactly as many as the arguments and each is one of those forms; otherwise the
// text comes back as it is. Texts from files are never handed to a real printf.
QString FormatText(const QString& format, const QStringList& args);

} // namespace platform
