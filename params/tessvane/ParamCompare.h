#pragma once
// Comparing slaves and copying parameters between them, on the project model: two slaves side by
// side, every slave against a whole-machine recipe, and the parameter groups one slave passes to
// others. The pages read the drives with a transfer job first; nothing here touches a link.
#include "params/tessvane/ProjectModule.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <list>
#include <set>
#include <vector>

namespace tessvane {

class CProjectModuleAgent;

// One row of the two-slave comparison; both texts by the first slave's definition.
class CCompareItem
{
public:
    QString m_strCode;
    QString m_strName;
    QString m_strValue1;
    QString m_strValue2;
};

// One row of the recipe comparison.
class CCompareRecipeItem
{
public:
    QString m_strSlave; // the section's slave number
    QString m_strCurValue;
    QString m_strRecipeValue;
    const CGlobalVariable* m_pVariable = nullptr; // not owned
};

// The modules that have definitions, in module order: the entries of the pages' slave lists.
std::vector<CProjectModule*> ModulesWithDefinitions(const CProjectModuleAgent& modules);
// "Slave_<module>: <database>"
QString SlaveEntryText(const CProjectModule& module);

// What the two-slave comparison reads of a module: ShowType not 4, ShowLevel not 2.
std::list<CProjectVariable*> CompareUploadList(const CProjectModule& module);
// The parameters of `first`, in its order, whose raw value differs from the same code of
// `second`; read-only (RW 2), ShowType 4 and hidden (ShowLevel 2) ones never count.
std::vector<CCompareItem> CompareSlaves(const CProjectModule& first, const CProjectModule& second);
// Every shown parameter of a slave the recipe names whose recipe value differs from the value the
// model holds; the model is left as it is. False (no rows) when the recipe holds a value that is
// no number, with the section, key and value in *error.
bool CompareMachineRecipe(const QByteArray& bytes, const CProjectModuleAgent& modules,
                          std::vector<CCompareRecipeItem>* rows, QString* error);

// The source's parameters, in module order, whose group is one of `groups`.
std::list<CProjectVariable*> CopyParameters(const CProjectModule& source, const std::set<QString>& groups);
// A parameter the copy writes: not read-only (RW 2) and not ShowType 4.
bool IsCopiedToTargets(const CGlobalVariable& definition);
// The target's raw value for a source value: the raw value itself when both definitions agree
// in width, sign and decimals, else the value in the target's scaling. False when the target
// cannot hold it (its register or its range).
bool CopyRawValue(const CGlobalVariable& from, std::int64_t raw, const CGlobalVariable& to,
                  std::int64_t* out);
// Sets the target's variables of the copied codes (the ones IsCopiedToTargets) from the source's
// values and returns them in order; a code the target lacks is passed over, a value it cannot
// hold is left and its code added to *skipped.
std::list<CProjectVariable*> CopyToTarget(const std::list<CProjectVariable*>& parameters,
                                          CProjectModule& target, QStringList* skipped);

} // namespace tessvane
