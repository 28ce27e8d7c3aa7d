/*
 * Writes the values of the modules that have definitions as one GBK-encoded INI text and reads
 * such a text back in two steps. ParseMachineRecipe only collects assignments and
 * ApplyMachineRecipe then stores them, so a bad value found late in the file leaves the model
 * unchanged. The assignments point at the modules' own variables, which must stay alive until they
 * are applied.
 */
#include "params/tessvane/MachineRecipe.h"

#include "params/tessvane/IniFunctions.h"

#include <QStringEncoder>

#include <map>

namespace tessvane {

int ModuleSlave(const CProjectModule& module)
{
    // A name that is not a number gives 0.
    return module.m_strName.toInt();
}

std::list<CProjectVariable*> DefinedVariables(const CProjectModule& module, bool shownOnly)
{
    std::list<CProjectVariable*> out;
    for (CProjectVariable* v : module.m_Variables)
        if (v->m_pGlobal && (!shownOnly || v->m_pGlobal->m_nShowLevel != 2))
            out.push_back(v);
    return out;
}

QByteArray BuildMachineRecipe(const CProjectModuleAgent& modules)
{
    QString text;
    for (const CProjectModule* module : modules.m_Modules) {
        if (!module->m_pGlobal || module->m_Variables.GetCount() == 0)
            continue;
        text += QStringLiteral("[%1-%2]\n").arg(ModuleSlave(*module)).arg(module->m_pGlobal->GetName());
        for (const CProjectVariable* v : DefinedVariables(*module, true))
            text += v->m_strCode + u'=' + v->m_pGlobal->FormatRawValue(v->m_nRawValue) + u'\n';
    }
    QStringEncoder encoder("GBK");
    return encoder.encode(text);
}

bool ParseMachineRecipe(const QByteArray& bytes, const CProjectModuleAgent& modules,
                        std::vector<RecipeAssignment>* out, QString* error)
{
    out->clear();
    const platform::CProfileText ini(bytes);
    std::vector<QString> sections;
    ReadIniSectionNames(ini, sections);
    for (const QString& section : sections) {
        const qsizetype dash = section.indexOf(u'-');
        // A section "3-AB-2" looks up module "3"; the database part after the dash is not
        // compared.
        CProjectModule* module = dash < 0 ? nullptr : modules.FindModule(section.left(dash));
        if (!module)
            continue;
        std::map<QString, QString> keys;
        ReadIniSection(ini, section, keys);
        // Walking the module's variables puts the assignments in database order and ignores
        // unknown keys. Hidden parameters are accepted here although BuildMachineRecipe does not
        // write them.
        for (CProjectVariable* v : module->m_Variables) {
            const CGlobalVariable* def = v->m_pGlobal;
            const auto key = keys.find(v->m_strCode);
            if (!def || key == keys.end())
                continue;
            double value = 0;
            if (!def->ParseValueText(key->second, &value)) {
                if (error)
                    *error = QStringLiteral("[%1] %2=%3").arg(section, key->first, key->second);
                out->clear();
                return false;
            }
            out->push_back(
                {v, def->ValueToRaw(value), def->m_nRW != 2 && def->m_nShowType != 4, section.left(dash)});
        }
    }
    return true;
}

void ApplyMachineRecipe(const std::vector<RecipeAssignment>& assignments)
{
    for (const RecipeAssignment& a : assignments) {
        // The raw value is stored for read-only parameters too; only the two flags depend on tick.
        a.variable->m_nRawValue = a.raw;
        if (a.tick) {
            a.variable->m_bRawValid = 1;
            a.variable->m_bChecked = 1;
        }
    }
}

} // namespace tessvane
