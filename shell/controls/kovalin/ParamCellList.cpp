#include "shell/controls/kovalin/ParamCellList.h"
#include "params/kovalin/ParamByCode.h"
#include "params/kovalin/ParamMap.h"
#include "params/kovalin/SysParam.h"

namespace kovalin {

CParamCellList::CParamCellList(CellList kind, QWidget* parent) : CEditableCellList(kind, parent) {}

CParamMap& CParamCellList::Map() const
{
    return m_pMap ? *m_pMap : GetSysParam().m_ParamMap;
}

CEditableCellList::CellParam CParamCellList::FindCell(const QString& code)
{
    // An unknown code edits a default record and stores nothing: the map is never grown here.
    const BOOL known = m_pCodes ? m_pCodes->ResolveCode(code, m_param) : Map().Lookup(code, m_param);
    if (!known) {
        m_param = CDBPARAMETER();
        m_param.m_strCode = code;
    }
    CellParam cell;
    cell.rw = m_param.m_nRW;
    cell.input = m_param.m_nInput;
    cell.definition = CellDefinitionOf(m_param);
    for (const CSelectVal& select : m_param.m_arrSelects)
        cell.selectTexts.append(select.m_strText);
    return cell;
}

void CParamCellList::StoreChoice(int selectIndex)
{
    const CSelectVal* found = selectIndex >= 0 && selectIndex < m_param.m_arrSelects.size()
                                  ? &m_param.m_arrSelects[selectIndex]
                                  : nullptr;
    if (found)
        m_param.m_nCurValue = static_cast<std::int64_t>(found->m_nValue);
    StoreSelect(found);
}

} // namespace kovalin
