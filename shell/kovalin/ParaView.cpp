/*
 * Presents the parameters as a group tree, a table and a help pane, and keeps the table current. A
 * chosen group, level or filter becomes a list of codes, and the model looks up the record behind
 * each cell in the shared parameter map. With auto read on, a 500 ms timer publishes the codes to
 * refresh, recalculates dependent limits and repaints, while a worker reads those codes from the
 * drive and stores their values. The code list crosses between the threads under m_refreshLock.
 * The worker holds a plain pointer to the view, so it is stopped before the view closes or is
 * destroyed.
 */
#include "shell/kovalin/ParaView.h"
#include "link/kovalin/ModbusRTUOper.h"
#include "link/kovalin/Thread.h"
#include "params/kovalin/IniHelpers.h"
#include "params/kovalin/ParamByCode.h"
#include "params/kovalin/ParamMap.h"
#include "params/kovalin/SysParam.h"
#include "platform/kovalin/LangText.h"
#include "shell/controls/SplitterControl.h"
#include "shell/controls/TipEdit.h"
#include "shell/controls/WebWnd.h"
#include "shell/controls/kovalin/MyListCtrl.h"
#include "shell/controls/xStatic.h"
#include "shell/kovalin/ParamLoginDlg.h"
#include "shell/kovalin/ParamTransferDlg.h"
#include "shell/kovalin/StatusPoll.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTimerEvent>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

#include <thread>

namespace kovalin {

namespace {

// Changed by StartWorker and StopWorker, not by the thread itself, so it counts a worker from just
// before its start until its CThread is deleted.
std::atomic<int> g_liveWorkers{0};

bool IsChinese()
{
    return GetUILanguage() == LANG_CHINESE_SIMPLIFIED;
}

QString ResText(UINT id, const char* fallback)
{
    // The fallback stands in when the resource gives no text. It is converted from UTF-8 because
    // many of the literals are Chinese.
    const QString text = LoadResString(id);
    return text.isEmpty() ? QString::fromUtf8(fallback) : text;
}

} // namespace

bool CParaView::Chinese()
{
    return IsChinese();
}

QAction* CParaView::CompareAction(int id) const
{
    // Finds the action by its object name, the decimal id that BuildControls gave it; an unknown
    // id or a missing menu gives null.
    return m_compare->menu() ? m_compare->menu()->findChild<QAction*>(QString::number(id)) : nullptr;
}

// ---- table model ----

CParamTableModel::CParamTableModel(CSysParam& settings, QObject* parent)
    : QAbstractTableModel(parent), m_settings(settings)
{
    // A plain pointer that goes along with the calls of CellText and CellColor, so the settings
    // must outlive the model.
    m_context.map = &settings.m_ParamMap;
}

int CParamTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int CParamTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColCount;
}

QVariant CParamTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    CDBPARAMETER record;
    // Lookup fills a local record, so painting keeps no reference into a map that the worker
    // updates. A code without a record still shows in the code column, and its other cells stay
    // blank.
    if (!m_settings.m_ParamMap.Lookup(m_rows[index.row()], record))
        return index.column() == ColCode && role == Qt::DisplayRole ? QVariant(m_rows[index.row()])
                                                                    : QVariant();
    // Taken again on each call, so a change of motor kind shows at the next repaint.
    m_context.linearMotor = m_settings.m_bLinearMotor;
    switch (role) {
    case Qt::DisplayRole:
        return index.column() == ColTick ? QVariant() : QVariant(CellText(record, index.column(), m_context));
    case Qt::CheckStateRole:
        // A valid check state makes the view draw a box, so the other columns have to return none.
        return index.column() == ColTick ? QVariant(record.m_bChecked ? Qt::Checked : Qt::Unchecked)
                                         : QVariant();
    case Qt::BackgroundRole:
        return ColorFromRef(CellColor(record, index.row(), index.column(), m_context).background);
    case Qt::ForegroundRole: {
        const CellColors colors = CellColor(record, index.row(), index.column(), m_context);
        // An empty value leaves the text in the view's own palette colour.
        return colors.defaultText ? QVariant() : QVariant(ColorFromRef(colors.text));
    }
    case Qt::TextAlignmentRole:
        return index.column() == ColName ? int(Qt::AlignLeft | Qt::AlignVCenter) : int(Qt::AlignCenter);
    default:
        return {};
    }
}

QVariant CParamTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    static const UINT ids[] = {0, 6315, 6316, 6317, 6339, 6318, 6319, 6320};
    static const char* const fallback[] = {"",       "通信地址", "参数名称", "设定值",
                                           "当前值", "出厂值",   "单位",     "取值范围"};
    return section > 0 && section < ColCount ? ResText(ids[section], fallback[section]) : QString();
}

Qt::ItemFlags CParamTableModel::flags(const QModelIndex& index) const
{
    return QAbstractTableModel::flags(index);
}

void CParamTableModel::SetRows(const QStringList& codes)
{
    // The cache is emptied inside the reset, so nothing kept for the old rows is left when the
    // view asks about the new ones.
    beginResetModel();
    m_cache.clear();
    m_rows = codes;
    endResetModel();
}

void CParamTableModel::RepaintAll()
{
    m_cache.clear();
    // An empty table has no valid first and last cell to announce, hence the check.
    if (!m_rows.isEmpty())
        emit dataChanged(index(0, 0), index(static_cast<int>(m_rows.size()) - 1, ColCount - 1));
}

// ---- view ----

CParaView::CParaView(CSysParam& settings, QWidget* parent)
    : QWidget(parent), platform::MessageReceiver(this), m_settings(settings)
{
    setObjectName(QString::number(IDD));
    // The three prompts are kept as functions that return true on acceptance, so the code that
    // asks does not depend on a particular dialog. OnLevelChanged asks the first before it lets
    // level 2 through.
    m_askFactoryAccess = [this] {
        return CFactoryParamLoginDlg(m_settings, this).exec() == QDialog::Accepted;
    };
    m_askFactoryPassword = [this] {
        return CFactoryPasswordLoginDlg(m_settings, this).exec() == QDialog::Accepted;
    };
    m_confirmWriteList = [this](const QList<CDBPARAMETER>& list) {
        return CDlgParamUploadList(list, this).exec() == QDialog::Accepted;
    };
    BuildControls();
    // Initial update: level 0, the tree, and auto read on (the poll enables the link controls).
    m_level->setCurrentIndex(0);
    // Set by hand, because the combo box's activated signal comes with a user's choice and not
    // with setCurrentIndex.
    m_nLevel = 0;
    BuildTree();
    SelectGroup(QString(), false);
    EnableLinkControls(FALSE);
    m_autoRead->setChecked(true);
    // The toggled signal of setChecked has already called this once. The second call restarts the
    // timer, and StartWorker returns at once because a thread exists.
    SetAutoRead(true);
    resize(1200, 700);
}

CParaView::~CParaView()
{
    // Comes first, since the worker still reads m_settings and the published codes. Resetting
    // m_bUserLogin further down ends the login together with the view.
    StopWorker();
    m_history.Clear();
    m_settings.m_bUserLogin = FALSE;
    DetachReceiver();
}

int CParaView::LiveWorkers()
{
    return g_liveWorkers.load();
}

void CParaView::BuildControls()
{
    // The decimal id becomes the object name, by which LayOut finds the legend labels again.
    auto idOf = [](QWidget* w, int id) { w->setObjectName(QString::number(id)); };
    // Legend: swatch and label, two rows of two.
    const struct
    {
        int swatch;
        DWORD colour;
        int label;
        const char* zh;
        const char* en;
    } legend[] = {{6690, 0xA8A8A8, 6569, "出厂不同", "Diff Factory"},
                  {6689, 0x8097FF, 6568, "重新上电", "Re-power on"},
                  {6691, 0x00FFFF, 6693, "停机设定", "Stop Setting"},
                  {6692, 0xFAEADF, 6694, "不可修改", "ReadOnly"}};
    // The swatches are kept in table order. LayOut pairs them by index with its own list of label
    // ids, so both lists must stay in the same order.
    for (const auto& l : legend) {
        auto* swatch = new CxStatic(this);
        idOf(swatch, l.swatch);
        swatch->SetBkColor(ColorFromRef(l.colour), ColorFromRef(l.colour));
        m_swatches.append(swatch);
        auto* label = new QLabel(Tr(l.zh, l.en), this);
        idOf(label, l.label);
    }
    const struct
    {
        int id;
        UINT tip;
        const char* zh;
        const char* en;
    } buttons[] = {{6699, 6312, "全部读取保存", "Upload Save All"},
                   {6702, 6313, "勾选读取保存", "Upload Save(Checked)"},
                   {6696, 6309, "读取勾选", "Upload(Checked)"},
                   {6697, 6310, "写入勾选", "Download(Checked)"},
                   {6698, 6311, "恢复出厂", "Reset(Checked)"}};
    for (const auto& b : buttons) {
        auto* button = new QPushButton(Tr(b.zh, b.en), this);
        idOf(button, b.id);
        button->setToolTip(LoadResString(b.tip));
        // Two buttons send a command other than their id: 6696 sends 2011 and 6697 sends 2010.
        const int command = b.id == 6696 ? 2011 : b.id == 6697 ? 2010 : b.id;
        connect(button, &QPushButton::clicked, this, [this, command] { OnCommand(command); });
        m_buttons.insert(b.id, button);
    }
    m_compare = new QToolButton(this);
    idOf(m_compare, 6778);
    m_compare->setText(ResText(6337, "比较"));
    auto* menu = new QMenu(m_compare);
    const struct
    {
        int id;
        const char* zh;
        const char* en;
    } compare[] = {{32881, "当前值与设定值比较", "Drive value against set value"},
                   {32882, "设定值与出厂值比较", "Set value against factory value"},
                   {32883, "当前值与出厂值比较", "Drive value against factory value"}};
    for (const auto& c : compare) {
        QAction* a = menu->addAction(Tr(c.zh, c.en));
        a->setObjectName(QString::number(c.id));
        a->setCheckable(true);
        // Copied into the lambda, which outlives both the loop and its local table.
        const int id = c.id;
        connect(a, &QAction::triggered, this, [this, id] { OnCommand(id); });
    }
    menu->addSeparator();
    // The entry that ends the comparison has the id 0 and calls OnCompareMenu directly instead of
    // going through OnCommand.
    QAction* none = menu->addAction(LoadResString(6337));
    none->setObjectName(QStringLiteral("0"));
    connect(none, &QAction::triggered, this, [this] { OnCompareMenu(0); });
    m_compare->setMenu(menu);
    m_compare->setPopupMode(QToolButton::InstantPopup);
    m_autoRead = new QCheckBox(Tr("实时刷新当前值", "Auto Read Param"), this);
    idOf(m_autoRead, 6270);
    connect(m_autoRead, &QCheckBox::toggled, this, [this](bool on) { SetAutoRead(on); });
    m_searchButton = new QPushButton(this);
    idOf(m_searchButton, 6701);
    m_searchButton->setText(Tr("搜索", "Search"));
    connect(m_searchButton, &QPushButton::clicked, this, [this] { OnCommand(6701); });
    m_buttons.insert(6701, m_searchButton);
    m_search = new CTipEdit(this);
    idOf(m_search, 6700);
    m_search->m_strTip = ResText(6314, "通信地址或名称");
    m_search->setText(m_search->m_strTip);
    // Enter in the search box: the search runs once the key is handled.
    connect(m_search, &QLineEdit::returnPressed, this,
            [this] { platform::PostMessage(this, WM_SEARCH, 0, 0); });
    m_level = new QComboBox(this);
    idOf(m_level, 6355);
    m_level->addItems(
        {Tr("用户级", "User level"), Tr("高级", "Advanced level"), Tr("厂家级", "Factory level")});
    // The activated signal reports the user's choice only, so OnLevelChanged can put the old index
    // back without being called again.
    connect(m_level, &QComboBox::activated, this, &CParaView::OnLevelChanged);

    m_tree = new QTreeWidget(this);
    idOf(m_tree, 2001);
    m_tree->setHeaderHidden(true);
    connect(m_tree, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item) { SelectGroup(item->data(0, Qt::UserRole).toString(), true); });
    // The keyboard moves the current item: its group is shown too (a click is handled above).
    connect(m_tree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        // SelectGroup sets m_bold before it moves the current item, so its own change is ignored
        // here and cannot recurse. A pressed mouse button means the click handler will deal with
        // the selection and record it in the history.
        if (item && item != m_bold && QApplication::mouseButtons() == Qt::NoButton)
            SelectGroup(item->data(0, Qt::UserRole).toString(), false);
    });
    m_list = new CMyListCtrl(this);
    idOf(m_list, 6695);
    m_model = new CParamTableModel(m_settings, m_list);
    m_list->setModel(m_model);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->verticalHeader()->hide();
    // PublishVisibleRows divides the viewport height by this default to learn how many rows fit.
    m_list->verticalHeader()->setDefaultSectionSize(22);
    const int widths[] = {25, 90, 200, 200, 135, 135, 65, 200};
    for (int c = 0; c < ColCount; ++c)
        m_list->setColumnWidth(c, widths[c]);
    connect(m_list, &QAbstractItemView::clicked, this, &CParaView::OnRowClicked);
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_list, &QWidget::customContextMenuRequested, this, &CParaView::ShowContextMenu);
    // Scrolling brings other rows into view, so the worker gets a new list without waiting for the
    // next tick.
    connect(m_list->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { PublishVisibleRows(); });
    m_help = new CWebWnd(this);
    m_splitV = new CSplitterControl(this);
    // The ids 2000 and 2002 come back as idFrom in the notification and tell OnSplitterMoved which
    // bar was moved.
    m_splitV->Create(QRect(0, 0, 3, 100), this, 2000);
    m_splitH = new CSplitterControl(this);
    m_splitH->Create(QRect(0, 0, 100, 3), this, 2002);
}

void CParaView::BuildTree()
{
    // Clearing the tree deletes its items, so the map and m_bold, which point at them, are emptied
    // too. Both callers select a group afterwards, which sets m_bold again.
    m_groupItems.clear();
    m_tree->clear();
    m_bold = nullptr;
    const QList<TreeNode> plan =
        BuildTreePlan(m_settings.m_arrGroups, m_level->currentIndex(), ResText(6321, "所有参数"));
    QList<QTreeWidgetItem*> items;
    for (const TreeNode& node : plan) {
        // A parent is fetched by its index in items, so the plan has to list each parent before
        // its children. The first node becomes the root, so the plan must not be empty.
        QTreeWidgetItem* item =
            node.parent < 0 ? new QTreeWidgetItem(m_tree) : new QTreeWidgetItem(items[node.parent]);
        item->setText(0, node.name);
        item->setData(0, Qt::UserRole, node.groupNo);
        items.append(item);
        if (!node.groupNo.isEmpty())
            m_groupItems.insert(node.groupNo, item);
    }
    m_root = items.front();
    m_tree->expandAll();
}

void CParaView::SelectGroup(const QString& groupNo, bool byMouse)
{
    // A new group has no parameter chosen yet, so the help pane goes back to the blank page.
    m_help->m_view->Navigate(
        QUrl::fromLocalFile(GetExeDirectory() + QStringLiteral("Help/blank.html")).toString());
    // A number that the tree does not hold, for instance because the level hides it, leads to the
    // root.
    QTreeWidgetItem* item = groupNo.isEmpty() ? m_root : m_groupItems.value(groupNo, m_root);
    if (m_bold) {
        QFont f = m_bold->font(0);
        f.setBold(false);
        m_bold->setFont(0, f);
    }
    QFont f = item->font(0);
    f.setBold(true);
    item->setFont(0, f);
    // Must be set before setCurrentItem, whose change signal compares the new item with m_bold.
    m_bold = item;
    m_tree->setCurrentItem(item);
    // Taken from the item and not from the argument, so after a fallback to the root it names the
    // group really shown.
    m_strGroupNo = item->data(0, Qt::UserRole).toString();
    RowFilter filter{m_level->currentIndex(), m_nFilterMode};
    m_model->SetRows(GroupRowCodes(m_settings.m_arrParams, m_settings.m_ParamMap, m_strGroupNo, filter));
    // Selections by keyboard, filter or level change pass false and leave the history as it is.
    if (byMouse)
        m_history.Record(m_strGroupNo);
    PublishVisibleRows();
}

void CParaView::ApplyFilter(int mode)
{
    m_nFilterMode = mode;
    // Selecting the same group again rebuilds its rows with the new mode.
    SelectGroup(m_strGroupNo, false);
}

void CParaView::OnLevelChanged(int index)
{
    if (index == m_nLevel)
        return;
    if (index == 2 && !m_askFactoryAccess()) {
        // m_nLevel still holds the level in force, so a refused prompt puts the box back and
        // leaves tree, rows and history untouched.
        m_level->setCurrentIndex(m_nLevel);
        return;
    }
    // The recorded groups belong to the old level's tree, and some may be missing from the new
    // one.
    m_history.Clear();
    m_nLevel = index;
    BuildTree();
    // Stays on the current group if the new tree has it, otherwise goes to the root.
    SelectGroup(m_groupItems.contains(m_strGroupNo) ? m_strGroupNo : QString(), false);
}

void CParaView::OnRowClicked(const QModelIndex& index)
{
    if (!index.isValid())
        return;
    const QString code = m_model->Rows().value(index.row());
    m_help->m_view->Navigate(m_settings.GetHelpPageUrl(code));
    if (index.column() == ColTick) {
        // The mark is flipped inside Update, on the stored record itself, so a value the worker
        // has just written is kept.
        m_settings.m_ParamMap.Update(code, [](CDBPARAMETER& r) { r.m_bChecked = r.m_bChecked ? 0 : 1; });
        m_model->RepaintAll();
    }
}

void CParaView::EnableLinkControls(BOOL enable)
{
    m_autoRead->setEnabled(enable);
    // The reset button 6698 and the search button 6701 are not in the list and keep their state.
    for (int id : {6696, 6697, 6699, 6702})
        m_buttons.value(id)->setEnabled(enable);
}

// ---- auto read ----

void CParaView::SetAutoRead(bool on)
{
    m_model->SetAutoRead(on);
    if (on) {
        m_timer.start(500, this);
        StartWorker();
    } else {
        // Switching off blocks the GUI thread until the worker has finished its current read.
        m_timer.stop();
        StopWorker();
    }
    // Needed in both directions: when auto read goes off, the timer that would otherwise repaint
    // has just stopped.
    m_model->RepaintAll();
}

void CParaView::StartWorker()
{
    // Keeps the view to one worker, however often auto read is switched on.
    if (m_pThread)
        return;
    m_pThread = new CThread;
    m_pThread->SetExitTimeOut(2000);
    // RefreshBody uses this pointer without a null check, so it must be set before the thread
    // starts.
    m_pThread->SetCustomData(this);
    ++g_liveWorkers;
    m_pThread->StartThread(&CParaView::RefreshBody, 0, m_pThread);
}

void CParaView::StopWorker()
{
    if (!m_pThread)
        return;
    // The quit flag has to be set before the delete, which waits for the thread. The count goes
    // down last, so the worker is still counted during that wait.
    m_pThread->SetQuit(TRUE);
    delete m_pThread; // every read is bounded: the wait is too
    m_pThread = nullptr;
    --g_liveWorkers;
}

void CParaView::PublishVisibleRows()
{
    // Has to run on the GUI thread, as it asks the widgets. An empty table gives rowAt -1, hence
    // the bound 0; a viewport of 450 with rows of 22 gives 20 rows per page.
    const int top = std::max(0, m_list->rowAt(0));
    const int rowHeight = std::max(1, m_list->verticalHeader()->defaultSectionSize());
    const int perPage = m_list->viewport()->height() / rowHeight;
    const QStringList codes = RefreshCodes(m_model->Rows(), top, perPage, m_settings.m_ParamMap);
    std::lock_guard<std::mutex> g(m_refreshLock);
    m_refreshCodes = codes;
}

QStringList CParaView::PendingRefreshCodes() const
{
    std::lock_guard<std::mutex> g(m_refreshLock);
    // Returns a copy, so the worker goes through its codes without holding the lock that the GUI
    // thread needs for publishing.
    return m_refreshCodes;
}

DWORD CParaView::RefreshBody(void* param)
{
    auto* thread = static_cast<CThread*>(param);
    auto* view = static_cast<CParaView*>(thread->GetCustomData());
    CSysParam& settings = view->m_settings;
    while (!thread->IsQuit()) {
        // While there is no connection, a pass consists of the pause alone, so reading resumes by
        // itself once the drive is back.
        if (settings.m_bConnected) {
            const QStringList codes = view->PendingRefreshCodes();
            for (const QString& code : codes) {
                // Leaves just the loop over the codes; the pause and the outer loop test the same
                // flag and end the thread.
                if (thread->IsQuit())
                    break;
                CDBPARAMETER copy;
                if (!settings.m_ParamMap.Lookup(code, copy) || copy.m_strCode.isEmpty())
                    continue;
                // The read fills a private copy, so the map stays available to the GUI thread
                // during the drive request.
                ReadParamToRecord(&settings, &copy, &settings.m_ModbusOper, 1);
                const QString text = copy.m_strValue;
                // Stores the text alone. Writing back the whole copy would undo a tick or a limit
                // that the GUI thread changed during the read.
                settings.m_ParamMap.Update(code, [&text](CDBPARAMETER& r) { r.m_strValue = text; });
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        }
        // Waits about 510 ms between passes in slices of 10 ms, so StopWorker is not held up by
        // the whole pause.
        for (int i = 0; i < 51 && !thread->IsQuit(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return 0;
}

// Limits that follow other parameters: updated here, never while painting.
void CParaView::UpdateLimits()
{
    CParamMap& map = m_settings.m_ParamMap;
    for (const QString& code : m_model->Rows()) {
        CDBPARAMETER r;
        // With both flags 0 the limits are fixed and need no work. Unlike the refresh, this covers
        // all rows of the group, not just those on screen.
        if (!map.Lookup(code, r) || (r.m_nLowerLmtFlag == 0 && r.m_nUpperLmtFlag == 0))
            continue;
        std::int64_t low = r.m_nMin, high = r.m_nMax;
        LimitText(r, false, map, &low);
        LimitText(r, true, map, &high);
        // A record is written only if a limit really changed, and the update touches the two
        // limits alone, so a value stored meanwhile by the worker survives.
        if (low != r.m_nMin || high != r.m_nMax)
            map.Update(code, [low, high](CDBPARAMETER& rec) {
                rec.m_nMin = low;
                rec.m_nMax = high;
            });
    }
}

void CParaView::Tick()
{
    if (!m_settings.m_bConnected)
        return;
    // The limits come before the repaint, so a changed range shows in the same tick.
    PublishVisibleRows();
    UpdateLimits();
    m_model->RepaintAll();
}

void CParaView::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == m_timer.timerId())
        Tick();
    else
        QWidget::timerEvent(event);
}

LRESULT CParaView::OnMessage(UINT msg, WPARAM, LPARAM lParam)
{
    switch (msg) {
    case platform::WM_NOTIFY: {
        // For this message lParam carries a pointer, so the sender's structure must stay alive
        // until the call returns.
        const auto* notify = reinterpret_cast<const SplitterNotify*>(lParam);
        if (notify && notify->hdr.code == SPLITTER_MOVED)
            OnSplitterMoved(static_cast<int>(notify->hdr.idFrom));
        return 0;
    }
    case WM_STATUS_REFRESH:
        m_model->RepaintAll();
        return 0;
    case WM_SEARCH:
        OnSearch();
        return 0;
    default:
        return 0;
    }
}

void CParaView::closeEvent(QCloseEvent* event)
{
    // The database switch reloads the records right after the close: no read may run then.
    m_timer.stop();
    StopWorker();
    QWidget::closeEvent(event);
}

// ---- layout ----

QString CParaView::PromptText(const QString& key, const QString& fallback)
{
    // An empty key, an empty text and the literal "Not found" all lead to the fallback.
    const QString text = key.isEmpty() ? QString() : GetLangString(key);
    return text.isEmpty() || text == QLatin1String("Not found") ? fallback : text;
}

// The bar has moved itself: the panes beside it follow and keep their new sizes.
void CParaView::OnSplitterMoved(int id)
{
    // The same left edge that LayOut uses; with another one, the tree would shift a little after
    // each drag.
    const int left = rect().left() + 1;
    if (id == 2000) {
        m_nTreeWidth = m_splitV->geometry().left() - left;
    } else if (id == 2002) {
        m_nListBottom = m_splitH->geometry().top();
        // The 3 is the thickness of the bar. A list of 400 over a help pane of 200 gives the ratio
        // 2. While m_nTreeWidth is 0, this ratio also sets the width of the tree.
        const int help = rect().bottom() - m_nListBottom - 3;
        const int list = m_nListBottom - m_list->geometry().top();
        if (help > 0 && list > 0)
            m_fRatio = static_cast<float>(list) / static_cast<float>(help);
    }
    LayOut();
}

void CParaView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    LayOut();
}

void CParaView::LayOut()
{
    const QRect client = rect().adjusted(1, 2, -1, 0);
    const int left = client.left(), top = client.top(), right = client.right();
    const QPoint swatchAt[] = {
        {left + 3, top + 3}, {left + 128, top + 3}, {left + 3, top + 28}, {left + 128, top + 28}};
    const int labelIds[] = {6569, 6568, 6693, 6694};
    for (int i = 0; i < 4; ++i) {
        m_swatches[i]->setGeometry(QRect(swatchAt[i], QSize(25, 25)));
        if (auto* label = findChild<QLabel*>(QString::number(labelIds[i])))
            label->setGeometry(QRect(swatchAt[i] + QPoint(25, 0), QSize(100, 25)));
    }
    int x = left + 253;
    // Each 0 stands for a gap of 8. Counted from the left edge, the buttons start at 253, 393,
    // 541, 681 and 829, and the compare button follows at 977.
    for (int id : {6699, 6702, 0, 6696, 6697, 0, 6698, 0}) {
        if (id == 0) {
            x += 8;
            continue;
        }
        m_buttons.value(id)->setGeometry(x, top, 140, 60);
        x += 140;
    }
    m_compare->setGeometry(x, top, 120, 60);
    m_autoRead->adjustSize();
    m_autoRead->move(x + 130, top + (60 - m_autoRead->height()) / 2);
    m_searchButton->setGeometry(right - 30, top, 30, 30);
    m_search->setGeometry(right - 200, top, 170, 30);
    m_level->setGeometry(right - 200, top + 30, 200, 30);
    // The 63 is the button row of 60 and a gap of 3.
    const int below = top + 63;
    // A stored size of 0 means that no splitter has set it, and then the ratio decides: with ratio
    // 2 and a client width of 903, the tree gets 900 / 3 = 300.
    const int height = client.height() - 63;
    // Sizes a splitter set stay, as far as the panes still fit.
    const int treeWidth =
        std::clamp(m_nTreeWidth ? m_nTreeWidth : static_cast<int>((client.width() - 3) / (1 + m_fRatio)),
                   kMinTreeWidth, std::max(kMinTreeWidth, client.width() - 3 - kMinListWidth));
    // Ratio 2 and a height of 603 give the list 600 / 3 * 2 = 400. std::clamp needs a lower bound
    // no greater than the upper one; the inner max ensures that in a window too small for the
    // minimum sizes.
    const int listBottom = std::clamp(
        m_nListBottom ? m_nListBottom : below + static_cast<int>((height - 3) / (1 + m_fRatio) * m_fRatio),
        below + kMinListHeight, std::max(below + kMinListHeight, client.bottom() - 3 - kMinHelpHeight));
    m_tree->setGeometry(left, below, treeWidth, height);
    m_splitV->setGeometry(left + treeWidth, below, 3, height);
    const int listLeft = left + treeWidth + 3;
    m_list->setGeometry(listLeft, below, right - listLeft, listBottom - below);
    m_splitH->setGeometry(listLeft, listBottom, right - listLeft, 3);
    m_help->setGeometry(listLeft, listBottom + 3, right - listLeft, client.bottom() - listBottom - 3);
    // A bar goes no further than leaves each pane usable.
    m_splitV->SetRange(std::max(0, treeWidth - kMinTreeWidth), std::max(0, right - listLeft - kMinListWidth));
    // The values are distances from the bar's present place, so they have to be set again after
    // each layout. In a small window they stop at 0.
    m_splitH->SetRange(std::max(0, listBottom - below - kMinListHeight),
                       std::max(0, client.bottom() - listBottom - 3 - kMinHelpHeight));
    // The list may have a new height, and with it a different set of visible rows.
    PublishVisibleRows();
}

// ---- frame ----

CParaFrame::CParaFrame(CSysParam& settings, CMainFrame* frame, QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_toolBar = new QToolBar(this);
    m_toolBar->setObjectName(QString::number(0xE800));
    m_toolBar->setWindowTitle(QStringLiteral("Param Bar"));
    const struct
    {
        int id;
        const char* key;
        const char* zh;
        const char* en;
    } commands[] = {{32885, "", "后退", "Back"},
                    {32887, "", "前进", "Forward"},
                    {2012, "", "配方对比", "Compare recipes"},
                    {32820, "IDS_ParaFrame_9", "参数文件比较", "Compare parameter files"},
                    {2013, "IDS_ParaFrame_8", "自定义参数", "Custom parameters"},
                    {2018, "", "显示全部", "Show all"},
                    {32853, "", "打开数据库", "Open database"}};
    for (const auto& c : commands) {
        QAction* action = m_toolBar->addAction(Tr(c.zh, c.en));
        action->setObjectName(QString::number(c.id));
        // Commands with an empty key show their own text in the status bar.
        action->setStatusTip(CParaView::PromptText(QString::fromLatin1(c.key), action->text()));
        const int id = c.id;
        // The lambda reads m_view when the action is triggered, so the tool bar can be filled
        // before the view exists.
        connect(action, &QAction::triggered, this, [this, id] { m_view->OnCommand(id); });
    }
    layout->addWidget(m_toolBar);
    m_view = new CParaView(settings, this);
    m_view->m_pFrame = frame;
    layout->addWidget(m_view, 1);
}

// The frame's close reaches the view, whose worker must stop before the caller goes on.
void CParaFrame::closeEvent(QCloseEvent* event)
{
    // close() delivers the view's close event before it returns, so the worker has ended by the
    // next line.
    m_view->close();
    QWidget::closeEvent(event);
}

} // namespace kovalin
