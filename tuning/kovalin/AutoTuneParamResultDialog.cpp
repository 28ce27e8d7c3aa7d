/*
 * Shows the rows of a tuning result table by group, with a help page and an editor for the chosen
 * row. Picking a group passes its index to the table and selects the first row; clicking a row
 * swaps both the help page and the editor. Cell texts and colours come from the table, whose
 * change callback is tied to Refresh. The table is held by reference and is still used in the
 * destructor, so it has to outlive the dialog.
 */
#include "tuning/kovalin/AutoTuneParamResultDialog.h"

#include "params/kovalin/SysParam.h"
#include "platform/kovalin/LangText.h"
#include "shell/controls/ControlTarget.h"
#include "shell/controls/WebWnd.h"
#include "shell/controls/kovalin/FuncodeLedCtrl.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QListWidget>
#include <QTableWidget>

namespace kovalin {

namespace {
// A COLORREF keeps red in its lowest byte, the reverse of the usual RGB notation: 0x00FF8000 gives
// red 0, green 128, blue 255.
QColor FromColorRef(DWORD c)
{
    return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                  static_cast<int>((c >> 16) & 0xFF));
}
} // namespace

CAutoTuneParamResultDialog::CAutoTuneParamResultDialog(CTuneResultTable& table, QWidget* parent)
    : QDialog(parent), m_table(table)
{
    setObjectName(QString::number(IDD));
    setWindowTitle(QString::fromUtf8("自调整结果"));
    auto* grid = new QGridLayout(this);
    m_groups = new QListWidget(this);
    SetDlgCtrlID(m_groups, 6930);
    m_groups->setMaximumWidth(160);
    grid->addWidget(m_groups, 0, 0, 2, 1);
    m_list = new QTableWidget(this);
    SetDlgCtrlID(m_list, 1088);
    m_list->setColumnCount(6);
    m_list->setHorizontalHeaderLabels({QString(), LoadResString(38219), LoadResString(38220),
                                       LoadResString(38221), LoadResString(38222), LoadResString(6319)});
    const int widths[] = {30, 180, 90, 90, 90, 60};
    for (int c = 0; c < 6; ++c)
        m_list->setColumnWidth(c, widths[c]);
    m_list->verticalHeader()->hide();
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setShowGrid(true);
    m_list->setStyleSheet(QStringLiteral("QTableWidget { background: white; }"));
    m_list->setMinimumSize(560, 260);
    grid->addWidget(m_list, 0, 1);
    m_help = new CWebWnd(this);
    SetDlgCtrlID(m_help, 6929);
    m_help->setMinimumSize(300, 260);
    grid->addWidget(m_help, 0, 2, 2, 1);
    m_editorPlace = new QWidget(this);
    SetDlgCtrlID(m_editorPlace, 6747);
    m_editorPlace->setMinimumSize(220, 90);
    grid->addWidget(m_editorPlace, 1, 1);

    connect(m_groups, &QListWidget::currentRowChanged, this, [this](int) { OnGroupChange(); });
    connect(m_list, &QTableWidget::cellClicked, this, [this](int row, int) { OnClickList(row); });
    // Set once m_list exists, because Refresh writes to it, and before the first group is loaded,
    // so that changes made by that load can already reach the list.
    m_table.m_onChanged = [this] { Refresh(); };
    FillGroupList();
}

// The callback captures this, so it is cleared before the dialog goes; the table may live on. A
// deleted editor also leaves its parent's child list, so Qt does not delete it again.
CAutoTuneParamResultDialog::~CAutoTuneParamResultDialog()
{
    m_table.m_onChanged = nullptr;
    delete m_editor;
}

void CAutoTuneParamResultDialog::FillGroupList()
{
    // Clearing and refilling the list would fire currentRowChanged along the way. With signals
    // blocked, the group is loaded once, by the explicit call at the end.
    const QSignalBlocker block(m_groups);
    m_groups->clear();
    m_groups->addItems(m_table.GroupEntries());
    m_groups->setCurrentRow(0);
    OnGroupChange();
}

void CAutoTuneParamResultDialog::OnGroupChange()
{
    // An empty list reports row -1, which is passed on as group 0.
    m_table.OnGroupChange(std::max(0, m_groups->currentRow()));
    if (m_table.RowCount() > 0) {
        m_list->selectRow(0);
        m_list->setFocus();
        ShowHelp(0);
        ShowEditor(0);
    }
}

// Reuses existing cell items and creates only the missing ones, which the list widget then owns.
// Surplus rows are dropped by setRowCount.
void CAutoTuneParamResultDialog::Refresh()
{
    m_list->setRowCount(m_table.RowCount());
    for (int r = 0; r < m_table.RowCount(); ++r)
        for (int c = 0; c < 6; ++c) {
            QTableWidgetItem* item = m_list->item(r, c);
            if (!item) {
                item = new QTableWidgetItem;
                m_list->setItem(r, c, item);
            }
            item->setText(m_table.CellText(r, c));
            if (c > 0)
                item->setTextAlignment(Qt::AlignCenter);
            item->setBackground(FromColorRef(m_table.CellColour(r, c)));
        }
}

void CAutoTuneParamResultDialog::ShowHelp(int row)
{
    m_help->m_view->Navigate(GetSysParam().GetHelpPageUrl(m_table.RowCode(row)));
}

void CAutoTuneParamResultDialog::OnClickList(int row)
{
    if (row < 0 || row >= m_table.RowCount())
        return;
    ShowHelp(row);
    ShowEditor(row);
}

// Builds a fresh editor for every row. The pointer is reset right after the delete, so a row
// without a code leaves no editor and Editor() returns null.
void CAutoTuneParamResultDialog::ShowEditor(int row)
{
    delete m_editor;
    m_editor = nullptr;
    const QString code = m_table.RowCode(row);
    if (code.isEmpty())
        return;
    // inside the placeholder, 10 pixels down: it follows the placeholder wherever the layout puts it
    m_editor = new CFuncodeLedCtrl(m_editorPlace);
    m_editor->setGeometry(QRect(QPoint(0, 10), m_editorPlace->minimumSize()));
    m_editor->m_pNotify = &m_table;
    m_editor->BindFuncodeLed(code, FALSE);
    m_editor->show();
}

void CAutoTuneParamResultDialog::closeEvent(QCloseEvent* event)
{
    // the table only hides: the easy tuning shows it again
    hide();
    event->ignore();
}

} // namespace kovalin
