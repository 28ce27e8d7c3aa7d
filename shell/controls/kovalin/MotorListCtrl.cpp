#include "shell/controls/kovalin/MotorListCtrl.h"

namespace kovalin {

CMotorListCtrl::CMotorListCtrl(QWidget* parent) : CParamCellList(CellList::Motor, parent) {}

void CMotorListCtrl::StoreValue(std::int64_t raw)
{
    if (m_pNotify)
        m_pNotify->SetItemValue(m_nRow, raw);
}

void CMotorListCtrl::StoreSelect(const CSelectVal* found)
{
    if (found && m_pNotify)
        m_pNotify->SetItemValue(m_nRow, m_param.m_nCurValue);
}

} // namespace kovalin
