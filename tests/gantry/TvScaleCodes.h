#pragma once
// The linear scale's P0030 at register 0x001E, whatever the model (the shipped Tessvane model is a
// rotary one), for the tests of Tessvane's measurement page.
#include "params/kovalin/DBParameter.h"
#include "params/kovalin/ParamByCode.h"

namespace tvtest {

struct ScaleCodes : kovalin::CCodeResolver
{
    BOOL ResolveCode(const QString& code, kovalin::CDBPARAMETER& out) const override
    {
        if (code != "P0030")
            return FALSE;
        out = kovalin::CDBPARAMETER();
        out.m_strCode = code;
        out.m_nAddress = 0x001E;
        out.m_nWidth = 16;
        out.m_nMax = 65535;
        return TRUE;
    }
    BOOL ResolveLowWordFirst() const override { return TRUE; }
};

} // namespace tvtest
