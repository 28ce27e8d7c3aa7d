#pragma once
// The lines of a parameter recipe file and the comparison of two recipes, over the parameter
// records of whichever model reads them: both editions' comparison dialogs use it.
#include "params/kovalin/DBParameter.h"

#include <QByteArray>
#include <QFileDevice>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

namespace kovalin {

constexpr int kRecipeHeaderLines = 4;
constexpr int kRecipeMaxLineBytes = 126;
constexpr int kComparePairMaxLineBytes = 127;

struct RecipeHeader
{
    std::int32_t productVersion = 0;     // register 0x0200
    std::int32_t nonstandardVersion = 0; // registers 0x0202/0x0203, printed signed
};

// The whole file of either edition: the database key, the version lines ("reserved" three times
// instead when `reservedHeader`), then the parameter lines; GBK, every line ended CR LF.
QByteArray EncodeRecipe(const QString& database, bool reservedHeader, const RecipeHeader& header,
                        const QStringList& parameterLines);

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

// A recipe is a few hundred lines: a file beyond this is no recipe and is refused whole, never cut.
constexpr qint64 kRecipeMaxFileBytes = 4 * 1024 * 1024;
// The whole content of an open recipe file. False with a message naming the file when it is
// larger than kRecipeMaxFileBytes or cannot be read.
bool ReadRecipeBytes(QFileDevice& file, const QString& fileName, QByteArray* bytes, QString* error);

struct RecipePair
{
    QString code;
    QString valueText; // the display form (GetValueText) of the value
};

// The definition of a code in the model a comparison reads the files with; FALSE when it has none.
using RecipeCodeLookup = std::function<BOOL(const QString& code, CDBPARAMETER& out)>;

// One side of a recipe comparison: the pairs of the file's codes that the model holds, in file
// order, duplicates kept. A line over 127 bytes refuses the file (message naming file and line).
bool ReadRecipePairs(const QByteArray& bytes, const QString& fileName, const RecipeCodeLookup& codes,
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
// The name and plain unit of a code as the edition shows them; false when the model lacks it.
using RecipeCodeDescription = std::function<bool(const QString& code, QString* name, QString* unit)>;

// Name and unit by `describe`, empty where the model lacks the code.
QList<RecipeDifference> CompareRecipePairs(const QList<RecipePair>& first, const QList<RecipePair>& second,
                                           const RecipeCodeDescription& describe);

} // namespace kovalin
