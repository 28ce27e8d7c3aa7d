#pragma once
// The parameter view's table: an accepted value is stored into the parameter map (the row ticked,
// the value marked known); the view redraws its rows from the map.
#include "shell/controls/kovalin/ParamCellList.h"

namespace kovalin {

class CMyListCtrl : public CParamCellList
{
    Q_OBJECT
public:
    explicit CMyListCtrl(QWidget* parent = nullptr);

protected:
    void StoreValue(std::int64_t raw) override;
    void StoreSelect(const CSelectVal* found) override;
};

} // namespace kovalin
