/*
 * Converts between a slave's value records and recipe files. Writing picks records, formats each
 * as a line of code and value and has Kovalin's encoder build the bytes. Reading goes in two
 * steps: ParseSlaveRecipe checks the whole file and yields raw values, and ApplySlaveRecipe then
 * stores them in the records. Neither step writes to the drive.
 */
#include "params/tessvane/SlaveRecipe.h"

#include "link/tessvane/InterfaceModbusRtu.h"
#include "params/tessvane/GlobalVariable.h"
#include "params/tessvane/ProjectModule.h"

namespace tessvane {

QByteArray BuildSlaveRecipe(const QString& database, bool reservedHeader, const kovalin::RecipeHeader& header,
                            const QList<CProjectVariable*>& rows, int* leftOut)
{
    QStringList lines;
    int skipped = 0;
    for (const CProjectVariable* v : rows) {
        const CGlobalVariable* d = v ? v->m_pGlobal : nullptr;
        if (!d)
            continue;
        // A value never read or set is no value of the drive: it is not written as one.
        if (!v->m_bRawValid) {
            // Only rows with a definition but no valid value are counted; rows without a
            // definition are dropped uncounted.
            ++skipped;
            continue;
        }
        lines << d->m_strCode + QLatin1Char(' ') + d->FormatRawValue(v->m_nRawValue);
    }
    if (leftOut)
        *leftOut = skipped;
    return kovalin::EncodeRecipe(database, reservedHeader, header, lines);
}

// Picks valid values that differ from the default, both compared raw. A record never read or set
// is left out even if its initial 0 differs from the default, and so are parameters whose m_nRW is
// 2.
QList<CProjectVariable*> ModifiedParams(const CProjectModule& module)
{
    QList<CProjectVariable*> out;
    for (CProjectVariable* v : module.m_Variables)
        if (v && v->m_pGlobal && v->m_bRawValid && v->m_nRawValue != v->m_pGlobal->m_nDefault &&
            v->m_pGlobal->m_nRW != 2)
            out.append(v);
    return out;
}

QString DefaultSlaveRecipeName(const QString& database, const QDateTime& now, bool modified)
{
    // "ABCDEFGH_12.mdb" gives "ABCDEFGH" for a modified list and "ABCDEFGH_12" otherwise. The cut
    // of four characters relies on a name with an extension such as ".mdb".
    const QString tag = modified ? database.left(8) : database.left(database.size() - 4);
    return now.toString(QStringLiteral("yyyyMMddhhmmss")) + QLatin1Char('[') + tag + QLatin1Char(']');
}

// Both registers are tried even if the first fails, and a version that could not be read is set to
// 0. A null link counts as two failed reads; header must not be null.
bool ReadSlaveVersions(CInterfaceModbusRtu* link, unsigned char slave, bool lowWordFirst,
                       kovalin::RecipeHeader* header)
{
    UINT product = 0, nonstandard = 0;
    const bool productRead = link && link->ReadReg16(slave, 0x0200, &product, 10);
    const bool nonstandardRead = link && link->ReadReg32(slave, 0x0202, &nonstandard, lowWordFirst, 10);
    header->productVersion = productRead ? std::int32_t(product & 0xFFFF) : 0;
    header->nonstandardVersion = nonstandardRead ? std::int32_t(nonstandard) : 0;
    return productRead && nonstandardRead;
}

bool ParseSlaveRecipe(const QByteArray& bytes, const QString& fileName, const CProjectModule& module,
                      QList<SlaveRecipeValue>* values, QString* error)
{
    QList<kovalin::RecipeLine> lines;
    if (!kovalin::SplitRecipeLines(bytes, fileName, &lines, error))
        return false;
    QList<SlaveRecipeValue> out;
    for (const kovalin::RecipeLine& line : lines) {
        // Lines without a blank and codes this module does not know are passed over without an
        // error.
        CProjectVariable* v = line.hasBlank ? module.FindVariable(line.code) : nullptr;
        const CGlobalVariable* d = v ? v->m_pGlobal : nullptr;
        if (!d)
            continue;
        double value = 0;
        if (!d->ParseValueText(line.value.trimmed(), &value)) {
            if (error)
                *error = QStringLiteral("%1, line %2: the value of %3 is no number")
                             .arg(fileName)
                             .arg(line.line)
                             .arg(line.code);
            return false;
        }
        // A code that occurs twice is added twice; as ApplySlaveRecipe goes in file order, the
        // last value stays.
        out.append({v, d->ValueToRaw(value)});
    }
    // Handed over only after the last line was parsed, so a bad number leaves the caller's list as
    // it was.
    if (values)
        *values = out;
    return true;
}

// Marks each record valid as well, so a value from a file counts as set in BuildSlaveRecipe and
// ModifiedParams, and checks it. Records the file does not name keep their state.
void ApplySlaveRecipe(const QList<SlaveRecipeValue>& values)
{
    for (const SlaveRecipeValue& value : values) {
        value.variable->m_nRawValue = value.raw;
        value.variable->m_bRawValid = 1;
        value.variable->m_bChecked = 1;
    }
}

} // namespace tessvane
