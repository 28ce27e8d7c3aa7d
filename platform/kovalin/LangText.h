#pragma once
// Kovalin's texts in Chinese (2052) or English (1033): the string table compiled into the
// program, and which language text file (platform/LangText) it reads.
#include "platform/LangText.h"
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

// Of a text given inline in both languages (UTF-8), the one of the UI language.
QString Tr(const char* zh, const char* en);

// The string-table text of `id` in the UI language; empty when the table has no such id.
QString LoadResString(UINT id);
QString LoadResString(UINT id, LANGID language);

// The language text file the look-ups read ("RoruZiza/Language/CHS.ini" or "EN.ini" below the
// program folder, chosen by the language).
QString LanguageTextFileFor(const QString& programFolder, LANGID language);
// The language file look-ups are the ones both editions share.
using platform::FormatText;
using platform::GetDialogText;
using platform::GetLangString;
using platform::GetLangText;
using platform::GetLanguageTextFile;
using platform::GetMenuText;
using platform::ReplaceTextEscapes;
using platform::SetLanguageTextFile;

} // namespace kovalin
