#include "gantry/kovalin/GantryParamList.h"

#include "params/kovalin/DBParameter.h"
#include "params/kovalin/ParamByCode.h"
#include "platform/kovalin/LangText.h"

namespace kovalin {

bool CGantryParamRows::Add(const QString& code, std::int64_t master, std::int64_t slave, int flag)
{
    auto* row = new GantryMotorParam{code, master, slave, flag};
    if (m_rows.Add(code, row))
        return true;
    delete row;
    return false;
}

CGantryParamListModel::CGantryParamListModel(const CGantryParamRows& rows, const CCodeResolver* codes,
                                             CellContext unit, Options options, QObject* parent)
    : QAbstractTableModel(parent), m_rows(rows), m_codes(codes), m_unit(unit), m_options(options)
{
}

void CGantryParamListModel::Refresh()
{
    beginResetModel();
    endResetModel();
}

QString CGantryParamListModel::CellText(int row, int column) const
{
    const GantryMotorParam* p = m_rows.At(row);
    if (!p)
        return {};
    CDBPARAMETER rec;
    const bool known = m_codes && m_codes->ResolveCode(p->strCode, rec);
    switch (column) {
    case ColCode:
        return p->strCode;
    case ColName:
        return known ? rec.m_strName : QString();
    case ColMaster:
        return known ? rec.GetValueText(p->nMaster) : QString();
    case ColSlave:
        return known ? rec.GetValueText(p->nSlave) : QString();
    case ColUnit:
        return known ? UnitText(rec, m_unit) : QString();
    default:
        return {};
    }
}

QColor CGantryParamListModel::CellBackground(int row, int column) const
{
    const GantryMotorParam* p = m_rows.At(row);
    if (p && m_options.greyDiffering && (column == ColMaster || column == ColSlave) &&
        p->nMaster != p->nSlave)
        return m_options.grey;
    return row % 2 == 0 ? m_options.even : m_options.odd;
}

int CGantryParamListModel::ColumnWidth(int column)
{
    static const int widths[ColCount] = {25, 50, 150, 90, 90, 80};
    return column >= 0 && column < ColCount ? widths[column] : 0;
}

Qt::Alignment CGantryParamListModel::ColumnAlignment(int column)
{
    switch (column) {
    case ColName:
    case ColMaster:
    case ColSlave:
        return Qt::AlignLeft | Qt::AlignVCenter;
    default:
        return Qt::AlignCenter;
    }
}

int CGantryParamListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_rows.Count();
}

int CGantryParamListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColCount;
}

QVariant CGantryParamListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return CellText(index.row(), index.column());
    case Qt::CheckStateRole:
        if (index.column() != ColCheck)
            return {};
        return m_rows.At(index.row()) && m_rows.At(index.row())->nFlag ? Qt::Checked : Qt::Unchecked;
    case Qt::BackgroundRole:
        return CellBackground(index.row(), index.column());
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(ColumnAlignment(index.column()));
    default:
        return {};
    }
}

bool CGantryParamListModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    GantryMotorParam* p = index.isValid() ? m_rows.At(index.row()) : nullptr;
    if (!p || role != Qt::CheckStateRole || index.column() != ColCheck)
        return false;
    p->nFlag = value.toInt() == Qt::Checked ? 1 : 0;
    emit dataChanged(index, index, {Qt::CheckStateRole});
    return true;
}

QVariant CGantryParamListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section <= ColCheck ||
        section >= ColCount)
        return {};
    const UINT id = 41000 + static_cast<UINT>(section - ColCode);
    return m_options.titles ? m_options.titles(id) : LoadResString(id);
}

Qt::ItemFlags CGantryParamListModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (index.column() == ColCheck)
        f |= Qt::ItemIsUserCheckable;
    return f;
}

} // namespace kovalin
