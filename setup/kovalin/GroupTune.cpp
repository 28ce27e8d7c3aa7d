#include "setup/kovalin/GroupTune.h"

#include "params/kovalin/IniHelpers.h"
#include "platform/Ini.h"

#include <QMap>
#include <QStringList>

namespace kovalin {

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
