#pragma once
// The program's texts in Chinese (2052) or English (1033): the string table compiled into the
// program, and the language text file (INI form: "MENU", "String" and "DIALOG" sections) shipped
// in the data folder.
#include "platform/WinTypes.h"

#include <QString>
#include <QStringList>

namespace kovalin {

using LANGID = WORD;
constexpr LANGID LANG_CHINESE_SIMPLIFIED = 2052;
constexpr LANGID LANG_ENGLISH_US = 1033;

// "CHS" gives Chinese; anything else (empty included) English.
LANGID LanguageFromSetting(const QString& language);
void SetUILanguage(LANGID language);
LANGID GetUILanguage();

// The string-table text of `id` in the UI language; empty when the table has no such id.
QString LoadResString(UINT id);
QString LoadResString(UINT id, LANGID language);

// The language text file the look-ups read ("RoruZiza/Language/CHS.ini" or "EN.ini" below the
// program folder, chosen by the language).
QString LanguageTextFileFor(const QString& programFolder, LANGID language);
void SetLanguageTextFile(const QString& path);
QString GetLanguageTextFile();

// The value of key in section of the language file (at most 999 characters), "Not found" when
// missing, with \t, \r and \n (two characters each) turned into tab, CR and LF.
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

} // namespace kovalin
