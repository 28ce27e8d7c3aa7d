#include "shell/tessvane/ParaView.h"

#include "link/tessvane/InterfaceModbusRtu.h"
#include "link/tessvane/Thread.h"
#include "params/tessvane/GlobalModule.h"
#include "params/tessvane/ParaViewModel.h"
#include "params/tessvane/ProjectModule.h"
#include "params/tessvane/SlaveRecipe.h"
#include "params/tessvane/SysParam.h"
#include "platform/UserPrompt.h"
#include "platform/WholeFile.h"
#include "platform/tessvane/LangText.h"
#include "shell/FrameRegistry.h"
#include "shell/controls/SplitterControl.h"
#include "shell/controls/TipEdit.h"
#include "shell/controls/WebWnd.h"
#include "shell/controls/tessvane/MyListCtrl.h"
#include "shell/controls/xStatic.h"
#include "shell/tessvane/CommandIds.h"
#include "shell/tessvane/ErrorManagerDlg.h"
#include "shell/tessvane/ParamViewCommands.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QTimerEvent>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <chrono>
#include <thread>

namespace tessvane {

namespace {

QColor FromRef(std::uint32_t ref)
{
    return QColor(int(ref & 0xFF), int((ref >> 8) & 0xFF), int((ref >> 16) & 0xFF));
}

// The language file's text of a key, else the fixed Chinese text.
QString KeyText(const char* key, const char* fallback)
{
    const QString text = GetLangString(QString::fromLatin1(key));
    return text.isEmpty() || text == QLatin1String("Not found") ? QString::fromUtf8(fallback) : text;
}

QString Zh(const char* text)
{
    return QString::fromUtf8(text);
}

constexpr int kAllSlavesCommand = 0x7FF0; // "下载勾选项至所有从站" has no id of its own
// The buttons that need the slave, switched with the link.
constexpr int kLinkButtons[] = {6696, 6697, 6699, 6702};

} // namespace

// ---- list model ----

CSlaveParamTable::CSlaveParamTable(CSysParam& settings, QObject* parent)
    : QAbstractTableModel(parent), m_settings(settings)
{
}

int CSlaveParamTable::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int CSlaveParamTable::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : params::ColCount;
}

QVariant CSlaveParamTable::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || !m_module || index.row() >= m_rows.size() || !m_rows[index.row()])
        return {};
    const CProjectVariable& v = *m_rows[index.row()];
    const bool linear = m_settings.m_bLinearMotor.load() != 0;
    const int column = index.column();
    switch (role) {
    case Qt::DisplayRole:
        return column == params::ColTick ? QVariant() : QVariant(CellText(*m_module, v, column, linear));
    case Qt::CheckStateRole:
        return column == params::ColTick ? QVariant(v.m_bChecked ? Qt::Checked : Qt::Unchecked) : QVariant();
    case Qt::BackgroundRole:
        return FromRef(CellColor(*m_module, v, index.row(), column, linear).background);
    case Qt::ForegroundRole: {
        const params::CellColors colors = CellColor(*m_module, v, index.row(), column, linear);
        return colors.defaultText ? QVariant() : QVariant(FromRef(colors.text));
    }
    case Qt::TextAlignmentRole:
        return column == params::ColName ? int(Qt::AlignLeft | Qt::AlignVCenter) : int(Qt::AlignCenter);
    default:
        return {};
    }
}

QVariant CSlaveParamTable::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case params::ColCode:
        return Zh("通信地址");
    case params::ColName:
        return KeyText("IDS_ParaView_3", "参数名称");
    case params::ColSetValue:
        return Zh("设定值");
    case params::ColDriveValue:
        return Zh("当前值");
    case params::ColFactory:
        return KeyText("IDS_ParaView_5", "出厂值");
    case params::ColUnit:
        return KeyText("IDS_ParaView_6", "单位");
    case params::ColRange:
        return Zh("取值范围");
    default:
        return QString();
    }
}

void CSlaveParamTable::SetRows(CProjectModule* module, const QList<CProjectVariable*>& rows)
{
    beginResetModel();
    m_module = module;
    m_rows = rows;
    endResetModel();
}

void CSlaveParamTable::RepaintAll()
{
    if (!m_rows.isEmpty())
        emit dataChanged(index(0, 0), index(static_cast<int>(m_rows.size()) - 1, params::ColCount - 1));
}

// ---- view ----

CParaView::CParaView(CSysParam& settings, QWidget* parent)
    : QWidget(parent), platform::MessageReceiver(this), m_settings(settings)
{
    setObjectName(QString::number(IDD));
    m_askFactoryAccess = [this] {
        return CFactoryParamLoginDlg(m_settings, this).exec() == QDialog::Accepted;
    };
    BuildControls();
    m_refresh->setChecked(true);
    m_level->setCurrentIndex(0);
    m_nLevel = 0;
    m_hRootItem = new QTreeWidgetItem(m_tree, {KeyText("IDS_ParaView_2", "所有参数")});
    EnableLinkControls(FALSE);
    resize(1200, 700);
    SetRefresh(true);
}

CParaView::~CParaView()
{
    m_timer.stop();
    StopRefresh();
    m_History.Clear();
    DetachReceiver();
}

void CParaView::BuildControls()
{
    auto idOf = [](QWidget* w, int id) { w->setObjectName(QString::number(id)); };
    const struct
    {
        int box;
        std::uint32_t colour; // COLORREF
        int label;
        const char* text;
    } legend[] = {{6690, 0xA8A8A8, 6569, "出厂不同"},
                  {6689, 0x8097FF, 6568, "重新上电"},
                  {6691, 0x00FFFF, 6693, "停机设定"},
                  {6692, 0xFAEADF, 6694, "不可修改"}};
    for (const auto& l : legend) {
        auto* box = new CxStatic(this);
        idOf(box, l.box);
        box->SetBkColor(FromRef(l.colour), FromRef(l.colour));
        m_legend.append(box);
        idOf(new QLabel(Zh(l.text), this), l.label);
    }
    const struct
    {
        int id;
        const char* text;
        const char* tip;
    } buttons[] = {{6699, "上传保存所有", "将驱动器'所有参数'上传并保存文件"},
                   {6702, "上传保存勾选", "将'所有勾选参数'上传并保存文件"},
                   {6696, "上传勾选项", "将'当前页'勾选参数从驱动器上传"},
                   {6697, "下载勾选项", "将'当前页'勾选参数下载至驱动器"},
                   {6698, "恢复勾选项", "将'当前页'勾选参数设定列初始化为出厂值"}};
    for (const auto& b : buttons) {
        auto* button = new QPushButton(Zh(b.text), this);
        idOf(button, b.id);
        button->setToolTip(Zh(b.tip));
        m_buttons.insert(b.id, button);
        const int id = b.id;
        connect(button, &QPushButton::clicked, this, [this, id] { OnCommand(id); });
    }
    m_compare = new QToolButton(this);
    idOf(m_compare, 6778);
    m_compare->setText(Zh("比较"));
    auto* menu = new QMenu(m_compare);
    const struct
    {
        int id;
        const char* text;
    } compare[] = {{32882, "设定值 VS 出厂值"}, {32883, "当前值 VS 出厂值"}, {32881, "设定值 VS 当前值"}};
    for (const auto& c : compare) {
        QAction* a = menu->addAction(Zh(c.text));
        a->setObjectName(QString::number(c.id));
        a->setCheckable(true);
        const int id = c.id;
        connect(a, &QAction::triggered, this, [this, id] { m_nCompareChoice = id; });
    }
    // A click always opens the menu; the handler runs with the chosen entry, or none when dismissed.
    connect(menu, &QMenu::aboutToShow, this, [this] { m_nCompareChoice = 0; });
    connect(menu, &QMenu::aboutToHide, this,
            [this] { QTimer::singleShot(0, this, [this] { OnCompare(m_nCompareChoice); }); });
    m_compare->setMenu(menu);
    m_compare->setPopupMode(QToolButton::InstantPopup);
    m_compare->setAutoFillBackground(true);
    m_commands = std::make_unique<CParamViewCommands>(m_settings, this);
    m_commands->m_repaint = [this] { m_model->RepaintAll(); };
    m_commands->m_refreshFilter = [this] {
        m_nCompareMode = m_commands->m_nCompareMode;
        m_bCompareActive = m_commands->m_bCompareActive;
        RefreshListFilter();
    };
    m_commands->m_saveRecipe = [this](const std::vector<CProjectVariable*>& list) {
        SaveRecipeFile(QList<CProjectVariable*>(list.begin(), list.end()), false);
    };

    m_refresh = new QCheckBox(Zh("实时刷新当前值"), this);
    idOf(m_refresh, 6270);
    connect(m_refresh, &QCheckBox::clicked, this, [this](bool on) { SetRefresh(on); });
    m_searchButton = new QPushButton(Zh("搜索"), this);
    idOf(m_searchButton, 6701);
    connect(m_searchButton, &QPushButton::clicked, this, &CParaView::OnSearchButton);
    m_search = new CTipEdit(this);
    idOf(m_search, 6700);
    m_search->m_strTip = Zh("通信地址或名称");
    m_search->setText(m_search->m_strTip);
    connect(m_search, &QLineEdit::returnPressed, this,
            [this] { platform::PostMessage(this, WM_PARA_SEARCH, 0, 0); });
    m_level = new QComboBox(this);
    idOf(m_level, 6355);
    m_level->addItems({Zh("普通权限"), Zh("管理员权限※"), Zh("厂家权限●")});
    connect(m_level, &QComboBox::activated, this, &CParaView::OnLevelChanged);

    m_tree = new QTreeWidget(this);
    idOf(m_tree, 2001);
    m_tree->setHeaderHidden(true);
    m_tree->setRootIsDecorated(true);
    m_tree->setDragDropMode(QAbstractItemView::NoDragDrop);
    connect(m_tree, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item) { SelectGroup(item->data(0, Qt::UserRole).toString(), true); });
    // The keyboard moves the current item: its group is shown, not recorded.
    connect(m_tree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        if (item && item != m_hBoldItem && !(QApplication::mouseButtons() & Qt::LeftButton))
            SelectGroup(item->data(0, Qt::UserRole).toString(), false);
    });

    m_list = new CMyListCtrl(this);
    idOf(m_list, 6695);
    m_model = new CSlaveParamTable(m_settings, m_list);
    m_list->setModel(m_model);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setShowGrid(true);
    m_list->verticalHeader()->hide();
    m_list->verticalHeader()->setDefaultSectionSize(22);
    m_list->setStyleSheet(QStringLiteral("QTableView { background: white; }"));
    const int widths[] = {25, 90, 200, 200, 135, 135, 65, 200};
    for (int c = 0; c < params::ColCount; ++c)
        m_list->setColumnWidth(c, widths[c]);
    connect(m_list, &QAbstractItemView::clicked, this, &CParaView::OnListClicked);
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_list, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        QMenu* menu = BuildContextMenu();
        menu->exec(m_list->viewport()->mapToGlobal(at));
        delete menu;
    });
    connect(m_list->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { PublishVisibleRange(); });
    m_help = new CWebWnd(this);
    m_splitV = new CSplitterControl(this);
    m_splitV->Create(QRect(0, 0, 2, 100), this, 2000);
    m_splitH = new CSplitterControl(this);
    m_splitH->Create(QRect(0, 0, 100, 2), this, 2002);
}

QMenu* CParaView::BuildContextMenu()
{
    auto* menu = new QMenu(this);
    const struct
    {
        int id;
        const char* key;
        const char* fallback;
    } entries[] = {{2014, "IDS_ParaView_18", "全部勾选"},
                   {2015, "IDS_ParaView_19", "取消勾选"},
                   {0, nullptr, nullptr},
                   {2011, "IDS_ParaView_20", "上传勾选项"},
                   {2010, "IDS_ParaView_21", "下载勾选项"},
                   {0, nullptr, nullptr},
                   {2016, "IDS_ParaView_22", "打开配方"},
                   {2017, "IDS_ParaView_23", "保存配方"},
                   {0, nullptr, nullptr},
                   {2024, "IDS_ParaView_95", "保存修改的参数"},
                   {kAllSlavesCommand, nullptr, "下载勾选项至所有从站"},
                   {0, nullptr, nullptr}};
    for (const auto& e : entries) {
        if (e.id == 0) {
            menu->addSeparator();
            continue;
        }
        QAction* a = menu->addAction(e.key ? KeyText(e.key, e.fallback) : Zh(e.fallback));
        a->setObjectName(QString::number(e.id));
        const int id = e.id;
        a->setEnabled((id != 2010 && id != 2011 && id != kAllSlavesCommand) ||
                      m_settings.m_bDeviceInfoValid.load());
        connect(a, &QAction::triggered, this, [this, id] { OnCommand(id); });
    }
    return menu;
}

void CParaView::OnCommand(int id)
{
    switch (id) {
    case 2014:
        OnTickAll(true);
        break;
    case 2015:
        OnTickAll(false);
        break;
    case 32885:
        OnPreviousGroup();
        break;
    case 32887:
        OnNextGroup();
        break;
    case 6701:
        OnSearchButton();
        break;
    case 2016:
        OnOpenRecipe();
        break;
    case 2017:
        OnSaveRecipe();
        break;
    case 2024:
        OnSaveModifiedParams();
        break;
    case ID_PARAM_FILE_COMPARE: // the frame's dialog, on the selected slave's database
        if (shell::ICommandTarget* frame = shell::FindCommandTarget(this))
            frame->RunCommand(id);
        break;
    case 2010:
    case 6697:
        Commands().OnWriteTicked();
        break;
    case 2011:
    case 6696:
        Commands().OnReadTicked();
        break;
    case 6698:
        Commands().OnRestoreTicked();
        break;
    case 6699:
        Commands().OnReadSaveAll();
        break;
    case 6702:
        Commands().OnReadSaveTicked();
        break;
    case 32884:
        Commands().OnFactoryReset();
        break;
    case kAllSlavesCommand:
        Commands().OnWriteTickedToAllSlaves();
        break;
    default: // 2013 reaches the view and does nothing
        break;
    }
}

CParamViewCommands& CParaView::Commands()
{
    // The commands work on what the view shows now.
    m_commands->m_ShownParams.assign(m_ShownParams.begin(), m_ShownParams.end());
    m_commands->m_pModule = m_pModule;
    m_commands->m_nLevel = m_nLevel;
    m_commands->m_nCompareMode = m_nCompareMode;
    m_commands->m_bCompareActive = m_bCompareActive;
    return *m_commands;
}

void CParaView::SetRows(const QList<CProjectVariable*>& rows)
{
    {
        std::lock_guard<std::mutex> lock(m_RefreshLock);
        m_ShownParams = rows;
    }
    m_model->SetRows(m_pModule, rows);
    PublishVisibleRange();
}

BOOL CParaView::BuildGroupTree(CProjectModule* module)
{
    m_pModule = module;
    m_list->SetModule(module);
    m_GroupItems.clear();
    SetRows({});
    m_tree->clear();
    m_hBoldItem = nullptr;
    const QList<params::TreeNode> plan = BuildGroupPlan(
        module ? module->m_pGlobal : nullptr, m_level->currentIndex(), KeyText("IDS_ParaView_2", "所有参数"));
    QList<QTreeWidgetItem*> items;
    for (const params::TreeNode& node : plan) {
        QTreeWidgetItem* item =
            node.parent < 0 ? new QTreeWidgetItem(m_tree) : new QTreeWidgetItem(items[node.parent]);
        item->setText(0, node.name);
        item->setData(0, Qt::UserRole, node.groupNo);
        item->setData(0, Qt::UserRole + 1, node.image);
        items.append(item);
        if (!node.groupNo.isEmpty() && !m_GroupItems.contains(node.groupNo))
            m_GroupItems.insert(node.groupNo, item);
    }
    m_hRootItem = items.front();
    if (!module || !module->m_pGlobal)
        return FALSE;
    m_tree->expandAll();
    ShowAllParams();
    return TRUE;
}

void CParaView::ShowAllParams()
{
    if (m_pModule)
        SetRows(GroupRows(*m_pModule, QString(), m_level->currentIndex(), m_nCompareMode));
}

void CParaView::ShowGroupParams(const QString& groupNo)
{
    if (m_pModule)
        SetRows(GroupRows(*m_pModule, groupNo, m_level->currentIndex(), m_nCompareMode));
}

void CParaView::RefreshListFilter()
{
    if (m_strSelectedGroup.isEmpty())
        ShowAllParams();
    else
        ShowGroupParams(m_strSelectedGroup);
}

void CParaView::SearchParams(const QString& text)
{
    if (m_pModule && m_pModule->m_pGlobal)
        SetRows(tessvane::SearchRows(*m_pModule, text, m_level->currentIndex(), m_nCompareMode));
}

void CParaView::OnSearchButton()
{
    const QString text = m_search->text().trimmed();
    if (!text.isEmpty() && text.compare(m_search->m_strTip, Qt::CaseInsensitive) != 0) {
        SearchParams(text);
        return;
    }
    BuildGroupTree(m_pModule);
    SelectGroup(QString(), false);
}

void CParaView::MarkBold(QTreeWidgetItem* item)
{
    if (m_hBoldItem) {
        QFont f = m_hBoldItem->font(0);
        f.setBold(false);
        m_hBoldItem->setFont(0, f);
    }
    QFont f = item->font(0);
    f.setBold(true);
    item->setFont(0, f);
    m_hBoldItem = item;
}

void CParaView::SelectGroup(const QString& groupNo, bool byMouse)
{
    ShowHelp(QString());
    QTreeWidgetItem* item = groupNo.isEmpty() ? m_hRootItem : m_GroupItems.value(groupNo, m_hRootItem);
    MarkBold(item);
    m_tree->setCurrentItem(item);
    m_strSelectedGroup = item->data(0, Qt::UserRole).toString();
    RefreshListFilter();
    if (byMouse)
        m_History.Record(m_strSelectedGroup);
}

void CParaView::OnPreviousGroup()
{
    QString group;
    if (m_History.Back(&group))
        ShowHistoryGroup(group);
}

void CParaView::OnNextGroup()
{
    QString group;
    if (m_History.Forward(&group))
        ShowHistoryGroup(group);
}

// A step through the history selects its group without recording it again.
void CParaView::ShowHistoryGroup(const QString& group)
{
    QTreeWidgetItem* item = group.isEmpty() ? m_hRootItem : m_GroupItems.value(group, m_hRootItem);
    MarkBold(item);
    m_tree->setCurrentItem(item);
    m_strSelectedGroup = item->data(0, Qt::UserRole).toString();
    RefreshListFilter();
}

void CParaView::OnLevelChanged(int index)
{
    if (index == m_nLevel)
        return;
    if (index == 2 && !m_askFactoryAccess()) {
        m_level->setCurrentIndex(m_nLevel);
        return;
    }
    m_History.Clear();
    m_nLevel = index;
    const QString group = m_strSelectedGroup;
    BuildGroupTree(m_pModule);
    SelectGroup(m_GroupItems.contains(group) ? group : QString(), false);
}

void CParaView::OnTickAll(bool tick)
{
    for (CProjectVariable* v : m_model->Rows())
        if (v)
            v->m_bChecked = tick ? 1 : 0;
    m_model->RepaintAll();
}

void CParaView::ShowHelp(const QString& code)
{
    const QString page = HelpPagePath(GetExeDirectory(), code, m_settings.m_nDriveSeries);
    m_help->m_view->Navigate(QUrl::fromLocalFile(page).toString());
}

void CParaView::OnListClicked(const QModelIndex& index)
{
    if (!index.isValid() || index.row() >= m_model->Rows().size())
        return;
    CProjectVariable* v = m_model->Rows()[index.row()];
    if (!v)
        return;
    ShowHelp(v->m_strCode);
    if (index.column() == params::ColTick) {
        v->m_bChecked = v->m_bChecked ? 0 : 1;
        m_model->RepaintAll();
    }
}

void CParaView::EnableLinkControls(BOOL enable)
{
    for (int id : kLinkButtons)
        m_buttons.value(id)->setEnabled(enable);
    m_refresh->setEnabled(enable);
}

// ---- comparison ----

void CParaView::OnCompare(int id)
{
    // The commands read the current values first where the mode compares them.
    Commands().OnCompare(UINT(id));
    m_nCompareMode = m_commands->m_nCompareMode;
    m_bCompareActive = m_commands->m_bCompareActive;
    for (QAction* a : m_compare->menu()->actions())
        a->setChecked(m_commands->CompareEntryChecked(a->objectName().toUInt()));
    m_compare->setText(m_commands->CompareButtonText());
    QPalette palette = m_compare->palette();
    palette.setColor(QPalette::Button, m_bCompareActive ? palette.color(QPalette::HighlightedText)
                                                        : palette.color(QPalette::Window));
    m_compare->setPalette(palette);
}

// ---- recipe files ----

void CParaView::OnSaveRecipe()
{
    QList<CProjectVariable*> ticked;
    for (CProjectVariable* v : m_model->Rows())
        if (v && v->m_bChecked && !ticked.contains(v))
            ticked.append(v);
    SaveRecipeFile(ticked, false);
}

void CParaView::OnSaveModifiedParams()
{
    const QList<CProjectVariable*> modified =
        m_pModule ? ModifiedParams(*m_pModule) : QList<CProjectVariable*>();
    if (modified.isEmpty()) {
        platform::MessageBox(this, Zh("没有参数被修改的参数！"));
        return;
    }
    SaveRecipeFile(modified, true);
}

void CParaView::SaveRecipeFile(const QList<CProjectVariable*>& rows, bool modified)
{
    if (rows.isEmpty()) {
        platform::MessageBox(this, KeyText("IDS_ParaView_70", "没有勾选任何参数！"));
        return;
    }
    const QString extension = KeyText("IDS_ParaView_68", "txt");
    const QString name =
        DefaultSlaveRecipeName(m_settings.m_strDatabase, QDateTime::currentDateTime(), modified);
    const QString path =
        platform::GetSaveFileName(this, QString(), KeyText("IDS_ParaView_69", "配方文件 (*.txt)"),
                                  QDir(m_settings.m_strRecipeDir).filePath(name + '.' + extension));
    if (path.isEmpty())
        return;
    kovalin::RecipeHeader header;
    const bool versionsRead =
        modified || ReadSlaveVersions(m_settings.m_pLink, m_settings.m_nSlaveAddr.load(),
                                      m_settings.m_bLowWordFirst.load() != 0, &header);
    int leftOut = 0;
    const QByteArray bytes = BuildSlaveRecipe(m_settings.m_strDatabase, modified, header, rows, &leftOut);
    QString reason;
    if (!platform::WriteWholeFile(path, bytes, &reason)) {
        // The old file, if any, is left as it was.
        platform::MessageBox(this, Zh("配方文件保存失败：") + path + QStringLiteral("\n") + reason);
        return;
    }
    m_settings.m_strRecipeDir = QFileInfo(path).absolutePath();
    QString text = KeyText("IDS_ParaView_72", "保存成功！");
    if (!versionsRead)
        text += Zh("\n驱动器版本读取失败，文件中的版本号写为 0。");
    if (leftOut > 0)
        text += Zh("\n%1 个参数没有设定值（未读取），未保存。").arg(leftOut);
    platform::MessageBox(this, text);
}

void CParaView::OnOpenRecipe()
{
    const QString path = platform::GetOpenFileName(
        this, QString(), KeyText("IDS_ParaView_64", "配方文件 (*.txt)"), m_settings.m_strRecipeDir);
    if (path.isEmpty())
        return;
    m_settings.m_strRecipeDir = QFileInfo(path).absolutePath();
    QFile file(path);
    QByteArray bytes;
    QString error;
    if (!file.open(QIODevice::ReadOnly) || !kovalin::ReadRecipeBytes(file, path, &bytes, &error)) {
        platform::MessageBox(this,
                             Zh("无法打开配方文件：") + path + (error.isEmpty() ? QString() : "\n" + error));
        return;
    }
    if (!m_pModule)
        return;
    // The whole file is checked first: a bad line changes nothing.
    QList<SlaveRecipeValue> values;
    if (!ParseSlaveRecipe(bytes, path, *m_pModule, &values, &error)) {
        platform::MessageBox(this, Zh("配方文件无法载入：") + error);
        return;
    }
    ApplySlaveRecipe(values);
    QString caption = KeyText("IDS_ParaView_85", "参数 - %s");
    caption.replace(QStringLiteral("%s"), QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()));
    for (QWidget* w = parentWidget(); w; w = w->parentWidget()) {
        w->setWindowTitle(caption);
        if (qobject_cast<QMdiSubWindow*>(w) || w->isWindow())
            break;
    }
    m_model->RepaintAll();
}

// ---- refresh ----

void CParaView::SetRefresh(bool on)
{
    if (!on) {
        m_timer.stop();
        StopRefresh();
        return;
    }
    m_timer.start(500, this);
    if (m_pRefreshThread)
        return;
    m_pRefreshThread = new CThread;
    m_pRefreshThread->SetExitTimeOut(CThread::kExitTimeOut);
    m_pRefreshThread->SetCustomData(this);
    m_pRefreshThread->StartThread(&CParaView::RefreshBody, 0, m_pRefreshThread);
}

void CParaView::StopRefresh()
{
    delete m_pRefreshThread; // quit flag, then the join: each read is one attempt
    m_pRefreshThread = nullptr;
}

void CParaView::PublishVisibleRange()
{
    const int top = std::max(0, m_list->rowAt(0));
    const int rowHeight = std::max(1, m_list->verticalHeader()->defaultSectionSize());
    const int perPage = m_list->viewport()->height() / rowHeight;
    std::lock_guard<std::mutex> lock(m_RefreshLock);
    m_nTopRow = top;
    m_nPerPage = perPage;
}

QStringList CParaView::CollectRefreshCodes()
{
    std::lock_guard<std::mutex> lock(m_RefreshLock);
    m_RefreshCodes = m_pModule
                         ? tessvane::CollectRefreshCodes(*m_pModule, m_ShownParams, m_nTopRow, m_nPerPage)
                         : QStringList();
    QStringList codes;
    codes.swap(m_RefreshCodes);
    return codes;
}

DWORD CParaView::RefreshBody(void* param)
{
    auto* thread = static_cast<CThread*>(param);
    auto* view = static_cast<CParaView*>(thread->GetCustomData());
    CSysParam& settings = view->m_settings;
    while (!thread->IsQuit()) {
        if (settings.m_bDeviceInfoValid.load()) {
            for (const QString& code : view->CollectRefreshCodes()) {
                if (thread->IsQuit())
                    break;
                if (CInterfaceModbusRtu* link = settings.m_pLink)
                    link->ReadParamToRecord(settings.m_nSlaveAddr.load(), code, 1);
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        }
        for (int i = 0; i < 51 && !thread->IsQuit(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return 0;
}

void CParaView::OnTimer()
{
    if (!m_settings.m_bDeviceInfoValid.load())
        return;
    PublishVisibleRange();
    m_model->RepaintAll();
}

void CParaView::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == m_timer.timerId())
        OnTimer();
    else
        QWidget::timerEvent(event);
}

LRESULT CParaView::OnMessage(UINT msg, WPARAM, LPARAM lParam)
{
    switch (msg) {
    case platform::WM_NOTIFY: {
        const auto* notify = reinterpret_cast<const SplitterNotify*>(lParam);
        if (notify && notify->hdr.code == SPLITTER_MOVED)
            OnSplitterMoved(static_cast<int>(notify->hdr.idFrom));
        return 0;
    }
    case WM_STATUS_REFRESH:
        m_model->RepaintAll();
        return 0;
    case WM_PARA_SEARCH: {
        const QString text = m_search->text();
        if (!text.isEmpty())
            SearchParams(text);
        return 0;
    }
    default:
        return 0;
    }
}

// ---- layout ----

void CParaView::OnSplitterMoved(int id)
{
    const int left = rect().left() + 1;
    if (id == 2000) {
        m_nTreeWidth = m_splitV->geometry().left() - left;
    } else if (id == 2002) {
        m_nListHeight = m_splitH->geometry().top();
    }
    const int treeW = std::max(1, m_nTreeWidth ? m_nTreeWidth : m_tree->width());
    const int listW = std::max(1, m_list->width());
    const int help = std::max(1, rect().height() - 23 - m_nListHeight - 2);
    if (id == 2000)
        m_fPaneRatio = double(listW) / treeW;
    else if (m_nListHeight > 0)
        m_fPaneRatio = double(std::max(1, m_nListHeight - 65)) / help;
    LayOut();
}

void CParaView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    LayOut();
}

void CParaView::LayOut()
{
    const QRect area = rect().adjusted(1, 2, -1, -23);
    const int left = area.left(), top = area.top(), right = area.right();
    const QPoint boxAt[] = {{left, top + 3}, {left + 125, top + 3}, {left, top + 30}, {left + 125, top + 30}};
    const int labels[] = {6569, 6568, 6693, 6694};
    for (int i = 0; i < 4; ++i) {
        m_legend[i]->setGeometry(QRect(boxAt[i], QSize(25, 25)));
        if (auto* label = findChild<QLabel*>(QString::number(labels[i])))
            label->setGeometry(QRect(boxAt[i] + QPoint(27, 0), QSize(100, 25)));
    }
    int x = left + 252;
    for (int id : {6699, 6702, 0, 6696, 6697, 0, 6698, 0}) {
        if (id == 0) {
            x += 8;
            continue;
        }
        m_buttons.value(id)->setGeometry(x, top, 140, 60);
        x += 140;
    }
    m_compare->setGeometry(x, top, 120, 60);
    m_refresh->adjustSize();
    m_refresh->move(x + 130, top + (60 - m_refresh->height()) / 2);
    m_searchButton->setGeometry(right - 30, top, 30, 30);
    m_search->setGeometry(right - 200, top, 170, 30);
    m_level->setGeometry(right - 200, top + 31, 200, 30);
    const int below = top + 63;
    const int treeWidth =
        std::max(40, m_nTreeWidth ? m_nTreeWidth : int((area.width() - 2) / (m_fPaneRatio + 1)));
    const int listBottom =
        std::clamp(m_nListHeight ? m_nListHeight : int(m_fPaneRatio * (height() - 27) / (m_fPaneRatio + 1)),
                   below + 40, std::max(below + 40, area.bottom() - 40));
    m_tree->setGeometry(left, below, treeWidth, area.bottom() - below);
    m_splitV->setGeometry(left + treeWidth, below, 2, area.bottom() - below);
    const int listLeft = left + treeWidth + 2;
    m_list->setGeometry(listLeft, below, right - listLeft, listBottom - below);
    m_splitH->setGeometry(listLeft, listBottom, right - listLeft, 2);
    m_help->setGeometry(listLeft, listBottom + 2, right - listLeft,
                        std::max(0, area.bottom() - listBottom - 2));
    m_splitV->SetRange(std::max(0, treeWidth - 40), std::max(0, right - listLeft - 200));
    m_splitH->SetRange(std::max(0, listBottom - below - 40), std::max(0, area.bottom() - listBottom - 40));
    PublishVisibleRange();
}

// ---- frame ----

CParaFrame::CParaFrame(CSysParam& settings, QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_toolBar = new QToolBar(this);
    m_toolBar->setWindowTitle(QStringLiteral("Param Bar"));
    m_toolBar->setIconSize(QSize(24, 24));
    m_toolBar->setMovable(false);
    const struct
    {
        int id;
        const char* key; // the status prompt's
        const char* text;
    } commands[] = {{2014, "IDS_ParaFrame_1", "全部勾选"},
                    {2015, "IDS_ParaFrame_2", "取消勾选"},
                    {0, nullptr, nullptr},
                    {2016, "IDS_ParaFrame_5", "打开配方"},
                    {2017, "IDS_ParaFrame_6", "保存配方"},
                    {0, nullptr, nullptr},
                    {32820, "IDS_ParaFrame_9", "参数文件比较"},
                    {0, nullptr, nullptr},
                    {32885, nullptr, "上一组"},
                    {32887, nullptr, "下一组"},
                    {0, nullptr, nullptr},
                    {32884, nullptr, "恢复出厂设置"}};
    for (const auto& c : commands) {
        if (c.id == 0) {
            m_toolBar->addSeparator();
            continue;
        }
        QAction* action = m_toolBar->addAction(Zh(c.text));
        action->setObjectName(QString::number(c.id));
        action->setStatusTip(c.key ? KeyText(c.key, c.text) : Zh(c.text));
        action->setToolTip(action->statusTip());
        const int id = c.id;
        connect(action, &QAction::triggered, this, [this, id] { m_view->OnCommand(id); });
    }
    layout->addWidget(m_toolBar);
    m_view = new CParaView(settings, this);
    layout->addWidget(m_view, 1);
    // Ctrl+1/2 tick and untick, Ctrl+Up/Down walk the history (the frame's keys reach the view).
    const std::pair<int, QKeySequence> keys[] = {{2014, QKeySequence(Qt::CTRL | Qt::Key_1)},
                                                 {2015, QKeySequence(Qt::CTRL | Qt::Key_2)},
                                                 {32885, QKeySequence(Qt::CTRL | Qt::Key_Up)},
                                                 {32887, QKeySequence(Qt::CTRL | Qt::Key_Down)}};
    for (const auto& [id, key] : keys) {
        auto* shortcut = new QAction(this);
        shortcut->setShortcut(key);
        shortcut->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        const int command = id;
        connect(shortcut, &QAction::triggered, this, [this, command] { m_view->OnCommand(command); });
        addAction(shortcut);
    }
}

QAction* CParaFrame::Action(int id) const
{
    return m_toolBar->findChild<QAction*>(QString::number(id));
}

} // namespace tessvane
