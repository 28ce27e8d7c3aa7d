/*
 * Lets code written for Kovalin's parameter records work with one slave's Tessvane definitions. A
 * lookup by code goes to the link settings with the slave number, and the definition found is
 * copied field by field into a record.
 */
#include "params/tessvane/SlaveCodes.h"

#include "link/tessvane/LinkSettings.h"
#include "params/kovalin/DBParameter.h"
#include "params/tessvane/GlobalVariable.h"

namespace tessvane {

void ToParamRecord(const CGlobalVariable& definition, kovalin::CDBPARAMETER& out)
{
    const CGlobalVariable* v = &definition;
    // Filled as a fresh record and assigned at the end, so no choices or limits from an earlier
    // use of out remain.
    kovalin::CDBPARAMETER r;
    r.m_nSign = v->m_nSign;
    r.m_nDefault = v->m_nDefault;
    r.m_nMax = v->m_nMax;
    r.m_nMaxRef = v->m_nMaxRef;
    r.m_nMin = v->m_nMin;
    r.m_nMinRef = v->m_nMinRef;
    r.m_nWidth = v->m_nWidth;
    r.m_nAddress = v->m_nAddress;
    r.m_nInput = v->m_nInput;
    r.m_strGroupNo = v->m_strGroupNo;
    r.m_strCode = v->m_strCode;
    r.m_strName = v->m_strName;
    r.m_strUnit = v->m_strUnit;
    r.m_nRW = v->m_nRW;
    r.m_nEffect = v->m_nEffect;
    r.m_bMotorParam = v->m_bMotorParam;
    r.m_bNeedFactoryPassword = v->m_bNeedFactoryPassword;
    r.m_nShowType = v->m_nShowType;
    r.m_nShowLevel = v->m_nShowLevel;
    r.m_nDecimalPlaces = v->m_nDecimalPlaces;
    r.m_nUpperLmtFlag = v->m_nUpperLmtFlag;
    r.m_nLowerLmtFlag = v->m_nLowerLmtFlag;
    for (const CVariableItem* item : v->m_SelectList)
        r.m_arrSelects.append(kovalin::CSelectVal{item->m_nValue, item->m_strText});
    out = r;
}

// The cast gives null both for an unknown code and for a definition of another type. In either
// case out stays untouched.
BOOL CSlaveCodes::ResolveCode(const QString& code, kovalin::CDBPARAMETER& out) const
{
    const auto* v = dynamic_cast<const CGlobalVariable*>(m_settings.LinkFindParam(m_slave, code));
    if (!v)
        return FALSE;
    ToParamRecord(*v, out);
    return TRUE;
}

// Asked of the settings on each call; no copy is kept here.
BOOL CSlaveCodes::ResolveLowWordFirst() const
{
    return m_settings.LinkLowWordFirst();
}

} // namespace tessvane
