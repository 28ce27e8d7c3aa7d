/*
 * Compares and copies parameter values held in the project model. Values are compared raw and
 * turned into text only for the rows that differ, and the comparisons leave the model as it is.
 * For a copy, CopyParameters picks the source variables by group, then CopyToTarget matches them
 * by code, converts each through CopyRawValue and changes the target.
 */
#include "params/tessvane/ParamCompare.h"

#include "params/tessvane/MachineRecipe.h"

#include <algorithm>
#include <cmath>

namespace tessvane {

namespace {

// Tests the register's range first, then the definition's own limits, all in raw units. A width
// other than 32 counts as 16 bits: signed allows -32768 to 32767, unsigned 0 to 65535. Computing
// in 64 bits keeps the shift by 32 from overflowing.
bool Fits(const CGlobalVariable& def, std::int64_t raw)
{
    const int bits = def.m_nWidth == 32 ? 32 : 16;
    const std::int64_t low = def.m_nSign ? -(std::int64_t(1) << (bits - 1)) : 0;
    const std::int64_t high =
        def.m_nSign ? (std::int64_t(1) << (bits - 1)) - 1 : (std::int64_t(1) << bits) - 1;
    if (raw < low || raw > high)
        return false;
    // A limit that names another parameter is that parameter's value: the drive checks it.
    if (!def.m_nLowerLmtFlag && raw < def.m_nMin)
        return false;
    return def.m_nUpperLmtFlag || raw <= def.m_nMax;
}

} // namespace

std::vector<CProjectModule*> ModulesWithDefinitions(const CProjectModuleAgent& modules)
{
    std::vector<CProjectModule*> out;
    for (CProjectModule* module : modules.m_Modules)
        if (module->m_pGlobal)
            out.push_back(module);
    return out;
}

QString SlaveEntryText(const CProjectModule& module)
{
    return QStringLiteral("Slave_%1: %2")
        .arg(module.m_strName, module.m_pGlobal ? module.m_pGlobal->GetName() : QString());
}

std::list<CProjectVariable*> CompareUploadList(const CProjectModule& module)
{
    std::list<CProjectVariable*> out;
    for (CProjectVariable* v : module.m_Variables)
        if (v->m_pGlobal && v->m_pGlobal->m_nShowType != 4 && v->m_pGlobal->m_nShowLevel != 2)
            out.push_back(v);
    return out;
}

std::vector<CCompareItem> CompareSlaves(const CProjectModule& first, const CProjectModule& second)
{
    std::vector<CCompareItem> rows;
    for (const CProjectVariable* a : first.m_Variables) {
        const CGlobalVariable* def = a->m_pGlobal;
        const CProjectVariable* b = second.FindVariable(a->m_strCode);
        if (!def || !b || def->m_nRW == 2 || def->m_nShowType == 4 || def->m_nShowLevel == 2)
            continue;
        if (a->m_nRawValue != b->m_nRawValue)
            rows.push_back({a->m_strCode, def->GetName(), def->GetValueText(a->m_nRawValue),
                            def->GetValueText(b->m_nRawValue)});
    }
    return rows;
}

bool CompareMachineRecipe(const QByteArray& bytes, const CProjectModuleAgent& modules,
                          std::vector<CCompareRecipeItem>* rows, QString* error)
{
    rows->clear();
    std::vector<RecipeAssignment> values;
    // The parser clears its list on failure and rows is already empty, so no partial result is
    // returned.
    if (!ParseMachineRecipe(bytes, modules, &values, error))
        return false;
    // Against the values read: the recipe's values never reach the model here.
    for (const RecipeAssignment& a : values) {
        const CGlobalVariable* def = a.variable->m_pGlobal;
        // ParseMachineRecipe also returns hidden parameters, so they are filtered here. It emits
        // only variables with a definition, which is why def is not tested for null.
        if (def->m_nShowLevel != 2 && a.raw != a.variable->m_nRawValue)
            rows->push_back(
                {a.slave, def->GetValueText(a.variable->m_nRawValue), def->GetValueText(a.raw), def});
    }
    return true;
}

std::list<CProjectVariable*> CopyParameters(const CProjectModule& source, const std::set<QString>& groups)
{
    // Group numbers must match exactly: choosing "A" does not bring in "A1", unlike the prefix
    // match in GroupRows.
    std::list<CProjectVariable*> out;
    for (CProjectVariable* v : source.m_Variables)
        if (v->m_pGlobal && groups.count(v->m_pGlobal->GetGroupNo()))
            out.push_back(v);
    return out;
}

bool IsCopiedToTargets(const CGlobalVariable& definition)
{
    return definition.m_nShowType != 4 && definition.m_nRW != 2;
}

bool CopyRawValue(const CGlobalVariable& from, std::int64_t raw, const CGlobalVariable& to, std::int64_t* out)
{
    // With equal width, sign and decimals the same raw number means the same value, so no trip
    // through floating point is needed.
    if (from.m_nWidth == to.m_nWidth && from.m_nSign == to.m_nSign &&
        from.m_nDecimalPlaces == to.m_nDecimalPlaces) {
        *out = raw;
        return true;
    }
    const double value = from.RawToValue(raw);
    if (!std::isfinite(value))
        return false;
    // Raw 1234 with two decimals is 12.34; a target with one decimal gets 123, which reads back as
    // 12.3, so the copy is refused. Raw 1230 becomes 123 and passes if it fits the range. The
    // tolerance only absorbs floating-point error and grows with values above 1.
    const std::int64_t converted = to.ValueToRaw(value);
    // Fewer decimals on the target would round the value: that is another setting, not a copy.
    if (std::fabs(to.RawToValue(converted) - value) > 1e-9 * std::max(1.0, std::fabs(value)) ||
        !Fits(to, converted))
        return false;
    *out = converted;
    return true;
}

std::list<CProjectVariable*> CopyToTarget(const std::list<CProjectVariable*>& parameters,
                                          CProjectModule& target, QStringList* skipped)
{
    std::list<CProjectVariable*> out;
    for (const CProjectVariable* source : parameters) {
        if (!source->m_pGlobal || !IsCopiedToTargets(*source->m_pGlobal))
            continue;
        CProjectVariable* v = target.FindVariable(source->m_strCode);
        if (!v || !v->m_pGlobal)
            continue;
        std::int64_t raw = 0;
        if (!CopyRawValue(*source->m_pGlobal, source->m_nRawValue, *v->m_pGlobal, &raw)) {
            if (skipped)
                skipped->append(source->m_strCode);
            continue;
        }
        // Only the raw number changes; m_bRawValid and m_bChecked keep their state. Variables
        // already set stay set when a later code is skipped.
        v->m_nRawValue = raw;
        out.push_back(v);
    }
    return out;
}

} // namespace tessvane
