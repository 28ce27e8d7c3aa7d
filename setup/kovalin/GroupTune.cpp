#include "setup/kovalin/GroupTune.h"

#include "params/kovalin/IniHelpers.h"
#include "platform/Ini.h"

#include <QMap>
#include <QStringList>

namespace kovalin {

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

void LoadGroupTuneIni(CGroupTuneList& groups, const QString& fileName)
{
    for (const ParamGroup& g : ReadParamGroups(GetExeDirectory() + fileName)) {
        auto* group = new CGroupTune(g.name);
        for (const QString& code : g.codes) {
            auto* item = new TuneResultItem;
            item->m_strCode = code;
            if (!group->Add(code, item, TRUE))
                delete item;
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
