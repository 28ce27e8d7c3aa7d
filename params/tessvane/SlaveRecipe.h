#pragma once
// Tessvane's parameter recipe files of one slave: the database key, the slave's version lines (or
// "reserved" three times), then "code value" per parameter; GBK, every line ended CR LF, through
// the lines and header both editions share. A file is read whole and checked before anything
// changes.
#include "params/kovalin/RecipeLines.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include <cstdint>

namespace tessvane {

class CInterfaceModbusRtu;
class CProjectModule;
class CProjectVariable;

// The lines of the rows that have a definition and a valid set value ("%s %s" of the code and
// FormatValue(RawToValue(raw))); `leftOut` gets how many rows had no valid set value.
QByteArray BuildSlaveRecipe(const QString& database, bool reservedHeader, const kovalin::RecipeHeader& header,
                            const QList<CProjectVariable*>& rows, int* leftOut);
// Every parameter with a definition whose valid set value differs from its default and whose RW
// is not 2, in module order.
QList<CProjectVariable*> ModifiedParams(const CProjectModule& module);
// "yyyyMMddhhmmss[tag]": the database key without its last four characters, or (modified
// parameters) its first eight.
QString DefaultSlaveRecipeName(const QString& database, const QDateTime& now, bool modified);
// Registers 0x0200 (16 bits) and 0x0202 (32 bits), 10 attempts each; false when either failed
// (its number stays 0).
bool ReadSlaveVersions(CInterfaceModbusRtu* link, unsigned char slave, bool lowWordFirst,
                       kovalin::RecipeHeader* header);

struct SlaveRecipeValue
{
    CProjectVariable* variable = nullptr;
    std::int64_t raw = 0;
};
// The values of the file's lines whose codes the module knows, in file order. False with a message
// naming the file and the line for a line over 126 bytes or a known code whose value is no number:
// nothing is to be applied then. Unknown codes and lines without a blank are passed over.
bool ParseSlaveRecipe(const QByteArray& bytes, const QString& fileName, const CProjectModule& module,
                      QList<SlaveRecipeValue>* values, QString* error);
// Each value becomes its variable's set value, valid and ticked.
void ApplySlaveRecipe(const QList<SlaveRecipeValue>& values);

} // namespace tessvane
