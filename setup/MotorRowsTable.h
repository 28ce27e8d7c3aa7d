#pragma once
// The motor parameter dialogs' list of both editions: the table over the rows (a check box, the
// value cell grey where it differs from the default, black text on white), the column widths, and
// the clicks (a click on a check box toggles the row, one beside the rows clears the selection).
#include "setup/MotorRowCells.h"

#include <QAbstractTableModel>
#include <QStringList>

class QCheckBox;
class QDialog;
class QHBoxLayout;
class QPushButton;
class QTableView;

namespace setup {

class CMotorRowsTable : public QAbstractTableModel
{
    Q_OBJECT
public:
    // `headers`: the seven column titles.
    CMotorRowsTable(IMotorRowCells& rows, QStringList headers, QObject* parent = nullptr);
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // The rows changed: the list is drawn again with its row count.
    void Refresh();

private:
    IMotorRowCells& m_rows;
    QStringList m_headers;
};

// Puts `table` into `view` with the list's look and its clicks.
void ShowMotorRows(QTableView* view, CMotorRowsTable* table, IMotorRowCells& rows);

// The dialogs' body: the list above, the select-all box and then the buttons in a row below; gives
// the row.
QHBoxLayout* LayOutMotorDialog(QDialog* dialog, QTableView* list, QCheckBox* selectAll);
// One button of the row: never the default, a 32 x 32 icon of the style carrying the icon id
// (save 6661, open 6662, upload 6663, download 6559, any other the wizard's).
QPushButton* AddMotorButton(QDialog* dialog, QHBoxLayout* row, int id, const QString& text, int iconId);

} // namespace setup
