/*
 * Holds the values of each slave and ties them to shared definitions. CreateProjectModule makes
 * one record per definition; the module owns its records and the agent its modules, but neither
 * owns the definitions, which must outlive them.
 */
#include "params/tessvane/ProjectModule.h"

namespace tessvane {

// The copy is made before the lock is released, so a concurrent SetValueText cannot change it
// halfway.
QString CProjectVariable::GetValueText() const
{
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_strValue;
}

void CProjectVariable::SetValueText(const QString& text)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    m_strValue = text;
}

CProjectModule::~CProjectModule()
{
    m_Variables.RemoveAll(TRUE);
}

// On FALSE the record still belongs to the caller, who has to free it as CreateProjectModule does.
BOOL CProjectModule::AddVariable(CProjectVariable* variable)
{
    if (!variable)
        return FALSE;
    return m_Variables.Add(variable->m_strCode, variable, TRUE);
}

CProjectModuleAgent::~CProjectModuleAgent()
{
    m_Modules.RemoveAll(TRUE);
}

CProjectModule* CProjectModuleAgent::FindModule(const QString& name) const
{
    for (CProjectModule* m : m_Modules) {
        if (m->m_strName.compare(name, Qt::CaseInsensitive) == 0)
            return m;
    }
    return nullptr;
}

CProjectModule* CreateProjectModule(CGlobalModule* global, const QString& name)
{
    if (!global)
        return nullptr;
    auto* module = new CProjectModule;
    module->m_strName = name;
    module->m_pGlobal = global;
    for (CGlobalVariable* def : global->m_Variables) {
        auto* v = new CProjectVariable;
        v->m_strCode = def->m_strCode;
        v->m_pGlobal = def;
        if (!module->AddVariable(v))
            delete v;
    }
    return module;
}

} // namespace tessvane
