#pragma once
// Tessvane's editable parameter list: the set-value column (3) is edited in place; the row's code
// (column 1) is looked up in the current slave's module, and an accepted value becomes the
// variable's set value, marked valid and ticked for the transfers.
#include "shell/controls/EditableCellList.h"

class QSpinBox;

namespace tessvane {

class CProjectModule;
class CProjectVariable;

class CMyListCtrl : public CEditableCellList
{
    Q_OBJECT
public:
    static constexpr int kSpinId = 2002;

    explicit CMyListCtrl(QWidget* parent = nullptr);

    // The module whose variables the rows name (the settings' current module unless set).
    void SetModule(CProjectModule* module) { m_pModule = module; }

    CProjectVariable* m_pVariable = nullptr; // the parameter being edited
    QSpinBox* m_spin = nullptr;

protected:
    CellParam FindCell(const QString& code) override;
    void StoreValue(std::int64_t raw) override;
    void StoreChoice(int selectIndex) override;

private:
    CProjectModule* Module() const;
    CProjectModule* m_pModule = nullptr;
};

} // namespace tessvane
