#include "setup/kovalin/LanguageSetting.h"

#include "params/kovalin/IniHelpers.h"
#include "platform/Ini.h"

namespace kovalin {

int LanguageEntryOf(const QString& languageCode)
{
    return languageCode == QLatin1String("CHS") ? 0 : 1;
}

QString LanguageCodeOf(int entry)
{
    return entry == 0 ? QStringLiteral("CHS") : QStringLiteral("EN");
}

BOOL StoreLanguageChoice(int entry, const QString& iniPath)
{
    return platform::WritePrivateProfileString(QStringLiteral("Setting"), QStringLiteral("Language"),
                                               LanguageCodeOf(entry),
                                               iniPath.isEmpty() ? GetSettingIniPath() : iniPath);
}

} // namespace kovalin
