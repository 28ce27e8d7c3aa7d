/*
 * Lists the drive's digital inputs or outputs with their function and turns the check marks of the
 * first 16 into a bit mask with matching name and colour lists. RefreshList fills the list,
 * OnCheckChange keeps the mask in step with the user's clicks, and CollectSelectedChannels builds
 * the names and colours from the mask on request. The mask is the lasting state; the list items
 * are rebuilt around it.
 */
#include "scope/kovalin/DISettingChildDlg.h"

#include "params/kovalin/SysParam.h"
#include "platform/Colorref.h"
#include "scope/kovalin/DISelecDlg.h"

#include <QListWidget>
#include <QVBoxLayout>

#include <cmath>

namespace kovalin {

namespace {
} // namespace

CBitSettingPage::CBitSettingPage(bool outputs, QWidget* parent) : TCard(parent), m_bOutputs(outputs)
{
    m_CheckList = new QListWidget(this);
    m_CheckList->setObjectName(QString::number(outputs ? IDC_DO_CHECKLIST : IDC_DI_CHECKLIST));
    m_CheckList->setFocusPolicy(Qt::ClickFocus); // no tab stop
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(m_CheckList);
    connect(m_CheckList, &QListWidget::itemChanged, this, &CBitSettingPage::OnCheckChange);
}

BOOL CBitSettingPage::OnInitDialog()
{
    if (!TCard::OnInitDialog())
        return FALSE;
    RefreshList();
    return TRUE;
}

void CBitSettingPage::RefreshList()
{
    CSysParam& sys = GetSysParam();
    const IOConfigArray& defs = m_bOutputs ? sys.m_arrDOs : sys.m_arrDIs;
    const COLORREF* colors = m_bOutputs ? kDOPageColors : kDIPageColors;
    // While this is set, OnCheckChange ignores itemChanged, so a refill cannot alter the mask it
    // is drawing from.
    m_bFilling = true;
    m_CheckList->clear();
    for (std::size_t i = 0; i < defs.size(); ++i) {
        const IOConfigParam& def = defs[i];
        QString text;
        // Stays -1 for inputs and for outputs whose read failed, so CheckDefaultChannel cannot
        // match them.
        int function = -1;
        CDBPARAMETER rec;
        if (sys.GetParam(def.m_strFuncName, rec) && sys.m_bConnected.load()) {
            if (m_bOutputs) {
                double value = 0;
                if (ReadParamByCode(&sys, def.m_strFuncName, &sys.m_ModbusOper, &value, 10)) {
                    function = static_cast<int>(value);
                    text = rec.GetValueText(function);
                }
            } else if (ReadParamToRecord(&sys, &rec, &sys.m_ModbusOper, 10)) {
                text = rec.m_strValue;
            }
        }
        auto* item = new QListWidgetItem(QStringLiteral("%1: %2").arg(def.m_strPin, text));
        item->setData(Qt::UserRole, function);
        if (i < 16) {
            // Only the first 16 entries have a bit; the others are listed without a check box.
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState((m_Selected.dwBits >> i) & 1 ? Qt::Checked : Qt::Unchecked);
            item->setForeground(ColorFromColorref(colors[i]));
        } else {
            item->setFlags(item->flags() & ~Qt::ItemIsUserCheckable);
        }
        m_CheckList->addItem(item);
    }
    m_bFilling = false;
}

void CBitSettingPage::OnCheckChange(QListWidgetItem* item)
{
    if (m_bFilling || !item)
        return;
    const int i = m_CheckList->row(item);
    if (i < 0 || i >= 16)
        return;
    if (item->checkState() == Qt::Checked)
        m_Selected.dwBits |= 1u << i;
    else
        m_Selected.dwBits &= ~(1u << i);
}

// Names and colours are appended in ascending bit order, so entry k belongs to the k-th set bit:
// with dwBits 0x0005, entry 1 is row 2. The reference is to the page's own member, which the next
// call refills.
const SelectedFunctions& CBitSettingPage::CollectSelectedChannels()
{
    const COLORREF* colors = m_bOutputs ? kDOPageColors : kDIPageColors;
    m_Selected.arrNames.clear();
    m_Selected.arrColors.clear();
    for (int i = 0; i < 16; ++i) {
        if (!((m_Selected.dwBits >> i) & 1))
            continue;
        // A set bit without a row still gets an empty name, which keeps both lists as long as the
        // number of set bits.
        QListWidgetItem* item = m_CheckList->item(i);
        m_Selected.arrNames.append(item ? item->text() : QString());
        m_Selected.arrColors.append(colors[i]);
    }
    return m_Selected;
}

// Searches the function numbers that RefreshList stored under Qt::UserRole, so it can find a row
// only after a refill that could read the drive.
BOOL CDOSettingChildDlg::CheckDefaultChannel()
{
    for (int i = 0; i < m_CheckList->count() && i < 16; ++i) {
        QListWidgetItem* item = m_CheckList->item(i);
        if (item->data(Qt::UserRole).toInt() == kCoinFunction) {
            item->setCheckState(Qt::Checked); // OnCheckChange sets the bit
            m_Selected.dwBits |= 1u << i;
            return TRUE;
        }
    }
    return FALSE;
}

} // namespace kovalin
