#include "gantry/kovalin/GantryListCtrl.h"

namespace kovalin {

CGantryListCtrl::CGantryListCtrl(QWidget* parent) : CParamCellList(CellList::Gantry, parent)
{
    m_nEditColumn = CGantryParamListModel::ColMaster;
    m_nEditColumn2 = CGantryParamListModel::ColSlave;
}

void CGantryListCtrl::NotifyValueUpdate(int row, int column, std::int64_t value)
{
    if (m_pOwner)
        m_pOwner->OnListValueUpdate(row, column, value);
}

void CGantryListCtrl::StoreValue(std::int64_t raw)
{
    NotifyValueUpdate(m_nRow, m_nCol, raw);
}

void CGantryListCtrl::StoreSelect(const CSelectVal* found)
{
    if (found)
        NotifyValueUpdate(m_nRow, m_nCol, static_cast<std::int64_t>(found->m_nValue));
}

} // namespace kovalin
