#pragma once
// The whole-machine recipe (.ras): one INI section per slave with a parameter database,
// "[<position>-<database>]", then "<code>=<value>" for every parameter of the database that is
// not hidden (ShowLevel 2), in database order; GBK, every line ended by LF. The reader follows the
// INI functions (sections in any order, keys and values trimmed, the first of a key wins, CR and
// blank lines accepted), finds a slave by the text before the first '-' of the section name, and
// takes every key that is a code of that slave's database, matched exactly.
#include "params/tessvane/ProjectModule.h"

#include <QByteArray>
#include <QString>

#include <list>
#include <vector>

namespace tessvane {

// The file's text for every module that has definitions, in module order.
QByteArray BuildMachineRecipe(const CProjectModuleAgent& modules);

struct RecipeAssignment
{
    CProjectVariable* variable;
    std::int64_t raw;
    bool tick;     // set m_bRawValid and m_bChecked: not read-only (RW 2) and not ShowType 4
    QString slave; // the section's text before its first '-'
};

// What the file sets, the whole file parsed before anything is changed. False with a message
// naming section, key and value when a known code's value is no number: nothing is to be set then.
bool ParseMachineRecipe(const QByteArray& bytes, const CProjectModuleAgent& modules,
                        std::vector<RecipeAssignment>* out, QString* error);
void ApplyMachineRecipe(const std::vector<RecipeAssignment>& assignments);

// The slave position a module stands for (its name).
int ModuleSlave(const CProjectModule& module);
// A module's variables that have a definition, shown ones only (ShowLevel not 2) when asked.
std::list<CProjectVariable*> DefinedVariables(const CProjectModule& module, bool shownOnly);

} // namespace tessvane
