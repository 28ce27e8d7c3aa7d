#pragma once
// The gantry tuning step's parameter table: both value columns edit in place, and an accepted value
// goes to the owner, which keeps the values the table shows.
#include "gantry/kovalin/GantryParamList.h"
#include "shell/controls/kovalin/ParamCellList.h"

namespace kovalin {

class CGantryListCtrl : public CParamCellList
{
    Q_OBJECT
public:
    explicit CGantryListCtrl(QWidget* parent = nullptr);
    InterfaceListValueUpdate* m_pOwner = nullptr;

protected:
    void StoreValue(std::int64_t raw) override;
    void StoreSelect(const CSelectVal* found) override;

private:
    void NotifyValueUpdate(int row, int column, std::int64_t value);
};

} // namespace kovalin
