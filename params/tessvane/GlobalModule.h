#pragma once
// The definitions of one parameter database (variables, groups, scope channels) and the agent
// holding one module per loaded database.
#include "params/tessvane/GlobalVariable.h"

#include <QString>

namespace tessvane {

class CVariableGroup
{
public:
    QString m_strName;    // GroupName
    QString m_strGroupNo; // GroupNO, upper-cased; a sub-group extends its parent's by one character
    std::int32_t m_nShowLevel = 0;
};

class CGlobalOscChanel
{
public:
    std::int32_t m_nAddress = 0;
    QString m_strName;
    std::int32_t m_bSign = 0;
    std::int32_t m_nPrecision = 0;
    double m_dMin = 0;
    double m_dMax = 0;
    QString m_strNote;
};

class CGlobalModule
{
public:
    CGlobalModule() = default;
    ~CGlobalModule();
    CGlobalModule(const CGlobalModule&) = delete;
    CGlobalModule& operator=(const CGlobalModule&) = delete;

    CGlobalVariable* FindVariable(const QString& code) const { return m_Variables.Find(code); }
    QString GetName() const { return m_strName; }

    CTemplateList<QString, CGlobalVariable*> m_Variables; // owned, table order
    CTemplateList<CVariableGroup*, CVariableGroup*> m_Groups;
    CTemplateList<CGlobalOscChanel*, CGlobalOscChanel*> m_OscChanels;
    QString m_strName;
};

class CGlobalModuleAgent
{
public:
    CGlobalModuleAgent() = default;
    virtual ~CGlobalModuleAgent();
    CGlobalModuleAgent(const CGlobalModuleAgent&) = delete;
    CGlobalModuleAgent& operator=(const CGlobalModuleAgent&) = delete;

    // FALSE for null or a name already present (the caller keeps the module).
    BOOL AddModule(CGlobalModule* module);

    CTemplateList<QString, CGlobalModule*> m_Modules; // owned
};

} // namespace tessvane
