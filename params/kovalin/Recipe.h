#pragma once
// Parameter recipe and backup files: the database name, three header lines, then one "code value"
// line per parameter. GBK text, every line (the last too) ended CR LF, no byte-order mark, so the
// files move between this program, the Windows program and the backup page unchanged.
#include "params/kovalin/DBParameter.h"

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

struct RecipeHeader
{
    std::int32_t productVersion = 0;     // register 0x0200
    std::int32_t nonstandardVersion = 0; // registers 0x0202/0x0203, printed signed
};

constexpr int kRecipeHeaderLines = 4;
constexpr int kRecipeMaxLineBytes = 126;
constexpr int kComparePairMaxLineBytes = 127;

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

struct RecipeLine
{
    int line = 0; // 1-based line number in the file
    QString code;
    QString value; // the text after the first blank
    bool hasBlank = false;
};

// Cuts a file into its parameter lines; lines may end CR LF, CR CR LF or LF. False with a message
// naming the file, the line and the reason for a line over 126 bytes or fewer than four header
// lines. A line over `maxLineBytes` is refused.
bool SplitRecipeLines(const QByteArray& bytes, const QString& fileName, QList<RecipeLine>* lines,
                      QString* error, int maxLineBytes = kRecipeMaxLineBytes);

// The raw value of a value text for a record, as the reader stores it: a hexadecimal item reads an
// integer, hexadecimal after "0x" (a signed one gets its 32 bits back as the signed value the
// writer printed), others a decimal number through ValueToRaw. False when the text does not start
// with a number. An integer beyond 64 bits gives INT64_MIN or INT64_MAX, which no register holds.
bool RecipeTextToRaw(const CDBPARAMETER& param, const QString& text, std::int64_t* raw);
// The raw value fits the register: 16 bits for a 16-bit item, else 32, signed or not as the item.
bool FitsRegister(const CDBPARAMETER& param, std::int64_t raw);

struct RecipeValue
{
    QString code;
    std::int64_t raw = 0;
    int showLevel = 0;
};

// A recipe is a few hundred lines: a file beyond this is no recipe and is refused whole, never cut.
constexpr qint64 kRecipeMaxFileBytes = 4 * 1024 * 1024;
// The whole content of an open recipe file. False with a message naming the file when it is
// larger than kRecipeMaxFileBytes or cannot be read.
bool ReadRecipeBytes(QFileDevice& file, const QString& fileName, QByteArray* bytes, QString* error);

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

struct RecipePair
{
    QString code;
    QString valueText; // the display form (GetValueText) of the value
};

// One side of a recipe comparison: the pairs of the file's codes that the map holds, in file order,
// duplicates kept. A line over 127 bytes refuses the file (message naming file and line).
bool ReadRecipePairs(const QByteArray& bytes, const QString& fileName, const CParamMap& map,
                     QList<RecipePair>* pairs, QString* error);

struct RecipeDifference
{
    QString code; // as spelled in file 2
    QString name;
    QString unit;
    QString value1;
    QString value2;
};

// Every differing combination of equal codes (ignoring case), file 1 order outside, file 2 inside.
QList<RecipeDifference> CompareRecipePairs(const QList<RecipePair>& first, const QList<RecipePair>& second,
                                           const CParamMap& map);

} // namespace kovalin
