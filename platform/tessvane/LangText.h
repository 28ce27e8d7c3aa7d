#pragma once
// Tessvane's keyed texts: every translatable text of the EtherCAT edition is looked up by key in
// the language file chosen at start-up ("RoruZiza/Default.ini", "chinese_T.ini" or
// "english_US.ini"), through the look-ups both editions share.
#include "platform/LangText.h"

#include <QDateTime>
#include <QString>

namespace tessvane {

constexpr int LANG_ID_CHINESE_SIMPLIFIED = 2052;
constexpr int LANG_ID_CHINESE_TRADITIONAL = 1028;
constexpr int LANG_ID_ENGLISH_US = 1033;

// The language file (below the program folder) and language id of a language name as
// "setting.ini" stores it: "ChineseS", "ChineseT" or "EnglishUS", compared with case. False for
// any other name.
bool LanguageFileOf(const QString& name, QString* file, int* languageId);

// The value of key in section ("Not found" when missing), escapes replaced.
inline QString GetLangIniText(const QString& section, const QString& key)
{
    return platform::GetLangText(section, key);
}
inline QString GetLangString(const QString& key)
{
    return platform::GetLangString(key);
}
inline QString GetLangMenuString(const QString& key)
{
    return platform::GetMenuText(key);
}
using platform::FormatText;

// "2024_0402_06-37-47": how sample files are named.
QString FormatTimeStamp(const QDateTime& time);

} // namespace tessvane
