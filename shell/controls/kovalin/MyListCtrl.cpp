#include "shell/controls/kovalin/MyListCtrl.h"
#include "params/kovalin/ParamMap.h"

namespace kovalin {

CMyListCtrl::CMyListCtrl(QWidget* parent) : CParamCellList(CellList::Param, parent) {}

void CMyListCtrl::StoreValue(std::int64_t raw)
{
    Map().Update(m_param.m_strCode, [raw](CDBPARAMETER& record) {
        record.m_bChecked = 1;
        record.m_bValueValid = 1;
        record.m_nCurValue = raw;
    });
}

void CMyListCtrl::StoreSelect(const CSelectVal*)
{
    StoreValue(m_param.m_nCurValue);
}

} // namespace kovalin
