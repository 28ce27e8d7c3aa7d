/*
 * Shows a group tree beside a list of parameter values that a background thread refreshes from the
 * drive. The GUI thread stores the codes of the rows on screen in m_visible under m_lock; the
 * worker copies that list, reads each code and writes the result to the parameter map. Neither
 * side signals the other: a 200 ms timer repaints the list, which then asks the page for its cells
 * again. The widgets and m_rows belong to the GUI thread, and the worker has to end before the
 * page does.
 */
#include "shell/kovalin/MonitorChildDialog.h"

#include "link/kovalin/Thread.h"
#include "params/kovalin/ParamByCode.h"
#include "params/kovalin/SysParam.h"
#include "platform/kovalin/LangText.h"
#include "shell/kovalin/MonitorModel.h"

#include <QAbstractTableModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>
#include <QTimer>
#include <QTreeWidget>

#include <chrono>
#include <thread>

namespace kovalin {
namespace {

// Atomic because worker threads change it while RunningWorkers reads it from another thread.
std::atomic<int> g_runningWorkers{0};

// Counts a worker for as long as the object is in scope, so whichever return leaves Worker also
// takes the count back.
struct WorkerCount
{
    WorkerCount() { ++g_runningWorkers; }
    ~WorkerCount() { --g_runningWorkers; }
};

constexpr int kGroupRole = Qt::UserRole + 1; // index into the settings' groups, -1 for none

} // namespace

// Owner data: the list stores nothing and asks the page for every cell.
class MonitorListModel : public QAbstractTableModel
{
public:
    explicit MonitorListModel(CMonitorChildDialog* page) : QAbstractTableModel(page), m_page(page) {}
    int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : m_rows; }
    int columnCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : 5; }
    QVariant data(const QModelIndex& index, int role) const override
    {
        // Compared with the page's rows and not m_rows, because ShowGroup replaces the page's list
        // before SetRowCount runs; in between, the view may still ask for a row that is gone.
        if (!index.isValid() || index.row() >= m_page->RowCount())
            return {};
        switch (role) {
        case Qt::DisplayRole:
            return m_page->CellText(index.row(), index.column());
        case Qt::BackgroundRole:
            return index.row() % 2 ? QColor(224, 239, 239) : QColor(182, 218, 218);
        case Qt::TextAlignmentRole:
            return index.column() == 2 ? int(Qt::AlignLeft | Qt::AlignVCenter) : int(Qt::AlignCenter);
        default:
            return {};
        }
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        // Column 0 has the id 0, which gives an empty heading without a resource lookup.
        static const UINT ids[] = {0, 6315, 6316, 6339, 6319};
        if (orientation != Qt::Horizontal || section < 0 || section > 4)
            return {};
        if (role == Qt::DisplayRole)
            return ids[section] ? LoadResString(ids[section]) : QString();
        if (role == Qt::TextAlignmentRole)
            return section == 2 ? int(Qt::AlignLeft | Qt::AlignVCenter) : int(Qt::AlignCenter);
        return {};
    }
    // The row count changes without resetting the view's scroll position.
    void SetRowCount(int rows)
    {
        // Qt wants the first and last row, inclusive: growing from 3 to 8 rows announces 3 to 7.
        // An equal count announces nothing, which is why ShowGroup repaints the viewport itself.
        if (rows > m_rows) {
            beginInsertRows({}, m_rows, rows - 1);
            m_rows = rows;
            endInsertRows();
        } else if (rows < m_rows) {
            beginRemoveRows({}, rows, m_rows - 1);
            m_rows = rows;
            endRemoveRows();
        }
    }

private:
    CMonitorChildDialog* m_page;
    int m_rows = 0;
};

CMonitorChildDialog::CMonitorChildDialog(QWidget* parent) : TCard(parent) {}

CMonitorChildDialog::~CMonitorChildDialog()
{
    // Runs while this class's members still exist; from the base destructor a virtual call would
    // no longer reach this OnDestroy.
    DestroyWindow();
}

int CMonitorChildDialog::RunningWorkers()
{
    return g_runningWorkers.load();
}

BOOL CMonitorChildDialog::OnInitDialog()
{
    if (!TCard::OnInitDialog())
        return FALSE;
    m_tree = new QTreeWidget(this);
    m_tree->setObjectName(QStringLiteral("6839"));
    m_tree->setHeaderHidden(true);
    m_tree->setFont(font());
    m_list = new QTableView(this);
    m_list->setObjectName(QStringLiteral("6695"));
    m_model = new MonitorListModel(this);
    m_list->setModel(m_model);
    m_list->setFont(font());
    m_list->setShowGrid(true);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->verticalHeader()->hide();
    m_list->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_list->setWordWrap(false);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(m_tree, 1);
    layout->addWidget(m_list, 3);
    resize(900, 600);

    BuildGroupTree();
    const int widths[] = {25, 90, 200, 135, 120};
    for (int c = 0; c < 5; ++c)
        m_list->setColumnWidth(c, widths[c]);
    // Comes before the connections, so filling the page does not run OnGroupSelected, and before
    // the worker starts, so the first read pass already has a published list.
    ShowGroup(QStringLiteral("17"));
    connect(m_tree, &QTreeWidget::currentItemChanged, this, [this] { OnGroupSelected(); });
    connect(m_list->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { PublishVisibleCodes(); });

    m_timer = new QTimer(this);
    m_timer->setInterval(200);
    connect(m_timer, &QTimer::timeout, this, [this] { OnTimer(); });
    m_timer->start();

    // The CThread is its own start parameter: Worker gets both the quit flag and the page through
    // it, so the custom data must be set before StartThread.
    m_pThread = new CThread;
    m_pThread->SetExitTimeOut(2000);
    m_pThread->SetCustomData(this);
    m_pThread->StartThread(&CMonitorChildDialog::Worker, 0, m_pThread);
    return TRUE;
}

void CMonitorChildDialog::BuildGroupTree()
{
    m_tree->clear();
    // The root gets index -1 first, so the tree has a root even without a group 17; selecting it
    // then only moves the bold mark.
    m_rootItem = new QTreeWidgetItem(m_tree, QStringList{LoadResString(43006)});
    m_rootItem->setData(0, kGroupRole, -1);
    const QList<CGroupsVal>& groups = GetSysParam().m_arrGroups;
    for (int i = 0; i < groups.size(); ++i) {
        if (groups[i].m_strGroupNo.compare(QLatin1String("17"), Qt::CaseInsensitive) != 0)
            continue;
        m_rootItem->setData(0, kGroupRole, i);
        InsertChildGroups(m_rootItem, groups[i].m_strGroupNo);
        m_rootItem->setExpanded(true);
    }
}

void CMonitorChildDialog::InsertChildGroups(QTreeWidgetItem* parent, const QString& groupNo)
{
    const QList<CGroupsVal>& groups = GetSysParam().m_arrGroups;
    // Each level needs a number one character longer, so the recursion ends: "17" finds "171", and
    // that call finds "1712".
    for (int i : MonitorChildGroups(groups, groupNo)) {
        auto* item = new QTreeWidgetItem(parent, QStringList{groups[i].m_strGroupName});
        item->setData(0, kGroupRole, i);
        // The length of the number picks the image, capped at 4: "171" gives 3, "1712" and
        // anything deeper give 4.
        item->setData(0, Qt::UserRole, qMin(static_cast<int>(groups[i].m_strGroupNo.size()), 4)); // image
        InsertChildGroups(item, groups[i].m_strGroupNo);
    }
}

void CMonitorChildDialog::OnGroupSelected()
{
    QTreeWidgetItem* item = m_tree->currentItem();
    // The former item loses its mark first, so at most one item is bold. With no current item, the
    // list keeps the group it shows.
    if (m_boldItem) {
        QFont f = m_boldItem->font(0);
        f.setBold(false);
        m_boldItem->setFont(0, f);
    }
    m_boldItem = item;
    if (!item)
        return;
    QFont f = item->font(0);
    f.setBold(true);
    item->setFont(0, f);
    const int group = item->data(0, kGroupRole).toInt();
    const QList<CGroupsVal>& groups = GetSysParam().m_arrGroups;
    if (group >= 0 && group < groups.size())
        ShowGroup(groups[group].m_strGroupNo);
}

// The order matters: m_rows is replaced first because the model's cells come from it, then the
// view learns the new count, and last the worker gets the new codes. Before OnInitDialog there is
// no model or list, so the rows are just kept and an empty list is published.
void CMonitorChildDialog::ShowGroup(const QString& groupNo)
{
    m_rows = MonitorGroupRows(GetSysParam().m_arrParams, groupNo);
    if (m_model) {
        m_model->SetRowCount(static_cast<int>(m_rows.size()));
        m_list->viewport()->update();
    }
    PublishVisibleCodes();
}

QString CMonitorChildDialog::CellText(int row, int column) const
{
    // The record is looked up afresh for each cell. A row out of range, an unknown code and column
    // 0 all give an empty text.
    if (row < 0 || row >= m_rows.size())
        return {};
    CDBPARAMETER record;
    const CSysParam& settings = GetSysParam();
    if (!settings.GetParam(m_rows[row], record))
        return {};
    switch (column) {
    case 1:
        return record.m_strCode;
    case 2:
        return record.m_strName;
    case 3:
        return record.m_strValue;
    case 4:
        return MonitorUnitText(settings, record);
    default:
        return {};
    }
}

void CMonitorChildDialog::PublishVisibleCodes()
{
    QStringList codes;
    if (m_list && !m_rows.isEmpty()) {
        // rowAt gives -1 when no row lies there, hence the lower bound 0. With row 12 on top, a
        // height of 30 and a viewport of 400, perPage is 13 and end is 26, so rows 12 to 25 are
        // published; the extra one covers a row cut off at the bottom.
        const int top = qMax(0, m_list->rowAt(0));
        const int height = qMax(1, m_list->verticalHeader()->defaultSectionSize());
        const int perPage = m_list->viewport()->height() / height;
        const int end = qMin(static_cast<int>(m_rows.size()), top + perPage + 1);
        for (int r = top; r < end; ++r)
            codes.append(m_rows[r]);
    }
    // The list is built before the lock is taken, so the worker waits for no more than an
    // assignment.
    std::lock_guard<std::mutex> guard(m_lock);
    m_visible = codes;
}

QStringList CMonitorChildDialog::VisibleCodes() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_visible;
}

void CMonitorChildDialog::resizeEvent(QResizeEvent* event)
{
    TCard::resizeEvent(event);
    PublishVisibleCodes();
}

void CMonitorChildDialog::OnTimer()
{
    if (!GetSysParam().m_bConnected.load())
        return;
    // Repeated on each connected tick, so the published list also follows changes that come
    // without a scroll or a resize of the page.
    PublishVisibleCodes();
    m_list->viewport()->update();
    ++m_nRepaints;
}

bool CMonitorChildDialog::IsWorkerRunning() const
{
    return m_pThread && m_pThread->IsRunning();
}

void CMonitorChildDialog::OnDestroy()
{
    // Timer and thread are still null when OnInitDialog did not get that far.
    if (m_timer)
        m_timer->stop();
    StopWorker();
}

void CMonitorChildDialog::StopWorker()
{
    // The worker uses the page through a plain pointer, so it has to be over before anything it
    // touches is destroyed. Clearing m_pThread below makes a second call do nothing.
    if (!m_pThread)
        return;
    m_pThread->SetQuit(TRUE);
    delete m_pThread; // joins; every read is bounded
    m_pThread = nullptr;
}

DWORD CMonitorChildDialog::Worker(void* param)
{
    auto* thread = static_cast<CThread*>(param);
    auto* page = static_cast<CMonitorChildDialog*>(thread->GetCustomData());
    if (!page || thread->IsQuit())
        return 0;
    // Made after the early return, so a thread told to quit before its first pass is not counted.
    WorkerCount count;
    for (;;) {
        page->ReadPass(thread);
        // The pause of about 110 ms is cut into 10 ms slices, so a quit request is noticed without
        // waiting for all of it.
        for (int i = 0; i < 11; ++i) {
            if (thread->IsQuit())
                return 0;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (thread->IsQuit())
            return 0;
    }
}

void CMonitorChildDialog::ReadPass(CThread* thread)
{
    CSysParam& settings = GetSysParam();
    if (!settings.m_bConnected.load())
        return;
    // Works on a copy, so a scroll during the pass takes effect with the next pass.
    const QStringList codes = VisibleCodes();
    for (const QString& code : codes) {
        if (thread->IsQuit())
            return;
        CDBPARAMETER record;
        if (!settings.m_ParamMap.Lookup(code, record))
            continue;
        if (!record.m_strCode.isEmpty()) {
            // Read into a copy: the map's lock is never held across a drive request.
            ReadParamToRecord(&settings, &record, &settings.m_ModbusOper, 1);
            // Just the two value fields go back. Storing the whole copy would undo changes made to
            // the record's other fields during the read.
            settings.m_ParamMap.Update(code, [&record](CDBPARAMETER& r) {
                r.m_strValue = record.m_strValue;
                r.m_nCurValue = record.m_nCurValue;
            });
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

} // namespace kovalin
