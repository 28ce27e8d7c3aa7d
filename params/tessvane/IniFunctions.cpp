#include "params/tessvane/IniFunctions.h"

#include "platform/Ini.h"

#include <QStringList>

#include <functional>
#include <new>

namespace tessvane {

namespace {
// Far beyond any INI file; stops the doubling before the size overflows.
constexpr DWORD kMaxChars = DWORD(1) << 30;

// Reads a list of zero-terminated strings, doubling the buffer while the answer was cut (size - 2).
bool ReadList(const std::function<DWORD(QString&, DWORD)>& read, QStringList& items)
{
    try {
        for (DWORD size = 1024; size <= kMaxChars; size *= 2) {
            QString list;
            if (read(list, size) == size - 2)
                continue;
            items = list.split(QChar(u'\0'));
            while (!items.isEmpty() && items.back().isEmpty())
                items.removeLast();
            return true;
        }
    } catch (const std::bad_alloc&) {
    }
    return false;
}
} // namespace

QString ReadIniString(const QString& iniPath, const QString& section, const QString& key,
                      const QString& defaultValue)
{
    return ReadIniString(platform::CProfileText::FromFile(iniPath), section, key, defaultValue);
}

QString ReadIniString(const platform::CProfileText& ini, const QString& section, const QString& key,
                      const QString& defaultValue)
{
    QString value;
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
    QStringList lines;
    if (!ReadList([&](QString& out, DWORD size) { return ini.GetSection(section, out, size); }, lines))
        return FALSE;
    for (const QString& line : lines) {
        const qsizetype eq = line.indexOf(u'=');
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
    QStringList list;
    if (!ReadList([&](QString& out, DWORD size) { return ini.GetSectionNames(out, size); }, list))
        return FALSE;
    names.insert(names.end(), list.begin(), list.end());
    return TRUE;
}

} // namespace tessvane
