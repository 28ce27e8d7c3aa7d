/*
 * Copies a parameter's display type, sign, decimals and limits into a cell definition, and finds a
 * parameter's selection by its text.
 */
#include "shell/controls/kovalin/CellCommit.h"

namespace kovalin {

CellDefinition CellDefinitionOf(const CDBPARAMETER& param)
{
    CellDefinition definition;
    definition.showType = param.m_nShowType;
    definition.sign = param.m_nSign;
    definition.decimals = param.m_nDecimalPlaces;
    definition.min = param.m_nMin;
    definition.max = param.m_nMax;
    return definition;
}

const CSelectVal* FindSelectByText(const CDBPARAMETER& param, const QString& text)
{
    // The match is exact and the first of equal texts wins. The result points into param, so it
    // must not outlive it.
    for (const CSelectVal& select : param.m_arrSelects)
        if (select.m_strText == text)
            return &select;
    return nullptr;
}

} // namespace kovalin
