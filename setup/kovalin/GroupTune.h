#pragma once
// Parameter groups read from the group files that ship with the program ("RoruZiza/OscParam.ini",
// "RoruZiza/Tune.ini"): one group per section, one item per key whose value is "1".
#include "platform/TemplateList.h"

#include <QString>

namespace kovalin {

// One listed parameter; the owning dialog fills the three value texts.
struct TuneResultItem
{
    QString m_strCode;
    QString m_strValue1 = QStringLiteral("--");
    QString m_strValue2 = QStringLiteral("--");
    QString m_strValue3 = QStringLiteral("--");
    int m_nFlag = 0;
};

// A named group of items keyed by code, ordered by code. The group owns its items.
class CGroupTune : public CTemplateList<QString, TuneResultItem*>
{
public:
    explicit CGroupTune(const QString& name) : m_strName(name) {}
    ~CGroupTune() override { RemoveAll(TRUE); }
    QString GetName() const { return m_strName; }

private:
    QString m_strName;
};

using CGroupTuneList = CTemplateList<CGroupTune*, CGroupTune*>;

// Appends the groups of the file (relative to the program folder) in section order. A missing or
// unreadable file adds nothing; nothing is reported.
void LoadGroupTuneIni(CGroupTuneList& groups, const QString& fileName);
// Deletes every group with its items and empties the list.
void FreeGroupTuneList(CGroupTuneList& groups);

} // namespace kovalin
