#pragma once
// One value set per slave: a module per slave position with a value record per parameter,
// bound to the definitions of that slave's database.
#include "params/tessvane/GlobalModule.h"

#include <QString>

#include <mutex>

namespace tessvane {

class CProjectVariable : public CLinkValueRecord
{
public:
    CProjectVariable() = default;
    CProjectVariable(const CProjectVariable&) = delete;
    CProjectVariable& operator=(const CProjectVariable&) = delete;

    QString GetCode() const { return m_strCode; }
    // The last display text, copied out and in under the record's own lock.
    QString GetValueText() const;
    void SetValueText(const QString& text) override;
    const CLinkParamDef* LinkDefinition() const override { return m_pGlobal; }

    QString m_strCode;
    std::int64_t m_nRawValue = 0;
    CGlobalVariable* m_pGlobal = nullptr; // not owned
    std::int32_t m_bRawValid = 0;
    std::int32_t m_bChecked = 0;

private:
    mutable std::mutex m_Lock; // guards m_strValue only
    QString m_strValue;
};

class CProjectModule
{
public:
    CProjectModule() = default;
    ~CProjectModule();
    CProjectModule(const CProjectModule&) = delete;
    CProjectModule& operator=(const CProjectModule&) = delete;

    // FALSE for null or a code already present (the first stays).
    BOOL AddVariable(CProjectVariable* variable);
    CProjectVariable* FindVariable(const QString& code) const { return m_Variables.Find(code); }
    QString GetName() const { return m_strName; }

    QString m_strName;                                     // the slave position as decimal text
    CTemplateList<QString, CProjectVariable*> m_Variables; // owned
    CGlobalModule* m_pGlobal = nullptr;                    // not owned
};

class CProjectModuleAgent
{
public:
    CProjectModuleAgent() = default;
    virtual ~CProjectModuleAgent();
    CProjectModuleAgent(const CProjectModuleAgent&) = delete;
    CProjectModuleAgent& operator=(const CProjectModuleAgent&) = delete;

    // The first module, in scan order, whose name equals `name` ignoring case.
    CProjectModule* FindModule(const QString& name) const;

    CTemplateList<CProjectModule*, CProjectModule*> m_Modules; // owned, scan order
};

// A module named `name` with one value record per definition of `global`, in order; null for a
// null `global`.
CProjectModule* CreateProjectModule(CGlobalModule* global, const QString& name);

} // namespace tessvane
