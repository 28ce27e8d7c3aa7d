/*
 * Lets the user pick time or level cursors on a scope trace and lists what they measure in a
 * table. Picking a kind lays out the columns, has the scope place its cursors and repaint through
 * ICursorScope, then fills the table with the rows the scope returns. A refresh message from the
 * view only refills the table. The widgets are built once, while Create and reject open and close
 * a session tracked by m_bHasWindow. The scope is a plain pointer and must still exist whenever
 * the dialog acts on it.
 */
#include "ScopeCursorDlg.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace scope {

CScopeCursorDlg::CScopeCursorDlg(ICursorScope* scope, QWidget* view)
    : QDialog(view), MessageReceiver(this), m_pCursorScope(scope)
{
    // Only a view that is also a MessageReceiver can be told of the close; for another widget or a
    // null view the handle stays 0 and OnDestroy sends nothing.
    if (auto* receiver = dynamic_cast<platform::MessageReceiver*>(view))
        m_hWndView = receiver->GetSafeHwnd();
    setObjectName(QString::number(IDD_SCOPE_CURSOR));
    setWindowTitle(QStringLiteral("Cursor Setting"));
    auto* top = new QVBoxLayout(this);
    auto* group = new QGroupBox(QStringLiteral("CursorType"), this);
    m_grpType = group;
    group->setObjectName(QString::number(IDC_CURSOR_GROUP));
    auto* radios = new QHBoxLayout(group);
    m_rdoVertical = new QRadioButton(QStringLiteral("Vertical"), group);
    m_rdoVertical->setObjectName(QString::number(IDC_CURSOR_VERTICAL));
    m_rdoHorizontal = new QRadioButton(QStringLiteral("Horizontal"), group);
    m_rdoHorizontal->setObjectName(QString::number(IDC_CURSOR_HORIZONTAL));
    radios->addWidget(m_rdoVertical);
    radios->addWidget(m_rdoHorizontal);
    radios->addStretch();
    top->addWidget(group);
    m_List = new QTableWidget(this);
    m_List->setObjectName(QString::number(IDC_CURSOR_LIST));
    m_List->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_List->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_List->setShowGrid(true);
    m_List->verticalHeader()->hide();
    m_List->setMinimumSize(880, 160);
    top->addWidget(m_List);
    auto* bottom = new QHBoxLayout;
    m_btnFixDistance = new QCheckBox(QStringLiteral("Fix the distance between A to B"), this);
    m_btnFixDistance->setObjectName(QString::number(IDC_CURSOR_FIX));
    bottom->addWidget(m_btnFixDistance);
    bottom->addStretch();
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("1"));
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("2"));
    bottom->addWidget(ok);
    bottom->addWidget(cancel);
    top->addLayout(bottom);
    connect(ok, &QPushButton::clicked, this, &CScopeCursorDlg::accept);
    connect(cancel, &QPushButton::clicked, this, &CScopeCursorDlg::reject);
    // clicked follows a click, not setChecked, so code that checks a button must run the matching
    // setup itself, as OnInitDialog does.
    connect(m_rdoVertical, &QRadioButton::clicked, this, &CScopeCursorDlg::OnVerticalCursors);
    connect(m_rdoHorizontal, &QRadioButton::clicked, this, &CScopeCursorDlg::OnHorizontalCursors);
    connect(m_btnFixDistance, &QCheckBox::clicked, this, &CScopeCursorDlg::OnFixDistance);
}

LRESULT CScopeCursorDlg::OnMessage(UINT msg, WPARAM, LPARAM)
{
    if (msg == WM_SCOPE_CURSOR_REFRESH)
        OnCursorRefresh();
    return 0;
}

// Prepares the session but does not show the dialog; that is left to the caller.
void CScopeCursorDlg::Create()
{
    m_bHasWindow = true;
    OnInitDialog();
}

void CScopeCursorDlg::OnInitDialog()
{
    // The two buttons share a parent and exclude each other, so this also unchecks Horizontal if
    // an earlier session ended on it.
    m_rdoVertical->setChecked(true);
    SetupTimeReadout();
}

void CScopeCursorDlg::OnVerticalCursors()
{
    SetupTimeReadout();
}

void CScopeCursorDlg::OnHorizontalCursors()
{
    SetupValueReadout();
}

void CScopeCursorDlg::OnFixDistance()
{
    m_pCursorScope->SetCursorsLocked(m_btnFixDistance->isChecked());
}

void CScopeCursorDlg::OnCursorRefresh()
{
    // Neither button is checked before the first OnInitDialog, so an early refresh does nothing.
    // Only the rows are read here: calling SetCursorKind would place the cursors anew and undo the
    // move being reported.
    if (m_rdoVertical->isChecked() && !m_rdoHorizontal->isChecked())
        FillTimeReadout();
    else if (m_rdoHorizontal->isChecked() && !m_rdoVertical->isChecked())
        FillValueReadout();
}

void CScopeCursorDlg::SetColumns(const QStringList& headers, int firstWidth)
{
    // clear() removes the header items too, so the labels must be set again before
    // horizontalHeaderItem is used below.
    m_List->clear();
    m_List->setRowCount(0);
    m_List->setColumnCount(static_cast<int>(headers.size()));
    m_List->setHorizontalHeaderLabels(headers);
    for (int c = 0; c < headers.size(); ++c) {
        m_List->setColumnWidth(c, c == 0 ? firstWidth : 120);
        m_List->horizontalHeaderItem(c)->setTextAlignment(c == 0 ? Qt::AlignLeft | Qt::AlignVCenter
                                                                 : Qt::AlignCenter);
    }
}

void CScopeCursorDlg::SetupTimeReadout()
{
    // The columns come first because FillRows drops cells beyond the column count. The rows are
    // read last, after SetCursorKind has placed the cursors they measure.
    SetColumns({QString(), QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("B-A"),
                QStringLiteral("RMS"), QStringLiteral("MIN"), QStringLiteral("MAX")},
               120);
    m_pCursorScope->SetCursorKind(1);
    m_pCursorScope->RepaintScope();
    FillTimeReadout();
}

void CScopeCursorDlg::SetupValueReadout()
{
    SetColumns({QString(), QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("B-A")}, 160);
    m_pCursorScope->SetCursorKind(2);
    m_pCursorScope->RepaintScope();
    FillValueReadout();
}

void CScopeCursorDlg::FillRows(const QList<QStringList>& rows)
{
    // Going through zero rows deletes the old items, so a row shorter than the table leaves blank
    // cells, not old values. The table owns the new items.
    m_List->setRowCount(0);
    m_List->setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        for (int c = 0; c < rows[r].size() && c < m_List->columnCount(); ++c) {
            auto* item = new QTableWidgetItem(rows[r][c]);
            item->setTextAlignment(c == 0 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter);
            m_List->setItem(r, c, item);
        }
    }
}

void CScopeCursorDlg::FillTimeReadout()
{
    FillRows(m_pCursorScope->TimeRows());
}

void CScopeCursorDlg::FillValueReadout()
{
    FillRows(m_pCursorScope->LevelRows());
}

// QDialog::reject is not called, so no finished or rejected signal is sent. The guard makes a
// repeated close do nothing.
void CScopeCursorDlg::reject()
{
    if (!m_bHasWindow)
        return;
    m_pCursorScope->SetCursorKind(0);
    hide();
    OnDestroy();
}

void CScopeCursorDlg::OnDestroy()
{
    // Cleared before the view is told, so HasWindow already answers false when the view handles
    // the message.
    m_bHasWindow = false;
    // The lock goes with the dialog: the next one starts unlocked, as its box shows.
    m_pCursorScope->SetCursorsLocked(false);
    m_pCursorScope->RepaintScope();
    if (m_hWndView)
        platform::SendMessage(m_hWndView, WM_SCOPE_CURSOR_CLOSED, 0, 0);
}

} // namespace scope
