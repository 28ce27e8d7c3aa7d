/*
 * Reads INI values, sections and section names through the platform's profile text. Each path
 * overload loads the file and forwards to its in-memory twin, so several reads of one file are
 * cheaper through the in-memory forms.
 */
#include "params/tessvane/IniFunctions.h"

#include "platform/Ini.h"

#include <QStringList>

namespace tessvane {

QString ReadIniString(const QString& iniPath, const QString& section, const QString& key,
                      const QString& defaultValue)
{
    return ReadIniString(platform::CProfileText::FromFile(iniPath), section, key, defaultValue);
}

QString ReadIniString(const platform::CProfileText& ini, const QString& section, const QString& key,
                      const QString& defaultValue)
{
    QString value;
    // The size of 260 counts the terminator, which leaves 259 characters for the value.
    ini.GetString(section, key, defaultValue, value, 260);
    return value;
}

BOOL ReadIniSection(const QString& iniPath, const QString& section, std::map<QString, QString>& keys)
{
    return ReadIniSection(platform::CProfileText::FromFile(iniPath), section, keys);
}

BOOL ReadIniSection(const platform::CProfileText& ini, const QString& section,
                    std::map<QString, QString>& keys)
{
    for (const QString& line : ini.SectionEntries(section)) {
        const qsizetype eq = line.indexOf(u'=');
        // A line "a=b=c" gives key "a" and value "b=c". The map is not cleared first, so entries
        // the caller already put in win over the file's.
        if (eq >= 0)
            keys.emplace(line.left(eq).trimmed(), line.mid(eq + 1).trimmed());
    }
    return TRUE;
}

BOOL ReadIniSectionNames(const QString& iniPath, std::vector<QString>& names)
{
    return ReadIniSectionNames(platform::CProfileText::FromFile(iniPath), names);
}

BOOL ReadIniSectionNames(const platform::CProfileText& ini, std::vector<QString>& names)
{
    const QStringList list = ini.SectionNames();
    names.insert(names.end(), list.begin(), list.end());
    return TRUE;
}

} // namespace tessvane
