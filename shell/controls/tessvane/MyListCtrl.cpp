/*
 * Feeds the base class's in-place cell editors from a project module. FindCell turns a row's code
 * into a CellParam and leaves the match in m_pVariable; StoreValue and StoreChoice then write the
 * accepted input to that variable. FindCell must therefore have run for the edited cell before
 * either store, and while m_pVariable is null both stores do nothing.
 */
#include "shell/controls/tessvane/MyListCtrl.h"

#include "params/tessvane/SysParam.h"
#include "shell/controls/ControlTarget.h"
#include "shell/controls/MyComboBox.h"
#include "shell/controls/MyEdit.h"

#include <QSpinBox>

namespace tessvane {

CMyListCtrl::CMyListCtrl(QWidget* parent) : CEditableCellList(CellList::Param, parent)
{
    m_nRow = m_nCol = 0;
    // The editors exist from the start, hidden.
    Edit();
    Combo()->addItems({QStringLiteral("COMBOX1"), QStringLiteral("COMBOX2"), QStringLiteral("COMBOX3")});
    m_spin = new QSpinBox(viewport());
    SetDlgCtrlID(m_spin, kSpinId);
    m_spin->setAlignment(Qt::AlignRight);
    m_spin->hide();
}

CProjectModule* CMyListCtrl::Module() const
{
    // A module given through SetModule wins. Otherwise the current module is read afresh on each
    // call, and FindCell allows for it being null.
    return m_pModule ? m_pModule : GetSysParam().m_pCurModule;
}

CEditableCellList::CellParam CMyListCtrl::FindCell(const QString& code)
{
    CellParam cell;
    CProjectModule* module = Module();
    m_pVariable = module ? module->FindVariable(code) : nullptr;
    const CGlobalVariable* definition = m_pVariable ? m_pVariable->m_pGlobal : nullptr;
    if (!definition) {
        // Dropped as well, so that a later store cannot reach a variable without a definition.
        m_pVariable = nullptr;
        cell.rw = 2; // nothing to edit without a definition
        return cell;
    }
    cell.rw = definition->m_nRW;
    cell.input = definition->m_nInput;
    cell.definition.showType = definition->m_nShowType;
    cell.definition.sign = definition->m_nSign;
    cell.definition.decimals = definition->m_nDecimalPlaces;
    cell.definition.min = definition->m_nMin;
    cell.definition.max = definition->m_nMax;
    for (const CVariableItem* item : definition->m_SelectList)
        cell.selectTexts.append(item->GetText());
    return cell;
}

void CMyListCtrl::StoreValue(std::int64_t raw)
{
    if (!m_pVariable)
        return;
    m_pVariable->m_nRawValue = raw;
    // The value counts as set only with this flag, so it is raised together with the new raw
    // value.
    m_pVariable->m_bRawValid = 1;
    m_pVariable->m_bChecked = 1;
}

void CMyListCtrl::StoreChoice(int selectIndex)
{
    // With three entries, indexes 0 to 2 pass; -1 (no selection) and 3 are ignored.
    if (!m_pVariable || !m_pVariable->m_pGlobal || selectIndex < 0 ||
        selectIndex >= m_pVariable->m_pGlobal->m_SelectList.GetCount())
        return;
    // The entry holds the shown value; it is the raw value for the usual whole-number lists.
    const CGlobalVariable* definition = m_pVariable->m_pGlobal;
    StoreValue(definition->ValueToRaw(definition->m_SelectList.GetAt(selectIndex)->m_nValue));
}

} // namespace tessvane
