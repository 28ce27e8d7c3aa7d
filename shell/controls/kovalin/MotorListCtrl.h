#pragma once
// The motor dialogs' parameter table: an accepted value goes to the dialog through m_pNotify.
#include "shell/controls/kovalin/MotorParamInterface.h"
#include "shell/controls/kovalin/ParamCellList.h"

namespace kovalin {

class CMotorListCtrl : public CParamCellList
{
    Q_OBJECT
public:
    explicit CMotorListCtrl(QWidget* parent = nullptr);
    IMotorParamInterface* m_pNotify = nullptr;

protected:
    void StoreValue(std::int64_t raw) override;
    void StoreSelect(const CSelectVal* found) override;
};

} // namespace kovalin
