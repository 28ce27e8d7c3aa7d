#include "shell/tessvane/ParamCompareDlg.h"

#include "link/ethercat/Master.h"
#include "link/tessvane/ECATMaster.h"
#include "params/tessvane/MachineRecipe.h"
#include "params/tessvane/SysParam.h"
#include "platform/UserPrompt.h"
#include "platform/WholeFile.h"
#include "platform/WidgetKeys.h"
#include "shell/BusyWork.h"
#include "shell/controls/ControlTarget.h"
#include "shell/controls/TreeComboBox.h"
#include "shell/tessvane/ErrorManagerDlg.h"
#include "shell/tessvane/SlaveTransferDlgs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <array>

namespace tessvane {

namespace {

QString U(const char* text)
{
    return QString::fromUtf8(text);
}

// A recipe is a few hundred lines a slave: a file beyond this is no recipe.
constexpr qint64 kMaxRecipeBytes = 16 * 1024 * 1024;

QPushButton* Button(QWidget* parent, int id, const char* text)
{
    auto* b = new QPushButton(U(text), parent);
    b->setObjectName(QString::number(id));
    b->setAutoDefault(false);
    return b;
}

QCheckBox* CheckBox(QWidget* parent, int id, const char* text)
{
    auto* box = new QCheckBox(U(text), parent);
    box->setObjectName(QString::number(id));
    return box;
}

// A report list: full-row selection, grid lines, left-aligned columns of the given widths.
QTreeWidget* ReportList(QWidget* parent, const QStringList& titles, const std::vector<int>& widths)
{
    auto* list = new QTreeWidget(parent);
    list->setObjectName(QStringLiteral("1048"));
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setColumnCount(int(titles.size()));
    list->setHeaderLabels(titles);
    list->setStyleSheet(QStringLiteral(
        "QTreeView::item { border-right: 1px solid #d0d0d0; border-bottom: 1px solid #d0d0d0; }"));
    for (int c = 0; c < int(widths.size()); ++c)
        list->setColumnWidth(c, widths[size_t(c)]);
    return list;
}

void FillSlaveBox(QComboBox* box, const CProjectModuleAgent& modules)
{
    box->clear();
    for (CProjectModule* module : ModulesWithDefinitions(modules))
        box->addItem(SlaveEntryText(*module), QVariant::fromValue(static_cast<void*>(module)));
    if (box->count() > 0)
        box->setCurrentIndex(0);
}

CProjectModule* SelectedModule(const QComboBox* box)
{
    return box->currentIndex() < 0 ? nullptr
                                   : static_cast<CProjectModule*>(box->currentData().value<void*>());
}

// `path` with ".ras" when it names no extension.
QString WithExtension(const QString& path)
{
    return QFileInfo(path).suffix().isEmpty() ? path + QStringLiteral(".ras") : path;
}

} // namespace

// ---- the pages ----

CMachineParamManageDlg::CMachineParamManageDlg(CSysParam& settings, QWidget* parent)
    : CMachinePage(IDD, parent), m_settings(settings), m_job(settings, MakeSlaveTransferView(this))
{
    auto* layout = new QVBoxLayout(this);

    auto* exportGroup = new QGroupBox(U("整机配方导出"), this);
    auto* exportRow = new QHBoxLayout(exportGroup);
    QPushButton* exportButton = Button(exportGroup, IDC_EXPORT, "导出配方");
    QCheckBox* update = CheckBox(exportGroup, IDC_UPDATE_BEFORE_EXPORT, "导出前从驱动器更新最新值");
    update->setChecked(true);
    exportRow->addWidget(exportButton);
    exportRow->addWidget(update);
    exportRow->addStretch(1);

    auto* importGroup = new QGroupBox(U("整机配方导入"), this);
    auto* importRow = new QHBoxLayout(importGroup);
    QPushButton* importButton = Button(importGroup, IDC_IMPORT, "导入配方");
    importRow->addWidget(importButton);
    importRow->addWidget(CheckBox(importGroup, IDC_DOWNLOAD, "同时下载至驱动器"));
    importRow->addWidget(CheckBox(importGroup, IDC_RESTART, "下载驱动器完成后，重启驱动器"));
    importRow->addStretch(1);

    auto* resetGroup = new QGroupBox(U("软件复位"), this);
    auto* resetRow = new QHBoxLayout(resetGroup);
    QPushButton* resetButton = Button(resetGroup, IDC_SOFT_RESET, "软件复位");
    resetRow->addWidget(resetButton);
    resetRow->addWidget(new QLabel(U("只复位我司设备从站。"), resetGroup));
    resetRow->addStretch(1);

    layout->addWidget(exportGroup);
    layout->addWidget(importGroup);
    layout->addWidget(resetGroup);
    layout->addStretch(1);
    connect(exportButton, &QPushButton::clicked, this, [this] { OnExport(); });
    connect(importButton, &QPushButton::clicked, this, [this] { OnImport(); });
    connect(resetButton, &QPushButton::clicked, this, [this] { OnSoftReset(); });
}

QCheckBox* CMachineParamManageDlg::Box(int id) const
{
    return findChild<QCheckBox*>(QString::number(id));
}

CMachinePage::CMachinePage(int idd, QWidget* parent) : QDialog(parent)
{
    setWindowFlags(Qt::Widget);
    setObjectName(QString::number(idd));
}

void CMachinePage::keyPressEvent(QKeyEvent* event)
{
    if (!platform::SwallowDialogKey(event))
        QDialog::keyPressEvent(event);
}

void CMachineParamManageDlg::OnExport()
{
    CProjectModuleAgent& modules = *m_settings.m_pProjectModuleAgent;
    if (Box(IDC_UPDATE_BEFORE_EXPORT)->isChecked()) {
        m_job.ClearSlaves();
        for (const CProjectModule* module : modules.m_Modules)
            m_job.AddSlave(ModuleSlave(*module), DefinedVariables(*module, true));
        m_job.Run(CSlaveTransferJob::kUpload);
    }
    QString path = platform::GetSaveFileName(this, QString(), U("整机配方文件  RAS files (*.ras)"));
    if (path.isEmpty())
        return;
    path = WithExtension(path);
    QString error;
    if (!platform::WriteWholeFile(path, BuildMachineRecipe(modules), &error)) {
        platform::MessageBox(this, U("整机配方导出失败：%1\n%2").arg(path, error));
        return;
    }
    platform::MessageBox(this, U("导出配方成功"));
}

void CMachineParamManageDlg::OnImport()
{
    const QString path = platform::GetOpenFileName(this, QString(), U("整机配方文件 RAS files (*.ras)"));
    if (path.isEmpty())
        return;
    CProjectModuleAgent& modules = *m_settings.m_pProjectModuleAgent;
    QByteArray bytes;
    QString error;
    std::vector<RecipeAssignment> values;
    if (!platform::ReadWholeFile(path, kMaxRecipeBytes, &bytes, &error)) {
        platform::MessageBox(this, U("整机配方无法读取：%1\n%2").arg(path, error));
        return;
    }
    // The whole file first: a value that is no number leaves the model and the drives as they were.
    if (!ParseMachineRecipe(bytes, modules, &values, &error)) {
        platform::MessageBox(this, U("整机配方%1中的参数值不是数值，未导入：\n%2").arg(path, error));
        return;
    }
    ApplyMachineRecipe(values);
    if (!Box(IDC_DOWNLOAD)->isChecked())
        return;

    std::vector<std::pair<int, std::list<CProjectVariable*>>> lists;
    std::list<CProjectVariable*> all;
    for (const CProjectModule* module : modules.m_Modules) {
        std::list<CProjectVariable*> ticked;
        for (CProjectVariable* v : module->m_Variables)
            if (v->m_bChecked)
                ticked.push_back(v);
        all.insert(all.end(), ticked.begin(), ticked.end());
        lists.emplace_back(ModuleSlave(*module), std::move(ticked));
    }
    // The access code goes to the drives only once factory access is held.
    bool access = m_settings.m_bFactoryAccess.load() != 0;
    if (!access && HasFactoryPasswordParam(all)) {
        CFactoryPasswordLoginDlg login(m_settings, this);
        access = login.exec() == QDialog::Accepted;
        if (!access) {
            QStringList left;
            for (auto& [slave, ticked] : lists)
                ticked.remove_if([&left, slave = slave](const CProjectVariable* v) {
                    if (!v->m_pGlobal || !v->m_pGlobal->m_bNeedFactoryPassword)
                        return false;
                    left << QStringLiteral("%1: %2").arg(slave).arg(v->m_strCode);
                    return true;
                });
            platform::MessageBox(this, U("以下参数需要厂家权限，未下载至驱动器：\n") + left.join(u'\n'));
        }
    }
    if (access)
        shell::RunWhileResponsive(window(), [this, &lists] {
            for (const auto& entry : lists)
                m_settings.WriteFactoryAccessCode(BYTE(entry.first));
        });
    CSlaveTransferJob job(m_settings, MakeSlaveTransferView(this));
    for (const auto& [slave, ticked] : lists)
        job.AddSlave(slave, ticked);
    job.Run(CSlaveTransferJob::kDownload);
    if (Box(IDC_RESTART)->isChecked())
        OnSoftReset();
}

void CMachineParamManageDlg::OnSoftReset()
{
    shell::RunWhileResponsive(window(), [this] { SoftResetAllSlaves(m_settings); });
}

// ---- comparing two slaves ----

CParamCompareCurrentChildDlg::CParamCompareCurrentChildDlg(CSysParam& settings, QWidget* parent)
    : CMachinePage(IDD, parent), m_settings(settings), m_job(settings, MakeSlaveTransferView(this))
{
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    m_first = new QComboBox(this);
    m_first->setObjectName(QStringLiteral("1049"));
    m_second = new QComboBox(this);
    m_second->setObjectName(QStringLiteral("1050"));
    QPushButton* compare = Button(this, 1008, "比较");
    row->addWidget(new QLabel(U("驱动器"), this));
    row->addWidget(m_first, 1);
    row->addWidget(new QLabel(U("与"), this));
    row->addWidget(m_second, 1);
    row->addWidget(compare);
    layout->addLayout(row);
    m_list = ReportList(this, {U("行号"), U("通信地址"), U("参数名称"), U("驱动器1"), U("驱动器2")},
                        {80, 100, 150, 150, 150});
    layout->addWidget(m_list, 1);
    FillSlaveBox(m_first, *settings.m_pProjectModuleAgent);
    FillSlaveBox(m_second, *settings.m_pProjectModuleAgent);
    connect(compare, &QPushButton::clicked, this, [this] { OnCompare(); });
}

void CParamCompareCurrentChildDlg::OnCompare()
{
    m_rows.clear();
    m_list->clear();
    CProjectModule* first = SelectedModule(m_first);
    CProjectModule* second = SelectedModule(m_second);
    if (!first || !second)
        return;
    if (first == second) {
        platform::MessageBox(this, U("对比从站为同一从站！"));
        return;
    }
    m_job.ClearSlaves();
    m_job.AddSlave(ModuleSlave(*first), CompareUploadList(*first));
    m_job.AddSlave(ModuleSlave(*second), CompareUploadList(*second));
    m_job.Run(CSlaveTransferJob::kUpload);
    m_rows = CompareSlaves(*first, *second);
    int n = 0;
    for (const CCompareItem& r : m_rows)
        new QTreeWidgetItem(
            m_list, {QString::asprintf("%03d", ++n), r.m_strCode, r.m_strName, r.m_strValue1, r.m_strValue2});
}

// ---- comparing the machine with a recipe ----

CParamCompareAllSlaveChildDlg::CParamCompareAllSlaveChildDlg(CSysParam& settings, QWidget* parent)
    : CMachinePage(IDD, parent), m_settings(settings), m_job(settings, MakeSlaveTransferView(this))
{
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    m_path = new QLineEdit(this);
    m_path->setObjectName(QStringLiteral("1052"));
    QPushButton* browse = Button(this, 1054, "浏览");
    QPushButton* compare = Button(this, 1008, "比较");
    row->addWidget(new QLabel(U("配方路径"), this));
    row->addWidget(m_path, 1);
    row->addWidget(browse);
    row->addWidget(compare);
    layout->addLayout(row);
    m_list = ReportList(this, {U("行号"), U("站号"), U("通信地址"), U("参数名称"), U("当前值"), U("配方值")},
                        {50, 80, 80, 150, 100, 100});
    layout->addWidget(m_list, 1);
    connect(browse, &QPushButton::clicked, this, [this] { OnBrowse(); });
    connect(compare, &QPushButton::clicked, this, [this] { OnCompare(); });
}

void CParamCompareAllSlaveChildDlg::OnBrowse()
{
    const QString path = platform::GetOpenFileName(this, QString(), U("整机配方文件 RAS files (*.ras)"));
    if (!path.isEmpty())
        m_path->setText(path);
}

void CParamCompareAllSlaveChildDlg::OnCompare()
{
    m_rows.clear();
    m_list->clear();
    // The path as it stands in the edit, typed or browsed.
    const QString path = m_path->text().trimmed();
    if (path.isEmpty())
        return;
    CProjectModuleAgent& modules = *m_settings.m_pProjectModuleAgent;
    QByteArray bytes;
    QString error;
    if (!platform::ReadWholeFile(path, kMaxRecipeBytes, &bytes, &error)) {
        platform::MessageBox(this, U("整机配方无法读取：%1\n%2").arg(path, error));
        return;
    }
    // A file that would be refused is refused before the drives are read.
    if (!CompareMachineRecipe(bytes, modules, &m_rows, &error)) {
        platform::MessageBox(this, U("整机配方%1中的参数值不是数值，未比较：\n%2").arg(path, error));
        return;
    }
    m_job.ClearSlaves();
    for (const CProjectModule* module : modules.m_Modules)
        m_job.AddSlave(ModuleSlave(*module), DefinedVariables(*module, true));
    m_job.Run(CSlaveTransferJob::kUpload);
    CompareMachineRecipe(bytes, modules, &m_rows, &error);
    int n = 0;
    for (const CCompareRecipeItem& r : m_rows)
        new QTreeWidgetItem(m_list, {QString::asprintf("%03d", ++n), r.m_strSlave, r.m_pVariable->GetCode(),
                                     r.m_pVariable->GetName(), r.m_strCurValue, r.m_strRecipeValue});
}

// ---- the SDO test ----

CSDOParamTestDlg::CSDOParamTestDlg(CSysParam& settings, QWidget* parent)
    : CMachinePage(IDD, parent), m_settings(settings)
{
    auto* grid = new QGridLayout(this);
    m_index = new QLineEdit(this);
    m_index->setObjectName(QStringLiteral("6814"));
    m_subindex = new QSpinBox(this);
    m_subindex->setObjectName(QStringLiteral("6815"));
    m_subindex->setRange(0, 255);
    m_subindex->setValue(1);
    m_result = new QLineEdit(this);
    m_result->setObjectName(QStringLiteral("6817"));
    m_result->setReadOnly(true);
    QPushButton* read = Button(this, 6816, "读取");
    grid->addWidget(new QLabel(U("索引"), this), 0, 0);
    grid->addWidget(m_index, 0, 1);
    grid->addWidget(new QLabel(U("子索引"), this), 1, 0);
    grid->addWidget(m_subindex, 1, 1);
    grid->addWidget(read, 0, 2, 2, 1);
    grid->addWidget(m_result, 2, 0, 1, 3);
    grid->setRowStretch(3, 1);
    connect(read, &QPushButton::clicked, this, [this] { OnRead(); });
}

void CSDOParamTestDlg::OnRead()
{
    QString text = m_index->text().trimmed();
    if (!text.contains(QLatin1String("0x")))
        text.prepend(QLatin1String("0x"));
    bool ok = false;
    const uint index = text.mid(text.indexOf(QLatin1String("0x")) + 2).toUInt(&ok, 16);
    auto* master = dynamic_cast<CECATMaster*>(m_settings.m_pLink);
    if (!ok || index > 0xFFFF || !master)
        return;
    std::array<uint8_t, 1024> buffer{};
    int size = int(buffer.size());
    int wkc = 0;
    {
        std::lock_guard<std::recursive_mutex> hold(master->Lock());
        if (ecat::ec_slavecount >= 1 && master->IsLinkOpen())
            wkc = ecat::ec_SDOread(1, uint16_t(index), uint8_t(m_subindex->value()), false, &size,
                                   buffer.data(), 700000);
    }
    if (wkc <= 0)
        return;
    QString shown;
    for (int i = 0; i < size; ++i)
        shown += QString::asprintf("%02X ", buffer[size_t(i)]);
    m_result->setText(shown);
}

// ---- copying between slaves ----

CSalveParamCopyDlg::CSalveParamCopyDlg(CSysParam& settings, QWidget* parent)
    : CMachinePage(IDD, parent), m_settings(settings)
{
    auto* layout = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    auto* sourceGroup = new QGroupBox(U("源驱动器"), this);
    auto* sourceRow = new QVBoxLayout(sourceGroup);
    m_source = new QComboBox(sourceGroup);
    m_source->setObjectName(QString::number(IDC_SOURCE));
    sourceRow->addWidget(m_source);
    auto* groupRow = new QHBoxLayout;
    m_groups = new CTreeComboBox(sourceGroup);
    SetDlgCtrlID(m_groups, IDC_GROUPS);
    m_groups->setObjectName(QString::number(IDC_GROUPS));
    m_groups->SetDisplayText(QStringLiteral("Click here for options"));
    groupRow->addWidget(new QLabel(U("参数组"), sourceGroup));
    groupRow->addWidget(m_groups, 1);
    sourceRow->addLayout(groupRow);
    left->addWidget(sourceGroup);
    auto* options = new QGroupBox(U("选项"), this);
    auto* optionRow = new QVBoxLayout(options);
    optionRow->addWidget(CheckBox(options, IDC_WRITE_TARGETS, "同时写入目标驱动器"));
    optionRow->addWidget(CheckBox(options, IDC_RESTART_TARGETS, "重启目标驱动器"));
    Box(IDC_WRITE_TARGETS)->setChecked(true);
    left->addWidget(options);
    m_execute = Button(this, IDC_EXECUTE, "执行");
    left->addWidget(m_execute);
    left->addStretch(1);
    auto* targetGroup = new QGroupBox(U("目标驱动器"), this);
    auto* targetRow = new QVBoxLayout(targetGroup);
    m_targets = new QListWidget(targetGroup);
    m_targets->setObjectName(QString::number(IDC_TARGETS));
    m_targets->setSelectionMode(QAbstractItemView::SingleSelection);
    m_targets->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    targetRow->addWidget(m_targets, 1);
    targetRow->addWidget(CheckBox(targetGroup, IDC_SELECT_ALL, "全选"));
    layout->addLayout(left, 1);
    layout->addWidget(targetGroup, 1);

    CComboTreeCtrl* tree = m_groups->Tree();
    tree->setRootIsDecorated(true);
    tree->setSelectionBehavior(QAbstractItemView::SelectRows);

    FillSlaveBox(m_source, *settings.m_pProjectModuleAgent);
    for (int i = 0; i < m_source->count(); ++i) {
        auto* item = new QListWidgetItem(m_source->itemText(i), m_targets);
        item->setData(Qt::UserRole, m_source->itemData(i));
        item->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        item->setCheckState(Qt::Unchecked);
    }
    OnSourceChanged();
    connect(m_source, &QComboBox::currentIndexChanged, this, [this] { OnSourceChanged(); });
    connect(Box(IDC_SELECT_ALL), &QCheckBox::clicked, this, [this] { OnSelectAll(); });
    connect(m_execute, &QPushButton::clicked, this, [this] { OnExecute(); });
}

QCheckBox* CSalveParamCopyDlg::Box(int id) const
{
    return findChild<QCheckBox*>(QString::number(id));
}

void CSalveParamCopyDlg::OnSourceChanged()
{
    for (int i = 0; i < m_targets->count(); ++i) {
        QListWidgetItem* item = m_targets->item(i);
        const bool source = i == m_source->currentIndex();
        item->setFlags(source ? item->flags() & ~Qt::ItemIsEnabled : item->flags() | Qt::ItemIsEnabled);
    }
    CComboTreeCtrl* tree = m_groups->Tree();
    tree->clear();
    CProjectModule* source = SelectedModule(m_source);
    if (!source)
        return;
    auto* root = new QTreeWidgetItem(tree, {U("所有参数")});
    root->setFlags(root->flags() | Qt::ItemIsUserCheckable);
    root->setCheckState(0, Qt::Unchecked);
    root->setData(0, kImageRole, 0);
    root->setIcon(0, style()->standardIcon(QStyle::SP_DriveHDIcon));
    AddSubGroups(root, QString());
    tree->expandAll();
}

void CSalveParamCopyDlg::AddSubGroups(QTreeWidgetItem* parent, const QString& groupNo)
{
    const CGlobalModule* model = SelectedModule(m_source)->m_pGlobal;
    for (const CVariableGroup* group : model->m_Groups) {
        const QString& no = group->m_strGroupNo;
        if (no.size() != groupNo.size() + 1 || !no.startsWith(groupNo))
            continue;
        auto* item = new QTreeWidgetItem(parent, {group->m_strName});
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(0, Qt::Unchecked);
        item->setData(0, kGroupRole, no);
        item->setData(0, kImageRole, groupNo.isEmpty() ? 1 : std::min(int(no.size()), 4));
        item->setIcon(0, style()->standardIcon(QStyle::SP_DirIcon));
        AddSubGroups(item, no);
    }
}

void CSalveParamCopyDlg::OnSelectAll()
{
    const Qt::CheckState state = Box(IDC_SELECT_ALL)->isChecked() ? Qt::Checked : Qt::Unchecked;
    for (int i = 0; i < m_targets->count(); ++i)
        m_targets->item(i)->setCheckState(state);
}

void CSalveParamCopyDlg::CollectGroups(QTreeWidgetItem* item)
{
    // Only the lowest level selects: a ticked group with sub-groups stands for its sub-groups.
    if (item->childCount() > 0) {
        for (int i = 0; i < item->childCount(); ++i)
            CollectGroups(item->child(i));
        return;
    }
    const QString no = item->data(0, kGroupRole).toString();
    if (item->checkState(0) == Qt::Checked && !no.isEmpty())
        m_selected.insert(no);
}

void CSalveParamCopyDlg::OnExecute()
{
    CProjectModule* source = SelectedModule(m_source);
    if (!source)
        return;
    m_execute->setEnabled(false);
    const int sourceSlave = ModuleSlave(*source);
    m_selected.clear();
    for (int i = 0; i < m_groups->Tree()->topLevelItemCount(); ++i)
        CollectGroups(m_groups->Tree()->topLevelItem(i));
    std::list<CProjectVariable*> parameters = CopyParameters(*source, m_selected);

    std::vector<CProjectModule*> targets;
    for (int i = 0; i < m_targets->count(); ++i) {
        const QListWidgetItem* item = m_targets->item(i);
        if (item->checkState() == Qt::Checked && (item->flags() & Qt::ItemIsEnabled))
            targets.push_back(static_cast<CProjectModule*>(item->data(Qt::UserRole).value<void*>()));
    }
    if (!parameters.empty()) {
        // The access code goes to the drives only once factory access is held.
        bool access = m_settings.m_bFactoryAccess.load() != 0;
        if (!access && HasFactoryPasswordParam(parameters)) {
            CFactoryPasswordLoginDlg login(m_settings, this);
            access = login.exec() == QDialog::Accepted;
            if (!access) {
                QStringList left;
                parameters.remove_if([&left](const CProjectVariable* v) {
                    if (!v->m_pGlobal->m_bNeedFactoryPassword)
                        return false;
                    left << v->m_strCode;
                    return true;
                });
                platform::MessageBox(this, U("以下参数需要厂家权限，未拷贝：\n") + left.join(u'\n'));
            }
        }
        if (access)
            shell::RunWhileResponsive(
                window(), [this, sourceSlave] { m_settings.WriteFactoryAccessCode(BYTE(sourceSlave)); });
        CSlaveTransferJob read(m_settings, MakeSlaveTransferView(this));
        read.AddSlave(sourceSlave, parameters);
        read.Run(CSlaveTransferJob::kUpload);

        CSlaveTransferJob write(m_settings, MakeSlaveTransferView(this));
        QStringList skipped;
        std::vector<int> written;
        for (CProjectModule* target : targets) {
            const int slave = ModuleSlave(*target);
            if (access)
                shell::RunWhileResponsive(window(),
                                          [this, slave] { m_settings.WriteFactoryAccessCode(BYTE(slave)); });
            QStringList outOfRange;
            write.AddSlave(slave, CopyToTarget(parameters, *target, &outOfRange));
            for (const QString& code : outOfRange)
                skipped << QStringLiteral("%1: %2").arg(slave).arg(code);
            written.push_back(slave);
        }
        if (Box(IDC_WRITE_TARGETS)->isChecked()) {
            write.Run(CSlaveTransferJob::kDownload);
            if (Box(IDC_RESTART_TARGETS)->isChecked())
                shell::RunWhileResponsive(window(), [this, &written] {
                    for (int slave : written)
                        if (m_settings.m_pLink)
                            m_settings.m_pLink->WriteReg16(BYTE(slave), 0x2004, 1, 10);
                });
        }
        if (!skipped.isEmpty())
            platform::MessageBox(this, U("以下参数超出目标驱动器的范围，未拷贝：\n") + skipped.join(u'\n'));
    }
    m_execute->setEnabled(true);
    platform::MessageBox(this, U("拷贝完成"));
}

// ---- the window ----

CParamCompareDlg::CParamCompareDlg(CSysParam& settings, QWidget* parent) : QDialog(parent)
{
    setObjectName(QString::number(IDD));
    setWindowTitle(U("整机参数管理"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("6737"));
    layout->addWidget(m_tabs);
    QWidget* copy = new CSalveParamCopyDlg(settings, m_tabs);
    QWidget* slaves = new CParamCompareCurrentChildDlg(settings, m_tabs);
    QWidget* recipe = new CParamCompareAllSlaveChildDlg(settings, m_tabs);
    m_pRecipe = new CMachineParamManageDlg(settings, m_tabs);
    QWidget* sdo = new CSDOParamTestDlg(settings, this);
    sdo->hide(); // made, but it has no tab
    m_pages = {copy, slaves, recipe, m_pRecipe, sdo};
    m_tabs->addTab(copy, U("轴间参数复制"));
    m_tabs->addTab(slaves, U("轴间参数比较"));
    m_tabs->addTab(recipe, U("整机配方比较"));
    m_tabs->addTab(m_pRecipe, U("整机配方管理"));
    m_tabs->setCurrentIndex(0);
    resize(900, 600);
}

QWidget* CParamCompareDlg::Page(int idd) const
{
    for (QWidget* page : m_pages)
        if (page->objectName() == QString::number(idd))
            return page;
    return nullptr;
}

} // namespace tessvane
