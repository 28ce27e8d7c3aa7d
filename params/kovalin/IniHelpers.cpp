#include "params/kovalin/IniHelpers.h"

#include "platform/Ini.h"

#include <QFileInfo>
#include <QStringDecoder>

#include <cmath>
#include <mutex>

namespace kovalin {

QString GetIniString(const QString& iniPath, const QString& section, const QString& key,
                     const QString& defaultValue)
{
    return GetIniString(platform::CProfileText::FromFile(iniPath), section, key, defaultValue);
}

QString GetIniString(const platform::CProfileText& ini, const QString& section, const QString& key,
                     const QString& defaultValue)
{
    QString value;
    ini.GetString(section, key, defaultValue, value, 260);
    return value;
}

BOOL ReadIniSectionNames(const QString& iniPath, QStringList& names)
{
    return ReadIniSectionNames(platform::CProfileText::FromFile(iniPath), names);
}

BOOL ReadIniSectionNames(const platform::CProfileText& ini, QStringList& names)
{
    names.append(ini.SectionNames());
    return TRUE;
}

BOOL ReadIniSection(const QString& iniPath, const QString& section, QMap<QString, QString>& entries)
{
    return ReadIniSection(platform::CProfileText::FromFile(iniPath), section, entries);
}

BOOL ReadIniSection(const platform::CProfileText& ini, const QString& section,
                    QMap<QString, QString>& entries)
{
    for (const QString& line : ini.SectionEntries(section)) {
        const qsizetype eq = line.indexOf(u'=');
        if (eq >= 0)
            entries.insert(line.left(eq).trimmed(), line.mid(eq + 1).trimmed());
    }
    return TRUE;
}

std::vector<ParamGroup> ReadParamGroups(const platform::CProfileText& ini)
{
    std::vector<ParamGroup> groups;
    for (const QString& section : ini.SectionNames()) {
        QMap<QString, QString> entries; // ordered by code, the first line of a key kept
        for (const QString& line : ini.SectionEntries(section)) {
            const qsizetype eq = line.indexOf(u'=');
            if (eq < 0)
                continue;
            const QString key = line.left(eq).trimmed();
            if (!entries.contains(key))
                entries.insert(key, line.mid(eq + 1).trimmed());
        }
        ParamGroup group{section, {}};
        for (auto it = entries.constBegin(); it != entries.constEnd(); ++it)
            if (it.value() == QLatin1String("1"))
                group.codes.append(it.key());
        groups.push_back(std::move(group));
    }
    return groups;
}

std::vector<ParamGroup> ReadParamGroups(const QString& path)
{
    return ReadParamGroups(platform::CProfileText::FromFile(path));
}

QString AnsiToCString(const char* text)
{
    if (!text)
        return QString();
    QStringDecoder decoder("GBK");
    return decoder(QByteArrayView(text));
}

namespace {
std::mutex g_exeDirLock;
QString g_exeDirOverride;

QString RunningProgramFolder()
{
    QFileInfo self(QStringLiteral("/proc/self/exe"));
    QString path = self.canonicalFilePath();
    qsizetype slash = path.lastIndexOf(u'/');
    return slash < 0 ? QStringLiteral("./") : path.left(slash + 1);
}
} // namespace

QString GetExeDirectory()
{
    std::lock_guard guard(g_exeDirLock);
    if (!g_exeDirOverride.isEmpty())
        return g_exeDirOverride;
    static const QString own = RunningProgramFolder();
    return own;
}

void SetExeDirectory(const QString& folder)
{
    std::lock_guard guard(g_exeDirLock);
    g_exeDirOverride = folder;
    if (!g_exeDirOverride.isEmpty() && !g_exeDirOverride.endsWith(u'/'))
        g_exeDirOverride += u'/';
}

QString GetSettingIniPath()
{
    return GetExeDirectory() + QStringLiteral("RoruZiza/setting.ini");
}

QString StripFileExtension(const QString& name)
{
    qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? QString() : name.left(dot);
}

QString DatabaseSectionFor(int languageId)
{
    switch (languageId) {
    case 2052:
        return QStringLiteral("Database");
    case 1028:
        return QStringLiteral("DatabaseT");
    case 1033:
        return QStringLiteral("DatabaseE");
    default:
        return QString();
    }
}

} // namespace kovalin
