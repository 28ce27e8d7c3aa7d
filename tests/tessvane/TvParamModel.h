#pragma once
// A slave's definitions and module built in memory for the parameter view's tests: groups 1, 1A,
// 1B and 1A3 and a few parameters whose fields the test sets.
#include "params/tessvane/GlobalModule.h"
#include "params/tessvane/ProjectModule.h"

#include <memory>

namespace tvtest {

struct SlaveModel
{
    SlaveModel()
    {
        global.m_strName = QStringLiteral("Test_2.1.mdb");
        Group("1", "Top", 0);
        Group("1A", "Sub A", 0);
        Group("1B", "Sub B", 1);
        Group("1A3", "Sub A3", 0);
    }
    void Group(const char* no, const char* name, int level)
    {
        auto* g = new tessvane::CVariableGroup;
        g->m_strGroupNo = QString::fromLatin1(no);
        g->m_strName = QString::fromLatin1(name);
        g->m_nShowLevel = level;
        global.m_Groups.Add(g, g);
    }
    // A 16-bit parameter at `address`, range 0..1000, default 0, writable, no unit.
    tessvane::CGlobalVariable* Param(const char* code, const char* group, const char* name, int address)
    {
        auto* d = new tessvane::CGlobalVariable;
        d->m_strCode = QString::fromLatin1(code);
        d->m_strGroupNo = QString::fromLatin1(group);
        d->m_strName = QString::fromUtf8(name);
        d->m_nAddress = address;
        d->m_nWidth = 16;
        d->m_nMax = 1000;
        d->m_nRW = 0;
        d->m_strUnit = QStringLiteral("-");
        global.m_Variables.Add(d->m_strCode, d);
        return d;
    }
    // The module of the definitions so far (made once).
    tessvane::CProjectModule& Module()
    {
        if (!module)
            module.reset(tessvane::CreateProjectModule(&global, QStringLiteral("1")));
        return *module;
    }
    tessvane::CProjectVariable& Var(const char* code)
    {
        return *Module().FindVariable(QString::fromLatin1(code));
    }

    tessvane::CGlobalModule global; // outlives the module, declared first
    std::unique_ptr<tessvane::CProjectModule> module;
};

} // namespace tvtest
