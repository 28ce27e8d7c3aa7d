/*
 * Shows a read-only table of drive parameters and keeps their values as text. The constructor
 * loads the parameter groups from an ini file, and OnInitDialog lists the items known to the
 * system parameters in m_Items, which the table model reads by reference. Both containers point to
 * the same items, so a value written through either one reaches the table. The model must then be
 * told: Repaint serves for changed text, Reset for changed rows.
 */
#include "scope/kovalin/WaveFileParamDetailsChildDlg.h"

#include "params/kovalin/SysParam.h"
#include "platform/kovalin/LangText.h"

#include <QHeaderView>
#include <QTableView>
#include <QVBoxLayout>

namespace kovalin {

int CWaveParamTableModel::rowCount(const QModelIndex& parent) const
{
    // The table is flat: only the invisible root has rows, so a cell reports no children.
    return parent.isValid() ? 0 : m_items.GetCount();
}

int CWaveParamTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 3;
}

QVariant CWaveParamTableModel::data(const QModelIndex& index, int role) const
{
    const TuneResultItem* item = m_items.GetAt(index.row());
    if (!item)
        return {};
    if (role == Qt::TextAlignmentRole)
        return index.column() == 0 ? int(Qt::AlignLeft | Qt::AlignVCenter) : int(Qt::AlignCenter);
    if (role != Qt::DisplayRole)
        return {};
    // Name and unit are looked up by code for each displayed cell; only the value is kept in the
    // item itself.
    CDBPARAMETER rec;
    GetSysParam().GetParam(item->m_strCode, rec);
    switch (index.column()) {
    case 0:
        return QStringLiteral("[%1]%2").arg(rec.m_strCode, rec.m_strName);
    case 1:
        return item->m_strValue3;
    case 2:
        return rec.GetPlainUnit();
    default:
        return {};
    }
}

QVariant CWaveParamTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    static const UINT ids[] = {37136, 37137, 6319};
    return section >= 0 && section < 3 ? LoadResString(ids[section]) : QVariant();
}

void CWaveParamTableModel::Reset()
{
    // Nothing changes between the two calls because the caller has already altered the list; the
    // pair makes attached views read everything again.
    beginResetModel();
    endResetModel();
}

void CWaveParamTableModel::Repaint()
{
    // The row count stays the same, so views keep their selection. An empty table has no last row
    // to name and is skipped.
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, 2));
}

CWaveFileParamDetailsChildDlg::CWaveFileParamDetailsChildDlg(QWidget* parent) : TCard(parent)
{
    LoadGroupTuneIni(m_Groups, QStringLiteral("RoruZiza/OscParam.ini"));
    m_List = new QTableView(this);
    m_List->setObjectName(QString::number(IDC_WAVEFILE_PARAM_LIST));
    m_List->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_List->setSelectionMode(QAbstractItemView::SingleSelection);
    m_List->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_List->verticalHeader()->hide();
    m_List->setShowGrid(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(m_List);
}

CWaveFileParamDetailsChildDlg::~CWaveFileParamDetailsChildDlg()
{
    // m_Items only borrows the items, so it is emptied before the groups that hold them are freed.
    m_Items.RemoveAll(FALSE);
    FreeGroupTuneList(m_Groups);
}

BOOL CWaveFileParamDetailsChildDlg::OnInitDialog()
{
    if (!TCard::OnInitDialog())
        return FALSE;
    CSysParam& sys = GetSysParam();
    CDBPARAMETER rec;
    for (CGroupTune* group : m_Groups)
        for (TuneResultItem* item : *group)
            if (sys.GetParam(item->m_strCode, rec))
                m_Items.Add(item->m_strCode, item, TRUE);
    m_pModel = new CWaveParamTableModel(m_Items, this);
    m_List->setModel(m_pModel);
    m_List->setColumnWidth(0, 140);
    m_List->setColumnWidth(1, 90);
    m_List->setColumnWidth(2, 60);
    return TRUE;
}

void CWaveFileParamDetailsChildDlg::OnDestroy()
{
    if (m_pModel)
        m_pModel->Reset();
    m_Items.RemoveAll(FALSE);
    if (m_pModel)
        m_pModel->Reset();
}

BOOL CWaveFileParamDetailsChildDlg::ReadValuesFromDrive()
{
    CSysParam& sys = GetSysParam();
    if (!sys.m_bConnected.load())
        return FALSE;
    CDBPARAMETER rec;
    for (CGroupTune* group : m_Groups)
        for (TuneResultItem* item : *group) {
            // An unknown code keeps its old text; "--" marks a known parameter whose read failed.
            if (!sys.GetParam(item->m_strCode, rec))
                continue;
            QString text;
            item->m_strValue3 = ReadParamTextByCode(&sys, item->m_strCode, &sys.m_ModbusOper, &text, 10)
                                    ? text
                                    : QStringLiteral("--");
        }
    return TRUE;
}

void CWaveFileParamDetailsChildDlg::SetValueText(const QString& code, const QString& text)
{
    // A code that is not listed changes nothing, though the table is still repainted.
    if (TuneResultItem* item = m_Items.Find(code))
        item->m_strValue3 = text;
    if (m_pModel)
        m_pModel->Repaint();
}

void CWaveFileParamDetailsChildDlg::ClearValues()
{
    // This goes through the groups, so items without a row are cleared too.
    for (CGroupTune* group : m_Groups)
        for (TuneResultItem* item : *group) {
            item->m_nFlag = 0;
            item->m_strValue1 = item->m_strValue2 = item->m_strValue3 = QStringLiteral("--");
        }
    if (m_pModel)
        m_pModel->Reset();
}

} // namespace kovalin
