/*
 * Destroying a database frees its variables, groups and scope channels, and destroying the agent
 * frees the modules that AddModule took over.
 */
#include "params/tessvane/GlobalModule.h"

namespace tessvane {

CGlobalModule::~CGlobalModule()
{
    m_Variables.RemoveAll(TRUE);
    m_Groups.RemoveAll(TRUE);
    m_OscChanels.RemoveAll(TRUE);
}

CGlobalModuleAgent::~CGlobalModuleAgent()
{
    m_Modules.RemoveAll(TRUE);
}

BOOL CGlobalModuleAgent::AddModule(CGlobalModule* module)
{
    if (!module)
        return FALSE;
    return m_Modules.Add(module->m_strName, module, TRUE);
}

} // namespace tessvane
