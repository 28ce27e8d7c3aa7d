#include "setup/kovalin/GroupTune.h"

#include "params/kovalin/IniHelpers.h"
#include "platform/Ini.h"

#include <QMap>
#include <QStringList>

namespace kovalin {

namespace {
// The section's "key=value" lines, both sides trimmed, split at the first '='; the first line of a
// key wins. FALSE when the section is beyond 32768 characters.
BOOL ReadSectionFirstWins(const QString& path, const QString& section, QMap<QString, QString>& entries)
{
    for (DWORD size = 1024; size <= 32768; size *= 2) {
        QString list;
        if (platform::GetPrivateProfileSection(section, list, size, path) == size - 2)
            continue;
        for (const QString& line : list.split(QChar(u'\0'), Qt::SkipEmptyParts)) {
            const qsizetype eq = line.indexOf(u'=');
            if (eq < 0)
                continue;
            const QString key = line.left(eq).trimmed();
            if (!entries.contains(key))
                entries.insert(key, line.mid(eq + 1).trimmed());
        }
        return TRUE;
    }
    return FALSE;
}
} // namespace

void LoadGroupTuneIni(CGroupTuneList& groups, const QString& fileName)
{
    const QString path = GetExeDirectory() + fileName;
    QStringList sections;
    if (!ReadIniSectionNames(path, sections))
        return;
    for (const QString& section : sections) {
        auto* group = new CGroupTune(section);
        QMap<QString, QString> entries; // ordered by code, first occurrence of a key kept
        if (ReadSectionFirstWins(path, section, entries)) {
            for (auto it = entries.constBegin(); it != entries.constEnd(); ++it) {
                if (it.value() != QLatin1String("1"))
                    continue;
                auto* item = new TuneResultItem;
                item->m_strCode = it.key();
                if (!group->Add(it.key(), item, TRUE))
                    delete item;
            }
        }
        if (!groups.Add(group, group, TRUE))
            delete group;
    }
}

void FreeGroupTuneList(CGroupTuneList& groups)
{
    for (CGroupTune* group : groups)
        delete group;
    groups.RemoveAll(FALSE);
}

} // namespace kovalin
