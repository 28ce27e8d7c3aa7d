#pragma once
// Kovalin's parameter tables with in-place editing of the value column: the row's code is looked
// up in the parameter map (never growing it) and the derived list stores the raw value.
#include "params/kovalin/DBParameter.h"
#include "shell/controls/EditableCellList.h"
#include "shell/controls/kovalin/CellCommit.h"

namespace kovalin {

class CCodeResolver;
class CParamMap;

class CParamCellList : public CEditableCellList
{
    Q_OBJECT
public:
    CParamCellList(CellList kind, QWidget* parent);

    CDBPARAMETER m_param;
    // Where codes are looked up (the settings object's map unless set).
    CParamMap* m_pMap = nullptr;
    // When set, codes are looked up here instead (a connected drive's own model).
    const CCodeResolver* m_pCodes = nullptr;

protected:
    CellParam FindCell(const QString& code) override;
    void StoreChoice(int selectIndex) override;
    // A chosen entry (null when the text matched none).
    virtual void StoreSelect(const CSelectVal* found) = 0;
    CParamMap& Map() const;
};

} // namespace kovalin
