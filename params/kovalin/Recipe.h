#pragma once
// Parameter recipe and backup files: the database name, three header lines, then one "code value"
// line per parameter. GBK text, every line (the last too) ended CR LF, no byte-order mark, so the
// files move between this program, the Windows program and the backup page unchanged.
#include "params/kovalin/DBParameter.h"
#include "params/kovalin/RecipeLines.h"

#include <QByteArray>
#include <QDateTime>
#include <QFileDevice>
#include <QList>
#include <QString>

#include <cstdint>

namespace kovalin {

class CParamMap;
class CSysParam;

enum class RecipeKind
{
    Recipe,     // the ticked rows of a page, with the drive's versions
    Modified,   // parameters that differ from their defaults, header "reserved"
    ReadAndSave // a list just read from the drive, with the drive's versions
};

// The value text of a raw value as written: the display format ("0x%X" for hexadecimal items).
QString RecipeValueText(const CDBPARAMETER& param, std::int64_t raw);
// The whole file. P0500 (any case) is never written.
QByteArray BuildRecipeText(RecipeKind kind, const QString& database, const RecipeHeader& header,
                           const QList<CDBPARAMETER>& params);
// The file dialogs' filter of recipe files (string 6340 as a Qt filter).
QString RecipeFileFilter();
// "yyyyMMddhhmmss[<database without its extension>]"
QString DefaultRecipeName(const QString& database, const QDateTime& now);
// Writes a temporary file beside the target and renames it over the target, so a failure leaves
// the old file (or none) and no half file. False with the reason in *error.
bool WriteRecipeFile(const QString& path, const QByteArray& bytes, QString* error);

struct RecipeValue
{
    QString code;
    std::int64_t raw = 0;
    int showLevel = 0;
};

// Reads a recipe against the map without changing anything: every line is checked first, and one
// bad line (no number, or one its register cannot hold) refuses the whole file (message naming
// file, line and reason). Codes the map does not hold are passed over; a file with none it holds
// is refused.
bool ParseRecipe(const QByteArray& bytes, const QString& fileName, const CParamMap& map,
                 QList<RecipeValue>* values, QString* error);
// Stores the values (ticked, known) into records that exist; returns the highest display level.
int ApplyRecipe(CParamMap& map, const QList<RecipeValue>& values);
// The reader of the parameter view: parse, then apply to the settings object's map and empty its
// two transfer lists. *highestLevel gets the highest level of the applied parameters.
bool ReadRecipeFile(CSysParam& settings, const QString& path, int* highestLevel, QString* error);

// The comparison read through a parameter map.
bool ReadRecipePairs(const QByteArray& bytes, const QString& fileName, const CParamMap& map,
                     QList<RecipePair>* pairs, QString* error);
QList<RecipeDifference> CompareRecipePairs(const QList<RecipePair>& first, const QList<RecipePair>& second,
                                           const CParamMap& map);

} // namespace kovalin
