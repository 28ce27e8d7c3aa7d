#include "setup/MotorRowsTable.h"

#include "shell/controls/ControlTarget.h"

#include <QApplication>
#include <QCheckBox>
#include <QColor>
#include <QDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

namespace setup {

CMotorRowsTable::CMotorRowsTable(IMotorRowCells& rows, QStringList headers, QObject* parent)
    : QAbstractTableModel(parent), m_rows(rows), m_headers(std::move(headers))
{
}

int CMotorRowsTable::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_rows.RowCount();
}

int CMotorRowsTable::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : IMotorRowCells::kColumns;
}

QVariant CMotorRowsTable::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.RowCount())
        return {};
    const int column = index.column();
    switch (role) {
    case Qt::DisplayRole:
        return m_rows.CellText(index.row(), column);
    case Qt::CheckStateRole:
        if (column == IMotorRowCells::kCheck)
            return m_rows.IsTicked(index.row()) ? Qt::Checked : Qt::Unchecked;
        return {};
    case Qt::BackgroundRole:
        return column == IMotorRowCells::kValue && m_rows.IsGrey(index.row()) ? QColor(168, 168, 168)
                                                                              : QColor(Qt::white);
    case Qt::ForegroundRole:
        return QColor(Qt::black);
    case Qt::TextAlignmentRole:
        return column == IMotorRowCells::kName ? int(Qt::AlignLeft | Qt::AlignVCenter) : int(Qt::AlignCenter);
    default:
        return {};
    }
}

QVariant CMotorRowsTable::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= m_headers.size())
        return {};
    return m_headers.at(section);
}

Qt::ItemFlags CMotorRowsTable::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (index.column() == IMotorRowCells::kCheck)
        f |= Qt::ItemIsUserCheckable;
    return f;
}

void CMotorRowsTable::Refresh()
{
    beginResetModel();
    endResetModel();
}

namespace {

class CRowClicks : public QObject
{
public:
    CRowClicks(QTableView* view, IMotorRowCells& rows) : QObject(view), m_view(view), m_rows(rows) {}
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::MouseButtonPress)
            return false;
        const QModelIndex index = m_view->indexAt(static_cast<QMouseEvent*>(event)->position().toPoint());
        if (!index.isValid()) {
            m_view->clearSelection();
            m_view->setCurrentIndex({});
            return true;
        }
        if (index.column() == IMotorRowCells::kCheck) {
            m_view->selectRow(index.row());
            m_rows.Toggle(index.row());
            return true;
        }
        return false;
    }

private:
    QTableView* m_view;
    IMotorRowCells& m_rows;
};

} // namespace

void ShowMotorRows(QTableView* view, CMotorRowsTable* table, IMotorRowCells& rows)
{
    view->setModel(table);
    view->setShowGrid(true);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->verticalHeader()->hide();
    view->setStyleSheet(QStringLiteral("QTableView { background: white; }"));
    const int widths[IMotorRowCells::kColumns] = {30, 90, 200, 150, 135, 60, 200};
    for (int c = 0; c < IMotorRowCells::kColumns; ++c)
        view->setColumnWidth(c, widths[c]);
    view->viewport()->installEventFilter(new CRowClicks(view, rows));
}

QHBoxLayout* LayOutMotorDialog(QDialog* dialog, QTableView* list, QCheckBox* selectAll)
{
    auto* layout = new QVBoxLayout(dialog);
    layout->addWidget(list, 1);
    auto* row = new QHBoxLayout;
    row->addWidget(selectAll);
    row->addStretch();
    layout->addLayout(row);
    dialog->resize(900, 560);
    return row;
}

QPushButton* AddMotorButton(QDialog* dialog, QHBoxLayout* row, int id, const QString& text, int iconId)
{
    auto* button = new QPushButton(text, dialog);
    SetDlgCtrlID(button, id);
    button->setAutoDefault(false);
    button->setProperty("iconId", iconId);
    const QStyle::StandardPixmap icon = id == 6661   ? QStyle::SP_DialogSaveButton
                                        : id == 6662 ? QStyle::SP_DialogOpenButton
                                        : id == 6663 ? QStyle::SP_ArrowUp
                                        : id == 6559 ? QStyle::SP_ArrowDown
                                                     : QStyle::SP_ComputerIcon;
    button->setIcon(QApplication::style()->standardIcon(icon));
    button->setIconSize(QSize(32, 32));
    row->addWidget(button);
    return button;
}

} // namespace setup
